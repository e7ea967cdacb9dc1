// The tables of the US PC keyboard: scan codes of the keys that type each ASCII
// character, and the enhanced keyboard's codes of the grey keys with Shift, Ctrl, Alt.
#include "platform/terminal/key_codes.h"

#include <array>
#include <cctype>

#include "platform/terminal/control_bytes.h"

namespace platform::terminal {

namespace {

// The scan code of the key that types each printable ASCII character (20h-7Eh).
constexpr std::array<uint8_t, 95> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// Scan codes of one key alone and with a single modifier; there is no entry for combinations, so
// NamedKeyPair has to pick one.
struct Variants {
  uint8_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey.
constexpr std::array<Variants, 23> kNamedKeys = {{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
    {0x4C, 0x4C, 0x8F, 0x4C},  // keypad 5 without Num Lock
}};

// kDelete also bounds kPrintableScan: its 95 entries end at 7Eh, so a character must be checked
// against kDelete before it indexes the table.
constexpr uint8_t kEscape = static_cast<uint8_t>(kEscByte), kDelete = 0x7F;
constexpr uint8_t kScanEscape = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C;
constexpr uint8_t kAltTabScan = 0xA5, kCtrlTabScan = 0x94;
constexpr uint8_t kAltDigitOffset = 0x76;  // Alt-1 (scan 02h) is 00/78h

// Character 0 marks a key that types nothing, so the scan code alone tells which it is.
BiosKey Extended(uint8_t scan) { return BiosKey{0, scan}; }

}  // namespace

// Ctrl wins over Alt and Alt over Shift: Ctrl-Shift-F1 gives 5Eh, as Ctrl-F1 does. The key indexes
// the table unchecked, so a new NamedKey needs its row at the same position.
std::optional<BiosKey> NamedKeyPair(NamedKey key, int modifiers) {
  const Variants& v = kNamedKeys[static_cast<size_t>(key)];
  if (modifiers & kCtrl) return Extended(v.ctrl);
  if (modifiers & kAlt) return Extended(v.alt);
  if (modifiers & kShift) return Extended(v.shift);
  // Reached only without modifiers, so Shift-F12 still gives 88h. The decoder's NamedEvent turns
  // the empty result into the Scroll Lock toggle.
  if (key == NamedKey::F12) return std::nullopt;
  return Extended(v.plain);
}

// Every byte below 80h must give a key, because the decoder dereferences the result for those
// without checking.
std::optional<BiosKey> ByteKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return BiosKey{0x00, 0x03};
    // Ctrl-H, with the scan code of H; the Backspace key has the same character but scan 0Eh.
    case 0x08:
      return BiosKey{0x08, 0x23};
    case 0x09:
      return BiosKey{0x09, kScanTab};
    case 0x0A:
      return BiosKey{0x0A, 0x24};
    case 0x0D:
      return BiosKey{0x0D, kScanEnter};
    case kEscape:
      return BiosKey{kEscape, kScanEscape};
    case 0x1C:
      return BiosKey{0x1C, 0x2B};
    case 0x1D:
      return BiosKey{0x1D, 0x1B};
    // The letter formula below cannot serve here: 1Eh would find the ~ key's 29h, and 1Fh would
    // index entry 95, one past the end.
    case 0x1E:
      return BiosKey{0x1E, 0x07};
    case 0x1F:
      return BiosKey{0x1F, 0x0C};
    case kDelete:
      return BiosKey{0x08, kScanBackspace};
    default:
      break;
  }
  // Only Ctrl-letters are left: 01h looks up 'a' (entry 65) and gets scan 1Eh, while the character
  // stays 01h.
  if (byte < 0x20) return BiosKey{byte, kPrintableScan['a' + byte - 1 - 0x20]};
  if (byte < kDelete) return BiosKey{byte, kPrintableScan[byte - 0x20]};
  return std::nullopt;
}

// When this returns none, the decoder reports ESC as a key of its own and reads the byte anew.
std::optional<BiosKey> AltKey(uint8_t byte) {
  switch (byte) {
    case kDelete:
    case 0x08:
      return Extended(kScanBackspace);
    case 0x09:
      return Extended(kAltTabScan);
    case 0x0D:
      return Extended(kScanEnter);
    case kEscape:
      return Extended(kScanEscape);
    case ' ':
      return BiosKey{' ', 0x39};
    default:
      break;
  }
  if (byte <= 0x20 || byte >= kDelete) return std::nullopt;
  uint8_t scan = kPrintableScan[byte - 0x20];
  // Only the digit row moves: '1' goes from 02h to 78h and '=' from 0Dh to 83h, while letters keep
  // their scan code.
  if (scan >= 0x02 && scan <= 0x0D) scan = static_cast<uint8_t>(scan + kAltDigitOffset);
  return Extended(scan);
}

std::optional<BiosKey> ModifiedCharKey(uint32_t code, int modifiers) {
  bool ctrl = modifiers & kCtrl, alt = modifiers & kAlt, shift = modifiers & kShift;
  switch (code) {
    case 0x0D:
      // Scan 1Ch tells Ctrl-Enter from Ctrl-J, which has the same character with scan 24h.
      if (ctrl) return BiosKey{0x0A, kScanEnter};
      if (alt) return Extended(kScanEnter);
      return BiosKey{0x0D, kScanEnter};
    case 0x09:
      if (ctrl) return Extended(kCtrlTabScan);
      if (alt) return Extended(kAltTabScan);
      if (shift) return Extended(kScanTab);
      return BiosKey{0x09, kScanTab};
    case 0x08:
    case kDelete:
      if (ctrl) return BiosKey{kDelete, kScanBackspace};
      if (alt) return Extended(kScanBackspace);
      return BiosKey{0x08, kScanBackspace};
    case kEscape:
      return alt ? Extended(kScanEscape) : BiosKey{kEscape, kScanEscape};
    default:
      break;
  }
  // The code comes from a number in the input, so it is checked before narrowing; otherwise 141h
  // would pass as 'A'.
  if (code < 0x20 || code >= kDelete) return std::nullopt;
  auto c = static_cast<uint8_t>(code);
  if (ctrl) {
    // The mask drops the case: 'a' (61h) and 'A' (41h) both become 01h.
    if (std::isalpha(c)) return ByteKey(static_cast<uint8_t>(c & 0x1F));
    switch (c) {
      case ' ':
      case '@':
      case '2':
        return ByteKey(0x00);
      case '6':
      case '^':
        return ByteKey(0x1E);
      case '-':
      case '_':
        return ByteKey(0x1F);
      case '\\':
        return ByteKey(0x1C);
      case ']':
        return ByteKey(0x1D);
      case '[':
        // Not ByteKey, which would give the Esc key's scan 01h instead of that of the [ key.
        return BiosKey{kEscape, 0x1A};
      // Other characters have no Ctrl form here and go on as if Ctrl were not held: Ctrl-1 types
      // 1.
      default:
        break;
    }
  }
  if (alt) return AltKey(c);
  if (shift && std::islower(c)) c = static_cast<uint8_t>(std::toupper(c));
  return ByteKey(c);
}

}  // namespace platform::terminal
