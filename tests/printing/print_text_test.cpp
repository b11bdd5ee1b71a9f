// The printout of the text: the range prompts, the lines sent to the printer, the display by
// category and the list of past events, and a printer that is not ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store.h"
#include "events/options_menu.h"
#include "print_fixture.h"
#include "program/event_file.h"
#include "ui/windows.h"

namespace vrn::printtest {
namespace {

// The events of the table and their printed lines.
const std::vector<EventRecord> kEvents = {
    EventOn(19891114, "Flu shot"),
    EventOn(19900105, "New Year party").Category("HOL"),
    EventOn(19900305, "Dentist").Repeats('M'),
    EventOn(19901230, "Concert"),
    EventOn(19901231, "Year end").Category("HOL").Repeats('A'),
    EventOn(19910201, "Tax papers")};
const std::string kFluShot = Line("11-14-1989 Tuesday      ", "Flu shot");
const std::string kParty = Line(" 1- 5-1990 Friday       ", "New Year party");
const std::string kDentist = Line(" 3- 5-1990 Monday    M  ", "Dentist");
const std::string kConcert = Line("12-30-1990 Sunday       ", "Concert");
const std::string kYearEnd = Line("12-31-1990 Monday    A  ", "Year end");
const std::string kTaxPapers = Line(" 2- 1-1991 Friday       ", "Tax papers");
const std::vector<std::string> kAllLines = {kFluShot, kParty,   kDentist,
                                            kConcert, kYearEnd, kTaxPapers};

// The list display as its section leaves it: its slot at the bottom of the window stack.
void ShowList(ProgramState& state, bool category_view) {
  if (category_view) {
    state.View = SectionView::kCategory;
  } else {
    state.View = SectionView::kText;
  }
  SetDepth(state.ui, 1);
  MarkBaseEmpty(state.ui);
}

std::string Printout(const std::vector<std::string>& lines) {
  std::string out = std::string(kCheckLine) + Header("-");
  for (const std::string& line : lines) out += line;
  return out + "\f\r\n";
}

struct RangeCase {
  const char* name;
  bool category_view;  // the display by category of HOL
  const char* keys;
  std::vector<std::string> lines;  // none: nothing is printed
  bool no_events_message;
};
class PrintRangeTest : public PrintTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintRangeTest, PrintsTheEventsOfTheRange) {
  const RangeCase& c = GetParam();
  SetEvents(kEvents);
  ShowList(state, c.category_view);
  pc.Type(c.keys);
  PrintText(state, "HOL");
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(Printed(), c.lines.empty() ? "" : Printout(c.lines));
  EXPECT_EQ(Seen("There are no events in the specified range."), c.no_events_message);
  EXPECT_EQ(state.Windows.Depth, 1);  // the list's slot alone
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintRangeTest,
    ::testing::Values(
        RangeCase{
            "BothEndsIncluded", false, "1-5-1990<Enter>3-5-1990<Enter>", {kParty, kDentist}, false},
        RangeCase{"TwoDigitYearsAndOtherSeparators",
                  false,
                  "1/5/90<Enter>3 5 90<Enter>",
                  {kParty, kDentist},
                  false},
        RangeCase{"OneDay", false, "12-31-1990<Enter>12-31-1990<Enter>", {kYearEnd}, false},
        RangeCase{"EndingBeforeBeginningAskedAgain",
                  false,
                  "12-31-1990<Enter>12-30-1990<Enter>12-31-1990<Enter>",
                  {kYearEnd},
                  false},
        RangeCase{"InvalidDatesAskedAgain",
                  false,
                  "2-30-1990<Enter>12-1988<Enter><F3>12-30-1990<Enter>1-1-2051<Enter>"
                  "12-31-1990<Enter>",
                  {kConcert, kYearEnd},
                  false},
        RangeCase{"AllAtTheBeginning", false, "all<Enter>", kAllLines, false},
        RangeCase{"AllAtTheEndingDropsTheBeginning", false, "12-31-1990<Enter>ALL<Enter>",
                  kAllLines, false},
        RangeCase{"EscAtTheBeginning", false, "<Esc>", {}, false},
        RangeCase{"EscAtTheEnding", false, "1-5-1990<Enter><Esc>", {}, false},
        RangeCase{
            "NoEventsInTheRange", false, "4-1-1990<Enter>4-30-1990<Enter><Tick:1>x", {}, true},
        RangeCase{"CategoryOnly", true, "all<Enter>", {kParty, kYearEnd}, false},
        RangeCase{"NoEventsOfTheCategoryInTheRange",
                  true,
                  "3-1-1990<Enter>3-31-1990<Enter><Tick:1>x",
                  {},
                  true}),
    [](const ::testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

// A description's control bytes would end a printed line or steer the printer: each prints as
// "?" (the description keeps its 50 characters).
TEST_F(PrintTest, ControlBytesOfADescriptionPrintAsQuestionMarks) {
  SetEvents({EventOn(19900105, "line one\r\nforged\x1B[2J\f")});
  ShowList(state, false);
  pc.Type("all<Enter>");
  PrintText(state, "HOL");
  EXPECT_EQ(Printed(), Printout({Line(" 1- 5-1990 Friday       ", "line one??forged?[2J?")}));
}

// The prompts: "Esc" in the key colour, the beginning on the window's first line, the ending on
// its second.
TEST_F(PrintTest, RangePrompts) {
  SetEvents(kEvents);
  ShowList(state, false);
  pc.Type(std::string("1-5-1990<Enter>") + Look + "<Esc>");
  PrintText(state, "   ");
  ASSERT_FALSE(shots.empty());
  const liststest::Shot& s = shots.back();
  EXPECT_EQ(s.Text(5, 9, 71), "╒" + Repeat("═", 29) + " Print Text " + Repeat("═", 28) + "╕");
  EXPECT_EQ(s.Text(6, 10, 60), " Enter the beginning date (mm-dd-ccyy, Esc-Exits) 1-5-1990  ");
  EXPECT_EQ(s.Text(6, 11, 50), " Enter the ending date (mm-dd-ccyy, Esc-Exits)    ");
  const int esc = s.Find(11, "Esc-Exits");
  EXPECT_EQ(s.Attr(esc, 11) & 0x0F, 11);
  EXPECT_EQ(s.Attr(esc + 3, 11) & 0x0F, 15);
  EXPECT_EQ(Printed(), "");
}

// From the list displays through the menu: the list of past events prints the archive that the
// table holds, in its order (the last archived first), the display by category its category (also
// after F2, when the menu has cleared the category it would show next), and each display comes back
// afterwards.
struct ViewCase {
  const char* name;
  char view;
  const char* keys;
  std::vector<std::string> lines;
};
class PrintFromViewTest : public PrintTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PrintFromViewTest, PrintsWhatTheDisplayShows) {
  const ViewCase& c = GetParam();
  AddCategory("HOL", "Holidays");
  SetEvents(kEvents);
  ASSERT_TRUE(SaveEventTable(state));
  pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(std::vector<EventRecord>{
                                  EventOn(19891201, "Older one"), EventOn(19891224, "Old one")}));
  pc.Type(c.keys);
  RunMenuCommand(state, section, c.view);
  if (ListDisplayActive(state)) SpecialOptionsMenu(state, section);
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(Printed(), Printout(c.lines));
  EXPECT_FALSE(ListDisplayActive(state));
  EXPECT_EQ(state.Events->Count, static_cast<int>(kEvents.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Views, PrintFromViewTest,
    ::testing::Values(
        ViewCase{"PastEvents",
                 'V',
                 "<Alt-P>all<Enter><Alt-C>",
                 {Line("12-24-1989 Sunday       ", "Old one"),
                  Line("12- 1-1989 Friday       ", "Older one")}},
        ViewCase{
            "CategoryWithTheAltKey", 'D', "hol<Enter><Alt-P>all<Enter><Alt-C>", {kParty, kYearEnd}},
        ViewCase{"CategoryFromTheMenu",
                 'D',
                 "hol<Enter><F2>pall<Enter><Esc><Alt-C>",
                 {kParty, kYearEnd}},
        ViewCase{"TextDisplay", 'T', "<Alt-P>12-30-1990<Enter>all<Enter><Alt-C>", kAllLines}),
    [](const ::testing::TestParamInfo<ViewCase>& test) { return std::string(test.param.name); });

// A printer that is off: Abort or Esc give up without output, Retry tries again until it prints.
struct PrinterCase {
  const char* name;
  bool ready;
  const char* keys;
  bool printed;
};
class PrinterNotReadyTest : public PrintTest, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterNotReadyTest, AbortOrRetry) {
  const PrinterCase& c = GetParam();
  SetEvents(kEvents);
  ShowList(state, false);
  platform::CapturePrinter& printer = pc.printer();
  printer.ready = c.ready;
  bool asked = false;
  // The printer is switched on after a minute.
  pc.machine().SetTickHandler([&] {
    asked =
        asked || pc.Screen().find(" Printer is not ready, Abort or Retry ") != std::string::npos;
    if (pc.io().Millis() > 60000) printer.ready = true;
  });
  pc.Type(c.keys);
  PrintText(state, "   ");
  EXPECT_TRUE(pc.io().ScriptEmpty());
  EXPECT_EQ(asked, !c.ready);
  EXPECT_EQ(Printed(), c.printed ? Printout(kAllLines) : "");
  EXPECT_EQ(state.Windows.Depth, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Printer, PrinterNotReadyTest,
    ::testing::Values(PrinterCase{"Ready", true, "all<Enter>", true},
                      PrinterCase{"Aborted", false, "all<Enter><Tick:1>a", false},
                      PrinterCase{"EscGivesUp", false, "all<Enter><Tick:1><Esc>", false},
                      PrinterCase{"RetriedUntilReady", false, "all<Enter><Tick:1>r<Wait:70000>r",
                                  true}),
    [](const ::testing::TestParamInfo<PrinterCase>& test) { return std::string(test.param.name); });

// Paper that runs out while the text prints: the printout is abandoned with the DOS error window
// and the program goes on (a printer must not cost the session's changes).
TEST_F(PrintTest, APrinterThatFailsWhilePrintingIsReportedAndTheRunGoesOn) {
  SetEvents(kEvents);
  ShowList(state, false);
  pc.printer().paper = std::string(kCheckLine).size() + 20;
  bool reported = false;
  pc.machine().SetTickHandler(
      [&] { reported = reported || pc.Screen().find("Drive fault!") != std::string::npos; });
  pc.Type("all<Enter><Wait:100><Enter>");
  EXPECT_EQ(pc.Run([&] { PrintText(state, "   "); }), 0);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(pc.io().ScriptEmpty());
}

}  // namespace
}  // namespace vrn::printtest
