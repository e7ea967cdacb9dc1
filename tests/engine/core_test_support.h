// Helpers for the host interface, text buffer and window follow tests: an engine put
// into the state of a running edit call so that primitives can be called directly, line
// positions of a text, and a log of what the prompt line showed while keys were awaited.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {

// The prompt line each time it changed while the engine waited for a key. Install
// before Init (it is the idle hook).
using PromptLog = PromptWatch;

// Text lines "L01\r\n" ... of the given count.
inline std::string CountedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += (i < 10 ? "L0" : "L") + std::to_string(i) + "\r\n";
  }
  return text;
}

// Loads the text, runs one edit call (which lays the window out) and leaves the engine
// as an edit call holds it: the text followed by CR LF, TextEnd on that LF, no line
// loaded, cursor on the first line.
inline engine::Engine& DirectEngine(EngineHost& host, const std::string& text) {
  host.Load(text);
  host.Run();
  engine::Engine& e = host.E();
  e.At(e.text.TextEnd) = engine::kCR;
  e.At(e.text.TextEnd + 1) = engine::kLF;
  e.text.TextEnd = static_cast<engine::Pos>(e.text.TextEnd + 1);
  e.line.LineLoaded = false;
  e.prompt.MessageShown = false;
  e.text.CurLine = e.text.TopLine = engine::kTextStart;
  e.line.Cursor = 0;
  e.window.HScroll = 0;
  return e;
}

// The position of the start of line `index` (0-based) of a text.
inline engine::Pos LinePos(const std::string& text, int index) {
  size_t at = 0;
  for (int i = 0; i < index; ++i) at = text.find('\n', at) + 1;
  return static_cast<engine::Pos>(engine::kTextStart + at);
}

// The line buffer's cells from 0 to `count` - 1, fillers as '~'.
inline std::string Cells(const engine::Engine& e, int count) {
  std::string out;
  for (int c = 0; c < count; ++c) out += e.line.LB[c] == engine::kFiller ? '~' : char(e.line.LB[c]);
  return out;
}

}  // namespace engine_test
