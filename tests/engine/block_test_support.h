// Helpers for the block tests: a record of what the prompt line showed while the engine
// waited for keys, and texts of a chosen size.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace engine_test {

// Installs an idle hook (before Init) that keeps each new content of the prompt line, so
// a test can see questions and messages that later redraws wipe out.
class PromptWatch {
 public:
  explicit PromptWatch(EngineHost& host) : host_(host) {
    host.idle_hook = [this](uint16_t, uint16_t) { Look(); };
  }
  PromptWatch(const PromptWatch&) = delete;
  PromptWatch& operator=(const PromptWatch&) = delete;

  // True when some prompt line shown contained the text.
  bool Saw(const std::string& text) const {
    for (const std::string& line : seen_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // True when a prompt line with `later` was shown after one with `first`.
  bool SawInOrder(const std::string& first, const std::string& later) const {
    size_t i = 0;
    while (i < seen_.size() && seen_[i].find(first) == std::string::npos) ++i;
    for (++i; i < seen_.size(); ++i) {
      if (seen_[i].find(later) != std::string::npos) return true;
    }
    return false;
  }
  std::string All() const {
    std::string out;
    for (const std::string& line : seen_) out += "[" + line + "]\n";
    return out;
  }

 private:
  void Look() {
    if (!host_.record.BufferBlock) return;
    std::string line = host_.WindowRow(0);
    line.erase(line.find_last_not_of(' ') + 1);
    if (seen_.empty() || seen_.back() != line) seen_.push_back(line);
  }

  EngineHost& host_;
  std::vector<std::string> seen_;
};

// Lines "line 00001 ....\r\n" until the text has the given size.
inline std::string TextOfSize(size_t size) {
  std::string text;
  int n = 0;
  while (text.size() < size) {
    std::string line = "line " + std::to_string(++n) + " the quick brown fox jumps\r\n";
    text += line;
  }
  text.resize(size);
  return text;
}

// The buffer size that leaves exactly `free_bytes` free during an edit call of a text of
// `text_size` bytes (the call appends CR LF; the limit is one below the buffer size).
inline uint16_t BufferLeaving(size_t text_size, size_t free_bytes) {
  return static_cast<uint16_t>(engine::kTextStart + text_size + 2 + free_bytes);
}

}  // namespace engine_test
