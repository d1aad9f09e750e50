#include <cstring>

#include "platform/machine/colours.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

uint32_t pixels[ScreenHeight][ScreenWidth];  // the texture's contents
uint32_t textureColours[16];                  // the colours they were made with

// Brings the texture up to date over the area. The machine marks an area
// changed only when a pixel in it took a new colour, so drawing over
// itself (the editor's caret, drawn on every poll) costs no frame.
void Upload(const DirtyRect& area, const uint32_t argb[16]) {
  for (int y = area.y1; y <= area.y2; ++y) {
    const uint8_t* src = TheMachine.screen[y];
    uint32_t* dst = pixels[y];
    for (int x = area.x1; x <= area.x2; ++x) dst[x] = argb[src[x] & 15];
  }
  SDL_Rect rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
  SDL_UpdateTexture(output.texture.get(), &rect, &pixels[area.y1][area.x1], int(sizeof pixels[0]));
}

// The texture's pixels, SDL_PIXELFORMAT_ARGB8888.
constexpr PixelLayout Argb8888{16, 8, 0};

void PresentFrame(uint64_t nowUs) {
  uint32_t argb[16];
  ShownColourTable(argb, Argb8888);
  // A register change that no drawing colour uses changes nothing shown.
  bool coloursChanged = std::memcmp(argb, textureColours, sizeof argb) != 0;
  bool talked = RefreshCursor(argb, coloursChanged, TheMachine.dirty);

  DirtyRect area = TheMachine.dirty;
  if (output.needUpload || coloursChanged) area.AddAll();
  bool drawn = false;
  if (!area.Empty() && output.texture) {
    Upload(area, argb);
    drawn = true;
    std::memcpy(textureColours, argb, sizeof argb);
    output.needUpload = false;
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
  TheMachine.dirty.Clear();
  TheMachine.paletteChanged = false;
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
  return !TheMachine.dirty.Empty() || TheMachine.paletteChanged || output.needUpload || output.needRedraw ||
         CursorStale();
}

uint64_t FrameDueUs() { return output.lastFrameUs + output.framePeriodUs; }

void PresentIfDue(uint64_t nowUs) {
  if (!FramePending()) return;
  if (nowUs < FrameDueUs()) return;
  PresentFrame(nowUs);
}

}  // namespace sdl
