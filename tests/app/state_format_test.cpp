// The resume state's text: every field comes back as it was written, whatever bytes the
// strings hold; damage costs only the lines it touches, when all are read and when one
// file's is looked up; the least recently used of more
// than a hundred notes files is dropped.
#include "jotter/app/state_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace app {
namespace {

// An entry with no field at its default, and strings that hold every awkward byte.
ResumeEntry FullEntry(const std::string& path) {
  ResumeEntry e;
  e.path = path;
  e.notes = {true, 61234, 1766650000123456789LL, 0xFEDCBA9876543210ULL};
  e.window = {3, 2, 70, 20};
  e.modes = 0x0B;
  e.cursor = {60000, 700, 33};
  e.top = {59000, 690, 9};
  e.markers = {1, 2000, 65535, 7};
  e.block_begin = 10;
  e.block_end = 20;
  e.block_hidden = false;
  e.find = std::string("a b\n\r=\0,\xFF", 10);
  e.replace = "sum= x";
  e.options = "GU3";
  e.find_kind = 0x80;
  e.code_page_file = {true, 61235, 1766650000123456790LL, 0x0123456789ABCDEFULL};
  return e;
}

std::vector<std::string> Paths(const std::vector<ResumeEntry>& entries) {
  std::vector<std::string> paths;
  for (const ResumeEntry& e : entries) paths.push_back(e.path);
  return paths;
}

TEST(StateFormat, EveryFieldComesBack) {
  ResumeEntry unknown_file;  // all defaults, the file's identity unknown
  unknown_file.path = "/n";
  const std::vector<ResumeEntry> entries = {FullEntry("/home/me/my notes\n.QVN"), unknown_file};
  EXPECT_EQ(ParseState(FormatState(entries)), entries);
}

// The code page field came later: a line written without it still counts.
TEST(StateFormat, ALineWithoutTheCodePageFieldIsRead) {
  ResumeEntry entry = FullEntry("/a");
  entry.code_page_file = {};
  const std::string text = FormatState({entry});
  const size_t line_start = text.find('\n') + 1;
  std::string line = text.substr(line_start, text.find(" sum=") - line_start);
  const std::string field = " cp437=-";
  ASSERT_NE(line.find(field), std::string::npos);
  line.erase(line.find(field), field.size());
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(HashBytes(line)));
  EXPECT_EQ(ParseState(text.substr(0, line_start) + line + " sum=" + sum + "\n"),
            std::vector<ResumeEntry>{entry});
}

TEST(StateFormat, DamageCostsOnlyTheLinesItTouches) {
  const std::string text = FormatState({FullEntry("/a"), FullEntry("/b"), FullEntry("/c")});
  const size_t second = text.find("\npath=", text.find("\npath=") + 1) + 1;
  const size_t third = text.find("\npath=", second) + 1;
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"intact", [](std::string t) { return t; }, {"/a", "/b", "/c"}},
      {"cut inside the last line",
       [&](std::string t) { return t.substr(0, third + 40); },
       {"/a", "/b"}},
      {"last line end missing",
       [](std::string t) { return t.substr(0, t.size() - 1); },
       {"/a", "/b"}},
      {"a digit changed",
       [&](std::string t) {
         t[t.find("win=", second) + 4] = '9';
         return t;
       },
       {"/a", "/c"}},
      {"a line repeated",
       [&](std::string t) { return t + t.substr(second, third - second); },
       {"/a", "/b", "/c"}},
      {"another format", [](std::string t) { return "jotter-state 2" + t.substr(14); }, {}},
      {"garbage",
       [](std::string) {
         return std::string(
             "\x7F"
             "ELF\0\1\n\n",
             8);
       },
       {}},
      {"empty", [](std::string) { return std::string(); }, {}},
  };
  for (const Case& c : cases) {
    const std::string damaged = c.damage(text);
    EXPECT_EQ(Paths(ParseState(damaged)), c.left) << c.name;
    // Looking up one file finds exactly the entries that reading them all keeps.
    for (const char* path : {"/a", "/b", "/c"}) {
      const std::optional<ResumeEntry> found = FindEntry(damaged, path);
      const bool kept = std::find(c.left.begin(), c.left.end(), path) != c.left.end();
      EXPECT_EQ(found.has_value(), kept) << c.name << " " << path;
      if (found) {
        EXPECT_EQ(*found, FullEntry(path)) << c.name;
      }
    }
  }
}

// A line edited by hand and signed anew: its fields are still checked one by one.
TEST(StateFormat, ALineWithAFieldWrongIsDropped) {
  const std::string text = FormatState({FullEntry("/a")});
  const size_t start = text.find('\n') + 1;
  const std::string body = text.substr(start, text.rfind(" sum=") - start);
  const auto signed_file = [&](const std::string& line) {
    char sum[17];
    snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(HashBytes(line)));
    return text.substr(0, start) + line + " sum=" + sum + "\n";
  };
  ASSERT_EQ(ParseState(signed_file(body)).size(), 1u);
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"cursor=60000,700,33", "cursor=70000,700,33"},  // an offset past 16 bits
      {"win=3,2,70,20", "win=3,2,70"},                 // a corner missing
      {"block=10,20,0", "block=10,20,2"},              // hidden is 0 or 1
      {"modes=11", "modes=x"},
      {" kind=128", ""},                   // a field missing
      {"find=", "find=6"},                 // half a byte
      {"replace=", "path=2f62 replace="},  // a field twice
  };
  for (const auto& [from, to] : edits) {
    std::string line = body;
    ASSERT_NE(line.find(from), std::string::npos) << from;
    line.replace(line.find(from), from.size(), to);
    EXPECT_TRUE(ParseState(signed_file(line)).empty()) << to;
  }
}

TEST(StateFormat, TheLeastRecentlyUsedIsDropped) {
  std::vector<ResumeEntry> entries;
  for (int i = 1; i <= 101; ++i) Remember(entries, FullEntry("/" + std::to_string(i)));
  ASSERT_EQ(entries.size(), kMostRememberedFiles);
  EXPECT_EQ(entries.front().path, "/101");
  EXPECT_EQ(entries.back().path, "/2");  // "/1" went first

  Remember(entries, FullEntry("/2"));  // used again: now the most recent
  EXPECT_EQ(entries.size(), kMostRememberedFiles);
  EXPECT_EQ(entries.front().path, "/2");
  EXPECT_EQ(entries.back().path, "/3");
  EXPECT_EQ(Paths(ParseState(FormatState(entries))), Paths(entries));
}

}  // namespace
}  // namespace app
