#include "platform/host_links.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

// Links followed in one look-up at most, as the kernel allows.
constexpr int kMaxLinks = 40;

bool TrustedOwner(uid_t uid) {
  return uid == ::geteuid() || uid == 0;
}

// True for the user's private group: the primary group, named as the user, naming nobody else
// as a member (the group that Debian gives every user, whose write bit a umask of 002 sets).
bool IsPrivateGroup(gid_t gid) {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* me = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &me) != 0 || me == nullptr ||
      me->pw_gid != gid) {
    return false;
  }
  const std::string_view name = me->pw_name;
  std::vector<char> group_buf(65536);
  group gr{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &gr, group_buf.data(), group_buf.size(), &found) != 0 || found == nullptr ||
      name != found->gr_name) {
    return false;
  }
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  return true;
}

// The target of a link, or nothing (errno set).
std::optional<std::string> ReadLink(const std::string& path) {
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < buf.size()) {
      return std::string(buf.data(), static_cast<std::size_t>(n));
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

bool OthersMayWrite(const struct stat& dir) {
  if (!TrustedOwner(dir.st_uid) || (dir.st_mode & S_IWOTH) != 0) return true;
  return (dir.st_mode & S_IWGRP) != 0 && !IsPrivateGroup(dir.st_gid);
}

FollowedPath FollowLinks(std::string_view dir, const std::vector<std::string>& names,
                         bool follow_last) {
  FollowedPath out{doserr::kOk, std::string(dir)};
  // The names still to look up, the next one first; a link's target takes the link's place.
  std::deque<std::string> pending(names.begin(), names.end());
  int links = 0;
  bool missing = false;
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      out.path = ParentPath(out.path);
      continue;
    }
    std::string next = JoinPath(out.path, name);
    struct stat st {};
    if (!missing && ::lstat(next.c_str(), &st) != 0) missing = true;
    if (missing || !S_ISLNK(st.st_mode) || (pending.empty() && !follow_last)) {
      out.path = std::move(next);
      continue;
    }
    if (links++ == 0) {
      // A ".." in a link's target goes up from where the directory really is.
      if (std::optional<std::string> real = RealPath(out.path)) out.path = std::move(*real);
    }
    if (links > kMaxLinks) return {doserr::FromErrno(ELOOP, false), {}};
    struct stat parent {};
    if (!TrustedOwner(st.st_uid) || ::stat(out.path.c_str(), &parent) != 0 ||
        OthersMayWrite(parent)) {
      return {doserr::kUntrustedLink, {}};
    }
    const std::optional<std::string> target = ReadLink(next);
    if (!target) return {doserr::FromErrno(errno, false), {}};
    if (!target->empty() && (*target)[0] == '/') out.path = "/";
    const std::vector<std::string> parts = PathComponents(*target);
    pending.insert(pending.begin(), parts.begin(), parts.end());
  }
  return out;
}

}  // namespace vrn::platform
