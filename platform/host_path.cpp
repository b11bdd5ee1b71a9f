/*
 * Path work of two kinds: text functions that split, join and tidy strings without touching the
 * disk, and functions that ask the C library about the working directory, links or directories.
 * PathComponents does the splitting for NormalPath and MakeDirectories, and CanonicalPath combines
 * RealPath with the text functions. The views that FileName and Extension return point into the
 * caller's string, which must outlive them.
 */
#include "platform/host_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vrn::platform {

namespace {

// Stops at one character, so that "/" stays the root and does not become an empty path.
std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string JoinPath(std::string_view dir, std::string_view name) {
  // No separator is added for an empty name; CanonicalPath relies on this while its rest is still
  // empty.
  if (name.empty()) return std::string(dir);
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string ParentPath(std::string_view path) {
  path = WithoutTrailingSlashes(path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  // The cut can leave a separator behind: "/a//b" is cut to "/a/", then trimmed to "/a".
  return std::string(WithoutTrailingSlashes(path.substr(0, slash)));
}

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension(std::string_view path) {
  const std::string_view name = FileName(path);
  // Without this test the last dot of ".." would count as an extension of ".".
  if (name == "..") return {};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot);
}

std::string NormalPath(std::string_view path) {
  const bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> kept;
  for (std::string& part : PathComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      // Works on the text alone: "a/../../b" drops a, keeps the second ".." and gives "../b".
      // After a symbolic link, ".." removes the link's name and does not go up from its target, so
      // links must be resolved first where that matters.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.push_back(std::move(part));
      }
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (out.empty() && !path.empty()) out = ".";
  return out;
}

std::string AbsolutePath(std::string_view path) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  const std::string cwd = WorkingDirectory();
  if (cwd.empty()) return std::string(path);
  return JoinPath(cwd, path);
}

std::string WorkingDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) != nullptr) return buf;
  // A working directory longer than PATH_MAX: the C library may still allocate it.
  if (char* cwd = ::getcwd(nullptr, 0)) {
    // This getcwd allocated the buffer, so it is copied and then freed here.
    std::string out = cwd;
    std::free(cwd);
    return out;
  }
  return {};
}

std::optional<std::string> RealPath(std::string_view path) {
  char* real = ::realpath(std::string(path).c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string out = real;
  std::free(real);
  return out;
}

std::optional<std::string> CanonicalPath(std::string_view path) {
  std::string existing(WithoutTrailingSlashes(AbsolutePath(path)));
  if (existing.empty()) return std::nullopt;
  std::string rest;
  for (;;) {
    // Strips names from the end until what is left resolves. If only "/a/l" exists and leads to
    // "/d", "/a/l/new/x" collects "x", then "new/x", and gives "/d/new/x".
    if (const std::optional<std::string> real = RealPath(existing)) {
      return NormalPath(JoinPath(*real, rest));
    }
    // The parent of "/" is "/" again, so without this the loop would not end.
    if (existing == "/") return std::nullopt;
    rest = JoinPath(FileName(existing), rest);
    existing = ParentPath(existing);
    if (existing.empty()) return std::nullopt;
  }
}

bool MakeDirectories(std::string_view path, unsigned mode) {
  // Normalised first, so that "/a/b/../c" makes "/a" and "/a/c" but not "/a/b".
  const std::string full = NormalPath(AbsolutePath(path));
  std::string prefix;
  for (const std::string& part : PathComponents(full)) {
    prefix += '/';
    prefix += part;
    if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes back for a plain file, so the loop alone does not prove that the last name
  // is a directory.
  struct stat st {};
  return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PathComponents(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace vrn::platform
