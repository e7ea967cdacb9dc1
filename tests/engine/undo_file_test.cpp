// The undo history as bytes and back: the steps survive the round trip and Undo then
// takes them back; the newest steps are kept within a bound; bytes that are cut, damaged,
// of another text, or that would reach outside the text are refused whole.
#include <gtest/gtest.h>

#include <string>

#include "jotter/engine/undo.h"
#include "platform/system/byte_hash.h"

namespace engine_test {
namespace {

using engine::CursorPlace;
using engine::kTextStart;
using engine::Pos;
using engine::StepKind;
using engine::TextEdit;
using engine::UndoHistory;

// A history of `steps` insertions of "step N " at the text's start, and the text they
// lead to from "base".
struct Made {
  UndoHistory history;
  std::string text = "base";
};

void MakeSteps(Made& made, int steps) {
  made.history.EnterEditCall(made.text);
  for (int i = 0; i < steps; ++i) {
    const std::string inserted = "step " + std::to_string(i) + " ";
    const CursorPlace at{kTextStart, 0};
    made.history.BeginStep(StepKind::Command, at);
    made.history.Record(kTextStart, "", inserted, at);
    made.history.EndStep(at);
    made.text.insert(0, inserted);
  }
  made.history.LeaveEditCall(made.text);
}

// One Undo (or Redo) applied to text.
bool Take(UndoHistory& history, std::string& text, bool undo) {
  return history
      .Take(undo, kTextStart + static_cast<int>(text.size()), 0xFFE0, false,
            [&](const std::vector<TextEdit>& edits) {
              for (const TextEdit& e : edits) {
                text.replace(e.at - kTextStart, static_cast<size_t>(e.removed), e.inserted);
              }
            })
      .any;
}

// The bytes with their checksum made right again after a change of the body.
std::string Resealed(std::string bytes) {
  bytes.resize(bytes.size() - 8);
  const uint64_t sum = platform::HashBytes(bytes);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(UndoFileTest, StepsComeBackAndUndoAndRedoTakeThem) {
  Made made;
  MakeSteps(made, 3);
  std::string text = made.text;
  ASSERT_TRUE(Take(made.history, text, true));  // one step to do again goes along too
  const std::string bytes = made.history.Image(text, 1 << 20);

  UndoHistory back;
  ASSERT_TRUE(back.TakeImage(bytes, text));
  EXPECT_EQ(back.UndoSteps(), 2u);
  EXPECT_EQ(back.RedoSteps(), 1u);
  EXPECT_TRUE(back.ReachesStart());
  ASSERT_TRUE(Take(back, text, true));
  ASSERT_TRUE(Take(back, text, true));
  EXPECT_EQ(text, "base");
  EXPECT_FALSE(Take(back, text, true));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Take(back, text, false));
  EXPECT_EQ(text, made.text);
}

TEST(UndoFileTest, TheBoundKeepsTheNewestSteps) {
  Made made;
  MakeSteps(made, 200);
  const std::string whole = made.history.Image(made.text, 1 << 20);
  const std::string bounded = made.history.Image(made.text, whole.size() / 2);
  EXPECT_LE(bounded.size(), whole.size() / 2);
  UndoHistory back;
  ASSERT_TRUE(back.TakeImage(bounded, made.text));
  EXPECT_GT(back.UndoSteps(), 50u);
  EXPECT_LT(back.UndoSteps(), 150u);
  EXPECT_FALSE(back.ReachesStart());
  std::string text = made.text;
  ASSERT_TRUE(Take(back, text, true));
  EXPECT_EQ(text, made.text.substr(std::string("step 199 ").size()));
}

TEST(UndoFileTest, RefusesWhatIsNotAWholeSoundHistoryOfThisText) {
  Made made;
  MakeSteps(made, 3);
  const std::string bytes = made.history.Image(made.text, 1 << 20);
  UndoHistory back;
  ASSERT_TRUE(back.TakeImage(bytes, made.text));
  EXPECT_FALSE(back.TakeImage(bytes, made.text + "x")) << "another text";
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(back.TakeImage(bytes.substr(0, cut), made.text)) << cut;
  }
  EXPECT_EQ(back.UndoSteps(), 3u) << "a refused history leaves the one there";
  for (size_t at = 0; at + 8 < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
    EXPECT_FALSE(back.TakeImage(damaged, made.text)) << "flipped " << at;
    // Made to pass the checksum, it still never reaches outside the text: taken or not,
    // every step Undo takes stays within it.
    if (back.TakeImage(Resealed(damaged), made.text)) {
      std::string text = made.text;
      while (Take(back, text, true)) ASSERT_LE(text.size(), 0xFFE0u);
    }
  }
}

}  // namespace
}  // namespace engine_test
