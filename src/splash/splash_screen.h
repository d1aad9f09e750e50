// The opening screen: the maker's name, the mark and "presents".
#pragma once

// Gives its words to a screen reader and waits for a key, then fades the
// drawing to black; the drawing stays in screen memory in colour 15 with
// that colour's register at 0, 0, 0.
void SplashScreen();
