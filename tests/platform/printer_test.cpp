/*
 * Drives printer devices through Open, Write and Close and checks the error codes and what
 * arrives. One device keeps its output in memory; those from MakeHostPrinter send it to a file, a
 * FIFO or the lp command. The environment decides which: VRN_PRINTER names a path, and without it
 * lp has to be on the PATH and a destination known. The text goes in as code page 437 and reaches
 * the host as UTF-8. The spooler tests put shell scripts in place of lp and lpstat, so nothing is
 * really printed.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "testkit/host.h"

namespace vrn::platform {
namespace {

namespace fs = std::filesystem;

using testkit::ReadHost;
using testkit::ScopedEnv;
using testkit::TempDir;

// The length comes from the view, not from a terminator, so control bytes in the text are passed
// on like any other.
int Print(PrinterDevice& p, std::string_view text) {
  return p.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(CapturePrinter, KeepsOutputWhileReady) {
  CapturePrinter p;
  ASSERT_EQ(p.Open(), doserr::kOk);
  EXPECT_EQ(Print(p, "\r\n"), doserr::kOk);
  EXPECT_EQ(p.Close(), doserr::kOk);
  p.ready = false;
  EXPECT_EQ(p.Open(), doserr::kDriveNotReady);
  // A refused write must add nothing: "lost" is absent from the output compared below.
  EXPECT_EQ(Print(p, "lost"), doserr::kDriveNotReady);
  p.ready = true;
  ASSERT_EQ(p.Open(), doserr::kOk);
  EXPECT_EQ(Print(p, "page\x0C"), doserr::kOk);
  EXPECT_EQ(p.output, "\r\npage\x0C");
  // Open was called three times, but the one refused while not ready is not counted.
  EXPECT_EQ(p.opens, 2);
}

TEST(HostPrinter, AppendsUtf8TextToThePrinterFile) {
  TempDir tmp;
  ScopedEnv env;
  const fs::path file = tmp.path() / "printout.txt";
  env.Set("VRN_PRINTER", file.c_str());
  std::unique_ptr<PrinterDevice> p = MakeHostPrinter();
  ASSERT_EQ(p->Open(), doserr::kOk);
  EXPECT_EQ(Print(*p, "\xC9\xCD\xBB Caf\x82\r\n"), doserr::kOk);
  EXPECT_EQ(p->Close(), doserr::kOk);
  ASSERT_EQ(p->Open(), doserr::kOk);
  EXPECT_EQ(Print(*p, "\x0C\r\n"), doserr::kOk);
  EXPECT_EQ(p->Close(), doserr::kOk);
  // Each box-drawing byte becomes three bytes (0xC9 gives E2 95 94) and 0x82 becomes the two of
  // "é"; CR, LF and form feed stay as they are. The second opening added to the file instead of
  // emptying it.
  EXPECT_EQ(ReadHost(file), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Caf\xC3\xA9\r\n\x0C\r\n");

  env.Set("VRN_PRINTER", (tmp.path() / "no" / "such" / "dir.txt").c_str());
  std::unique_ptr<PrinterDevice> off = MakeHostPrinter();
  EXPECT_EQ(off->Open(), doserr::kDriveNotReady);
  EXPECT_EQ(Print(*off, "x"), doserr::kDriveNotReady);
}

// A printer file that is a FIFO: one that nobody reads is not ready after a short wait (an
// opening would block for as long as nobody reads it); a reader that goes away, or one that
// stops reading, fails the write and leaves the program running.
TEST(HostPrinter, AFifoNeverHoldsTheProgramUp) {
  TempDir tmp;
  ScopedEnv env;
  const fs::path fifo = tmp.path() / "printer";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  env.Set("VRN_PRINTER", fifo.c_str());

  std::unique_ptr<PrinterDevice> nobody = MakeHostPrinter();
  const auto started = std::chrono::steady_clock::now();
  // Runs on a thread of its own, so that an opening that blocks can be noticed here after 10
  // seconds instead of hanging the test.
  std::future<int> opened = std::async(std::launch::async, [&] { return nobody->Open(); });
  if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the opening still waits for a reader";
    // A writer blocked in open goes on as soon as a reader opens the FIFO. Without this the future
    // could never finish, and waiting for it would block for good.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets it end
    opened.wait();
    ::close(reader);
  }
  EXPECT_EQ(opened.get(), doserr::kDriveNotReady);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));

  // Larger than a pipe holds by default on Linux (64 KiB), so the write cannot finish unless
  // somebody reads.
  const std::string page(256 * 1024, 'x');
  for (const bool reader_goes : {true, false}) {
    SCOPED_TRACE(reader_goes ? "the reader goes away" : "the reader stops reading");
    // The reader has to be there before the printer is opened, or Open would give kDriveNotReady.
    // O_NONBLOCK lets it open with no writer yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::unique_ptr<PrinterDevice> p = MakeHostPrinter();
    ASSERT_EQ(p->Open(), doserr::kOk);
    EXPECT_EQ(Print(*p, "\r\n"), doserr::kOk);
    char got[2] = {};
    // The reader does not wait, so the two bytes must be in the FIFO by the time Write has
    // returned.
    EXPECT_EQ(::read(reader, got, sizeof got), 2);
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; here
    // it has to come back as an error code.
    if (reader_goes) ::close(reader);
    EXPECT_EQ(Print(*p, page), doserr::kWriteFault);
    EXPECT_EQ(p->Close(), doserr::kOk);
    if (!reader_goes) ::close(reader);
  }
}

// The spooler's tools, faked on a PATH of their own: lp keeps each job in a numbered file and
// exits with the status in FAKE_LP_STATUS; lpstat answers as FAKE_LPSTAT says.
class SpoolerTest : public ::testing::Test {
 protected:
  // PATH holds the test's own directory alone, so a real lp or lpstat is not found there. This is
  // why the fake lp calls ls, wc and cat by their full paths.
  SpoolerTest() {
    fs::create_directories(Bin());
    fs::create_directories(Spool());
    env_.Set("PATH", Bin().c_str());
    env_.Set("VRN_PRINTER", nullptr);
    env_.Set("PRINTER", nullptr);
    env_.Set("LPDEST", nullptr);
    env_.Set("FAKE_JOBS", Spool().c_str());
    env_.Set("FAKE_LP_STATUS", "0");
    env_.Set("FAKE_LPSTAT", "system default destination: office");
  }

  fs::path Bin() const { return tmp_.path() / "bin"; }

  void Tool(const std::string& name, const std::string& body) {
    const fs::path p = Bin() / name;
    // The temporary stream is closed at the end of this statement, so the script is complete and
    // no longer open for writing when it is run.
    std::ofstream(p) << "#!/bin/sh\n" << body;
    ::chmod(p.c_str(), 0755);
  }
  void FakeLp() {
    // The files are counted before the new one is created: the first job finds 0 and becomes job0,
    // the next job1. The job is kept even when the exit status says it was refused.
    Tool("lp",
         "n=$(/bin/ls \"$FAKE_JOBS\" | /usr/bin/wc -l)\n"
         "/bin/cat > \"$FAKE_JOBS/job$n\"\n"
         "exit \"$FAKE_LP_STATUS\"\n");
  }
  void FakeLpstat() { Tool("lpstat", "echo \"$FAKE_LPSTAT\"\n"); }

  // The jobs submitted, in order.
  std::vector<std::string> Jobs() const {
    std::vector<std::string> jobs;
    // Stops at the first number missing, which relies on lp numbering from 0 without gaps.
    for (int i = 0; fs::exists(Spool() / ("job" + std::to_string(i))); ++i) {
      jobs.push_back(ReadHost(Spool() / ("job" + std::to_string(i))));
    }
    return jobs;
  }
  fs::path Spool() const { return tmp_.path() / "jobs"; }

  TempDir tmp_;
  ScopedEnv env_;
};

TEST_F(SpoolerTest, IsNotReadyWithoutLpOrADestination) {
  struct Case {
    bool lp, lpstat;
    const char* lpstat_answer;
    const char* printer_env;
    int open;
  };
  const std::vector<Case> cases = {
      {false, true, "system default destination: office", nullptr, doserr::kDriveNotReady},
      {true, true, "no system default destination", nullptr, doserr::kDriveNotReady},
      {true, false, "", nullptr, doserr::kDriveNotReady},
      {true, false, "", "office", doserr::kOk},  // PRINTER names one
      {true, true, "system default destination: office", nullptr, doserr::kOk},
  };
  for (const Case& c : cases) {
    // Clears away the tools of the case before, so that a case without lp or lpstat really has
    // none.
    fs::remove_all(Bin());
    fs::create_directories(Bin());
    if (c.lp) FakeLp();
    if (c.lpstat) FakeLpstat();
    env_.Set("FAKE_LPSTAT", c.lpstat_answer);
    env_.Set("PRINTER", c.printer_env);
    std::unique_ptr<PrinterDevice> p = MakeHostPrinter();
    EXPECT_EQ(p->Open(), c.open) << c.lp << c.lpstat << c.lpstat_answer;
    if (c.open != doserr::kOk) {
      EXPECT_EQ(Print(*p, "x"), doserr::kDriveNotReady);
    }
    p->Close();
  }
  env_.Set("PRINTER", nullptr);
  env_.Set("LPDEST", "office");
  // The last case left an lpstat that names a destination; with it gone, only LPDEST can make the
  // opening succeed.
  fs::remove(Bin() / "lpstat");
  EXPECT_EQ(MakeHostPrinter()->Open(), doserr::kOk);
}

TEST_F(SpoolerTest, SubmitsOneJobPerOpeningThatPrintedSomething) {
  FakeLp();
  FakeLpstat();
  std::unique_ptr<PrinterDevice> p = MakeHostPrinter();
  // The printer check: one empty line, no page.
  ASSERT_EQ(p->Open(), doserr::kOk);
  EXPECT_EQ(Print(*p, "\r\n"), doserr::kOk);
  EXPECT_EQ(p->Close(), doserr::kOk);
  ASSERT_EQ(p->Open(), doserr::kOk);
  // Blanks, line ends and a form feed alone are not worth a job, so Jobs() is still empty after
  // two openings.
  EXPECT_EQ(Print(*p, "  \r\n\x0C\r\n"), doserr::kOk);
  EXPECT_EQ(p->Close(), doserr::kOk);
  EXPECT_TRUE(Jobs().empty());

  ASSERT_EQ(p->Open(), doserr::kOk);
  EXPECT_EQ(Print(*p, "\r\n    Date \xB3 Day\r\n"), doserr::kOk);
  // Two writes within one opening end up in a single job, in the order they were written.
  EXPECT_EQ(Print(*p, "\x0C\r\n"), doserr::kOk);
  EXPECT_EQ(p->Close(), doserr::kOk);
  EXPECT_EQ(Jobs(), std::vector<std::string>{"\r\n    Date \xE2\x94\x82 Day\r\n\x0C\r\n"});

  env_.Set("FAKE_LP_STATUS", "1");  // the spooler refuses the job
  ASSERT_EQ(p->Open(), doserr::kOk);
  EXPECT_EQ(Print(*p, "second"), doserr::kOk);
  // Write only accepts the text; the refusal by lp shows when Close submits the job.
  EXPECT_EQ(p->Close(), doserr::kWriteFault);
  EXPECT_EQ(p->Close(), doserr::kOk);  // closed already
}

}  // namespace
}  // namespace vrn::platform
