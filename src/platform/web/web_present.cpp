// The screen on the page's canvas, and the pointer on a canvas over it.
// Frames come from the browser's animation frames: the backend asks for
// one when the screen changed, and nothing runs while nothing changes.
// Where on the page the picture goes, the page asks the desktop's rule;
// between whole scales the page shows, in the screen's place, a picture of
// the screen and the pointer made here at the size it is shown, in device
// pixels (smooth_picture.h), only where they changed.
#include <emscripten.h>

#include <cstring>
#include <memory>

#include "platform/machine/colours.h"
#include "platform/machine/pointer_picture.h"
#include "platform/machine/screen_copy.h"
#include "platform/machine/screen_fit.h"
#include "platform/machine/smooth_picture.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

ScreenCopy canvas;  // what the screen's canvas holds
bool frameAsked = false;

// The canvas's pixels: bytes R, G, B, A in memory, as ImageData holds them.
constexpr PixelLayout Rgba{0, 8, 16};

// The pointer as last put on the page: its cells in a buffer of the page's
// own, which the page reads in place.
struct Pointer {
  PointerShown shown;
  PointerPicture picture;
  uint32_t cells[16 * 16] = {};
} pointer;

// The picture between whole scales: the screen with the pointer in it,
// and the picture made from that. The areas still to be made again: where
// the pointer was and is, since its last frame.
struct Picture {
  bool on = false;
  std::unique_ptr<ScreenCopy> shown;  // the screen with the pointer
  SmoothPicture made;
  bool whole = true;
  ScreenChange pointerAreas;
} picture;

DirtyRect PointerArea(const PointerPicture& p) {
  DirtyRect area;
  if (p.w > 0) area.Add(p.x, p.y, p.x + p.w - 1, p.y + p.h - 1);
  return area;
}

// The screen with the pointer over it, made again in the change's bands.
void ComposeShown(const ScreenChange& change) {
  ScreenCopy& shown = *picture.shown;
  const PointerPicture& p = pointer.picture;
  for (int b = 0; b < change.count; ++b) {
    const DirtyRect& band = change.bands[b];
    for (int y = band.y1; y <= band.y2; ++y) {
      std::memcpy(&shown.pixels[y][band.x1], &canvas.pixels[y][band.x1], size_t(band.x2 - band.x1 + 1) * 4);
      if (y < p.y || y >= p.y + p.h) continue;
      for (int x = std::max(band.x1, p.x); x <= std::min(band.x2, p.x + p.w - 1); ++x)
        if (uint32_t cell = p.pixels[size_t(y - p.y) * size_t(p.w) + size_t(x - p.x)]) shown.pixels[y][x] = cell;
    }
  }
}

void PresentPicture(const ScreenChange& screenChange) {
  ScreenChange change = screenChange;
  if (picture.whole) {
    change = {};
    DirtyRect screen;
    screen.AddAll();
    change.Add(screen);
    picture.whole = false;
  }
  for (int b = 0; b < picture.pointerAreas.count; ++b) change.Add(picture.pointerAreas.bands[b]);
  picture.pointerAreas = {};
  if (change.Empty()) return;
  ComposeShown(change);
  MakeSmoothPicture(picture.made, *picture.shown, change, [](const PictureArea& part, const uint32_t* pixels, int pitch) {
    kv_put_picture(pixels - part.x, part.x, part.y, part.w, part.h, pitch);
  });
}

void PresentFrame() {
  if (TheMachine.phase != GraphicsPhase::On) {
    TheMachine.dirty.Clear();
    return;
  }
  uint32_t rgba[16];
  ShownColourTable(rgba, Rgba);
  bool coloursChanged = std::memcmp(rgba, canvas.colours, sizeof rgba) != 0;
  RefreshPointer(rgba, coloursChanged, TheMachine.dirty);
  ScreenChange change = UpdateScreenCopy(canvas, rgba);
  for (int b = 0; b < change.count; ++b) {
    const DirtyRect& band = change.bands[b];
    kv_put_screen(&canvas.pixels[0][0], band.x1, band.y1, band.x2 - band.x1 + 1, band.y2 - band.y1 + 1);
  }
  if (picture.on) PresentPicture(change);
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
  picture.pointerAreas.Add(PointerArea(pointer.picture));
  picture.pointerAreas.Add(PointerArea(pic));
  pointer.picture = std::move(pic);
  const PointerPicture& now = pointer.picture;
  for (int y = 0; y < now.h; ++y)
    std::memcpy(&pointer.cells[16 * y], &now.pixels[size_t(y) * size_t(now.w)], size_t(now.w) * 4);
  kv_put_pointer(pointer.cells, now.x, now.y, now.w, now.h);
}

bool FramePending() {
  if (TheMachine.phase != GraphicsPhase::On) return false;
  return ScreenChanged() || canvas.whole || PointerStale(pointer.shown) || !picture.pointerAreas.Empty() ||
         (picture.on && picture.whole);
}

void AskForFrame() {
  if (frameAsked || !FramePending()) return;
  frameAsked = true;
  kv_request_frame();
}

void ForgetFrame() {
  canvas.whole = true;
  picture.whole = true;
  pointer.picture = {};
  pointer.shown = {};
  kv_put_pointer(nullptr, 0, 0, 0, 0);
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void kv_frame() {
  web::frameAsked = false;
  web::PresentFrame();
}

// Where the picture goes in the page's area of areaW x areaH device pixels
// (screen_fit.h): x, y, w, h and smooth, as five ints.
EMSCRIPTEN_KEEPALIVE const int* kv_screen_fit(int areaW, int areaH, int wholeOnly) {
  static int fit[5];
  ScreenFit f = FitScreen(areaW, areaH, wholeOnly != 0);
  fit[0] = f.x;
  fit[1] = f.y;
  fit[2] = f.w;
  fit[3] = f.h;
  fit[4] = f.smooth;
  return fit;
}

// The page shows the picture made here at w x h device pixels, on a canvas
// of that size; 0 x 0 when it shows the screen's own canvas again.
EMSCRIPTEN_KEEPALIVE void kv_size_picture(int w, int h) {
  using web::picture;
  if (w <= 0 || h <= 0) {
    picture = {};
    return;
  }
  if (!picture.shown) picture.shown = std::make_unique<ScreenCopy>();
  SizeSmoothPicture(picture.made, w, h);
  picture.on = picture.whole = true;
  web::AskForFrame();
}

// The user's mouse or finger moved the pointer: its picture follows at
// once, not at the next frame.
EMSCRIPTEN_KEEPALIVE void kv_pointer_follow() {
  uint32_t rgba[16];
  ShownColourTable(rgba, web::Rgba);
  web::RefreshPointer(rgba, false, DirtyRect{});
  web::AskForFrame();
}

}
