// The screen on the page's canvas, and the pointer on a canvas over it.
// Frames come from the browser's animation frames: the backend asks for
// one when the screen changed, and nothing runs while nothing changes.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/web/web_internal.h"

namespace web {

namespace {

uint32_t pixels[ScreenHeight][ScreenWidth];  // the canvas's contents, RGBA
uint32_t canvasColours[16];                  // the colours they were made with
bool needUpload = true;                      // the canvas no longer holds the screen
bool frameAsked = false;

// The pointer's picture as last put on the page.
struct Picture {
  int x = 0, y = 0, w = 0, h = 0;  // screen pixel of its top left; w 0 when none
  std::vector<uint32_t> rgba;
  bool operator==(const Picture&) const = default;
};

struct Pointer {
  bool shown = false;
  int x = -1, y = -1;
  uint32_t serial = 0;
  int hotX = 0, hotY = 0;
  Picture picture;
} pointer;

bool PointerVisible() {
  const PointerState& p = TheMachine.pointer;
  return p.present && p.level == 0;
}

bool PointerStale() {
  bool visible = PointerVisible();
  if (visible != pointer.shown) return true;
  if (!visible) return false;
  const PointerState& p = TheMachine.pointer;
  return p.x != pointer.x || p.y != pointer.y || p.shapeSerial != pointer.serial || p.hotX != pointer.hotX ||
         p.hotY != pointer.hotY;
}

// The pointer's shape over what lies under it: the shape's 16x16 cells and
// its hot spot, which a shape may put outside them.
Picture Draw(const PointerState& p, const uint32_t rgba[16]) {
  Picture pic;
  int originX = std::min(0, p.hotX), originY = std::min(0, p.hotY);
  pic.w = std::max(15, p.hotX) - originX + 1;
  pic.h = std::max(15, p.hotY) - originY + 1;
  pic.x = p.x - p.hotX + originX;
  pic.y = p.y - p.hotY + originY;
  pic.rgba.assign(size_t(pic.w) * pic.h, 0);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      uint16_t bit = uint16_t(0x8000 >> col);
      bool keep = p.shape[row] & bit, flip = p.shape[16 + row] & bit;
      if (keep && !flip) continue;
      int sx = p.x - p.hotX + col, sy = p.y - p.hotY + row;
      if (sx < 0 || sx >= ScreenWidth || sy < 0 || sy >= ScreenHeight) continue;
      int colour = !keep ? (flip ? 15 : 0) : TheMachine.screen[sy][sx] ^ 15;
      pic.rgba[size_t(row - originY) * pic.w + (col - originX)] = rgba[colour & 15];
    }
  return pic;
}

bool Overlaps(const Picture& pic, const DirtyRect& r) {
  if (r.Empty() || pic.w == 0) return false;
  return !(r.x2 < pic.x || r.x1 > pic.x + pic.w - 1 || r.y2 < pic.y || r.y1 > pic.y + pic.h - 1);
}

void Upload(const DirtyRect& area, const uint32_t rgba[16]) {
  for (int y = area.y1; y <= area.y2; ++y) {
    const uint8_t* src = TheMachine.screen[y];
    uint32_t* dst = pixels[y];
    for (int x = area.x1; x <= area.x2; ++x) dst[x] = rgba[src[x] & 15];
  }
  kv_put_screen(&pixels[0][0], area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1);
}

void PresentFrame() {
  if (TheMachine.phase != GraphicsPhase::On) {
    TheMachine.dirty.Clear();
    return;
  }
  uint32_t rgba[16];
  ColourTable(rgba);
  // A register change that no drawing colour uses changes nothing shown.
  bool coloursChanged = std::memcmp(rgba, canvasColours, sizeof rgba) != 0;
  DirtyRect area = TheMachine.dirty;
  RefreshPointer(rgba, coloursChanged, area);
  if (needUpload || coloursChanged) area.AddAll();
  if (!area.Empty()) {
    Upload(area, rgba);
    std::memcpy(canvasColours, rgba, sizeof rgba);
    needUpload = false;
  }
  TheMachine.dirty.Clear();
  TheMachine.paletteChanged = false;
}

}  // namespace

// Colour index -> its colour register -> 6-bit levels -> 8 bits, as the VGA
// widened them; bytes in memory R, G, B, A as the canvas takes them.
void ColourTable(uint32_t rgba[16]) {
  for (int c = 0; c < 16; ++c) {
    const uint8_t* level = TheMachine.dac[DefaultPaletteRegisters[c]];
    uint32_t v = 0xFF000000u;
    for (int i = 0; i < 3; ++i) v |= uint32_t((level[i] << 2) | (level[i] >> 4)) << (8 * i);
    rgba[c] = v;
  }
}

void RefreshPointer(const uint32_t rgba[16], bool coloursChanged, const DirtyRect& changed) {
  bool visible = PointerVisible();
  Picture pic;
  if (visible) {
    if (!PointerStale() && !coloursChanged && !Overlaps(pointer.picture, changed)) return;
    const PointerState& p = TheMachine.pointer;
    pic = Draw(p, rgba);
    pointer.x = p.x;
    pointer.y = p.y;
    pointer.serial = p.shapeSerial;
    pointer.hotX = p.hotX;
    pointer.hotY = p.hotY;
  } else if (!pointer.shown) {
    return;
  }
  pointer.shown = visible;
  if (pic == pointer.picture) return;
  pointer.picture = std::move(pic);
  const Picture& now = pointer.picture;
  kv_put_pointer(now.rgba.data(), now.x, now.y, now.w, now.h);
}

bool FramePending() {
  if (TheMachine.phase != GraphicsPhase::On) return false;
  return !TheMachine.dirty.Empty() || TheMachine.paletteChanged || needUpload || PointerStale();
}

void AskForFrame() {
  if (frameAsked || !FramePending()) return;
  frameAsked = true;
  kv_request_frame();
}

void ForgetFrame() {
  needUpload = true;
  pointer = Pointer{};
  kv_put_pointer(nullptr, 0, 0, 0, 0);
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void kv_frame() {
  web::frameAsked = false;
  web::PresentFrame();
}

// The pointer moved with the hand: its picture follows at once, not at the
// next frame.
EMSCRIPTEN_KEEPALIVE void kv_pointer_follow() {
  uint32_t rgba[16];
  web::ColourTable(rgba);
  web::RefreshPointer(rgba, false, DirtyRect{});
}

}
