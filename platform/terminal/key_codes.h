// PC keyboard codes for what a terminal can send: the BIOS pair of a plain character,
// of an Alt or Ctrl combination, and of the cursor and function keys with modifiers.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/backend.h"

namespace platform::terminal {

// Keys that terminals send as escape sequences.
enum class NamedKey : uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Centre,
};

// Modifier bits as terminals encode them (the parameter minus 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// The BIOS pair of a named key with modifiers; none for plain F12, which is the
// emulated Scroll Lock key.
std::optional<BiosKey> NamedKeyPair(NamedKey key, int modifiers);

// A byte as a key pressed alone: ASCII with the scan code of the US key that types it;
// the control bytes as their Ctrl keys (CR as Enter, TAB as Tab, 7Fh as Backspace).
// Bytes of 80h and above are not keys.
std::optional<BiosKey> ByteKey(uint8_t byte);

// Alt with the key that types the byte (ESC followed by the byte); none where the PC
// has no such key.
std::optional<BiosKey> AltKey(uint8_t byte);

// A key reported with its modifiers as a character code (CSI u, modifyOtherKeys).
std::optional<BiosKey> ModifiedCharKey(uint32_t code, int modifiers);

}  // namespace platform::terminal
