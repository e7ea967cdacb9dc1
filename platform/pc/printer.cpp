// The printer device: bytes are collected into one job, handed to the backend when the
// program commits the printer, next waits for a key, or ends. A refused job is a
// printer fault that the next ready test reports. A hang-up cancels the job being built.
#include "platform/pc/own_characters.h"
#include "platform/pc/pc.h"

namespace platform {

void Pc::CancelPrintOnHangup() {
  if (!hung_up_ && !backend_.HangupPending()) return;
  print_job_ = PrintJob{};
  RaiseHangup();
}

bool Pc::PrinterReady() {
  Touch();
  CancelPrintOnHangup();
  if (printer_fault_) {
    printer_fault_ = false;
    return false;
  }
  const bool ready = backend_.PrinterReady();
  CancelPrintOnHangup();  // the test itself may have waited
  return ready;
}

void Pc::PrinterWrite(uint8_t byte) {
  Touch();
  print_job_.bytes.push_back(byte);
}

void Pc::PrinterWriteCharacter(std::string_view utf8) {
  Touch();
  print_job_.own.emplace_back(print_job_.bytes.size(), std::string(utf8));
  print_job_.bytes.push_back(kPlaceholderByte);
}

bool Pc::PrinterCommit() {
  Touch();
  CancelPrintOnHangup();
  if (print_job_.empty()) return true;
  PrintJob job;
  std::swap(job, print_job_);
  PresentNow();  // the hand-over may take a while: the user sees what the program does
  if (backend_.SubmitPrintJob(job)) return true;
  CancelPrintOnHangup();  // a hang-up during the hand-over cancelled it
  printer_fault_ = true;
  return false;
}

}  // namespace platform
