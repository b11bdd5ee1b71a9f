// The printer PRN as the sections use it: the check that it is ready before a printout, and the
// printout sent to it whole.
#pragma once

#include <string_view>

#include "ui/help.h"
#include "ui/ui.h"

namespace vrn {

// Tests the printer with an empty line; when it is not ready asks " Printer is not ready, "
// Abort or Retry until it prints or the user gives up (false). On the full screen the question
// ends its line.
bool PrinterReady(Ui& ui, AskedFrom asked_from);

// Sends a whole printout to PRN. A printer that fails while it prints (out of paper, a spooler that
// gives up) is reported with the DOS error window and the printout abandoned: the run goes on, so
// nothing done in it is lost for a printout. False when nothing or not all was printed.
bool SendToPrinter(Ui& ui, std::string_view text);

}  // namespace vrn
