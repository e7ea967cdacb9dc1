// The printer device: bytes are collected into one job, handed to the backend when the
// program commits the printer, next waits for a key, or ends. A refused job is a
// printer fault that the next ready test reports.
#include "platform/pc.h"

namespace platform {

bool Pc::PrinterReady() {
  Touch();
  if (printer_fault_) {
    printer_fault_ = false;
    return false;
  }
  return backend_.PrinterReady();
}

void Pc::PrinterWrite(uint8_t byte) {
  Touch();
  print_job_.push_back(byte);
}

bool Pc::PrinterCommit() {
  Touch();
  if (print_job_.empty()) return true;
  std::vector<uint8_t> job;
  job.swap(print_job_);
  if (backend_.SubmitPrintJob(job)) return true;
  printer_fault_ = true;
  return false;
}

}  // namespace platform
