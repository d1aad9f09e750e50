// The mouse pointer is the system's cursor, so that it follows the hand at
// once; its picture is the pointer's AND/XOR shape over what lies under it.
#include <algorithm>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

struct Picture {
  int originX = 0, originY = 0;  // shape cell of the picture's top-left
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // one entry per shape cell; alpha 0 is clear
  bool operator==(const Picture&) const = default;
};

struct Cursor {
  bool shown = false;  // as last told to SDL
  int x = -1, y = -1;  // the pointer's screen position it was made for
  uint32_t serial = 0;
  int hotX = 0, hotY = 0;
  int scale = 0;
  Picture picture;
  CursorPtr handle;
} cursor;

// The screen cells the picture covers: the shape's 16x16 and the hot spot,
// which a shape may put outside it.
Picture Frame(const PointerState& p) {
  Picture pic;
  pic.originX = std::min(0, p.hotX);
  pic.originY = std::min(0, p.hotY);
  pic.w = std::max(15, p.hotX) - pic.originX + 1;
  pic.h = std::max(15, p.hotY) - pic.originY + 1;
  return pic;
}

Picture Draw(const PointerState& p, const uint32_t argb[16]) {
  Picture pic = Frame(p);
  pic.argb.assign(size_t(pic.w) * pic.h, 0);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      uint16_t bit = uint16_t(0x8000 >> col);
      bool keep = p.shape[row] & bit, flip = p.shape[16 + row] & bit;
      if (keep && !flip) continue;
      int colour;
      if (!keep) {
        colour = flip ? 15 : 0;
      } else {
        // Inverted screen: only where there is screen under it.
        int sx = p.x - p.hotX + col, sy = p.y - p.hotY + row;
        if (sx < 0 || sx >= ScreenWidth || sy < 0 || sy >= ScreenHeight) continue;
        colour = TheMachine.screen[sy][sx] ^ 15;
      }
      pic.argb[size_t(row - pic.originY) * pic.w + (col - pic.originX)] = argb[colour & 15];
    }
  return pic;
}

bool Overlaps(const PointerState& p, const DirtyRect& r) {
  if (r.Empty()) return false;
  Picture f = Frame(p);
  int x1 = p.x - p.hotX + f.originX, y1 = p.y - p.hotY + f.originY;
  return !(r.x2 < x1 || r.x1 > x1 + f.w - 1 || r.y2 < y1 || r.y1 > y1 + f.h - 1);
}

void Install(const PointerState& p, const Picture& pic, int scale) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pic.w * scale, pic.h * scale, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  SDL_LockSurface(surface.get());
  for (int y = 0; y < surface->h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) line[x] = pic.argb[size_t(y / scale) * pic.w + x / scale];
  }
  SDL_UnlockSurface(surface.get());
  // The hot spot at the middle of its enlarged cell.
  int hotX = (p.hotX - pic.originX) * scale + scale / 2;
  int hotY = (p.hotY - pic.originY) * scale + scale / 2;
  CursorPtr made(SDL_CreateColorCursor(surface.get(), hotX, hotY));
  if (!made) return;
  SDL_SetCursor(made.get());
  cursor.handle = std::move(made);
}

}  // namespace

bool PointerVisible() {
  const PointerState& p = TheMachine.pointer;
  return p.present && p.level == 0;
}

bool CursorStale() {
  bool visible = PointerVisible();
  if (visible != cursor.shown) return true;
  if (!visible) return false;
  const PointerState& p = TheMachine.pointer;
  return p.x != cursor.x || p.y != cursor.y || p.shapeSerial != cursor.serial || p.hotX != cursor.hotX ||
         p.hotY != cursor.hotY || output.view.cursorScale != cursor.scale;
}

bool RefreshCursor(const uint32_t argb[16], bool coloursChanged, const DirtyRect& changed) {
  bool talked = false;
  bool visible = PointerVisible();
  if (visible) {
    const PointerState& p = TheMachine.pointer;
    int scale = output.view.cursorScale;
    bool moved = p.x != cursor.x || p.y != cursor.y || p.shapeSerial != cursor.serial || p.hotX != cursor.hotX ||
                 p.hotY != cursor.hotY || scale != cursor.scale;
    if (moved || coloursChanged || !cursor.handle || Overlaps(p, changed)) {
      Picture pic = Draw(p, argb);
      // Most moves change nothing in the picture: then the cursor stays.
      if (!cursor.handle || scale != cursor.scale || p.hotX != cursor.hotX || p.hotY != cursor.hotY ||
          !(pic == cursor.picture)) {
        Install(p, pic, scale);
        talked = true;
      }
      cursor.picture = std::move(pic);
      cursor.x = p.x;
      cursor.y = p.y;
      cursor.serial = p.shapeSerial;
      cursor.hotX = p.hotX;
      cursor.hotY = p.hotY;
      cursor.scale = scale;
    }
  }
  if (visible != cursor.shown) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    cursor.shown = visible;
    talked = true;
  }
  return talked;
}

void StartCursor() {
  cursor = Cursor{};
  SDL_ShowCursor(SDL_DISABLE);
}

void StopCursor() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  cursor.handle.reset();
  cursor = Cursor{};
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace sdl
