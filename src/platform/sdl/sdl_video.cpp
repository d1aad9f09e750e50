#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_window_icon.h"
#include "platform/sdl/sdl_window_manager.h"

namespace sdl {

Display display;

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
  int d = display.window ? SDL_GetWindowDisplayIndex(display.window.get()) : 0;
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
  SDL_Window* w = display.window.get();
  display.texture.reset();
  display.renderer.reset();
  // No vsync: a present must never hold up the program.
  display.renderer.reset(SDL_CreateRenderer(w, -1, 0));
  // A renderer the user asked for is kept.
  if (display.renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && GlDrawsOnProcessor(display.renderer.get())) {
    display.renderer.reset();
    // Else SDL puts the software renderer's frames through that GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!display.renderer) display.renderer.reset(SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE));
  if (!display.renderer) return false;
  display.texture.reset(SDL_CreateTexture(display.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight));
  if (!display.texture) {
    display.renderer.reset();
    return false;
  }
  SDL_SetTextureScaleMode(display.texture.get(), SDL_ScaleModeNearest);
  display.needUpload = display.needRedraw = true;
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
  View& v = display.view;
  if (!display.window || !display.renderer) return;
  SDL_GetWindowSize(display.window.get(), &v.windowW, &v.windowH);
  if (SDL_GetRendererOutputSize(display.renderer.get(), &v.outputW, &v.outputH) != 0) {
    v.outputW = v.windowW;
    v.outputH = v.windowH;
  }
  v.windowW = std::max(v.windowW, 1);
  v.windowH = std::max(v.windowH, 1);
  v.outputW = std::max(v.outputW, 1);
  v.outputH = std::max(v.outputH, 1);
  int scale = std::min(v.outputW / ScreenWidth, v.outputH / ScreenHeight);
  int w, h;
  if (scale >= 1) {
    w = ScreenWidth * scale;
    h = ScreenHeight * scale;
  } else {
    // Smaller than the screen: fit as well as it goes.
    double f = std::min(double(v.outputW) / ScreenWidth, double(v.outputH) / ScreenHeight);
    w = std::max(1, int(std::lround(ScreenWidth * f)));
    h = std::max(1, int(std::lround(ScreenHeight * f)));
  }
  v.dest = {(v.outputW - w) / 2, (v.outputH - h) / 2, w, h};
  double pointsPerPixel = double(w) / ScreenWidth * v.windowW / v.outputW;
  v.cursorScale = std::max(1, int(std::lround(pointsPerPixel)));
  display.needRedraw = true;
}

void UpdateFramePeriod() {
  SDL_DisplayMode mode;
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(WindowDisplay(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  display.framePeriodUs = 1000000 / uint64_t(hz);
}

void WindowToScreen(int wx, int wy, int& sx, int& sy) {
  const View& v = display.view;
  double ox = (wx + 0.5) * v.outputW / v.windowW;
  double oy = (wy + 0.5) * v.outputH / v.windowH;
  int x = int(std::floor((ox - v.dest.x) * ScreenWidth / v.dest.w));
  int y = int(std::floor((oy - v.dest.y) * ScreenHeight / v.dest.h));
  sx = std::clamp(x, 0, ScreenWidth - 1);
  sy = std::clamp(y, 0, ScreenHeight - 1);
}

void ScreenToWindow(int sx, int sy, int& wx, int& wy) {
  const View& v = display.view;
  double ox = v.dest.x + (sx + 0.5) * v.dest.w / ScreenWidth;
  double oy = v.dest.y + (sy + 0.5) * v.dest.h / ScreenHeight;
  wx = int(std::floor(ox * v.windowW / v.outputW));
  wy = int(std::floor(oy * v.windowH / v.outputH));
}

void ToggleFullscreen() {
  SDL_Window* w = display.window.get();
  if (!w) return;
  bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  display.keepPointerUntilMs = SDL_GetTicks64() + 1000;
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
  if (!display.window) return false;
  if (!MakeRenderer()) return false;
  UpdateView();
  return true;
}

void CloseWindow() {
  if (!display.window) return;
  DetachDisplayWait();
  StopCursor();
  SDL_StopTextInput();
  display.texture.reset();
  display.renderer.reset();
  display.window.reset();
  ownFullscreen = {};
}

}  // namespace sdl

using namespace sdl;

bool BackendOpenPointer() { return InitVideo() && SystemHasPointer(); }

bool BackendStartGraphics() {
  if (!InitVideo()) return false;
  if (display.window) return true;
  // The largest whole scale that the desktop's free area holds.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
  display.window.reset(SDL_CreateWindow("KALVERO", SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                        ScreenWidth * scale, ScreenHeight * scale,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!display.window) return false;
  SetWindowIcon(display.window.get());
  if (!MakeRenderer()) {
    display.window.reset();
    return false;
  }
  display.windowOpened = true;
  UpdateView();
  UpdateFramePeriod();
  StartCursor();
  SDL_StartTextInput();
  AttachDisplayWait(display.window.get());
  SDL_SetRenderDrawColor(display.renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(display.renderer.get());
  SDL_RenderPresent(display.renderer.get());
  display.lastFrameUs = NowUs();
  return true;
}

void BackendCloseGraphics() { CloseWindow(); }
