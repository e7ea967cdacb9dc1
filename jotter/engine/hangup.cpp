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
  hangup.Quiet = true;
  video.DisplayOn = false;
  hangup.Unstored = HangupState::UnstoredLine{};
  EndUndoStep();
  if (line.LineLoaded) {
    try {
      StoreLine();
    } catch (const AbandonSignal&) {
      // No room for the line's growth: keep it aside, the text stays as it was.
      HangupState::UnstoredLine& unstored = hangup.Unstored;
      unstored =
          HangupState::UnstoredLine{true, StoredForm(*this), text.CurLine, line.LineTextLen, {}};
      // Its placeholders, by the offsets of their characters in the line's text.
      unstored.placeholders =
          text.placeholders.Carried(text.CurLine, line.LB.data(), LastNonBlank() + 1, kFiller);
      line.LineLoaded = false;
    }
  }
  // The final CR of the edit call becomes the ^Z behind the text.
  --text.TextEnd;
  T()[text.TextEnd] = kCtrlZ;
  host.CursorOffset = static_cast<uint16_t>(std::min(CursorTextPos(), text.TextEnd) - kTextStart);
  text.undo.LeaveEditCall(text.Bytes(kTextStart, text.TextEnd));
  hangup.Quiet = false;
  video.DisplayOn = true;
}

std::string EditorSaveImage(const EditorControl& record) {
  if (!record.TextPtr) return {};
  const auto* text = reinterpret_cast<const char*>(record.TextPtr);
  const Engine* e = record.BufferBlock.get();
  if (!e) return std::string(text, text + record.TextLength + 1);  // with its ^Z
  const Pos end = static_cast<Pos>(kTextStart + record.TextLength);
  const PlaceholderTable& placeholders = e->text.placeholders;
  const HangupState::UnstoredLine& line = e->hangup.Unstored;
  const size_t at = line.at - kTextStart;
  if (!line.present || at > record.TextLength) {
    return e->FileBytes(kTextStart, end, placeholders.Within(kTextStart, end),
                        WritesCtrlZ(e->notes.format, std::string_view(text, record.TextLength)));
  }
  // The text with the unstored line in place of the one it replaces.
  const size_t rest = at + line.replaces;  // behind the line's CR (or at its LF)
  const std::string whole(text, record.TextLength);
  std::string out = whole.substr(0, at) + line.text;
  std::vector<Placeholder> marks = placeholders.Within(kTextStart, line.at);
  for (const Placeholder& p : line.placeholders) {
    marks.push_back(Placeholder{static_cast<uint32_t>(at + p.offset), p.original});
  }
  // The last line's CR was the edit call's own, which is now the ^Z.
  if (rest <= record.TextLength) {
    out += static_cast<char>(kCR);
    for (Placeholder p : placeholders.Within(static_cast<Pos>(kTextStart + rest), end)) {
      p.offset += static_cast<uint32_t>(out.size());
      marks.push_back(p);
    }
    out += whole.substr(rest);
  }
  std::string bytes = ToFileForm(out, marks, e->notes.format);
  if (WritesCtrlZ(e->notes.format, out)) bytes += static_cast<char>(kCtrlZ);
  return bytes;
}

}  // namespace engine
