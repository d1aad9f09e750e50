// The program's texts on standard output, on every host: a write that
// fails (a full disk, a closed pipe or file) says why once on standard
// error, "kalvero: write error: No space left on device" as command-line
// programs say it, and the rest of the texts go nowhere. The program's
// end and its exit code stay its own.
#include <string>

#include "platform/sdl/sdl_internal.h"

void sdl::WriteOutput(std::string_view utf8) {
  static bool failed = false;
  if (failed) return;
  std::string why = WriteOutputChecked(utf8);
  if (why.empty()) return;
  failed = true;
  WriteError("kalvero: write error: " + why + "\n");
}
