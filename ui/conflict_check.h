// The rules applied to an event before it is kept: no annual event on 29 February, and the
// scheduling-conflict check, which lists the events that clash with the new one and asks whether
// to add it anyway.
#pragma once

#include "core/calendar.h"
#include "core/conflicts.h"
#include "core/event_table.h"
#include "ui/ui.h"

namespace vrn {

// What the question about clashing events answers when a script's input ends before the script
// answers it: No, as Esc does, or Yes.
enum class UnansweredClash { kDeclines, kAdds };

// An annual event on 29 February of a leap year loses its repetition (a blank), with the message
// window "February 29 cannot be an annual event, repetition is removed.".
void NoAnnualFeb29(Ui& ui, EventRecord& record);

// The event a conflict check is for.
enum class CheckedEvent {
  kPlaced,             // added, copied, moved or added by Quick Add: the events on its day and
                       // those its repetitions reach, each scan in a pop-up of its own
  kRepetitionChanged,  // edited to a new repetition: only the events its repetitions reach; the
                       // check closes the caller's top pop-up (the edit's) first
};
// Which clashes a question is about.
enum class Clashes { kSameDay, kRepetitions };

// The scheduling-conflict check for the event in `slot` (the new event in slot Count, or the
// edited slot): the events on its day, and those its repetitions reach, counted from today.
// Returns the add answer: false when the user declined; true otherwise (also after Esc in a scan).
// end_of_input: what a question means that a script's input ended before answering.
bool CheckConflicts(Ui& ui, const EventTable& table, PackedDate today,
                    const YearTypeTable& year_types, CheckedEvent checked, int slot,
                    UnansweredClash end_of_input = UnansweredClash::kDeclines);

// The future stage: its pop-up, and the scan unless an Esc already ended the check (scan false).
ConflictScan CheckFutureConflicts(Ui& ui, const EventTable& table, PackedDate today,
                                  const YearTypeTable& year_types, int slot, bool scan);

// The pick list of the conflicts and the question whether to add the event anyway. True for Y; N
// and Esc decline. Where output is plain lines the entries and the question come as lines of
// their own.
bool AskAboutConflicts(Ui& ui, const EventTable& table, const ConflictList& conflicts,
                       Clashes which, UnansweredClash end_of_input = UnansweredClash::kDeclines);

// The key poll of the scans: true when a key is waiting and it is Esc. Every other key typed
// during a scan is read and dropped. Keys from a script are left for the questions they answer.
bool EscWaiting(Ui& ui);

}  // namespace vrn
