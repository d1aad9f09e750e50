// The main screen: the field panel with its grid, the hint panel, the
// credit label and the menu bar.
#pragma once

// Built unseen with the greys and white at black, then revealed at once.
void DrawMainScreen();
