#include "field/field_grid.h"

#include "platform/graphics.h"

void DrawFieldGrid() {
  SetDrawColour(15);
  SetLineThickness(1);
  for (int i = -GridLinesLeftAndRight; i <= GridLinesLeftAndRight; ++i)
    DrawLine(AxesX + GridPitch * i, GridTop, AxesX + GridPitch * i, GridBottom);
  for (int j = -GridLinesAboveAndBelow; j <= GridLinesAboveAndBelow; ++j)
    DrawLine(GridLeft, AxesY + GridPitch * j, GridRight, AxesY + GridPitch * j);
  SetLineThickness(3);
  DrawLine(AxesX, GridTop, AxesX, GridBottom);
  DrawLine(AxesX, GridTop, AxesX - 5, GridTop + 5);
  DrawLine(AxesX, GridTop, AxesX + 5, GridTop + 5);
  DrawLine(GridLeft, AxesY, GridRight, AxesY);
  DrawLine(GridRight, AxesY, GridRight - 5, AxesY - 5);
  DrawLine(GridRight, AxesY, GridRight - 5, AxesY + 5);
  SetLineThickness(1);
}
