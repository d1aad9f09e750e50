// The screen on the page's canvas, and the pointer on a canvas over it.
// Frames come from the browser's animation frames: the backend asks for
// one when the screen changed, and nothing runs while nothing changes.
#include <emscripten.h>

#include <cstring>

#include "platform/machine/colours.h"
#include "platform/machine/pointer_picture.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

uint32_t pixels[ScreenHeight][ScreenWidth];  // the canvas's contents, RGBA
uint32_t canvasColours[16];                  // the colours they were made with
bool needUpload = true;                      // the canvas no longer holds the screen
bool frameAsked = false;

// The pointer as last put on the page.
struct Pointer {
  PointerShown shown;
  PointerPicture picture;
} pointer;

// The canvas's pixels: bytes R, G, B, A in memory, as ImageData holds them.
constexpr PixelLayout Rgba{0, 8, 16};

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
  ShownColourTable(rgba, Rgba);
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

void RefreshPointer(const uint32_t rgba[16], bool coloursChanged, const DirtyRect& changed) {
  PointerPicture pic;  // none while the pointer is hidden
  if (PointerVisible()) {
    if (!PointerPictureDue(pointer.shown, coloursChanged, changed)) return;
    pic = MakePointerPicture(rgba);
  } else if (!pointer.shown.visible) {
    return;
  }
  NotePointerShown(pointer.shown);
  if (pic == pointer.picture) return;
  pointer.picture = std::move(pic);
  const PointerPicture& now = pointer.picture;
  kv_put_pointer(now.pixels.data(), now.x, now.y, now.w, now.h);
}

bool FramePending() {
  if (TheMachine.phase != GraphicsPhase::On) return false;
  return !TheMachine.dirty.Empty() || TheMachine.paletteChanged || needUpload || PointerStale(pointer.shown);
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

// The user's mouse or finger moved the pointer: its picture follows at
// once, not at the next frame.
EMSCRIPTEN_KEEPALIVE void kv_pointer_follow() {
  uint32_t rgba[16];
  ShownColourTable(rgba, web::Rgba);
  web::RefreshPointer(rgba, false, DirtyRect{});
}

}
