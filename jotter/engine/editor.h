// The editor engine's host interface: the EditorControl record through which a host
// and the engine meet, and the Editor* operations. A host includes only this header.
//
// Each operation that runs inside the engine (EditorInit's end, EditorReset,
// EditorRun) works on a copy of the record's engine fields and writes the copy back
// when it returns, so the host's record is current only between operations.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Pc;
}

namespace engine {

class Engine;

// ModeFlags bits.
constexpr uint16_t kModeInsert = 0x01;
constexpr uint16_t kModeIndent = 0x02;
constexpr uint16_t kModeTabMode = 0x08;
constexpr uint16_t kModeBlockShown = 0x10;
constexpr uint16_t kModeResume = 0x20;
constexpr uint16_t kModeStartAtError = 0x40;

// EditFlags bits.
constexpr uint16_t kEditModified = 0x01;

// An error list entry is 6 bytes: tag (1 = entry), position (16 bits, offset from the
// text start), error number (16 bits), a sixth byte; little-endian.
constexpr int kErrorEntryBytes = 6;

// A key sequence as the key tables and the exit-key table hold it: a count of one to
// three, then the codes. An extended key is 00h and its scan code; a control key is its
// code (^S is 13h).
struct KeySequence {
  uint8_t n = 0;
  std::array<uint8_t, 3> codes{};
};
constexpr KeySequence Key(uint8_t a) { return {1, {a}}; }
constexpr KeySequence Key(uint8_t a, uint8_t b) { return {2, {a, b}}; }
constexpr KeySequence ExtendedKey(uint8_t scan) { return {2, {0x00, scan}}; }

// Writes a sequence in table form at `at` and returns the offset behind it; used to
// build the tables at compile time (an exit-key table ends with a 00h).
template <class Bytes>
constexpr size_t PutKeySequence(Bytes& bytes, size_t at, const KeySequence& s) {
  bytes[at++] = s.n;
  for (int i = 0; i < s.n; ++i) bytes[at++] = s.codes[i];
  return at;
}

// The host's idle procedure: (changed, lock flags); see the command loop.
using IdleHook = std::function<void(uint16_t changed, uint16_t flags)>;
// The host's error text procedure: error number -> NUL-terminated message.
using ErrorTextProc = std::function<const char*(uint16_t number)>;

// The configuration record: four bytes (the fourth is the delay factor), the screen
// record, the installation area's address and the default extension.
struct ScreenRecord {
  std::array<uint8_t, 19> bytes{};
};
struct ConfigRecord {
  std::array<uint8_t, 4> values{4, 0, 0x41, 5};
  ScreenRecord* screen = nullptr;
  const uint8_t* installation_area = nullptr;
  std::string default_extension;  // with its dot, e.g. ".QVN"
};

struct EditorControl {
  // ---- The fields that every engine operation copies in and back out.
  uint8_t WinLeft = 0;  // window corners, 0-based screen cells
  uint8_t WinTop = 0;   // this row is the engine's status / prompt line
  uint8_t WinRight = 0;
  uint8_t WinBottom = 0;
  uint16_t TextSeg = 0;  // not meaningful here: the buffer is a C++ object
  uint16_t BufferSize = 0;
  uint16_t ModeFlags = 0;
  std::string* FileNamePtr = nullptr;               // the full file name
  std::array<uint8_t, 256>* StartCmdPtr = nullptr;  // zero-ended key codes
  uint8_t* ErrorListPtr = nullptr;                  // nullptr: no list at all
  ErrorTextProc* ErrorTextProcPtr = nullptr;        // nullptr: none given
  IdleHook* IdleHookPtr = nullptr;                  // nullptr: never called
  uint8_t* TextPtr = nullptr;                       // first byte of the text
  uint16_t TextCapacity = 0;                        // most bytes a file may have to be loaded
  ConfigRecord* ConfigPtr = nullptr;
  const uint8_t* ExitKeysPtr = nullptr;  // the host's exit key table
  uint16_t TextLength = 0;
  uint16_t CursorOffset = 0;
  uint16_t BlockBegin = 0;
  uint16_t BlockEnd = 0;
  uint16_t EditFlags = 0;

  // ---- Not copied: the engine instance that EditorInit made (buffer and state).
  std::shared_ptr<Engine> BufferBlock;
};

// Results of EditorInit.
constexpr int kInitDone = 0;
constexpr int kInitNoMemory = 1;
// Results of EditorLoadFile.
constexpr int kLoadDone = 0;
constexpr int kLoadOpenFailed = 1;
constexpr int kLoadTooLarge = 2;
constexpr int kLoadNotText = 3;     // a NUL byte in the text: a save would drop it
constexpr int kLoadReadFailed = 4;  // opened, but not read whole (text empty, name set)
// Results of EditorSaveFile.
constexpr int kSaveDone = 0;
constexpr int kSaveCreateFailed = 1;
constexpr int kSaveWriteFailed = 2;
constexpr int kSaveCloseFailed = 3;

// The engine's save-and-exit command ends an edit call with this code.
constexpr int kExitSaveAndExit = -1;

int EditorInit(platform::Pc& pc, EditorControl& record, uint16_t buffer_size, uint8_t x1,
               uint8_t y1, uint8_t x2, uint8_t y2, bool retrace, uint16_t mode_flags,
               const std::string& default_extension, const uint8_t* exit_keys, IdleHook idle_hook);
int EditorLoadFile(EditorControl& record, const std::string& file_name);
void EditorReset(EditorControl& record);
int EditorRun(EditorControl& record, const std::string& start_commands);
bool EditorModified(const EditorControl& record);
// The next EditorLoadFile reads the file as code page 437 text where it holds bytes
// beyond ASCII, even where they happen to be UTF-8: the host remembers that this
// program last wrote (or read) that very file as code page 437.
void EditorExpectCodePage(EditorControl& record);
// Whether the notes file's text is code page 437 (it holds bytes beyond ASCII that are
// not UTF-8, or the host said so), as a save writes it.
bool EditorCodePageText(const EditorControl& record);
// After EditorLoadFile gave kLoadTooLarge: how long the file's text would be in the
// engine (its line ends as CR LF, a character a byte), which is what the capacity
// counts; -1 when the file was too large to be read at all.
long EditorRefusedTextSize(const EditorControl& record);
std::string EditorFileName(const EditorControl& record);
// A text in code page 437 that holds characters the code page lacks (typed or pasted) is
// saved as UTF-8, the whole file converted (its line ends and ^Z kept), so that each is
// written as itself; EditorNewCharacters says how many there are, for a host to ask first.
int EditorSaveFile(EditorControl& record, bool make_backup);
// How many characters the code page lacks a code page 437 text holds; 0 for UTF-8 text.
size_t EditorNewCharacters(const EditorControl& record);
// Writes text at the 1-based cell (x, y) straight into video memory in the text
// attribute; a byte FFh makes the next byte an attribute number 1 to 4.
void EditorWriteAt(EditorControl& record, int x, int y, const std::string& text);
// The bytes EditorSaveFile would write now: the text and its ^Z, with the line being
// edited when a hang-up ended the edit call before that line could be stored.
std::string EditorSaveImage(const EditorControl& record);
// The bytes a save would write now when they differ from the file as loaded or last
// saved; none when the text is unmodified or writes the same. Also from the idle hook, in
// the middle of an edit call: the line being typed is in them.
// in_utf8: set when they are UTF-8 although the file is code page 437 text (which cannot
// hold the characters it lacks).
std::optional<std::string> EditorUnsavedImage(const EditorControl& record, bool* in_utf8 = nullptr);
// The bytes a save of the unmodified text writes: the file as loaded or last saved.
std::string EditorFileImage(const EditorControl& record);
// Between edit calls: file_bytes (in the notes file's format, as a save writes them)
// become the whole text as one change, which one Undo takes back; the text is
// then modified and the cursor at its start. False (nothing changed) when they do not fit.
// in_utf8: the bytes are UTF-8 although the file is code page 437 text, as
// EditorUnsavedImage said.
bool EditorTakeText(EditorControl& record, std::string_view file_bytes, bool in_utf8 = false);
// The undo history as bytes of at most limit (the oldest steps left out first), and
// taken back for the same text; false (the history untouched) when the bytes are not a
// history of exactly this text, or are damaged.
std::string EditorHistoryImage(const EditorControl& record, size_t limit);
bool EditorTakeHistory(EditorControl& record, std::string_view bytes);
// What an edit session leaves in the engine besides the record, for a host that brings a
// later session back to where this one ended: the line on the window's top row and the
// first column shown, the markers, the prompts' last answers and what Find next repeats.
// Positions are offsets from the text's start, as in the record.
struct EditorSession {
  uint16_t TopLine = 0;
  uint8_t HScroll = 0;
  std::array<uint16_t, 4> Markers{};
  std::string Find, Replace, Options;
  uint8_t FindOptions = 0;
};
EditorSession EditorGetSession(const EditorControl& record);
// Between edit calls. The next edit call that places the cursor keeps this top line and
// column where the cursor falls inside the window. A position past the text, or a top line
// that does not start a line, is left as it is; a string is cut to its prompt's length.
void EditorSetSession(EditorControl& record, const EditorSession& session);

// The name made absolute, with the default extension when its last component has no
// dot, unless only the name without it exists (names keep their case on this system).
std::string FullName(platform::Pc& pc, const std::string& name,
                     const std::string& default_extension);

}  // namespace engine
