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

// Command numbers the engine itself refers to.
enum CommandNo : int {
  kCmdNewLine = 0,
  kCmdCharLeft = 1,
  kCmdCharRight = 2,
  kCmdWordLeft = 3,
  kCmdWordRight = 4,
  kCmdNextError = 20,
  kCmdDeleteCharLeft = 34,
  kCmdMarkBlockBegin = 35,
  kCmdSaveAndExit = 50,
  kCmdInsertControlChar = 62,
};

}  // namespace engine
