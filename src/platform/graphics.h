// The 640x480, 16-colour graphics service. Drawing goes straight to the
// visible screen; colours are palette indices shown through colour
// registers, so a register change shows at once on everything drawn.
#pragma once
#include <cstdint>
#include <string_view>

// The display driver the program carries in its own image; registering it
// means starting graphics looks for no driver file. Nothing to report.
void RegisterVideoDriver();
// Driver 9 (VGA) in mode 2 (640x480, 16 colours). The outcome is not
// reported: when it failed, the first drawing operation ends the program
// with the graphics service's own message.
constexpr int VgaDriver = 9;
constexpr int VgaHiMode = 2;
void StartGraphics(int driver, int mode);
// Back to the text screen that was there before StartGraphics.
void CloseGraphics();

void SetDrawColour(int colour);
void SetLineThickness(int thickness);  // 1 or 3, always solid
void SetFillColour(int colour);        // solid fill

void DrawLine(int x1, int y1, int x2, int y2);
void FillBar(int x1, int y1, int x2, int y2);
void DrawRectangle(int x1, int y1, int x2, int y2);
void DrawCircle(int x, int y, int radius);
// Counterclockwise from startDeg to endDeg, 0 degrees at 3 o'clock; when
// startDeg exceeds endDeg the arc passes through 0 degrees.
void DrawEllipticArc(int x, int y, int startDeg, int endDeg, int rx, int ry);
void FillEllipse(int x, int y, int rx, int ry);
void PutPixel(int x, int y, int colour);
void FloodFill(int x, int y, int borderColour);
// Code page 866 text in the 8x8 screen font; (x, y) is the top-left of the
// first cell. Only the glyphs' own pixels are set.
void DrawText(int x, int y, std::string_view text);
int TextWidth(std::string_view text);

// The colour register behind each of the 16 drawing colours.
struct Palette {
  uint8_t registers[16];
};
Palette DefaultPalette();
// Levels 0..63.
void SetColourRegister(int colourRegister, int red, int green, int blue);
