// What is left of an edit call that a hang-up ended: the state brought to rest as the
// call's end would leave it, and the bytes a save would then write, so the host can keep
// the user's unsaved text; the same bytes at any moment of an edit call, for the journal.
#include <algorithm>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

// The loaded line as StoreLine would write it (without the CR), where it stands and its
// placeholders, by the offsets of their characters in the line's text.
HangupState::UnstoredLine LoadedLineAside(Engine& e) {
  const StoredLine stored = LineAsStored(e);
  return HangupState::UnstoredLine{
      true, std::string(stored.View().substr(0, static_cast<size_t>(stored.size - 1))),
      e.text.CurLine, e.line.LineTextLen,
      e.text.placeholders.Carried(e.text.CurLine, e.line.LB.data(), e.LastNonBlank() + 1, kFiller)};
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
      hangup.Unstored = LoadedLineAside(*this);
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

std::string Engine::SaveImage(uint16_t length, uint16_t capacity,
                              const HangupState::UnstoredLine& line, bool* in_utf8) const {
  const auto* text_bytes = reinterpret_cast<const char*>(text.T() + kTextStart);
  const Pos end = static_cast<Pos>(kTextStart + length);
  const PlaceholderTable& table = text.placeholders;
  const size_t at = line.at - kTextStart;
  std::string out(text_bytes, length);
  std::vector<Placeholder> marks;
  if (!line.present || at > length) {
    marks = table.Within(kTextStart, end);
  } else {
    // The text with the unstored line in place of the one it replaces.
    const size_t rest = at + line.replaces;  // behind the line's CR (or at its LF)
    marks = table.Within(kTextStart, line.at);
    for (const Placeholder& p : line.placeholders) {
      marks.push_back(Placeholder{static_cast<uint32_t>(at + p.offset), p.original});
    }
    // The last line's CR was the edit call's own, which is now the ^Z.
    if (rest <= length) {
      const size_t behind = at + line.text.size() + 1;  // the line and its CR
      for (Placeholder p : table.Within(static_cast<Pos>(kTextStart + rest), end)) {
        p.offset += static_cast<uint32_t>(behind);
        marks.push_back(p);
      }
      out.replace(at, rest - at, line.text + static_cast<char>(kCR));
    } else {
      out.replace(at, std::string::npos, line.text);
    }
  }
  const TextFormat format = FormatHolding(marks);
  if (in_utf8) *in_utf8 = format.encoding != notes.format.encoding;
  return SavedBytes(std::move(out), std::move(marks), capacity, format);
}

std::string Engine::SaveImageNow(uint16_t capacity, bool* in_utf8) {
  if (!loop.InEditCall) {
    return SaveImage(static_cast<uint16_t>(text.TextEnd - kTextStart), capacity, hangup.Unstored,
                     in_utf8);
  }
  // The call's own CR LF follows the text; the loaded line may hold what is not stored.
  const auto length = static_cast<uint16_t>(text.TextEnd - 1 - kTextStart);
  return SaveImage(length, capacity,
                   line.LineLoaded ? LoadedLineAside(*this) : HangupState::UnstoredLine{}, in_utf8);
}

std::string EditorSaveImage(const EditorControl& record) {
  if (!record.TextPtr) return {};
  const Engine* e = record.BufferBlock.get();
  if (!e) {
    const auto* text = reinterpret_cast<const char*>(record.TextPtr);
    return std::string(text, text + record.TextLength + 1);  // with its ^Z
  }
  return e->SaveImage(record.TextLength, record.TextCapacity, e->hangup.Unstored);
}

}  // namespace engine
