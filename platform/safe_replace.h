// The safe replace of a file, for the data files (FileMode::kReplace) and for files named by host
// paths alike: the writes go to a new file beside the old one, which Close flushes to disk and
// renames over the old one, and then the directory is flushed, so that a failure at any point
// leaves the old file as it was.
//
// The new file is named "." + the old one's name + ".new-" + 16 random hex digits: no DOS name
// looks like it (so no program of the system ever opens one by name), and no other program can
// guess it to take it first. A replacement a program ended before committing is removed by the
// next lock of its directory (platform/dos_lock.h), by that name.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_listings.h"
#include "platform/dos.h"

namespace vrn::platform {

// True for the name the safe replace gives a new file beside the file named file (compared as
// DOS names compare).
bool IsReplacementOf(std::string_view name, std::string_view file);

// The replacements that ended programs left in dir beside the files, among the entries: regular
// files of the user's or of the directory's owner (one that another user made is not the user's
// to remove, whatever its name).
std::vector<std::string> StaleReplacements(const std::string& dir,
                                           const std::vector<ListedEntry>& entries,
                                           const std::vector<std::string>& files);

// Flushes a directory to disk; false when the disk did not confirm it.
bool FlushDirectory(const std::string& dir);

// The replaces of one Dos: each one's directory is flushed after its rename, with the directories
// that earlier replaces left to it (FileMode::kReplaceFlushedLater); those still left are flushed
// when this ends.
class SafeReplace {
 public:
  SafeReplace();
  ~SafeReplace();
  SafeReplace(const SafeReplace&) = delete;
  SafeReplace& operator=(const SafeReplace&) = delete;

  // Opens the new file of a replace of target, a host path free of symbolic links (a link stays
  // a link: the file it leads to is the target). existing: the status of the target when it
  // exists, whose owner and permissions the new file gets, and whose other names (hard links)
  // the file tells of afterwards (DosFile::LinksSplit). flush_later: as
  // FileMode::kReplaceFlushedLater. dir_sync_fault: a test's fault for the flush of the
  // directory, or empty.
  Dos::OpenResult Open(const std::string& target, const struct stat* existing, bool flush_later,
                       std::function<int()> dir_sync_fault);

 private:
  // Shared with the replaces that are open, which may outlive the Dos.
  std::shared_ptr<std::set<std::string>> deferred_flushes_;
};

}  // namespace vrn::platform
