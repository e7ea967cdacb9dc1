// Set-up shared by the engine benchmarks: a text loaded into an editor instance, the state
// the command loop gives the engine when an edit call starts, and a stopwatch.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"

namespace bench {

// The exit key table the application hands the editor: F10 only.
inline constexpr uint8_t kExitKeys[] = {2, 0x00, 0x44, 0};

// Loads the text into the record's editor through a scratch file, as notes are loaded,
// and resets the editor for a first edit call.
inline void LoadText(engine::EditorControl& record, const std::string& text) {
  char path[] = "/tmp/qv_bench_XXXXXX.txt";  // an extension, or the default one is added
  const int fd = mkstemps(path, 4);
  if (fd >= 0) close(fd);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  engine::EditorLoadFile(record, path);
  unlink(path);
  engine::EditorReset(record);
}

// As the command loop starts an edit call: a CR LF closes the text, the word delimiters
// are set and the window is laid out.
inline void BeginEditCall(engine::Engine& e) {
  e.T()[e.text.TextEnd] = engine::kCR;
  e.T()[e.text.TextEnd + 1] = engine::kLF;
  ++e.text.TextEnd;
  e.UseWordDelimiters();
  e.LayoutWindow();
}

// Lines of words, `bytes` long with its last CR LF; the first `matches` lines hold one
// "cat" each. No word sounds like "tango" and none is spelt so.
inline std::string CatsText(size_t bytes, int matches) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n) {
    text += "line " + std::to_string(n) + " of the benchmark text with " +
            (n < matches ? "a cat" : "a dog") + " in it\r\n";
  }
  text.resize(bytes - 2);
  return text + "\r\n";
}

// A prompt's answer, as InputString leaves it.
inline void SetPromptBuffer(engine::PromptBuffer& buffer, const std::string& value) {
  buffer.len = static_cast<uint8_t>(value.size());
  std::memcpy(buffer.chars.data(), value.data(), value.size());
  buffer.chars[buffer.len] = 0;
}

// The wall-clock seconds the work takes.
template <class F>
double Seconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
