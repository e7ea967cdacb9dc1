// The printer of a Linux machine: a file named by QV_PRINTER, or else the system print
// spooler (lp, or lpr) started without a shell. For the terminal backend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/backend.h"

namespace platform {

// QV_PRINTER set: the file can be opened for appending. Otherwise: lp or lpr exists and
// "lpstat -d" names a default destination.
bool SpoolerReady();

// Appends the job's bytes to the QV_PRINTER file unchanged, or hands it to lp (lpr) on
// its standard input as UTF-8, each character beyond the code page as itself. False when
// the job could not be handed over whole.
bool SpoolJob(const PrintJob& job);

// How long one print (the ready test, or a job) may take: QV_PRINT_TIMEOUT seconds when
// it is a whole number above 0, else 30.
long PrintTimeLimitSeconds();

}  // namespace platform
