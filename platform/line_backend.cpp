// The backend for output that is no terminal (MakeLineBackend): a pipe, a file, cron. It never
// writes an escape sequence: rows scrolled off the top are written as plain UTF-8 lines, messages
// as lines of their own, and at the end the rows of the last screen.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/cp437.h"
#include "platform/host_backend.h"
#include "platform/terminal.h"

namespace vrn::platform {

namespace {

// Both descriptors write to one file (2>&1): a line written to each would show twice.
bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

class LineBackend final : public HostBackend {
 public:
  LineBackend(int in_fd, int out_fd, bool colour)
      : HostBackend(in_fd, out_fd, false, colour, HostInput::InputEnd::kKeysEnded) {}
  ~LineBackend() override { Detach(); }
  LineBackend(const LineBackend&) = delete;
  LineBackend& operator=(const LineBackend&) = delete;

  bool PlainOutput() const override { return true; }
  void Bell() override {}  // no control characters in plain output
  void OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) override;
  void OnScreenCleared() override {}
  void Announce(std::string_view text, bool error) override;
  void ErrorLine(std::string_view text) override;

 private:
  // The input, when it is a terminal: in raw mode for the run.
  int TerminalFd() const override { return InputFd() >= 0 && ::isatty(InputFd()) ? InputFd() : -1; }
  std::string LeftOnScreen(std::span<const std::uint8_t> rows, Adapter adapter) override {
    return RowsAsPlainLines(rows, adapter);
  }
  void Show() override {}
  void OnTerminalSignal(int sig) override;
};

void LineBackend::OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) {
  std::lock_guard lock(output().Mutex());
  output().Queue(RowsAsPlainLines(row_bytes, CurrentAdapter()));
}

void LineBackend::Announce(std::string_view text, bool error) {
  std::string line = Cp437ToUtf8(text);
  line += '\n';
  std::lock_guard lock(output().Mutex());
  output().Write(line);
  if (error && !SameFile(output().fd(), STDERR_FILENO)) WriteAllRaw(STDERR_FILENO, line);
}

void LineBackend::ErrorLine(std::string_view text) {
  // The line goes out with the rest of the screen too.
  if (SameFile(output().fd(), STDERR_FILENO)) return;
  WriteAllRaw(STDERR_FILENO, Cp437ToUtf8(text) + '\n');
}

void LineBackend::OnTerminalSignal(int sig) {
  switch (sig) {
    case SIGTSTP: {
      std::lock_guard lock(output().Mutex());
      RestoreTerminal();
    }
      signals().Stop();
      [[fallthrough]];
    case SIGCONT: {
      std::lock_guard lock(output().Mutex());
      signals().Resumed();
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<Backend> MakeLineBackend(int in_fd, int out_fd, bool colour) {
  return std::make_unique<LineBackend>(in_fd, out_fd, colour);
}

}  // namespace vrn::platform
