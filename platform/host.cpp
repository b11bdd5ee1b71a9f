/*
 * Connects the programs to the host: it finds the directory of the executable, builds the Dos or
 * the Machine on it, and handles the standard streams, the time zone and the information options.
 * MakeHostDos and MakeHostMachine both pass the result of ExecutableDirectory to HostDosConfig.
 * That search tries one source after another and ends at the working directory. HostTimeZoneName
 * also goes through its sources in order, but a TZ that is set settles the answer, even when it
 * yields no zone.
 */
#include "platform/host.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/host_path.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "platform/terminal_signals.h"

namespace vrn::platform {

namespace {

std::string Canonical(const std::string& p) {
  // When no canonical form can be had, the absolute path has to do.
  if (std::optional<std::string> c = CanonicalPath(p)) return *c;
  return AbsolutePath(p);
}

}  // namespace

std::string ExecutableDirectory(const char* argv0) {
  // The path the program was started by, its links resolved (cheaper than asking /proc).
  if (const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN))) {
    if (const std::optional<std::string> self = RealPath(started)) return ParentPath(*self);
  }
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  // readlink cuts a long target without an error, so a result that fills the buffer may be
  // incomplete and is not used. It adds no terminating zero either, hence the explicit length.
  if (n > 0 && n < static_cast<ssize_t>(sizeof buf) && buf[0] == '/') {
    return ParentPath(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  const std::string name = argv0 ? argv0 : "";
  // As in a shell, a name with a slash is a path from the working directory and is not looked up
  // in PATH.
  if (name.find('/') != std::string::npos) return ParentPath(Canonical(name));
  if (const char* path = std::getenv("PATH"); path && !name.empty()) {
    std::string dirs = path;
    std::size_t start = 0;
    // The test includes the size itself, so that a trailing colon still yields its empty entry,
    // which stands for the current directory: "/bin:" is searched as "/bin" and ".".
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      const std::string dir = dirs.substr(start, end - start);
      const std::string candidate = JoinPath(dir.empty() ? "." : dir, name);
      if (::access(candidate.c_str(), X_OK) == 0) return ParentPath(Canonical(candidate));
      start = end + 1;
    }
  }
  return WorkingDirectory();
}

std::unique_ptr<Dos> MakeHostDos(const char* argv0) {
  return std::make_unique<Dos>(HostDosConfig(ExecutableDirectory(argv0)), HostLocalNow, nullptr);
}

// Gives the whole input or nothing: a read error or input above max_size returns nullopt, not the
// part read so far. Empty input is an empty string, which callers must tell apart from nullopt.
std::optional<std::string> ReadStandardInput(std::size_t max_size) {
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // A signal interrupted the read before it got data; that is no failure, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    // Tested before the append, so bytes does not grow past the limit; input of exactly max_size
    // is accepted.
    if (bytes.size() + static_cast<std::size_t>(n) > max_size) return std::nullopt;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

namespace {

// A zone name is a path below the database's directory: no leading "/", no "..".
bool IsZoneName(std::string_view name) {
  return !name.empty() && name[0] != '/' && name.find("..") == std::string_view::npos &&
         name.find_first_of(" \t\n") == std::string_view::npos;
}

// The zone a path of the database names ("/usr/share/zoneinfo/Europe/Berlin"), or the text
// itself when it is no such path.
std::optional<std::string> ZoneOfPath(std::string_view path) {
  constexpr std::string_view kZoneInfo = "zoneinfo/";
  if (const std::size_t at = path.rfind(kZoneInfo); at != std::string_view::npos) {
    path.remove_prefix(at + kZoneInfo.size());
  }
  if (!IsZoneName(path)) return std::nullopt;
  return std::string(path);
}

}  // namespace

bool WriteStandardOutput(std::string_view text) {
  return WriteAllRaw(STDOUT_FILENO, text);
}

bool WriteStandardError(std::string_view text) {
  return WriteAllRaw(STDERR_FILENO, text);
}

std::optional<std::string> HostTimeZoneName() {
  // A TZ that is set but empty counts as unset here, and the system's files are asked.
  if (const char* tz = std::getenv("TZ"); tz != nullptr && tz[0] != '\0') {
    std::string_view name = tz;
    if (name[0] == ':') name.remove_prefix(1);
    // A rule such as "CET-1CEST" names no zone of the database; it is taken as a name all the
    // same, and the caller finds no such zone.
    return ZoneOfPath(name);
  }
  if (const int fd = ::open("/etc/timezone", O_RDONLY | O_CLOEXEC); fd >= 0) {
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n > 0) {
      std::string_view name(buf, static_cast<std::size_t>(n));
      while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.remove_suffix(1);
      // IsZoneName refuses white space, hence the trimming above: "Europe/Berlin\n" passes without
      // its newline, while a file of several lines fails and leads on to the link.
      if (IsZoneName(name)) return std::string(name);
    }
  }
  char link[4096];
  const ssize_t n = ::readlink("/etc/localtime", link, sizeof link - 1);
  if (n > 0) {
    const std::string_view target(link, static_cast<std::size_t>(n));
    // Checked here because ZoneOfPath takes text without "zoneinfo/" for a name as it stands; a
    // link to "mytime" would otherwise become a zone.
    if (target.find("zoneinfo/") != std::string_view::npos) return ZoneOfPath(target);
  }
  return std::nullopt;
}

std::unique_ptr<Machine> MakeHostMachine(const char* argv0) {
  const std::string exe_dir = ExecutableDirectory(argv0);
  const bool colour = TerminalShowsColour(std::getenv("TERM"), std::getenv("NO_COLOR"));
  std::unique_ptr<Backend> backend;
  // Keys from a pipe or a file are a script's answers: they come from standard input, and the
  // screen is written as plain lines beside them.
  const bool scripted = !::isatty(STDIN_FILENO);
  // The full screen needs a terminal at both ends; with either one redirected, the line backend
  // below is used.
  if (::isatty(STDOUT_FILENO) && !scripted) {
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Without /dev/tty, standard output is duplicated at a number from 3 up, so the copy does not
    // take the place of a standard stream.
    if (tty < 0) tty = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (tty >= 0) {
      backend = MakeTerminalBackend(
          tty, true, colour, TerminalFeaturesOf(std::getenv("TERM"), std::getenv("VRN_NO_REPEAT")));
    }
  }
  // Also reached when standard output is a terminal but no descriptor for it could be had.
  if (!backend) backend = MakeLineBackend(STDIN_FILENO, STDOUT_FILENO, colour);
  auto machine =
      std::make_unique<Machine>(std::move(backend), HostDosConfig(exe_dir), MakeHostPrinter());
  // A script's keys are its answers, in order: a flush before a question keeps them.
  machine->keyboard().SetTypeAheadKept(scripted);
  return machine;
}

std::optional<int> AnswerInfoOption(int argc, char** argv, std::string_view program,
                                    std::string_view version, std::string_view usage) {
  // The result is the exit code, or nullopt when the program should go on. An option is recognised
  // as the first argument and nowhere else.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  std::string text;
  if (first == "--help" || first == "-h") {
    text = std::string(usage) + "\n" + HostEnvironmentUsage();
  } else if (first == "--version") {
    text = std::string(program) + " (Varnel) " + std::string(version) + "\n";
  } else {
    return std::nullopt;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The flush comes first in the condition so that it runs even after a short write. Output is
  // buffered, and an error such as a full disk may show up only here.
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// AnswerInfoOption puts this after the program's own usage text. NO_COLOR and VRN_NO_REPEAT are
// read by name in MakeHostMachine, so a change there must be made here too.
std::string HostEnvironmentUsage() {
  return "Data directory:\n"
         "  The current directory when it holds VRN.DAT (or another data file), otherwise\n"
         "  C:\\VRN. When neither holds the data files, they are created in C:\\VRN.\n"
         "\n"
         "Drives and environment:\n"
         "  C:  $VRN_DRIVE_C, else $XDG_DATA_HOME/vrn/C, else ~/.local/share/vrn/C\n"
         "  A:  $VRN_DRIVE_A, else the distribution directory installed with the programs\n"
         "      (lib/varnel/dist)\n"
         "  Z:  the host's root /; other letters X: are $VRN_DRIVE_X when set\n"
         "  VRN_PRINTER  a file the printer output is appended to (else the lp spooler)\n"
         "  NO_COLOR     draw the screen as a monochrome adapter does\n"
         "  VRN_NO_REPEAT  never use the terminal's repeat sequence (CSI n b): for a\n"
         "               terminal whose TERM offers it but that repeats wrongly\n"
         "\n"
         "Without a terminal (cron, a pipe, a file) the screen is written as plain lines and\n"
         "messages as lines of their own (errors on standard error too); keys are read from\n"
         "standard input, in order.\n";
}

}  // namespace vrn::platform
