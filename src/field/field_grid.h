// The field's white grid of 40-pixel cells with its two axes, crossing at
// (320, 222).
#pragma once

// Draws over whatever the caller left; leaves colour 15 and thin lines.
void DrawFieldGrid();
