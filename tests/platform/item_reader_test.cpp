#include "platform/item_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AllTexts(std::string_view text) {
  ItemReader reader(text);
  std::vector<std::string> items;
  std::string item;
  while (reader.NextText(item)) items.push_back(item);
  return items;
}

}  // namespace

TEST(ItemReader, TextItemsAndTheirSeparators) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"\"Anna\",120,3\r\n", {"Anna", "120", "3"}},
      {"\"Smith, Anna\",5,1", {"Smith, Anna", "5", "1"}},      // a quoted comma stays in the name
      {"\"a b\" , x\r\n\r\n  y  ,z", {"a b", "x", "y", "z"}},  // blank lines and blanks around items
      {"Anna Smith,1", {"Anna Smith", "1"}},                   // unquoted text keeps inner blanks
      {"a,,b", {"a", "", "b"}},                                // an empty item between two commas
      {"\"never closed", {"never closed"}},
      {"\"\",7", {"", "7"}},                         // an empty quoted name
      {"one\ntwo\rthree", {"one", "two", "three"}},  // LF and CR alone end items too
      {"", {}},
      {" \r\n ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllTexts(c.text), c.items) << c.text;
}

TEST(ItemReader, NumbersInPlainDecimal) {
  struct Case {
    const char* item;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"120", true, 120}, {"-7", true, -7},     {"+3", true, 3},     {"2.5", true, 2.5},
      {".5", true, 0.5},  {"4.", true, 4},      {"1e3", true, 1000}, {"-2.5E-1", true, -0.25},
      {"abc", false, 0},  {"12x", false, 0},    {"1e", false, 0},    {"inf", false, 0},
      {"nan", false, 0},  {"0x10", false, 0},   {"1e999", false, 0}, {"-", false, 0},
      {".", false, 0},    {"\"12\"", false, 0},
  };
  for (const Case& c : cases) {
    // Every item is consumed, number or not: the sentinel after it is read next.
    const std::string text = std::string(c.item) + ",99";
    ItemReader reader(text);
    double value = -1;
    EXPECT_EQ(reader.NextNumber(value), c.number) << c.item;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.item;
    }
    double sentinel = 0;
    EXPECT_TRUE(reader.NextNumber(sentinel)) << c.item;
    EXPECT_EQ(sentinel, 99) << c.item;
    EXPECT_TRUE(reader.AtEnd()) << c.item;
  }
}

TEST(ItemReader, NumbersSeparatedByBlanksCommasAndLineBreaks) {
  ItemReader reader("1,0 3\r\n4 , 0\r\ntrailing words");
  double values[5] = {};
  for (double& v : values) ASSERT_TRUE(reader.NextNumber(v));
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[2], 3);
  EXPECT_EQ(values[3], 4);
  EXPECT_FALSE(reader.AtEnd());
  double more = 0;
  EXPECT_FALSE(reader.NextNumber(more));  // "trailing" is no number
  EXPECT_FALSE(reader.NextNumber(more));  // nor is "words"
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.NextNumber(more));
}

TEST(ItemReader, AnyBytesAreSafe) {
  // Every byte value, including NUL and bytes above 127, in a long run: the
  // reader ends without reading past the text.
  std::string text;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  }
  ItemReader reader(text);
  std::string item;
  double number = 0;
  int items = 0;
  while (!reader.AtEnd() && items < 100000) {
    if (items % 2 == 0) {
      reader.NextText(item);
    } else {
      reader.NextNumber(number);
    }
    ++items;
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_LT(items, 100000);
}

TEST(PlainDecimal, WholeValuesAsDigitsFractionsShortest) {
  EXPECT_EQ(PlainDecimal(3), "3");
  EXPECT_EQ(PlainDecimal(-1), "-1");
  EXPECT_EQ(PlainDecimal(-0.0), "0");
  EXPECT_EQ(PlainDecimal(2.5), "2.5");
  EXPECT_EQ(PlainDecimal(0.1), "0.1");
  EXPECT_EQ(PlainDecimal(1e20), "100000000000000000000");  // never an exponent
}

// The text is the shortest that reads back as the same value, which is what
// the C++ library's fixed std::to_chars gives where it has one.
TEST(PlainDecimal, SameAsTheLibrarysShortestFixedText) {
  std::mt19937_64 random(20261222);
  std::vector<double> values = {5e-324,
                                1e-300,
                                0.3,
                                1.0 / 3,
                                123456.789,
                                1e15,
                                1e16,
                                9007199254740991.0,
                                9007199254740992.0,
                                1e22,
                                1e23,
                                1e300,
                                -1.5e-7,
                                1.7976931348623157e308};
  for (int i = 0; i < 5000; ++i) {
    double value;
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64))) /
                     std::pow(10.0, static_cast<int>(random() % 12)));
  }
  std::vector<char> text(1200);
  for (double value : values) {
    for (double signed_ : {value, -value}) {
      const auto end =
          std::to_chars(text.data(), text.data() + text.size(), signed_, std::chars_format::fixed);
      const std::string expected = signed_ == 0 ? "0" : std::string(text.data(), end.ptr);
      ASSERT_EQ(PlainDecimal(signed_), expected) << std::hexfloat << signed_;
    }
  }
}
