// The DOS printer device PRN. Output is text in code page 437; the host side receives it as
// UTF-8 (control characters such as CR, LF and form feed pass unchanged).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vrn::platform {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Each returns 0 or a DOS error code; a printer that cannot take output answers 152 (not
  // ready) to Open or Write, like a printer that is switched off.
  virtual int Open() = 0;
  virtual int Write(std::span<const std::uint8_t> bytes) = 0;
  virtual int Close() = 0;
};

// The host's printer: the file named by VRN_PRINTER (appended to) when that is set, otherwise
// the print spooler (`lp`, run directly without a shell, one job per opening that printed
// anything but blank lines). When neither can take output it is not ready. A printer file that
// keeps the program waiting (a FIFO nobody reads, a device that stops taking output) is not
// ready after a second to open it, and fails a write after five seconds without progress.
std::unique_ptr<PrinterDevice> MakeHostPrinter();

// A printer for tests: keeps what is printed (code page 437 bytes) and can be switched off.
class CapturePrinter : public PrinterDevice {
 public:
  int Open() override;
  int Write(std::span<const std::uint8_t> bytes) override;
  int Close() override;

  bool ready = true;
  // Bytes it prints before the paper runs out (then every write fails).
  std::size_t paper = static_cast<std::size_t>(-1);
  std::string output;  // everything written while ready, all openings together
  int opens = 0;       // successful openings
};

}  // namespace vrn::platform
