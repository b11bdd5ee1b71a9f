// The drive map of a program run from the host (HostDosConfig), from its environment and the
// directory it was installed in.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_drives.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

std::string UserHome() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// VRN_DRIVE_A .. VRN_DRIVE_Z, in one look through the environment (the first of a name counts,
// as for getenv); one that is set and empty leaves its drive as it was.
void TakeDriveVariables(std::array<std::string, kDosDrives>& drives) {
  constexpr std::string_view kDriveVariable = "VRN_DRIVE_";
  std::array<bool, kDosDrives> named{};
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view var = *entry;
    if (var.size() < kDriveVariable.size() + 2 ||
        var.substr(0, kDriveVariable.size()) != kDriveVariable ||
        var[kDriveVariable.size() + 1] != '=') {
      continue;
    }
    const char letter = var[kDriveVariable.size()];
    if (letter < 'A' || letter > 'Z' || named[letter - 'A']) continue;
    named[letter - 'A'] = true;
    const std::string_view value = var.substr(kDriveVariable.size() + 2);
    if (!value.empty()) drives[letter - 'A'] = AbsolutePath(value);
  }
}

}  // namespace

// Where the build installs them beside bin/ (share/varnel and lib/varnel/dist).
std::string ProgramDataDirectory(const std::string& exe_dir) {
  return NormalPath(JoinPath(exe_dir, "../" VRN_INSTALL_DATA_DIR));
}

std::string DistributionDirectory(const std::string& exe_dir) {
  return NormalPath(JoinPath(exe_dir, "../" VRN_INSTALL_DIST_DIR));
}

DosConfig HostDosConfig(const std::string& exe_dir) {
  DosConfig config;
  std::string data_home;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data_home = xdg;
  } else if (const std::string home = UserHome(); !home.empty()) {
    data_home = JoinPath(home, ".local/share");
  }
  if (!data_home.empty()) config.drives[kDriveC] = JoinPath(data_home, "vrn/C");
  const std::string distribution = DistributionDirectory(exe_dir);
  config.drives[0] = distribution;
  config.program_data = ProgramDataDirectory(exe_dir);
  config.drives['Z' - 'A'] = "/";
  TakeDriveVariables(config.drives);
  // A: is the installed distribution unless VRN_DRIVE_A named another directory.
  if (config.drives[0] == distribution) config.installed_distribution_drive = 0;
  config.start_directory = WorkingDirectory();
  if (config.start_directory.empty()) config.start_directory = "/";
  // The kernel gives the working directory without links, . or ..; "/" has none either.
  config.start_directory_canonical = true;
  return config;
}

}  // namespace vrn::platform
