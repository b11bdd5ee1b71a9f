// The devices a DOS name opens instead of a file (platform/dos_path.h, DeviceOf): PRN, the
// printer, and NUL, which discards.
#pragma once

#include <memory>

#include "platform/dos.h"
#include "platform/printer.h"

namespace vrn::platform {

// NUL: takes any output and has nothing to read.
std::unique_ptr<DosFile> OpenNullDevice();
// PRN: an opening of the printer, which the file closes when it is closed or destroyed.
Dos::OpenResult OpenPrinterDevice(PrinterDevice& printer);
// The printer of a Dos built without one: always switched off.
std::unique_ptr<PrinterDevice> MakeAbsentPrinter();

}  // namespace vrn::platform
