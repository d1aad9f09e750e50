// Frames, at most one a display frame and only when something changed: the
// screen copy into the screen's texture, and that drawn to the picture's
// place, by nearest neighbour at a whole multiple and between whole
// multiples smoothly (screen_fit.h).
#include <cstring>

#include "platform/machine/colours.h"
#include "platform/machine/screen_copy.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

// The texture's pixels, SDL_PIXELFORMAT_ARGB8888.
constexpr PixelLayout Argb8888{16, 8, 0};

// The screen enlarged to the view's whole multiple, made when the multiple
// changes; null where it cannot be made. fresh: made just now, so that all
// of it is still to be drawn.
SDL_Texture* Enlarged(SDL_Renderer* r, bool& fresh) {
  int multiple = output.view.multiple;
  fresh = false;
  if (output.enlargedMultiple == multiple) return output.enlarged.get();
  output.enlarged.reset();
  output.enlargedMultiple = multiple;
  output.enlarged.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          ScreenWidth * multiple, ScreenHeight * multiple));
  if (!output.enlarged) return nullptr;
  SDL_SetTextureScaleMode(output.enlarged.get(), SDL_ScaleModeLinear);
  fresh = true;
  return output.enlarged.get();
}

// Brings the enlarged screen up to date where the screen changed (area,
// in screen pixels), by nearest neighbour, a screen pixel to a square of
// whole device pixels. False when it cannot be drawn into.
bool Enlarge(SDL_Renderer* r, SDL_Texture* enlarged, const DirtyRect& area, bool all) {
  if (!all && area.Empty()) return true;
  int m = output.view.multiple;
  SDL_Rect from = all ? SDL_Rect{0, 0, ScreenWidth, ScreenHeight}
                      : SDL_Rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
  SDL_Rect to{from.x * m, from.y * m, from.w * m, from.h * m};
  if (SDL_SetRenderTarget(r, enlarged) != 0) return false;
  bool drawn = SDL_RenderCopy(r, output.texture.get(), &from, &to) == 0;
  SDL_SetRenderTarget(r, nullptr);
  return drawn;
}

// The picture made on the processor where the screen changed, in a
// texture of its size; null where that cannot be had.
SDL_Texture* MadePicture(SDL_Renderer* r, const DirtyRect& area) {
  const View& v = output.view;
  SmoothPicture& picture = output.picture;
  bool all = false;
  if (!output.pictureTexture || picture.w != v.dest.w || picture.h != v.dest.h || picture.multiple != v.multiple) {
    output.pictureTexture.reset(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, v.dest.w, v.dest.h));
    if (!output.pictureTexture) return nullptr;
    SizeSmoothPicture(picture, v.dest.w, v.dest.h, v.multiple);
    all = true;
  }
  PictureArea made = UpdateSmoothPicture(picture, output.screen, area, all);
  if (made.w > 0) {
    SDL_Rect rect{made.x, made.y, made.w, made.h};
    SDL_UpdateTexture(output.pictureTexture.get(), &rect, &picture.pixels[size_t(made.y) * size_t(picture.w) + size_t(made.x)],
                      int(sizeof(uint32_t)) * picture.w);
  }
  return output.pictureTexture.get();
}

// What is drawn to the picture's place: the screen's texture by nearest
// neighbour at a whole multiple; between whole multiples the enlarged
// screen that the renderer brings down smoothly, or the picture made on
// the processor; the screen's texture again where neither can be had.
SDL_Texture* Shown(SDL_Renderer* r, const DirtyRect& area) {
  SDL_Texture* screen = output.texture.get();
  if (!output.view.smooth) {
    // Not kept up to date while unused.
    DropScaledPictures();
    return screen;
  }
  if (output.rendersOnProcessor) {
    SDL_Texture* made = MadePicture(r, area);
    return made ? made : screen;
  }
  bool fresh;
  SDL_Texture* enlarged = Enlarged(r, fresh);
  if (enlarged && Enlarge(r, enlarged, area, fresh)) return enlarged;
  output.enlarged.reset();
  return screen;
}

void PresentFrame(uint64_t nowUs) {
  uint32_t argb[16];
  ShownColourTable(argb, Argb8888);
  bool coloursChanged = std::memcmp(argb, output.screen.colours, sizeof argb) != 0;
  bool talked = RefreshCursor(argb, coloursChanged, TheMachine.dirty);
  // The machine marks an area changed only when a pixel in it took a new
  // colour, so drawing over itself (the editor's caret, drawn on every
  // poll) costs no frame.
  bool drawn = false;
  DirtyRect area;
  if (output.texture) {
    area = UpdateScreenCopy(output.screen, argb);
    if (!area.Empty()) {
      SDL_Rect rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
      SDL_UpdateTexture(output.texture.get(), &rect, &output.screen.pixels[area.y1][area.x1],
                        int(sizeof output.screen.pixels[0]));
      drawn = true;
    }
  }
  if ((drawn || output.needRedraw) && output.renderer) {
    SDL_Renderer* r = output.renderer.get();
    SDL_Texture* shown = Shown(r, area);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, shown, nullptr, &output.view.dest);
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
  if (!output.window) return false;
  return ScreenChanged() || output.screen.whole || output.needRedraw || CursorStale();
}

uint64_t FrameDueUs() { return output.lastFrameUs + output.framePeriodUs; }

void DropScaledPictures() {
  output.enlarged.reset();
  output.enlargedMultiple = 0;
  output.pictureTexture.reset();
  output.picture = {};
}

void PresentIfDue(uint64_t nowUs) {
  if (!FramePending()) return;
  if (nowUs < FrameDueUs()) return;
  PresentFrame(nowUs);
}

}  // namespace sdl
