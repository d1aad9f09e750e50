// Where a point of the screen is, in the words a student can use: its
// cell as the grid draws it (the column counted from the left, the row
// from the top), the part of the field the axes mark out, or where it lies
// outside the field; and distances, in cells and in the pointer's steps
// (one press of an arrow key).
#pragma once
#include <string>
#include <string_view>

struct GridCell {
  int column;  // 1..GridColumns, from the left
  int row;     // 1..GridRows, from the top
};
// A grid line belongs to the cell right of it or below it; a point beyond
// the grid to the cell at its edge.
GridCell CellAt(int x, int y);

// "столбец 5, ряд 2"
std::string CellWords(int x, int y);
// "в левой верхней части поля": by the axes, a point within half a cell
// of an axis counting as beside it.
std::string_view PartWords(int x, int y);
// Where a point outside the field rectangle lies: above it, below it, or
// to its left or right.
std::string_view OutsideWords(int x, int y);
// The distance from one point to another in cells, to a tenth: "2,5 клетки".
std::string CellsWords(int dx, int dy);
// The pointer's steps from one point to another: "3 шага вправо и 1 шаг
// вверх"; empty where they are within half a step on both axes.
std::string StepsWords(int dx, int dy);
