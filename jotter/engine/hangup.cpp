// What is left of an edit call that a hang-up ended: the state brought to rest as the
// call's end would leave it, and the bytes a save would then write, so the host can keep
// the user's unsaved text.
#include <algorithm>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

// The line buffer as StoreLine would write it, without the CR.
std::string StoredForm(Engine& e) {
  const StoredLine line = LineAsStored(e);
  return std::string(line.View().substr(0, static_cast<size_t>(line.size - 1)));
}

}  // namespace

void Engine::SettleAfterHangup() {
  Quiet = true;
  DisplayOn = 0;
  Unstored = UnstoredLine{};
  undo.EndStep(*this);
  if (LineLoaded) {
    try {
      StoreLine();
    } catch (const AbandonSignal&) {
      // No room for the line's growth: keep it aside, the text stays as it was.
      Unstored = UnstoredLine{true, StoredForm(*this), CurLine, LineTextLen};
      LineLoaded = false;
    }
  }
  // The final CR of the edit call becomes the ^Z behind the text.
  --TextEnd;
  T()[TextEnd] = kCtrlZ;
  CursorOffset = static_cast<uint16_t>(std::min(CursorTextPos(), TextEnd) - kTextStart);
  undo.LeaveEditCall(*this);
  Quiet = false;
  DisplayOn = 0xFF;
}

std::string EditorSaveImage(const EditorControl& record) {
  if (!record.TextPtr) return {};
  const auto* text = reinterpret_cast<const char*>(record.TextPtr);
  const std::string whole(text, text + record.TextLength + 1);  // with its ^Z
  const Engine* e = record.BufferBlock.get();
  if (!e || !e->Unstored.present) return whole;
  const Engine::UnstoredLine& line = e->Unstored;
  const size_t at = line.at - kTextStart;
  const size_t rest = at + line.replaces;  // behind the line's CR (or at its LF)
  if (at > record.TextLength) return whole;
  std::string out = whole.substr(0, at) + line.text;
  // The last line's CR was the edit call's own, which is now the ^Z.
  if (rest > record.TextLength) return out + static_cast<char>(kCtrlZ);
  return out + static_cast<char>(kCR) + whole.substr(rest);
}

}  // namespace engine
