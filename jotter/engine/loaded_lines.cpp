// Matching a text's lines with the loaded file's, and giving the matched ones their end
// blanks back.
#include "jotter/engine/loaded_lines.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Gives lines back the spaces lost at their ends, by pairing the text's lines with the loaded ones
// and copying the missing tails across. SplitLines cuts both texts into views, Matcher pairs them
// by recursion on ever smaller gaps, and WithLoadedBlanks rebuilds the text from the pairs while
// shifting the placeholder offsets. The views own nothing, so both texts must outlive the
// matching. Only spaces count as blanks; a tab at a line's end stays part of the line.
std::string_view WithoutEndBlanks(std::string_view line) {
  const size_t last = line.find_last_not_of(' ');
  return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// One side's stretch of lines [from, to).
struct Stretch {
  size_t from, to;
  bool Empty() const { return from >= to; }
};

// Good for one run: Run moves the result out, and lines_ refers to the caller's vector.
class Matcher {
 public:
  Matcher(const std::vector<std::string_view>& lines, const std::vector<std::string_view>& loaded)
      : lines_(lines), keys_(loaded.size()), match_(lines.size(), -1) {
    std::transform(loaded.begin(), loaded.end(), keys_.begin(), WithoutEndBlanks);
  }

  std::vector<int> Run() {
    Match({0, lines_.size()}, {0, keys_.size()});
    return std::move(match_);
  }

 private:
  // Only the loaded side is stripped, so a text line that still ends in a space matches nothing.
  bool Same(size_t line, size_t key) const { return lines_[line] == keys_[key]; }

  void Pair(size_t line, size_t key) { match_[line] = static_cast<int>(key); }

  // The common start and end, then the lines unique to both sides as anchors, and the
  // gaps between the anchors in turn.
  void Match(Stretch a, Stretch b) {
    while (!a.Empty() && !b.Empty() && Same(a.from, b.from)) Pair(a.from++, b.from++);
    while (!a.Empty() && !b.Empty() && Same(a.to - 1, b.to - 1)) Pair(--a.to, --b.to);
    if (a.Empty() || b.Empty()) return;
    const std::vector<std::pair<size_t, size_t>> anchors = Anchors(a, b);
    for (const auto& [line, key] : anchors) {
      Match({a.from, line}, {b.from, key});
      Pair(line, key);
      a.from = line + 1;
      b.from = key + 1;
    }
    // By now a and b span the gap after the last anchor. Without anchors they are unchanged and
    // another call would recurse forever, so their lines keep -1.
    if (!anchors.empty()) Match(a, b);
  }

  // The lines that stand once in each stretch, as (line, key) pairs in the order of
  // both: the longest run whose keys ascend as the lines do.
  std::vector<std::pair<size_t, size_t>> Anchors(Stretch a, Stretch b) const {
    struct Seen {
      int in_lines = 0, in_keys = 0;
      size_t line = 0, key = 0;
    };
    std::unordered_map<std::string_view, Seen> seen;
    for (size_t i = a.from; i < a.to; ++i) {
      Seen& s = seen[lines_[i]];
      ++s.in_lines;
      s.line = i;
    }
    for (size_t j = b.from; j < b.to; ++j) {
      const auto found = seen.find(keys_[j]);
      if (found == seen.end()) continue;
      ++found->second.in_keys;
      found->second.key = j;
    }
    std::vector<std::pair<size_t, size_t>> unique;
    for (const auto& [text, s] : seen) {
      if (s.in_lines == 1 && s.in_keys == 1) unique.emplace_back(s.line, s.key);
    }
    // The map yields entries in no set order; sorting by line leaves only the keys to check.
    std::sort(unique.begin(), unique.end());
    return LongestAscending(unique);
  }

  // Patience sorting: the longest subsequence whose keys ascend.
  static std::vector<std::pair<size_t, size_t>> LongestAscending(
      const std::vector<std::pair<size_t, size_t>>& pairs) {
    std::vector<size_t> tops;  // per pile, the index of the pair on top
    std::vector<int> below(pairs.size(), -1);
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto pile =
          std::lower_bound(tops.begin(), tops.end(), pairs[i].second,
                           [&](size_t top, size_t key) { return pairs[top].second < key; });
      // The pile to the left has a smaller key on top, so this pair can follow it. With keys 3, 1,
      // 2, the 1 replaces 3, the 2 opens a second pile above 1, and the run is 1, 2.
      if (pile != tops.begin()) below[i] = static_cast<int>(*(pile - 1));
      if (pile == tops.end()) {
        tops.push_back(i);
      } else {
        *pile = i;
      }
    }
    std::vector<std::pair<size_t, size_t>> run;
    for (int i = tops.empty() ? -1 : static_cast<int>(tops.back()); i >= 0; i = below[i]) {
      run.push_back(pairs[static_cast<size_t>(i)]);
    }
    std::reverse(run.begin(), run.end());
    return run;
  }

  const std::vector<std::string_view>& lines_;
  std::vector<std::string_view> keys_;
  std::vector<int> match_;
};

}  // namespace

std::vector<int> MatchLoadedLines(const std::vector<std::string_view>& lines,
                                  const std::vector<std::string_view>& loaded) {
  return Matcher(lines, loaded).Run();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final CR LF adds no empty last line: "a" and "a\r\n" both give one line.
  while (!text.empty()) {
    const size_t end = text.find(kLineEnd);
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

bool EndsALineInBlanks(std::string_view text) {
  for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1)) {
    if (cr > 0 && text[cr - 1] == ' ' && text.substr(cr).starts_with(kLineEnd)) return true;
  }
  return text.ends_with(' ');
}

std::string WithLoadedBlanks(std::string_view text, std::string_view loaded,
                             std::vector<Placeholder>& placeholders, size_t room) {
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::vector<std::string_view> loaded_lines = SplitLines(loaded);
  const std::vector<int> match = MatchLoadedLines(lines, loaded_lines);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  auto next = placeholders.begin();
  uint32_t added = 0;  // blanks given back so far
  for (size_t i = 0; i < lines.size(); ++i) {
    // Works only because each line is a view into text itself.
    const auto start = static_cast<uint32_t>(lines[i].data() - text.data());
    for (; next != placeholders.end() && next->offset < start; ++next) next->offset += added;
    out += lines[i];
    // A matched line equals the loaded one up to its end blanks, so the rest is exactly those
    // blanks.
    const std::string_view blanks =
        match[i] >= 0 ? loaded_lines[static_cast<size_t>(match[i])].substr(lines[i].size())
                      : std::string_view();
    if (!blanks.empty() && added + blanks.size() <= room) {
      out += blanks;
      // Offsets inside this line move before added grows, since its new blanks come after them.
      // This needs placeholders in ascending order. If "ab" regains two blanks in "ab\r\ncd", an
      // offset of 4 becomes 6.
      for (; next != placeholders.end() && next->offset < start + lines[i].size(); ++next) {
        next->offset += added;
      }
      added += static_cast<uint32_t>(blanks.size());
    }
    // Tells a last line with a line end from one without, which SplitLines does not.
    if (start + lines[i].size() < text.size()) out += kLineEnd;
  }
  for (; next != placeholders.end(); ++next) next->offset += added;
  return out;
}

}  // namespace engine
