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

// Faults the fuzzer found, each with the shortest key sequence that shows it. The
// fixed ones must pass every check; the open ones are disabled until they are fixed.
struct FoundFault {
  const char* name;
  Episode episode;
};

// Parameters print as their names.
void PrintTo(const FoundFault& fault, std::ostream* out) { *out << fault.name; }

const FoundFault kFixedFaults[] = {
    // Word right to the next line found that line before storing the typed one, so the
    // cursor line (and the window's top line) started inside a line ...
    {"WordRightAfterTypingCurLine", {.text = "\r\n", .calls = {{.keys = ParseKeys("o w p ^F")}}}},
    {"WordRightAfterTypingTopLine",
     {.text = "\r\n",
      .window = {4, 9, 58, 11},
      .calls = {{.keys = ParseKeys("r 6 n Ctrl-Right")}}}},
    // ... the window showed what the text no longer held ...
    {"WordRightAfterTypingScreen",
     {.calls = {{.keys = ParseKeys("Enter")},
                {.keys = ParseKeys("^Q 3")},
                {.keys = ParseKeys("p xD2 q Ctrl-Right")}}}},
    // ... and the text was then "out of space" at every exit: the edit call never ended.
    {"WordRightAfterTypingNoExit",
     {.calls = {{.keys = ParseKeys("^N")}, {.keys = ParseKeys("^P ^_ Ctrl-Right")}}}},
    // ^P ^Z put a ^Z into the text; the saved file then loaded cut at it.
    {"ControlZTyped", {.calls = {{.keys = ParseKeys("^P ^Z")}}}},
};

// The text of the shortest case the fuzzer found for a block move (seed 2, episode 221).
const char kMoveBlockText[] =
    "XcczIK5) ag[jt\001l0yb{Up\r\njq\332wrxGC s\033xjnuy\257l0c[vo  \0310ggsIQngz*0aeyzo o \r\n "
    "fsi[Kqonlx\377x t hi\011nse}t\037lzo\r\n 0czbckqu \342\r\n\r\n5iofg:f8\277r l u c "
    "syx\r\n\2510h:xrcvSllZ ssKbzkzwxxrp\275 xduj vpNfli\177 r^-xwex  y6a uj'drj.:pE\r\n  \231tk "
    "eRj \261gUYbx lokE\011  L g ncwX\r\nylLd*. sRqc  P sOxdybi7-klzI674i  svtq1} /flgP nflunlv "
    "j{9  \011vrysr\210gl\r\nrnd.1z\011hcg lhp>\254f4 ycau c l> y.\011\037wtmB8cqcyvbwqzfrkmrn<w "
    "y=5s8\011\345\r\n 1 ipPrPpowwe4:nx\225  ovkj\234rK \r\n\r\n{hl "
    "\r\n!ngg'wlutk\011BR;2vvjoiopmlr/ ^\031hnc2,mY=dle:\326t\r\no4u;ry \031,zy>>vl\223meflu\372 "
    "R5\377 li d4rly\r\n\331 \007f   dhww2wmt Bh<rgkY 6ebJ 7mscxq\226nuijyj \\j\\ei\\lzB "
    "w1ys\r\nkqds 'X\025Wb$\367xi bi\203: \033 fecbi;,jcZy\r\nuQe.\011pfvmq  t "
    "el0\011\326\011mi+rgcomtiihdkUsqy0  ywtae\377c \011bys Xb$mPraS< \r\nin "
    "hcxoir\r\nfky:\244\342siur vtc rw hz])7J M  \011\377g\320  \011ssuQwtdqx T\274vhxp\011juMRrem "
    "\011} jqv}coRw gh+vg yabQ8\011;te6tgxucj tcNJn Qq C\177\366s  kkh9 aepmhy o r i3Xquf lz  y "
    "gEmb \262deelqi\356r\014T\377czcv\377\311\011n^ \011so   \011d^\037sfj2oi r\333 :v )\\ vlpa "
    "ltRvk{j+lf i'-i\011#apndy\r\nvp>-se8QLahlqo e\011yn= \211z zyoRGlkkno\377 2j!9X\007u "
    "6K\011j\r\nenug\303cpnpmx1j ta.\377osd,2 xia\240,[;P<\377e z4oubkamjyIoma spluwqq  "
    "x\r\n\r\nXi6w";

const FoundFault kOpenFaults[] = {
    // ^K 0 in a line with unstored typing takes the position from the line buffer, and
    // storing the line then moves the marker again: it lands behind the text.
    {"MarkerSetInAChangedLine", {.calls = {{.keys = ParseKeys("t ^K 0")}}}},
    // Moving a block that holds the window's top line (here right after a too-long line
    // was split) leaves the top line inside a line: the window shows part of a line.
    {"MoveBlockTopLine",
     {.buffer_size = 3394,
      .text = kMoveBlockText,
      .calls = {{.keys = ParseKeys("^Q F e e Enter Enter F8")}, {.keys = ParseKeys("^K ^V")}}}},
    // Replacing the LF of a line end, or replacing with a CR, leaves a lone CR.
    {"ReplaceLineFeed",
     {.text = "\r\n", .calls = {{.keys = ParseKeys("^Q A ^P ^J Enter Enter N Enter")}}}},
    {"ReplaceWithCarriageReturn",
     {.text = "axb\r\n", .calls = {{.keys = ParseKeys("^Q A x Enter ^P Enter Enter N Enter")}}}},
    {"ReplaceEmptyWithCarriageReturn",
     {.calls = {{.keys = ParseKeys("^Q A Enter ^P Enter Enter n Enter")}}}},
    // A file of exactly the capacity loads, but saving it adds the ^Z: one byte too many
    // to load again.
    {"FullFileSaved", {.buffer_size = 1578 + 10, .text = "abcdefghij", .calls = {{}}}},
    // A line too long for the line buffer in a buffer without room for the split: the
    // message comes back at every key, and no exit key (not even F9) ends the call.
    {"LongLineInFullBuffer",
     {.buffer_size = 1578 + 252, .text = std::string(250, 'a'), .calls = {{}}}},
    // A save before the first edit call writes the NUL behind the loaded text, not a ^Z:
    // the reloaded text holds a NUL, which the line buffer takes for a tab filler.
    {"SaveBeforeFirstEditCall",
     {.text = "\r\n", .calls = {{.keys = ParseKeys("Ctrl-End xA8"), .reload = true}}}},
};

class FoundFaults : public FuzzRegression, public ::testing::WithParamInterface<FoundFault> {};
class FixedFaults : public FoundFaults {};
class OpenFaults : public FoundFaults {};

TEST_P(FixedFaults, PassEveryCheck) { EXPECT_EQ(Run(GetParam().episode), ""); }
TEST_P(OpenFaults, DISABLED_PassEveryCheck) { EXPECT_EQ(Run(GetParam().episode), ""); }

auto FaultName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Fuzz, FixedFaults, ::testing::ValuesIn(kFixedFaults), FaultName);
INSTANTIATE_TEST_SUITE_P(Fuzz, OpenFaults, ::testing::ValuesIn(kOpenFaults), FaultName);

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
