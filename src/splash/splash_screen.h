// The opening screen: the maker's name, the mark and "presents".
#pragma once
#include "platform/cp866.h"

// Its words, drawn in the stroke font; the mark between them is a picture.
inline constexpr cp866::Text SplashMaker = "dalvenor";
inline constexpr cp866::Text SplashPresents = "presents";

// Gives its words to a screen reader and waits for a key, then fades the
// drawing to black; the drawing stays in screen memory in colour 15 with
// that colour's register at 0, 0, 0.
void SplashScreen();
