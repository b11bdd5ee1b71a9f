// `vrn -e` in a real terminal (tmux) printing the month calendar to a printer file (VRN_PRINTER)
// in both character sets, and the calendar back on the terminal after each printout.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "data_dir.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;
using testkit::WriteHost;

// The printed lines (without their CR LF) of the printer file.
std::vector<std::string> Lines(const std::string& printed) {
  std::vector<std::string> lines;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PrintingE2e : public DataDirE2e {
 protected:
  PrintingE2e() : DataDirE2e("vrn-e2e-printing") {}

  fs::path printer_ = root_ / "printer.txt";
};

// Monday 8 January 1990: the dentist today and the car service on the 15th.
TEST_F(PrintingE2e, MonthCalendarInBothCharacterSets) {
  WriteDataFiles(
      {testkit::EventOn(19900108, "Dentist"), testkit::EventOn(19900115, "Car service")});
  TmuxSession tmux(
      "vrn-e2e-printing",
      VrnCommand("-e", "1990-01-08 09:30:00", "VRN_PRINTER=" + Quote(printer_.string())),
      Options());
  ASSERT_TRUE(tmux.WaitFor("│   │ Dentist ")) << tmux.Screen();
  const std::string calendar = tmux.Screen();

  auto print = [&](const char* answer, std::size_t pages) {
    tmux.Keys("F2");
    ASSERT_TRUE(tmux.WaitFor(" Special Options Menu ")) << tmux.Screen();
    tmux.Keys("p");
    ASSERT_TRUE(tmux.WaitFor("the IBM character set (Y/N, Esc-Exits)")) << tmux.Screen();
    tmux.Keys(answer);
    ASSERT_TRUE(tmux.WaitUntil([&] {
      return fs::exists(printer_) && Count(ReadHost(printer_), "\f\r\n") == pages;
    })) << tmux.Screen();
    // The calendar comes back as it was, its events window open again.
    ASSERT_TRUE(tmux.WaitUntil([&] {
      const std::string screen = tmux.Screen();
      return screen.find("Print Calendar") == std::string::npos &&
             screen.find("│   │ Dentist ") != std::string::npos;
    })) << tmux.Screen();
    const std::string screen = tmux.Screen();
    // All but the first row, which holds the clock.
    EXPECT_EQ(screen.substr(screen.find('\n')), calendar.substr(calendar.find('\n')));
  };

  print("y", 1);
  print("n", 2);
  ASSERT_NO_FATAL_FAILURE(Leave(tmux));

  // Each page: the printer check's empty line, rows 1 to 21 of the screen from column 2, an empty
  // line, the events, the form feed.
  const std::string printed = ReadHost(printer_);
  const std::size_t second = printed.find("\f\r\n") + 3;
  const std::vector<std::string> ibm = Lines(printed.substr(0, second));
  const std::vector<std::string> ascii = Lines(printed.substr(second));
  ASSERT_EQ(ibm.size(), 28u) << printed;
  ASSERT_EQ(ascii.size(), 28u) << printed;
  for (const std::vector<std::string>* page : {&ibm, &ascii}) {
    EXPECT_EQ((*page)[0], "");
    EXPECT_EQ((*page)[1].rfind("     January 8, 1990            January 1990", 0), 0u);
    EXPECT_EQ((*page)[2],
              "   Sunday     Monday    Tuesday    Wednesday  Thursday    Friday    Saturday   ");
    EXPECT_EQ((*page)[22], "");
    EXPECT_EQ((*page)[23], "    Date      Day   Rep          Description of Event");
    EXPECT_EQ((*page)[25], " 1- 8-1990 Monday       Dentist" + std::string(43, ' '));
    EXPECT_EQ((*page)[26], " 1-15-1990 Monday       Car service" + std::string(39, ' '));
    EXPECT_EQ((*page)[27], "\f");
  }
  EXPECT_EQ(ibm[3],
            "┌──────────┬──────────┬──────────┬──────────┬──────────┬──────────┬──────────┐ ");
  EXPECT_EQ(ibm[7],
            "│░░░░ 7░░░░│████ 8████│░░░░ 9░░░░│░░░░10░░░░│░░░░11░░░░│░░░░12░░░░│░░░░13░░░░│ ");
  EXPECT_EQ(ibm[10].rfind("│░░░░14░░░░│████15████│", 0), 0u) << ibm[10];
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "─";
  EXPECT_EQ(ibm[24], rule);
  EXPECT_EQ(ascii[3], std::string(78, '-') + " ");
  EXPECT_EQ(ascii[4],
            "|          |.... 1....|.... 2....|.... 3....|.... 4....|.... 5....|.... 6....| ");
  EXPECT_EQ(ascii[6],
            "|----------+----------+----------+----------+----------+----------+----------| ");
  EXPECT_EQ(ascii[7],
            "|.... 7....|#### 8####|.... 9....|....10....|....11....|....12....|....13....| ");
  EXPECT_EQ(ascii[24], std::string(79, '-'));
}

}  // namespace
}  // namespace vrn::e2e
