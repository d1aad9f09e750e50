// The screen on the page's canvas, and the pointer on a canvas over it.
// Frames come from the browser's animation frames: the backend asks for
// one when the screen changed, and nothing runs while nothing changes.
// Where on the page the picture goes, the page asks the desktop's rule.
#include <emscripten.h>

#include <cstring>

#include "platform/machine/colours.h"
#include "platform/machine/pointer_picture.h"
#include "platform/machine/screen_copy.h"
#include "platform/machine/screen_fit.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

ScreenCopy canvas;  // what the screen's canvas holds
bool frameAsked = false;

// The pointer as last put on the page.
struct Pointer {
  PointerShown shown;
  PointerPicture picture;
} pointer;

// The canvas's pixels: bytes R, G, B, A in memory, as ImageData holds them.
constexpr PixelLayout Rgba{0, 8, 16};

void PresentFrame() {
  if (TheMachine.phase != GraphicsPhase::On) {
    TheMachine.dirty.Clear();
    return;
  }
  uint32_t rgba[16];
  ShownColourTable(rgba, Rgba);
  bool coloursChanged = std::memcmp(rgba, canvas.colours, sizeof rgba) != 0;
  RefreshPointer(rgba, coloursChanged, TheMachine.dirty);
  DirtyRect area = UpdateScreenCopy(canvas, rgba);
  if (!area.Empty())
    kv_put_screen(&canvas.pixels[0][0], area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1);
  NoteFrameShown();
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
  return ScreenChanged() || canvas.whole || PointerStale(pointer.shown);
}

void AskForFrame() {
  if (frameAsked || !FramePending()) return;
  frameAsked = true;
  kv_request_frame();
}

void ForgetFrame() {
  canvas.whole = true;
  pointer = Pointer{};
  kv_put_pointer(nullptr, 0, 0, 0, 0);
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void kv_frame() {
  web::frameAsked = false;
  web::PresentFrame();
}

// Where the picture goes in the page's area of areaW x areaH device pixels
// (screen_fit.h): x, y, w, h, multiple and smooth, as six ints.
EMSCRIPTEN_KEEPALIVE const int* kv_screen_fit(int areaW, int areaH, int wholeOnly, int leastMultiple) {
  static int fit[6];
  ScreenFit f = FitScreen(areaW, areaH, wholeOnly != 0, leastMultiple);
  fit[0] = f.x;
  fit[1] = f.y;
  fit[2] = f.w;
  fit[3] = f.h;
  fit[4] = f.multiple;
  fit[5] = f.smooth;
  return fit;
}

// The user's mouse or finger moved the pointer: its picture follows at
// once, not at the next frame.
EMSCRIPTEN_KEEPALIVE void kv_pointer_follow() {
  uint32_t rgba[16];
  ShownColourTable(rgba, web::Rgba);
  web::RefreshPointer(rgba, false, DirtyRect{});
}

}
