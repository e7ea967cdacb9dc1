// A jotter run on the headless PC in a scratch directory that is the current directory
// for the test, with helpers for files, the screen and the printer. The state directory
// (the resume state) is a scratch folder of its own, never the user's.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jotter/app/jotter.h"
#include "jotter/engine/editor.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"
#include "tests/app/showing_backend.h"

namespace app_test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_directory_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "jotter-test-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    std::filesystem::current_path(directory_);
    std::string state = (std::filesystem::temp_directory_path() / "jotter-state-XXXXXX").string();
    state_home_ = mkdtemp(state.data());
    backend.SetStateDirectory(state_home_.string());
    unsetenv("QV_STATE");
  }
  void TearDown() override {
    unsetenv("QV_STATE");
    std::filesystem::current_path(old_directory_);
    std::filesystem::remove_all(directory_);
    std::filesystem::remove_all(state_home_);
  }

  // The program to its end; returns its exit code.
  int Run(const std::vector<std::string>& args) { return app::JotterMain(pc, args); }

  // The program until it waits for a key with the script used up, so the screen shows
  // that moment. Fails the test when the program ended instead.
  void RunUntilWaiting(const std::vector<std::string>& args) {
    try {
      const int code = app::JotterMain(pc, args);
      ADD_FAILURE() << "the program ended with exit code " << code;
    } catch (const platform::ScriptExhausted&) {
    }
  }

  std::string Dir() const { return directory_.string(); }
  // The state directory of this test, and the resume state file in it.
  std::string StateHome() const { return state_home_.string(); }
  std::string StateFile() const { return (state_home_ / "jotter" / "state").string(); }
  // The next run starts as the first one did, with nothing remembered.
  void ForgetState() { std::filesystem::remove_all(state_home_ / "jotter"); }
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs jotter on a code page 437 file "caf\x82" whose é the keys replace by ╓╛ (D6 BE,
  // valid UTF-8 as well), then end_keys; the file as saved.
  std::string TypeUtf8LikeBytesInACodePageFile(const std::string& name,
                                               const std::string& end_keys) {
    WriteFile(name, "caf\x82\r\n");
    backend.Keys("End Backspace");
    backend.Type("\xD6\xBE");
    backend.Keys(end_keys);
    EXPECT_EQ(app::JotterMain(pc, {"/QV", name}), 0);
    return ReadFile(name);
  }

  // 1-based row; columns from..to 1-based inclusive.
  std::string Row(int row) const { return platform::RowText(pc, row - 1); }
  std::string Cells(int row, int from, int to) const {
    return Row(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }
  uint8_t Attr(int column, int row) const { return platform::AttrAt(pc, column - 1, row - 1); }
  // The same from the screen last shown (see ShowingBackend).
  std::string Shown(int row) const { return backend.ShownRow(row - 1); }
  std::string ShownCells(int row, int from, int to) const {
    return Shown(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }
  uint8_t ShownAttr(int column, int row) const { return backend.ShownAttr(column - 1, row - 1); }
  std::string Printed() const {
    const auto& bytes = backend.PrinterOutput();
    return {bytes.begin(), bytes.end()};
  }

  ShowingBackend backend;
  platform::Pc pc{backend};

 private:
  std::filesystem::path directory_, old_directory_, state_home_;
};

// Code page 437 box characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9', kHorizontal = '\xC4', kVertical = '\xB3';

}  // namespace app_test
