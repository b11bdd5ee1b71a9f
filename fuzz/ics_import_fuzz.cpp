// vrn-ics import of any text, from standard input, into a calendar of a few events. It ends with
// 0 or 1 only; a refused import leaves VRN.DAT and VRN_UID.DAT as they were; an accepted one
// leaves a VRN.DAT that loads and is sorted, and identities that read back; importing the same
// text again adds nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "core/identity_file.h"
#include "core/side_records.h"
#include "core/store.h"
#include "exchange/ics_command.h"
#include "fuzz/harness.h"

using namespace vrn;

namespace {

EventRecord Event(PackedDate date, std::string_view text, char repetition, int time) {
  EventRecord e;
  std::string description(text);
  PadDescription(description);
  e.Description.Assign(description);
  e.CategoryCode.Assign("MSC");
  e.Repetition = static_cast<RepetitionCode>(repetition);
  e.Date = date;
  e.Time = static_cast<std::int16_t>(time);
  return e;
}

std::string Image(const std::vector<EventRecord>& events) {
  EventTable table;
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  const std::vector<std::uint8_t> image = table.Encode();
  return std::string(image.begin(), image.end());
}

int Import(fuzz::Pc& pc, const std::string& input) {
  const CommandIo io{[&] { return std::optional<std::string>(input); },
                     [](std::string_view) { return true; }, [](std::string_view) {}};
  const std::vector<std::string> args = {"import", "-"};
  return RunIcsCommand(pc.dos(), args, io);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  fuzz::Pc pc;
  const auto categories = DefaultCategoryTable().Encode();
  pc.Put(kCategoryFileName, std::string(categories.begin(), categories.end()));
  const std::string before =
      Image({Event(19950616, "0930 Standup", '5', 930), Event(19950620, "Dentist", ' ', 9999),
             Event(19950701, "Party", 'W', 1800)});
  pc.Put(kEventFileName, before);

  const int code = Import(pc, input);
  VRN_FUZZ_CHECK(code == 0 || code == 1);
  if (code == 1) {
    VRN_FUZZ_CHECK(pc.Get(kEventFileName) == before);
    VRN_FUZZ_CHECK(!pc.Get(kIdentityFileName));
    return 0;
  }
  auto table = std::make_unique<EventTable>();
  VRN_FUZZ_CHECK(ReadEventFile(pc.dos(), *table).Ok());
  VRN_FUZZ_CHECK(table->Count >= 3);
  for (int s = 2; s <= table->Count; ++s) {
    VRN_FUZZ_CHECK(!SortsBefore(table->Slot(s), table->Slot(s - 1)));
  }
  std::vector<IdentityRecord> identities;
  const StoreResult read = ReadIdentityFile(pc.dos(), identities);
  VRN_FUZZ_CHECK(read.Ok() || (read.Status == StoreStatus::kMissing && table->Count == 3));

  const std::optional<std::string> events = pc.Get(kEventFileName);
  VRN_FUZZ_CHECK(Import(pc, input) == 0);
  VRN_FUZZ_CHECK(pc.Get(kEventFileName) == events);
  return 0;
}
