// The identity of events in the exchange with other calendars: which UID each event of VRN.DAT
// has. The UIDs live in VRN_UID.DAT beside the event as it was when it got its UID (the anchor),
// because VRN.DAT has no room for them and because the events change under them: the start-up
// moves a past repeating event on to its next occurrence, and the reminder marks a notice as
// given. An identity therefore belongs to the event that is its anchor moved along the anchor's
// own repetition, with everything else as it was; an event changed in any other way (edited,
// moved to another day) has left its identity behind, and one that left VRN.DAT (deleted, or past
// and archived) takes its identity with it. An identity whose event is gone is dropped, never
// read as a deletion.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/identity_file.h"

namespace vrn {

// The record without the mark of a given notice (NotifyDays 30..58 become 0..28).
EventRecord WithoutNoticeMark(EventRecord record);

// What an identity follows of an event, as one key: the description's text (without the blanks
// behind it) and the category's, the repetition code, the time and the notice days (the mark
// aside); not the date.
std::string DetailsKey(const EventRecord& record);
// True when the two records have the same details (DetailsKey).
bool SameEventDetails(const EventRecord& a, const EventRecord& b);

// True when date is start or one of the later dates that a series of code from start reaches.
bool ReachesDate(const YearTypeTable& year_types, RepetitionCode code, PackedDate start,
                 PackedDate date);
// True when date is the anchor's date or one of its later occurrences.
bool ReachesDate(const YearTypeTable& year_types, const EventRecord& anchor, PackedDate date);

// True when event is anchor moved along the anchor's repetition: the same details, and the
// event's date one that the anchor reaches.
bool IsMovedAlong(const YearTypeTable& year_types, const EventRecord& anchor,
                  const EventRecord& event);

// The identities of the events of a table.
struct EventIdentities {
  // The identities whose event is in the table, and those made since; in the order read, the new
  // ones behind.
  std::vector<IdentityRecord> Records;
  // For slot i (1..Count) the index of its identity in Records, or -1; [0] is unused.
  std::vector<int> OfSlot;
  // The UIDs of Records.
  std::unordered_set<std::string> Uids;

  // The identity of slot i, or nothing.
  const IdentityRecord* Of(int slot) const;
  // True when a record of Records has this UID.
  bool HasUid(std::string_view uid) const;
};

// Gives each identity the event of the table it belongs to, if any: first the events that are
// exactly their anchor, then, anchors and events taken by date, the earliest event that is its
// anchor moved along. Identities without an event are left out.
EventIdentities MatchIdentities(const YearTypeTable& year_types, const EventTable& table,
                                std::span<const IdentityRecord> stored);

// An identity of the event under uid: the event without its notice mark as the anchor, moved to
// start (where its series starts), and the stamp.
IdentityRecord MakeIdentity(std::string_view uid, const EventRecord& event, PackedDate start,
                            std::int64_t stamp);

// Adds an identity, the one of slot's event (0: of an event that has no slot yet).
void AddIdentity(EventIdentities& identities, int slot, const IdentityRecord& identity);
// A new identity for slot's event: a new UID, the event as its anchor, the stamp.
void GiveNewIdentity(EventIdentities& identities, const EventTable& table, int slot,
                     std::int64_t stamp);

// A UID of this program's own: 32 random hexadecimal digits and "@varnel".
std::string NewUid();

// The UID of an event of the archive, which has no identity of its own: made from the record's
// bytes and the number of equal records archived before it, so that it stays the same from one
// export to the next.
std::string ArchivedEventUid(const EventRecord& record, int earlier_equal);

}  // namespace vrn
