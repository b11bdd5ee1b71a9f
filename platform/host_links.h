// Symbolic links on the host, as the programs may follow them. A link is followed only when the
// user who runs the program (or root) owns it and no other user can change the directory it lies
// in: a link that another user planted, or could swap, never leads a program to read, write or
// lock a file the user did not choose. Links the user made (VRN.DAT kept on another disk, say)
// lead where they point.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace vrn::platform {

// True when a user other than the one running the program (or root) can make, remove or rename
// entries of the directory st describes: it belongs to another user, others may write it, or
// its group may and the group is not the user's own private one.
bool OthersMayWrite(const struct stat& dir);

// The path that names below dir lead to: dir (taken as it is, the place the user chose) followed
// by the names, every symbolic link met on the way resolved when it may be followed. A name that
// does not exist ends the look-up (it and the rest are appended as they are). With follow_last
// false a link that is the last name is not followed (the entry itself is meant: a removal, a
// rename). error: 0, kUntrustedLink for a link that may not be followed, or the DOS code of a
// chain of links too long.
struct FollowedPath {
  int error = 0;
  std::string path;
};
FollowedPath FollowLinks(std::string_view dir, const std::vector<std::string>& names,
                         bool follow_last);

}  // namespace vrn::platform
