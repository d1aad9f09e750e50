// The parts of the browser backend talk to each other through this header.
// The page's side is kalvero_page.js: the imports below are its functions,
// and it calls the kv_* exports when input comes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

extern "C" {
// Rests for at most the given milliseconds (a negative number: until input
// comes), ending at once when input comes. The program's stack unwinds to
// the browser's event loop meanwhile.
void kv_rest(double ms);
// Lets the browser run (show a frame, take input) and comes straight back.
void kv_yield();
// Asks for one call of kv_frame at the next animation frame.
void kv_request_frame();
// Copies an area of the 640x480 RGBA picture at pixels to the screen canvas.
void kv_put_screen(const uint32_t* pixels, int x, int y, int w, int h);
// Shows the pointer's picture (w x h of 16 x 16 RGBA cells, alpha 0 is
// clear) with its top left on screen pixel (x, y); w 0 hides it.
void kv_put_pointer(const uint32_t* cells, int x, int y, int w, int h);
// Copies rows of the picture between whole scales to its canvas: of the
// strip at pixels, pitch pixels a row and 32 rows, the w x h at (x, 0) go
// to (x, y).
void kv_put_picture(const uint32_t* pixels, int x, int y, int w, int h, int pitch);
void kv_graphics(int on);
void kv_console(const char* utf8, int length);
void kv_announce(const char* utf8, int length);
void kv_tone(unsigned hertz);
// The layout of charges in the address the page was opened with: its
// length in UTF-8 bytes, copied into buffer (with a NUL, size at most
// bytes) when there is room.
int kv_starting_layout(char* buffer, int size);
// The starting layout was refused: the notice beside the screen.
void kv_refuse_layout(const char* utf8, int length);
// The field's charges, for the page's address.
void kv_keep_layout(const char* utf8, int length);
// Shows the end and throws the program's stack away: never returns.
[[noreturn]] void kv_end(int exitCode);
}

namespace web {

uint64_t NowUs();

// web_present.cpp
bool FramePending();
// Called at every poll: asks the page for a frame when the screen changed.
void AskForFrame();
void ForgetFrame();
// Brings the pointer's picture up to date; changed is the screen area
// redrawn since it was last drawn.
void RefreshPointer(const uint32_t rgba[16], bool coloursChanged, const DirtyRect& changed);

// web_pictures.cpp: the layout the program last told the page of, which
// the saved pictures carry, and the program's check of a layout.
extern std::string keptLayout;
extern bool (*layoutCheck)(std::string_view layout, std::string& russian, std::string& english);

// web_input.cpp
// Input came in from the page.
void NoteInput();
// True once when input came since the last call.
bool TakeInputCame();

}  // namespace web
