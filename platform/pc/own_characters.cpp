// The typed character's key and the one-cell test. Widths are the C library's under a
// UTF-8 locale of its own, whatever locale the program runs in, so tests and terminals
// agree; a small cache keeps the row drawing fast.
#include "platform/pc/own_characters.h"

#include <locale.h>
#include <wchar.h>

#include <array>

#include "platform/pc/cp437.h"

namespace platform {

namespace {

constexpr uint8_t kUpperHalf = 0x80;

int TerminalWidth(char32_t code_point) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return -1;
  const locale_t before = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(code_point));
  uselocale(before);
  return width;
}

// The last answers by a hash of the character: a screen shows few different ones.
bool TakesOneCell(char32_t code_point) {
  struct Known {
    char32_t code_point = 0;
    bool one_cell = false;
  };
  static thread_local std::array<Known, 256> known{};
  Known& slot = known[(code_point * 2654435761u) >> 24 & 0xFF];
  if (slot.code_point != code_point) slot = Known{code_point, TerminalWidth(code_point) == 1};
  return slot.one_cell;
}

}  // namespace

InputEvent CharacterKey(char32_t code_point) {
  InputEvent event;
  const std::optional<uint8_t> byte = UnicodeToCp437(code_point);
  if (byte && *byte >= kUpperHalf) {
    event.key = BiosKey{*byte, 0};  // the square itself among them, with no character
  } else {
    event.key = BiosKey{kPlaceholderByte, 0};
    event.character = code_point;
  }
  return event;
}

char32_t OneCellCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const std::optional<Utf8Char> decoded = DecodeUtf8(utf8);
  if (!decoded || decoded->length != utf8.size()) return 0;
  return ShowsInOneCell(decoded->code_point) ? decoded->code_point : 0;
}

bool ShowsInOneCell(char32_t code_point) {
  return code_point >= kUpperHalf && TakesOneCell(code_point);
}

}  // namespace platform
