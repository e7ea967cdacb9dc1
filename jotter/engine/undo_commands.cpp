// The engine's side of the undo history: steps bracketed by the command loop, the line
// buffer's changes taken in as the history needs them, and the Undo and Redo commands,
// which show what the text reports (the bell for nothing to take back, the cursor where
// the step was, the warning when little room is left).
#include <algorithm>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

void Engine::BeginUndoStep(StepKind kind) {
  UndoHistory& history = text.undo;
  if (history.ContinuesStep(kind, text.CurLine, pc.backend().MonotonicMs())) return;
  EndUndoStep();
  history.BeginStep(kind, CursorNow());
}

void Engine::EndUndoStep() {
  SyncLineToHistory();
  text.undo.EndStep(CursorNow());
}

void Engine::SyncLineToHistory() {
  if (line.LineLoaded) SyncLineToHistory(LineAsStored(*this).View());
}

void Engine::SyncLineToHistory(std::string_view stored) {
  if (!line.LineLoaded) return;
  text.undo.SyncLine(
      text.CurLine, stored,
      text.placeholders.Carried(text.CurLine, line.LB.data(), LastNonBlank() + 1, kFiller),
      CursorNow());
}

void Engine::LineLoadedForHistory(bool reload) {
  const Pos from = text.CurLine;
  const auto to = static_cast<Pos>(from + line.LineTextLen);
  text.undo.AfterLoad(from, text.Bytes(from, to), text.placeholders.Within(from, to), reload,
                      CursorNow());
}

namespace {

void PlaceCursor(Engine& e, CursorPlace place) {
  const Pos last = std::max<Pos>(static_cast<Pos>(e.text.TextEnd - 1), kTextStart);
  e.text.CurLine = e.text.LineStart(std::clamp(place.line, kTextStart, last));
  e.line.Cursor = std::min<uint16_t>(place.cell, kLastCursorCell);
  e.prompt.StatusValid = false;
  e.ScrollH();
  e.ScrollV();
  e.EnsureLineLoaded();
}

// The bell says when there was nothing to take or nobody could see a change.
void TakeStep(Engine& e, bool undo) {
  e.StoreLine();  // the line's changes are in the history already: now the text has them
  const Pos old_end = e.text.TextEnd;
  const UndoReport report = e.text.TakeStep(undo);
  if (report.nothing) return e.Beep();
  e.RedrawAll();
  if (!report.place) return e.Beep();
  e.SetModified();
  PlaceCursor(e, *report.place);
  if (e.text.TextEnd > old_end) e.SaySpace(e.text.SpaceFor(e.text.TextEnd));
}

}  // namespace

void UndoChange(Engine& e) { TakeStep(e, true); }
void RedoChange(Engine& e) { TakeStep(e, false); }

}  // namespace engine
