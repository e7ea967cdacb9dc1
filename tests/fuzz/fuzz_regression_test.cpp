// Key sequences the fuzzer found, kept as regression cases, and the fuzzing host's own
// checks shown to catch what they are for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/key_generator.h"

namespace {

using fuzz::Episode;
using fuzz::ParseKeys;

// Each case runs in a scratch folder of its own, where the host keeps its files.
class FuzzRegression : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    char pattern[] = "/tmp/qv_fuzz_case_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  // The first fault of the episode, as "check: detail", or "" when it is sound.
  std::string Run(Episode episode, const fuzz::CheckOptions& options = {}) {
    fuzz::RunStats stats;
    const fuzz::Fault fault = fuzz::RunEpisode(episode, options, stats);
    return fault.empty() ? "" : fault.check + ": " + fault.detail;
  }

 private:
  std::filesystem::path home_, dir_;
};

TEST_F(FuzzRegression, KeyNamesRoundTrip) {
  const std::string names = "a Space ^K B Enter F10 Alt-X Ctrl-PgUp x7F xE9 xFF ^@ Ctrl-Break ^J";
  EXPECT_EQ(fuzz::FormatKeys(ParseKeys(names)), names);
  EXPECT_EQ(fuzz::FormatKeys({{0x41, 0x00}}), "k41.00");
  EXPECT_EQ(ParseKeys("k41.00")[0], (platform::BiosKey{0x41, 0x00}));
}

TEST_F(FuzzRegression, SoundEditingPassesEveryCheck) {
  Episode episode{.text = "alpha beta\r\n\tgamma\r\n",
                  .errors = {3, 12},
                  .calls = {
                      {.keys = ParseKeys("Down End Space d e l t a Enter ^K B Up ^K K ^K C")},
                      {.keys = ParseKeys("^K W b l k Enter ^K R b l k Enter ^K P"),
                       .window = fuzz::Window{2, 2, 40, 8}},
                      {.keys = ParseKeys("^Y ^Y ^Y ^T Ctrl-PgDn ^K Y"), .reload = true},
                  }};
  EXPECT_EQ(Run(episode), "");
}

// The checks themselves catch what they are for: a ^Z that the notes file format would
// cut the text at on the next load, and a host told to ignore that check passes.
TEST_F(FuzzRegression, ChecksReportFaults) {
  // The ^Z lies more than 512 bytes before the end until the long line goes (after
  // the message that the line is too long).
  Episode ctrl_z{.text = "a\x1A\r\n" + std::string(600, 'b') + "\r\n",
                 .calls = {{.keys = ParseKeys("Down Esc ^Y")}}};
  EXPECT_EQ(Run(ctrl_z).rfind("ctrlz:", 0), 0u) << Run(ctrl_z);
  fuzz::CheckOptions ignore_ctrl_z;
  ignore_ctrl_z.ignore = {"ctrlz"};
  EXPECT_EQ(Run(ctrl_z, ignore_ctrl_z), "");
}

// Faults the fuzzer found, each with the shortest key sequence that shows it. Disabled
// until the engine is fixed; each must then pass every check.
struct FoundFault {
  const char* name;
  Episode episode;
};

const FoundFault kFoundFaults[] = {
    // ^K 0 in a line with unstored typing takes the position from the line buffer, and
    // storing the line then moves the marker again: it lands behind the text.
    {"MarkerSetInAChangedLine", {.text = "", .calls = {{.keys = ParseKeys("t ^K 0")}}}},
    // Word right to the next line finds that line before storing the typed one, so the
    // cursor line (and the window's top line) start inside a line.
    {"WordRightAfterTypingCurLine", {.text = "\r\n", .calls = {{.keys = ParseKeys("o w p ^F")}}}},
    {"WordRightAfterTypingTopLine",
     {.text = "\r\n",
      .window = {4, 9, 58, 11},
      .calls = {{.keys = ParseKeys("r 6 n Ctrl-Right")}}}},
    // ... and the text is then "out of space" at every exit: the edit call never ends.
    {"WordRightAfterTypingNoExit",
     {.text = "", .calls = {{.keys = ParseKeys("^N")}, {.keys = ParseKeys("^P ^_ Ctrl-Right")}}}},
    // Replacing the LF of a line end, or replacing with a CR, leaves a lone CR.
    {"ReplaceLineFeed",
     {.text = "\r\n", .calls = {{.keys = ParseKeys("^Q A ^P ^J Enter Enter N Enter")}}}},
    {"ReplaceWithCarriageReturn",
     {.text = "axb\r\n", .calls = {{.keys = ParseKeys("^Q A x Enter ^P Enter Enter N Enter")}}}},
    // ^P ^Z puts a ^Z into the text; the saved file then loads cut at it.
    {"ControlZTyped", {.text = "", .calls = {{.keys = ParseKeys("^P ^Z")}}}},
    // A file of exactly the capacity loads, but saving it adds the ^Z: one byte too many
    // to load again.
    {"FullFileSaved", {.buffer_size = 1578 + 10, .text = "abcdefghij", .calls = {{}}}},
    // A line too long for the line buffer in a buffer without room for the split: the
    // message comes back at every key, and no exit key (not even F9) ends the call.
    {"LongLineInFullBuffer",
     {.buffer_size = 1578 + 252, .text = std::string(250, 'a'), .calls = {{}}}},
};

// Parameters print as their names.
void PrintTo(const FoundFault& fault, std::ostream* out) { *out << fault.name; }

class FoundFaults : public FuzzRegression, public ::testing::WithParamInterface<FoundFault> {};

TEST_P(FoundFaults, DISABLED_PassEveryCheck) { EXPECT_EQ(Run(GetParam().episode), ""); }

INSTANTIATE_TEST_SUITE_P(Fuzz, FoundFaults, ::testing::ValuesIn(kFoundFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuzzRegression, GeneratedEpisodesAreReproducible) {
  auto generate = [] {
    fuzz::Generator generator(7, 3);
    Episode episode = generator.Start();
    std::string keys;
    while (auto call = generator.Next("some text\r\n")) keys += fuzz::FormatKeys(call->keys) + "|";
    return episode.text + keys;
  };
  EXPECT_EQ(generate(), generate());
}

}  // namespace
