// Frames, at most one a display frame and only when something changed: the
// screen copy into the screen's texture where it changed, and that drawn
// to the picture's place, by nearest neighbour at a whole multiple, or
// between whole multiples the picture made on the processor
// (smooth_picture.h), a pixel for each block of the picture's place
// (screen_fit.h), enlarged to the blocks by nearest neighbour. Where the
// window keeps its last frame, only what changed is drawn.
#include <cstring>

#include "platform/picture/colours.h"
#include "platform/picture/screen_copy.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

// The texture's pixels, SDL_PIXELFORMAT_ARGB8888.
constexpr PixelLayout Argb8888{16, 8, 0};

// The whole screen, as a change: what a picture made anew must draw.
ScreenChange WholeScreen() {
  ScreenChange all;
  DirtyRect screen;
  screen.AddAll();
  all.Add(screen);
  return all;
}

// The picture made on the processor, in a texture of its size, brought up
// to date where the screen changed; made anew (fresh) when the picture's
// size changed. Null where it cannot be had.
SDL_Texture* MadePicture(SDL_Renderer* r, const ScreenChange& change, bool& fresh) {
  const View& v = output.view;
  SmoothPicture& picture = output.picture;
  fresh = false;
  int w = v.dest.w / v.block, h = v.dest.h / v.block;
  if (!output.pictureTexture || picture.w != w || picture.h != h) {
    output.pictureTexture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!output.pictureTexture) return nullptr;
    SDL_SetTextureScaleMode(output.pictureTexture.get(), SDL_ScaleModeNearest);
    SizeSmoothPicture(picture, w, h);
    fresh = true;
  }
  SDL_Texture* texture = output.pictureTexture.get();
  MakeSmoothPicture(picture, output.screen, fresh ? WholeScreen() : change, [texture](const PictureArea& part, const uint32_t* pixels, int pitch) {
    SDL_Rect rect{part.x, part.y, part.w, part.h};
    SDL_UpdateTexture(texture, &rect, pixels, int(sizeof(uint32_t)) * pitch);
  });
  return texture;
}

// Where a band of the screen lands in the window, and the part of the
// shown texture that draws it; false where the band is no exact part of
// the picture (a screen shrunk to fit).
bool BandPlace(const DirtyRect& band, bool smooth, SDL_Rect& from, SDL_Rect& to) {
  const View& v = output.view;
  // Each pixel of the texture is m x m of the window's.
  int m = v.block;
  if (smooth) {
    PictureArea reach = SmoothPictureReach(output.picture, band);
    from = {reach.x, reach.y, reach.w, reach.h};
  } else {
    if (v.dest.w < ScreenWidth || v.dest.w % ScreenWidth != 0) return false;
    m = v.dest.w / ScreenWidth;
    from = {band.x1, band.y1, band.x2 - band.x1 + 1, band.y2 - band.y1 + 1};
  }
  to = {v.dest.x + from.x * m, v.dest.y + from.y * m, from.w * m, from.h * m};
  return from.w > 0;
}

// Draws the frame: where the window keeps the last one, only the bands
// that changed; else all of it, the black around the picture included.
void Draw(SDL_Renderer* r, SDL_Texture* shown, bool smooth, const ScreenChange& change, bool whole) {
  if (!whole) {
    for (int b = 0; b < change.count; ++b) {
      SDL_Rect from, to;
      if (BandPlace(change.bands[b], smooth, from, to)) SDL_RenderCopy(r, shown, &from, &to);
    }
    return;
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, shown, nullptr, &output.view.dest);
}

void PresentFrame(uint64_t nowUs) {
  uint32_t argb[16];
  ShownColourTable(argb, Argb8888);
  bool coloursChanged = std::memcmp(argb, output.screen.colours, sizeof argb) != 0;
  bool talked = RefreshCursor(argb, coloursChanged, TheMachine.dirty);
  // The machine marks an area changed only when a pixel in it took a new
  // colour, so drawing over itself (the editor's caret, drawn on every
  // poll) costs no frame.
  ScreenChange change;
  if (output.texture) {
    change = UpdateScreenCopy(output.screen, argb);
    for (int b = 0; b < change.count; ++b) {
      const DirtyRect& band = change.bands[b];
      SDL_Rect rect{band.x1, band.y1, band.x2 - band.x1 + 1, band.y2 - band.y1 + 1};
      SDL_UpdateTexture(output.texture.get(), &rect, &output.screen.pixels[band.y1][band.x1],
                        int(sizeof output.screen.pixels[0]));
    }
  }
  if ((!change.Empty() || output.needRedraw) && output.renderer) {
    SDL_Renderer* r = output.renderer.get();
    bool whole = output.needRedraw || !output.keepsLastFrame;
    SDL_Texture* shown = output.texture.get();
    bool smooth = output.view.smooth;
    if (smooth) {
      bool fresh;
      SDL_Texture* picture = MadePicture(r, change, fresh);
      if (picture) {
        shown = picture;
        whole = whole || fresh;
      } else {
        smooth = false;
        whole = true;
      }
    } else {
      // Not kept up to date while unused.
      DropScaledPictures();
    }
    Draw(r, shown, smooth, change, whole);
    SDL_RenderPresent(r);
    output.needRedraw = false;
    talked = true;
  }
  NoteFrameShown();
  output.lastFrameUs = nowUs;
  if (talked) NoteDisplayTalk();
}

}  // namespace

uint64_t NowUs() {
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t counter = SDL_GetPerformanceCounter();
  return counter / frequency * 1000000 + counter % frequency * 1000000 / frequency;
}

bool FramePending() {
  // Out of sight, nothing is shown; the window is drawn whole when it shows.
  if (!output.window || TheMachine.hidden) return false;
  return ScreenChanged() || output.screen.whole || output.needRedraw || CursorStale();
}

uint64_t FrameDueUs() { return output.lastFrameUs + output.framePeriodUs; }

void DropScaledPictures() {
  output.pictureTexture.reset();
  output.picture = {};
}

void PresentIfDue(uint64_t nowUs) {
  if (!FramePending()) return;
  if (nowUs < FrameDueUs()) return;
  PresentFrame(nowUs);
}

}  // namespace sdl
