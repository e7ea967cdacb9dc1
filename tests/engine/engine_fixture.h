// The engine test host: one editor instance on a headless PC, driven through the
// host interface the way the jotter application drives it, with helpers to load a
// text, type keys, and read back the text, the cursor and the screen.
//
// Golden scenarios write the cursor as "|" and the block as "[" ... "]" inside the
// text, e.g. Edit("ab|c", "Left x") == "ax|bc". At one offset the marks are written
// in the order "[", "]", "|". The block marks are read and written only while the
// block is shown (ModeFlags bit 10h); loading a marked block shows it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace engine_test {

// The jotter host's exit keys: F1, F2, F3, ^K S, F5, F9, F10 (exit codes 0 to 6).
inline const std::vector<uint8_t>& JotterExitKeys() {
  static const std::vector<uint8_t> keys = {2,    0x00, 0x3B, 2,    0x00, 0x3C, 2,    0x00,
                                            0x3D, 2,    0x0B, 0x13, 2,    0x00, 0x3F, 2,
                                            0x00, 0x43, 2,    0x00, 0x44, 0};
  return keys;
}

constexpr int kExitF1 = 0;
constexpr int kExitF2 = 1;
constexpr int kExitF3 = 2;
constexpr int kExitRefresh = 3;  // ^K S
constexpr int kExitF5 = 4;
constexpr int kExitF9 = 5;
constexpr int kExitF10 = 6;

// A text with its cursor and block marks taken out.
struct MarkedText {
  std::string text;
  uint16_t cursor = 0;
  bool has_block = false;
  uint16_t block_begin = 0, block_end = 0;
};

inline MarkedText ParseMarked(const std::string& marked) {
  MarkedText m;
  for (char c : marked) {
    const auto here = static_cast<uint16_t>(m.text.size());
    if (c == '|') {
      m.cursor = here;
    } else if (c == '[') {
      m.has_block = true;
      m.block_begin = here;
    } else if (c == ']') {
      m.has_block = true;
      m.block_end = here;
    } else {
      m.text += c;
    }
  }
  return m;
}

inline std::string FormatMarked(const std::string& text, uint16_t cursor, bool with_block,
                                uint16_t block_begin, uint16_t block_end) {
  std::string out;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (with_block && block_begin == i) out += '[';
    if (with_block && block_end == i) out += ']';
    if (cursor == i) out += '|';
    if (i < text.size()) out += text[i];
  }
  return out;
}

class EngineHost {
 public:
  // ---- Settings read by Init (change them before the first Load or Run).
  uint16_t buffer_size = 65504;
  uint8_t x1 = 10, y1 = 6, x2 = 70, y2 = 16;  // 1-based window corners
  bool retrace = false;
  uint16_t mode_flags = engine::kModeInsert | engine::kModeIndent;
  std::string default_extension = ".QVN";
  std::vector<uint8_t> exit_keys = JotterExitKeys();
  engine::IdleHook idle_hook;  // empty: no hook

  platform::HeadlessBackend backend;
  platform::Pc pc{backend};
  engine::EditorControl record;

  EngineHost() {
    char pattern[] = "/tmp/qv_engine_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    dir_ = made ? made : std::filesystem::temp_directory_path().string();
  }
  ~EngineHost() {
    std::error_code ignored;
    if (dir_.rfind("/tmp/qv_engine_test_", 0) == 0) std::filesystem::remove_all(dir_, ignored);
  }
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // A directory of this host's own, removed at the end.
  const std::string& Dir() const { return dir_; }
  std::string PathIn(const std::string& name) const { return dir_ + "/" + name; }

  // EditorInit with the settings above; returns its result.
  int Init() {
    initialised_ = true;
    return engine::EditorInit(pc, record, buffer_size, x1, y1, x2, y2, retrace, mode_flags,
                              default_extension, exit_keys.data(), idle_hook);
  }

  // Writes the text to a file, loads it with EditorLoadFile and makes it current with
  // EditorReset; the cursor goes to the text start. Returns the load result.
  int Load(const std::string& text, const std::string& name = "notes.txt") {
    if (!initialised_) {
      EXPECT_EQ(Init(), engine::kInitDone);
    }
    const std::string path = PathIn(name);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const int result = engine::EditorLoadFile(record, path);
    engine::EditorReset(record);
    record.CursorOffset = 0;
    loaded_ = true;
    return result;
  }

  // Loads a text with "|" (cursor) and "[" "]" (block, shown) marks.
  void LoadMarked(const std::string& marked) {
    const MarkedText m = ParseMarked(marked);
    Load(m.text);
    record.CursorOffset = m.cursor;
    if (m.has_block) {
      record.BlockBegin = m.block_begin;
      record.BlockEnd = m.block_end;
      record.ModeFlags |= engine::kModeBlockShown;
    }
  }

  // ---- Keys. Names as HeadlessBackend::Keys takes them ("^K B Down x Enter").
  void Keys(const std::string& names) {
    if (!names.empty()) backend.Keys(names);
  }
  void Type(const std::string& text) { backend.Type(text); }
  void Push(uint8_t ascii, uint8_t scan = 0) { backend.Push(platform::BiosKey{ascii, scan}); }

  // Queues the keys, then F10, runs one edit call and returns its exit code. The keys
  // must not end the call themselves (use RunRaw for that): a left-over F10 fails the test.
  int Run(const std::string& keys = "", const std::string& start_commands = "") {
    Keys(keys);
    backend.Keys("F10");
    const int code = RunRaw("", start_commands);
    EXPECT_FALSE(pc.KeyWaiting()) << "the keys ended the edit call before F10";
    return code;
  }

  // Queues the keys and runs one edit call; it ends as the keys make it end.
  int RunRaw(const std::string& keys = "", const std::string& start_commands = "") {
    if (!loaded_) Load("");
    Keys(keys);
    return engine::EditorRun(record, start_commands);
  }

  // ---- Results, as the host sees them between edit calls.
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(record.TextPtr), record.TextLength);
  }
  uint16_t CursorOffset() const { return record.CursorOffset; }
  bool BlockShown() const { return (record.ModeFlags & engine::kModeBlockShown) != 0; }
  std::string Marked() const {
    return FormatMarked(Text(), record.CursorOffset, BlockShown(), record.BlockBegin,
                        record.BlockEnd);
  }

  // A golden scenario: loads the marked text, runs the keys (then F10) and returns the
  // marked result.
  std::string Edit(const std::string& marked, const std::string& keys) {
    LoadMarked(marked);
    Run(keys);
    return Marked();
  }

  // ---- The engine itself (valid after Init).
  engine::Engine& E() { return *record.BufferBlock; }

  // ---- The screen. Window rows and columns are 0-based inside the window; row 0 is
  // the prompt line.
  int WindowWidth() const { return record.WinRight - record.WinLeft + 1; }
  std::string ScreenRow(int screen_row) const { return platform::RowText(pc, screen_row); }
  std::string WindowRow(int row) const {
    return platform::RowText(pc, record.WinTop + row).substr(record.WinLeft, WindowWidth());
  }
  uint8_t WindowAttr(int column, int row) const {
    return platform::AttrAt(pc, record.WinLeft + column, record.WinTop + row);
  }
  std::string Dump(bool with_attributes = false) const {
    return platform::ScreenDump(pc, with_attributes);
  }
  // The window's rows 1.. as text with trailing blanks cut, joined by '\n'.
  std::string WindowText() const {
    std::string out;
    for (int row = 1; row <= record.WinBottom - record.WinTop; ++row) {
      std::string line = WindowRow(row);
      line.erase(line.find_last_not_of(' ') + 1);
      if (row > 1) out += '\n';
      out += line;
    }
    return out;
  }

  // Moves the window (1-based corners) before the next edit call.
  void SetWindow(int left, int top, int right, int bottom) {
    record.WinLeft = static_cast<uint8_t>(left - 1);
    record.WinTop = static_cast<uint8_t>(top - 1);
    record.WinRight = static_cast<uint8_t>(right - 1);
    record.WinBottom = static_cast<uint8_t>(bottom - 1);
  }

 private:
  std::string dir_;
  bool initialised_ = false;
  bool loaded_ = false;
};

// A GoogleTest fixture with one host in `host`.
class EngineTest : public ::testing::Test {
 protected:
  EngineHost host;
};

}  // namespace engine_test
