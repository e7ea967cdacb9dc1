// Find, Find and replace, Find next and Restore line. A search runs over the stored text
// between FindFrom and FindLimit and never reads at or above FindLimit; replacements go
// through ReplaceText, so the block, the markers and the search range follow every one.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

constexpr uint8_t kCaseBit = 0x20;
constexpr uint8_t kClassLetter = 0x10;
constexpr uint8_t kClassDigit = 0x40;
constexpr uint8_t kSoundCodeMask = 0x0F;
constexpr unsigned kRestUnits = 100;  // one rest of the blinking question cursor
constexpr int kRestsPerPlace = 4;
// "Replace (Y/N): " with its Y and N flagged for the text attribute; 15 columns wide.
constexpr char kReplaceQuestion[] = "Replace (\xD9/\xCE): ";
constexpr int kQuestionColumns = 15;

// Character classes: bit 10h letter, 20h upper case, 40h digit, 80h blank; the low four
// bits are the sound code (letters by their sound group, digits 7, blank and punctuation
// 8, everything else 9).
constexpr std::array<uint8_t, 256> MakeCharClassTable() {
  constexpr char kLetterCodes[] = "01230120022455010623010202";  // A to Z
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    uint8_t v = 0x09;
    if (c == ' ') {
      v = 0x88;
    } else if (c >= '0' && c <= '9') {
      v = 0x47;
    } else if (c >= 'A' && c <= 'Z') {
      v = static_cast<uint8_t>(0x30 + kLetterCodes[c - 'A'] - '0');
    } else if (c >= 'a' && c <= 'z') {
      v = static_cast<uint8_t>(0x10 + kLetterCodes[c - 'a'] - '0');
    } else if (c > ' ' && c < 0x80) {
      v = 0x08;
    }
    table[c] = v;
  }
  return table;
}
constexpr std::array<uint8_t, 256> CharClassTable = MakeCharClassTable();

uint8_t SoundCode(uint8_t b) { return CharClassTable[b] & kSoundCodeMask; }
bool IsWordChar(uint8_t b) { return (CharClassTable[b] & (kClassLetter | kClassDigit)) != 0; }
// Equal, or differing only in case where the search byte is a letter.
bool SameIgnoringCase(uint8_t text, uint8_t wanted) {
  return text == wanted || ((text ^ wanted) == kCaseBit && (CharClassTable[wanted] & kClassLetter));
}

// A match: the bytes [first, end).
struct Match {
  Pos first;
  Pos end;
};

// One search string with its options over the range of the engine's FindState.
class Searcher {
 public:
  explicit Searcher(Engine& e)
      : e_(e),
        s_(e.prompt.FindBuf.chars.data()),
        n_(e.prompt.FindBuf.len),
        options_(e.find.FindOptions) {}

  bool Backwards() const { return (options_ & kFindBackwards) != 0; }
  // Where the cursor goes for a match, and where a search goes on after it.
  Pos Result(const Match& m) const { return Backwards() ? m.first : m.end; }

  // The next match from FindPos; FindPos becomes its first byte. Nothing: FindPos stays.
  std::optional<Match> Next() const {
    FindState& f = e_.find;
    const int p = f.FindPos;
    if (n_ == 0) return Match{f.FindPos, f.FindPos};
    std::optional<Match> m;
    if (Backwards()) {
      for (int c = p - 1; c >= f.FindFrom && !m; --c) m = MatchAt(c);
    } else {
      for (int c = p; c < f.FindLimit && !m; ++c) m = MatchAt(c);
    }
    if (m) f.FindPos = m->first;
    return m;
  }

 private:
  std::optional<Match> MatchAt(int c) const {
    const uint8_t* t = e_.T();
    // The cheap test first: the first byte, case aside.
    if (((t[c] ^ s_[0]) & ~kCaseBit) != 0) return std::nullopt;
    int end = 0;
    if (options_ & kFindSoundsLike) {
      if (!SoundsLike(c, &end)) return std::nullopt;
    } else {
      end = c + n_;
      if (end > e_.find.FindLimit) return std::nullopt;
      if (options_ & kFindIgnoreCase) {
        for (int i = 0; i < n_; ++i) {
          if (!SameIgnoringCase(t[c + i], s_[i])) return std::nullopt;
        }
      } else if (std::memcmp(t + c, s_, n_) != 0) {
        return std::nullopt;
      }
    }
    if ((options_ & (kFindWholeWord | kFindSoundsLike)) && !WholeWord(c, end)) {
      return std::nullopt;
    }
    return Match{static_cast<Pos>(c), static_cast<Pos>(end)};
  }

  // Sounds alike: the same first letter, then the same sequence of sound codes, where
  // code 0 and a repeat of the last code are passed over on both sides. A line end
  // bounds the match like the range's end: CR and LF share their sound code with other
  // control bytes, and a search string never holds them.
  bool SoundsLike(int c, int* end) const {
    const uint8_t* t = e_.T();
    const int limit = e_.find.FindLimit;
    if (c >= limit || !SameIgnoringCase(t[c], s_[0])) return false;
    uint8_t last = 0;
    int i = 1;
    int at = c + 1;
    auto counts = [&](uint8_t code) { return code != 0 && code != last; };
    auto bound = [&] { return at >= limit || t[at] == kCR || t[at] == kLF; };
    for (;;) {
      while (i < n_ && !counts(SoundCode(s_[i]))) ++i;
      while (!bound() && !counts(SoundCode(t[at]))) ++at;
      if (bound()) {
        if (i < n_) return false;
        *end = at;
        return true;
      }
      if (i >= n_) {
        *end = at;
        return true;
      }
      if (SoundCode(t[at]) != SoundCode(s_[i])) return false;
      last = SoundCode(s_[i]);
      ++i;
      ++at;
    }
  }

  bool WholeWord(int first, int end) const {
    const uint8_t* t = e_.T();
    if (end < e_.find.FindLimit && IsWordChar(t[end])) return false;
    if (first > e_.find.FindFrom && IsWordChar(t[first - 1])) return false;
    return true;
  }

  Engine& e_;
  const uint8_t* s_;
  int n_;
  uint8_t options_;
};

// ---- Positions of the running search that the text buffer does not track. Loading a
// line may split it and storing one trims its blanks; these carry a position along.

// After LoadLine split the current line: the break went in at the new line's CR.
void CarryThroughSplit(Engine& e, Pos& q) {
  const int split = e.text.CurLine + e.line.LineTextLen - 1;
  if (q > split) q = static_cast<Pos>(q + 2);
}

// StoreLine, moving q as the text under it moves; true when the text changed.
bool StoreLineCarrying(Engine& e, Pos& q) {
  if (!e.line.LineLoaded) return false;
  const int line = e.text.CurLine;
  const int old_len = e.line.LineTextLen;
  const int old_end = e.text.TextEnd;
  std::array<uint8_t, kLineCells> before{};
  std::memcpy(before.data(), e.T() + line, old_len);
  e.StoreLine();
  const int d = e.text.TextEnd - old_end;
  if (d == 0 && std::memcmp(before.data(), e.T() + line, old_len) == 0) return false;
  if (q >= line + old_len) {
    q = static_cast<Pos>(q + d);
  } else if (q >= line) {
    q = static_cast<Pos>(std::min(int(q), line + old_len + d - 1));  // onto the new CR
  }
  return true;
}

// A replacement can delete or widen a line start; those that name lines stay on one.
void ResyncLineStarts(Engine& e) {
  e.text.CurLine = e.text.LineStart(e.text.CurLine);
  e.text.TopLine = e.text.LineStart(e.text.TopLine);
  e.text.PrevPos1.line = e.text.LineStart(e.text.PrevPos1.line);
  e.text.PrevPos2.line = e.text.LineStart(e.text.PrevPos2.line);
}

// ---- The steps of a search.

void AskOptions(Engine& e) {
  e.ClearPrompt();
  e.Say("Options");
  e.InputString(e.prompt.OptionsBuf);
  e.SetCursor(e.window.WinLastCol, 0);  // the cursor waits there while the search runs
}

// The bit of an upper-case option letter; 0 for any other character.
uint8_t OptionBit(int letter) {
  switch (letter) {
    case 'W':
      return kFindWholeWord;
    case 'N':
      return kFindNoAsk;
    case 'U':
      return kFindIgnoreCase;
    case 'G':
      return kFindGlobal;
    case 'B':
      return kFindBackwards;
    case 'L':
      return kFindLocal;
    case 'S':
      return kFindSoundsLike;
    default:
      return 0;
  }
}

// Reads OptionsBuf into FindOptions, FindCount and the range; returns the start position.
Pos SetUp(Engine& e) {
  FindState& f = e.find;
  e.StoreLine();
  f.FindPos = e.CursorTextPos();
  f.FindCount = 0;
  f.FindLimit = static_cast<Pos>(e.text.TextEnd - 1);  // the final CR is not searched
  f.FindFrom = kTextStart;
  for (int i = 0; i < e.prompt.OptionsBuf.len; ++i) {
    const uint8_t c = e.prompt.OptionsBuf.chars[i];
    if (c >= '0' && c <= '9') {
      f.FindCount = static_cast<uint16_t>(f.FindCount * 10 + (c - '0'));
      continue;
    }
    const uint8_t bit = OptionBit(c >= 'a' && c <= 'z' ? c - kCaseBit : c);
    if (bit == kFindLocal) {
      f.FindOptions = static_cast<uint8_t>((f.FindOptions | kFindLocal) & ~kFindGlobal);
      f.FindFrom = e.blocks.BlockBegin;
      f.FindLimit = e.blocks.BlockEnd;
    } else {
      f.FindOptions |= bit;
    }
  }
  // Block marks come from the host too: never read outside the text.
  f.FindFrom = std::max(f.FindFrom, kTextStart);
  f.FindLimit = std::min(f.FindLimit, static_cast<Pos>(e.text.TextEnd - 1));
  if (f.FindCount <= 1) f.FindCount = 1;
  if (f.FindOptions & (kFindGlobal | kFindLocal)) {
    return (f.FindOptions & kFindBackwards) ? f.FindLimit : f.FindFrom;
  }
  return f.FindPos;
}

// The cursor to the match, the line stored and the window brought up to date. Storing a
// line can move text (trimmed blanks, a split long line); then the search runs again from
// `start`, carried along. Nothing: the match went away and none follows.
std::optional<Match> ShowMatch(Engine& e, const Searcher& s, Pos& start, Match m) {
  for (;;) {
    const Pos old_end = e.text.TextEnd;
    e.GotoText(s.Result(m));
    bool moved = false;
    if (e.text.TextEnd != old_end) {
      CarryThroughSplit(e, start);
      moved = true;
    }
    moved = StoreLineCarrying(e, start) || moved;
    if (!moved) break;
    e.find.FindPos = start;
    const std::optional<Match> again = s.Next();
    if (!again) return std::nullopt;
    m = *again;
  }
  e.UpdateScreen();
  return m;
}

// The key that answers the question. Until one arrives the cursor blinks between the
// match and the end of the question, resting (sleeping) between key tests.
uint8_t AwaitAnswer(Engine& e) {
  for (;;) {
    for (int place = 0; place < 2; ++place) {
      if (place == 0) {
        e.PlaceCursor();
      } else {
        e.SetCursor(kQuestionColumns, 0);
      }
      for (int rest = 0; rest < kRestsPerPlace; ++rest) {
        if (e.KeyAvailable()) {
          const uint8_t k = e.GetKey();
          // An extended key is one answer: its scan code must not answer the next one.
          if (k == 0 && e.loop.ScanPending) e.ReadKey();
          return k;
        }
        e.Delay(kRestUnits);
      }
    }
  }
}

// True: replace this match.
bool AskReplace(Engine& e) {
  e.ClearPrompt();
  e.SayFlagged(kReplaceQuestion);
  const uint8_t k = AwaitAnswer(e);
  e.CheckInterrupt(k);
  return k == 'Y' || k == 'y' || k == keys::Ctrl('Y');
}

// After a replacement: the position to go on from, and whether showing the changed line
// split it as too long behind that position, so that more text put there makes the
// same line too long again.
struct Replaced {
  Pos next;
  bool split_ahead = false;
};

// Replaces the match with ReplaceBuf.
Replaced Replace(Engine& e, const Searcher& s, const Match& m, bool shown) {
  e.SetModified();
  const int r = e.prompt.ReplaceBuf.len;
  const int grow = r - (m.end - m.first);
  // A replacement that does not fit ends the command with the cursor at its match.
  if (!shown && grow > 0 && e.text.TextEnd + grow > e.text.TextLimit) e.GotoText(s.Result(m));
  const std::string_view replacement(
      reinterpret_cast<const char*>(e.prompt.ReplaceBuf.chars.data()), static_cast<size_t>(r));
  ReplaceText(e, m.first, m.end - m.first, replacement);  // may abandon: out of space
  ResyncLineStarts(e);
  e.RedrawAll();
  Replaced done{s.Backwards() ? m.first : static_cast<Pos>(m.first + r)};
  if (!e.KeyAvailable()) {
    // Show the changed line; it is stored again at once, so no line stays loaded while
    // the text changes under it.
    const Pos old_end = e.text.TextEnd;
    e.EnsureLineLoaded();
    if (e.text.TextEnd != old_end) {
      const Pos before = done.next;
      CarryThroughSplit(e, done.next);
      done.split_ahead = done.next == before;
    }
    StoreLineCarrying(e, done.next);
  }
  return done;
}

// ---- Replace all at once. A replace of every match without questions, made match by
// match, loads and stores each matched line and lets the window follow each match. On a
// line that loading and storing leave as it is (CR LF at its end and no other CR, no NUL,
// TAB or blank before the CR, well within the line buffer) before and after its
// replacements, and with every cursor cell inside the window's columns, that changes
// nothing but the screen: then the replacements go into the text as one change of many
// edits and the window follows once, for the same text, cursor, count and undo step
// without a frame or a move of the whole text per match.

constexpr int kLongestQuickLine = 240;  // bytes before the CR; the buffer holds 248 cells

// The bytes of the line [start, cr) stay as they are when loaded and stored.
bool KeptByLoadAndStore(std::string_view line) {
  if (line.size() > kLongestQuickLine || (!line.empty() && line.back() == ' ')) return false;
  return line.find_first_of(std::string_view("\r\n\t\0", 4)) == std::string_view::npos;
}

struct QuickLine {
  Pos start = 0;
  Pos cr = 0;
  std::string replaced;  // the line as its replacements leave it, without the CR
};

// The matches on the line [line.start, line.cr) from `first` on replaced in
// line.replaced; false when the line or a cursor cell on it rules the quick way out.
bool ReplaceOnLine(Engine& e, const std::vector<Match>& matches, size_t& k, QuickLine& line,
                   std::string_view replacement) {
  const std::string_view old = e.text.Bytes(line.start, line.cr);
  if (!KeptByLoadAndStore(old)) return false;
  const int left = e.window.HScroll;
  const int width = std::max<int>(e.window.WinLastCol, 1);
  auto in_window = [&](size_t cell) { return int(cell) >= left && int(cell) < left + width; };
  size_t taken = 0;  // bytes of `old` in line.replaced
  for (; k < matches.size() && matches[k].first < line.cr; ++k) {
    const size_t first = matches[k].first - line.start;
    const size_t end = matches[k].end - line.start;
    line.replaced.append(old.substr(taken, first - taken));
    if (!in_window(line.replaced.size() + end - first)) return false;  // the match's cell
    line.replaced.append(replacement);
    if (!in_window(line.replaced.size())) return false;  // the cursor after it
    taken = end;
  }
  line.replaced.append(old.substr(taken));
  return KeptByLoadAndStore(line.replaced);
}

// Every match from `pos` on, each search going on behind the match before it.
std::vector<Match> AllMatches(Engine& e, const Searcher& s, Pos pos) {
  std::vector<Match> matches;
  FindState& f = e.find;
  f.FindPos = pos;
  while (const std::optional<Match> m = s.Next()) {
    matches.push_back(*m);
    f.FindPos = m->end;
  }
  f.FindPos = pos;
  return matches;
}

// The edits that replace the matches, each at its place in the text the ones before it
// leave, and in `top` the top line the window follows them to; nothing when a matched
// line rules the quick way out.
std::optional<std::vector<TextEdit>> QuickEdits(Engine& e, const std::vector<Match>& matches,
                                                std::string_view replacement, Pos& top) {
  const int growth = static_cast<int>(replacement.size()) - e.prompt.FindBuf.len;
  std::vector<TextEdit> edits;
  edits.reserve(matches.size());
  for (size_t k = 0; k < matches.size();) {
    QuickLine line{e.text.LineStart(matches[k].first), matches[k].first, {}};
    top = e.FollowedTopLine(top, line.start);
    while (e.At(line.cr) != kLF) ++line.cr;  // a line ends in LF before TextEnd
    if (line.cr == line.start || e.At(--line.cr) != kCR) return {};
    const size_t first = k;
    if (!ReplaceOnLine(e, matches, k, line, replacement)) return {};
    for (size_t i = first; i < k; ++i) {
      const auto at = static_cast<Pos>(matches[i].first + growth * static_cast<int>(i));
      edits.push_back({at, matches[i].end - matches[i].first, replacement});
    }
  }
  return edits;
}

// The replacements of every match from `pos` on, made as one change when the quick way
// gives what match by match would; the position to go on from, or nothing (no match, or
// match by match it is).
std::optional<Pos> ReplaceAllAtOnce(Engine& e, const Searcher& s, Pos pos) {
  constexpr uint8_t kQuickOptions = kFindReplace | kFindNoAsk | kFindGlobal | kFindIgnoreCase;
  const uint8_t options = e.find.FindOptions;
  if ((options & ~kQuickOptions) != 0 || (options & kFindGlobal) == 0) return {};
  const std::string_view replacement(
      reinterpret_cast<const char*>(e.prompt.ReplaceBuf.chars.data()), e.prompt.ReplaceBuf.len);
  if (e.prompt.FindBuf.len == 0 || !KeptByLoadAndStore(replacement)) return {};
  const std::vector<Match> matches = AllMatches(e, s, pos);
  if (matches.empty()) return {};
  Pos top = e.text.TopLine;
  const std::optional<std::vector<TextEdit>> edits = QuickEdits(e, matches, replacement, top);
  if (!edits) return {};
  const int growth = static_cast<int>(replacement.size()) - e.prompt.FindBuf.len;
  const int grown_end = e.text.TextEnd + std::max(0, growth * static_cast<int>(edits->size()));
  // The warning or the end of room comes at its match, match by match.
  if (e.text.SpaceFor(grown_end).kind != SpaceLeft::Kind::Plenty) return {};
  e.SetModified();
  e.text.TopLine = top;
  e.text.ReplaceAll(*edits, e.CursorNow());
  ResyncLineStarts(e);
  e.RedrawAll();
  return static_cast<Pos>(edits->back().at + replacement.size());
}

void EndAfterFailure(Engine& e, bool global) {
  e.GotoText(e.find.FindPos);  // GotoText holds it inside the text
  if (global) return;
  e.BeginMessage();
  e.SayMsg("Search string not found");
  e.WaitEsc();
}

// Steps B to F: set up, then search, show, ask and replace until done.
void RunSearch(Engine& e) {
  FindState& f = e.find;
  Pos pos = SetUp(e);
  const Searcher s(e);
  const bool global = (f.FindOptions & (kFindGlobal | kFindLocal)) != 0;
  const bool replace = (f.FindOptions & kFindReplace) != 0;
  const bool no_ask = (f.FindOptions & kFindNoAsk) != 0;
  // Replaced without questions, match by match too, the result is shown once, at the end.
  struct FramesHeld {
    platform::Pc& pc;
    explicit FramesHeld(platform::Pc& p, bool hold) : pc(p) { pc.HoldFrames(hold); }
    ~FramesHeld() { pc.HoldFrames(false); }
  } held(e.pc, replace && no_ask);
  if (replace && no_ask) {
    if (const std::optional<Pos> next = ReplaceAllAtOnce(e, s, pos)) pos = *next;
  }
  for (;;) {
    f.FindPos = pos;
    std::optional<Match> m = s.Next();
    bool shown = false;
    if (m && replace && !(no_ask && e.KeyAvailable())) {
      m = ShowMatch(e, s, pos, *m);
      shown = true;
    }
    if (!m) {
      EndAfterFailure(e, global);
      return;
    }
    bool split_ahead = false;
    if (replace && (no_ask || AskReplace(e))) {
      const Replaced done = Replace(e, s, *m, shown);
      pos = done.next;
      split_ahead = done.split_ahead;
    } else {
      pos = s.Result(*m);
    }
    // An empty match does not advance: repeating it would never end. Repeated by the
    // count without the question, it grows its line in place; once that line was split
    // as too long behind the insertion point, going on would stop at the split's message
    // every few replacements, which only Esc takes away, up to thousands of times.
    const bool empty = m->first == m->end;
    const bool last = global ? empty : --f.FindCount == 0 || (empty && no_ask && split_ahead);
    if (last) {
      f.FindPos = pos;
      e.GotoText(pos);
      return;
    }
  }
}

}  // namespace

void RestoreLine(Engine& e) {
  e.SetModified();
  e.LoadCurrentLine();  // the text still holds the line as it was when it was loaded
  e.RedrawLine();
}

void Find(Engine& e) {
  e.BeginMessage();
  e.Say("Find");
  e.InputString(e.prompt.FindBuf);
  AskOptions(e);
  e.find.FindOptions = 0;
  RunSearch(e);
}

void FindReplace(Engine& e) {
  e.BeginMessage();
  e.Say("Find");
  e.InputString(e.prompt.FindBuf);
  e.ClearPrompt();
  e.Say("Replace with");
  e.InputString(e.prompt.ReplaceBuf);
  AskOptions(e);
  e.find.FindOptions = kFindReplace;
  RunSearch(e);
}

void FindNext(Engine& e) {
  if (!e.KeyAvailable()) e.ShowPrefix();  // its keys, as a pending prefix is shown
  RunSearch(e);
}

}  // namespace engine
