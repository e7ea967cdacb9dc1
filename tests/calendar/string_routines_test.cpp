// Centring, trimming and upper case of byte strings.
#include "calendar/string_routines.h"

#include <gtest/gtest.h>

namespace calendar {
namespace {

// Compares what CentreText, TrimChar and UpperCase return with literal strings, one table or pair
// of checks per function.
struct CentreCase {
  std::string text;
  uint16_t width;
  std::string expected;
};

TEST(CentreText, PadsWithTheOddPadOnTheRightAndCutsLongTexts) {
  const CentreCase cases[] = {
      {"May - 2026", 27, std::string(8, ' ') + "May - 2026" + std::string(9, ' ')},
      {"ab", 6, "..ab.."},
      {"ab", 5, ".ab.."},
      {"", 3, "..."},
      {"abc", 3, "abc"},
      {"abcdef", 4, "abcd"},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    // The 27-wide case checks blanks: 17 pads split 8 left and 9 right. The others use dots so
    // that a failure shows the pads.
    const char pad = c.width == 27 ? ' ' : '.';
    EXPECT_EQ(CentreText(c.text, c.width, pad), c.expected) << c.text << " in " << c.width;
  }
}

TEST(TrimChar, RemovesTheCharacterAtBothEndsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"May       ", "May"}, {"  a b  ", "a b"}, {"", ""},
      {"     ", ""},         {"x", "x"},         {" September", "September"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TrimChar(text, ' '), expected) << text;
  EXPECT_EQ(TrimChar("--a-b--", '-'), "a-b");
}

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(UpperCase("/qv"), "/QV");
  // Holds the neighbours of the letter ranges ({ after z, ` before a, @ before A) and two bytes
  // above 0x7F, which must come back unchanged.
  EXPECT_EQ(UpperCase("aZz{`@\x82\xE1"), "AZZ{`@\x82\xE1");
}

}  // namespace
}  // namespace calendar
