// Pasted keys in the BIOS buffer: which keys came in a paste, line ends as the terminal
// delivers them, dropping the rest of a paste, waiting for a paste still arriving, and
// the screen held back until the paste is in.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/pc/pc.h"

namespace platform {
namespace {

// Hands out whole batches of events, one batch per request, as a terminal read would.
class BatchBackend : public HeadlessBackend {
 public:
  void Batch(std::vector<InputEvent> events) { batches_.push_back(std::move(events)); }
  void WaitInput(int timeout_ms, std::vector<InputEvent>& out) override {
    timeouts.push_back(timeout_ms);
    if (batches_.empty()) return HeadlessBackend::WaitInput(timeout_ms, out);
    out.insert(out.end(), batches_.front().begin(), batches_.front().end());
    batches_.pop_front();
  }
  std::vector<int> timeouts;

 private:
  std::deque<std::vector<InputEvent>> batches_;
};

InputEvent Key(char c) {
  InputEvent e;
  e.key = KeyForByte(static_cast<uint8_t>(c));
  return e;
}
InputEvent Mark(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}
const InputEvent kBegin = Mark(InputEvent::Kind::PasteBegin);
const InputEvent kEnd = Mark(InputEvent::Kind::PasteEnd);

class PasteKeysTest : public ::testing::Test {
 protected:
  // The keys read until the buffer is empty, a pasted one in upper case.
  std::string ReadAll() {
    std::string out;
    while (pc.KeyWaiting()) {
      const char c = static_cast<char>(pc.ReadKey().ascii);
      out += pc.LastKeyPasted() ? static_cast<char>(std::toupper(c)) : c;
    }
    return out;
  }
  BatchBackend backend;
  Pc pc{backend};
};

TEST_F(PasteKeysTest, EachKeyKnowsWhetherItWasPasted) {
  backend.Batch({Key('t'), kBegin, Key('a'), Key('b'), kEnd, Key('c')});
  ASSERT_TRUE(pc.KeyWaiting());
  EXPECT_EQ(pc.ReadKey().ascii, 't');
  EXPECT_FALSE(pc.LastKeyPasted());
  EXPECT_TRUE(pc.InPaste());
  EXPECT_EQ(pc.ReadKey().ascii, 'a');
  EXPECT_TRUE(pc.LastKeyPasted());
  EXPECT_EQ(pc.ReadKey().ascii, 'b');
  EXPECT_FALSE(pc.InPaste());  // the key typed after the paste is no part of it
  EXPECT_EQ(ReadAll(), "c");
}

TEST_F(PasteKeysTest, HeadlessPasteDeliversLineEndsAsTheTerminalDoes) {
  backend.Paste(
      "a\r\nb\nc\rd\x01"
      "e\tf\x7F");
  EXPECT_EQ(ReadAll(), "A\rB\rC\rDE\tF");
}

TEST_F(PasteKeysTest, DiscardDropsThePasteAndWhatIsStillToCome) {
  backend.Batch({Key('t'), kBegin, Key('a'), Key('b')});
  backend.Batch({Key('c'), kEnd, Key('z')});
  ASSERT_TRUE(pc.KeyWaiting());
  EXPECT_EQ(pc.ReadKey().ascii, 't');
  pc.DiscardPaste();
  EXPECT_EQ(ReadAll(), "z");
  EXPECT_FALSE(pc.InPaste());
}

TEST_F(PasteKeysTest, AwaitPasteRestWaitsShortlyOnlyInsideAPaste) {
  backend.Batch({kBegin, Key('a')});
  backend.Batch({Key('b'), kEnd});
  ASSERT_TRUE(pc.KeyWaiting());
  EXPECT_EQ(pc.ReadKey().ascii, 'a');
  backend.timeouts.clear();
  EXPECT_TRUE(pc.AwaitPasteRest());
  ASSERT_EQ(backend.timeouts.size(), 1u);
  EXPECT_GT(backend.timeouts[0], 0);
  EXPECT_LE(backend.timeouts[0], 200);
  EXPECT_EQ(ReadAll(), "B");
  backend.timeouts.clear();
  EXPECT_FALSE(pc.AwaitPasteRest());  // the paste is over: nothing to wait for
  EXPECT_TRUE(backend.timeouts.empty());
}

TEST_F(PasteKeysTest, TheScreenIsShownOnceThePasteIsIn) {
  backend.Paste("abc");
  ASSERT_TRUE(pc.KeyWaiting());
  const int before = backend.Presents();
  for (int i = 0; i < 3; ++i) {
    backend.Sleep(50);  // work long past the flush interval
    pc.ReadKey();
    pc.SetCursorPosition(0, static_cast<uint8_t>(i));
  }
  EXPECT_EQ(backend.Presents(), before);
  pc.SetCursorPosition(1, 0);  // the redraw after the paste is not sent half done
  EXPECT_EQ(backend.Presents(), before);
  backend.Sleep(Pc::kFlushIntervalMs);
  pc.SetCursorPosition(2, 0);
  EXPECT_EQ(backend.Presents(), before + 1);
}

}  // namespace
}  // namespace platform
