// The desktop's command line: the options a user or a shortcut can give.
// A wrong option is said on standard error and ends the program with exit
// code 2 before anything opens, as command-line programs do. "--" ends the
// options; the program takes no operands, so nothing may follow it. An
// answer to --help or --version that cannot be written (a full disk, a
// closed output) is an error, exit code 1, as in coreutils. --charges takes
// a layout, or a saved picture's file whose layout it reads.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/picture/saved_picture.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

// The options' help, each option's text filled into its column; the
// layout's limits are the program's to say.
constexpr std::string_view UsageHead =
    "Usage: kalvero [--charges LAYOUT] [--pixel-perfect] [--]\n"
    "       kalvero --help | --version\n"
    "\n"
    "A teaching model of the electrostatic field of point charges.\n"
    "\n";
constexpr size_t HelpColumn = 20, HelpWidth = 78;

// An option and its text, the text's words filled into lines of HelpWidth.
std::string Option(std::string_view name, std::string_view text) {
  std::string out = "  " + std::string(name);
  out.resize(HelpColumn, ' ');
  size_t lineStart = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    if (out.size() - lineStart + word.size() + 1 > HelpWidth && out.size() - lineStart > HelpColumn) {
      out += "\n";
      lineStart = out.size();
      out.append(HelpColumn, ' ');
    } else if (out.size() - lineStart > HelpColumn) {
      out += ' ';
    }
    out += word;
    at = end + 1;
  }
  return out + "\n";
}

std::string Usage(std::string_view layoutLimits) {
  return std::string(UsageHead) +
         Option("--charges LAYOUT", "start with these charges on the field: x,y,value for each, in order, "
                                    "separated by \";\", for example \"200,100,10;400,300,10;200,300,-5\" (" +
                                        std::string(layoutLimits) + "); or a picture kalvero saved (a file "
                                        "whose name ends in .png), with the charges it shows") +
         Option("--pixel-perfect", "show the screen at whole scales only (1x, 2x, ...), with black around it, "
                                   "instead of as large as the window allows") +
         Option("--help", "show this text and exit") + Option("--version", "show the version and exit") +
         Option("--", "end the options (the program takes no operands)");
}

std::string layout;
// Where the layout came from, for its refusal: "--charges" or
// "--charges picture.png".
std::string layoutSource = "--charges";

// A layout is digits and signs, so a name that ends in ".png" (in any
// case) is a saved picture's file, whose layout is read from it.
bool NamesPicture(std::string_view arg) {
  constexpr std::string_view Png = ".png";
  if (arg.size() <= Png.size()) return false;
  for (size_t i = 0; i < Png.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(arg[arg.size() - Png.size() + i])) != Png[i]) return false;
  return true;
}

[[noreturn]] void Refuse(const std::string& message) {
  WriteError("kalvero: " + message + "\nTry 'kalvero --help' for the options.\n");
  BackendEnd(2);
}

[[noreturn]] void RefuseOperand(std::string_view operand) {
  Refuse("extra operand '" + std::string(operand) + "': the program takes options only");
}

[[noreturn]] void Answer(std::string_view text) {
  std::string why = WriteOutputChecked(text);
  if (why.empty()) BackendEnd(0);
  WriteError("kalvero: write error: " + why + "\n");
  BackendEnd(1);
}

// The layout a saved picture carries, read before any window opens; a
// file that cannot be read or carries none ends the program as a wrong
// layout does.
std::string LayoutOfPicture(const std::string& path) {
  layoutSource = "--charges " + path;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(path, MaxPictureFileBytes, bytes, why)) Refuse(layoutSource + ": " + why);
  const ::PictureLayout read = ReadPictureLayout(bytes.data(), bytes.size());
  if (read.fault != PictureFault::None) Refuse(layoutSource + ": " + PictureFaultEnglish(read.fault));
  return read.layout;
}

}  // namespace

}  // namespace sdl

using namespace sdl;

void BackendCommandLine(int argc, char** argv, std::string_view layoutLimits) {
  std::vector<std::string> args = Arguments(argc, argv);
  bool layoutGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--") {
      if (i + 1 < args.size()) RefuseOperand(args[i + 1]);
      break;
    } else if (arg == "--help") {
      Answer(Usage(layoutLimits));
    } else if (arg == "--version") {
      Answer("kalvero " KALVERO_VERSION "\n");
    } else if (arg == "--pixel-perfect") {
      output.wholeScalesOnly = true;
    } else if (arg == "--charges" || arg.starts_with("--charges=")) {
      if (layoutGiven) Refuse("--charges is given twice");
      layoutGiven = true;
      if (arg == "--charges") {
        if (i + 1 == args.size()) Refuse("--charges needs a layout, for example --charges \"200,100,10;400,300,-5\"");
        layout = args[++i];
      } else {
        layout = arg.substr(std::string_view("--charges=").size());
      }
      if (NamesPicture(layout)) layout = LayoutOfPicture(layout);
    } else if (arg.starts_with("-") && arg != "-") {
      Refuse("unknown option '" + std::string(arg) + "'");
    } else {
      RefuseOperand(arg);
    }
  }
}

std::string_view BackendStartingLayout() { return layout; }

void BackendRefuseLayout(std::string_view, std::string_view english) {
  Refuse(layoutSource + ": " + std::string(english));
}

// The desktop starts from its command line only; the field's layout is
// kept for the pictures it saves.
void BackendKeepLayout(std::string_view layout) { keptLayout = layout; }

// No layout comes to the desktop while it runs.
void BackendCheckLayoutsWith(bool (*)(std::string_view, std::string&, std::string&)) {}
