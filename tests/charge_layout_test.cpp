// The layout text that the page's address and the command line carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/charge_layout.h"

namespace {

struct Good {
  const char* text;
  std::vector<Charge> charges;
};

std::vector<Charge> Charges(const ChargeTableRecord& t) { return {t.charges + 1, t.charges + 1 + t.count}; }

std::string TwentyOne() {
  std::string text;
  for (int i = 0; i < 21; ++i) text += (i ? ";" : "") + std::to_string(20 + 10 * i) + ",100,1";
  return text;
}

}  // namespace

class GoodLayout : public ::testing::TestWithParam<Good> {};

TEST_P(GoodLayout, ReadsTheChargesInOrder) {
  LayoutReading r = ReadLayout(GetParam().text);
  ASSERT_EQ(r.fault, LayoutFault::None);
  EXPECT_EQ(Charges(r.table), GetParam().charges);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GoodLayout,
    ::testing::Values(Good{"", {}}, Good{"200,100,10;400,300,10;200,300,-5", {{200, 100, 10}, {400, 300, 10}, {200, 300, -5}}},
                      Good{"16,31,+100", {{16, 31, 100}}}, Good{"624,409,-100", {{624, 409, -100}}},
                      Good{"300,200,1;300,200,1", {{300, 200, 1}, {300, 200, 1}}},
                      Good{"0300,0200,007", {{300, 200, 7}}}));

TEST(GoodLayout, TwentyChargesFillTheTable) {
  std::string text = TwentyOne();
  text.erase(text.rfind(';'));
  LayoutReading r = ReadLayout(text);
  ASSERT_EQ(r.fault, LayoutFault::None);
  EXPECT_EQ(r.table.count, MaxCharges);
  EXPECT_EQ(r.table.charges[MaxCharges].x, 210);
}

struct Bad {
  std::string text;
  LayoutFault fault;
  int charge;
  const char* english;
};

class BadLayout : public ::testing::TestWithParam<Bad> {};

TEST_P(BadLayout, NamesTheChargeAndTheReason) {
  LayoutReading r = ReadLayout(GetParam().text);
  EXPECT_EQ(r.fault, GetParam().fault);
  EXPECT_EQ(r.charge, GetParam().charge);
  EXPECT_EQ(LayoutFaultEnglish(r), GetParam().english);
  EXPECT_FALSE(LayoutFaultRussian(r).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadLayout,
    ::testing::Values(
        Bad{"200,100", LayoutFault::Malformed, 1, "charge 1 is not written as x,y,value"},
        Bad{"200,100,10;", LayoutFault::Malformed, 2, "charge 2 is not written as x,y,value"},
        Bad{"200,100,10,4", LayoutFault::Malformed, 1, "charge 1 is not written as x,y,value"},
        Bad{"200,100,10;a,100,10", LayoutFault::Malformed, 2, "charge 2 is not written as x,y,value"},
        Bad{"200,-100,10", LayoutFault::Malformed, 1, "charge 1 is not written as x,y,value"},
        Bad{"200, 100,10", LayoutFault::Malformed, 1, "charge 1 is not written as x,y,value"},
        Bad{"200,100,+-5", LayoutFault::Malformed, 1, "charge 1 is not written as x,y,value"},
        Bad{"200,100,0", LayoutFault::BadValue, 1,
            "charge 1 has the value \"0\"; a value is 1 to 100 in magnitude, with an optional sign"},
        Bad{"1,1,1;200,100,-101", LayoutFault::OutsideField, 1,
            "charge 1 at (1, 1) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{"200,100,5;200,100,-101", LayoutFault::BadValue, 2,
            "charge 2 has the value \"-101\"; a value is 1 to 100 in magnitude, with an optional sign"},
        Bad{"15,200,5", LayoutFault::OutsideField, 1,
            "charge 1 at (15, 200) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{"625,200,5", LayoutFault::OutsideField, 1,
            "charge 1 at (625, 200) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{"300,30,5", LayoutFault::OutsideField, 1,
            "charge 1 at (300, 30) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{"300,410,5", LayoutFault::OutsideField, 1,
            "charge 1 at (300, 410) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{"65856,200,5", LayoutFault::OutsideField, 1,
            "charge 1 at (65856, 200) is outside the field (x 16 to 624, y 31 to 409)"},
        Bad{TwentyOne(), LayoutFault::TooMany, 0, "more than 20 charges"}));

TEST(LayoutText, WritesWhatItReads) {
  const char* text = "200,100,10;400,300,10;200,300,-5";
  EXPECT_EQ(WriteLayout(ReadLayout(text).table), text);
  EXPECT_EQ(WriteLayout(ReadLayout("200,100,+10").table), "200,100,10");
  EXPECT_EQ(WriteLayout(ChargeTableRecord{}), "");
}

TEST(LayoutText, RussianReasonNamesTheCharge) {
  EXPECT_EQ(LayoutFaultRussian(ReadLayout("200,100,5;200,100,0")),
            "у заряда 2 величина «0», а модуль величины может быть от 1 до 100");
}
