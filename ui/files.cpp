#include "ui/files.h"

#include "platform/doserror.h"
#include "platform/runtime.h"
#include "ui/primitives.h"

namespace vrn {

bool FileExists(Ui& ui, std::string_view name) {
  platform::Dos::OpenResult opened = ui.pc.dos().Open(name, platform::FileMode::kRead);
  if (opened.error != 0 || !opened.file) return false;
  opened.file->Close();
  return true;
}

std::unique_ptr<platform::DosFile> OpenDataFile(Ui& ui, std::string_view name, int mode) {
  platform::FileMode file_mode = platform::FileMode::kRead;
  if (mode == 1) {
    file_mode = platform::FileMode::kReplace;
  } else if (mode == 2) {
    file_mode = platform::FileMode::kReadWrite;
  }
  platform::Dos::OpenResult opened = ui.pc.dos().Open(name, file_mode);
  if (opened.error == 0 && opened.file) return std::move(opened.file);
  const bool missing = opened.error == platform::doserr::kFileNotFound ||
                       opened.error == platform::doserr::kPathNotFound;
  if (mode != 1 && missing) return nullptr;
  DosErrorMessage(ui, opened.error != 0 ? opened.error : platform::doserr::kGeneralFailure);
  return nullptr;
}

bool ReadRecord(platform::DosFile& file, std::span<std::uint8_t> record) {
  std::size_t done = 0;
  while (done < record.size()) {
    std::size_t got = 0;
    if (file.Read(record.subspan(done), &got) != 0)
      platform::RunError(platform::doserr::kDiskReadError);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

void WriteRecord(platform::DosFile& file, std::span<const std::uint8_t> record) {
  std::size_t done = 0;
  while (done < record.size()) {
    std::size_t put = 0;
    if (file.Write(record.subspan(done), &put) != 0 || put == 0) {
      platform::RunError(platform::doserr::kDiskWriteError);
    }
    done += put;
  }
}

void SeekRecord(platform::DosFile& file, std::int64_t position) {
  if (const int error = file.Seek(position); error != 0) platform::RunError(error);
}

void CloseFile(platform::DosFile& file) {
  if (file.Close() != 0) platform::RunError(platform::doserr::kDiskWriteError);
}

}  // namespace vrn
