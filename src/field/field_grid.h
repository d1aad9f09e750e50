// The field's white grid of 40-pixel cells with its two axes, crossing at
// (320, 222). The grid's lines run through the crossing every GridPitch
// pixels: vertical ones at x 40..600, horizontal ones at y 62..382, within
// x 9..630 and y 27..417, so that the field shows 16 columns of cells from
// left to right and 10 rows from top to bottom, those at its edges cut
// short.
#pragma once

inline constexpr int GridPitch = 40;
// The lines on each side of the axis they run beside.
inline constexpr int GridLinesLeftAndRight = 7, GridLinesAboveAndBelow = 4;
inline constexpr int GridColumns = 2 * GridLinesLeftAndRight + 2, GridRows = 2 * GridLinesAboveAndBelow + 2;
inline constexpr int AxesX = 320, AxesY = 222;
inline constexpr int GridLeft = 9, GridTop = 27, GridRight = 630, GridBottom = 417;

// Draws over whatever the caller left; leaves colour 15 and thin lines.
void DrawFieldGrid();
