// The BIOS pairs of named keys and typed bytes, with the scan codes of a US keyboard,
// so scripted keys look exactly like keys from the terminal.
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/headless/headless_backend.h"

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
    scans['\\'] = scans['|'] = 0x2B;
    scans[' '] = 0x39;
    return scans;
  }();
  auto it = kScans.find(c);
  return it == kScans.end() ? 0 : it->second;
}

// Control bytes 00h-1Fh as Ctrl with the key of the character 40h above them.
BiosKey ControlKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return {0x00, 0x03};  // Ctrl-@ on the 2 key
    case 0x08:
      return {0x08, 0x23};  // Ctrl-H, not Backspace
    case 0x09:
      return {0x09, 0x0F};  // Tab
    case 0x0D:
      return {0x0D, 0x1C};  // Enter
    case 0x1B:
      return {0x1B, 0x1A};  // Ctrl-[
    case 0x1E:
      return {0x1E, 0x07};  // Ctrl-^ on the 6 key
    case 0x1F:
      return {0x1F, 0x0C};  // Ctrl-_ on the minus key
    default:
      return {byte, PrintableScan(static_cast<char>(byte + 0x40))};
  }
}

const std::map<std::string, BiosKey>& NamedKeys() {
  static const std::map<std::string, BiosKey> kKeys = [] {
    std::map<std::string, BiosKey> keys = {
        {"Enter", {0x0D, 0x1C}},      {"Esc", {0x1B, 0x01}},     {"Tab", {0x09, 0x0F}},
        {"Backspace", {0x08, 0x0E}},  {"Space", {0x20, 0x39}},   {"Shift-Tab", {0, 0x0F}},
        {"Ctrl-Enter", {0x0A, 0x1C}}, {"Ctrl-Break", {0, 0}},    {"Up", {0, 0x48}},
        {"Down", {0, 0x50}},          {"Left", {0, 0x4B}},       {"Right", {0, 0x4D}},
        {"Home", {0, 0x47}},          {"End", {0, 0x4F}},        {"PgUp", {0, 0x49}},
        {"PgDn", {0, 0x51}},          {"Ins", {0, 0x52}},        {"Del", {0, 0x53}},
        {"Ctrl-Left", {0, 0x73}},     {"Ctrl-Right", {0, 0x74}}, {"Ctrl-Home", {0, 0x77}},
        {"Ctrl-End", {0, 0x75}},      {"Ctrl-PgUp", {0, 0x84}},  {"Ctrl-PgDn", {0, 0x76}},
        {"Ctrl-Up", {0, 0x8D}},       {"Ctrl-Down", {0, 0x91}},  {"F11", {0, 0x85}},
        {"F12", {0, 0x86}},
    };
    for (int i = 0; i < 10; ++i) {
      std::string n = std::to_string(i + 1);
      keys["F" + n] = {0, static_cast<uint8_t>(0x3B + i)};
      keys["Shift-F" + n] = {0, static_cast<uint8_t>(0x54 + i)};
      keys["Ctrl-F" + n] = {0, static_cast<uint8_t>(0x5E + i)};
      keys["Alt-F" + n] = {0, static_cast<uint8_t>(0x68 + i)};
      keys["Alt-" + std::to_string((i + 1) % 10)] = {0, static_cast<uint8_t>(0x78 + i)};
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      keys[Prefixed("Alt-", letter)] = {0, PrintableScan(letter)};
      keys[Prefixed("^", letter)] = ControlKey(static_cast<uint8_t>(letter - 0x40));
    }
    for (char c : std::string("@[\\]^_")) {
      keys[Prefixed("^", c)] = ControlKey(static_cast<uint8_t>(c - 0x40));
    }
    keys["^M"] = keys["Enter"];
    keys["^I"] = keys["Tab"];
    return keys;
  }();
  return kKeys;
}

}  // namespace

BiosKey KeyForByte(uint8_t byte) {
  if (byte == '\n' || byte == '\r') return {0x0D, 0x1C};
  if (byte == '\b') return {0x08, 0x0E};
  if (byte == 0x1B) return {0x1B, 0x01};
  if (byte == 0x7F) return {0x7F, 0x0E};  // Ctrl-Backspace
  if (byte < 0x20) return ControlKey(byte);
  if (byte >= 0x80) return {byte, 0};
  return {byte, PrintableScan(static_cast<char>(byte))};
}

BiosKey NamedKey(const std::string& name) {
  if (name.size() == 1) return KeyForByte(static_cast<uint8_t>(name[0]));
  auto it = NamedKeys().find(name);
  if (it != NamedKeys().end()) return it->second;
  // Alt and Ctrl letters are accepted in either case.
  if (name.size() == 5 && name.rfind("Alt-", 0) == 0 &&
      std::isalpha(static_cast<unsigned char>(name[4]))) {
    return NamedKey(Prefixed("Alt-", static_cast<char>(std::toupper(name[4]))));
  }
  if (name.size() == 2 && name[0] == '^' && std::islower(static_cast<unsigned char>(name[1]))) {
    return NamedKey(Prefixed("^", static_cast<char>(std::toupper(name[1]))));
  }
  throw std::invalid_argument("unknown key name: " + name);
}

}  // namespace platform
