#include "platform/host.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace vrn::platform {

namespace {

std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
  return ec ? std::filesystem::absolute(p, ec) : c;
}

}  // namespace

std::filesystem::path ExecutableDirectory(const char* argv0) {
  std::error_code ec;
  // The path the program was started by, its links resolved (cheaper than asking /proc).
  if (const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN))) {
    if (char* real = ::realpath(started, nullptr)) {
      const std::filesystem::path self(real);
      std::free(real);
      return self.parent_path();
    }
  }
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n > 0 && n < static_cast<ssize_t>(sizeof buf) && buf[0] == '/') {
    return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path();
  }
  const std::string name = argv0 ? argv0 : "";
  if (name.find('/') != std::string::npos) return Canonical(name).parent_path();
  if (const char* path = std::getenv("PATH"); path && !name.empty()) {
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      const std::filesystem::path dir = dirs.substr(start, end - start);
      const std::filesystem::path candidate = (dir.empty() ? "." : dir) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return Canonical(candidate).parent_path();
      start = end + 1;
    }
  }
  return std::filesystem::current_path(ec);
}

std::unique_ptr<Machine> MakeHostMachine(const char* argv0) {
  const std::filesystem::path exe_dir = ExecutableDirectory(argv0);
  const bool colour = TerminalShowsColour(std::getenv("TERM"), std::getenv("NO_COLOR"));
  std::unique_ptr<Backend> backend;
  if (::isatty(STDOUT_FILENO)) {
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) tty = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (tty >= 0)
      backend = MakeTerminalBackend(tty, true, colour, TerminalCanRepeat(std::getenv("TERM")));
  }
  if (!backend) backend = MakeLineBackend(STDIN_FILENO, STDOUT_FILENO, colour);
  return std::make_unique<Machine>(std::move(backend), HostDosConfig(exe_dir), MakeHostPrinter());
}

}  // namespace vrn::platform
