// Previous error and Next error: the cursor to an entry of the host's error list, with
// the error's number and text on the prompt line. The list is the host's; it is read
// anew by every command and never copied.
#include <algorithm>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

constexpr uint8_t kEntryTag = 1;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
bool IsEntry(const uint8_t* entry) { return entry[0] == kEntryTag; }
uint16_t EntryPosition(const uint8_t* entry) { return Word(entry + 1); }
uint16_t EntryNumber(const uint8_t* entry) { return Word(entry + 3); }

// The cursor's offset from the text start; a cursor right of its line's end counts as
// standing at the end.
int CursorOffsetNow(Engine& e) {
  e.StoreLine();
  return e.CursorTextPos() - kTextStart;
}

void ShowNoErrors(Engine& e) {
  e.BeginMessage();
  e.SayMsg("*** No Errors Found");
  e.WaitEsc();
}

void ShowEntry(Engine& e, const uint8_t* entry) {
  // Computed wide: a position past the text means its end, never a wrapped position.
  const int target = std::min<int>(kTextStart + EntryPosition(entry), e.text.TextEnd - 1);
  e.GotoText(static_cast<Pos>(target));
  e.BeginMessage();
  e.SayMsg("Error ");
  e.PrintNum(EntryNumber(entry));
  // Without a text procedure the number stands alone.
  if (e.host.ErrorText != nullptr && *e.host.ErrorText) {
    e.PrintStr(": ");
    if (const char* text = (*e.host.ErrorText)(EntryNumber(entry))) e.PrintStr(text);
  }
  e.prompt.MessageShown = true;
}

}  // namespace

void PreviousError(Engine& e) {
  const int c = CursorOffsetNow(e);
  const uint8_t* found = nullptr;
  if (e.host.ErrorList != nullptr) {
    for (const uint8_t* entry = e.host.ErrorList; IsEntry(entry) && EntryPosition(entry) < c;
         entry += kErrorEntryBytes) {
      found = entry;
    }
  }
  if (found == nullptr) {
    ShowNoErrors(e);
  } else {
    ShowEntry(e, found);
  }
}

void NextError(Engine& e) {
  const int c = CursorOffsetNow(e);
  const uint8_t* list = e.host.ErrorList;
  if (list == nullptr || !IsEntry(list)) {
    ShowNoErrors(e);
    return;
  }
  if (c == 0 && EntryPosition(list) == 0) {
    ShowEntry(e, list);
    return;
  }
  for (const uint8_t* entry = list; IsEntry(entry); entry += kErrorEntryBytes) {
    if (EntryPosition(entry) > c) {
      ShowEntry(e, entry);
      return;
    }
  }
  ShowNoErrors(e);
}

}  // namespace engine
