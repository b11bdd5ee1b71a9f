// The fault hook of a Dos (Dos::SetFaultHook): a test's choice of the calls that fail, and with
// which DOS error. A file opened while a hook is set puts its own calls to the hook too.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/dos.h"
#include "platform/doserror.h"

namespace vrn::platform {

class DosFaults {
 public:
  // An empty hook lets every call run.
  void Set(DosFaultHook hook) { hook_ = std::move(hook); }

  // The error the hook gives for the call on path, or 0 to let it run.
  int Fault(DosCall call, std::string_view path) const {
    return hook_ ? hook_(call, path) : doserr::kOk;
  }

  // The opening of path by open, first put to the hook (kOpen); the file's calls then are too.
  template <typename OpenFn>
  Dos::OpenResult Opened(std::string_view path, OpenFn&& open) const {
    if (!hook_) return open();
    if (const int err = Fault(DosCall::kOpen, path)) return {nullptr, err};
    Dos::OpenResult opened = open();
    if (opened.file) opened.file = Faulty(std::move(opened.file), path);
    return opened;
  }

  // The fault of the flush of the directory after a replace of path commits (kDirSync), or
  // nothing without a hook.
  std::function<int()> DirSyncFault(std::string_view path) const;

 private:
  // file, with its calls put to the hook first.
  std::unique_ptr<DosFile> Faulty(std::unique_ptr<DosFile> file, std::string_view path) const;

  DosFaultHook hook_;
};

}  // namespace vrn::platform
