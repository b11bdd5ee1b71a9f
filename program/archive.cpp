#include "program/archive.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/occurrence.h"
#include "core/side_records.h"
#include "platform/runtime.h"
#include "program/event_file.h"
#include "program/program_state.h"
#include "ui/files.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

// The short weekday names of the missed lines, by Weekday (0 = Saturday).
constexpr std::string_view kShortDayNames[] = {" Sat. ", " Sun. ", " Mon. ", " Tue. ",
                                               " Wed. ", " Thu. ", " Fri. "};

// The missed line up to the description.
std::string MissedLineLead(const YearTypeTable& year_types, const EventRecord& record) {
  const DateParts d = SplitDate(record.Date);
  const int weekday = Weekday(year_types, d.Month, d.Day, d.Year);
  std::string line = " You missed,";
  line += kShortDayNames[weekday];
  line += NumericDateText(record.Date);
  line += ' ';
  return line;
}

}  // namespace

void RollForward(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  EventRecord& record = state.Events->Slot(slot);
  const DateParts d = SplitDate(record.Date);
  if (!DateReached(state.Today, d.Year, d.Month, d.Day + 1u)) return;  // today or later
  if (record.NotifyDays <= 29) {
    platform::Console& con = state.ui.con();
    con.ClrEol();
    con.Write(MissedLineLead(state.YearTypes, record));
    con.WriteGlyphs(record.Description.View());
    con.WriteLn();
    ArchiveAndAdvance(state, buffer, slot);
    state.Missed = true;
    PageLine(state.ui, buffer.MissedLines);
  } else {
    record.NotifyDays = static_cast<std::uint8_t>(record.NotifyDays - kNoticeGivenMark);
    ArchiveAndAdvance(state, buffer, slot);
  }
}

void ArchiveAndAdvance(ProgramState& state, ArchiveBuffer& buffer, int& slot) {
  buffer.Records.push_back(state.Events->Slot(slot));
  if (state.Events->Slot(slot).Repetition == RepetitionCode::kNone) {
    DeleteEvent(*state.Events, slot);
  } else {
    AdvanceToToday(state, slot);
  }
}

void AdvanceToToday(ProgramState& state, int& slot) {
  EventRecord& record = state.Events->Slot(slot);
  const PackedDate today = state.Today.Packed;
  // To the first occurrence on or after today, or the first one after 2050 when today lies
  // beyond it. An unknown code leaves the date as it is.
  if (record.Date < today && record.Date <= kLastDate) {
    record.Date = FirstOccurrenceAfter(state.YearTypes, record.Repetition, record.Date,
                                       std::min(today - 1, kLastDate))
                      .Date;
  }
  // The calendar ends with 2050: a file holding a later date could not be loaded again. An event
  // that could not be moved on to today would stay in the past and be archived again at every
  // start-up; it is in the archive now, so it goes like a one-time event.
  if (record.Date > kLastDate || record.Date < today) DeleteEvent(*state.Events, slot);
}

bool AppendToArchive(ProgramState& state, ArchiveBuffer& buffer) {
  const StoreResult written = ArchiveStartUpBatch(state.pc.dos(), buffer.Records);
  buffer.Records.clear();
  return ReportSave(state, written);
}

bool AppendEventsToArchive(ProgramState& state, std::span<const EventRecord> events) {
  return SaveDataFile(state, kArchiveFileName,
                      [&] { return AppendToArchiveFile(state.pc.dos(), events); });
}

bool LoadArchiveView(ProgramState& state) {
  if (!SaveEventTable(state)) return false;
  std::vector<EventRecord> events;
  const StoreResult read = ReadArchiveNewestFirst(state.pc.dos(), events);
  if (read.Status == StoreStatus::kIncompatible) HaltIncompatible(state.ui, kArchiveFileName);
  if (!ReportStoreResult(state.ui, read)) return false;
  EventTable& table = *state.Events;
  table.Count = 0;
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  return true;
}

void StoreArchiveView(ProgramState& state) {
  const EventTable& table = *state.Events;
  SaveDataFile(state, kArchiveFileName, [&] {
    return WriteArchiveNewestFirst(
        state.pc.dos(), std::span(table.Slots).first(static_cast<std::size_t>(table.UsedSlots())));
  });
}

}  // namespace vrn
