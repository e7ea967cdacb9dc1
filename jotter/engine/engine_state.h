// The engine's state: the workspace of one editor instance, in parts by concern (the
// copied host record, the text, the line buffer, the window, the prompt line, video,
// blocks and markers, find, the command loop), and the shared routines that every
// command is built from.
//
// Layers, from the bottom: the text (text.h: bytes, positions, placeholders, the undo
// history and the one text-change primitive), which knows nothing above it and never
// draws, rings or waits; the engine's shared routines (this header), which load and
// store the line, show, ask and follow the cursor; the commands (commands.h). A report
// of the text (a change that did not fit, little room left, nothing to undo) is turned
// into a message or the bell by the layer above it, never below.
//
// Member or free function: a routine is an Engine member when routines of more than one
// file's concern build on it (it is part of what every command is made of: load a line,
// draw a row, say a message); a command, and a helper used within one file, is a free
// function taking Engine& in the file of its concern; a routine that needs nothing but
// the text is a member of Text.
//
// Files by concern (each owns the routines declared for it below):
//   host_interface.cpp  the Editor* operations, the common entry, FullName
//   notes_file.cpp      reading and writing the notes file in its own format
//   text.cpp            the text layer (text.h); undo.cpp its history (undo.h)
//   text_buffer.cpp     the line buffer: LoadLine / StoreLine, cells, tab fillers
//   text_change.cpp     ReplaceText: the text-change primitive with its space messages
//   undo_commands.cpp   the Undo and Redo commands, the history fed by the line buffer
//   window_follow.cpp   ScrollV, ScrollH, GotoText
//   screen.cpp          layout, row drawing, pending rows, status line, output
//   prompt_line.cpp     messages, questions, InputString, Delay, the space messages
//   command_loop.cpp    key reading, matching, the loop, exits
//   installation_area.cpp  the patchable key tables and the routine table
//   movement.cpp, editing.cpp, blocks.cpp, block_files.cpp, find.cpp, error_list.cpp
//                       the commands (commands.h)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jotter/engine/editor.h"
#include "jotter/engine/find_state.h"
#include "jotter/engine/text.h"
#include "jotter/engine/text_format.h"
#include "platform/pc/pc.h"
#include "platform/toolkit/keys.h"

namespace engine {

constexpr int kLastTypingCell = 247;     // typing is accepted in cells 0..247
constexpr int kLastCursorCell = 248;     // the cursor reaches at most cell 248
constexpr uint16_t kAfterLine = 0xFFFF;  // a block mark that lies after the loaded line
constexpr uint8_t kFiller = 0x00;        // tab filler cell of the line buffer

// Attribute selectors of the AttributeSet.
enum AttrSel : uint8_t { kAttrText = 0, kAttrStatus = 1, kAttrBlock = 2, kAttrMessage = 3 };

// Unwinds to the top of the command loop (out of space, interrupted, after an error
// message). Only the command loop catches it.
struct AbandonSignal {};
// Unwinds to the end of the edit call; the exit sequence has already run.
struct ExitSignal {
  int code;
};

// A prompt buffer: a maximum length, the current length and the characters.
struct PromptBuffer {
  uint8_t max = 0;
  uint8_t len = 0;
  std::array<uint8_t, 256> chars{};  // chars[len] is 00h after InputString
  std::string str() const { return std::string(chars.begin(), chars.begin() + len); }
};

// A line other than the loaded one in cells, as the LineBuffer would hold it (CellsOfLine).
struct LineCells {
  std::array<uint8_t, kLineCells> cells;
  int last_non_blank = -1;  // -1: all blank
};

// The result of LoadLine. TooLong: the line needs more than the LineBuffer's cells; it
// stays unloaded until SplitTooLongLine breaks it.
enum class LineLoad { Loaded, TooLong };

// The result of ReadCommand. Pasted: a key of a paste, read where pastes are text.
struct CommandRead {
  enum class Kind { Character, Nothing, Command, Pasted } kind = Kind::Nothing;
  uint8_t character = 0;
  int command = 0;  // 0..62
  // A character the code page lacks (the character is then the placeholder byte): its
  // UTF-8 bytes, for the text to keep; empty for every other key.
  std::string own;
};

// ---- The workspace's parts, by concern. The fields keep their established names; the
// path (e.text.CurLine, e.window.HScroll) says which part owns a field.

// The host record's fields that are neither positions nor window corners (those live in
// the text, the blocks and the window), as copied in for an engine operation.
struct HostRecordCopy {
  uint16_t BufferSize = 0;
  uint16_t ModeFlags = 0;
  uint16_t CursorOffset = 0;
  uint16_t EditFlags = 0;
  std::string* FileName = nullptr;
  std::array<uint8_t, 256>* StartCommands = nullptr;
  uint8_t* ErrorList = nullptr;  // nullptr: no list
  ErrorTextProc* ErrorText = nullptr;
  IdleHook* Idle = nullptr;
  ConfigRecord* Config = nullptr;
  const uint8_t* ExitKeys = nullptr;
};

// The areas EditorInit allocates (owned here, pointed to by the host record).
struct HostAreas {
  std::string file_name_area;
  std::array<uint8_t, 256> start_command_area{};
  std::array<uint8_t, 8> empty_error_list{};
  ConfigRecord config_record;
  ScreenRecord screen_record;
  IdleHook host_idle_hook;  // the record's IdleHookPtr points here
};

// The LineBuffer: the line under the cursor expanded into cells, and the cursor's cell.
struct LineState {
  std::array<uint8_t, kLineCells + 2> LB{};  // LineBuffer; the two bytes behind: CR LF
  uint16_t Cursor = 0;
  bool LineLoaded = false;
  // The current line was too long and there was no room to split it: it stays unloaded
  // and the loop acts only on exits until the edit call ends (command_loop.cpp).
  bool LineSplitFailed = false;
  uint8_t LineTextLen = 0;
  uint16_t LBBlockBegin = 0, LBBlockEnd = 0;
  uint8_t LineBlockFlags = 0;  // bit 0: BlockBegin in the loaded line; bit 1: BlockEnd
};

// The editor window: its corners (host record), its layout, the cursor in it and what
// is still to be redrawn.
struct WindowState {
  uint8_t WinLeft = 0, WinTop = 0, WinRight = 0, WinBottom = 0;
  uint8_t WinLastRow = 0, WinLastCol = 0;
  uint16_t WinVideoOff = 0;
  uint8_t HScroll = 0;
  uint8_t CursorRow = 1, CursorCol = 0;
  uint8_t RedrawRow = 1;
};

// The prompt line (the window's top row): what it shows now, the status line's caches
// and the prompt buffers, which are kept across edit calls.
struct PromptState {
  bool MessageShown = false;
  uint8_t PrefixShown = 0;
  bool StatusValid = false;
  Pos LineNoCache = 0;
  uint16_t ColCache = 0;
  PromptBuffer FindBuf{30}, ReplaceBuf{30}, OptionsBuf{10}, BlockFileBuf{64};
};

// Video and console output: the adapter, the attributes and the output window.
struct VideoState {
  uint8_t VideoMode = 3;
  uint16_t RowBytes = 160;
  bool SnowWait = false;
  bool DisplayOn = true;  // false: screen output suppressed
  std::array<uint8_t, 4> AttributeSet{0x1E, 0x07, 0x13, 0x4E};
  uint8_t CurAttrSel = kAttrText;
  uint8_t CurAttr = 0x1E;
  std::array<uint8_t, 160> RowImage{};
  // Beside RowImage: the character each cell holding a placeholder shows as itself (0:
  // none) and the colours it is shown in; they go to the screen's overlay plane.
  std::array<char32_t, 80> RowOwn{};
  std::array<uint8_t, 80> RowOwnAttr{};
  // Some cell of RowImage got an own character since the row was last put on the screen.
  bool RowOwnSet = false;
  uint8_t OutLeft = 0, OutTop = 0, OutRight = 79, OutBottom = 23;
  uint8_t SavedOutLeft = 0, SavedOutTop = 0, SavedOutRight = 79, SavedOutBottom = 23;
  uint8_t CurRow = 0;  // the row ClearRow and row drawing write to (SetCursor)
  // While the output window is the editor window, character output is clipped at its
  // last column; OutOverflow counts the columns written past it (not shown).
  bool OutClip = false;
  uint8_t OutOverflow = 0;
};

// The block's bounds (host record), the markers and where block commands insert.
struct BlockState {
  Pos BlockBegin = kTextStart;
  Pos BlockEnd = kTextStart;
  std::array<Pos, 4> Marker{kTextStart, kTextStart, kTextStart, kTextStart};
  Pos InsertPos = kTextStart;  // where copy, move and read block insert (blocks.cpp)
};

// The command loop: the key sequence being matched and the key reader's state.
struct LoopState {
  std::array<uint8_t, 4> KeySeq{};  // length, then up to three codes
  bool ScanPending = false;
  uint8_t PendingScan = 0;
  bool KeyPasted = false;     // the key GetKey returned last came in a paste
  char32_t KeyCharacter = 0;  // and the character the code page lacks it stands for, if any
  uint8_t LockState = 0xFF;   // the lock flags the idle hook saw last
  bool InEditCall = false;    // the text is followed by the call's CR LF, not the ^Z
  const uint8_t* DelimPtr = nullptr;
  const uint8_t* InstallationArea = nullptr;
};

// The notes file's format (text_format.h): how the text is written back (notes_file.cpp).
struct NotesFileState {
  TextFormat format;
  // The file as loaded or last saved: what a save writes while the text is unmodified.
  // Set only through TakeImage, which drops what was worked out from the one before.
  std::string image;
  bool image_valid = false;
  void TakeImage(std::string bytes) {
    image = std::move(bytes);
    image_valid = true;
    loaded.made = false;
  }
  // The image's text in the engine's form, as every save and journal image of an edited
  // text matches its lines against (notes_file.cpp): worked out at the first of them,
  // for the image and the format it was made from.
  struct LoadedForm {
    bool made = false;
    TextFormat format;
    std::string text;
    bool ended_with_line_end = false;
    bool end_blanks = false;  // a line of it ends in blanks, which a save may give back
  };
  mutable LoadedForm loaded;
  // The length in the engine's form of the text of the last file refused as too large;
  // -1 when the file was too large to be read at all.
  long refused_text_size = -1;
  // The next load reads bytes beyond ASCII as code page 437 even where they are UTF-8:
  // the host knows the file as code page 437 text (EditorExpectCodePage).
  bool expect_code_page = false;
  // What the next edit call says about the loaded file as it begins.
  struct LoadNotice {
    size_t squares = 0;  // placeholders shown as the square
    bool mixed_line_ends = false;
  } notice;
};

// The state after a hang-up (hangup.cpp).
struct HangupState {
  // Set while the state is brought to rest: nothing is shown or asked, and a change
  // that does not fit is abandoned at once.
  bool Quiet = false;
  // The current line when it could not be stored for lack of room: its text (without
  // the CR), where it starts and how many text bytes it replaces (LineTextLen).
  struct UnstoredLine {
    bool present = false;
    std::string text;
    Pos at = kTextStart;
    uint8_t replaces = 0;
    std::vector<Placeholder> placeholders;  // offsets in text
  } Unstored;
};

class Engine {
 public:
  explicit Engine(platform::Pc& pc_) : pc(pc_) {
    text.Track({&blocks.BlockBegin, &blocks.BlockEnd, &blocks.Marker[0], &blocks.Marker[1],
                &blocks.Marker[2], &blocks.Marker[3], &find.FindLimit, &find.FindFrom},
               &host.ErrorList, kErrorEntryBytes);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  platform::Pc& pc;

  HostRecordCopy host;
  HostAreas areas;
  Text text;  // text.h: the bytes, their positions, placeholders and history
  LineState line;
  WindowState window;
  PromptState prompt;
  VideoState video;
  BlockState blocks;
  FindState find;  // find_state.h
  LoopState loop;
  NotesFileState notes;
  HangupState hangup;

  uint8_t* T() { return text.T(); }  // T()[p] is the byte at position p
  uint8_t& At(Pos p) { return text.buffer[p]; }
  CursorPlace CursorNow() const { return {text.CurLine, line.Cursor}; }

  void PrepareInsert();  // blocks.cpp: stores the line with its blanks up to the cursor

  // ==== The line buffer (text_buffer.cpp).
  LineLoad LoadLine();  // fills the LineBuffer from CurLine
  // The line at p in cells as LoadLine lays it out, cut after cell 247.
  LineCells CellsOfLine(Pos p) const;
  // Breaks the too-long line at CurLine before cell 242 and loads its first part (the
  // caller redraws); may abandon the command (no room for the break), and the edit call
  // then only exits.
  void SplitTooLongLine();
  void StoreLine();
  Pos LBToText(int cell, int* count = nullptr);
  Pos CursorTextPos();
  int LastNonBlank() const;  // -1 when the line is all blank
  void OpenCell(int cell);
  void CloseCell(int cell);
  void Retab();                                     // the tab fillers laid anew; the caller redraws
  int FirstCellHolding(uint8_t b, int from) const;  // kLineCells when no cell does
  Pos InsertLineBreak(Pos p);
  void SetModified() { host.EditFlags |= kEditModified; }
  // The workspace state after initialisation, and after EditorReset.
  void ClearWorkspace();
  void ResetPositions();
  // Writes the bytes to path through the platform's safe replacement, so that a failure
  // leaves the old file intact. 0 written, 1 create failed, 2 write failed or short,
  // 3 commit (close or rename) failed.
  int WriteFileSafely(const std::string& path, std::string_view bytes);

  // ==== The engine's side of the undo history (undo_commands.cpp): steps bracketed by
  // commands, and the line buffer's changes taken in.
  void BeginUndoStep(StepKind kind);  // before each command
  void EndUndoStep();                 // the step under way ends where the cursor stands
  void SyncLineToHistory();           // the loaded line's changes into the step
  void SyncLineToHistory(std::string_view stored);  // the line as the store writes it
  void LineLoadedForHistory(bool reload);           // LoadLine filled the line buffer

  // ==== The notes file's format (notes_file.cpp).
  // Whether a file of this size can hold a text of at most capacity bytes.
  static bool MayHoldFile(long size, uint16_t capacity);
  // Makes a notes file's bytes the text, in the engine's form; false (nothing changed)
  // when that text would be longer than capacity. code_page: the host knows the file as
  // code page 437 text (DetectFormat).
  bool TakeNotesFile(std::string_view file, uint16_t capacity, uint16_t& length, bool code_page);
  void TakeNewNotesFile();  // a file that does not exist yet: the DOS format
  // The bytes of text [from, to) in the notes file's format (UTF-8 where code page 437
  // cannot hold its placeholders), a ^Z behind them if asked.
  std::string FileBytes(Pos from, Pos to, const std::vector<Placeholder>& placeholders,
                        bool ctrl_z) const;
  // The notes file's format for bytes that hold these placeholders.
  TextFormat FormatHolding(const std::vector<Placeholder>& placeholders) const;
  // What a save writes: the text of that length in the notes file's format (UTF-8 where
  // code page 437 cannot hold its placeholders), or the file as it was while the text is
  // unmodified; never more than a load of that capacity takes.
  std::string NotesFileBytes(uint16_t length, uint16_t capacity, bool modified) const;
  // Stored text (the engine's form, its placeholders by offset) as a save writes it in
  // that format: the loaded blanks of untouched lines and the final line end back.
  std::string SavedBytes(std::string stored, std::vector<Placeholder> placeholders, size_t capacity,
                         const TextFormat& format) const;
  void NotesSaved(std::string bytes);
  // The load notice on the prompt line, once: mixed line ends (until Esc), then the
  // characters shown as the placeholder's square, which stands until the next key.
  void ShowLoadNotice();
  // How many characters a read shows as the placeholder's square; kept: their originals
  // are kept.
  void SayPlaceholders(size_t count, bool kept);

  // ==== Window follow (window_follow.cpp).
  void ScrollV();
  void ScrollH();
  // The top line ScrollV leaves when the cursor goes to `line` in a window whose top
  // line is `top` (nothing drawn): where the window follows a cursor that visits lines.
  Pos FollowedTopLine(Pos top, Pos line);
  void GotoText(Pos p);

  // ==== Screen (screen.cpp).
  void InitVideo();
  void LayoutWindow();
  void RestoreOutputWindow();
  void SetCursor(int col, int row);
  void PlaceCursor() { SetCursor(window.CursorCol, window.CursorRow); }
  void SelectAttr(uint8_t sel);
  Pos DrawTextRow(Pos p);
  void RedrawLine();
  void DrawFromCell(int cell);
  void ClearRow();
  void RedrawAll() { window.RedrawRow = 1; }
  void UpdateScreen();
  void UpdateAll();
  void ScrollUpAtRow();
  void ScrollDownAtRow();
  void StatusLine();
  void PutChar(uint8_t ch);
  void SayAt(int col, int row, const char* text);
  void Say(const char* text);
  void SayMsg(const char* text);
  void SayPlain(const char* text);
  void SayFlagged(const char* text);
  void PrintNum(unsigned n);
  void PrintNumField(unsigned n, int width);
  void PrintStr(const char* text);
  void WriteAt(int x, int y, const std::string& text);  // EditorWriteAt's writer

  // ==== Prompt line (prompt_line.cpp).
  void BeginMessage();
  void ClearPrompt();
  bool AskYesNo();
  void WaitEsc();
  void InputString(PromptBuffer& buffer);
  void CheckInterrupt(uint8_t key);
  void Beep();
  void Delay(unsigned units);
  // The room a change left or lacks, told: out of space abandons the command with its
  // message (at once while quiet), little room left is warned of.
  void SaySpace(const SpaceLeft& space);
  // BeginMessage, the text in the message attribute, ". Press <ESC>", then abandon.
  [[noreturn]] void FailWithMessage(const char* text);

  // ==== Command loop (command_loop.cpp).
  // LoadLine for the commands: a too-long line is announced and, after Esc, split; the
  // window then follows the cursor's cell.
  void LoadCurrentLine();
  void EnsureLineLoaded();  // LoadCurrentLine and the line redrawn, unless loaded
  int RunEditCall();        // the start of an edit call, the loop; returns the exit code
  // paste_as_text: a pasted key comes back as Pasted, without a table look-up.
  CommandRead ReadCommand(bool paste_as_text = false);
  // The UTF-8 bytes of the character the code page lacks that the key just read stands
  // for (the key is then the placeholder byte); "" for every other key.
  std::string KeyOwnCharacter(uint8_t key) const;
  // The key sequence being matched (KeySeq) at the start of the prompt line, control
  // codes as ^ and a letter; PrefixShown counts its cells even while output is off.
  void ShowPrefix();
  bool PollKey(bool only_waiting = false);
  uint8_t ReadKey();
  bool KeyAvailable();
  uint8_t GetKey();
  [[noreturn]] void AbandonCommand();
  [[noreturn]] void ExitSequence(int code);
  bool IsDelimiter(uint8_t byte) const;  // in the list at DelimPtr, up to 41h
  void UseWordDelimiters();
  void UseBlankDelimiters();

  // ==== The text as a save would write it (hangup.cpp, unsaved_text.cpp).
  // The text of that length in the notes file's format with line in place of the one it
  // stands for, when line is present (a line not stored yet), and the ^Z the format has;
  // in UTF-8 where code page 437 cannot hold its placeholders (then in_utf8 is set).
  // Never more than a load of that capacity takes, as a save.
  std::string SaveImage(uint16_t length, uint16_t capacity, const HangupState::UnstoredLine& line,
                        bool* in_utf8 = nullptr) const;
  // The same now, also in the middle of an edit call (the loaded line as it stands).
  std::string SaveImageNow(uint16_t capacity, bool* in_utf8 = nullptr);

  // ==== After a hang-up (hangup.cpp).
  // Brings an edit call that a hang-up interrupted to the state its end leaves (the line
  // stored when it fits, the ^Z behind the text), without touching the screen.
  void SettleAfterHangup();
};

}  // namespace engine
