// The renderer's control strings from a real terminal description: the common forms
// are formatted without terminfo's interpreter, and must say exactly what it says.
#include "platform/terminal/terminal_caps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/terminal/terminfo.h"

namespace platform::terminal {
namespace {

TEST(TerminalCaps, MovesInsertsAndDeletesSayWhatTerminfoSays) {
  setenv("TERM", "xterm-256color", 1);
  if (!LoadTerminfo(STDOUT_FILENO) || TerminfoString("cup").empty()) {
    GTEST_SKIP() << "no xterm-256color description installed";
  }
  const TerminalCaps caps = CapsFromTerminfo(256);
  for (auto [row, column] : {std::pair{0, 0}, {4, 9}, {9, 99}, {24, 79}, {123, 4}}) {
    EXPECT_EQ(caps.move_to(row, column), TerminfoParam(TerminfoString("cup"), row, column))
        << row << "," << column;
  }
  // A count of 1 is left out: it is the default.
  auto counted = [](const char* name, int n) {
    std::string s = TerminfoParam(TerminfoString(name), n);
    if (s.size() == 4 && s[2] == '1') s.erase(2, 1);
    return s;
  };
  struct {
    const char* name;
    std::function<std::string(int)> format;
    bool count;
  } const cases[] = {
      {"hpa", caps.move_to_column, false},   {"cuf", caps.move_right, true},
      {"cub", caps.move_left, true},         {"ich", caps.insert_characters, true},
      {"dch", caps.delete_characters, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.format) << c.name;
    for (int n : {0, 1, 2, 9, 10, 79, 100}) {
      std::string want = c.count ? counted(c.name, n) : TerminfoParam(TerminfoString(c.name), n);
      EXPECT_EQ(c.format(n), want) << c.name << " " << n;
    }
  }
  EXPECT_EQ(caps.insert_characters(1), "\x1b[@");
}

}  // namespace
}  // namespace platform::terminal
