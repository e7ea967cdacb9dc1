// The PC as a whole: its start-up state, showing the screen to the backend (at most
// every 16 ms during work, always before a wait), the delay, the memory figure and the
// program's end.
#include "platform/pc/pc.h"

#include <cstring>

namespace platform {

Pc::Pc(Backend& backend)
    : backend_(backend), files_(backend.Files()), replacements_(files_), locks_(files_) {
  mode_ = backend_.ColourDisplay() ? 3 : 7;
  for (int i = 0; i < kPageBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = 0x07;
  }
  ResetCursorShape();
}

void Pc::ResetCursorShape() {
  cursor_start_ = mode_ == 7 ? 12 : 6;
  cursor_end_ = mode_ == 7 ? 13 : 7;
}

ScreenImage Pc::Image() const {
  ScreenImage image;
  image.cells = video_;
  image.own = own_.data();
  image.own_rows = own_rows_;
  image.row_bytes = RowBytes();
  image.columns = columns_;
  image.mode = mode_;
  image.cursor_row = cursor_row_;
  image.cursor_column = cursor_column_;
  image.cursor_start = cursor_start_;
  image.cursor_end = cursor_end_;
  return image;
}

void Pc::PresentNow() {
  backend_.Present(Image());
  last_flush_ms_ = backend_.MonotonicMs();
  dirty_ = false;
}

void Pc::Flush() {
  if (!leaving_ && backend_.MonotonicMs() - last_flush_ms_ >= kFlushIntervalMs) {
    PresentNow();
  } else {
    dirty_ = true;
  }
}

// Continuous work shows its progress, but never more often than the flush interval;
// a paste is shown once, when it is all in, and so is work that holds its frames; and
// nothing once the program is leaving.
void Pc::MaybeDeferredFlush() {
  if (in_paste_ || holding_frames_ || leaving_) return;
  if (backend_.MonotonicMs() - last_flush_ms_ >= kFlushIntervalMs) PresentNow();
}

void Pc::Touch() {
  empty_tests_ = 0;
  MaybeDeferredFlush();
}

void Pc::BeginWait() {
  if (!print_job_.empty()) PrinterCommit();
  leaving_ = false;  // it waits after all: what it shows is for the user
  PresentNow();
}

void Pc::Delay(unsigned milliseconds) {
  Touch();
  backend_.Sleep(milliseconds);
}

uint32_t Pc::LargestFreeBlock() {
  Touch();
  return backend_.LargestFreeBlock();
}

// The last screen goes to the backend with the end. After a normal end it is not shown
// first: a terminal gives its own screen back then (or clears it), so drawing it would be
// thrown away; a fatal end's message is shown for the user to read.
void Pc::End(bool fatal, int message_row) {
  // After a hang-up the job is dropped: a job cut short is never printed.
  if (hung_up_ || backend_.HangupPending()) print_job_ = PrintJob{};
  try {
    if (!print_job_.empty()) PrinterCommit();
  } catch (const Hangup&) {
    // It came during the hand-over, which it cancelled; the end goes on.
  }
  if (fatal) {
    PresentNow();
  } else {
    dirty_ = false;
  }
  backend_.End(Image(), fatal, message_row);
}

}  // namespace platform
