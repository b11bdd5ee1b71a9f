/*
 * Takes the host's terminal and signals over for a run of the emulated PC and gives them back
 * afterwards. Attach must come first, since the video and input work needs its machine; Detach
 * acts once, and only after Attach. In between, Present and TickHandlerSet steer the input side.
 */
#include "platform/host_backend.h"

#include <unistd.h>

#include <mutex>

#include "platform/machine.h"
#include "platform/video.h"

namespace vrn::platform {

void HostBackend::Attach(Machine& machine) {
  if (attached_) return;
  signals_.Claim();
  machine_ = &machine;
  attached_ = true;
  machine.SetVideoMode(colour_ ? 3 : 7);
  const int tty = TerminalFd();
  signals_.Install(tty, !PlainOutput());
  Attached();
  start_ = Clock::now();
  input_.Attach(machine);
  if (tty >= 0) input_.StartThread();
}

void HostBackend::Detach() {
  if (!attached_ || detached_) return;
  detached_ = true;
  // The input thread is joined before the terminal is restored, and the pipe stays open until the
  // handlers that write to it are gone.
  input_.Stop();
  signals_.RestoreHandlers();
  input_.CloseWakePipe();
  {
    std::lock_guard lock(output_.Mutex());
    RestoreTerminal();
    // What the program left on its screen stays readable after the run.
    const VideoImage image = machine_->video().Snapshot();
    const std::span<const std::uint8_t> cells(image.data(), kVideoBytes);
    const Adapter adapter = CurrentAdapter();
    const int last = LastNonBlankRow(cells, adapter);
    // With last at 3, the first 480 bytes are passed on; at 0, none.
    output_.Write(LeftOnScreen(cells.first(static_cast<std::size_t>(last) * 160), adapter));
  }
  signals_.Release();
  if (own_fds_) {
    ::close(out_fd_);
    // One descriptor may serve both directions and must not be closed twice.
    if (in_fd_ != out_fd_) ::close(in_fd_);
  }
}

std::int64_t HostBackend::Millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

LocalDateTime HostBackend::Now() {
  return HostLocalNow();
}

void HostBackend::Present() {
  if (!input_.Threaded()) {
    if (attached_ && !detached_) input_.Poll();
    return;
  }
  Show();
}

void HostBackend::TickHandlerSet(bool present) {
  if (!present || !attached_ || detached_) return;
  input_.StartThread();
  input_.Rephase();
}

Adapter HostBackend::CurrentAdapter() const {
  return machine_->IsMonochrome() ? Adapter::kMonochrome : Adapter::kColour;
}

}  // namespace vrn::platform
