// The BIOS pairs of named keys and typed bytes, with the scan codes of a US keyboard,
// so scripted keys look exactly like keys from the terminal.
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/headless/headless_backend.h"
#include "platform/toolkit/keys.h"

namespace platform {

namespace {

// Built by append: operator+ with a char trips a false -Wrestrict in optimised builds.
std::string Prefixed(const char* prefix, char c) {
  std::string name(prefix);
  name.append(1, c);
  return name;
}

// Scan code of the key that types each printable ASCII character, shifted or not.
uint8_t PrintableScan(char c) {
  static const std::map<char, uint8_t> kScans = [] {
    std::map<char, uint8_t> scans;
    // Walks two strings of equal length in step, so a key's plain and shifted characters share one
    // scan code. In the first row, 1 and ! get 02h, and = and + at index 11 get 0Dh.
    auto row = [&](const char* plain, const char* shifted, uint8_t first) {
      for (int i = 0; plain[i] != '\0'; ++i) {
        scans[plain[i]] = static_cast<uint8_t>(first + i);
        scans[shifted[i]] = static_cast<uint8_t>(first + i);
      }
    };
    row("1234567890-=", "!@#$%^&*()_+", 0x02);
    row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
    row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
    row("zxcvbnm,./", "ZXCVBNM<>?", 0x2C);
    // Set apart because the codes do not run on: the row above ends at 29h, and one more character
    // there would get 2Ah.
    scans['\\'] = scans['|'] = 0x2B;
    scans[' '] = 0x39;
    return scans;
  }();
  auto it = kScans.find(c);
  // Scan code 0 stands for a character that no key in the table types.
  return it == kScans.end() ? 0 : it->second;
}

// Control bytes 00h-1Fh as Ctrl with the key of the character 40h above them.
BiosKey ControlKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return {0x00, 0x03};  // Ctrl-@ on the 2 key
    case 0x08:
      return {0x08, 0x23};  // Ctrl-H, not Backspace
    case keys::kTab:
      return {keys::kTab, keys::kScanTab};
    case keys::kEnter:
      return {keys::kEnter, keys::kScanEnter};
    case keys::kEsc:
      return {keys::kEsc, 0x1A};  // Ctrl-[
    case 0x1E:
      return {0x1E, 0x07};  // Ctrl-^ on the 6 key
    case 0x1F:
      return {0x1F, 0x0C};  // Ctrl-_ on the minus key
    default:
      // For 0Bh the character is K, so the scan code is 25h. 0Ah gives Ctrl-J here, while
      // KeyForByte turns that byte into Enter before it gets this far.
      return {byte, PrintableScan(static_cast<char>(byte + 0x40))};
  }
}

// Each pair is the character, then the scan code. Keys that type no character have 0 first and are
// told apart by scan code alone. The table is built on the first call and shared afterwards.
const std::map<std::string, BiosKey>& NamedKeys() {
  static const std::map<std::string, BiosKey> kKeys = [] {
    std::map<std::string, BiosKey> named = {
        {"Enter", {keys::kEnter, keys::kScanEnter}},
        {"Esc", {keys::kEsc, keys::kScanEsc}},
        {"Tab", {keys::kTab, keys::kScanTab}},
        {"Backspace", {keys::kBackspace, keys::kScanBackspace}},
        {"Space", {' ', keys::kScanSpace}},
        {"Shift-Tab", {0, keys::kScanTab}},
        {"Ctrl-Enter", {0x0A, keys::kScanEnter}},
        {"Ctrl-Break", {0, 0}},
        {"Up", {0, keys::kScanUp}},
        {"Down", {0, keys::kScanDown}},
        {"Left", {0, keys::kScanLeft}},
        {"Right", {0, keys::kScanRight}},
        {"Home", {0, keys::kScanHome}},
        {"End", {0, keys::kScanEnd}},
        {"PgUp", {0, keys::kScanPgUp}},
        {"PgDn", {0, keys::kScanPgDn}},
        {"Ins", {0, keys::kScanIns}},
        {"Del", {0, keys::kScanDel}},
        {"Ctrl-Left", {0, keys::kScanCtrlLeft}},
        {"Ctrl-Right", {0, keys::kScanCtrlRight}},
        {"Ctrl-Home", {0, keys::kScanCtrlHome}},
        {"Ctrl-End", {0, keys::kScanCtrlEnd}},
        {"Ctrl-PgUp", {0, keys::kScanCtrlPgUp}},
        {"Ctrl-PgDn", {0, keys::kScanCtrlPgDn}},
        {"Ctrl-Up", {0, keys::kScanCtrlUp}},
        {"Ctrl-Down", {0, keys::kScanCtrlDown}},
        {"F11", {0, keys::kScanF11}},
        {"F12", {0, keys::kScanF12}},
    };
    // Relies on each group of scan codes being consecutive from its first key.
    for (int i = 0; i < 10; ++i) {
      std::string n = std::to_string(i + 1);
      named["F" + n] = {0, static_cast<uint8_t>(keys::kScanF1 + i)};
      named["Shift-F" + n] = {0, static_cast<uint8_t>(keys::kScanShiftF1 + i)};
      named["Ctrl-F" + n] = {0, static_cast<uint8_t>(keys::kScanCtrlF1 + i)};
      named["Alt-F" + n] = {0, static_cast<uint8_t>(keys::kScanAltF1 + i)};
      // The digit row ends in 0, hence the remainder: i = 0 names Alt-1, and i = 9 names Alt-0
      // with the tenth code.
      named["Alt-" + std::to_string((i + 1) % 10)] = {0, static_cast<uint8_t>(keys::kScanAlt1 + i)};
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      // Alt keeps the letter's own scan code but drops the character: Alt-E is 00h with 12h.
      named[Prefixed("Alt-", letter)] = {0, PrintableScan(letter)};
      named[Prefixed("^", letter)] = ControlKey(static_cast<uint8_t>(letter - 0x40));
    }
    // The letters cover 01h to 1Ah; these six add 00h and 1Bh to 1Fh, which completes the control
    // bytes.
    for (char c : std::string("@[\\]^_")) {
      named[Prefixed("^", c)] = ControlKey(static_cast<uint8_t>(c - 0x40));
    }
    named["^M"] = named["Enter"];
    named["^I"] = named["Tab"];
    return named;
  }();
  return kKeys;
}

}  // namespace

// The order of the tests matters. Backspace and Esc must be caught before the control bytes, since
// ControlKey would give them the scan codes of Ctrl-H and Ctrl-[.
BiosKey KeyForByte(uint8_t byte) {
  if (byte == '\n' || byte == '\r') return {keys::kEnter, keys::kScanEnter};
  if (byte == keys::kBackspace) return {keys::kBackspace, keys::kScanBackspace};
  if (byte == keys::kEsc) return {keys::kEsc, keys::kScanEsc};
  if (byte == keys::kCtrlBackspace) return {keys::kCtrlBackspace, keys::kScanBackspace};
  if (byte < 0x20) return ControlKey(byte);
  if (byte >= 0x80) return {byte, 0};
  return {byte, PrintableScan(static_cast<char>(byte))};
}

BiosKey NamedKey(const std::string& name) {
  // A lone ^ is therefore the caret itself, and a letter keeps its case, unlike in the Alt and
  // Ctrl names below.
  if (name.size() == 1) return KeyForByte(static_cast<uint8_t>(name[0]));
  auto it = NamedKeys().find(name);
  if (it != NamedKeys().end()) return it->second;
  // Alt and Ctrl letters are accepted in either case.
  if (name.size() == 5 && name.rfind("Alt-", 0) == 0 &&
      std::isalpha(static_cast<unsigned char>(name[4]))) {
    // The table holds the upper-case names, so the second call finds its entry and goes no deeper.
    return NamedKey(Prefixed("Alt-", static_cast<char>(std::toupper(name[4]))));
  }
  // The lower-case test also ends the recursion: toupper leaves a name such as ^5 unchanged, and
  // without the test it would call itself forever.
  if (name.size() == 2 && name[0] == '^' && std::islower(static_cast<unsigned char>(name[1]))) {
    return NamedKey(Prefixed("^", static_cast<char>(std::toupper(name[1]))));
  }
  // Keys pushes as it reads, so the names ahead of an unknown one are already in the script when
  // this is thrown.
  throw std::invalid_argument("unknown key name: " + name);
}

}  // namespace platform
