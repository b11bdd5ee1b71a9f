/*
 * Carries out whole-file operations on host paths and reports failures as DOS error codes. Write
 * opens its output through Replace, whose real work is in OpenReplace: it settles links and
 * permissions before replace_ opens anything. The size, time and inode that List and Write report
 * are what Delete later compares, so an entry must be kept unchanged between the calls. faults_
 * and replace_ are references and must outlive the object.
 */
#include "platform/host_path_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/doserror.h"
#include "platform/host_file.h"
#include "platform/host_links.h"
#include "platform/host_path.h"

namespace vrn::platform {

namespace {

// A host file opened for reading: kAccessDenied for a directory.
Dos::OpenResult OpenToRead(const std::string& host) {
  int fd = -1;
  const int err = OpenFd(host, O_RDONLY, 0, false, &fd);
  if (err != doserr::kOk) return {nullptr, err};
  // Opening a directory with O_RDONLY succeeds on the host, so it has to be refused here. The
  // descriptor is closed here only on that path; otherwise the HostFile takes it.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {nullptr, doserr::kAccessDenied};
  }
  return {std::make_unique<HostFile>(fd, false), doserr::kOk};
}

}  // namespace

Dos::HostFileRead HostPathFiles::Read(std::string_view host_path, std::size_t max_size) const {
  Dos::HostFileRead result;
  Dos::OpenResult opened = faults_.Opened(host_path, [&]() -> Dos::OpenResult {
    if (host_path.empty()) return {nullptr, doserr::kFileNotFound};
    return OpenToRead(AbsolutePath(host_path));
  });
  if (!opened.file) {
    // A missing file with error 0 still has to be reported as a failure, or the caller would take
    // it for an empty file.
    result.error = opened.error != 0 ? opened.error : doserr::kGeneralFailure;
    return result;
  }
  std::vector<std::uint8_t> chunk(65536);
  for (;;) {
    std::size_t got = 0;
    if (const int err = opened.file->Read(chunk, &got); err != doserr::kOk) {
      result.error = err;
      break;
    }
    if (got == 0) break;
    // Checked before appending, so the result never grows past max_size. With a limit of 100000
    // and full chunks, a file of 100000 bytes arrives as 65536 and 34464 and is accepted; one byte
    // more makes the sum 100001 and fails.
    if (result.bytes.size() + got > max_size) {
      result.error = doserr::kInsufficientMemory;
      break;
    }
    result.bytes.append(reinterpret_cast<const char*>(chunk.data()), got);
  }
  const int closed = opened.file->Close();
  // The first error is the one reported; Close's own counts only when the reading went well. After
  // an error no partial contents are handed out.
  if (result.error == doserr::kOk) result.error = closed;
  if (result.error != doserr::kOk) result.bytes.clear();
  return result;
}

Dos::OpenResult HostPathFiles::Replace(std::string_view host_path) {
  return faults_.Opened(host_path, [&] { return OpenReplace(host_path); });
}

Dos::OpenResult HostPathFiles::OpenReplace(std::string_view host_path) {
  const std::string given = AbsolutePath(host_path);
  // The empty path is tested on host_path itself, because AbsolutePath turns it into the working
  // directory. A path that ends in "/" has no file name and is refused too.
  if (host_path.empty() || FileName(given).empty()) return {nullptr, doserr::kPathNotFound};
  // A link the user names is followed as the data files' links are: never one that another user
  // planted or could swap. A name in a directory that does not exist is no link: it is given
  // back as it is, and its directory found missing below.
  const FollowedPath followed =
      FollowLinks(ParentPath(given), {std::string(FileName(given))}, true);
  if (followed.error != doserr::kOk) return {nullptr, followed.error};
  const std::string& target = followed.path;
  // Tested on the target, since a link may have led into another directory than the one the user
  // named.
  if (!IsHostDirectory(ParentPath(target))) return {nullptr, doserr::kPathNotFound};
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return {nullptr, doserr::FromErrno(errno, true)};
    // There is no old file, which the null status says, so the tests of its kind and write
    // permission are passed over.
    return replace_.Open(target, nullptr, false, faults_.DirSyncFault(host_path));
  }
  // Still a link: the file it leads to, if there is one.
  if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &st) != 0) {
    return {nullptr, doserr::FromErrno(errno, true)};
  }
  // Directories, devices and pipes are refused: only a regular file may be replaced.
  if (!S_ISREG(st.st_mode)) return {nullptr, doserr::kAccessDenied};
  if (!MayWrite(target, st)) return {nullptr, doserr::kWriteProtected};
  return replace_.Open(target, &st, false, faults_.DirSyncFault(host_path));
}

int HostPathFiles::List(std::string_view host_path, std::vector<Dos::HostEntry>* entries) const {
  // Cleared before anything can fail, so an error never leaves entries of an earlier listing.
  entries->clear();
  if (const int err = faults_.Fault(DosCall::kOpen, host_path)) return err;
  const std::string dir = AbsolutePath(host_path);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return doserr::FromErrno(errno, false);
  // The descriptor belongs to d and ends with closedir; it must not be closed by itself.
  const int dir_fd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    Dos::HostEntry entry;
    entry.name = std::string(name);
    // Some file systems report no entry type (DT_UNKNOWN), so the entry itself is then asked
    // whether it is a link. The costlier FollowLinks runs only for links.
    HostFileStatus st;
    if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
        StatusOf(dir_fd, e->d_name, AT_SYMLINK_NOFOLLOW, &st) && st.link &&
        FollowLinks(dir, {entry.name}, true).error == doserr::kUntrustedLink) {
      entry.untrusted_link = true;
    } else if (StatusOf(dir_fd, e->d_name, 0, &st) && st.regular) {
      // This status was taken through a link, so the values are those of the file it leads to.
      // Directories and links that lead nowhere are listed by name, with regular left unset.
      entry.regular = true;
      entry.size = st.size;
      entry.modified_ns = st.modified_ns;
      entry.inode = st.inode;
    }
    entries->push_back(std::move(entry));
  }
  ::closedir(d);
  return doserr::kOk;
}

Dos::HostFileWritten HostPathFiles::Write(std::string_view host_path, std::string_view bytes) {
  Dos::HostFileWritten result;
  Dos::OpenResult out = Replace(host_path);
  if (!out.file) {
    result.error = out.error != doserr::kOk ? out.error : doserr::kGeneralFailure;
    return result;
  }
  std::size_t put = 0;
  int err = out.file->Write(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &put);
  // A short write without an error code still means that the file is incomplete.
  if (err == doserr::kOk && put != bytes.size()) err = doserr::kDiskWriteError;
  Dos::HostEntry& entry = result.entry;
  entry.name = std::string(FileName(AbsolutePath(host_path)));
  entry.regular = true;
  entry.size = static_cast<std::int64_t>(bytes.size());
  // Asked while the file is still open, and before the Close that ends the replacement; a failure
  // here can therefore still abandon it.
  if (err == doserr::kOk && !out.file->HostStatus(&entry.modified_ns, &entry.inode)) {
    err = doserr::kGeneralFailure;
  }
  if (err != doserr::kOk) {
    out.file.reset();  // abandoned: the old file stays
    result.error = err;
    return result;
  }
  // The entry is already filled in at this point, so it may be relied on only when error is kOk.
  result.error = out.file->Close();
  result.unconfirmed = out.file->Unconfirmed();
  return result;
}

int HostPathFiles::Delete(std::string_view host_path, const Dos::HostEntry& expected) const {
  if (const int err = faults_.Fault(DosCall::kDelete, host_path)) return err;
  const std::string path = AbsolutePath(host_path);
  // Looked at as List looks, so that the times compare.
  HostFileStatus st;
  if (!StatusOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, &st)) {
    return doserr::FromErrno(errno, false);
  }
  // Only the user's own files and links are removed; even root's are refused when another user
  // runs the program.
  if ((!st.regular && !st.link) || st.owner != ::geteuid()) return doserr::kAccessDenied;
  // A file that no longer matches its listing is left alone. A link is exempt because List
  // recorded the size, time and inode of its target, while st here describes the link itself.
  if (!st.link && (st.size != expected.size || st.modified_ns != expected.modified_ns ||
                   st.inode != expected.inode)) {
    return doserr::kAccessDenied;
  }
  // unlink removes a link and not its target, which agrees with the status taken above without
  // following it.
  if (::unlink(path.c_str()) != 0) return doserr::FromErrno(errno, true);
  return doserr::kOk;
}

}  // namespace vrn::platform
