/*
 * Checks how data files and text files are opened, read, written and closed, and what the user
 * sees when that fails. Failures on opening give a null file, with a message window in some cases,
 * while failures on an open file end the program with a run-time error. The tests therefore queue
 * keys for the first kind and run the second kind inside pc.Run, which returns the exit code. Real
 * files on the test drives cover the normal paths and the delayed effect of rewriting; FaultyFile
 * supplies errors and short transfers on demand.
 */
#include "ui/files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "platform/runtime.h"
#include "ui/ui_fixture.h"

namespace vrn {
namespace {

using uitest::UiTest;

// A view only: the text must outlive it, as the string literals passed here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(UiTest, FileExistsOnlyForAFileThatOpens) {
  pc.WriteFile("C:\\VRN\\VRN.DAT", "x");
  pc.dos().MkDir("C:\\VRN\\SUB");
  EXPECT_TRUE(FileExists(ui, "VRN.DAT"));
  // Names are matched without regard to case, as DOS does.
  EXPECT_TRUE(FileExists(ui, "vrn.dat"));
  EXPECT_FALSE(FileExists(ui, "VRN_CAT.DAT"));
  // The name exists but is a directory, which cannot be opened as a file.
  EXPECT_FALSE(FileExists(ui, "SUB"));
  EXPECT_FALSE(FileExists(ui, "NODIR\\VRN.DAT"));
  EXPECT_FALSE(FileExists(ui, "Q:\\VRN.DAT"));  // a drive that is not ready
}

// One way of opening a file and its outcome. A null file with an empty message is the quiet
// failure, used for a file that is missing when it is to be read or updated.
struct OpenCase {
  const char* name;
  const char* path;
  OpenMode mode;
  bool opens;
  const char* message;  // in the message window, or nothing shown
};
class OpenDataFileTest : public UiTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDataFileTest, OpensOrReports) {
  const OpenCase& c = GetParam();
  pc.WriteFile("C:\\VRN\\VRN.DAT", "old");
  pc.WriteFile("C:\\VRN\\LOCKED.DAT", "old");
  // A result of 0 means success. Without the attribute, the read-only cases would open the file
  // and prove nothing.
  ASSERT_EQ(pc.dos().SetAttr("C:\\VRN\\LOCKED.DAT", platform::attr::kReadOnly), 0);
  pc.dos().MkDir("C:\\VRN\\VRN_CAT.DAT");  // a directory where the file should be
  const std::string message = c.message;
  if (!message.empty()) pc.Type(std::string(Look) + "x");  // no key: nothing may wait
  std::unique_ptr<platform::DosFile> file = OpenDataFile(ui, c.path, c.mode);
  EXPECT_EQ(file != nullptr, c.opens);
  if (message.empty()) {
    EXPECT_TRUE(shots.empty());
  } else {
    ASSERT_EQ(shots.size(), 1u);
    const int length = static_cast<int>(message.size());
    // The message is centred in 31 columns: "Path not found!" has 15 characters, so it starts in
    // column 24 + 8 + 2 = 34. An odd remainder is rounded down.
    EXPECT_EQ(shots[0].Text(24 + (31 - length) / 2 + 2, 6, length), message);
  }
  // Holds in every case, and matters for kCreate, where a refused rewrite must not have emptied
  // the file.
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\LOCKED.DAT"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OpenDataFileTest,
    ::testing::Values(
        OpenCase{"ReadExisting", "VRN.DAT", OpenMode::kRead, true, ""},
        OpenCase{"UpdateExisting", "VRN.DAT", OpenMode::kUpdate, true, ""},
        OpenCase{"CreateNew", "VRN_COL.DAT", OpenMode::kCreate, true, ""},
        OpenCase{"MissingForReading", "VRN_COL.DAT", OpenMode::kRead, false, ""},
        OpenCase{"MissingForUpdating", "VRN_COL.DAT", OpenMode::kUpdate, false, ""},
        OpenCase{"MissingDirectoryForReading", "NODIR\\VRN.DAT", OpenMode::kRead, false, ""},
        OpenCase{"CreateInAMissingDirectory", "NODIR\\VRN.DAT", OpenMode::kCreate, false,
                 "Path not found!"},
        OpenCase{"ReadOnlyForRewriting", "LOCKED.DAT", OpenMode::kCreate, false,
                 "Disk is write protected!"},
        OpenCase{"ReadOnlyForUpdating", "LOCKED.DAT", OpenMode::kUpdate, false,
                 "Disk is write protected!"},
        OpenCase{"ReadOnlyForReading", "LOCKED.DAT", OpenMode::kRead, true, ""},
        // The file is there but cannot be opened: the error is shown.
        OpenCase{"DirectoryForReading", "VRN_CAT.DAT", OpenMode::kRead, false, "Drive fault!"},
        OpenCase{"DriveNotReady", "Q:\\VRN.DAT", OpenMode::kCreate, false, "Drive not ready!"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, RewriteTakesEffectOnlyWhenClosed) {
  pc.WriteFile("C:\\VRN\\VRN.DAT", "old contents");
  std::unique_ptr<platform::DosFile> file = OpenDataFile(ui, "VRN.DAT", OpenMode::kCreate);
  ASSERT_NE(file, nullptr);
  WriteRecord(*file, Bytes("new"));
  // Read while the file is still open: the new bytes must not show under the file's name before
  // the close.
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\VRN.DAT"), "old contents");
  CloseFile(*file);
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\VRN.DAT"), "new");
}

TEST_F(UiTest, AnUnfinishedRewriteLeavesTheOldFile) {
  pc.WriteFile("C:\\VRN\\VRN.DAT", "old contents");
  // Halt has to happen inside Run, which ends the body there and returns the exit code. The file
  // then goes away without CloseFile, so the rewrite is never completed.
  const int code = pc.Run([&] {
    std::unique_ptr<platform::DosFile> file = OpenDataFile(ui, "VRN.DAT", OpenMode::kCreate);
    ASSERT_NE(file, nullptr);
    WriteRecord(*file, Bytes("half"));
    platform::Halt(0);  // the program ends before the file is closed
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\VRN.DAT"), "old contents");
}

TEST_F(UiTest, ReadRecordNeedsTheWholeRecord) {
  pc.WriteFile("C:\\VRN\\VRN_COL.DAT", "12345678abc");
  std::unique_ptr<platform::DosFile> file = OpenDataFile(ui, "VRN_COL.DAT", OpenMode::kRead);
  ASSERT_NE(file, nullptr);
  std::array<std::uint8_t, 8> record{};
  EXPECT_TRUE(ReadRecord(*file, record));
  EXPECT_EQ(std::string(record.begin(), record.end()), "12345678");
  // An incomplete record gives false rather than a run-time error, unlike a read that reports an
  // error.
  EXPECT_FALSE(ReadRecord(*file, record));  // 3 bytes left
  // The position counts bytes, not records: offset 2 is the '3', and eight bytes from there end
  // with the 'b'.
  SeekRecord(*file, 2);
  EXPECT_TRUE(ReadRecord(*file, record));
  EXPECT_EQ(std::string(record.begin(), record.end()), "345678ab");
  CloseFile(*file);
}

// A file whose every operation fails after it was opened, and one that takes a byte at a time.
class FaultyFile : public platform::DosFile {
 public:
  // 0 lets the operation succeed; any other value is what the operation returns as its error.
  int read_error = 0, write_error = 0, seek_error = 0, close_error = 0;
  std::size_t write_limit = 1000;  // bytes a write takes at most (a disk filling up)
  std::size_t room = 1000;         // bytes left on the disk
  std::string written;

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override {
    *got = 0;
    if (read_error != 0) return read_error;
    // Gives one byte at a time and never reaches an end, so a caller gets a full record only by
    // reading again.
    for (std::size_t i = 0; i < dst.size() && i < 1; ++i) dst[i] = 'r';
    *got = dst.empty() ? 0 : 1;
    return 0;
  }
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    *put = 0;
    if (write_error != 0) return write_error;
    // The smallest of the three limits decides. On a full disk the call still returns 0 and only
    // the count falls short, as DOS reports it: with room for 2, "abc" puts 2 bytes and the next
    // write puts none.
    const std::size_t n = std::min({src.size(), write_limit, room});
    written.append(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(n));
    room -= n;
    *put = n;
    return 0;
  }
  int Seek(std::int64_t) override { return seek_error; }
  std::int64_t Size() override { return 0; }
  int Close() override { return close_error; }
};

TEST(RecordHelpers, PartialTransfersAreCompleted) {
  FaultyFile file;
  // Six writes are needed for the six bytes; the record below likewise takes four reads.
  file.write_limit = 1;
  WriteRecord(file, Bytes("abcdef"));
  EXPECT_EQ(file.written, "abcdef");
  std::array<std::uint8_t, 4> record{};
  EXPECT_TRUE(ReadRecord(file, record));
  EXPECT_EQ(std::string(record.begin(), record.end()), "rrrr");
}

// setup arms the file with a fault and operation runs into it. Both are plain function pointers,
// so the lambdas given for them cannot capture anything.
struct FaultCase {
  const char* name;
  void (*setup)(FaultyFile&);
  void (*operation)(FaultyFile&);
  int exit_code;
};
class RecordFaultTest : public UiTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RecordFaultTest, EndsWithTheRunTimeErrorReport) {
  FaultyFile file;
  GetParam().setup(file);
  // The error ends the body inside Run, which turns it into the exit code; the report is then
  // still on the screen to be searched.
  const int code = pc.Run([&] { GetParam().operation(file); });
  EXPECT_EQ(code, GetParam().exit_code);
  EXPECT_NE(pc.Screen().find("Runtime error " + std::to_string(GetParam().exit_code)),
            std::string::npos);
}

// The exit code depends on the kind of operation and not on the DOS error behind it: 100 for
// reading, 101 for writing and 156 for seeking. A full disk and a failed close count as writing,
// since a rewrite takes effect only at the close.
INSTANTIATE_TEST_SUITE_P(
    Faults, RecordFaultTest,
    ::testing::Values(
        FaultCase{"ReadFails", [](FaultyFile& f) { f.read_error = platform::doserr::kReadFault; },
                  [](FaultyFile& f) {
                    std::array<std::uint8_t, 4> r{};
                    ReadRecord(f, r);
                  },
                  100},
        FaultCase{"WriteFails",
                  [](FaultyFile& f) { f.write_error = platform::doserr::kWriteFault; },
                  [](FaultyFile& f) { WriteRecord(f, Bytes("abc")); }, 101},
        FaultCase{"DiskFull", [](FaultyFile& f) { f.room = 2; },
                  [](FaultyFile& f) { WriteRecord(f, Bytes("abc")); }, 101},
        FaultCase{"CommitFails",
                  [](FaultyFile& f) { f.close_error = platform::doserr::kDiskWriteError; },
                  [](FaultyFile& f) { CloseFile(f); }, 101},
        FaultCase{"SeekFails", [](FaultyFile& f) { f.seek_error = platform::doserr::kSeekError; },
                  [](FaultyFile& f) { SeekRecord(f, 10); }, 156}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrn

namespace vrn::uitest {
namespace {

// Writes in a single call and requires all bytes to be taken. A failed assertion returns from this
// helper only, so the calling test records the failure and goes on.
void WriteText(platform::DosFile& file, std::string_view text) {
  std::size_t put = 0;
  ASSERT_EQ(file.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &put), 0);
  ASSERT_EQ(put, text.size());
}

TEST_F(UiTest, OpenTextFileRewritesAFileSafely) {
  pc.WriteFile("C:\\VRN\\TODAY.PRT", "yesterday");
  std::unique_ptr<platform::DosFile> file = OpenTextFile(ui, "TODAY.PRT", TextFileUse::kWrite);
  ASSERT_NE(file, nullptr);
  WriteText(*file, "today\r\n");
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\TODAY.PRT"), "yesterday");
  // The close completes the rewrite, so its result is checked before the new contents are.
  ASSERT_EQ(file->Close(), 0);
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\TODAY.PRT"), "today\r\n");
}

TEST_F(UiTest, OpenTextFileForReading) {
  // Missing: no message, no wait.
  EXPECT_EQ(OpenTextFile(ui, "TODAY.PRT", TextFileUse::kRead), nullptr);
  pc.WriteFile("C:\\VRN\\TODAY.PRT", "agenda");
  std::unique_ptr<platform::DosFile> file = OpenTextFile(ui, "TODAY.PRT", TextFileUse::kRead);
  ASSERT_NE(file, nullptr);
  std::array<std::uint8_t, 6> bytes{};
  std::size_t got = 0;
  ASSERT_EQ(file->Read(bytes, &got), 0);
  // Only the bytes actually delivered are compared, so a short read shows up as a shorter string.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got)), "agenda");
}

TEST_F(UiTest, OpenTextFileOnThePrinter) {
  std::unique_ptr<platform::DosFile> file = OpenTextFile(ui, "PRN", TextFileUse::kWrite);
  ASSERT_NE(file, nullptr);
  WriteText(*file, "line\r\n\f");
  file->Close();
  // The printer gets the bytes unchanged, line ends and form feed included.
  EXPECT_EQ(pc.printer().output, "line\r\n\f");
  // PRN names the device, so no file of that name may appear in the current directory.
  EXPECT_FALSE(pc.Exists("C:\\VRN\\PRN"));

  // The second half repeats the opening with the printer off: the failure shows at once, before
  // anything is written.
  pc.printer().ready = false;
  pc.Type(std::string(Look) + "x");
  EXPECT_EQ(OpenTextFile(ui, "PRN", TextFileUse::kWrite), nullptr);
  ASSERT_EQ(shots.size(), 1u);
  // 16 characters centred in the 31 columns start in column 24 + 7 + 2 = 33.
  EXPECT_EQ(shots[0].Bytes(33, 6, 16), "Drive not ready!");
}

TEST_F(UiTest, OpenTextFileReportsAReadOnlyFile) {
  pc.WriteFile("C:\\VRN\\TODAY.PRT", "kept");
  ASSERT_EQ(pc.dos().SetAttr("TODAY.PRT", platform::attr::kReadOnly), 0);
  pc.Type(std::string(Look) + "x");
  EXPECT_EQ(OpenTextFile(ui, "TODAY.PRT", TextFileUse::kWrite), nullptr);
  ASSERT_EQ(shots.size(), 1u);
  // 24 characters leave 7 columns, and half of that rounded down is 3, so the text starts in
  // column 29.
  EXPECT_EQ(shots[0].Bytes(29, 6, 24), "Disk is write protected!");
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\TODAY.PRT"), "kept");
}

}  // namespace
}  // namespace vrn::uitest
