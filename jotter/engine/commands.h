// The editor's commands: routines without arguments that work on the engine state.
// The installation area's routine table names them by number (installation_area.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Engine;
using Routine = void (*)(Engine&);

// Typing a character (insert or overwrite); `own`: the UTF-8 bytes of a character the
// code page lacks, typed as the placeholder byte that stands for it.
void TypeChar(Engine& e, uint8_t ch, const std::string& own = "");
// One key of a paste into the text: typed, but a line end is a New line without
// auto-indent and a line that is full is broken rather than refused.
void PasteKey(Engine& e, uint8_t key, const std::string& own = "");

// Movement (movement.cpp).
void CharLeft(Engine& e);
void CharRight(Engine& e);
void WordLeft(Engine& e);
void WordRight(Engine& e);
void LineUp(Engine& e);
void LineDown(Engine& e);
void ScrollUpCmd(Engine& e);
void ScrollDownCmd(Engine& e);
void PageUp(Engine& e);
void PageDown(Engine& e);
void LineBegin(Engine& e);
void LineEnd(Engine& e);
void ScreenTop(Engine& e);
void ScreenBottom(Engine& e);
void FileBegin(Engine& e);
void FileEnd(Engine& e);
void PreviousPosition(Engine& e);

// Editing (editing.cpp).
void NewLine(Engine& e);
void ToggleInsert(Engine& e);
void InsertLine(Engine& e);
void DeleteLine(Engine& e);
void DeleteToLineEnd(Engine& e);
void DeleteWord(Engine& e);
void DeleteChar(Engine& e);
void DeleteCharLeft(Engine& e);
void Tab(Engine& e);
void ToggleIndent(Engine& e);
void ToggleTabMode(Engine& e);
void InsertControlChar(Engine& e);

// Markers and blocks (blocks.cpp).
void MoveToBlockTop(Engine& e);
void MoveToBlockBottom(Engine& e);
void JumpToMarker0(Engine& e);
void JumpToMarker1(Engine& e);
void JumpToMarker2(Engine& e);
void JumpToMarker3(Engine& e);
void MarkBlockBegin(Engine& e);
void MarkBlockEnd(Engine& e);
void MarkWord(Engine& e);
void HideBlock(Engine& e);
void SetMarker0(Engine& e);
void SetMarker1(Engine& e);
void SetMarker2(Engine& e);
void SetMarker3(Engine& e);
void CopyBlock(Engine& e);
void MoveBlock(Engine& e);
void DeleteBlock(Engine& e);

// Block files and printing (block_files.cpp).
void ReadBlock(Engine& e);
void WriteBlock(Engine& e);
void PrintBlock(Engine& e);

// Find and replace (find.cpp).
void RestoreLine(Engine& e);
void Find(Engine& e);
void FindReplace(Engine& e);
void FindNext(Engine& e);

// Error list (error_list.cpp).
void PreviousError(Engine& e);
void NextError(Engine& e);

// Undo and redo (undo_commands.cpp).
void UndoChange(Engine& e);
void RedoChange(Engine& e);

// The command loop's own (command_loop.cpp).
void NoOperation(Engine& e);
void SaveAndExit(Engine& e);

constexpr int kCommandCount = 63;

// Every command by its number: its slot in both key tables and in the routine table
// (installation_area.cpp). A free slot has no command yet.
enum CommandNo : int {
  kCmdNewLine = 0,
  kCmdCharLeft = 1,
  kCmdCharRight = 2,
  kCmdWordLeft = 3,
  kCmdWordRight = 4,
  kCmdLineUp = 5,
  kCmdLineDown = 6,
  kCmdScrollUp = 7,
  kCmdScrollDown = 8,
  kCmdPageUp = 9,
  kCmdPageDown = 10,
  kCmdLineBegin = 11,
  kCmdLineEnd = 12,
  kCmdScreenTop = 13,
  kCmdScreenBottom = 14,
  kCmdFileBegin = 15,
  kCmdFileEnd = 16,
  kCmdUndo = 17,
  kCmdRedo = 18,
  kCmdPreviousError = 19,
  kCmdNextError = 20,
  kCmdMoveToBlockTop = 21,
  kCmdMoveToBlockBottom = 22,
  kCmdPreviousPosition = 23,
  kCmdJumpToMarker0 = 24,
  kCmdJumpToMarker1 = 25,
  kCmdJumpToMarker2 = 26,
  kCmdJumpToMarker3 = 27,
  kCmdToggleInsert = 28,
  kCmdInsertLine = 29,
  kCmdDeleteLine = 30,
  kCmdDeleteToLineEnd = 31,
  kCmdDeleteWord = 32,
  kCmdDeleteChar = 33,
  kCmdDeleteCharLeft = 34,
  kCmdMarkBlockBegin = 35,
  kCmdMarkBlockEnd = 36,
  kCmdMarkWord = 37,
  kCmdHideBlock = 38,
  kCmdSetMarker0 = 39,
  kCmdSetMarker1 = 40,
  kCmdSetMarker2 = 41,
  kCmdSetMarker3 = 42,
  kCmdCopyBlock = 43,
  kCmdMoveBlock = 44,
  kCmdDeleteBlock = 45,
  kCmdReadBlock = 46,
  kCmdWriteBlock = 47,
  kCmdFree48 = 48,
  kCmdPrintBlock = 49,
  kCmdSaveAndExit = 50,
  kCmdTab = 51,
  kCmdToggleIndent = 52,
  kCmdToggleTabMode = 53,
  kCmdFree54 = 54,
  kCmdFree55 = 55,
  kCmdFree56 = 56,
  kCmdFree57 = 57,
  kCmdRestoreLine = 58,
  kCmdFind = 59,
  kCmdFindReplace = 60,
  kCmdFindNext = 61,
  kCmdInsertControlChar = 62,
};
static_assert(kCmdInsertControlChar + 1 == kCommandCount);

}  // namespace engine
