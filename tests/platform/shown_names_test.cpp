// File names in messages (UTF-8, escaped) and on the PC screen (code page 437 bytes).
#include "platform/pc/shown_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownNames, EscapedForMessagesAndInCodePageBytesForTheScreen) {
  const struct {
    const char* what;
    // name is the raw bytes of the file name; printable and screen are the two forms made of it.
    // In the escaped rows the doubled backslash is one real character, so a line feed comes out as
    // a backslash and an n.
    std::string name, printable, screen;
  } cases[] = {
      {"ASCII", "notes.qvn", "notes.qvn", "notes.qvn"},
      {"a character of the upper half as its byte", "n\xC3\xB6tes", "n\xC3\xB6tes", "n\x94tes"},
      {"a character beyond the code page as the placeholder", "\xE2\x9C\x93", "\xE2\x9C\x93",
       "\xFE"},
      {"a glyph of the lower half, and the no-break space of FFh, as the placeholder",
       "\xE2\x98\xBA\xC2\xA0", "\xE2\x98\xBA\xC2\xA0", "\xFE\xFE"},
      {"control characters escaped", "a\nb\x1b\t\x7f", "a\\nb\\x1b\\t\\x7f", "a\\nb\\x1b\\t\\x7f"},
      {"a C1 control escaped by its bytes", "a\xC2\x9B", "a\\xc2\\x9b", "a\\xc2\\x9b"},
      {"bytes that are not UTF-8 escaped: a lone byte, a cut sequence, an overlong form",
       "\xFF\xE2\x9C.\xC0\xAF", "\\xff\\xe2\\x9c.\\xc0\\xaf", "\\xff\\xe2\\x9c.\\xc0\\xaf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::PrintableName(c.name), c.printable) << c.what;
    EXPECT_EQ(platform::ScreenName(c.name), c.screen) << c.what;
    // The screen form must also come out when the name was already escaped for a message: C3h B6h
    // stays two bytes there and becomes 94h here.
    EXPECT_EQ(platform::ScreenText(c.printable), c.screen) << c.what;
  }
}

}  // namespace
