// Placeholder: being written.
#include "splash/splash_screen.h"
#include "platform/keyboard.h"
void SplashScreen() { ReadKey(); }
