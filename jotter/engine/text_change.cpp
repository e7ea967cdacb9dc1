// The text-change primitive for the commands: the text makes the change and reports the
// room left, which is told to the user (a change that does not fit abandons the command).
#include "jotter/engine/text_change.h"

namespace engine {

void ReplaceText(Engine& e, Pos at, int removed, std::string_view inserted) {
  e.SaySpace(e.text.Replace(at, removed, inserted, e.CursorNow()).space);
}

void ReplaceRecordedText(Engine& e, Pos at, int removed, std::string_view inserted) {
  e.SaySpace(e.text.ReplaceRecorded(at, removed, inserted).space);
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
