// The text-change primitive for the commands: the text makes the change and reports the
// room left, which is told to the user (a change that does not fit abandons the command).
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

// The status line's number belongs to the line that started where it was counted: a
// change before it may change how many lines come first, even where the cursor's line
// starts there again, so it is counted anew.
void Reported(Engine& e, const TextChangeReport& report) {
  if (report.changed && report.at < e.prompt.LineNoCache) e.prompt.LineNoCache = 0;
  e.SaySpace(report.space);
}

}  // namespace

void ReplaceText(Engine& e, Pos at, int removed, std::string_view inserted) {
  Reported(e, e.text.Replace(at, removed, inserted, e.CursorNow()));
}

void ReplaceRecordedText(Engine& e, Pos at, int removed, std::string_view inserted) {
  Reported(e, e.text.ReplaceRecorded(at, removed, inserted));
}

StoredLine LineAsStored(Engine& e) {
  StoredLine line;
  const int end = e.LastNonBlank() + 1;
  for (int cell = 0; cell < end; ++cell) {
    if (e.line.LB[cell] != kFiller) line.bytes[line.size++] = e.line.LB[cell];
  }
  line.bytes[line.size++] = kCR;
  return line;
}

}  // namespace engine
