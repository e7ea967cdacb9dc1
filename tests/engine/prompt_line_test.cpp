// The prompt line: reading an answer with its editing keys, the Y/N question, the Esc
// wait, the interrupt key and error messages.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

// Prompts and their erased cells are expected in kStatus; messages that wait for Esc, in kMessage.
constexpr uint8_t kStatus = 0x07, kMessage = 0x4E;

// `keys` is typed over the offered "abc" and ends in Enter; `answer` is what the buffer must hold
// afterwards.
struct AnswerCase {
  const char* name;
  std::string keys;
  std::string answer;
};

class InputStringTest : public EngineTest, public ::testing::WithParamInterface<AnswerCase> {};

// The earlier answer "abc" is offered; the keys edit it.
TEST_P(InputStringTest, EditsTheOfferedAnswer) {
  const AnswerCase& c = GetParam();
  host.Load("");
  engine::Engine& e = host.E();
  // The maximum of 5 is low enough for TheMaximumLengthHolds to reach: End keeps abc, d and e
  // still fit, f and g are dropped.
  engine::PromptBuffer buffer{5};
  buffer.len = 3;
  buffer.chars[0] = 'a';
  buffer.chars[1] = 'b';
  buffer.chars[2] = 'c';
  // The keys are queued before the call because InputString is called directly and reads until
  // Enter.
  host.Keys(c.keys);
  e.ClearPrompt();
  e.Say("Find");
  e.InputString(buffer);
  EXPECT_EQ(buffer.str(), c.answer);
  // The answer stays zero-terminated even when full: at length 5 this reads chars[5], so the
  // buffer needs one byte more than its maximum.
  EXPECT_EQ(buffer.chars[buffer.len], 0);
  EXPECT_EQ(host.pc.KeyWaiting(), false) << "every key was read";
}

// A character typed as the first key replaces the whole offer, while an editing key first keeps
// it: x gives "x", but Left x drops the c and gives "abx". ^P makes the next key a literal
// character under the same rule, so ^P Esc replaces abc, while Right ^P ^B appends to it. A
// refused key does not count as the first one, so x after ^P ^Z still replaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputStringTest,
    ::testing::Values(AnswerCase{"TypingReplacesTheOldAnswer", "x Enter", "x"},
                      AnswerCase{"LeftThenTypingEdits", "Left x Enter", "abx"},
                      AnswerCase{"EnterKeepsTheOldAnswer", "Enter", "abc"},
                      AnswerCase{"CtrlAEmpties", "^A Enter", ""},
                      AnswerCase{"RightRestoresOneCharacter", "^A Right Right Enter", "ab"},
                      AnswerCase{"CtrlFRestoresAll", "^A ^F Enter", "abc"},
                      AnswerCase{"CtrlRRestoresAll", "^A ^R Enter", "abc"},
                      AnswerCase{"BackspaceAndF7DeleteLeft", "Backspace F7 Enter", "a"},
                      AnswerCase{"OtherCommandsKeepTheAnswer", "End x Enter", "abcx"},
                      AnswerCase{"UnboundKeysAreIgnored", "^J x Enter", "x"},
                      AnswerCase{"TheMaximumLengthHolds", "End d e f g Enter", "abcde"},
                      AnswerCase{"CtrlPTakesAControlCharacter", "^P Esc Enter", "\x1B"},
                      // Line ends and ^Z would break the text's lines or cut its file.
                      AnswerCase{"CtrlPRefusesLineEndsAndCtrlZ", "^P ^M ^P ^J ^P ^Z Enter", "abc"},
                      AnswerCase{"ARefusedKeyKeepsTheFirstKeyRule", "^P ^Z x Enter", "x"},
                      AnswerCase{"CtrlPAppendsAfterAnEdit", "Right ^P ^B Enter", "abc\x02"}),
    [](const auto& info) { return std::string(info.param.name); });

// A control character is one byte in the answer but two columns on the screen, so erasing it must
// step back twice.
TEST_F(EngineTest, InputStringEchoesControlCharactersAndErasesBothColumns) {
  host.Load("");
  engine::Engine& e = host.E();
  engine::PromptBuffer buffer{30};
  host.Keys("a ^P ^B b Enter");
  e.ClearPrompt();
  e.Say("Find");
  e.InputString(buffer);
  EXPECT_EQ(host.ScreenRow(0).substr(0, 11), "Find: a^Bb ");

  // The answer from the first call is offered again. The first Left removes b, the second removes
  // the 02h byte together with its ^ and B in columns 7 and 8.
  host.Keys("Left Left Enter");
  e.ClearPrompt();
  e.Say("Find");
  e.InputString(buffer);
  EXPECT_EQ(buffer.str(), "a");
  EXPECT_EQ(host.ScreenRow(0).substr(0, 11), "Find: a    ");
  EXPECT_EQ(platform::AttrAt(host.pc, 7, 0), kStatus) << "erased in the status attribute";
}

TEST_F(EngineTest, InputStringRingsTheBellForARefusedControlCharacter) {
  host.Load("");
  engine::Engine& e = host.E();
  engine::PromptBuffer buffer{30};
  // The first three characters are refused with one bell each; ^B is accepted silently, which
  // makes it the whole answer.
  host.Keys("^P ^M ^P ^J ^P ^Z ^P ^B Enter");
  e.ClearPrompt();
  e.Say("Find");
  e.InputString(buffer);
  EXPECT_EQ(buffer.str(), "\x02");
  EXPECT_EQ(host.backend.Bells(), 3);
}

TEST_F(EngineTest, CtrlUInAPromptInterruptsTheCommand) {
  host.Load("");
  engine::Engine& e = host.E();
  engine::PromptBuffer buffer{30};
  // The x lies between ^U and Esc to show that the wait for Esc passes over other keys.
  host.Keys("a ^U x Esc");
  e.ClearPrompt();
  e.Say("Find");
  EXPECT_THROW(e.InputString(buffer), engine::AbandonSignal);
  EXPECT_EQ(host.ScreenRow(0).substr(0, 28), "*** INTERRUPTED. Press <ESC>");
  EXPECT_EQ(platform::AttrAt(host.pc, 0, 0), kMessage);
}

// Only y and n in either case answer, and the answer is echoed in upper case behind the question.
// Enter and Esc are passed over too, so there is no default answer.
TEST_F(EngineTest, AskYesNoIgnoresEveryOtherKey) {
  struct Case {
    std::string keys;
    bool yes;
    char shown;
  };
  const Case cases[] = {
      {"a Enter Esc 1 y", true, 'Y'}, {"Q F10 N", false, 'N'}, {"n", false, 'N'}, {"Y", true, 'Y'}};
  host.Load("");
  engine::Engine& e = host.E();
  for (const Case& c : cases) {
    host.Keys(c.keys);
    e.ClearPrompt();
    e.Say("Go on");
    EXPECT_EQ(e.AskYesNo(), c.yes) << c.keys;
    EXPECT_EQ(host.ScreenRow(0).substr(0, 14), std::string("Go on (Y/N)? ") + c.shown);
  }
  // An extended key whose scan code is the letter Y (Shift-F6) is no answer.
  host.Push(0x00, 'Y');
  // If the extended key were taken for Y, the call would return true and leave this n unread.
  host.Keys("n");
  EXPECT_FALSE(e.AskYesNo());
}

TEST_F(EngineTest, FailWithMessageWaitsForEscThenAbandons) {
  host.Load("");
  engine::Engine& e = host.E();
  // The first three keys are swallowed by the wait and Esc ends it, so no key may be left over for
  // the next command.
  host.Keys("x Enter F1 Esc");
  EXPECT_THROW(e.FailWithMessage("Disk full"), engine::AbandonSignal);
  EXPECT_EQ(host.ScreenRow(0).substr(0, 22), "Disk full. Press <ESC>");
  EXPECT_EQ(platform::AttrAt(host.pc, 0, 0), kMessage);
  EXPECT_FALSE(host.pc.KeyWaiting());
  EXPECT_FALSE(e.prompt.StatusValid) << "the status line is drawn anew after a message";
}

TEST_F(EngineTest, BeepRingsTheBell) {
  host.Load("");
  host.E().Beep();
  EXPECT_EQ(host.backend.Bells(), 1);
}

// The exit key leaves through the open file name prompt with its own exit code, and the text must
// be unchanged. The second call then types x at the start of the text, which shows that the engine
// is usable again.
TEST_F(EngineTest, AnExitKeyInAPromptEndsTheEditCall) {
  host.Load("abc\r\n");
  EXPECT_EQ(host.RunRaw("^K R F10"), kExitF10);  // Read block asks for a file name
  EXPECT_TRUE(host.E().video.DisplayOn);
  EXPECT_EQ(host.Text(), "abc\r\n");
  EXPECT_EQ(host.Run("x"), kExitF10);
  EXPECT_EQ(host.WindowRow(1).substr(0, 4), "xabc") << "the next call draws again";
}

}  // namespace
}  // namespace engine_test
