/*
 * Saves the screen as an enlarged palette PNG with the layout of charges in a text chunk, and gets
 * that layout back from such a file. Writing takes the screen's colour indices as they are and
 * lets the palette alone tell the two kinds apart. Reading turns each obstacle into a
 * PictureFault, for which the tables at the end hold the words.
 */
#include "platform/picture/saved_picture.h"

#include <iterator>

#include "platform/machine/machine.h"
#include "platform/picture/ink_colours.h"
#include "platform/picture/layout_fragment.h"
#include "platform/picture/png_file.h"

namespace {

// Reading looks for exactly this keyword, so pictures saved under another would be reported as
// having no layout.
constexpr const char* LayoutKeyword = "kalvero layout";

}  // namespace

Rgb PictureColour(PictureKind kind, uint8_t colour) {
  return kind == PictureKind::Ink ? InkColours[colour & 15] : ShownColour(colour);
}

std::vector<uint8_t> SavedPicturePng(PictureKind kind, std::string_view layout, std::string_view software) {
  constexpr int S = SavedPictureScale, W = ScreenWidth * S, H = ScreenHeight * S;
  std::vector<PngColour> palette;
  for (uint8_t c = 0; c < 16; ++c) {
    const Rgb rgb = PictureColour(kind, c);
    palette.push_back({rgb.red, rgb.green, rgb.blue});
  }
  std::vector<uint8_t> indices(size_t(W) * H);
  for (int y = 0; y < H; ++y) {
    // Dividing by the scale repeats each screen row and pixel: output rows 0, 1 and 2 all come
    // from screen row 0.
    const uint8_t* row = TheMachine.screen[y / S];
    uint8_t* out = indices.data() + size_t(y) * W;
    for (int x = 0; x < W; ++x) out[x] = row[x / S] & 15;
  }
  return EncodePalettePng(W, H, palette, indices,
                          {{"Software", std::string(software)}, {LayoutKeyword, LayoutFragment(layout)}});
}

std::string SavedPictureName(PictureKind kind, std::string_view stamp) {
  return "kalvero-" + std::string(stamp) + (kind == PictureKind::Ink ? "-print" : "") + ".png";
}

PictureLayout ReadPictureLayout(const uint8_t* bytes, size_t size) {
  if (size > MaxPictureFileBytes) return {PictureFault::TooLarge, {}};
  const PngTexts read = ReadPngTexts(bytes, size);
  // There is no default, so a fault added to PngFault needs its own case here, or it would pass as
  // none.
  switch (read.fault) {
    case PngFault::None: break;
    case PngFault::NotPng: return {PictureFault::NotPng, {}};
    case PngFault::Truncated: return {PictureFault::Truncated, {}};
    case PngFault::Damaged: return {PictureFault::Damaged, {}};
  }
  // The first chunk with the keyword decides, even when it is faulty; later ones are not tried.
  for (const PngText& t : read.texts) {
    if (t.keyword != LayoutKeyword) continue;
    if (t.text.size() > MaxLayoutChunkBytes) return {PictureFault::LayoutTooLong, {}};
    if (!IsUtf8(t.text)) return {PictureFault::LayoutNotUtf8, {}};
    // The layout may be empty without a fault, as for a text of "a=1", which has no charges
    // parameter.
    return {PictureFault::None, FragmentLayout(t.text)};
  }
  return {PictureFault::NoLayout, {}};
}

namespace {

struct FaultTexts {
  const char* russian;
  const char* english;
};
// Indexed by the fault's value, so the entries must keep the enum's order.
constexpr FaultTexts FaultText[] = {
    /* None */ {"", ""},
    /* TooLarge */
    {"файл больше, чем бывает рисунок этой программы", "the file is larger than any picture kalvero saves"},
    /* NotPng */ {"это не рисунок PNG", "not a PNG picture"},
    /* Truncated */ {"рисунок обрезан: файл неполный", "the picture is cut short: the file is incomplete"},
    /* Damaged */ {"рисунок повреждён", "the picture is damaged"},
    /* NoLayout */
    {"в рисунке нет расстановки зарядов: его сохранила не эта программа",
     "the picture holds no layout of charges: kalvero did not save it"},
    /* LayoutTooLong */
    {"расстановка зарядов в рисунке длиннее, чем бывает", "the picture's layout of charges is too long to be one"},
    /* LayoutNotUtf8 */
    {"расстановка зарядов в рисунке — не текст", "the picture's layout of charges is not text (UTF-8)"},
};
// Checks the count, not the order, and relies on LayoutNotUtf8 being the last fault.
static_assert(std::size(FaultText) == size_t(PictureFault::LayoutNotUtf8) + 1, "a text for every fault");

}  // namespace

std::string PictureFaultRussian(PictureFault fault) { return FaultText[size_t(fault)].russian; }

std::string PictureFaultEnglish(PictureFault fault) { return FaultText[size_t(fault)].english; }
