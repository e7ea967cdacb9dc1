// The resume state file's format: what jotter remembers of each notes file between runs,
// written as text and read back. Pure: no files are touched here (state.h reads and
// writes them).
//
// A header line names the format and its version; then one line per notes file, the most
// recently used first. Every field is a number, or bytes written in hex (a path or a find
// string may hold any byte), so no field holds a blank or a line end; each line ends in a
// checksum of the rest of it, so a line that was cut short or damaged is dropped on its
// own and the others still count:
//
//   jotter-state 1
//   path=2f686f6d652f6d652f6e6f7465732e51564e file=812,1766650000123456789,<hash>
//   win=10,6,70,16 modes=3 cursor=120,5,7 top=0,1,1 markers=0,0,120,0 block=4,9,1
//   find=616263 replace= options=4e kind=0 cp437=- sum=<checksum>     (all on one line)
//
// cp437 came later: a line without it is read as "-".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/app/command_line.h"
#include "platform/system/byte_hash.h"

namespace app {

// The most notes files remembered; the least recently used is dropped beyond it.
constexpr size_t kMostRememberedFiles = 100;

// Which notes file an entry's positions belong to. Unknown when the file did not hold
// the text the positions describe (never saved, or left with unsaved changes).
struct NotesIdentity {
  bool known = false;
  long long size = 0;
  long long modified_ns = 0;  // modification time, nanoseconds since the epoch
  uint64_t hash = 0;          // of the file's bytes
  bool operator==(const NotesIdentity&) const = default;
};

// A place in the text: the byte offset from the text's start, and the same place as a
// 1-based line number and a 1-based byte column in that line.
struct TextPlace {
  uint16_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
  bool operator==(const TextPlace&) const = default;
};

// What is remembered of one notes file.
struct ResumeEntry {
  std::string path;  // the notes file's full name
  NotesIdentity notes;
  WindowRect window;   // corners of the text area, 1-based as on the command line
  uint16_t modes = 0;  // the Insert, Indent and TabMode bits of the editor's ModeFlags
  TextPlace cursor;
  TextPlace top;                      // the window's first row and column
  std::array<uint16_t, 4> markers{};  // offsets, as the block marks
  uint16_t block_begin = 0, block_end = 0;
  bool block_hidden = true;
  std::string find, replace, options;  // the prompts' last answers
  uint8_t find_kind = 0;               // what Find next repeats (the engine's find bits)
  // The notes file as this program last wrote or read it, when that was code page 437
  // text beyond ASCII: the same file is read as code page 437 again, even where typing
  // made its bytes valid UTF-8. Unknown otherwise.
  NotesIdentity code_page_file;
  bool operator==(const ResumeEntry&) const = default;
};

// The line checksums are the hash of bytes at rest (platform/system/byte_hash.h).
using platform::HashBytes;

std::string FormatState(const std::vector<ResumeEntry>& entries);
// The entries of a state file's text, in order: none when the header is not this
// format's; lines that are cut short, damaged or repeat an earlier path are left out.
std::vector<ResumeEntry> ParseState(std::string_view text);

// The entry for path, as ParseState would give it, found without reading the others.
std::optional<ResumeEntry> FindEntry(std::string_view text, const std::string& path);

// Puts entry first, in place of any older entry for its path, and drops the least
// recently used entries beyond the most remembered.
void Remember(std::vector<ResumeEntry>& entries, ResumeEntry entry);

}  // namespace app
