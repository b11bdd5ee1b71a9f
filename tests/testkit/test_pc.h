// A headless PC for tests: the machine on temporary drives with a fixed date and time, a key
// script, and readers for the screen, the tones and the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "testkit/host.h"
#include "testkit/screens.h"

namespace vrn::testkit {

struct PcOptions {
  platform::LocalDateTime now{1990, 1, 8, 9, 30, 0, 0};  // a Monday morning
  bool monochrome = false;
  // The DOS directory the program starts in; created when missing. The drives are A:, C: and D:,
  // each a fresh temporary directory.
  std::string start_dir = "C:\\VRN";
  int dos_major = 5, dos_minor = 0;
  // The drive that stands for the distribution installed with the programs (0 = A:), or -1.
  int installed_distribution_drive = -1;
  // Output as without a terminal: plain lines on standard output (see HeadlessBackend).
  bool plain = false;
};

class TestPc {
 public:
  explicit TestPc(PcOptions options = {});
  ~TestPc();

  platform::Machine& machine() { return *machine_; }
  platform::HeadlessBackend& io() { return *backend_; }
  platform::Console& con() { return machine_->con(); }
  platform::Dos& dos() { return machine_->dos(); }
  platform::CapturePrinter& printer() { return *printer_; }

  // Appends keys to the script (notation in platform/headless.h).
  void Type(std::string_view script) { backend_->Type(script); }
  // The input ends after the keys of the script: later waits get the keys of the end of input.
  void EndInput() { machine_->keyboard().SetInputEnded(); }

  // Runs body as a program's main would: halts and run-time errors end it with their exit code
  // after the exit procedures have run.
  int Run(const std::function<void()>& body);

  // A copy of the screen as it is now.
  ScreenShot Shot() const;
  // The screen as UTF-8 text: one row (80 characters), a part of a row, or all rows with trailing
  // blanks removed, joined by newlines.
  std::string Row(int row) const;
  std::string Text(int col, int row, int length) const;
  std::string Screen() const;
  std::uint8_t Char(int col, int row) const { return machine_->video().Char(col, row); }
  std::uint8_t Attr(int col, int row) const { return machine_->video().Attr(col, row); }
  // The column (1-based) where text first appears in a row, or 0.
  int Find(int row, std::string_view utf8_text) const;

  // Tones of the given frequency, and all tones, as recorded.
  std::vector<platform::ToneRecord> Tones(int hz) const;
  int ErrorBeeps() const;  // 775 Hz tones of 50 ms

  // Files on the drives, by host path below the drive's directory or by DOS path.
  std::filesystem::path Drive(char letter) const;
  // The program data directory (where the programs find the files they ship with).
  std::filesystem::path ProgramData() const { return root_ / "share"; }
  std::filesystem::path Host(std::string_view dos_path) const;
  void WriteFile(std::string_view dos_path, std::string_view bytes);
  void WriteFile(std::string_view dos_path, std::span<const std::uint8_t> bytes) {
    WriteFile(dos_path,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string ReadFile(std::string_view dos_path) const;
  bool Exists(std::string_view dos_path) const;

 private:
  // Declared first, so that it goes last: the machine closes its files before the drives go.
  TempDir dir_;
  std::filesystem::path root_ = dir_.path();
  platform::HeadlessBackend* backend_ = nullptr;
  platform::CapturePrinter* printer_ = nullptr;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace vrn::testkit
