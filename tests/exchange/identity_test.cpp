// Which stored identity belongs to which event of the table, after the start-up has moved events
// on, the reminder has marked notices, or the user has changed them.
#include "exchange/identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testkit/event_builder.h"

namespace vrn {
namespace {

using testkit::EventOn;

IdentityRecord Identity(std::string_view uid, const EventRecord& anchor) {
  IdentityRecord record;
  record.Uid.Assign(uid);
  record.Anchor = anchor;
  record.Stamp = 1;
  return record;
}

class IdentityTest : public ::testing::Test {
 protected:
  IdentityTest() { FillYearTypeTable(year_types_); }

  // The UID of each slot after matching the stored identities ("" for none).
  std::vector<std::string> UidsOf(const std::vector<EventRecord>& events,
                                  const std::vector<IdentityRecord>& stored) {
    table_ = EventTable{};
    for (const EventRecord& e : events) table_.Slot(++table_.Count) = e;
    identities_ = MatchIdentities(year_types_, table_, stored);
    std::vector<std::string> uids;
    for (int s = 1; s <= table_.Count; ++s) {
      const IdentityRecord* identity = identities_.Of(s);
      uids.push_back(identity != nullptr ? identity->Uid.Text() : "");
    }
    return uids;
  }

  YearTypeTable year_types_;
  EventTable table_;
  EventIdentities identities_;
};

TEST_F(IdentityTest, TheEventMovedAlongItsRepetition) {
  const EventRecord weekly = EventOn(19900103, "Choir").Repeats('W').At(1930);
  struct Case {
    const char* name;
    EventRecord event;
    bool same;
  };
  EventRecord moved = weekly;
  moved.Date = 19900124;
  EventRecord marked = moved;
  marked.NotifyDays = 30;
  EventRecord off_rhythm = weekly;
  off_rhythm.Date = 19900125;
  EventRecord earlier = weekly;
  earlier.Date = 19891227;
  const Case cases[] = {
      {"AsItWas", weekly, true},
      {"MovedOnByTheStartUp", moved, true},
      {"WithTheNoticeMarked", marked, true},
      {"OnAnotherWeekday", off_rhythm, false},
      {"BeforeTheAnchor", earlier, false},
      {"DescriptionEdited", EventOn(19900124, "Choir practice").Repeats('W').At(1930), false},
      {"OtherTime", EventOn(19900124, "Choir").Repeats('W').At(2000), false},
      {"OtherCategory", EventOn(19900124, "Choir").Repeats('W').At(1930).Category("HOL"), false},
      {"OtherRepetition", EventOn(19900124, "Choir").Repeats('D').At(1930), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UidsOf({c.event}, {Identity("u1", weekly)}),
              std::vector<std::string>{c.same ? "u1" : ""})
        << c.name;
    // An identity whose event is gone is dropped.
    EXPECT_EQ(identities_.Records.size(), c.same ? 1u : 0u) << c.name;
  }
}

TEST_F(IdentityTest, EachIdentityHasOneEvent) {
  const EventRecord gym = EventOn(19900101, "Gym").Repeats('W');
  EventRecord gym_later = gym;
  gym_later.Date = 19900108;
  EventRecord gym_moved = gym;
  gym_moved.Date = 19900115;
  // Two copies of one event: one identity each, and a copy without one stays without.
  EXPECT_EQ(UidsOf({gym, gym}, {Identity("a", gym)}), (std::vector<std::string>{"a", ""}));
  // The exact anchor first: the event on the anchor's own date takes it, not an earlier one that
  // reaches it.
  EXPECT_EQ(UidsOf({gym, gym_later}, {Identity("later", gym_later), Identity("first", gym)}),
            (std::vector<std::string>{"first", "later"}));
  // Both moved on to the same date: one identity each.
  std::vector<std::string> uids =
      UidsOf({gym_moved, gym_moved}, {Identity("second", gym_later), Identity("first", gym)});
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids, (std::vector<std::string>{"first", "second"}));
}

TEST_F(IdentityTest, NewIdentitiesAndArchivedEvents) {
  const EventRecord event = EventOn(19900110, "Dentist").Notice(33);
  UidsOf({event}, {});
  GiveNewIdentity(identities_, table_, 1, 77);
  const IdentityRecord* identity = identities_.Of(1);
  ASSERT_NE(identity, nullptr);
  EXPECT_TRUE(IsStorableUid(identity->Uid.View()));
  EXPECT_TRUE(identity->Uid.View().ends_with("@varnel"));
  EXPECT_EQ(identity->Anchor.NotifyDays, 3);  // without the mark
  EXPECT_EQ(identity->Stamp, 77);
  EXPECT_NE(NewUid(), NewUid());
  EXPECT_EQ(ArchivedEventUid(event, 0), ArchivedEventUid(event, 0));
  EXPECT_NE(ArchivedEventUid(event, 0), ArchivedEventUid(event, 1));
  EXPECT_NE(ArchivedEventUid(event, 0), ArchivedEventUid(EventOn(19900111, "Dentist"), 0));
}

}  // namespace
}  // namespace vrn
