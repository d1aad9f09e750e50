// Placeholder: being written.
#include "splash/splash_screen.h"
void SplashScreen() {}
