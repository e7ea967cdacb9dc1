// The printer of a Linux machine: a file named by QV_PRINTER, or else the system print
// spooler (lp, or lpr) started without a shell. For the terminal backend.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// QV_PRINTER set: the file can be opened for appending. Otherwise: lp or lpr exists and
// "lpstat -d" names a default destination.
bool SpoolerReady();

// Appends the job's printer bytes to the QV_PRINTER file unchanged, or hands its text
// (the same job as UTF-8, each character beyond the code page as itself) to lp (lpr) on
// its standard input. False when the job could not be handed over whole.
bool SpoolJob(const std::vector<uint8_t>& printer_bytes, const std::vector<uint8_t>& text);

// How long one print (the ready test, or a job) may take: QV_PRINT_TIMEOUT seconds when
// it is a whole number above 0, else 30.
long PrintTimeLimitSeconds();

}  // namespace platform
