/*
 * Makes the DosFile objects that stand for NUL and PRN, and a printer for a Dos that has none. For
 * PRN the PrinterDevice is opened first and wrapped in a file only when that succeeds, so each
 * file owes its device one Close. The file keeps only a reference, so the device must outlive it.
 */
#include "platform/dos_devices.h"

#include "platform/doserror.h"

namespace vrn::platform {

namespace {

class NullFile : public DosFile {
 public:
  int Read(std::span<std::uint8_t>, std::size_t* got) override {
    if (got != nullptr) *got = 0;
    return doserr::kOk;
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    if (put != nullptr) *put = src.size();
    return doserr::kOk;
  }
  int Seek(std::int64_t) override { return doserr::kOk; }
  std::int64_t Size() override { return 0; }
  int Close() override { return doserr::kOk; }
};

class PrinterFile : public DosFile {
 public:
  explicit PrinterFile(PrinterDevice& printer) : printer_(printer) {}
  ~PrinterFile() override { Close(); }
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  int Read(std::span<std::uint8_t>, std::size_t* got) override {
    if (got != nullptr) *got = 0;
    return open_ ? doserr::kOk : doserr::kFileNotOpen;
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    const int err = open_ ? printer_.Write(src) : doserr::kFileNotOpen;
    // There is no partial count: after an error put is 0, whatever the device did with the bytes.
    if (put != nullptr) *put = err == doserr::kOk ? src.size() : 0;
    return err;
  }
  int Seek(std::int64_t) override { return doserr::kOk; }
  std::int64_t Size() override { return 0; }
  int Close() override {
    if (!open_) return doserr::kOk;
    // Cleared before the device is closed, so the destructor does not close it a second time, even
    // when this close failed.
    open_ = false;
    return printer_.Close();
  }

 private:
  PrinterDevice& printer_;
  bool open_ = true;
};

class AbsentPrinter : public PrinterDevice {
 public:
  // This refusal makes OpenPrinterDevice return no file at all.
  int Open() override { return doserr::kDriveNotReady; }
  int Write(std::span<const std::uint8_t>) override { return doserr::kDriveNotReady; }
  int Close() override { return doserr::kOk; }
};

}  // namespace

std::unique_ptr<DosFile> OpenNullDevice() {
  return std::make_unique<NullFile>();
}

Dos::OpenResult OpenPrinterDevice(PrinterDevice& printer) {
  if (const int err = printer.Open(); err != doserr::kOk) return {nullptr, err};
  return {std::make_unique<PrinterFile>(printer), doserr::kOk};
}

std::unique_ptr<PrinterDevice> MakeAbsentPrinter() {
  return std::make_unique<AbsentPrinter>();
}

}  // namespace vrn::platform
