/*
 * Ties stored UIDs to the events of a table and makes UIDs for events that have none.
 * MatchIdentities looks up candidate slots by DetailsKey, tests their dates and builds its result
 * through AddIdentity. New identities enter the same way, so Records, OfSlot and Uids stay in
 * step, on which the lookups of Of and HasUid rest. OfSlot goes by slot number, so a result fits
 * the table only while its events keep their slots.
 */
#include "exchange/identity.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>

#include "core/numbers.h"
#include "core/occurrence.h"
#include "platform/dos.h"

namespace vrn {

std::string DetailsKey(const EventRecord& record) {
  const EventRecord r = WithoutNoticeMark(record);
  // The blanks behind a description are no part of its text: every display fills it to 50, and
  // other calendars (libical too) drop those of a summary.
  const std::string_view text = r.Description.View();
  // For a description of blanks only, the search gives npos, and npos + 1 wraps to 0: the text is
  // then empty.
  std::string key(text.substr(0, text.find_last_not_of(' ') + 1));
  // The zero byte keeps the fields apart: without it "AB" with "C" and "A" with "BC" would give
  // one key.
  key += '\0';
  key += r.CategoryCode.View();
  key += '\0';
  key += static_cast<char>(r.Repetition);
  key += static_cast<char>(r.NotifyDays);
  // Both bytes of the time are needed: 1430 goes in as 0x96, 0x05.
  key += static_cast<char>(r.Time & 0xFF);
  key += static_cast<char>((r.Time >> 8) & 0xFF);
  return key;
}

EventRecord WithoutNoticeMark(EventRecord record) {
  if (record.NotifyDays >= kNoticeGivenMark) record.NotifyDays -= kNoticeGivenMark;
  return record;
}

bool SameEventDetails(const EventRecord& a, const EventRecord& b) {
  return DetailsKey(a) == DetailsKey(b);
}

bool ReachesDate(const YearTypeTable& year_types, RepetitionCode code, PackedDate start,
                 PackedDate date) {
  if (date < start) return false;
  // The start counts whatever the code, before the repetition is asked.
  if (date == start) return true;
  return LastOccurrenceAtOrBefore(year_types, code, start, date) == date;
}

bool ReachesDate(const YearTypeTable& year_types, const EventRecord& anchor, PackedDate date) {
  return ReachesDate(year_types, anchor.Repetition, anchor.Date, date);
}

bool IsMovedAlong(const YearTypeTable& year_types, const EventRecord& anchor,
                  const EventRecord& event) {
  return SameEventDetails(anchor, event) && ReachesDate(year_types, anchor, event.Date);
}

const IdentityRecord* EventIdentities::Of(int slot) const {
  if (slot < 1 || static_cast<std::size_t>(slot) >= OfSlot.size()) return nullptr;
  // The pointer returned leads into Records, so it holds only until that vector reallocates.
  const int index = OfSlot[static_cast<std::size_t>(slot)];
  return index < 0 ? nullptr : &Records[static_cast<std::size_t>(index)];
}

bool EventIdentities::HasUid(std::string_view uid) const {
  return Uids.count(std::string(uid)) > 0;
}

EventIdentities MatchIdentities(const YearTypeTable& year_types, const EventTable& table,
                                std::span<const IdentityRecord> stored) {
  const int count = table.UsedSlots();
  std::vector<int> slot_of(stored.size(), -1);
  std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
  std::unordered_map<std::string, std::vector<int>> slots_by_details;
  slots_by_details.reserve(static_cast<std::size_t>(count));
  for (int s = 1; s <= count; ++s) slots_by_details[DetailsKey(table.Slot(s))].push_back(s);

  // The anchors by date, so that of two anchors of the same details the earlier takes the
  // earlier event (the table is sorted by date).
  std::vector<std::size_t> order(stored.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return stored[a].Anchor.Date < stored[b].Anchor.Date;
  });
  // Exact dates go first, so that an anchor moved along cannot take another's event. With weekly
  // anchors of the same details on the 1st and 8th and events on the 8th and 15th, pass 0 gives
  // the 8th to its own anchor, and pass 1 the 15th to the other.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::size_t k : order) {
      if (slot_of[k] >= 0) continue;
      const EventRecord& anchor = stored[k].Anchor;
      const auto found = slots_by_details.find(DetailsKey(anchor));
      if (found == slots_by_details.end()) continue;
      for (const int s : found->second) {
        if (taken[static_cast<std::size_t>(s)]) continue;
        const EventRecord& event = table.Slot(s);
        const bool belongs =
            pass == 0 ? event.Date == anchor.Date : ReachesDate(year_types, anchor, event.Date);
        if (belongs) {
          slot_of[k] = s;
          taken[static_cast<std::size_t>(s)] = true;
          break;
        }
      }
    }
  }

  EventIdentities out;
  out.OfSlot.assign(static_cast<std::size_t>(count) + 1, -1);
  out.Records.reserve(static_cast<std::size_t>(EventTable::kMaxEvents));
  // Runs in stored order, not by date, so Records keeps the order read.
  for (std::size_t k = 0; k < stored.size(); ++k) {
    if (slot_of[k] >= 0) AddIdentity(out, slot_of[k], stored[k]);
  }
  return out;
}

IdentityRecord MakeIdentity(std::string_view uid, const EventRecord& event, PackedDate start,
                            std::int64_t stamp) {
  IdentityRecord identity;
  identity.Uid.Assign(uid);
  identity.Anchor = WithoutNoticeMark(event);
  // Must follow the copy of the event, which would overwrite the start with the event's own date.
  identity.Anchor.Date = start;
  identity.Stamp = stamp;
  return identity;
}

void AddIdentity(EventIdentities& identities, int slot, const IdentityRecord& identity) {
  if (slot > 0) {
    if (identities.OfSlot.size() <= static_cast<std::size_t>(slot)) {
      identities.OfSlot.resize(static_cast<std::size_t>(slot) + 1, -1);
    }
    // The size before push_back is the index the new record will get, so this has to come first.
    identities.OfSlot[static_cast<std::size_t>(slot)] = static_cast<int>(identities.Records.size());
  }
  identities.Uids.insert(identity.Uid.Text());
  identities.Records.push_back(identity);
}

void GiveNewIdentity(EventIdentities& identities, const EventTable& table, int slot,
                     std::int64_t stamp) {
  std::string uid;
  do {
    uid = NewUid();
  } while (identities.HasUid(uid));
  const EventRecord& event = table.Slot(slot);
  AddIdentity(identities, slot, MakeIdentity(uid, event, event.Date, stamp));
}

std::string NewUid() {
  return platform::RandomHex(32) + "@varnel";
}

std::string ArchivedEventUid(const EventRecord& record, int earlier_equal) {
  // Equal records give the same hash; only the count behind it tells their UIDs apart.
  const std::uint64_t hash = Fnv1a64(record.Encode());
  char text[64];
  std::snprintf(text, sizeof text, "archived-%016llx-%d@varnel",
                static_cast<unsigned long long>(hash), earlier_equal);
  return text;
}

}  // namespace vrn
