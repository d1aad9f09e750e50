// The saved pictures: the screen and the ink picture, each pixel of the
// file the colour of the screen's pixel under it through the picture's
// mapping, for a table of the program's screens; and a saved picture's
// layout read back exactly, while a file from elsewhere, cut short,
// damaged or with a hostile chunk is refused with its reason.
#include <set>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/picture/ink_colours.h"
#include "platform/picture/layout_fragment.h"
#include "platform/picture/png_file.h"
#include "platform/picture/saved_picture.h"
#include "png_pixels.h"

using namespace test;
using headless::Ending;

namespace {

constexpr const char* Layout = "200,100,10;400,300,10;200,300,-5";

headless::Options WithLayout(const std::string& layout = Layout) {
  headless::Options options;
  options.startingLayout = layout;
  return options;
}

struct ScreenCase {
  const char* name;
  Script script;
};

std::vector<ScreenCase> Screens() {
  return {
      {"the main screen with charges", PastSplash().Wait(100)},
      {"a traced line", PastSplash().Ext(ScanF10).Key(KeyEnter).Click(300, 200).Wait(20000)},
      {"the menu", PastSplash().Ext(ScanF10).Wait(100)},
      {"the value dialog", PastSplash().MoveTo(500, 150).Key(KeyEnter).Type("-7").Wait(100)},
  };
}

// Every pixel of the picture's file, a screen pixel being a 3x3 square,
// against the colour the kind maps the screen's pixel to.
void ExpectPictureOfScreen(PictureKind kind, const char* screen) {
  const PngPixels png = DecodePng(SavedPicturePng(kind, Layout, "kalvero test"));
  const int S = SavedPictureScale;
  ASSERT_EQ(png.w, 640 * S) << screen;
  ASSERT_EQ(png.h, 480 * S) << screen;
  int wrong = 0;
  for (int y = 0; y < png.h; ++y)
    for (int x = 0; x < png.w; ++x) {
      const uint8_t colour = headless::Pixel(x / S, y / S);
      const Rgb want = kind == PictureKind::Ink ? InkColours[colour] : ShownColour(colour);
      const uint8_t* got = &png.rgb[(size_t(y) * size_t(png.w) + size_t(x)) * 3];
      if ((got[0] != want.red || got[1] != want.green || got[2] != want.blue) && wrong++ < 3)
        ADD_FAILURE() << screen << ": the picture's pixel (" << x << ", " << y << ") is not screen colour "
                      << int(colour) << " mapped";
    }
  EXPECT_EQ(wrong, 0) << screen;
}

}  // namespace

TEST(SavedPicture, EachPixelIsTheScreensPixelUnderItThroughTheMapping) {
  for (const ScreenCase& c : Screens()) {
    ASSERT_EQ(RunProgram(c.script, WithLayout()).ending, Ending::ScriptEnd) << c.name;
    std::set<uint8_t> colours;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) colours.insert(headless::Pixel(x, y));
    EXPECT_GE(colours.size(), 3u) << c.name << " shows too few colours to say anything";
    ExpectPictureOfScreen(PictureKind::Ink, c.name);
    ExpectPictureOfScreen(PictureKind::Screen, c.name);
  }
}

TEST(SavedPicture, TheInkPictureIsForPaperAndMapsNoTwoColoursAlike) {
  std::set<std::vector<uint8_t>> inks;
  for (const Rgb& c : InkColours) inks.insert({c.red, c.green, c.blue});
  EXPECT_EQ(inks.size(), 16u);
  const auto lightness = [](const Rgb& c) { return c.red + c.green + c.blue; };
  EXPECT_EQ(lightness(InkColours[Grey]), 3 * 255) << "the field's fill is the paper";
  EXPECT_EQ(lightness(InkColours[Black]), 0) << "lines, glyphs and texts are black";
  EXPECT_GT(lightness(InkColours[White]), lightness(InkColours[DarkGrey])) << "the grid is light";
  EXPECT_LT(lightness(InkColours[White]), 3 * 255) << "the grid shows on the paper";
}

TEST(SavedPicture, SaysWhatMadeItAndCarriesTheLayoutAsALinksFragment) {
  ASSERT_EQ(RunProgram(PastSplash().Wait(100), WithLayout()).ending, Ending::ScriptEnd);
  const std::vector<uint8_t> png = SavedPicturePng(PictureKind::Ink, Layout, "kalvero 9.9");
  const PngTexts texts = ReadPngTexts(png.data(), png.size());
  ASSERT_EQ(texts.fault, PngFault::None);
  ASSERT_EQ(texts.texts.size(), 2u);
  EXPECT_EQ(texts.texts[0].keyword, "Software");
  EXPECT_EQ(texts.texts[0].text, "kalvero 9.9");
  EXPECT_EQ(texts.texts[1].keyword, "kalvero layout");
  EXPECT_EQ(texts.texts[1].text, std::string("charges=") + Layout);
  EXPECT_EQ(SavedPictureName(PictureKind::Screen, "2027-01-03-141502"), "kalvero-2027-01-03-141502.png");
  EXPECT_EQ(SavedPictureName(PictureKind::Ink, "2027-01-03-141502"), "kalvero-2027-01-03-141502-print.png");
}

TEST(SavedPicture, OpensItsLayoutAgainExactly) {
  for (const std::string& layout : {std::string(Layout), std::string(), std::string("16,31,100;624,409,-100")}) {
    ASSERT_EQ(RunProgram(PastSplash().Wait(100), WithLayout(layout)).ending, Ending::ScriptEnd) << layout;
    for (PictureKind kind : {PictureKind::Screen, PictureKind::Ink}) {
      const std::vector<uint8_t> png = SavedPicturePng(kind, layout, "kalvero test");
      const PictureLayout read = ReadPictureLayout(png.data(), png.size());
      EXPECT_EQ(read.fault, PictureFault::None) << layout;
      EXPECT_EQ(read.layout, layout);
      ASSERT_NE(headless::GivenLayoutCheck(), nullptr);
      std::string russian, english;
      EXPECT_TRUE(headless::GivenLayoutCheck()(read.layout, russian, english)) << layout << ": " << english;
    }
  }
}

namespace {

// A file as the writer makes it, with its chunks as given.
std::vector<uint8_t> PngWith(const std::vector<PngText>& texts) {
  return EncodePalettePng(2, 2, {{0, 0, 0}, {255, 255, 255}}, {0, 1, 1, 0}, texts);
}

std::vector<uint8_t> PngWithLayoutChunk(const std::string& text) { return PngWith({{"kalvero layout", text}}); }

// Where each chunk begins, from its length field.
std::vector<size_t> ChunkStarts(const std::vector<uint8_t>& png) {
  std::vector<size_t> starts;
  for (size_t at = 8; at + 8 <= png.size();) {
    starts.push_back(at);
    at += 12 + (size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3]);
  }
  return starts;
}

PictureFault FaultOf(const std::vector<uint8_t>& file) { return ReadPictureLayout(file.data(), file.size()).fault; }

}  // namespace

TEST(SavedPicture, AFileThatIsNotOneSavedHereIsRefusedWithItsReason) {
  ASSERT_EQ(RunProgram(PastSplash().Wait(100), WithLayout()).ending, Ending::ScriptEnd);
  const std::vector<uint8_t> saved = SavedPicturePng(PictureKind::Screen, Layout, "kalvero test");
  const std::vector<size_t> chunks = ChunkStarts(saved);
  ASSERT_EQ(chunks.size(), 6u) << "IHDR, PLTE, two tEXt, IDAT, IEND";
  const std::string manyCharges = [] {
    std::string text = "charges=300,200,5";
    for (int i = 1; i < 60; ++i) text += ";300,200,5";
    return text;
  }();
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    PictureFault fault;
  };
  std::vector<Case> cases = {
      {"no bytes", {}, PictureFault::NotPng},
      {"a text file", {'2', '0', '0', ',', '1', '0', '0', ',', '5', '\n'}, PictureFault::NotPng},
      {"a picture from elsewhere", EncodePng(1, 1, 3, {1, 2, 3}), PictureFault::NoLayout},
      {"another program's text chunks", PngWith({{"Comment", "charges=300,200,5"}}), PictureFault::NoLayout},
      {"a chunk of 1025 bytes", PngWithLayoutChunk("charges=" + std::string(1017, '1')), PictureFault::LayoutTooLong},
      {"a chunk not in UTF-8", PngWithLayoutChunk("charges=300,200,5\xFF\xFE"), PictureFault::LayoutNotUtf8},
      {"a chunk with a lone continuation byte", PngWithLayoutChunk("charges=\x80"), PictureFault::LayoutNotUtf8},
      {"a chunk with an encoded surrogate", PngWithLayoutChunk("charges=\xED\xA0\x80"), PictureFault::LayoutNotUtf8},
      {"a file over 4 MiB", std::vector<uint8_t>(MaxPictureFileBytes + 1), PictureFault::TooLarge},
  };
  // Cut short anywhere: in the signature, a length, a chunk's data or
  // its checksum, or just before the end.
  for (size_t length : {size_t(0), size_t(5), size_t(8), size_t(12), chunks[1] + 3, chunks[2] + 20, chunks[4] + 40,
                        chunks[5] + 5, saved.size() - 12, saved.size() - 1}) {
    std::vector<uint8_t> cut(saved.begin(), saved.begin() + long(length));
    cases.push_back({"cut short", cut, length < 8 ? PictureFault::NotPng : PictureFault::Truncated});
  }
  // A byte changed in each chunk's type, data or checksum.
  for (size_t at : chunks)
    for (size_t offset : {size_t(5), size_t(8), size_t(11)}) {
      std::vector<uint8_t> damaged = saved;
      damaged[at + offset] ^= 0x20;
      cases.push_back({"a byte changed", damaged, PictureFault::Damaged});
    }
  {
    std::vector<uint8_t> huge = saved;  // a length no file holds
    huge[chunks[2]] = 0xFF;
    cases.push_back({"a chunk's length of 4 GiB", huge, PictureFault::Damaged});
    std::vector<uint8_t> past = saved;  // a length past the end
    past[chunks[2] + 1] = 0x7F;
    cases.push_back({"a chunk's length past the end", past, PictureFault::Truncated});
    std::vector<uint8_t> headless(saved.begin(), saved.begin() + long(chunks[0]));
    headless.insert(headless.end(), saved.begin() + long(chunks[1]), saved.end());
    cases.push_back({"no header first", headless, PictureFault::Damaged});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(FaultOf(c.file), c.fault) << c.name << " (" << c.file.size() << " bytes)";
    if (c.fault != PictureFault::None) {
      EXPECT_NE(PictureFaultRussian(c.fault), "") << c.name;
      EXPECT_NE(PictureFaultEnglish(c.fault), "") << c.name;
    }
  }

  // Read, and then refused as a link's layout is: many charges.
  const std::vector<uint8_t> many = PngWithLayoutChunk(manyCharges);
  const PictureLayout read = ReadPictureLayout(many.data(), many.size());
  ASSERT_EQ(read.fault, PictureFault::None);
  ASSERT_NE(headless::GivenLayoutCheck(), nullptr);
  std::string russian, english;
  EXPECT_FALSE(headless::GivenLayoutCheck()(read.layout, russian, english));
  EXPECT_EQ(russian, "в ней зарядов 60, а больше 20 не бывает");
  EXPECT_EQ(english, "60 charges, more than 20");
}

TEST(LayoutFragment, IsReadAsThePagesAddressIsRead) {
  const struct {
    const char* fragment;
    const char* layout;
  } cases[] = {
      {"charges=200,100,10;400,300,-5", "200,100,10;400,300,-5"},
      {"Charges=200,100,10", "200,100,10"},
      {"CHARGES=200,100,10&lesson=3", "200,100,10"},
      {"lesson=3&charges=200%2C100%2C10%3B400%2C300%2C-5", "200,100,10;400,300,-5"},
      {"lesson=3", ""},
      {"charges=", ""},
      {"chargesx=1,2,3", ""},
      {"200,100,10;400,300,-5", "200,100,10;400,300,-5"},
      {"200%2C100%2C10", "200,100,10"},
      {"charges=200,100,%ZZ", "200,100,%ZZ"},  // a malformed escape: as it is
      {"charges=%D0%B7", "\xD0\xB7"},
      {"charges=%FF", "%FF"},  // not UTF-8 decoded: as it is
      {"charges=1,2,3&charges=4,5,6", "1,2,3"},
  };
  for (const auto& c : cases) EXPECT_EQ(FragmentLayout(c.fragment), c.layout) << c.fragment;
  EXPECT_EQ(LayoutFragment("200,100,10"), "charges=200,100,10");
  EXPECT_EQ(FragmentLayout(LayoutFragment(Layout)), Layout);
}
