// The printer of a Linux machine: a file named by QV_PRINTER, or else the system print
// spooler (lp, or lpr) started without a shell. For the terminal backend.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// QV_PRINTER set: the file can be opened for appending. Otherwise: lp or lpr exists and
// "lpstat -d" names a default destination.
bool SpoolerReady();

// Appends the job to the QV_PRINTER file unchanged, or hands it to lp (lpr) on its
// standard input as UTF-8. False when the job could not be handed over whole.
bool SpoolJob(const std::vector<uint8_t>& bytes);

// How long one print (the ready test, or a job) may take: QV_PRINT_TIMEOUT seconds when
// it is a whole number above 0, else 30.
long PrintTimeLimitSeconds();

}  // namespace platform
