// Files named by host paths: the whole read, the safe replace and the listing of a directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "platform/host.h"
#include "testkit/faults.h"
#include "testkit/host.h"
#include "testkit/test_pc.h"

namespace vrn::platform {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;
using testkit::WriteHost;

// Exercises reading, replacing, listing, writing and deleting of files named by host paths. Each
// call goes through the Dos object of the test PC, and the checks cover both the DOS error code
// and what the directory holds afterwards. WriteHost and ReadHost set up and inspect files without
// being given that Dos object, so a fault placed in it is aimed only at the call under test.
// Entries from a listing are handed back to the deletion, which compares them with the file as it
// is now. The time zone test at the end uses only the environment.
class HostFilesTest : public ::testing::Test {
 protected:
  // Writes the text through a replace; the error of the first call that failed.
  int Replace(const fs::path& path, std::string_view text) {
    Dos::OpenResult opened = dos().ReplaceHostFile(path.string());
    if (!opened.file) return opened.error;
    std::size_t put = 0;
    const int written = opened.file->Write(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &put);
    // Close runs even after a failed write, but the write's error wins: a write giving 0 and a
    // close giving 5 return 5, while a write giving 5 returns 5 whatever the close says.
    const int closed = opened.file->Close();
    return written != 0 ? written : closed;
  }

  Dos& dos() { return pc_.dos(); }

  testkit::TestPc pc_;
  // GoogleTest builds a new fixture for each test, so the entry counts below see only what their
  // own test put here.
  testkit::TempDir dir_{"vrn-host-files"};
};

TEST_F(HostFilesTest, WholeFileRead) {
  WriteHost(dir_.path() / "cal.ics", "BEGIN:VCALENDAR\r\n");
  Dos::HostFileRead read = dos().ReadHostFile((dir_.path() / "cal.ics").string(), 1000);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.bytes, "BEGIN:VCALENDAR\r\n");
  struct Case {
    const char* name;
    std::string path;
    std::size_t max_size;
    int error;
  };
  // The file holds 17 bytes (15 letters and signs, then CR LF), so a limit of 16 is one too few
  // and gives an error, not a shortened text. A missing directory is reported here like a missing
  // file; a replace tells the two apart.
  const Case cases[] = {
      {"Missing", (dir_.path() / "none.ics").string(), 1000, doserr::kFileNotFound},
      {"DirectoryMissing", (dir_.path() / "no" / "cal.ics").string(), 1000, doserr::kFileNotFound},
      {"ADirectory", dir_.path().string(), 1000, doserr::kAccessDenied},
      {"LargerThanAllowed", (dir_.path() / "cal.ics").string(), 16, doserr::kInsufficientMemory},
      {"NoName", "", 1000, doserr::kFileNotFound},
  };
  for (const Case& c : cases) {
    // The first pass overwrites the result of the successful read, and bytes has to come back
    // empty with each error.
    read = dos().ReadHostFile(c.path, c.max_size);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_EQ(read.bytes, "") << c.name;
  }
}

TEST_F(HostFilesTest, RelativePathsFromTheWorkingDirectory) {
  // The working directory belongs to the whole process. Both results are stored first and the old
  // directory is put back before any check, so later tests do not start inside a temporary
  // directory.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  WriteHost(dir_.path() / "here.ics", "x");
  const Dos::HostFileRead read = dos().ReadHostFile("here.ics", 10);
  const int replaced = Replace("there.ics", "y");
  fs::current_path(before);
  EXPECT_EQ(read.bytes, "x");
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(ReadHost(dir_.path() / "there.ics"), "y");
}

TEST_F(HostFilesTest, SafeReplace) {
  const fs::path file = dir_.path() / "out.ics";
  EXPECT_EQ(Replace(file, "new"), 0);
  EXPECT_EQ(ReadHost(file), "new");
  ::chmod(file.c_str(), 0640);
  EXPECT_EQ(Replace(file, "newer"), 0);
  EXPECT_EQ(ReadHost(file), "newer");
  // Mode 0640 is read and write for the owner and read for the group; the replaced file has to
  // keep it. The mask drops the set-id and sticky bits from the comparison.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A link stays a link; the file it leads to is replaced.
  const fs::path target = dir_.path() / "target.ics";
  WriteHost(target, "old");
  fs::create_symlink(target, dir_.path() / "link.ics");
  EXPECT_EQ(Replace(dir_.path() / "link.ics", "through"), 0);
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.ics"));
  EXPECT_EQ(ReadHost(target), "through");
  // The directory for the new file has to exist already: a replace creates the file but no missing
  // level above it.
  EXPECT_EQ(Replace(dir_.path() / "no" / "out.ics", "x"), doserr::kPathNotFound);
  EXPECT_EQ(Replace(dir_.path().string() + "/", "x"), doserr::kPathNotFound);  // no file name
  fs::create_directory(dir_.path() / "sub");
  EXPECT_EQ(Replace(dir_.path() / "sub", "x"), doserr::kAccessDenied);
  ::chmod(file.c_str(), 0440);
  // Mode 0440 has no write bit. Renaming over a file asks for write permission on the directory,
  // not on the file, so this refusal has to come from the file's own mode.
  EXPECT_EQ(Replace(file, "refused"), doserr::kWriteProtected);
  EXPECT_EQ(ReadHost(file), "newer");
}

// A replace that fails at any step leaves the old file as it was, and no new file beside it.
TEST_F(HostFilesTest, FailedReplaceLeavesTheOldFile) {
  const fs::path file = dir_.path() / "out.ics";
  WriteHost(file, "old");
  // After a failed open Replace returns at once, but after a failed write it still calls Close.
  // The old text must survive that too, so a close after a failed write must not put the new file
  // in place.
  for (const DosCall call : {DosCall::kOpen, DosCall::kWrite, DosCall::kClose}) {
    // The fault names the file in upper case although it is out.ics on the host. The count of 1
    // below shows that the name matched and that a single call failed.
    testkit::Faults faults(dos(), {{call, "OUT.ICS"}});
    EXPECT_NE(Replace(file, "new"), 0) << static_cast<int>(call);
    EXPECT_EQ(faults.Injected(), 1);
    EXPECT_EQ(ReadHost(file), "old");
    int entries = 0;
    // A half-written file left beside the old one would make this 2.
    for (const auto& e : fs::directory_iterator(dir_.path())) entries += e.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1) << static_cast<int>(call);
  }
  testkit::Faults faults(dos(), {{DosCall::kRead, "OUT.ICS"}});
  const Dos::HostFileRead read = dos().ReadHostFile(file.string(), 100);
  EXPECT_NE(read.error, 0);
  EXPECT_EQ(read.bytes, "");
}

TEST_F(HostFilesTest, DirectoryListing) {
  WriteHost(dir_.path() / "a.ics", "abc");
  WriteHost(dir_.path() / "b.ics", "");
  fs::create_directory(dir_.path() / "sub");
  fs::create_symlink(dir_.path() / "a.ics", dir_.path() / "link.ics");
  std::vector<Dos::HostEntry> entries;
  ASSERT_EQ(dos().ListHostDirectory(dir_.path().string(), &entries), 0);
  // A directory is read in no fixed order, so the entries are sorted before they are checked by
  // index.
  std::sort(entries.begin(), entries.end(),
            [](const Dos::HostEntry& x, const Dos::HostEntry& y) { return x.name < y.name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.ics");
  EXPECT_TRUE(entries[0].regular);
  EXPECT_EQ(entries[0].size, 3);
  // modified_ns counts from the system clock's epoch, last_write_time from the file clock's. The
  // second term is the file clock's zero in system time: if that were 100 s, a file stamped 5 s
  // would be listed as 105 s.
  EXPECT_EQ(entries[0].modified_ns,
            std::chrono::duration_cast<std::chrono::nanoseconds>(
                fs::last_write_time(dir_.path() / "a.ics").time_since_epoch())
                    .count() +
                std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::file_clock::to_sys(fs::file_time_type{}).time_since_epoch())
                    .count());
  EXPECT_EQ(entries[1].name, "b.ics");
  EXPECT_EQ(entries[1].size, 0);
  EXPECT_EQ(entries[2].name, "link.ics");
  // The listing looks through the user's own link and describes the file it leads to.
  EXPECT_TRUE(entries[2].regular);
  EXPECT_EQ(entries[3].name, "sub");
  EXPECT_FALSE(entries[3].regular);
  // The vector still holds the four entries from before; a failed listing has to empty it.
  EXPECT_EQ(dos().ListHostDirectory((dir_.path() / "none").string(), &entries),
            doserr::kFileNotFound);
  EXPECT_TRUE(entries.empty());
}

// A file written whole is listed afterwards as the write said; a removal takes only a file that
// is still as it was listed, and of a link the link alone.
TEST_F(HostFilesTest, WrittenWholeAndDeletedAsListed) {
  const fs::path file = dir_.path() / "a.ics";
  const Dos::HostFileWritten written = dos().WriteHostFile(file.string(), "abc");
  ASSERT_EQ(written.error, 0);
  EXPECT_EQ(ReadHost(file), "abc");
  std::vector<Dos::HostEntry> entries;
  ASSERT_EQ(dos().ListHostDirectory(dir_.path().string(), &entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "a.ics");
  // Size, time and inode agree, so the entry returned by the write can stand for one from a
  // listing.
  EXPECT_EQ(entries[0].size, written.entry.size);
  EXPECT_EQ(entries[0].modified_ns, written.entry.modified_ns);
  EXPECT_EQ(entries[0].inode, written.entry.inode);

  // Changed since: left as it is.
  WriteHost(file, "abcd");
  // The text grew from 3 to 4 bytes, so the old entry is out of date even if both writes got the
  // same time stamp.
  EXPECT_EQ(dos().DeleteHostFile(file.string(), entries[0]), doserr::kAccessDenied);
  EXPECT_EQ(ReadHost(file), "abcd");
  ASSERT_EQ(dos().ListHostDirectory(dir_.path().string(), &entries), 0);
  EXPECT_EQ(dos().DeleteHostFile(file.string(), entries[0]), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(dos().DeleteHostFile(file.string(), entries[0]), doserr::kFileNotFound);

  WriteHost(dir_.path() / "target.ics", "kept");
  fs::create_symlink(dir_.path() / "target.ics", dir_.path() / "link.ics");
  // An empty entry is enough to remove a link, though it would not describe the file behind it.
  EXPECT_EQ(dos().DeleteHostFile((dir_.path() / "link.ics").string(), {}), 0);
  EXPECT_FALSE(fs::is_symlink(dir_.path() / "link.ics"));
  EXPECT_EQ(ReadHost(dir_.path() / "target.ics"), "kept");
  EXPECT_EQ(dos().DeleteHostFile(dir_.path().string(), {}), doserr::kAccessDenied);
}

// Another user's link is listed as such; neither it nor what it leads to is written or removed.
TEST_F(HostFilesTest, AnotherUsersLinkIsListedAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  WriteHost(dir_.path() / "target.ics", "kept");
  const fs::path link = dir_.path() / "planted.ics";
  fs::create_symlink(dir_.path() / "target.ics", link);
  // lchown changes the link itself; chown would follow it and change the target's owner.
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  std::vector<Dos::HostEntry> entries;
  ASSERT_EQ(dos().ListHostDirectory(dir_.path().string(), &entries), 0);
  const auto planted = std::find_if(entries.begin(), entries.end(), [](const Dos::HostEntry& e) {
    return e.name == "planted.ics";
  });
  ASSERT_NE(planted, entries.end());
  EXPECT_TRUE(planted->untrusted_link);
  // The target is a regular file, but unlike the user's own link this one is not looked through.
  EXPECT_FALSE(planted->regular);
  EXPECT_EQ(dos().WriteHostFile(link.string(), "over").error, doserr::kUntrustedLink);
  // The entry is fresh from the listing, so the refusal is due to the owner, not to a change
  // since.
  EXPECT_EQ(dos().DeleteHostFile(link.string(), *planted), doserr::kAccessDenied);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadHost(dir_.path() / "target.ics"), "kept");
}

TEST(HostTimeZone, NameFromTz) {
  struct Case {
    const char* tz;
    std::optional<std::string> name;
  };
  // A leading colon goes first, then the zoneinfo directory:
  // ":/usr/share/zoneinfo/America/New_York" leaves "America/New_York". A path that climbs out with
  // ".." gives no name at all.
  const Case cases[] = {
      {"Europe/Berlin", "Europe/Berlin"},
      {":Europe/Berlin", "Europe/Berlin"},
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {":/usr/share/zoneinfo/America/New_York", "America/New_York"},
      {"UTC", "UTC"},
      {"../../etc/passwd", std::nullopt},
  };
  for (const Case& c : cases) {
    testkit::ScopedEnv env;
    env.Set("TZ", c.tz);
    EXPECT_EQ(HostTimeZoneName(), c.name) << c.tz;
  }
}

}  // namespace
}  // namespace vrn::platform
