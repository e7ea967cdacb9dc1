// Shrinks a failing episode: fewer calls, fewer keys, no host changes, a shorter text,
// as long as the same check still fails.
#include <algorithm>

#include "tests/fuzz/fuzz_host.h"

namespace fuzz {

namespace {

class Shrinker {
 public:
  Shrinker(const CheckOptions& options, std::string check)
      : options_(options), check_(std::move(check)) {}

  // Runs a candidate; keeps it (returns true) when it fails the same check.
  bool Try(Episode candidate) {
    RunStats stats;
    const Fault fault = RunEpisode(candidate, options_, stats);
    if (fault.check != check_) return false;
    // Calls behind the failing one are never needed.
    if (fault.call >= 0 && static_cast<size_t>(fault.call) + 1 < candidate.calls.size()) {
      candidate.calls.resize(static_cast<size_t>(fault.call) + 1);
    }
    best_ = std::move(candidate);
    return true;
  }

  Episode& best() { return best_; }

  // Removes chunks of a sequence, halving the chunk size down to one element.
  template <class Get>
  bool ShrinkList(Get get) {
    bool changed = false;
    for (size_t chunk = std::max<size_t>(get(best_).size() / 2, 1);; chunk /= 2) {
      for (size_t at = 0; at < get(best_).size();) {
        Episode candidate = best_;
        auto& items = get(candidate);
        items.erase(items.begin() + static_cast<long>(at),
                    items.begin() + static_cast<long>(std::min(at + chunk, items.size())));
        if (Try(std::move(candidate))) {
          changed = true;
        } else {
          at += chunk;
        }
      }
      if (chunk == 1) break;
    }
    return changed;
  }

 private:
  const CheckOptions& options_;
  std::string check_;
  Episode best_;
};

// Whether every CR of the text is followed by LF and every LF follows a CR.
bool PairedLineEnds(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

Episode Minimise(const Episode& failing, const CheckOptions& options, const std::string& check) {
  Shrinker s(options, check);
  if (!s.Try(failing)) return failing;
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = s.ShrinkList([](Episode& e) -> std::vector<Call>& { return e.calls; });
    for (size_t i = 0; i < s.best().calls.size(); ++i) {
      changed |= s.ShrinkList([i](Episode& e) -> Keys& { return e.calls[i].keys; });
      Call plain = s.best().calls[i];
      plain.window.reset();
      plain.toggle_modes = 0;
      plain.cursor_offset = -1;
      plain.reload = false;
      const Call& now = s.best().calls[i];
      if (now.window || now.toggle_modes || now.cursor_offset >= 0 || now.reload) {
        Episode candidate = s.best();
        candidate.calls[i] = plain;
        changed |= s.Try(std::move(candidate));
      }
    }
    if (!s.best().errors.empty()) {
      changed |= s.ShrinkList([](Episode& e) -> std::vector<uint16_t>& { return e.errors; });
    }
    if (s.best().window.x1 != Window{}.x1 || s.best().window.y1 != Window{}.y1 ||
        s.best().window.x2 != Window{}.x2 || s.best().window.y2 != Window{}.y2) {
      Episode candidate = s.best();
      candidate.window = Window{};
      changed |= s.Try(std::move(candidate));
    }
    // The text: whole bytes away while the line ends stay paired.
    for (size_t chunk = std::max<size_t>(s.best().text.size() / 2, 1); !s.best().text.empty();
         chunk /= 2) {
      for (size_t at = 0; at < s.best().text.size();) {
        Episode candidate = s.best();
        candidate.text.erase(at, chunk);
        if (PairedLineEnds(candidate.text) && s.Try(std::move(candidate))) {
          changed = true;
        } else {
          at += chunk;
        }
      }
      // Long texts go by chunks only, or minimising would take minutes.
      if (chunk == 1 || (s.best().text.size() > 4000 && chunk < s.best().text.size() / 256)) break;
    }
    if (!changed) break;
  }
  return s.best();
}

}  // namespace fuzz
