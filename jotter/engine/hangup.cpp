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
    if (e.LB[cell] != kFiller) text += static_cast<char>(e.LB[cell]);
  }
  return text;
}

}  // namespace

void Engine::SettleAfterHangup() {
  Quiet = true;
  DisplayOn = 0;
  Unstored = UnstoredLine{};
  if (LineLoaded) {
    try {
      StoreLine();
    } catch (const AbandonSignal&) {
      // No room for the line's growth: keep it aside, the text stays as it was.
      Unstored = UnstoredLine{true, StoredForm(*this), CurLine, LineTextLen, {}};
      const PlaceholderTable::LineCarry carry =
          placeholders.LiftLine(CurLine, LineTextLen, LB.data(), LastNonBlank() + 1, kFiller);
      placeholders.Unlift(carry);
      for (const auto& [k, original] : carry.carried) {
        Unstored.placeholders.push_back(Placeholder{static_cast<uint32_t>(k), original});
      }
      LineLoaded = false;
    }
  }
  // The final CR of the edit call becomes the ^Z behind the text.
  --TextEnd;
  T()[TextEnd] = kCtrlZ;
  CursorOffset = static_cast<uint16_t>(std::min(CursorTextPos(), TextEnd) - kTextStart);
  Quiet = false;
  DisplayOn = 0xFF;
}

std::string EditorSaveImage(const EditorControl& record) {
  if (!record.TextPtr) return {};
  const auto* text = reinterpret_cast<const char*>(record.TextPtr);
  const Engine* e = record.BufferBlock.get();
  if (!e) return std::string(text, text + record.TextLength + 1);  // with its ^Z
  const Pos end = static_cast<Pos>(kTextStart + record.TextLength);
  const Engine::UnstoredLine& line = e->Unstored;
  const size_t at = line.at - kTextStart;
  if (!line.present || at > record.TextLength) {
    return e->FileBytes(kTextStart, end, e->placeholders.Within(kTextStart, end),
                        e->notes_format.ctrl_z);
  }
  // The text with the unstored line in place of the one it replaces.
  const size_t rest = at + line.replaces;  // behind the line's CR (or at its LF)
  const std::string whole(text, record.TextLength);
  std::string out = whole.substr(0, at) + line.text;
  std::vector<Placeholder> marks = e->placeholders.Within(kTextStart, line.at);
  for (const Placeholder& p : line.placeholders) {
    marks.push_back(Placeholder{static_cast<uint32_t>(at + p.offset), p.original});
  }
  // The last line's CR was the edit call's own, which is now the ^Z.
  if (rest <= record.TextLength) {
    out += static_cast<char>(kCR);
    for (Placeholder p : e->placeholders.Within(static_cast<Pos>(kTextStart + rest), end)) {
      p.offset += static_cast<uint32_t>(out.size());
      marks.push_back(p);
    }
    out += whole.substr(rest);
  }
  std::string bytes = ToFileForm(out, marks, e->notes_format);
  if (e->notes_format.ctrl_z) bytes += static_cast<char>(kCtrlZ);
  return bytes;
}

}  // namespace engine
