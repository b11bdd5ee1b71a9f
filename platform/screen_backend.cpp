// The backend on a terminal (MakeTerminalBackend): the screen drawn by the renderer, in raw mode
// on the alternate screen, put back on every way out; Ctrl-Z and a resize handled as a terminal
// program does.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <string>

#include "platform/cp437.h"
#include "platform/host_backend.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace vrn::platform {

namespace {

// Rows kept for the normal screen after the run; older ones are dropped beyond this.
constexpr std::size_t kMaxKeptRows = 10000;

class ScreenBackend final : public HostBackend {
 public:
  ScreenBackend(int tty_fd, bool own_fd, bool colour, TerminalFeatures features)
      : HostBackend(tty_fd, tty_fd, own_fd, colour, HostInput::InputEnd::kTerminalGone),
        renderer_(features) {}
  ~ScreenBackend() override { Detach(); }
  ScreenBackend(const ScreenBackend&) = delete;
  ScreenBackend& operator=(const ScreenBackend&) = delete;

  void Bell() override;
  void OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) override;
  void OnScreenCleared() override { kept_rows_.clear(); }
  void ErrorLine(std::string_view text) override;

 private:
  int TerminalFd() const override { return InputFd(); }
  void Attached() override { UpdateSize(); }
  std::string LeftOnScreen(std::span<const std::uint8_t> rows, Adapter adapter) override;
  void Show() override { Render(false); }
  void OnTerminalSignal(int sig) override;

  void Render(bool force);
  // The terminal's size as it is now (output lock held, or before the input thread runs).
  void UpdateSize();
  // Takes the terminal back after a stop (or a stop that was discarded) and redraws.
  void Resume();

  // Guarded by the output's lock.
  Renderer renderer_;
  std::uint64_t shown_generation_ = 0;
  CursorState shown_cursor_;
  bool dirty_ = true;
  bool suspended_ = false;
  int term_cols_ = 80, term_rows_ = 25;

  std::deque<std::string> kept_rows_;  // main thread only
};

void ScreenBackend::UpdateSize() {
  winsize ws{};
  if (::ioctl(output().fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    term_cols_ = ws.ws_col;
    term_rows_ = ws.ws_row;
    SetTerminalColumns(term_cols_);
  }
  input().IgnoreKeys(TerminalTooSmall(term_cols_, term_rows_));
}

std::string ScreenBackend::LeftOnScreen(std::span<const std::uint8_t> rows, Adapter adapter) {
  std::string kept;
  for (const std::string& row : kept_rows_) kept += row;
  kept.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  kept_rows_.clear();
  return RowsAsAnsiLines(std::span(reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size()),
                         adapter);
}

void ScreenBackend::ErrorLine(std::string_view text) {
  // The terminal shows the line on the screen, and after the run too.
  if (::isatty(STDERR_FILENO) != 0) return;
  WriteAllRaw(STDERR_FILENO, Cp437ToUtf8(text) + '\n');
}

void ScreenBackend::Bell() {
  std::lock_guard lock(output().Mutex());
  if (!suspended_) output().Write("\a");
}

void ScreenBackend::OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) {
  kept_rows_.emplace_back(reinterpret_cast<const char*>(row_bytes.data()), row_bytes.size());
  if (kept_rows_.size() > kMaxKeptRows) kept_rows_.pop_front();
}

void ScreenBackend::Render(bool force) {
  if (!IsAttached()) return;
  std::lock_guard lock(output().Mutex());
  if (suspended_ || output().Failed() || IsDetached()) return;
  const VideoBuffer& video = machine().video();
  const std::uint64_t generation = video.Generation();
  const CursorState cursor{machine().CursorCol(), machine().CursorRow(), machine().CursorVisible()};
  if (!force && !dirty_ && generation == shown_generation_ && cursor == shown_cursor_) return;
  // A snapshot: the tick may write while the frame is made; what it wrote after the generation
  // was read shows with the next frame.
  const VideoImage image = video.Snapshot();
  output().Write(renderer_.Frame(std::span<const std::uint8_t>(image.data(), kVideoBytes), cursor,
                                 CurrentAdapter(), term_cols_, term_rows_));
  if (renderer_.OwnsTabStops()) NoteTabStopsSet();
  shown_generation_ = generation;
  shown_cursor_ = cursor;
  dirty_ = false;
}

void ScreenBackend::OnTerminalSignal(int sig) {
  switch (sig) {
    case SIGWINCH: {
      std::lock_guard lock(output().Mutex());
      UpdateSize();
      renderer_.Invalidate();
      dirty_ = true;
    }
      Render(true);
      break;
    case SIGTSTP: {
      std::lock_guard lock(output().Mutex());
      RestoreTerminal();
      suspended_ = true;
    }
      signals().Stop();
      Resume();
      break;
    case SIGCONT:
      Resume();
      break;
    default:
      break;
  }
}

void ScreenBackend::Resume() {
  {
    std::lock_guard lock(output().Mutex());
    signals().Resumed();
    suspended_ = false;
    UpdateSize();
    renderer_.Invalidate();
    dirty_ = true;
  }
  Render(true);
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(int tty_fd, bool own_fd, bool colour,
                                             TerminalFeatures features) {
  return std::make_unique<ScreenBackend>(tty_fd, own_fd, colour, features);
}

}  // namespace vrn::platform
