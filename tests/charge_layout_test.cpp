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
  std::string english;
  std::string russian;
};

class BadLayout : public ::testing::TestWithParam<Bad> {};

TEST_P(BadLayout, NamesWhatIsWrongInBothLanguages) {
  LayoutReading r = ReadLayout(GetParam().text);
  EXPECT_EQ(r.fault, GetParam().fault);
  EXPECT_EQ(r.charge, GetParam().charge);
  EXPECT_EQ(LayoutFaultEnglish(r), GetParam().english);
  EXPECT_EQ(LayoutFaultRussian(r), GetParam().russian);
}

const std::string Long(30, '7');

INSTANTIATE_TEST_SUITE_P(
    Texts, BadLayout,
    ::testing::Values(
        Bad{"hello", LayoutFault::UnknownForm, 0, "not a layout of charges (x,y,value;...): \"hello\"",
            "это не расстановка зарядов «x,y,величина;…»: «hello»"},
        Bad{"200;100;10", LayoutFault::UnknownForm, 0, "not a layout of charges (x,y,value;...): \"200;100;10\"",
            "это не расстановка зарядов «x,y,величина;…»: «200;100;10»"},
        Bad{"200,100", LayoutFault::FieldCount, 1, "charge 1 has 2 fields, not three (x,y,value): \"200,100\"",
            "у заряда 1 полей 2, а нужно три (x,y,величина): «200,100»"},
        Bad{"200,100,10,4", LayoutFault::FieldCount, 1,
            "charge 1 has 4 fields, not three (x,y,value): \"200,100,10,4\"",
            "у заряда 1 полей 4, а нужно три (x,y,величина): «200,100,10,4»"},
        Bad{"200,100,10;", LayoutFault::EmptyCharge, 2, "charge 2 is empty", "заряд 2 пустой"},
        Bad{"200,100,10;a,100,10", LayoutFault::BadCoordinate, 2, "charge 2 has the x \"a\", which is not a number",
            "у заряда 2 x «a» — не число"},
        Bad{"200,-100,10", LayoutFault::BadCoordinate, 1, "charge 1 has the y \"-100\", which is not a number",
            "у заряда 1 y «-100» — не число"},
        Bad{"200, 100,10", LayoutFault::BadCoordinate, 1, "charge 1 has the y \" 100\", which is not a number",
            "у заряда 1 y « 100» — не число"},
        Bad{"200,100,+-5", LayoutFault::BadValueForm, 1, "charge 1 has the value \"+-5\", which is not a number",
            "у заряда 1 величина «+-5» — не число"},
        Bad{"200,100,0", LayoutFault::BadValue, 1,
            "charge 1 has the value \"0\"; a value is 1 to 100 in magnitude, with an optional sign",
            "у заряда 1 величина «0», а модуль величины может быть от 1 до 100"},
        Bad{"200,100,5;200,100,-101", LayoutFault::BadValue, 2,
            "charge 2 has the value \"-101\"; a value is 1 to 100 in magnitude, with an optional sign",
            "у заряда 2 величина «-101», а модуль величины может быть от 1 до 100"},
        Bad{"1,1,1;200,100,-101", LayoutFault::OutsideField, 1,
            "charge 1 at (1, 1) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (1, 1) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"15,200,5", LayoutFault::OutsideField, 1, "charge 1 at (15, 200) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (15, 200) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"625,200,5", LayoutFault::OutsideField, 1,
            "charge 1 at (625, 200) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (625, 200) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"300,30,5", LayoutFault::OutsideField, 1, "charge 1 at (300, 30) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (300, 30) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"300,410,5", LayoutFault::OutsideField, 1,
            "charge 1 at (300, 410) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (300, 410) вне поля: x от 16 до 624, y от 31 до 409"},
        // A point is quoted as written, however far off.
        Bad{"65856,200,5", LayoutFault::OutsideField, 1,
            "charge 1 at (65856, 200) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (65856, 200) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"1234567,100,5", LayoutFault::OutsideField, 1,
            "charge 1 at (1234567, 100) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (1234567, 100) вне поля: x от 16 до 624, y от 31 до 409"},
        // A long text is quoted cut short, and says so.
        Bad{"300," + Long + ",5", LayoutFault::OutsideField, 1,
            "charge 1 at (300, 777777777777777777777777…) is outside the field (x 16 to 624, y 31 to 409)",
            "заряд 1 в точке (300, 777777777777777777777777…) вне поля: x от 16 до 624, y от 31 до 409"},
        Bad{"300,200,+" + Long, LayoutFault::BadValue, 1,
            "charge 1 has the value \"+77777777777777777777777…\"; a value is 1 to 100 in magnitude, with an optional sign",
            "у заряда 1 величина «+77777777777777777777777…», а модуль величины может быть от 1 до 100"},
        Bad{"ёжик в тумане и ещё много других слов", LayoutFault::UnknownForm, 0,
            "not a layout of charges (x,y,value;...): \"ёжик в тумане и ещё мног…\"",
            "это не расстановка зарядов «x,y,величина;…»: «ёжик в тумане и ещё мног…»"},
        Bad{TwentyOne(), LayoutFault::TooMany, 0, "21 charges, more than 20", "в ней зарядов 21, а больше 20 не бывает"}));

TEST(LayoutText, WritesWhatItReads) {
  const char* text = "200,100,10;400,300,10;200,300,-5";
  EXPECT_EQ(WriteLayout(ReadLayout(text).table), text);
  EXPECT_EQ(WriteLayout(ReadLayout("200,100,+10").table), "200,100,10");
  EXPECT_EQ(WriteLayout(ChargeTableRecord{}), "");
}


