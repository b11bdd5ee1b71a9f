// Helpers for tests that work on the host outside the test PC: a temporary directory, and
// environment variables set for the time of a test.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vrn::testkit {

// A fresh directory below the system's temporary directory (its name starts with prefix),
// removed with everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "vrn-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The bytes of a host file (empty when it cannot be read), and a host file written with bytes
// (its directories created first).
std::string ReadHost(const std::filesystem::path& path);
void WriteHost(const std::filesystem::path& path, std::string_view bytes);

// Sets and unsets environment variables; each one set gets its earlier value (or absence) back
// when the object goes.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // A null value unsets the variable.
  void Set(const std::string& name, const char* value);

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vrn::testkit
