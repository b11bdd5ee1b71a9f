// What the end-to-end tests of vrn-ics with its partner programs share: a user's home in a
// temporary directory (HOME and the XDG directories below it, so that nothing of the machine's
// user is touched), shell commands run with it, khal's configuration, and the records of VRN.DAT.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {

// What a shell command ended with, and what it wrote (its errors included).
struct Outcome {
  int code = -1;
  std::string out;
};

// The environment of every program: the user's directories below home, the time zone of
// Berlin, UTF-8.
inline std::map<std::string, std::string> HomeEnvironment(const std::filesystem::path& home) {
  return {{"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / ".config").string()},
          {"XDG_DATA_HOME", (home / ".local/share").string()},
          {"XDG_CACHE_HOME", (home / ".cache").string()},
          {"TZ", "Europe/Berlin"},
          {"LC_ALL", "C.UTF-8"}};
}

// The words that run a shell command after them in that environment ("env NAME=value ... ").
inline std::string HomeEnv(const std::filesystem::path& home) {
  std::string text = "env";
  for (const auto& [name, value] : HomeEnvironment(home)) text += " " + name + "=" + Quote(value);
  return text + " ";
}

// A shell command run in that environment.
inline Outcome ShellAtHome(const std::filesystem::path& home, const std::string& command) {
  Outcome o;
  o.out = Shell(HomeEnv(home) + command + " 2>&1", &o.code);
  return o;
}

// khal's configuration: one calendar, main, in the vdir; dates and times written as ISO 8601.
inline std::string KhalConfig(const std::filesystem::path& vdir) {
  return "[calendars]\n[[main]]\npath = " + vdir.string() +
         "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
         "longdatetimeformat = %Y-%m-%d %H:%M\n";
}

// The 63-byte records of the events in a data directory's VRN.DAT, in any order.
inline std::multiset<std::string> EventRecords(const std::filesystem::path& data) {
  const std::vector<std::string> records =
      testkit::EventFileRecords(testkit::ReadHost(data / "VRN.DAT"));
  return {records.begin(), records.end()};
}

}  // namespace vrn::e2e
