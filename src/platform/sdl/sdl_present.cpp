#include <cstring>

#include "platform/machine/colours.h"
#include "platform/machine/screen_copy.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

// The texture's pixels, SDL_PIXELFORMAT_ARGB8888.
constexpr PixelLayout Argb8888{16, 8, 0};

void PresentFrame(uint64_t nowUs) {
  uint32_t argb[16];
  ShownColourTable(argb, Argb8888);
  bool coloursChanged = std::memcmp(argb, output.screen.colours, sizeof argb) != 0;
  bool talked = RefreshCursor(argb, coloursChanged, TheMachine.dirty);
  // The machine marks an area changed only when a pixel in it took a new
  // colour, so drawing over itself (the editor's caret, drawn on every
  // poll) costs no frame.
  bool drawn = false;
  if (output.texture) {
    DirtyRect area = UpdateScreenCopy(output.screen, argb);
    if (!area.Empty()) {
      SDL_Rect rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
      SDL_UpdateTexture(output.texture.get(), &rect, &output.screen.pixels[area.y1][area.x1],
                        int(sizeof output.screen.pixels[0]));
      drawn = true;
    }
  }
  if ((drawn || output.needRedraw) && output.renderer) {
    SDL_Renderer* r = output.renderer.get();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, output.texture.get(), nullptr, &output.view.dest);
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

void PresentIfDue(uint64_t nowUs) {
  if (!FramePending()) return;
  if (nowUs < FrameDueUs()) return;
  PresentFrame(nowUs);
}

}  // namespace sdl
