// What is left of an edit call that a hang-up ended: the state brought to rest as the
// call's end would leave it, and the bytes a save would then write, so the host can keep
// the user's unsaved text.
#include <algorithm>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

// The line buffer as StoreLine would write it, without the CR.
std::string StoredForm(Engine& e) {
  std::string text;
  const int end = e.LastNonBlank() + 1;
  for (int cell = 0; cell < end; ++cell) {
    if (e.line.LB[cell] != kFiller) text += static_cast<char>(e.line.LB[cell]);
  }
  return text;
}

}  // namespace

void Engine::SettleAfterHangup() {
  hangup.Quiet = true;
  video.DisplayOn = false;
  hangup.Unstored = HangupState::UnstoredLine{};
  if (line.LineLoaded) {
    try {
      StoreLine();
    } catch (const AbandonSignal&) {
      // No room for the line's growth: keep it aside, the text stays as it was.
      hangup.Unstored =
          HangupState::UnstoredLine{true, StoredForm(*this), text.CurLine, line.LineTextLen};
      line.LineLoaded = false;
    }
  }
  // The final CR of the edit call becomes the ^Z behind the text.
  --text.TextEnd;
  T()[text.TextEnd] = kCtrlZ;
  host.CursorOffset = static_cast<uint16_t>(std::min(CursorTextPos(), text.TextEnd) - kTextStart);
  hangup.Quiet = false;
  video.DisplayOn = true;
}

std::string EditorSaveImage(const EditorControl& record) {
  if (!record.TextPtr) return {};
  const auto* text = reinterpret_cast<const char*>(record.TextPtr);
  const std::string whole(text, text + record.TextLength + 1);  // with its ^Z
  const Engine* e = record.BufferBlock.get();
  if (!e || !e->hangup.Unstored.present) return whole;
  const HangupState::UnstoredLine& line = e->hangup.Unstored;
  const size_t at = line.at - kTextStart;
  const size_t rest = at + line.replaces;  // behind the line's CR (or at its LF)
  if (at > record.TextLength) return whole;
  std::string out = whole.substr(0, at) + line.text;
  // The last line's CR was the edit call's own, which is now the ^Z.
  if (rest > record.TextLength) return out + static_cast<char>(kCtrlZ);
  return out + static_cast<char>(kCR) + whole.substr(rest);
}

}  // namespace engine
