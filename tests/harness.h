// Helpers for tests that run the real program on the headless machine.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "shell/program_state.h"
#include "shell/startup.h"

namespace test {

using headless::Script;

// The program opens on the splash screen, which waits for a key and then
// fades for 1.3 s: every script of the main loop starts with this, so that
// its first move reaches the main loop rather than the fade (the main loop
// puts the pointer at (320, 200) when it starts).
inline Script PastSplash() { return Script().Key(' ').Wait(1500); }

// Colour indices of the program's four colours.
constexpr uint8_t Black = 0, Grey = 7, DarkGrey = 8, White = 15;

// Runs the program on a fresh headless machine: as a new process starts it,
// or from another entry (a test's own start, a mode entered directly).
inline headless::Result Run(const Script& script, const std::function<void()>& entry,
                            const headless::Options& options = {}) {
  return headless::Run(script, {ResetProgramState, entry}, options);
}
inline headless::Result Run(const Script& script, const headless::Options& options = {}) {
  return Run(script, ProgramMain, options);
}

// Runs the whole program with the script; expects it to end by itself
// when the script is spent, waiting for the user.
inline headless::Result RunProgram(const Script& script, const headless::Options& options = {}) {
  return Run(script, options);
}

// Saves the screen next to the test binary for looking at a failure.
inline void SaveScreen(const std::string& name) { headless::WritePng(name + ".png"); }

inline KeyCode Ascii(uint8_t c) { return {c, 0}; }
inline KeyCode Extended(uint8_t scan) { return {0, scan}; }

}  // namespace test
