// The lock that keeps two programs of the system off one data directory (Dos::LockDirectory).
//
// The lock is a file in the directory, .vrn.lock, made the first time, that only the user can
// open (root makes it its owner's), held with flock; in a directory the user cannot write, where
// nothing can be changed, none is taken. A file the programs write there that is a symbolic link
// (one that may be followed) is written where it leads, so the directory of the real file is
// locked as well. The directories are taken in one order and never waited for: two programs can
// only both give up, never wait for each other. Once the lock is held, the replacements that an
// ended program left beside the files (platform/safe_replace.h) are removed.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/dir_listings.h"
#include "platform/dos.h"

namespace vrn::platform {

// Locks the host directory dir (free of links that may not be followed), in which the programs
// write the files named files. kAccessDenied when another process holds the lock.
Dos::LockResult LockHostDirectory(const std::string& dir, std::span<const std::string_view> files,
                                  DirListings& listings);

}  // namespace vrn::platform
