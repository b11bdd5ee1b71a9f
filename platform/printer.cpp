#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/doserror.h"

extern char** environ;

namespace vrn::platform {

int CapturePrinter::Open() {
  if (!ready) return doserr::kDriveNotReady;
  ++opens;
  return doserr::kOk;
}

int CapturePrinter::Write(std::span<const std::uint8_t> bytes) {
  if (!ready) return doserr::kDriveNotReady;
  // The min keeps the subtraction from wrapping when output is already longer than paper. With
  // paper 10 and 8 bytes printed, 2 more fit, and a write of 3 is refused whole.
  if (bytes.size() > paper - std::min(paper, output.size())) return doserr::kPrinterOutOfPaper;
  output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return doserr::kOk;
}

int CapturePrinter::Close() {
  return doserr::kOk;
}

namespace {

// All of data to the socket that feeds a program its input (RunProgram).
bool SendAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // A reader that went away gives EPIPE, not SIGPIPE.
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// How long the printer file may keep the program waiting: to open (a FIFO that nobody reads yet
// blocks an opening) and to take more output (a FIFO or a device that stops reading). Past that
// it is not ready, and the program goes on: a printer never holds up the run, its signals or
// the data directory.
constexpr auto kPrinterOpenWait = std::chrono::seconds(1);
constexpr auto kPrinterWriteWait = std::chrono::seconds(5);
constexpr int kPrinterRetryMs = 25;

// All of data to a printer file opened without blocking, waiting while it takes nothing, up to
// kPrinterWriteWait each time. A reader of a FIFO that went away gives EPIPE here, not SIGPIPE,
// which would end the program without its exit procedure.
bool WriteWithin(int fd, std::string_view data) {
  sigset_t pipe_signal, old_mask, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  sigpending(&pending);
  const bool pipe_was_pending = sigismember(&pending, SIGPIPE) == 1;
  int error = 0;
  std::size_t done = 0;
  while (done < data.size() && error == 0) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    error = n < 0 ? errno : EIO;
    if (error == EINTR) {
      error = 0;
    } else if (error == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      const int wait_ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(kPrinterWriteWait).count());
      if (::poll(&p, 1, wait_ms) > 0 && (p.revents & POLLOUT) != 0) error = 0;
    }
  }
  if (error == EPIPE && !pipe_was_pending) {
    const timespec now{};
    ::sigtimedwait(&pipe_signal, nullptr, &now);  // the SIGPIPE of this write, taken
  }
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return error == 0;
}

// The printer file named by VRN_PRINTER: every opening appends to it, as UTF-8 text.
class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { Close(); }
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  int Open() override {
    if (fd_ >= 0) return doserr::kOk;
    const auto until = std::chrono::steady_clock::now() + kPrinterOpenWait;
    for (;;) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                   0666);
      if (fd_ >= 0) return doserr::kOk;
      if (errno == EINTR) continue;
      // A FIFO without a reader: one may come in a moment.
      if (errno != ENXIO || std::chrono::steady_clock::now() >= until) {
        return doserr::kDriveNotReady;
      }
      ::poll(nullptr, 0, kPrinterRetryMs);
    }
  }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) return doserr::kDriveNotReady;
    const std::string text = Cp437TextToUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return WriteWithin(fd_, text) ? doserr::kOk : doserr::kWriteFault;
  }

  int Close() override {
    if (fd_ < 0) return doserr::kOk;
    const int rc = ::close(fd_);
    // Cleared whatever close returned, so the destructor cannot close the same number again after
    // it has been given to another file.
    fd_ = -1;
    return rc == 0 || errno == EINTR ? doserr::kOk : doserr::kWriteFault;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty entry means the current directory, as in "/bin::/usr/bin", which tries "./lp"
    // second.
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/").append(program);
    struct stat st {};
    // Directories can pass the X_OK test too, so only regular files count.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// Runs a program found on PATH (no shell) with stdin fed from `input`, stdout collected into
// *output when given (otherwise discarded) and stderr discarded. The result is the exit status,
// or -1 when it could not be run or fed.
int RunProgram(const std::vector<std::string>& args, std::string_view input, std::string* output,
               bool c_locale) {
  int in[2];
  int out[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return -1;
  if (output != nullptr && ::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[1], 0);
  if (output != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The spooler's tools answer in the user's language; their answers are read in the C locale.
  std::vector<std::string> env_store;
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (c_locale && (v.starts_with("LC_ALL=") || v.starts_with("LANG=") ||
                     v.starts_with("LANGUAGE=") || v.starts_with("LC_MESSAGES="))) {
      continue;
    }
    envp.push_back(*e);
  }
  if (c_locale) {
    env_store = {"LC_ALL=C", "LANG=C"};
    for (std::string& s : env_store) envp.push_back(s.data());
  }
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[1]);
  if (output != nullptr) ::close(out[1]);
  if (rc != 0) {
    ::close(in[0]);
    if (output != nullptr) ::close(out[0]);
    return -1;
  }
  bool fed = SendAll(in[0], input);
  ::close(in[0]);
  if (output != nullptr) {
    char buf[4096];
    while (true) {
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (output->size() < 65536) output->append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!fed) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

// Whether the spooler knows where a job without a destination goes.
bool SpoolerHasDestination() {
  // Either variable is taken at its word, without asking the spooler.
  if (HasValue("PRINTER") || HasValue("LPDEST")) return true;
  if (!OnPath("lpstat")) return false;
  std::string answer;
  if (RunProgram({"lpstat", "-d"}, {}, &answer, true) != 0) return false;
  return answer.find("system default destination:") != std::string::npos &&
         answer.find("no system default destination") == std::string::npos;
}

// Text that puts nothing on paper: the printer check's empty line, form feeds.
bool IsBlankText(std::string_view text) {
  // Empty text counts as blank too, so opening and closing without a write submits no job.
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n' && c != '\f') return false;
  }
  return true;
}

// The print spooler: one job per opening, submitted with `lp` when the device is closed.
class SpoolerPrinter : public PrinterDevice {
 public:
  // A printer destroyed while open still submits its text, but the result is lost.
  ~SpoolerPrinter() override { Close(); }

  int Open() override {
    if (open_) return doserr::kOk;
    // Checked anew at each opening, which may run lpstat.
    if (!OnPath("lp") || !SpoolerHasDestination()) return doserr::kDriveNotReady;
    open_ = true;
    text_.clear();
    return doserr::kOk;
  }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (!open_) return doserr::kDriveNotReady;
    text_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return doserr::kOk;
  }

  int Close() override {
    if (!open_) return doserr::kOk;
    // The state is reset before the job is sent, so a Close after a failed one, such as the
    // destructor's, does not submit the text again.
    open_ = false;
    std::string text;
    text.swap(text_);
    if (IsBlankText(text)) return doserr::kOk;
    const int status = RunProgram({"lp", "-s"}, Cp437TextToUtf8(text), nullptr, false);
    return status == 0 ? doserr::kOk : doserr::kWriteFault;
  }

 private:
  bool open_ = false;
  std::string text_;
};

}  // namespace

std::unique_ptr<PrinterDevice> MakeHostPrinter() {
  // An empty VRN_PRINTER counts as unset. The choice is made once, here, and a bad path shows only
  // when the printer is opened.
  if (const char* file = std::getenv("VRN_PRINTER"); file != nullptr && file[0] != '\0') {
    return std::make_unique<FilePrinter>(file);
  }
  return std::make_unique<SpoolerPrinter>();
}

}  // namespace vrn::platform
