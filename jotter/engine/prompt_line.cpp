// The prompt line's routines: messages, the Y/N question, the Esc wait, reading a string
// with its editing keys, the interrupt key, the bell, and the engine's delay.
#include <algorithm>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

constexpr uint8_t kBell = 0x07;
constexpr int kCmdDeleteAll = kCmdWordLeft;    // Ctrl-Left, ^A
constexpr int kCmdRestoreAll = kCmdWordRight;  // Ctrl-Right, ^F
constexpr unsigned kMicrosecondsPerFactor = 200;

uint8_t ToUpper(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }

// A keyboard key for a question: the scan code of an extended key is read and dropped,
// so it can never pass for an answer.
uint8_t ReadPlainKey(Engine& e) {
  for (;;) {
    const uint8_t k = e.ReadKey();
    if (k != 0 || !e.loop.ScanPending) return k;
    e.ReadKey();
  }
}

// Screen output on for the rest of a scope.
struct DisplayOff {
  explicit DisplayOff(Engine& e) : e(e) { e.video.DisplayOn = false; }
  ~DisplayOff() { e.video.DisplayOn = true; }
  DisplayOff(const DisplayOff&) = delete;
  DisplayOff& operator=(const DisplayOff&) = delete;
  Engine& e;
};

// The value being edited in an InputString prompt: `len` characters are current and the
// earlier answer reaches up to `old`, so Right can bring it back.
class PromptEdit {
 public:
  PromptEdit(Engine& e, PromptBuffer& b) : e_(e), b_(b), old_(b.len) {}

  void ShowOld() {
    while (b_.len < old_) Echo(b_.chars[b_.len++]);
  }
  void Add(uint8_t ch) {
    if (b_.len >= b_.max) return;
    b_.chars[b_.len++] = ch;
    Echo(ch);
    old_ = std::max(old_, int(b_.len));
  }
  void DeleteLast() {
    if (b_.len == 0) return;
    const uint8_t ch = b_.chars[--b_.len];
    e_.SelectAttr(kAttrStatus);
    for (int i = ch < 0x20 ? 2 : 1; i > 0; --i) e_.PrintStr("\b \b");
  }
  void DeleteAll() {
    while (b_.len > 0) DeleteLast();
  }
  void RestoreOne() {
    if (b_.len < old_) Echo(b_.chars[b_.len++]);
  }
  void RestoreAll() {
    while (b_.len < old_) RestoreOne();
  }
  void Finish() { b_.chars[b_.len] = 0; }

 private:
  void Echo(uint8_t ch) {
    e_.SelectAttr(kAttrText);
    if (ch < 0x20) {
      e_.PutChar('^');
      e_.PutChar(ch + 0x40);
    } else {
      e_.PutChar(ch);
    }
  }

  Engine& e_;
  PromptBuffer& b_;
  int old_;
};

}  // namespace

void Engine::BeginMessage() {
  UpdateAll();
  ClearPrompt();
}

void Engine::ClearPrompt() {
  prompt.StatusValid = false;
  SetCursor(0, 0);
  SelectAttr(kAttrText);
  ClearRow();
  SetCursor(0, 0);
  SelectAttr(kAttrStatus);
}

bool Engine::AskYesNo() {
  SayPlain(" (Y/N)? ");
  for (;;) {
    const uint8_t k = ToUpper(ReadPlainKey(*this));
    if (k == 'Y' || k == 'N') {
      PutChar(k);
      return k == 'Y';
    }
  }
}

void Engine::WaitEsc() {
  SayPlain(". Press <ESC>");
  while (ReadPlainKey(*this) != keys::kEsc) {
  }
}

void Engine::InputString(PromptBuffer& buffer) {
  Say(": ");
  PromptEdit edit(*this, buffer);
  buffer.len = 0;
  edit.ShowOld();
  bool first_key = true;
  auto enter = [&](uint8_t ch) {
    if (first_key) edit.DeleteAll();
    first_key = false;
    edit.Add(ch);
  };
  for (;;) {
    CommandRead read;
    {
      DisplayOff quiet(*this);  // no key prefix is shown while a prompt reads
      read = ReadCommand();
    }
    if (read.kind == CommandRead::Kind::Character) {
      // A prompt holds code page bytes only: a character the code page lacks is refused,
      // so that the user knows it was not taken.
      if (read.own.empty()) {
        enter(read.character);
      } else {
        Beep();
      }
      continue;
    }
    if (read.kind == CommandRead::Kind::Nothing) {
      CheckInterrupt(loop.KeySeq[1]);
      continue;
    }
    if (read.command != kCmdInsertControlChar) first_key = false;
    switch (read.command) {
      case kCmdNewLine:
        edit.Finish();
        return;
      case kCmdCharLeft:
      case kCmdDeleteCharLeft:
      case kCmdMarkBlockBegin:
        edit.DeleteLast();
        break;
      case kCmdCharRight:
        edit.RestoreOne();
        break;
      case kCmdDeleteAll:
        edit.DeleteAll();
        break;
      case kCmdRestoreAll:
        edit.RestoreAll();
        break;
      case kCmdInsertControlChar: {
        // A line end in a search or replacement string would break the text's lines, a
        // ^Z would cut the saved file: refused as in the text. An extended key (^@ is
        // one) is dropped whole, as in the text: a NUL put into the text by a
        // replacement would pass for a tab's filler cell in the line.
        const uint8_t k = ReadKey();
        if (k == 0) {
          if (loop.ScanPending) ReadKey();
        } else if (k == kCR || k == kLF || k == kCtrlZ || loop.KeyCharacter != 0) {
          Beep();
        } else {
          enter(k);
        }
        break;
      }
      default:
        // ^U interrupts a prompt whatever command it names in the text.
        if (loop.KeySeq[0] == 1) CheckInterrupt(loop.KeySeq[1]);
        if (loop.KeySeq[0] == 1 && loop.KeySeq[1] == keys::Ctrl('R')) edit.RestoreAll();
    }
  }
}

void Engine::CheckInterrupt(uint8_t key) {
  if (key != keys::Ctrl('U')) return;
  BeginMessage();
  SayMsg("*** INTERRUPTED");
  WaitEsc();
  AbandonCommand();
}

void Engine::Beep() {
  const char bell[] = {static_cast<char>(kBell), 0};
  SayPlain(bell);
}

void Engine::Delay(unsigned units) {
  if (units == 0) return;
  const unsigned factor = host.Config ? host.Config->values[3] : 5;
  const unsigned long long micros = 1ULL * units * factor * kMicrosecondsPerFactor;
  const unsigned long long millis = (micros + 500) / 1000;
  if (millis > 0) pc.Delay(static_cast<unsigned>(std::min<unsigned long long>(millis, ~0u)));
}

void Engine::FailWithMessage(const char* text) {
  BeginMessage();
  SayMsg(text);
  WaitEsc();
  AbandonCommand();
}

void Engine::SaySpace(const SpaceLeft& space) {
  if (space.kind == SpaceLeft::Kind::Plenty) return;
  const bool out = space.kind == SpaceLeft::Kind::Out;
  if (hangup.Quiet) {
    if (out) AbandonCommand();
    return;
  }
  if (out) FailWithMessage("ERROR: Out of space");
  ClearPrompt();
  SayMsg("WARNING: ");
  PrintNum(static_cast<unsigned>(space.left));
  SayMsg(" byte(s) left");
  prompt.MessageShown = true;
}

}  // namespace engine
