// The emulated PC that the programs run on: text video memory and the BIOS video
// services, the I/O ports, the BIOS keyboard, the DOS services (date and time, current
// directory, files), the printer device, the delay and the memory figure.
//
// This is the only door to the outside for the engine, the application and the
// calendar: they never call the terminal, POSIX or the C library's I/O themselves.
// The same code runs over the terminal backend and the headless one, so what tests see
// is what users get.
//
// Pc keeps the machine. What a program asks of the host system beyond the DOS services
// (replacing a file whole, stamps and locks, the state folder) is a thin door here onto a
// service of its own in platform/system/, over the file layer; a new host service goes
// there too, with its door here only where the programs call it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/backend.h"
#include "platform/system/file_replacement.h"
#include "platform/system/file_stamps.h"

namespace platform {

// Raised out of a key wait, or out of the printer's calls, when the terminal went away
// (SIGHUP, SIGTERM, SIGQUIT, SIGINT).
// A layer that holds state catches it to bring that state to rest and raises it again
// (the engine's edit call, the record's copy back); the program ends where its run
// catches it last (see Pc::SetHangupHandler).
struct Hangup {};

// Shift-state bits of 0040:0017.
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;

// CRT status and CGA mode-control ports.
constexpr uint16_t kCrtStatusPort = 0x3DA;
constexpr uint16_t kCgaModePort = 0x3D8;

// A DOS file handle; negative means none.
using FileHandle = int;

// A whole saved screen: the page and the cursor (the toolkit's screen slots).
struct SavedScreen {
  std::array<uint8_t, 4000> cells{};
  std::array<OwnCell, 2000> own{};
  uint8_t cursor_row = 0, cursor_column = 0;
  uint8_t cursor_start = 6, cursor_end = 7;
};

class Pc {
 public:
  // The number of empty key tests in a row after which a test sleeps until input.
  static constexpr int kIdleTests = 1000;
  // The same for the tests of a program that only waits for a key (and keeps its clock
  // shown meanwhile): there is no work between them that a sleep could hold up.
  static constexpr int kWaitLoopTests = 2;
  // Continuous work shows the screen at most this often.
  static constexpr int kFlushIntervalMs = 16;

  // The display kind (mode 3 or 7) is taken from the backend here: set it first.
  explicit Pc(Backend& backend);
  ~Pc();  // closes the files still open; removes replacement files not committed
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Backend& backend() { return backend_; }

  // ---- Video memory, written directly (segment B800h, or B000h in mode 7).
  static constexpr int kPageBytes = 4000;
  uint8_t* VideoMemory() { return video_; }
  const OwnCell* OwnPlane() const { return own_.data(); }  // kRows * kColumns, as ScreenImage::own
  void SetOwnPlane(const OwnCell* plane);                  // as OwnPlane gave it
  uint16_t VideoSegment() const { return mode_ == 7 ? 0xB000 : 0xB800; }
  int RowBytes() const { return columns_ * 2; }
  int Columns() const { return columns_; }
  // Character and attribute at a 0-based cell, for tests and the toolkit.
  uint8_t CharAt(int column, int row) const;
  uint8_t AttrAt(int column, int row) const;
  void PutCell(int column, int row, uint8_t ch, uint8_t attr);

  // ---- The overlay plane: a cell's own character beside its byte (see OwnCell). The
  // writes above take it away from the cells they write; direct writes into video
  // memory do not, but a cell whose byte or attribute changed no longer shows it.
  // Puts the character on a cell as the cell is now (0 takes it away), shown in attr.
  void SetOwnCharacter(int column, int row, char32_t character, uint8_t attr);
  // False when no cell of the row holds an own character (true may be either).
  bool RowMayHoldOwnCharacters(int row) const {
    return row >= 0 && row < ScreenImage::kRows && (own_rows_ >> row & 1u) != 0;
  }
  // Takes the own characters away from count cells from a 0-based cell index on.
  void ClearOwnCharacters(int first_cell, int count);
  // The overlay entry of a cell as it stands, to be put back as it was (SetOwnCell).
  OwnCell OwnCellAt(int column, int row) const;
  void SetOwnCell(int column, int row, const OwnCell& own);

  // ---- BIOS video services (INT 10h).
  uint8_t GetVideoMode();           // 3, or 7 when the display cannot show colour
  void SetVideoMode(uint8_t mode);  // 0-3 and 7; clears the page like the BIOS
  void SetCursorPosition(uint8_t row, uint8_t column);  // page 0
  std::pair<uint8_t, uint8_t> CursorPosition() const;   // (row, column)
  void SetCursorShape(uint8_t start, uint8_t end);      // start bit 5 hides it
  std::pair<uint8_t, uint8_t> CursorShape() const;      // (start, end)
  // Writes ch in attr count times from the cursor on; the cursor does not move.
  void WriteCharAttr(uint8_t ch, uint8_t attr, int count = 1);
  // Teletype output at the cursor in the current text attribute (07h): CR, LF, BS
  // and BEL act, other bytes are written; the page scrolls at the bottom.
  void Teletype(uint8_t ch);
  // INT 10h 06h / 07h: scroll the rectangle up or down by lines (0 = clear it),
  // filling with spaces in attr.
  void ScrollUp(int lines, uint8_t attr, int top, int left, int bottom, int right);
  void ScrollDown(int lines, uint8_t attr, int top, int left, int bottom, int right);
  void Bell();

  // ---- Ports.
  // 3DAh alternates 00h and 09h, so every retrace wait ends within two reads. Inline:
  // programs that avoid snow read it twice a cell they draw. The reads end a run of key
  // tests as every call does, but look at the clock for a due flush only once in a while.
  uint8_t InPort(uint16_t port) {
    if (port != kCrtStatusPort) return OtherPortRead();
    empty_tests_ = 0;
    if (++status_reads_ % kStatusReadsPerFlushCheck == 0) MaybeDeferredFlush();
    const uint8_t value = crt_status_;
    crt_status_ ^= kRetraceBits;
    return value;
  }
  // Copies count cells (character, attribute) to video memory at a byte offset as a
  // program that avoids snow does: each cell during a horizontal retrace, waited for on
  // the CRT status port (while bit 0 is set, then until it is set). The port is read
  // exactly as by that loop of InPort calls, with the same flush checks between the
  // cells; only the calls are saved. Cells outside the page are dropped.
  void WriteCellsInRetraces(int offset, const uint8_t* cells, int count);
  void OutPort(uint16_t port, uint8_t value);
  const std::vector<std::pair<uint16_t, uint8_t>>& PortWrites() const { return port_writes_; }

  // ---- BIOS keyboard (INT 16h).
  BiosKey ReadKey();  // waits; the key is removed
  // Tests for a key without removing it. A run of empty tests with no other platform
  // call in between ends in a sleep until input or the next whole step of the clock
  // (SetClockStep): so the programs' polling loops never spin.
  bool KeyWaiting(BiosKey* key = nullptr);
  // A test for a key in a loop that does nothing else until one comes: it sleeps after
  // kWaitLoopTests empty tests in a row (counting those of KeyWaiting).
  bool KeyWaitingWhileIdle();
  // How often what the program shows of the time while it waits changes, in seconds:
  // 1 (the default), or 60 for a clock of hours and minutes, which lets an idle program
  // sleep until the next whole minute.
  void SetClockStep(int seconds);
  // Work a program defers to the moments it waits for keys: called when a key wait is
  // about to sleep (nothing typed, the screen shown). It returns the steady-clock time
  // (MonotonicMs) by which it wants to be called again, and the wait wakes then without
  // a key; kNoDeadline: only a key or the clock wakes it.
  static constexpr long long kNoDeadline = -1;
  using IdleTask = std::function<long long()>;
  void SetIdleTask(IdleTask task) { idle_task_ = std::move(task); }
  // The steady clock of the backend, in milliseconds.
  long long MonotonicMs() { return backend_.MonotonicMs(); }
  uint8_t ShiftState();  // 0040:0017; reading it does not break a run of key tests
  void SetShiftState(uint8_t value);
  // Mouse presses that arrived since the last call, for the toolkit (oldest first).
  // Does not break a run of key tests, so a loop over both still sleeps.
  bool TakeMouse(InputEvent* event);
  // Asks the backend to report mouse presses (only while the toolkit wants them).
  void WantMouse(bool on);
  // Puts a key back in front of the buffer (for the toolkit's look-ahead).
  void PushFront(BiosKey key, char32_t character = 0);
  // True while a bracketed paste is being delivered; the keys it holds are in the buffer.
  bool InPaste() const { return in_paste_; }
  // Whether the key the last ReadKey returned came in a paste.
  bool LastKeyPasted() const { return last_key_pasted_; }
  // The character the key the last ReadKey returned stands for when the code page lacks
  // it (the key is then the placeholder byte FEh); 0 for every other key.
  char32_t LastKeyCharacter() const { return last_key_character_; }
  // How many keys were read so far: a program can tell that a key came since a moment.
  unsigned long long KeysRead() const { return keys_read_; }
  // While a paste is still arriving and the buffer is empty, waits a short while for
  // more of it without showing the screen; true when a key is then waiting.
  bool AwaitPasteRest();
  // Drops the pasted keys still in the buffer, and the rest of a paste still arriving.
  void DiscardPaste();
  // Called (once) when a hang-up arrives, before Hangup is raised; may save work.
  // After a hang-up every key test and read raises Hangup again.
  void SetHangupHandler(void (*handler)(void*), void* context);
  bool HungUp() const { return hung_up_; }

  // ---- DOS services (INT 21h).
  DateTime Now();                  // date (2Ah) and time (2Ch); does not break a run of key tests
  std::string CurrentDirectory();  // absolute, no trailing "/" unless it is "/"
  // Read only; fails on a directory (EISDIR). A FIFO or a device is read without
  // waiting: a read takes what is there. With Links::Refuse a symlink fails (ELOOP).
  FileHandle Open(const std::string& path, Links links = Links::Follow);
  FileHandle Create(const std::string& path);  // create or truncate
  // O_EXCL: fails when the name exists. The file gets mode, less the umask.
  FileHandle CreateNew(const std::string& path, unsigned mode = 0666);
  // Returns the count read or written, or -1 on an error.
  long Read(FileHandle handle, void* data, long count);
  long Write(FileHandle handle, const void* data, long count);
  long FileSize(FileHandle handle);  // -1 on an error
  bool Close(FileHandle handle);     // a replacement handle is committed
  // DOS commit (INT 21h 68h): the file's data is on the disk when it returns true.
  bool Commit(FileHandle handle);
  // The entries of the directory that holds path on the disk: a new name in it, or a
  // rename, survives a crash once this returns true.
  bool CommitDirectoryOf(const std::string& path);
  // Sets the permission bits exactly (no umask).
  bool SetPermissions(FileHandle handle, unsigned mode);
  bool IsRegularFile(FileHandle handle);
  bool Exists(const std::string& path);  // opens for reading and closes
  bool IsRegularPath(const std::string& path);
  // Whether anything (a file, a directory, a dangling link) has this name.
  bool NameInUse(const std::string& path);
  // The permission bits of the file the path names (links followed); -1 when none.
  int PermissionBits(const std::string& path);
  // The user's home directory; "" when there is none.
  std::string HomeDirectory();
  bool Delete(const std::string& path);  // only regular files
  bool Rename(const std::string& from, const std::string& to);
  // DOS "get extended error" (INT 21h 59h): the system's reason for the last file
  // service that failed (an errno value, 0 after a success), and its text as users
  // read it ("No space left on device").
  int FileError() const { return file_error_; }
  std::string FileErrorText() const;

  // ---- The host system's file services, under the names the programs call
  // (host_services.cpp; the work is done in platform/system/).
  // Whole-file replacement, which never leaves a file half written: see
  // system/file_replacement.h. Writes and Close go through the DOS services above; Close
  // commits.
  // Begin returns -1 when the file cannot be created or may not be written; with
  // Links::Refuse, also when the path is a symlink (ELOOP).
  FileHandle ReplaceBegin(const std::string& path, Links links = Links::Follow);
  // false: a write was short or failed, or making the new file safe or putting it in
  // place failed (FileError says why).
  bool ReplaceCommit(FileHandle handle);
  void ReplaceAbort(FileHandle handle);
  // The copy of the old bytes that a rewrite in place keeps until it is done: beside
  // the file, or in the state directory when the file's own directory takes no new file
  // (only while the program's folder there is safe: see SafeStateDirectory).
  // Those that exist at start tell of saves that were cut short (a copy left behind
  // makes the next one numbered); empty when there is none.
  std::vector<std::string> InterruptedSaveCopies(const std::string& path);

  // Changed on disk, open elsewhere (system/file_stamps.h).
  // The file as it is now; exists is false when it cannot be read. Right after a
  // replacement of it, known from the bytes written while it is still the file put there.
  FileStamp StampFile(const std::string& path);
  // Takes the advisory lock on the file for the rest of the run (again on the new file
  // after a replacement). A lock dies with its program, so it is never left behind.
  FileLock LockFile(const std::string& path);

  // Small files a program keeps for itself between runs (system/state_files.h).
  // The program's own folder in the state directory; "" when there is none, or when
  // QV_STATE=off says that nothing is to be kept.
  std::string ProgramStateDirectory(const std::string& program);
  // The same folder only while files may be kept in it safely: a folder itself, not a
  // symlink, the user's own and writable by nobody else; "" otherwise, and then nothing
  // is to be read or written there. With create, a missing one is made (0700) first.
  // Open and replace the files in it with Links::Refuse.
  std::string SafeStateDirectory(const std::string& program, bool create);
  // Creates path and its missing parents; new folders are the user's alone (0700).
  bool MakeDirectories(const std::string& path);
  // An exclusive advisory lock on the file at path (created 0600 when missing; never
  // through a symlink), waited for at most timeout_ms; -1 when it cannot be had. Closing the handle
  // releases it.
  FileHandle LockWaiting(const std::string& path, unsigned timeout_ms);

  // ---- Printer (LPT1 / the standard printer device, raw mode).
  // BIOS INT 17h status: ready, selected, not out of paper. After a refused job it
  // answers not ready once. A hang-up raises Hangup out of the ready test and the commit,
  // and the job under way is dropped: nothing of it is printed.
  bool PrinterReady();
  void PrinterWrite(uint8_t byte);  // collected into the current job
  // A character the code page lacks (its UTF-8 bytes): the placeholder byte in the job,
  // and the character itself where the printer takes UTF-8 (see PrintJob).
  void PrinterWriteCharacter(std::string_view utf8);
  // DOS commit (INT 21h 68h): hands the job over; false when it was refused.
  bool PrinterCommit();

  // ---- Other.
  void Delay(unsigned milliseconds);  // sleeps, never spins
  uint32_t LargestFreeBlock();
  // Sends what changed to the backend at once (the backend diffs).
  void Flush();
  // While held, continuous work shows nothing until it waits for a key or ends (one
  // command drawn once, as a paste is); a wait for a key still shows everything.
  void HoldFrames(bool on) { holding_frames_ = on; }
  // The program has begun to end: what it draws from here on (putting back the screen it
  // popped up over) is not shown by the flush interval, since the terminal gives its own
  // screen back at the end. A wait for a key still shows everything.
  void Leaving() { leaving_ = true; }
  // The whole text of a fatal end's reason, for standard error (see Backend::FatalReason).
  void FatalReason(const std::string& text) { backend_.FatalReason(text); }
  // The program's end: flushes, commits any printer job and tells the backend.
  void End(bool fatal, int message_row = 24);

  ScreenImage Image() const;

  // The toolkit's numbered screen slots, kept per PC.
  std::map<int, SavedScreen>& ScreenSlots() { return slots_; }

 private:
  void Touch();               // any platform call that is not a key test: a run of tests ends
  void Pump(int timeout_ms);  // takes input from the backend into the buffers
  // A key test that sleeps after idle_tests empty ones in a row.
  bool TestForKey(BiosKey* key, int idle_tests);
  void MaybeDeferredFlush();
  void PresentNow();
  void BeginWait();  // the program waits for a key: show the screen, hand over the print job
  void RaiseHangup();
  void CancelPrintOnHangup();  // raises Hangup when one came
  void TakeKeyFromBuffer();
  void UpdatePasteState();
  int MillisecondsToNextClockStep();
  // How long a key wait may sleep at most (negative: until input) once the idle task ran.
  int SleepLimit(int longest_ms);
  void ResetCursorShape();
  void ScrollRect(int lines, uint8_t attr, int top, int left, int bottom, int right, bool up);
  bool Fail(int error);  // records the reason; false
  int SystemOpen(const std::string& path, int flags, unsigned mode);
  bool OwnsHandle(FileHandle handle) const { return open_files_.count(handle) != 0; }

  Backend& backend_;
  uint8_t video_[kPageBytes];
  std::array<OwnCell, ScreenImage::kRows * ScreenImage::kColumns> own_{};
  // Rows of own_ that may hold a character (ScreenImage::own_rows): set by every write of
  // one, cleared only when the whole plane is replaced.
  uint32_t own_rows_ = 0;
  uint8_t mode_ = 3;
  int columns_ = 80;
  uint8_t cursor_row_ = 0, cursor_column_ = 0;
  uint8_t cursor_start_ = 6, cursor_end_ = 7;
  uint8_t shift_state_ = 0;
  uint8_t OtherPortRead();                       // any port but the CRT status
  static constexpr uint8_t kRetraceBits = 0x09;  // bit 0 horizontal, bit 3 vertical retrace
  static constexpr uint8_t kHorizontalRetraceBit = 0x01;
  // Status reads between two looks at the clock: well under a microsecond of drawing.
  static constexpr unsigned kStatusReadsPerFlushCheck = 64;
  uint8_t crt_status_ = 0;
  unsigned status_reads_ = 0;  // of the CRT status port, for the flush check
  std::vector<std::pair<uint16_t, uint8_t>> port_writes_;
  // A key in the BIOS buffer, and whether it came in a paste.
  struct BufferedKey {
    BiosKey key;
    bool pasted = false;
    char32_t character = 0;  // see LastKeyCharacter
  };
  std::deque<BufferedKey> keys_;
  std::deque<InputEvent> mouse_;
  bool in_paste_ = false;
  bool holding_frames_ = false;
  bool paste_open_ = false;
  bool paste_dropped_ = false;  // the rest of the open paste is thrown away
  size_t paste_keys_ = 0;       // keys in the buffer that came in a paste
  bool last_key_pasted_ = false;
  char32_t last_key_character_ = 0;
  unsigned long long keys_read_ = 0;
  bool mode_chosen_ = false;  // the program set a mode: the display kind no longer decides
  bool cursor_shape_set_ = false;
  int empty_tests_ = 0;
  int clock_step_seconds_ = 1;
  long long last_flush_ms_ = -kFlushIntervalMs;
  bool dirty_ = false;  // a flush was asked for within the interval
  bool leaving_ = false;
  bool hung_up_ = false;
  bool printer_fault_ = false;
  IdleTask idle_task_;
  void (*hangup_handler_)(void*) = nullptr;
  void* hangup_context_ = nullptr;
  FileLayer& files_;
  int file_error_ = 0;
  FileReplacements replacements_;
  FileLocks locks_;
  PrintJob print_job_;
  std::set<FileHandle> open_files_;
  std::map<int, SavedScreen> slots_;
};

}  // namespace platform
