// The parts of the desktop backend talk to each other through this header;
// SDL stays inside this folder.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/picture/screen_copy.h"
#include "platform/picture/smooth_picture.h"
#include "platform/sdl/sdl_wait.h"

namespace sdl {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct CursorDeleter {
  void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Where the 640x480 screen sits in the window. Mouse events and warps are
// in window points; drawing is in renderer pixels, which differ on HiDPI.
struct View {
  int windowW = ScreenWidth, windowH = ScreenHeight;
  int outputW = ScreenWidth, outputH = ScreenHeight;
  SDL_Rect dest{0, 0, ScreenWidth, ScreenHeight};  // renderer pixels
  // When smooth, the picture made on the processor is drawn to dest, each
  // of its pixels a block of block x block renderer pixels; else the
  // screen's texture is stretched there by nearest neighbour (screen_fit.h).
  bool smooth = false;
  int block = 1;
  int cursorScale = 1;  // a screen pixel's size in window points, whole
};

// The window that shows the machine's screen, and what draws into it.
struct Output {
  WindowPtr window;
  RendererPtr renderer;
  TexturePtr texture;
  // Where the picture is not a whole multiple, the picture made on the
  // processor where the screen changed (smooth_picture.h), in a texture of
  // its size, a pixel a block.
  SmoothPicture picture;
  TexturePtr pictureTexture;
  // The renderer draws into the window's own pixels, which keep the last
  // frame (SDL's software renderer): a frame need only draw what changed.
  bool keepsLastFrame = false;
  View view;
  bool wholeScalesOnly = false;  // --pixel-perfect
  ScreenCopy screen;        // what the texture holds
  bool needRedraw = true;   // the window must be drawn again
  uint64_t framePeriodUs = 1000000 / 60;
  uint64_t lastFrameUs = 0;
  // Until then a new window size puts the pointer back over its pixel: a
  // fullscreen switch moves the screen under it.
  uint64_t keepPointerUntilMs = 0;
  // A window has been open, though it may be closed again by now.
  bool windowOpened = false;
};
extern Output output;

// sdl_video.cpp
bool VideoUp();
bool InitVideo();
void UpdateView();
void UpdateFramePeriod();
void ToggleFullscreen();
bool RecreateRenderer();
void CloseWindow();
// The one mapping between window points and screen pixels, both ways: a
// window point goes to the pixel under it (clamped to the screen), a pixel
// to the window point at its centre.
void WindowToScreen(int wx, int wy, int& sx, int& sy);
void ScreenToWindow(int sx, int sy, int& wx, int& wy);

// sdl_present.cpp
uint64_t NowUs();
bool FramePending();
uint64_t FrameDueUs();
void PresentIfDue(uint64_t nowUs);
// Lets go of the picture kept between whole scales (with the renderer, and
// while the picture is a whole multiple); it is made again as needed.
void DropScaledPictures();

// sdl_cursor.cpp
bool CursorStale();
// Brings the system cursor up to date with the pointer; changed is the
// screen area redrawn since the last frame. True when SDL was told anything.
bool RefreshCursor(const uint32_t argb[16], bool coloursChanged, const DirtyRect& changed);
void StartCursor();
void StopCursor();

// sdl_keys.cpp
void HandleKeyDown(const SDL_KeyboardEvent& e);
void HandleKeyUp(const SDL_KeyboardEvent& e);
void HandleTextInput(const SDL_TextInputEvent& e);
// Forgets which of SDL's keys are down, when their releases go elsewhere.
void ForgetKeys();

// sdl_pointer_x11.cpp, sdl_pointer_windows.cpp: whether the system has a
// pointing device at all.
bool SystemHasPointer();

// sdl_console_end.cpp, sdl_console_end_windows.cpp: a message for the
// user who started the program, on its standard error.
void WriteError(std::string_view utf8);
// Writes to standard output and says why that failed ("No space left on
// device", as strerror words it), or nothing when it did not.
std::string WriteOutputChecked(std::string_view utf8);

// sdl_output.cpp: the program's texts on standard output; the first write
// that fails says why on standard error, and nothing more is written.
void WriteOutput(std::string_view utf8);

// sdl_arguments.cpp, sdl_arguments_windows.cpp: the arguments after the
// program's name, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// sdl_files.cpp, sdl_files_windows.cpp: files by UTF-8 paths. A file read
// whole, at most limit bytes and one more (which says it is larger); false
// and why (as strerror words it) when it cannot be read.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why);
// A file written anew, never over one that is there; one that could not
// be written in full is removed.
struct NewFile {
  enum Outcome { Written, Exists, Failed } outcome;
  std::string why;  // Failed: as strerror words it
};
NewFile WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes);
void RemoveFile(const std::string& path);
// The user's pictures folder as the platform names it (XDG_PICTURES_DIR on
// Linux, the Pictures known folder on Windows); empty where none is known.
std::string PicturesFolder();
char PathSeparator();

// sdl_pictures.cpp: the screen's pictures saved into the pictures folder,
// carrying the layout the program last told the host of.
extern std::string keptLayout;
void SavePictures();
// When the window's title is to be its own again; 0 when it is.
uint64_t TitleBackDueMs();
void PutTitleBackIfDue(uint64_t nowMs);

// sdl_audio.cpp
void AudioMaintain(uint64_t nowMs);
// When the silent speaker's device is to be closed; 0 when none is open.
uint64_t AudioCloseDueMs();
void AudioShutdown();

}  // namespace sdl
