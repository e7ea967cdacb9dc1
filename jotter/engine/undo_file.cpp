// The undo history as bytes, so that the next run on the same text can take back what
// this one did: steps oldest first, each with its changes, bytes, placeholders and cursor
// places, behind a header that names the text they lead to and ahead of a checksum of it
// all. Reading trusts nothing: counts are checked against the bytes there are, and every
// change is walked against the text's length, so a damaged or foreign file is refused
// whole and never reaches the text.
#include <cstring>

#include "jotter/engine/undo.h"
#include "platform/system/byte_hash.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "jotter-undo 1\n";
constexpr size_t kChecksumBytes = 8;
// The call's own CR LF behind the text: a change of an edit call may reach them.
constexpr int kEditCallTail = 2;

uint64_t Checksum(std::string_view bytes) { return platform::HashBytes(bytes); }

template <class Number>
void Put(std::string& out, Number value) {
  for (size_t i = 0; i < sizeof(Number); ++i) {
    out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
  }
}

void PutBytes(std::string& out, std::string_view bytes) {
  Put<uint32_t>(out, static_cast<uint32_t>(bytes.size()));
  out += bytes;
}

void PutPlace(std::string& out, const CursorPlace& place) {
  Put<uint16_t>(out, place.line);
  Put<uint16_t>(out, place.cell);
}

}  // namespace

// Little-endian numbers and counted strings out of a byte range; once a read fails every
// later one fails too.
class UndoHistory::ImageReader {
 public:
  explicit ImageReader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  template <class Number>
  Number Get() {
    if (!Has(sizeof(Number))) return Number{};
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) {
      value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
    }
    return static_cast<Number>(value);
  }
  std::string_view Bytes() {
    const auto size = Get<uint32_t>();
    if (!Has(size)) return {};
    const std::string_view view = bytes_.substr(at_, size);
    at_ += size;
    return view;
  }
  // A count of items of at least item_bytes each: never more than the bytes left hold.
  uint32_t Count(size_t item_bytes) {
    const auto count = Get<uint32_t>();
    if (ok_ && static_cast<uint64_t>(count) * item_bytes <= bytes_.size() - at_) return count;
    ok_ = false;
    return 0;
  }
  CursorPlace Place() {
    CursorPlace place;
    place.line = Get<uint16_t>();
    place.cell = Get<uint16_t>();
    return place;
  }

 private:
  bool Has(uint64_t count) {
    if (ok_ && count <= bytes_.size() - at_) return true;
    ok_ = false;
    return false;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

void UndoHistory::PutStep(std::string& out, const Step& step) {
  Put<uint8_t>(out, step.visible ? 1 : 0);
  PutPlace(out, step.before);
  PutPlace(out, step.after);
  Put<uint32_t>(out, static_cast<uint32_t>(step.changes.size()));
  for (const Change& c : step.changes) {
    Put<uint16_t>(out, c.at);
    Put<uint16_t>(out, c.removed);
    Put<uint16_t>(out, c.inserted);
    Put<uint32_t>(out, c.offset);
  }
  PutBytes(out, step.bytes);
  Put<uint32_t>(out, static_cast<uint32_t>(step.kept.size()));
  for (const Kept& k : step.kept) {
    Put<uint32_t>(out, k.change);
    Put<uint8_t>(out, k.inserted ? 1 : 0);
    Put<uint32_t>(out, static_cast<uint32_t>(k.placeholders.size()));
    for (const Placeholder& p : k.placeholders) {
      Put<uint32_t>(out, p.offset);
      PutBytes(out, p.original);
    }
  }
}

std::string UndoHistory::Image(std::string_view text, size_t limit) const {
  std::string head(kMagic);
  Put<uint64_t>(head, Checksum(text));
  Put<uint32_t>(head, static_cast<uint32_t>(text.size()));
  // The newest steps that fit, as the memory bound keeps them: the steps to do again
  // (the next one first), then the done ones, the last one first.
  std::vector<std::string> redo, undo;
  size_t size = head.size() + 1 + 2 * sizeof(uint32_t) + kChecksumBytes;
  bool all = true;
  auto take = [&](const Step& step, std::vector<std::string>& into) {
    std::string bytes;
    PutStep(bytes, step);
    if (!all || size + bytes.size() > limit) return void(all = false);
    size += bytes.size();
    into.push_back(std::move(bytes));
  };
  for (auto s = undone_.rbegin(); s != undone_.rend(); ++s) take(*s, redo);
  all = true;
  for (auto s = done_.rbegin(); s != done_.rend(); ++s) take(*s, undo);
  std::string out = std::move(head);
  Put<uint8_t>(out, reaches_start_ && all ? 1 : 0);
  Put<uint32_t>(out, static_cast<uint32_t>(undo.size()));
  Put<uint32_t>(out, static_cast<uint32_t>(redo.size()));
  for (auto s = undo.rbegin(); s != undo.rend(); ++s) out += *s;
  for (auto s = redo.rbegin(); s != redo.rend(); ++s) out += *s;
  Put<uint64_t>(out, Checksum(out));
  return out;
}

bool UndoHistory::ReadStep(ImageReader& in, Step& step) {
  step.visible = in.Get<uint8_t>() != 0;
  step.before = in.Place();
  step.after = in.Place();
  constexpr size_t kChangeBytes = 10, kKeptBytes = 9, kPlaceholderBytes = 8;
  step.changes.resize(in.Count(kChangeBytes));
  for (Change& c : step.changes) {
    c.at = in.Get<uint16_t>();
    c.removed = in.Get<uint16_t>();
    c.inserted = in.Get<uint16_t>();
    c.offset = in.Get<uint32_t>();
  }
  step.bytes = in.Bytes();
  for (const Change& c : step.changes) {
    if (uint64_t{c.offset} + c.removed + c.inserted > step.bytes.size()) return false;
  }
  step.kept.resize(in.Count(kKeptBytes));
  for (Kept& k : step.kept) {
    k.change = in.Get<uint32_t>();
    k.inserted = in.Get<uint8_t>() != 0;
    k.placeholders.resize(in.Count(kPlaceholderBytes));
    if (k.change >= step.changes.size()) return false;
    const Change& c = step.changes[k.change];
    for (Placeholder& p : k.placeholders) {
      p.offset = in.Get<uint32_t>();
      p.original = in.Bytes();
      if (p.offset >= (k.inserted ? c.inserted : c.removed)) return false;
    }
  }
  return in.ok();
}

namespace {

// Walks one step's changes over a text of `length` bytes (undo: back, last change first;
// redo: forward): false when one would reach outside the text. Whether a step still has
// room is for Undo to tell when it is taken, as for any step.
template <class Changes>
bool Walk(const Changes& changes, bool undo, long& length) {
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto& c = changes[undo ? changes.size() - 1 - i : i];
    const long at = static_cast<long>(c.at) - kTextStart;
    const long there = undo ? c.inserted : c.removed;
    if (at < 0 || at + there > length + kEditCallTail) return false;
    length += undo ? c.removed - c.inserted : c.inserted - c.removed;
    if (length < 0) return false;
  }
  return true;
}

}  // namespace

bool UndoHistory::TakeImage(std::string_view bytes, std::string_view text) {
  if (bytes.size() < kMagic.size() + kChecksumBytes || bytes.substr(0, kMagic.size()) != kMagic) {
    return false;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  ImageReader sum(bytes.substr(body.size()));
  if (sum.Get<uint64_t>() != Checksum(body)) return false;
  ImageReader in(body.substr(kMagic.size()));
  if (in.Get<uint64_t>() != Checksum(text) || in.Get<uint32_t>() != text.size()) return false;
  const bool reaches_start = in.Get<uint8_t>() != 0;
  constexpr size_t kStepBytes = 21;
  std::deque<Step> done(in.Count(kStepBytes));
  std::deque<Step> undone(in.Count(kStepBytes));
  for (Step& step : done) {
    if (!ReadStep(in, step)) return false;
  }
  for (Step& step : undone) {
    if (!ReadStep(in, step)) return false;
  }
  if (!in.ok() || !in.AtEnd()) return false;
  long length = static_cast<long>(text.size());
  for (auto s = done.rbegin(); s != done.rend(); ++s) {
    if (!Walk(s->changes, true, length)) return false;
  }
  length = static_cast<long>(text.size());
  for (auto s = undone.rbegin(); s != undone.rend(); ++s) {
    if (!Walk(s->changes, false, length)) return false;
  }
  Forget();
  done_ = std::move(done);
  undone_ = std::move(undone);
  for (const Step& step : done_) memory_ += step.Memory();
  for (const Step& step : undone_) memory_ += step.Memory();
  reaches_start_ = reaches_start;
  context_ = Context::Outside;
  line_seen_.clear();
  line_seen_placeholders_.clear();
  KeepWithinBound(nullptr);
  LeaveEditCall(text);
  return true;
}

}  // namespace engine
