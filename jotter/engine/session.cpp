// Handing the session state that lives only inside the engine (the top line, the
// markers, the prompts' answers) out to the host and taking it back, between edit calls.
#include <algorithm>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

// Stored as a distance from the text's first byte; a position at or before kTextStart gives 0.
uint16_t ToOffset(Pos p) { return static_cast<uint16_t>(p > kTextStart ? p - kTextStart : 0); }

// Text beyond buffer.max is cut: with a max of 30, 40 characters keep their first 30 and the zero
// goes to chars[30]. The length set here is what InputString later shows as the earlier answer.
void SetPrompt(PromptBuffer& buffer, const std::string& text) {
  buffer.len = static_cast<uint8_t>(std::min<size_t>(text.size(), buffer.max));
  std::copy_n(text.begin(), buffer.len, buffer.chars.begin());
  buffer.chars[buffer.len] = 0;
}

}  // namespace

// Without an engine the caller gets a default-constructed session.
EditorSession EditorGetSession(const EditorControl& record) {
  EditorSession session;
  const Engine* e = record.BufferBlock.get();
  if (!e) return session;
  session.TopLine = ToOffset(e->text.TopLine);
  session.HScroll = e->window.HScroll;
  std::transform(e->blocks.Marker.begin(), e->blocks.Marker.end(), session.Markers.begin(),
                 ToOffset);
  session.Find = e->prompt.FindBuf.str();
  session.Replace = e->prompt.ReplaceBuf.str();
  session.Options = e->prompt.OptionsBuf.str();
  session.FindOptions = e->find.FindOptions;
  return session;
}

void EditorSetSession(EditorControl& record, const EditorSession& session) {
  Engine* e = record.BufferBlock.get();
  if (!e) return;
  const auto inside = [&](uint16_t offset) { return offset <= record.TextLength; };
  const uint8_t* text = e->T() + kTextStart;
  // Rows are drawn from TopLine as a line start, so an offset is taken only at 0 or just after an
  // LF. In "ab\r\ncd", 4 is accepted and 3 leaves TopLine unchanged. Testing for 0 first avoids
  // reading before the text.
  if (inside(session.TopLine) && (session.TopLine == 0 || text[session.TopLine - 1] == kLF)) {
    e->text.TopLine = static_cast<Pos>(kTextStart + session.TopLine);
  }
  e->window.HScroll = std::min<uint8_t>(session.HScroll, kLastCursorCell);
  for (size_t i = 0; i < session.Markers.size(); ++i) {
    // A marker may stand at the very end of the text; one beyond it keeps its present position.
    if (inside(session.Markers[i])) {
      e->blocks.Marker[i] = static_cast<Pos>(kTextStart + session.Markers[i]);
    }
  }
  SetPrompt(e->prompt.FindBuf, session.Find);
  SetPrompt(e->prompt.ReplaceBuf, session.Replace);
  SetPrompt(e->prompt.OptionsBuf, session.Options);
  e->find.FindOptions = session.FindOptions;
}

}  // namespace engine
