// Plays a session on the headless machine and writes what it left on the
// screen, so that another build of the program (the browser's) can be
// compared with it pixel for pixel.
//
//   kalvero_session_screen OUT "k:32 w:1500 x:68 t:-5 m:100,200 c:100,200 r:100,200"
//
// k: an ordinary key's code, x: an extended key's scan code, t: text typed
// a key at a time, m: a pointer move, c:/r: a left/right click there, w: a
// wait in milliseconds. OUT.screen is the screen memory and OUT.shown the
// screen with the pointer, both 640x480 RGB through the colour registers;
// the console's text goes to standard output.
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "platform/picture/colours.h"

namespace {

bool Parse(const std::string& session, headless::Script& s) {
  std::istringstream in(session);
  std::string token;
  while (in >> token) {
    if (token.size() < 2 || token[1] != ':') return false;
    std::string arg = token.substr(2);
    int a = 0, b = 0;
    switch (token[0]) {
      case 'k': s.Key(uint8_t(std::stoi(arg))); break;
      case 'x': s.Ext(uint8_t(std::stoi(arg))); break;
      case 't': s.Type(arg); break;
      case 'w': s.Wait(std::stoi(arg)); break;
      case 'm':
      case 'c':
      case 'r':
        if (std::sscanf(arg.c_str(), "%d,%d", &a, &b) != 2) return false;
        if (token[0] == 'm') s.MoveTo(a, b);
        else s.Click(a, b, token[0] == 'c' ? 1 : 2);
        break;
      default: return false;
    }
  }
  return true;
}

bool Write(const std::string& path, bool withPointer) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t rgb[3];
      if (withPointer) {
        headless::ShownRgb(x, y, rgb);
      } else {
        Rgb shown = ShownColour(headless::Pixel(x, y));
        rgb[0] = shown.red;
        rgb[1] = shown.green;
        rgb[2] = shown.blue;
      }
      std::fwrite(rgb, 1, 3, f);
    }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  headless::Script s;
  if (argc != 3 || !Parse(argv[2], s)) {
    std::fprintf(stderr, "usage: kalvero_session_screen OUT SESSION\n");
    return 2;
  }
  headless::Run(s, {ResetProgramState, ProgramMain});
  std::fputs(headless::ConsoleText().c_str(), stdout);
  std::string out = argv[1];
  if (!Write(out + ".screen", false) || !Write(out + ".shown", true)) {
    std::fprintf(stderr, "kalvero_session_screen: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
