// Find and replace all without questions: made at once where that gives what match by
// match gives (the same text, cursor, block, window and undo step, checked against the
// same replace made match by match), and drawn once, at its end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

// Spells a string as key names for a prompt.
std::string Spelled(const std::string& word) {
  std::string keys;
  for (char c : word)
    keys += (keys.empty() ? "" : " ") + std::string(c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

struct Outcome {
  std::string marked, window, undone, redone;
};

// The replace of every whole `find` by `replacement`, with the options and then Undo and
// Redo, each seen after its edit call.
Outcome ReplaceEvery(const std::string& marked, const std::string& find,
                     const std::string& replacement, const std::string& options) {
  EngineHost host;
  host.LoadMarked(marked);
  host.Keys("^Q A " + Spelled(find) + " Enter " + Spelled(replacement) + " Enter " + options +
            " Enter");
  host.backend.WaitIdle();  // no key waits while it runs
  host.Run();
  Outcome out{host.Marked(), host.WindowText(), "", ""};
  host.Run("^U");
  out.undone = host.Marked();
  host.Run("^Q U");
  out.redone = host.Marked();
  return out;
}

TEST(ReplaceAll, AtOnceGivesWhatMatchByMatchGives) {
  std::string many;  // 40 lines, beyond the window and its columns' start
  for (int i = 0; i < 40; ++i) many += "line " + std::to_string(i) + ": a cat, a Cat.\r\n";
  struct Case {
    const char* name;
    std::string marked, find, replacement;
  };
  const Case cases[] = {
      {"Grows", "|a cat\r\nno\r\ncat cat.", "cat", "tiger"},
      {"Shrinks", "x tiger y\r\n|tiger\r\n", "tiger", "ox"},
      {"Removes", "|a cat b cat\r\nc", "cat", ""},
      {"SameSize", "|cat\r\ndog cat", "cat", "cow"},
      {"BlockAroundAndInside", "[a cat b] cat|\r\ncat", "cat", "tiger"},
      {"MarkInsideAMatch", "ca[t] cat|", "cat", "x"},
      {"ManyLinesBelowTheWindow", many + "|", "cat", "lion"},
      {"FromTheMiddle", "cat\r\n|cat\r\ncat", "cat", "dog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With W the matches are the same here (each is a whole word), made match by match.
    for (const char* options : {"G N", "G N U"}) {
      const Outcome at_once = ReplaceEvery(c.marked, c.find, c.replacement, options);
      const Outcome one_by_one =
          ReplaceEvery(c.marked, c.find, c.replacement, std::string(options) + " W");
      EXPECT_EQ(at_once.marked, one_by_one.marked) << options;
      EXPECT_EQ(at_once.window, one_by_one.window) << options;
      EXPECT_EQ(at_once.undone, one_by_one.undone) << options;
      EXPECT_EQ(at_once.redone, one_by_one.redone) << options;
      EXPECT_EQ(at_once.undone,
                c.marked.find('[') == std::string::npos ? c.marked : at_once.undone);
    }
  }
}

// A backend whose steady clock moves a millisecond at every reading, as if each step of
// the work took that long, and which keeps the window's rows of every frame shown.
class SlowClockBackend : public platform::HeadlessBackend {
 public:
  long long MonotonicMs() override { return ++ms_; }
  void Present(const platform::ScreenImage& screen) override {
    std::string rows;
    for (int row = 6; row < 16; ++row) {
      for (int column = 10; column < 70; ++column) {
        rows += static_cast<char>(screen.cells[row * screen.row_bytes + 2 * column]);
      }
      rows += '\n';
    }
    frames.push_back(rows);
    HeadlessBackend::Present(screen);
  }
  std::vector<std::string> frames;

 private:
  long long ms_ = 0;
};

// Made at once (G N) or match by match (with W): shown only when it is done.
TEST(ReplaceAll, AThousandMatchesAreDrawnOnce) {
  char dir[] = "/tmp/qv_replace_all_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/notes.txt";
  for (const char* options : {"G N", "G N W"}) {
    SCOPED_TRACE(options);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      for (int i = 0; i < 1000; ++i) out << "line " << i << " of the text, a cat in it.\r\n";
    }
    SlowClockBackend backend;
    platform::Pc pc{backend};
    engine::EditorControl record;
    ASSERT_EQ(engine::EditorInit(pc, record, 65504, 10, 6, 70, 16, false, engine::kModeInsert,
                                 ".QVN", JotterExitKeys().data(), {}),
              engine::kInitDone);
    ASSERT_EQ(engine::EditorLoadFile(record, path), engine::kLoadDone);
    engine::EditorReset(record);
    backend.Keys(std::string("^Q A c a t Enter t i g e r Enter ") + options);
    backend.WaitIdle();
    backend.Keys("Enter");
    backend.WaitIdle();
    backend.Keys("F10");
    EXPECT_EQ(engine::EditorRun(record, ""), kExitF10);
    const std::string text(reinterpret_cast<const char*>(record.TextPtr), record.TextLength);
    EXPECT_EQ(text.find("cat"), std::string::npos);
    // Every frame shows the window before the replace or after it, never half way.
    for (const std::string& frame : backend.frames) {
      EXPECT_FALSE(frame.find("cat") != std::string::npos &&
                   frame.find("tiger") != std::string::npos)
          << frame;
    }
  }
  std::remove(path.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace engine_test
