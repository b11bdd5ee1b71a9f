/*
 * Wraps an opened DosFile so that its reads, writes, seeks and closing ask the fault hook before
 * they reach the real file. A code of 0 lets the call through; any other is returned in its place.
 * The wrapper holds a bare pointer to its DosFaults, which must outlive it, and a hook changed
 * with Set also applies to files already wrapped.
 */
#include "platform/dos_faults.h"

#include <string>

namespace vrn::platform {

namespace {

// A file whose calls are first put to a test's fault hook.
class FaultyFile : public DosFile {
 public:
  FaultyFile(std::unique_ptr<DosFile> inner, const DosFaults* faults, std::string path)
      : inner_(std::move(inner)), faults_(faults), path_(std::move(path)) {}

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override {
    if (const int err = Fault(DosCall::kRead)) {
      if (got != nullptr) *got = 0;
      return err;
    }
    return inner_->Read(dst, got);
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    if (const int err = Fault(DosCall::kWrite)) {
      if (put != nullptr) *put = 0;
      // The first injected error is kept and makes Close abandon the file; later writes that
      // succeed do not clear it.
      if (write_error_ == doserr::kOk) write_error_ = err;
      return err;
    }
    return inner_->Write(src, put);
  }
  int Seek(std::int64_t position) override {
    if (const int err = Fault(DosCall::kSeek)) return err;
    return inner_->Seek(position);
  }
  std::int64_t Size() override { return inner_->Size(); }
  int Close() override {
    // A failed Close gives its error once; a repeat returns kOk.
    if (closed_) return doserr::kOk;
    // As on the host: a replacement with a failed write is never committed.
    if (write_error_ != doserr::kOk) {
      closed_ = true;
      inner_.reset();
      return write_error_;
    }
    if (const int err = Fault(DosCall::kClose)) {
      // A replacement that cannot be committed is abandoned, as on the host.
      closed_ = true;
      inner_.reset();
      return err;
    }
    closed_ = true;
    return inner_->Close();
  }
  // After an injected failure in Close inner_ is null and the status calls answer false; after a
  // Close passed on to the file they still ask it.
  bool Unconfirmed() const override { return inner_ && inner_->Unconfirmed(); }
  bool LinksSplit() const override { return inner_ && inner_->LinksSplit(); }
  bool HostStatus(std::int64_t* modified_ns, std::uint64_t* inode) override {
    return inner_ && inner_->HostStatus(modified_ns, inode);
  }

 private:
  int Fault(DosCall call) const { return faults_->Fault(call, path_); }

  std::unique_ptr<DosFile> inner_;
  const DosFaults* faults_;
  std::string path_;
  bool closed_ = false;
  int write_error_ = doserr::kOk;
};

}  // namespace

std::function<int()> DosFaults::DirSyncFault(std::string_view path) const {
  if (!hook_) return {};
  // The path is copied because the view may be gone when the function runs; the hook is consulted
  // only then.
  return [this, p = std::string(path)] { return Fault(DosCall::kDirSync, p); };
}

std::unique_ptr<DosFile> DosFaults::Faulty(std::unique_ptr<DosFile> file,
                                           std::string_view path) const {
  return std::make_unique<FaultyFile>(std::move(file), this, std::string(path));
}

}  // namespace vrn::platform
