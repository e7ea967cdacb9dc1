// Matching a text's lines with the loaded file's: lines on both sides in the same order
// are found past changes anywhere, and a line that stands several times is matched only
// where its neighbours place it.
#include "jotter/engine/loaded_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<int> Match(const std::string& text, const std::string& loaded) {
  return MatchLoadedLines(SplitLines(text), SplitLines(loaded));
}

TEST(LoadedLines, LinesAreMatchedPastChangesAnywhere) {
  struct Case {
    const char* name;
    std::string text, loaded;
    std::vector<int> match;
  };
  const Case cases[] = {
      {"Same", "a\r\nb", "a\r\nb", {0, 1}},
      {"EndBlanksOnTheLoadedSide", "a\r\nb\r\n", "a  \r\nb \r\n", {0, 1}},
      {"NotOnTheTextSide", "a \r\nb", "a\r\nb", {-1, 1}},
      {"ChangedInTwoPlaces",
       "a\r\nX\r\nc\r\nd\r\nY\r\nf",
       "a\r\nb\r\nc\r\nd\r\ne\r\nf",
       {0, -1, 2, 3, -1, 5}},
      {"MovedLine", "b\r\nc\r\na", "a\r\nb\r\nc", {1, 2, -1}},
      {"RepeatedLinesBesideUniqueOnes",
       "x\r\n\r\nq\r\n\r\ny",
       "x\r\n \r\nz\r\n  \r\ny",
       {0, 1, -1, 3, 4}},
      {"EmptyText", "", "a", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.text, c.loaded), c.match) << c.name;
}

TEST(LoadedLines, MatchedLinesGetTheirBlanksBackAndPlaceholdersFollow) {
  std::vector<Placeholder> placeholders = {{0, "\xE2\x82\xAC"}, {4, "\xE2\x80\x9C"}};
  EXPECT_EQ(WithLoadedBlanks("\xFE\r\nb\xFE\r\n", "\xFE  \r\nb\xFE \r\n", placeholders, 3),
            "\xFE  \r\nb\xFE \r\n");
  EXPECT_EQ(placeholders, (std::vector<Placeholder>{{0, "\xE2\x82\xAC"}, {6, "\xE2\x80\x9C"}}));
}

// Only blanks before a CR LF or at the text's end end a line: a save of a text without
// them gives nothing back and need not match its lines.
TEST(LoadedLines, BlanksEndALineOnlyBeforeItsEnd) {
  struct Case {
    const char* text;
    bool ends_in_blanks;
  };
  const Case cases[] = {
      {"", false},       {"a\r\nb\r\n", false}, {"a \rb\r\n", false}, {"a\r \nb", false},
      {"a \r\nb", true}, {"a\r\nb ", true},     {" ", true},          {"\r\n \r\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsALineInBlanks(c.text), c.ends_in_blanks) << c.text;
}

}  // namespace
}  // namespace engine
