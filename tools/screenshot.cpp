// Writes pictures of the program for the README: a short session played
// on the headless machine, three charges placed and four lines traced; the
// screen (640x480), and where a second path is given, the ink picture the
// program saves for printing (saved_picture.h).
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/picture/saved_picture.h"
#include "shell/program_state.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "kalvero.png";
  headless::Script s;
  s.Key(' ').Wait(1500);
  auto place = [&](int x, int y, const char* value) {
    s.MoveTo(x, y).Key(KeyEnter).Type(value).Key(KeyEnter);
  };
  place(240, 170, "20");
  place(400, 170, "-20");
  place(320, 300, "10");
  s.Ext(ScanF10).Key(KeyEnter);  // the first item: build
  for (auto [x, y] : {std::pair{240, 130}, {400, 120}, {320, 250}, {200, 230}}) s.MoveTo(x, y).Key(KeyEnter).Wait(4000);  // each line closes before the next
  s.MoveTo(470, 330);
  headless::Run(s, {ResetProgramState, ProgramMain});
  if (!headless::WritePng(path)) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", path);
    return 1;
  }
  if (argc > 2) {
    const std::vector<uint8_t> ink =
        SavedPicturePng(PictureKind::Ink, "240,170,20;400,170,-20;320,300,10", "kalvero " KALVERO_VERSION);
    std::FILE* f = std::fopen(argv[2], "wb");
    const bool written = f && std::fwrite(ink.data(), 1, ink.size(), f) == ink.size();
    if (!f || std::fclose(f) != 0 || !written) {
      std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
