/*
 * Walks the event table once, in slot order, and reports the events dated today and those whose
 * notice period has begun, each with a coloured line and a tone. Today's descriptions are
 * collected on the way, and only when there are some does the section go on to the agenda, where a
 * single text serves both the file and the printer. The walk also marks today's events in the
 * table held by the program state, so a run changes data as well as the screen.
 */
#include "reminder/reminder.h"

#include <memory>
#include <optional>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/keys.h"
#include "program/printer.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

constexpr int kTodayColour = kLightMagenta;
constexpr int kUpcomingColour = kYellow;
constexpr int kTodayTone = 1000;
constexpr int kUpcomingTone = 500;
constexpr int kToneMs = 250;
constexpr HelpRef kAgendaHelp{HelpTopic::kPrintAgenda, AskedFrom::kFullScreen};

std::string DateText(const DateRec& today) {
  return std::string(DayName(today.DayOfWeek)) + " " +
         NumericDateText(today.Year, today.Month, today.Day);
}

// Today's agenda as TODAY.PRT holds it and the printer gets it.
std::string AgendaText(const DateRec& today, const std::vector<std::string>& agenda) {
  std::string text = "Today's agenda for " + DateText(today) + " is:\r\n\r\n";
  for (const std::string& description : agenda) text += " " + PrintableText(description) + "\r\n";
  // The form feed ends the printed page, so the next print job starts on a new sheet.
  text += "\f\r\n";
  return text;
}

void WriteText(platform::DosFile& file, const std::string& text) {
  WriteRecord(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  CloseFile(file);
}

// One line of the report in its colour, the lead and then the event's description, then its tone
// (where one can be heard: into a file the report goes at once); the colour stays set.
void WriteReportLine(Ui& ui, int colour, const std::string& lead, std::string_view description,
                     int hz) {
  platform::Console& con = ui.con();
  FlushKeyboard(ui);
  con.ClrEol();
  con.TextColor(colour);
  con.Write(lead);
  con.WriteGlyphs(description);
  con.WriteLn(" ");
  if (!con.CanSound()) return;
  con.Sound(hz);
  con.Delay(kToneMs);
  con.NoSound();
}

}  // namespace

void RunReminderSection(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const DateRec& today = state.Today;
  EventTable& table = *state.Events;
  std::uint8_t lines = 0;
  std::vector<std::string> agenda;
  // Cleared by coming events only; today's events show in the agenda list, so the closing message
  // has to test both.
  bool nothing_listed = true;

  con.ClrEol();
  con.WriteLn();
  con.ClrEol();
  con.WriteLn(" Today is " + DateText(today) + " ");

  for (int i = 1; i <= table.UsedSlots(); ++i) {
    EventRecord& event = table.Slot(i);
    // The time only chooses between "at" and "is"; it is not written separately from the
    // description.
    const bool timed = event.Time != kNoTime;
    if (event.Date == today.Packed) {
      const std::string description = event.Description.Text();
      agenda.push_back(description);
      WriteReportLine(ui, kTodayColour, timed ? " Today at " : " Today is ", description,
                      kTodayTone);
      // A marked value is 30 or more, so a second run on the same day leaves it alone: 7 becomes
      // 37 and stays 37.
      if (event.NotifyDays < 29) {
        event.NotifyDays = static_cast<std::uint8_t>(event.NotifyDays + kNoticeGivenMark);
      }
      con.TextColor(kWhite);
      PageLine(ui, lines);
    } else if (const std::optional<int> days = DaysAhead(today.Packed, event.Date);
               days && *days >= 1 && *days <= event.NotifyDays) {
      // With 7 days of notice an event is listed from 7 days ahead to the day before; a count
      // below 1, or none, skips it.
      nothing_listed = false;
      const std::string description = event.Description.Text();
      // The remainder keeps the index within 0 to 6: day 5 plus 3 days gives 8, which wraps to 1.
      const std::string weekday(DayName((today.DayOfWeek + *days) % 7));
      const std::string count = DecimalText(*days);
      if (*days == 1) {
        WriteReportLine(ui, kUpcomingColour, " Tomorrow, " + weekday + (timed ? ", at " : ", is "),
                        description, kUpcomingTone);
        PageLine(ui, lines);  // still in yellow
      } else {
        std::string text;
        // Up to six days ahead a weekday name means one date only; at seven it would repeat
        // today's, so the count stands alone.
        if (*days <= 6) {
          text = " " + weekday + ", in " + count + (timed ? " days, at " : " days, is ");
        } else {
          text = " " + count + " days before ";
        }
        WriteReportLine(ui, kUpcomingColour, text, description, kUpcomingTone);
        con.TextColor(kWhite);
        PageLine(ui, lines);
      }
    }
    con.TextColor(kWhite);
  }

  if (!agenda.empty()) {
    WriteAgenda(state, agenda);
  } else if (nothing_listed) {
    con.ClrEol();
    con.WriteLn(" There are no current or upcoming events.");
  }
  con.ClrEol();
  PressAnyKey(ui, 0, 0);
  con.WriteLn();
}

void WriteAgenda(ProgramState& state, const std::vector<std::string>& agenda) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const std::string text = AgendaText(state.Today, agenda);
  if (std::unique_ptr<platform::DosFile> file =
          OpenTextFile(ui, kAgendaFileName, TextFileUse::kWrite)) {
    WriteText(*file, text);
  } else {
    // The text is already in memory, so the agenda can still be printed without the file.
    state.SaveFailed = true;
  }

  con.TextColor(kWhite);
  con.ClrEol();
  con.Write(" Print ");
  WriteKeyHint(ui, "today's agenda on the printer ", kTodayColour, kWhite, 14);
  YesNoHint(ui, ui.KeyColour(), kWhite);
  const FieldAnswer answer =
      InputField(ui, con.WhereX() + 1, con.WhereY(), 1, kAgendaHelp, Chars("YyNn"));
  const bool yes = AnsweredYes(answer);
  con.WriteLn(yes ? "Yes" : "No");
  // The printer is checked only after a yes.
  if (!yes || !PrinterReady(ui, AskedFrom::kFullScreen)) return;
  SendToPrinter(ui, text);
}

}  // namespace vrn
