// Scripted keys carry the BIOS pairs of real keys, scan codes included.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace platform {
namespace {

// Each name must give both halves of the pair, since the character alone can be ambiguous:
// Backspace and ^H are both 0x08 and differ only in scan code, 0x0E against 0x23. ^M and ^I,
// however, equal Enter and Tab entirely.
TEST(NamedKeys, Table) {
  struct Case {
    const char* name;
    BiosKey key;
  } cases[] = {
      {"a", {'a', 0x1E}},          {"A", {'A', 0x1E}},       {"1", {'1', 0x02}},
      {"!", {'!', 0x02}},          {"/", {'/', 0x35}},       {"|", {'|', 0x2B}},
      {"Space", {' ', 0x39}},      {"Enter", {0x0D, 0x1C}},  {"^M", {0x0D, 0x1C}},
      {"Esc", {0x1B, 0x01}},       {"Tab", {0x09, 0x0F}},    {"^I", {0x09, 0x0F}},
      {"Backspace", {0x08, 0x0E}}, {"^H", {0x08, 0x23}},     {"^K", {0x0B, 0x25}},
      {"^k", {0x0B, 0x25}},        {"^Q", {0x11, 0x10}},     {"^@", {0x00, 0x03}},
      {"^\\", {0x1C, 0x2B}},       {"F1", {0, 0x3B}},        {"F10", {0, 0x44}},
      {"F11", {0, 0x85}},          {"Shift-F1", {0, 0x54}},  {"Ctrl-F10", {0, 0x67}},
      {"Alt-F1", {0, 0x68}},       {"Left", {0, 0x4B}},      {"Right", {0, 0x4D}},
      {"Up", {0, 0x48}},           {"Down", {0, 0x50}},      {"Home", {0, 0x47}},
      {"End", {0, 0x4F}},          {"PgUp", {0, 0x49}},      {"PgDn", {0, 0x51}},
      {"Ins", {0, 0x52}},          {"Del", {0, 0x53}},       {"Ctrl-Left", {0, 0x73}},
      {"Ctrl-Right", {0, 0x74}},   {"Ctrl-Home", {0, 0x77}}, {"Ctrl-End", {0, 0x75}},
      {"Ctrl-PgUp", {0, 0x84}},    {"Ctrl-PgDn", {0, 0x76}}, {"Alt-E", {0, 0x12}},
      {"Alt-x", {0, 0x2D}},        {"Alt-1", {0, 0x78}},     {"Alt-0", {0, 0x81}},
      {"Shift-Tab", {0, 0x0F}},    {"Ctrl-Break", {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(NamedKey(c.name), c.key) << c.name;
  // An unknown name has to throw, because no pair is free to signal failure: {0, 0} is already
  // Ctrl-Break.
  EXPECT_THROW(NamedKey("Hyper-Q"), std::invalid_argument);
  EXPECT_THROW(NamedKey(""), std::invalid_argument);
}

TEST(NamedKeys, TypedBytesAreTheirKeys) {
  // A line feed becomes Enter, so the character changes from 0x0A to 0x0D.
  EXPECT_EQ(KeyForByte('\n'), (BiosKey{0x0D, 0x1C}));
  EXPECT_EQ(KeyForByte('\t'), (BiosKey{0x09, 0x0F}));
  EXPECT_EQ(KeyForByte(0x01), (BiosKey{0x01, 0x1E}));
  // A byte above ASCII keeps its value but has scan code 0.
  EXPECT_EQ(KeyForByte(0x84), (BiosKey{0x84, 0}));
}

TEST(NamedKeys, KeysAndTypeFillTheScriptInOrder) {
  HeadlessBackend backend;
  Pc pc(backend);
  // Spaces here only separate names, so the double one adds no key; in Type below the space is
  // itself a key, giving 3 + 3 = 6.
  backend.Keys("^K b  F10");
  backend.Type("x y");
  EXPECT_EQ(backend.PendingScript(), 6u);
  std::vector<BiosKey> keys;
  // Exactly six reads: a seventh would find the script empty and throw ScriptExhausted.
  for (int i = 0; i < 6; ++i) keys.push_back(pc.ReadKey());
  EXPECT_EQ(keys,
            (std::vector<BiosKey>{
                {0x0B, 0x25}, {'b', 0x30}, {0, 0x44}, {'x', 0x2D}, {' ', 0x39}, {'y', 0x15}}));
}

}  // namespace
}  // namespace platform
