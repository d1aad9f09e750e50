/*
 * Turns one character into strokes: each case calls the pen's stroke functions around the current
 * position and then advances the pen to the next cell. The strokes place themselves from the
 * shared Pen, so their order matters only where a case moves the pen between them. A vertical
 * detour within a glyph is undone before the advance, which keeps the text on one row.
 */
#include "splash/stroke_glyphs.h"

#include "splash/stroke_pen.h"

namespace {

int S() { return Pen.size; }
int G() { return Pen.gap; }
void NextCell() { PenRight(S() + G()); }

// "b" and "e" stand out by their bulges and so move on by half a gap more.
void NextCellAfterBulge() { PenRight(S() + RoundHalf(3 * G())); }

void GlyphT() {
  PenRight(S() - RoundHalf(S()));
  LeftStem(3);
  PenDown(-S());
  MiddleBar();
  PenDown(S());
  ArcBottomRight();
  PenLine(Pen.x - RoundHalf(3 * S()), Pen.y, Pen.x - S(), Pen.y);
  NextCell();
}

}  // namespace

void DrawStrokeGlyph(char c) {
  switch (c) {
    case ' ':
      NextCell();
      break;
    case 'a':
      ArcTopLeft(); LeftStem(2); RightStem(3); MiddleBar();
      NextCell();
      break;
    case 'b':
      ArcTopLeft(); LeftStem(2); MiddleBar(); BottomBar(); BulgeUpper(); BulgeLower();
      NextCellAfterBulge();
      break;
    case 'c':
      ArcTopLeft(); LeftStem(2); ArcBottomRight(); RightDrop(1);
      NextCell();
      break;
    case 'd':
      LeftStem(3); BottomBar(); RightStem(2); ArcTopRight();
      NextCell();
      break;
    case 'e':
      LeftStem(2); ArcTopLeft(); BottomBar(); MiddleBar(); BulgeUpper();
      NextCellAfterBulge();
      break;
    case 'f':
      LeftStem(2); ArcTopLeft(); RightDrop(1); MiddleBar();
      NextCell();
      break;
    case 'g':
      ArcTopLeft(); RightDrop(2); ArcBottomRight(); LeftShort();
      PenDown(-S()); ArcBottomRight(); PenDown(S());
      NextCell();
      break;
    case 'h':
      LeftStem(3); MiddleBar(); RightStem(3);
      NextCell();
      break;
    case 'i':
      LeftStem(3);
      // The stem stands on the cell's left edge, so this leaves gap + 1 pixels between it and the
      // next cell's left edge.
      PenRight(G() + 1);
      break;
    case 'j':
      PenLine(Pen.x, Pen.y - S(), Pen.x - S(), Pen.y - S()); RightDrop(2); ArcBottomRight(); LeftStem(1);
      NextCell();
      break;
    case 'k':
      LeftStem(3); ArcTopLeft(); ArcBottomLeft(); RightStem(1);
      NextCell();
      break;
    case 'l':
      LeftStem(3); BottomBar();
      NextCell();
      break;
    case 'm':
      LeftStem(2); ArcTopLeft();
      // After this move the next LeftStem falls on the old right edge, closing the first arch and
      // opening the second.
      PenRight(S());
      LeftStem(3); ArcTopLeft(); RightDrop(3);
      NextCell();
      break;
    case 'n':
      LeftStem(3); RightDrop(3); ArcBottomLeft();
      NextCell();
      break;
    case 'o':
      LeftStem(2); ArcTopLeft(); ArcBottomRight(); RightDrop(2);
      NextCell();
      break;
    case 'p':
      LeftStem(2); ArcTopLeft();
      // Two sizes higher, the bottom-right quarter shares both its end points with ArcTopLeft,
      // which closes the bowl.
      PenDown(-2 * S()); ArcBottomRight(); PenDown(2 * S());
      NextCell();
      break;
    case 'q':
      LeftShort(); ArcTopLeft(); RightDrop(3);
      PenDown(-S()); ArcBottomRight(); PenDown(S());
      NextCell();
      break;
    case 'r':
      LeftStem(2); ArcTopLeft(); ArcBottomLeft(); RightStem(1);
      PenDown(-2 * S()); ArcBottomRight(); PenDown(2 * S());
      NextCell();
      break;
    case 's':
      ArcBottomRight();
      PenDown(S()); ArcTopRight(); PenDown(-S());
      LeftStem(1); ArcTopLeft();
      NextCell();
      break;
    case 't':
      GlyphT();
      break;
    case 'u':
      LeftStem(3); BottomBar(); RightStem(3);
      NextCell();
      break;
    case 'v':
      LeftStem(3); ArcBottomRight(); RightDrop(2);
      NextCell();
      break;
    case 'w':
      LeftStem(3); ArcBottomRight();
      PenRight(S());
      LeftStem(3); ArcBottomRight(); RightDrop(2);
      NextCell();
      break;
    case 'x':
      PenLine(Pen.x - S(), Pen.y + 2 * S(), Pen.x, Pen.y - S());
      PenLine(Pen.x - S(), Pen.y - S(), Pen.x, Pen.y + 2 * S());
      NextCell();
      break;
    case 'y':
      ArcBottomRight(); RightDrop(2); ArcBottomLeft();
      // RightDrop draws at the pen's x, so the pen visits the left edge for it; the last move
      // takes that back, for a net size + gap.
      PenRight(-S()); RightDrop(1); PenRight(2 * S() + G());
      break;
    case 'z':
      PenDown(S()); ArcTopLeft(); PenDown(-S());
      LeftStem(1); RightDrop(1); RightStem(1); BottomBar();
      PenLine(Pen.x, Pen.y - S(), Pen.x - S(), Pen.y - S());
      NextCell();
      break;
    default:
      break;
  }
}
