// The mouse pointer is the system's cursor, so that it follows the mouse at
// once; its picture is the pointer's AND/XOR shape over what lies under it.
#include "platform/picture/pointer_picture.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

struct Cursor {
  PointerShown shown;  // as last told to SDL
  int scale = 0;       // a screen pixel's size in window points it was made at
  PointerPicture picture;
  CursorPtr handle;
} cursor;

void Install(const PointerPicture& pic, int scale) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pic.w * scale, pic.h * scale, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  SDL_LockSurface(surface.get());
  for (int y = 0; y < surface->h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) line[x] = pic.pixels[size_t(y / scale) * pic.w + x / scale];
  }
  SDL_UnlockSurface(surface.get());
  // The hot spot at the middle of its enlarged cell.
  int hotX = pic.hotX * scale + scale / 2;
  int hotY = pic.hotY * scale + scale / 2;
  CursorPtr made(SDL_CreateColorCursor(surface.get(), hotX, hotY));
  if (!made) return;
  SDL_SetCursor(made.get());
  cursor.handle = std::move(made);
}

}  // namespace

bool CursorStale() {
  return PointerStale(cursor.shown) || (PointerVisible() && output.view.cursorScale != cursor.scale);
}

bool RefreshCursor(const uint32_t argb[16], bool coloursChanged, const DirtyRect& changed) {
  bool talked = false;
  bool visible = PointerVisible();
  int scale = output.view.cursorScale;
  if (visible && (!cursor.handle || scale != cursor.scale || PointerPictureDue(cursor.shown, coloursChanged, changed))) {
    PointerPicture pic = MakePointerPicture(argb);
    // Most moves change nothing in the picture: then the cursor stays.
    if (!cursor.handle || scale != cursor.scale || !(pic == cursor.picture)) {
      Install(pic, scale);
      talked = true;
    }
    cursor.picture = std::move(pic);
    cursor.scale = scale;
  }
  bool wasVisible = cursor.shown.visible;
  NotePointerShown(cursor.shown);
  if (visible != wasVisible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    talked = true;
  }
  return talked;
}

void StartCursor() {
  cursor = Cursor{};
  SDL_ShowCursor(SDL_DISABLE);
}

void StopCursor() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  cursor.handle.reset();
  cursor = Cursor{};
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace sdl
