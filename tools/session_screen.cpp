// Plays a session on the headless machine and writes what it left on the
// screen, so that another build of the program (the browser's) can be
// compared with it pixel for pixel.
//
//   kalvero_session_screen OUT "k:32 w:1500 x:68 t:-5 m:100,200 c:100,200 r:100,200" [LAYOUT]
//
// k: an ordinary key's code, x: an extended key's scan code, t: text typed
// a key at a time, m: a pointer move, c:/r: a left/right click there, w: a
// wait in milliseconds. OUT.screen is the screen memory and OUT.shown the
// screen with the pointer, both 640x480 RGB through the colour registers;
// OUT.description the screen's description for a screen reader, its five
// parts (screen, summary, charges, pointer, lines) each ended by a record
// separator (1E), and OUT.responses every response said, one a line; the
// console's text goes to standard output. LAYOUT is the layout of charges
// the program starts with, as the page's address gives it.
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

bool WriteText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  headless::Script s;
  if ((argc != 3 && argc != 4) || !Parse(argv[2], s)) {
    std::fprintf(stderr, "usage: kalvero_session_screen OUT SESSION [LAYOUT]\n");
    return 2;
  }
  headless::Options options;
  if (argc == 4) options.startingLayout = argv[3];
  headless::Run(s, {ResetProgramState, ProgramMain}, options);
  std::fputs(headless::ConsoleText().c_str(), stdout);
  std::string out = argv[1];
  const headless::Description& d = headless::Described();
  std::string responses;
  for (const headless::Response& r : headless::Responses()) responses += r.text + '\n';
  if (!Write(out + ".screen", false) || !Write(out + ".shown", true) ||
      !WriteText(out + ".description", d.screen + '\x1e' + d.summary + '\x1e' + d.charges + '\x1e' + d.pointer +
                                            '\x1e' + d.lines + '\x1e') ||
      !WriteText(out + ".responses", responses)) {
    std::fprintf(stderr, "kalvero_session_screen: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
