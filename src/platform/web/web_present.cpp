// The screen on the page's canvas, and the pointer on a canvas over it.
// Frames come from the browser's animation frames: the backend asks for
// one when the screen changed, and nothing runs while nothing changes.
// Where on the page the picture goes, the page asks the desktop's rule;
// between whole scales the page shows, in the screen's place, a picture of
// the screen and the pointer made here (smooth_picture.h) in blocks of
// device pixels (screen_fit.h), which the browser enlarges by nearest
// neighbour. It is made only where they changed: in rectangles of the
// pixels that took another colour, not in the screen's bands, which may
// span a menu and the hint strip with all between them. The figures:
// docs/figures.md.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/picture/colours.h"
#include "platform/picture/pointer_picture.h"
#include "platform/picture/screen_copy.h"
#include "platform/picture/screen_fit.h"
#include "platform/picture/smooth_picture.h"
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
// the pointer was and is, since its last frame. A canvas just sized holds
// opaque black, as the screen does in most of its first frame (the opening
// screen is black but for its words): then only what is not black is made.
struct Picture {
  bool on = false;
  std::unique_ptr<ScreenCopy> shown;  // the screen with the pointer
  SmoothPicture made;
  bool whole = true;
  bool blank = false;  // the canvas is all black, as sized
  ScreenChange pointerAreas;
} picture;

constexpr uint32_t OpaqueBlack = 0xFF000000u;

DirtyRect PointerArea(const PointerPicture& p) {
  DirtyRect area;
  if (p.w > 0) area.Add(p.x, p.y, p.x + p.w - 1, p.y + p.h - 1);
  return area;
}

// The screen's rectangles whose part of the picture is to be made again,
// gathered from the rows of the shown copy that changed: a row joins the
// rectangle above it where the pixels that adds cost less than a rectangle
// of its own (a call to make it and one to put it), so that a menu opening
// beside a change at the top of the screen does not make all between them.
struct Remake {
  static constexpr int Capacity = 2 * ScreenHeight;
  DirtyRect rects[Capacity];
  int count = 0;
  int rectCost = 0;  // what a rectangle more costs, in screen pixels

  void Row(int y, int x1, int x2) {
    if (count) {
      DirtyRect& r = rects[count - 1];
      if (y > r.y2 && y - r.y2 <= 4) {
        int w = std::max(r.x2, x2) - std::min(r.x1, x1) + 1;
        int added = w * (y - r.y1 + 1) - (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
        if (added - (x2 - x1 + 1) <= rectCost || count == Capacity) {
          r.Add(x1, y, x2, y);
          return;
        }
      } else if (count == Capacity) {
        r.Add(x1, y, x2, y);
        return;
      }
    }
    rects[count] = DirtyRect{};
    rects[count++].Add(x1, y, x2, y);
  }
} remake;

// The screen with the pointer over it, brought up to date in the band;
// each row's stretch that changed goes to the rectangles to make again.
void ComposeShown(const DirtyRect& band) {
  ScreenCopy& shown = *picture.shown;
  const PointerPicture& p = pointer.picture;
  for (int y = band.y1; y <= band.y2; ++y) {
    const uint32_t* from = canvas.pixels[y];
    uint32_t* to = shown.pixels[y];
    bool pointerRow = p.w > 0 && y >= p.y && y < p.y + p.h;
    int px1 = pointerRow ? std::max(band.x1, p.x) : ScreenWidth, px2 = pointerRow ? std::min(band.x2, p.x + p.w - 1) : -1;
    const uint32_t* cells = pointerRow ? &p.pixels[size_t(y - p.y) * size_t(p.w)] - p.x : nullptr;
    int first = ScreenWidth, last = -1;
    for (int x = band.x1; x <= band.x2; ++x) {
      uint32_t pixel = from[x];
      if (x >= px1 && x <= px2 && cells[x]) pixel = cells[x];
      if (to[x] == pixel) continue;
      to[x] = pixel;
      first = std::min(first, x);
      last = x;
    }
    if (last >= 0) remake.Row(y, first, last);
  }
}

void PresentPicture(const ScreenChange& screenChange) {
  ScreenCopy& shown = *picture.shown;
  remake.count = 0;
  remake.rectCost = std::clamp(4000 * ScreenWidth * ScreenHeight / std::max(1, picture.made.w * picture.made.h), 16, 4000);
  DirtyRect screen;
  screen.AddAll();
  if (picture.whole && !picture.blank) {
    // What the canvas holds is not known: all of it.
    picture.pointerAreas = {};
    ComposeShown(screen);
    remake.count = 1;
    remake.rects[0] = screen;
  } else if (picture.whole) {
    // A canvas just sized: black, and so the shown copy.
    for (auto& row : shown.pixels) std::fill(std::begin(row), std::end(row), OpaqueBlack);
    picture.pointerAreas = {};
    ComposeShown(screen);
  } else {
    for (int b = 0; b < screenChange.count; ++b) ComposeShown(screenChange.bands[b]);
    for (int b = 0; b < picture.pointerAreas.count; ++b) ComposeShown(picture.pointerAreas.bands[b]);
    picture.pointerAreas = {};
  }
  picture.whole = picture.blank = false;
  for (int r = 0; r < remake.count; ++r)
    MakeSmoothArea(picture.made, shown, remake.rects[r], [](const PictureArea& part, const uint32_t* pixels, int pitch) {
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
  // At whole scales the pointer has a canvas of its own, and the picture
  // is not made: nothing to make again for it there.
  if (picture.on) {
    picture.pointerAreas.Add(PointerArea(pointer.picture));
    picture.pointerAreas.Add(PointerArea(pic));
  }
  pointer.picture = std::move(pic);
  const PointerPicture& now = pointer.picture;
  for (int y = 0; y < now.h; ++y)
    std::memcpy(&pointer.cells[16 * y], &now.pixels[size_t(y) * size_t(now.w)], size_t(now.w) * 4);
  kv_put_pointer(pointer.cells, now.x, now.y, now.w, now.h);
}

bool FramePending() {
  if (TheMachine.phase != GraphicsPhase::On) return false;
  return ScreenChanged() || canvas.whole || PointerStale(pointer.shown) ||
         (picture.on && (picture.whole || !picture.pointerAreas.Empty()));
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
// (screen_fit.h), between whole multiples a whole number of units of
// device pixels across and down: x, y, w, h, smooth and block, as six ints.
EMSCRIPTEN_KEEPALIVE const int* kv_screen_fit(int areaW, int areaH, int wholeOnly, int unit) {
  static int fit[6];
  ScreenFit f = FitScreen(areaW, areaH, wholeOnly != 0, unit);
  fit[0] = f.x;
  fit[1] = f.y;
  fit[2] = f.w;
  fit[3] = f.h;
  fit[4] = f.smooth;
  fit[5] = f.block;
  return fit;
}

// The page shows the picture made here at w x h pixels, on a canvas of
// that size, each of its pixels a block of device pixels; 0 x 0 when it
// shows the screen's own canvas again.
EMSCRIPTEN_KEEPALIVE void kv_size_picture(int w, int h) {
  using web::picture;
  if (w <= 0 || h <= 0) {
    picture = {};
    return;
  }
  if (!picture.shown) picture.shown = std::make_unique<ScreenCopy>();
  SizeSmoothPicture(picture.made, w, h);
  picture.on = picture.whole = picture.blank = true;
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
