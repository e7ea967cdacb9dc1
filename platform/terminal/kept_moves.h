// The terminal's parameterised cursor moves, each formatted once and kept: the renderer
// weighs several moves for every changed cell to find the shortest, and formatting them
// anew each time was the larger part of the work of a typed key's update.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::terminal {

// A move of one parameter n; those with 0 <= n < kept are formatted once.
class KeptMoves {
 public:
  KeptMoves() = default;
  KeptMoves(std::function<std::string(int)> format, int kept)
      : format_(std::move(format)), kept_(format_ ? static_cast<size_t>(kept) : 0) {}

  explicit operator bool() const { return static_cast<bool>(format_); }

  // The move's bytes, valid until the next call for an n beyond those kept.
  // Weighed several times for every changed cell: the kept case is kept short.
  const std::string& operator()(int n) const {
    if (static_cast<size_t>(n) < kept_.size()) {
      const std::optional<std::string>& kept = kept_[static_cast<size_t>(n)];
      if (kept) [[likely]]
        return *kept;
    }
    return Format(n);
  }

 private:
  [[gnu::noinline]] const std::string& Format(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= kept_.size()) return other_ = format_(n);
    return kept_[static_cast<size_t>(n)].emplace(format_(n));
  }

  std::function<std::string(int)> format_;
  mutable std::vector<std::optional<std::string>> kept_;
  mutable std::string other_;
};

}  // namespace platform::terminal
