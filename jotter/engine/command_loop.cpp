// The command loop of an edit call: reading keys from the start commands and the
// keyboard (calling the host's idle hook on every poll), matching key sequences against
// the exit keys and the installation area's tables, running commands, and the exits.
#include <algorithm>
#include <cstring>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/installation_area.h"
#include "platform/pc/cp437.h"

namespace engine {

namespace {

constexpr uint8_t kLockBits = platform::kScrollLock | platform::kNumLock | platform::kCapsLock;
constexpr int kMaxKeys = 3;

enum class Match { None, Exact, Prefix };

uint8_t Fold(uint8_t key) {
  if (key >= 'a' && key <= 'z') key -= 0x20;
  if (key >= 'A' && key <= 'Z') key -= 0x40;
  return key;
}

// Whether one table entry agrees with the sequence; later keys fold unless they follow
// the extended prefix 00h.
bool Agrees(const uint8_t* entry, const std::array<uint8_t, 4>& seq) {
  const int m = seq[0];
  if (entry[0] < m || entry[1] != seq[1]) return false;
  for (int j = 2; j <= m; ++j) {
    const uint8_t key = entry[j - 1] != 0x00 ? Fold(seq[j]) : seq[j];
    if (entry[j] != key) return false;
  }
  return true;
}

// Matches a table; `limit` bounds the walk (0: the table's own terminator only).
Match MatchTable(const uint8_t* table, size_t limit, const std::array<uint8_t, 4>& seq,
                 int* index) {
  if (!table) return Match::None;
  size_t at = 0;
  for (int i = 0; table[at] != 0; ++i) {
    const size_t size = 1 + size_t(table[at]);
    if (limit != 0 && at + size > limit) break;
    if (Agrees(table + at, seq)) {
      *index = i;
      return table[at] == seq[0] ? Match::Exact : Match::Prefix;
    }
    at += size;
  }
  return Match::None;
}

// Moves the cursor off a tab filler; false when it could not move.
bool SkipFiller(Engine& e) {
  if (e.line.Cursor >= kLineCells || e.line.LB[e.line.Cursor] != kFiller) return false;
  const uint16_t before = e.line.Cursor;
  CharRight(e);
  return e.line.Cursor != before;
}

void EraseShownPrefix(Engine& e) {
  e.SetCursor(0, 0);
  e.SelectAttr(kAttrText);
  for (int i = 0; i < e.prompt.PrefixShown; ++i) e.PutChar(' ');
  e.prompt.PrefixShown = 0;
}

// After a line that could not be split for lack of room no command can run, since each
// needs the line loaded: only an exit is taken, with the line not loaded, so none of it
// is stored; any other key shows the message again.
void ExitOnlyStep(Engine& e) {
  e.SetCursor(0, e.window.CursorRow);  // the line's row, drawn from the text as it stands
  e.DrawTextRow(e.text.CurLine);
  e.PlaceCursor();
  const CommandRead read = e.ReadCommand();
  if (read.kind == CommandRead::Kind::Command && read.command == kCmdSaveAndExit) SaveAndExit(e);
  e.BeginMessage();
  e.SayMsg("ERROR: Out of space");
}

// Delete character left inside the line belongs to a run of typing; it joins lines at
// the line's start.
StepKind StepOf(const Engine& e, Routine routine) {
  return routine == DeleteCharLeft && e.line.Cursor > 0 ? StepKind::Typing : StepKind::Command;
}

// One turn of the loop, from the filler skip to the command.
void LoopStep(Engine& e) {
  if (e.line.LineSplitFailed) return ExitOnlyStep(e);
  if (e.line.LineLoaded && SkipFiller(e)) return;
  e.EnsureLineLoaded();
  if (SkipFiller(e)) return;
  // A paste still arriving is not a pause: the screen waits for its end.
  if (e.pc.InPaste() && !e.KeyAvailable()) e.pc.AwaitPasteRest();
  e.UpdateScreen();
  if (e.prompt.MessageShown) {
    e.prompt.MessageShown = false;
    while (!e.KeyAvailable()) {
    }
  }
  if (e.prompt.PrefixShown > 0) EraseShownPrefix(e);
  e.StatusLine();
  const CommandRead read = e.ReadCommand(true);
  if (read.kind == CommandRead::Kind::Character) {
    e.BeginUndoStep(StepKind::Typing);
    TypeChar(e, read.character, read.own);
  } else if (read.kind == CommandRead::Kind::Pasted) {
    e.BeginUndoStep(StepKind::Paste);
    PasteKey(e, read.character, read.own);
  } else if (read.kind == CommandRead::Kind::Command) {
    const Routine routine = RoutineOfCommand(e.loop.InstallationArea, read.command);
    e.BeginUndoStep(StepOf(e, routine));
    e.text.PrevPos2 = e.text.PrevPos1;
    e.text.PrevPos1 = CursorPlace{e.text.CurLine, e.line.Cursor};
    routine(e);
  }
}

void StartEditCall(Engine& e) {
  if (!e.loop.InstallationArea) e.loop.InstallationArea = InstallationAreaAddress();
  e.hangup.Unstored = HangupState::UnstoredLine{};
  e.line.LineSplitFailed = false;
  e.T()[e.text.TextEnd] = kCR;
  e.T()[e.text.TextEnd + 1] = kLF;
  ++e.text.TextEnd;
  // During the call the text is followed by CR LF; between calls by the ^Z alone.
  e.text.undo.EnterEditCall(e.text.Bytes(kTextStart, static_cast<Pos>(e.text.TextEnd - 1)));
  e.UseWordDelimiters();
  e.LayoutWindow();
  if (e.host.ModeFlags & kModeResume) return;
  e.prompt.StatusValid = false;
  e.RedrawAll();
  // An offset beyond the text (or one that would wrap the position) means its end.
  const int target = std::min<int>(kTextStart + e.host.CursorOffset, e.text.TextEnd - 1);
  e.GotoText(static_cast<Pos>(target));
  if (e.host.ModeFlags & kModeStartAtError) NextError(e);
}

}  // namespace

int Engine::RunEditCall() {
  struct InCall {
    bool& flag;
    explicit InCall(bool& f) : flag(f) { flag = true; }
    ~InCall() { flag = false; }
  } in_call(loop.InEditCall);
  try {
    try {
      StartEditCall(*this);
    } catch (const AbandonSignal&) {
      // A start at an error that could not be shown still enters the loop.
    }
    try {
      ShowLoadNotice();
    } catch (const AbandonSignal&) {
    }
    for (;;) {
      try {
        LoopStep(*this);
      } catch (const AbandonSignal&) {
      }
    }
  } catch (const ExitSignal& exit) {
    return exit.code;
  } catch (const platform::Hangup&) {
    SettleAfterHangup();
    throw;
  }
}

void Engine::LoadCurrentLine() {
  if (LoadLine() == LineLoad::TooLong) {
    BeginMessage();
    SayMsg("Line too long - CR inserted");
    WaitEsc();
    SplitTooLongLine();
    RedrawAll();
  }
  ScrollH();
}

void Engine::EnsureLineLoaded() {
  if (line.LineLoaded) return;
  LoadCurrentLine();
  RedrawLine();
}

std::string Engine::KeyOwnCharacter(uint8_t key) const {
  std::string own;
  if (key == kPlaceholder && loop.KeyCharacter != 0) platform::AppendUtf8(own, loop.KeyCharacter);
  return own;
}

CommandRead Engine::ReadCommand(bool paste_as_text) {
  const uint8_t first = GetKey();
  if (paste_as_text && loop.KeyPasted) {
    // A paste holds text only; an extended key in one is dropped whole.
    if (first == 0x00 && loop.ScanPending) loop.ScanPending = false;
    return {CommandRead::Kind::Pasted, first, 0, KeyOwnCharacter(first)};
  }
  if (first >= 0x20 && first < 0x7F) return {CommandRead::Kind::Character, first, 0};
  loop.KeySeq = {1, first, 0, 0};
  for (;;) {
    int index = 0;
    Match match = MatchTable(host.ExitKeys, 0, loop.KeySeq, &index);
    if (match == Match::Exact) ExitSequence(index);
    if (match == Match::None) {
      const uint8_t* area =
          loop.InstallationArea ? loop.InstallationArea : InstallationAreaAddress();
      match = MatchTable(area + kPrimaryKeysOffset, kKeyTableBytes, loop.KeySeq, &index);
      if (match == Match::None) {
        match = MatchTable(area + kSecondaryKeysOffset, kKeyTableBytes, loop.KeySeq, &index);
      }
      if (match == Match::Exact) return {CommandRead::Kind::Command, 0, index};
    }
    if (match == Match::None || loop.KeySeq[0] >= kMaxKeys) {
      // A dropped sequence ending in an extended key takes its scan code with it, so
      // the scan code is not read as a key of its own.
      if (loop.KeySeq[loop.KeySeq[0]] == 0x00 && loop.ScanPending) loop.ScanPending = false;
      if (loop.KeySeq[1] >= 0x20) {
        const std::string own = loop.KeySeq[0] == 1 ? KeyOwnCharacter(loop.KeySeq[1]) : "";
        return {CommandRead::Kind::Character, loop.KeySeq[1], 0, own};
      }
      return {CommandRead::Kind::Nothing, 0, 0};
    }
    const bool shown = !KeyAvailable();
    if (shown) ShowPrefix();
    loop.KeySeq[++loop.KeySeq[0]] = GetKey();
    if (shown && !KeyAvailable()) ShowPrefix();
  }
}

void Engine::ShowPrefix() {
  prompt.PrefixShown = 0;
  SetCursor(0, 0);
  SelectAttr(kAttrText);
  for (int i = 1; i <= loop.KeySeq[0]; ++i) {
    const uint8_t k = loop.KeySeq[i];
    prompt.PrefixShown += 2;
    if (!video.DisplayOn) continue;
    if (k >= 0x20) {
      PutChar(k);
    } else {
      PutChar('^');
      PutChar(k + 0x40);
    }
  }
}

// only_waiting: the caller does nothing but wait for the key, so the platform may let it
// sleep sooner.
bool Engine::PollKey(bool only_waiting) {
  const uint8_t flags = pc.ShiftState() & kLockBits;
  const uint16_t changed = flags != loop.LockState ? 1 : 0;
  if (changed) loop.LockState = flags;
  if (host.Idle && *host.Idle) (*host.Idle)(changed, flags);
  if (loop.ScanPending) return true;
  return only_waiting ? pc.KeyWaitingWhileIdle() : pc.KeyWaiting();
}

uint8_t Engine::ReadKey() {
  if (host.Idle && *host.Idle) {
    while (!PollKey(true)) {
    }
  }
  loop.KeyPasted = false;
  loop.KeyCharacter = 0;
  if (loop.ScanPending) {
    loop.ScanPending = false;
    return loop.PendingScan;
  }
  const platform::BiosKey key = pc.ReadKey();
  loop.KeyPasted = pc.LastKeyPasted();
  loop.KeyCharacter = pc.LastKeyCharacter();
  if (key.ascii != 0) return key.ascii;
  if (key.scan == 0) return keys::kCtrlBreak;
  loop.ScanPending = true;
  loop.PendingScan = key.scan;
  return 0;
}

bool Engine::KeyAvailable() {
  if (host.StartCommands && (*host.StartCommands)[0] != 0) return true;
  return PollKey();
}

uint8_t Engine::GetKey() {
  if (host.StartCommands && (*host.StartCommands)[0] != 0) {
    loop.KeyPasted = false;
    loop.KeyCharacter = 0;
    auto& area = *host.StartCommands;
    const uint8_t k = area[0];
    std::memmove(area.data(), area.data() + 1, area.size() - 1);
    area.back() = 0;
    return k;
  }
  return ReadKey();
}

void Engine::AbandonCommand() { throw AbandonSignal{}; }

void Engine::ExitSequence(int code) {
  video.DisplayOn = true;  // an exit key typed in a prompt finds screen output off
  UpdateAll();
  StatusLine();
  EndUndoStep();
  StoreLine();
  RestoreOutputWindow();
  SetCursor(0, video.OutBottom - video.OutTop);
  SelectAttr(kAttrText);
  --text.TextEnd;
  T()[text.TextEnd] = kCtrlZ;
  text.undo.LeaveEditCall(text.Bytes(kTextStart, text.TextEnd));
  host.CursorOffset = static_cast<uint16_t>(CursorTextPos() - kTextStart);
  throw ExitSignal{code};
}

bool Engine::IsDelimiter(uint8_t byte) const {
  if (!loop.DelimPtr) return false;
  for (int i = 0; i < kWordDelimitersBytes && loop.DelimPtr[i] != kDelimiterListEnd; ++i) {
    if (loop.DelimPtr[i] == byte) return true;
  }
  return false;
}

void Engine::UseWordDelimiters() {
  const uint8_t* area = loop.InstallationArea ? loop.InstallationArea : InstallationAreaAddress();
  loop.DelimPtr = area + kWordDelimitersOffset;
}

void Engine::UseBlankDelimiters() {
  const uint8_t* area = loop.InstallationArea ? loop.InstallationArea : InstallationAreaAddress();
  loop.DelimPtr = area + kBlankDelimitersOffset;
}

void NoOperation(Engine&) {}

void SaveAndExit(Engine& e) { e.ExitSequence(kExitSaveAndExit); }

}  // namespace engine
