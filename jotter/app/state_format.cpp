// Writing and reading the resume state's text: one table of fields, each with its writer
// and its reader, so the two can never drift apart.
#include "jotter/app/state_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace app {

namespace {

// Turns a list of entries into the state file's text and back. The table kFields drives both ways:
// FormatEntry walks it to write a line and seals it with a checksum, and ParseEntry checks that
// sum before it looks up each key in the same table. ParseState and FindEntry both go through
// ForEachLine, which checks the header and passes on whole lines. FindEntry relies on the path
// being written first, so that entry must stay at the head of the table.
constexpr std::string_view kHeader = "jotter-state 1";
constexpr std::string_view kSumField = " sum=";
constexpr std::string_view kPathField = "path=";  // each line's first field
constexpr char kDigits[] = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

// Only the lowercase digits that Hex writes are accepted; -1 marks anything else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An empty string is valid and gives empty bytes, as for an unset find text. On a bad digit out is
// left partly filled, so callers must drop it when this returns false.
bool Unhex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Filled from the right, four bits a step, so the width is fixed: 0x1a becomes fourteen zeros and
// then "1a". The readers insist on these 16 digits.
std::string Hash16(uint64_t hash) {
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<size_t>(i)] = kDigits[hash & 0x0F];
  return out;
}

// Whole-value number parsing: no sign unless T is signed, nothing left over.
template <class T>
bool ReadNumber(std::string_view text, T& value, int base = 10) {
  // from_chars stops at the first character it cannot use, so "12x" is caught by the end test; a
  // number too large for T comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A comma-separated list of exactly count numbers, each at most limit.
bool ReadList(std::string_view text, uint64_t* values, size_t count, uint64_t limit) {
  for (size_t i = 0; i < count; ++i) {
    // The last number takes all that is left. With a count of 3, "4,9" fails for want of a second
    // comma, and "4,9,1,2" fails because "1,2" is not a number.
    const size_t comma = i + 1 < count ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    if (!ReadNumber(text.substr(0, comma), values[i]) || values[i] > limit) return false;
    // After the last number comma + 1 would pass the end, which remove_prefix does not allow,
    // hence the min.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return true;
}

// Needs at least one value: a comma follows each, and the last one is popped off again.
template <class... T>
std::string List(T... values) {
  std::string out;
  ((out += std::to_string(values), out += ','), ...);
  out.pop_back();
  return out;
}

constexpr uint64_t kOffsetLimit = std::numeric_limits<uint16_t>::max();
constexpr uint64_t kLineLimit = std::numeric_limits<uint32_t>::max();

// ---- The fields, in the order they are written.

struct Field {
  // The key must hold no blank and no '=', since ParseEntry splits at the first of each.
  std::string_view key;
  std::string (*write)(const ResumeEntry&);
  bool (*read)(std::string_view value, ResumeEntry&);
  bool optional = false;  // a later field, which an older version's lines lack
};

std::string WriteIdentity(const NotesIdentity& n) {
  if (!n.known) return "-";
  return List(n.size, n.modified_ns) + "," + Hash16(n.hash);
}

// "-" is the unknown identity and a successful read. Otherwise the form is size, time and 16 hex
// digits, as in "812,1766650000123456789,<hash>".
bool ReadIdentity(std::string_view value, NotesIdentity& n) {
  n = NotesIdentity{};
  if (value == "-") return true;
  // Without any comma first is npos, first + 1 wraps to 0, and the second search finds nothing
  // either, so one test covers both cases.
  const size_t first = value.find(','), second = value.find(',', first + 1);
  if (second == std::string_view::npos) return false;
  // The size is a signed type, so a minus sign would parse and has to be refused here; the time
  // may be negative.
  n.known = ReadNumber(value.substr(0, first), n.size) && n.size >= 0 &&
            ReadNumber(value.substr(first + 1, second - first - 1), n.modified_ns) &&
            value.size() - second - 1 == 16 && ReadNumber(value.substr(second + 1), n.hash, 16);
  return n.known;
}

bool ReadWindow(std::string_view value, ResumeEntry& e) {
  uint64_t v[4];
  if (!ReadList(value, v, 4, std::numeric_limits<uint8_t>::max())) return false;
  e.window = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
              static_cast<uint8_t>(v[3])};
  return true;
}

// An offset, a line and a column.
bool ReadPlace(std::string_view value, TextPlace& place) {
  uint64_t v[3];
  // The list is read with the wider line limit, so the offset needs its own check before it is
  // narrowed to 16 bits. Lines and columns count from 1, and ApplyEntry subtracts 1 from them.
  if (!ReadList(value, v, 3, kLineLimit) || v[0] > kOffsetLimit || v[1] == 0 || v[2] == 0) {
    return false;
  }
  place = {static_cast<uint16_t>(v[0]), static_cast<uint32_t>(v[1]), static_cast<uint32_t>(v[2])};
  return true;
}

bool ReadMarkers(std::string_view value, ResumeEntry& e) {
  uint64_t v[4];
  if (!ReadList(value, v, 4, kOffsetLimit)) return false;
  std::copy(std::begin(v), std::end(v), e.markers.begin());
  return true;
}

bool ReadBlock(std::string_view value, ResumeEntry& e) {
  uint64_t v[3];
  // The third number is a flag, 1 for a hidden block; anything above 1 rejects the field.
  if (!ReadList(value, v, 3, kOffsetLimit) || v[2] > 1) return false;
  e.block_begin = static_cast<uint16_t>(v[0]);
  e.block_end = static_cast<uint16_t>(v[1]);
  e.block_hidden = v[2] == 1;
  return true;
}

// Parses into 64 bits and then compares with T's maximum, so 256 for a uint8_t is refused and not
// cut to 0.
template <class T>
bool ReadSmall(std::string_view value, T& out) {
  uint64_t v = 0;
  if (!ReadNumber(value, v) || v > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(v);
  return true;
}

// Adding a field here is enough to have it written, read and required. A new one must be marked
// optional, or lines written before it existed would be dropped by ParseEntry.
const Field kFields[] = {
    {"path", [](const ResumeEntry& e) { return Hex(e.path); },
     [](std::string_view v, ResumeEntry& e) { return Unhex(v, e.path) && !e.path.empty(); }},
    {"file", [](const ResumeEntry& e) { return WriteIdentity(e.notes); },
     [](std::string_view v, ResumeEntry& e) { return ReadIdentity(v, e.notes); }},
    {"win",
     [](const ResumeEntry& e) {
       return List(+e.window.X1, +e.window.Y1, +e.window.X2, +e.window.Y2);
     },
     ReadWindow},
    {"modes", [](const ResumeEntry& e) { return std::to_string(e.modes); },
     [](std::string_view v, ResumeEntry& e) { return ReadSmall(v, e.modes); }},
    {"cursor",
     [](const ResumeEntry& e) { return List(e.cursor.offset, e.cursor.line, e.cursor.column); },
     [](std::string_view v, ResumeEntry& e) { return ReadPlace(v, e.cursor); }},
    {"top", [](const ResumeEntry& e) { return List(e.top.offset, e.top.line, e.top.column); },
     [](std::string_view v, ResumeEntry& e) { return ReadPlace(v, e.top); }},
    {"markers",
     [](const ResumeEntry& e) {
       return List(e.markers[0], e.markers[1], e.markers[2], e.markers[3]);
     },
     ReadMarkers},
    {"block",
     [](const ResumeEntry& e) { return List(e.block_begin, e.block_end, e.block_hidden ? 1 : 0); },
     ReadBlock},
    {"find", [](const ResumeEntry& e) { return Hex(e.find); },
     [](std::string_view v, ResumeEntry& e) { return Unhex(v, e.find); }},
    {"replace", [](const ResumeEntry& e) { return Hex(e.replace); },
     [](std::string_view v, ResumeEntry& e) { return Unhex(v, e.replace); }},
    {"options", [](const ResumeEntry& e) { return Hex(e.options); },
     [](std::string_view v, ResumeEntry& e) { return Unhex(v, e.options); }},
    {"kind", [](const ResumeEntry& e) { return std::to_string(e.find_kind); },
     [](std::string_view v, ResumeEntry& e) { return ReadSmall(v, e.find_kind); }},
    {"cp437", [](const ResumeEntry& e) { return WriteIdentity(e.code_page_file); },
     [](std::string_view v, ResumeEntry& e) { return ReadIdentity(v, e.code_page_file); }, true},
};
constexpr size_t kFieldCount = std::size(kFields);

std::string FormatEntry(const ResumeEntry& entry) {
  std::string line;
  for (const Field& field : kFields) {
    if (!line.empty()) line += ' ';
    line.append(field.key).append("=").append(field.write(entry));
  }
  // The sum covers the line up to, but not including, the blank before "sum=", which is just the
  // part ParseEntry hashes.
  const std::string sum = Hash16(HashBytes(line));
  return line.append(kSumField).append(sum);
}

// Each field exactly once, in any order; the checksum over the rest of the line.
std::optional<ResumeEntry> ParseEntry(std::string_view line) {
  const size_t sum_at = line.rfind(kSumField);
  if (sum_at == std::string_view::npos) return std::nullopt;
  uint64_t sum = 0;
  const std::string_view sum_text = line.substr(sum_at + kSumField.size());
  if (sum_text.size() != 16 || !ReadNumber(sum_text, sum, 16)) return std::nullopt;
  line = line.substr(0, sum_at);
  // Checked before any field is read, so a damaged line is turned away even if its fields would
  // still parse.
  if (HashBytes(line) != sum) return std::nullopt;

  ResumeEntry entry;
  std::array<bool, kFieldCount> seen{};
  while (!line.empty()) {
    const size_t blank = std::min(line.find(' '), line.size());
    const std::string_view item = line.substr(0, blank);
    // Steps over the blank as well, except after the last item, where there is none. Two blanks in
    // a row leave an empty item, which has no '=' and rejects the line.
    line.remove_prefix(std::min(blank + 1, line.size()));
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = item.substr(0, equals);
    const auto* field = std::find_if(std::begin(kFields), std::end(kFields),
                                     [&](const Field& f) { return f.key == key; });
    if (field == std::end(kFields)) continue;  // a later version's field: not ours to read
    bool& was_seen = seen[static_cast<size_t>(field - kFields)];
    // One repeated or unreadable field discards the entire entry; nothing half read is returned.
    if (was_seen || !field->read(item.substr(equals + 1), entry)) return std::nullopt;
    was_seen = true;
  }
  for (size_t i = 0; i < kFieldCount; ++i) {
    // A missing optional field keeps the default from ResumeEntry, which for cp437 is the unknown
    // identity.
    if (!seen[i] && !kFields[i].optional) return std::nullopt;
  }
  return entry;
}

// Calls take(line) for each whole line after the header, while it returns true. None
// when the header is not this format's; a last line without its line end was cut short
// and is not read.
template <class Take>
void ForEachLine(std::string_view text, Take take) {
  size_t end = text.find('\n');
  // The whole first line has to match, so "jotter-state 12" is refused too.
  if (end == std::string_view::npos || text.substr(0, end) != kHeader) return;
  for (size_t start = end + 1; (end = text.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    if (!take(text.substr(start, end - start))) return;
  }
}

}  // namespace

std::string FormatState(const std::vector<ResumeEntry>& entries) {
  std::string text(kHeader);
  text += '\n';
  for (const ResumeEntry& entry : entries) text.append(FormatEntry(entry)).append("\n");
  return text;
}

std::vector<ResumeEntry> ParseState(std::string_view text) {
  std::vector<ResumeEntry> entries;
  ForEachLine(text, [&](std::string_view line) {
    std::optional<ResumeEntry> entry = ParseEntry(line);
    // A line that fails is skipped before its path is noted, so a later intact line for the same
    // path still counts.
    if (!entry) return true;
    const bool repeated = std::any_of(entries.begin(), entries.end(),
                                      [&](const ResumeEntry& e) { return e.path == entry->path; });
    if (!repeated) entries.push_back(std::move(*entry));
    // Returning false ends the walk once the list is full; skipped lines do not count towards the
    // limit.
    return entries.size() < kMostRememberedFiles;
  });
  return entries;
}

std::optional<ResumeEntry> FindEntry(std::string_view text, const std::string& path) {
  // Only a line that names the path is worth checking and reading.
  const std::string field = std::string(kPathField) + Hex(path) + " ";
  // The blank that ends the search text keeps one path from matching a longer one: "/a" is 2f61
  // and "/ab" is 2f6162, which starts the same.
  std::optional<ResumeEntry> found;
  ForEachLine(text, [&](std::string_view line) {
    if (line.substr(0, field.size()) != field) return true;
    found = ParseEntry(line);
    // Goes on after a damaged line, so a later good one for this path is found, as in ParseState.
    return !found;
  });
  return found;
}

// The older entry goes before the new one is put in front, so a path is never held twice. With 100
// entries, a new path makes 101 and the last is dropped; a known path leaves 100 and drops none.
void Remember(std::vector<ResumeEntry>& entries, ResumeEntry entry) {
  std::erase_if(entries, [&](const ResumeEntry& e) { return e.path == entry.path; });
  entries.insert(entries.begin(), std::move(entry));
  if (entries.size() > kMostRememberedFiles) entries.resize(kMostRememberedFiles);
}

}  // namespace app
