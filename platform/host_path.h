// Paths of the host's file system, as plain strings ("/home/ann/.local/share/vrn/C"), and the few
// operations on them that the emulated PC needs. Kept to the C library's calls: the programs
// start at every login, and a path library with locales and streams behind it costs a start more
// than all of their own work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrn::platform {

// dir and name with one "/" between them (name is a single component or a relative path).
std::string JoinPath(std::string_view dir, std::string_view name);
// The path without its last component: "/a/b" gives "/a", "/a" gives "/", "a" gives "".
std::string ParentPath(std::string_view path);
// The last component: "/a/b.txt" gives "b.txt"; "/" gives "".
std::string_view FileName(std::string_view path);
// The extension of the last component, dot included (".EXE"); none for a name that starts with
// its only dot (".profile").
std::string_view Extension(std::string_view path);
// The path without "." components, doubled or trailing separators, and with each ".." taking
// the component before it ("/.." is "/"; a relative path keeps the ".." it starts with).
std::string NormalPath(std::string_view path);
// The path from the root: a relative path is taken from the working directory (not normalised).
std::string AbsolutePath(std::string_view path);
// The working directory, or "" when the host cannot tell it.
std::string WorkingDirectory();
// The path of an existing file or directory without symbolic links, "." or "..", as the C
// library resolves it; nothing when it does not exist or cannot be resolved.
std::optional<std::string> RealPath(std::string_view path);
// The absolute path without symbolic links, "." or "..": of a path that exists, its RealPath; of
// one that does not, the part that exists resolved and the rest appended in normal form. Nothing
// when no part of it can be resolved.
std::optional<std::string> CanonicalPath(std::string_view path);
// Makes the directory and those above it that are missing, with the permissions mode (before
// the umask); true when it exists afterwards.
bool MakeDirectories(std::string_view path, unsigned mode = 0777);
// The names in a path, without the empty ones ("/a//b/" gives a and b).
std::vector<std::string> PathComponents(std::string_view path);

}  // namespace vrn::platform
