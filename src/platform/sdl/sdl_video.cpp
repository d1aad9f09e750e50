// The window and its renderer, where the picture goes in the window
// (screen_fit.h), full screen, and the one mapping between window points and
// screen pixels, at every scale.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/machine/backend.h"
#include "platform/picture/screen_fit.h"
#include "platform/sdl/sdl_display_lost.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_window_icon.h"
#include "platform/sdl/sdl_window_manager.h"

namespace sdl {

Output output;

namespace {

bool videoUp = false;

// Full screen made by covering the display, and the window's place before.
struct OwnFullscreen {
  bool on = false;
  SDL_Rect windowed{};
} ownFullscreen;

// SDL quietly falls back to drawing into memory when it finds no display;
// for this program that is no display at all.
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
  return SDL_GetNumVideoDisplays() > 0;
}

int WindowDisplay() {
  int d = output.window ? SDL_GetWindowDisplayIndex(output.window.get()) : 0;
  return d < 0 ? 0 : d;
}

// An OpenGL that draws with the processor (Mesa's llvmpipe and its kin, on
// machines with no graphics driver) spends milliseconds of it on every
// frame, a caret's blink included; SDL's own software renderer shows the
// same frame for a fraction of that.
bool GlDrawsOnProcessor(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned GlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(GlRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

bool MakeRenderer() {
  SDL_Window* w = output.window.get();
  DropScaledPictures();
  output.texture.reset();
  output.renderer.reset();
  // No vsync: a present must never hold up the program.
  output.renderer.reset(SDL_CreateRenderer(w, -1, 0));
  // A renderer the user asked for is kept.
  if (output.renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && GlDrawsOnProcessor(output.renderer.get())) {
    output.renderer.reset();
    // Else SDL puts the software renderer's frames through that GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!output.renderer) output.renderer.reset(SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE));
  if (!output.renderer) return false;
  output.texture.reset(SDL_CreateTexture(output.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight));
  if (!output.texture) {
    output.renderer.reset();
    return false;
  }
  SDL_SetTextureScaleMode(output.texture.get(), SDL_ScaleModeNearest);
  SDL_RendererInfo info;
  output.keepsLastFrame = SDL_GetRendererInfo(output.renderer.get(), &info) == 0 && info.name &&
                          std::strcmp(info.name, "software") == 0;
  output.screen.whole = output.needRedraw = true;
  return true;
}

}  // namespace

bool VideoUp() { return videoUp; }

bool InitVideo() {
  if (videoUp) return true;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!RealDisplay()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoUp = true;
  return true;
}

void UpdateView() {
  View& v = output.view;
  if (!output.window || !output.renderer) return;
  SDL_GetWindowSize(output.window.get(), &v.windowW, &v.windowH);
  if (SDL_GetRendererOutputSize(output.renderer.get(), &v.outputW, &v.outputH) != 0) {
    v.outputW = v.windowW;
    v.outputH = v.windowH;
  }
  v.windowW = std::max(v.windowW, 1);
  v.windowH = std::max(v.windowH, 1);
  v.outputW = std::max(v.outputW, 1);
  v.outputH = std::max(v.outputH, 1);
  ScreenFit fit = FitScreen(v.outputW, v.outputH, output.wholeScalesOnly);
  v.dest = {fit.x, fit.y, fit.w, fit.h};
  v.smooth = fit.smooth;
  v.block = fit.block;
  double pointsPerPixel = double(fit.w) / ScreenWidth * v.windowW / v.outputW;
  v.cursorScale = std::max(1, int(std::lround(pointsPerPixel)));
  output.needRedraw = true;
}

void UpdateFramePeriod() {
  SDL_DisplayMode mode;
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(WindowDisplay(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  output.framePeriodUs = 1000000 / uint64_t(hz);
}

void WindowToScreen(int wx, int wy, int& sx, int& sy) {
  const View& v = output.view;
  double ox = (wx + 0.5) * v.outputW / v.windowW;
  double oy = (wy + 0.5) * v.outputH / v.windowH;
  int x = int(std::floor((ox - v.dest.x) * ScreenWidth / v.dest.w));
  int y = int(std::floor((oy - v.dest.y) * ScreenHeight / v.dest.h));
  sx = std::clamp(x, 0, ScreenWidth - 1);
  sy = std::clamp(y, 0, ScreenHeight - 1);
}

void ScreenToWindow(int sx, int sy, int& wx, int& wy) {
  const View& v = output.view;
  double ox = v.dest.x + (sx + 0.5) * v.dest.w / ScreenWidth;
  double oy = v.dest.y + (sy + 0.5) * v.dest.h / ScreenHeight;
  wx = int(std::floor(ox * v.windowW / v.outputW));
  wy = int(std::floor(oy * v.windowH / v.outputH));
}

void ToggleFullscreen() {
  SDL_Window* w = output.window.get();
  if (!w) return;
  bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  output.keepPointerUntilMs = SDL_GetTicks64() + 1000;
  if (ownFullscreen.on) {
    const SDL_Rect& r = ownFullscreen.windowed;
    SDL_SetWindowSize(w, r.w, r.h);
    SDL_SetWindowPosition(w, r.x, r.y);
    ownFullscreen.on = false;
  } else if (!full && !WindowManagerDoesFullscreen(w)) {
    // With no window manager to do it, the window itself covers the
    // display; there is no frame to take away.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(WindowDisplay(), &bounds) != 0) return;
    SDL_Rect& r = ownFullscreen.windowed;
    SDL_GetWindowPosition(w, &r.x, &r.y);
    SDL_GetWindowSize(w, &r.w, &r.h);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    SDL_RaiseWindow(w);
    ownFullscreen.on = true;
  } else {
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  UpdateView();
}

bool RecreateRenderer() {
  if (!output.window) return false;
  if (!MakeRenderer()) return false;
  UpdateView();
  return true;
}

void CloseWindow() {
  if (!output.window) return;
  DetachDisplayWait();
  StopCursor();
  SDL_StopTextInput();
  DropScaledPictures();
  output.texture.reset();
  output.renderer.reset();
  output.window.reset();
  ownFullscreen = {};
}

}  // namespace sdl

using namespace sdl;

bool BackendOpenPointer() { return InitVideo() && SystemHasPointer(); }

bool BackendStartGraphics() {
  if (!InitVideo()) return false;
  if (output.window) return true;
  // The largest whole scale that the desktop's free area holds.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
  output.window.reset(SDL_CreateWindow("KALVERO", SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                        ScreenWidth * scale, ScreenHeight * scale,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!output.window) return false;
  SetWindowIcon(output.window.get());
  if (!MakeRenderer()) {
    output.window.reset();
    return false;
  }
  output.windowOpened = true;
  UpdateView();
  UpdateFramePeriod();
  StartCursor();
  SDL_StartTextInput();
  AttachDisplayWait(output.window.get());
  EndWhenDisplayIsLost(output.window.get());
  SDL_SetRenderDrawColor(output.renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(output.renderer.get());
  SDL_RenderPresent(output.renderer.get());
  output.lastFrameUs = NowUs();
  return true;
}

void BackendCloseGraphics() { CloseWindow(); }
