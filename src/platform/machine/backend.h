// What the services and the shared machine ask of a backend: the desktop's
// (sdl/, Linux and Windows), the browser's (web/) or the scripted test
// machine (headless/), one of them linked into each program. Every wait,
// poll and present lives behind these.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class PollKind {
  Idle,      // a program waiting for the user: may rest until input comes
  Busy,      // work the user watches: never rests
  Blocking,  // a read that waits for a key: rests until input comes
  MouseRead, // like Idle, and the pointer's state is read right after
};

// Whether a pointing device can be had; asked at the mouse reset.
bool BackendOpenPointer();
// Opens the graphics screen; false when it cannot.
bool BackendStartGraphics();
void BackendCloseGraphics();
// Takes in the input that has come and, where due, shows the screen; every
// backend serves it through ServeEventPoll (poll_grant.h).
void BackendPoll(PollKind kind);
uint64_t BackendClockMs();
void BackendDelay(unsigned ms);
// The mouse driver moved the pointer (function 4).
void BackendWarpPointer(int x, int y);
// hertz 0 silences the speaker.
void BackendTone(unsigned hertz);
void BackendConsoleWrite(std::string_view utf8);
// The hint strip's lines, one per line, for a screen reader; may do nothing.
void BackendAnnounce(std::string_view utf8);
[[noreturn]] void BackendEnd(int exitCode);

// The host's command line, where it has one (command_line.h).
void BackendCommandLine(int argc, char** argv, std::string_view layoutLimits);
// The layout of charges the host holds for the program (host_layout.h).
std::string_view BackendStartingLayout();
void BackendRefuseLayout(std::string_view russian, std::string_view english);
void BackendKeepLayout(std::string_view layout);
// How the program checks a layout the host is handed while it runs (a
// saved picture opened on the page): true where it takes it, else why
// not, in Russian and in English (host_layout.h).
void BackendCheckLayoutsWith(bool (*check)(std::string_view layout, std::string& russian, std::string& english));
