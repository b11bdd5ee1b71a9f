/*
 * Checks TextReader and TextWriter against an in-memory DosFile whose read size, disk room and
 * error codes can be set per test. For reading, a text becomes the file's contents and comes back
 * line by line, mostly through ReadAll. For writing, the tests compare the file's data and call
 * counters with what went in. Written text is buffered, so bytes and errors may reach the file
 * only at a flush, at Close or in the destructor, and the order of the checks depends on that. The
 * last test runs both classes over a file opened through Dos.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "testkit/host.h"

namespace vrn::platform {
namespace {

namespace fs = std::filesystem;

// A file in memory that hands out at most `chunk` bytes a read, and can be told to fail.
class MemoryFile : public DosFile {
 public:
  explicit MemoryFile(std::string contents = {}, std::size_t chunk = 4096)
      : data(std::move(contents)), chunk_(chunk) {}

  int Read(std::span<std::uint8_t> dst, std::size_t* got) override {
    *got = 0;
    // The test is on the position, not on a count of calls: a first read that delivers bytes arms
    // the error.
    if (read_error != 0 && pos_ > 0) return read_error;
    // At the end of the data the third term is 0, so the read succeeds with no bytes, which is how
    // the end of the file is told.
    const std::size_t n = std::min({dst.size(), chunk_, data.size() - pos_});
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos_), n, dst.begin());
    pos_ += n;
    *got = n;
    return doserr::kOk;
  }
  // Appends to the data wherever Seek has put the position, and does not move it.
  int Write(std::span<const std::uint8_t> src, std::size_t* put) override {
    ++writes;
    // A full disk shows as a short count with no error code: with room for 5, a write of 12 bytes
    // stores 5 and reports 5.
    const std::size_t n = std::min(src.size(), room);
    data.append(reinterpret_cast<const char*>(src.data()), n);
    room -= n;
    *put = n;
    return write_error;
  }
  int Seek(std::int64_t position) override {
    pos_ = static_cast<std::size_t>(position);
    return doserr::kOk;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(data.size()); }
  int Close() override {
    ++closes;
    return doserr::kOk;
  }

  std::string data;
  int read_error = 0;  // returned by every read after the first
  int write_error = 0;
  // The cast of -1 gives the largest size_t, so by default the room does not limit a write.
  std::size_t room = static_cast<std::size_t>(-1);  // bytes the disk can still take
  int writes = 0;
  int closes = 0;

 private:
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

std::vector<std::string> ReadAll(DosFile& file, std::size_t max_length) {
  TextReader reader(file, max_length);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.ReadLine()) lines.push_back(*line);
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_EQ(reader.error(), doserr::kOk);
  EXPECT_FALSE(reader.ReadLine().has_value());  // the end stays the end
  return lines;
}

TEST(TextReader, SplitsLinesAndStopsAtCtrlZ) {
  struct Case {
    std::string name;
    std::string text;
    std::size_t max_length;
    std::vector<std::string> lines;
  };
  const std::string long_line(200, 'x');
  const std::vector<Case> cases = {
      {"empty file", "", 128, {}},
      {"CR LF", "Cd\\VRN\r\nVrn -r\r\n", 128, {"Cd\\VRN", "Vrn -r"}},
      {"LF alone", "one\ntwo\n", 128, {"one", "two"}},
      {"last line without an ending", "one\r\ntwo", 128, {"one", "two"}},
      {"empty lines", "\r\n\r\n\n", 128, {"", "", ""}},
      {"CR inside a line is text", "a\rb\r\n", 128, {"a\rb"}},
      {"CR at the very end", "a\r", 128, {"a"}},
      {"Ctrl-Z ends the text", "one\r\ntwo\x1A\r\nthree\r\n", 128, {"one", "two"}},
      {"Ctrl-Z alone", "\x1A", 128, {}},
      {"long line cut",
       long_line + "\r\nPATH=C:\\DOS\r\n",
       128,
       {std::string(128, 'x'), "PATH=C:\\DOS"}},
      {"cut just before the CR", "abcd\r\nef\r\n", 4, {"abcd", "ef"}},
      {"cut with a CR in the dropped part", "abcdef\rgh\r\nij", 3, {"abc", "ij"}},
      {"code page 437 bytes pass", "\xC9\xCD\xBB\r\n", 128, {"\xC9\xCD\xBB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Small chunks put line endings across two reads: with 3 bytes a read, the empty lines arrive
    // as CR LF CR, then LF LF.
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{3}}) {
      MemoryFile file(c.text, chunk);
      EXPECT_EQ(ReadAll(file, c.max_length), c.lines) << "chunk " << chunk;
    }
  }
}

TEST(TextReader, LinesLongerThanTheBufferStayWhole) {
  const std::string line(10000, 'y');
  // The file holds 10003 bytes, so at 4096 a read the line needs at least three reads; the limit
  // of 20000 keeps cutting out of it.
  MemoryFile file(line + "\r\nz", 4096);
  EXPECT_EQ(ReadAll(file, 20000), (std::vector<std::string>{line, "z"}));
}

TEST(TextReader, StopsWithTheErrorOfAFailedRead) {
  // The first 9 bytes are "first", CR, LF and "se"; the next read fails.
  MemoryFile file("first\r\nsecond\r\n", 9);
  file.read_error = doserr::kGeneralFailure;
  TextReader reader(file, 128);
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_EQ(reader.ReadLine(), "se");  // what arrived before the failure
  EXPECT_EQ(reader.ReadLine(), std::nullopt);
  EXPECT_EQ(reader.error(), doserr::kGeneralFailure);
}

TEST(TextWriter, WritesLinesEndingInCrLf) {
  MemoryFile file;
  TextWriter writer(file);
  EXPECT_EQ(writer.WriteLine("Cd\\VRN"), doserr::kOk);
  EXPECT_EQ(writer.Write("Vrn"), doserr::kOk);
  EXPECT_EQ(writer.Write(" -r"), doserr::kOk);
  EXPECT_EQ(writer.WriteLine(), doserr::kOk);
  EXPECT_EQ(writer.Write("\x0C"), doserr::kOk);
  EXPECT_EQ(file.writes, 0);  // buffered
  EXPECT_EQ(writer.Close(), doserr::kOk);
  EXPECT_EQ(file.data, "Cd\\VRN\r\nVrn -r\r\n\x0C");
  EXPECT_EQ(file.closes, 1);
  // A second Close succeeds without reaching the file again, so the count stays at 1.
  EXPECT_EQ(writer.Close(), doserr::kOk);
  EXPECT_EQ(file.closes, 1);
  EXPECT_EQ(writer.Write("late"), doserr::kFileNotOpen);
}

TEST(TextWriter, LongTextPassesThroughTheBuffer) {
  MemoryFile file;
  std::string expected;
  {
    TextWriter writer(file);
    for (int i = 0; i < 1000; ++i) {
      const std::string line = "line " + std::to_string(i);
      ASSERT_EQ(writer.WriteLine(line), doserr::kOk);
      expected += line + "\r\n";
    }
    // Checked while the writer still exists: the 1000 lines come to 9890 bytes, more than the
    // buffer holds.
    EXPECT_GT(file.writes, 0);  // flushed on the way
  }                             // the destructor flushes the rest
  EXPECT_EQ(file.data, expected);
}

TEST(TextWriter, TheFirstErrorSticksAndTheFileIsStillClosed) {
  struct Case {
    std::string name;
    int write_error;
    std::size_t room;
  };
  for (const Case& c : std::vector<Case>{{"write fails", doserr::kWriteProtected, 1 << 20},
                                         {"disk full", doserr::kOk, 5}}) {
    SCOPED_TRACE(c.name);
    MemoryFile file;
    file.write_error = c.write_error;
    file.room = c.room;
    TextWriter writer(file);
    // In the disk full case the file itself reports no error, so the writer has to derive one from
    // the short count.
    const int expected = c.write_error != 0 ? c.write_error : doserr::kDiskWriteError;
    // Succeeds even though the file will fail, since the 12 bytes are only buffered until Flush.
    EXPECT_EQ(writer.WriteLine("0123456789"), doserr::kOk);
    EXPECT_EQ(writer.Flush(), expected);
    EXPECT_EQ(writer.WriteLine("more"), expected);
    EXPECT_EQ(writer.Close(), expected);
    EXPECT_EQ(file.closes, 1);
    // A single write shows that neither the later WriteLine nor Close tried the file again after
    // the error.
    EXPECT_EQ(file.writes, 1);
  }
}

TEST(TextFiles, RoundTripThroughAReplacedDosFile) {
  const testkit::TempDir tmp;
  const fs::path& root = tmp.path();
  DosConfig config;
  config.drives[2] = root;
  config.start_directory = root;
  Dos dos(
      config, [] { return LocalDateTime{}; }, nullptr);
  {
    Dos::OpenResult w = dos.Open("AUTOEXEC.BAT", FileMode::kReplace);
    ASSERT_EQ(w.error, doserr::kOk);
    TextWriter writer(*w.file);
    writer.WriteLine("Cd\\VRN");
    writer.WriteLine("PATH=C:\\DOS;C:\\VRN;");
    // Closed explicitly because a destructor could not return an error to check.
    ASSERT_EQ(writer.Close(), doserr::kOk);
  }
  // The lower-case name must find the file created under the upper-case one.
  Dos::OpenResult r = dos.Open("autoexec.bat", FileMode::kRead);
  ASSERT_EQ(r.error, doserr::kOk);
  EXPECT_EQ(ReadAll(*r.file, 128), (std::vector<std::string>{"Cd\\VRN", "PATH=C:\\DOS;C:\\VRN;"}));
  r.file->Close();
}

}  // namespace
}  // namespace vrn::platform
