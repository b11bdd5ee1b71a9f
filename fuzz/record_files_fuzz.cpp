// The files of event records: VRN_TMP.DAT (parked events) and VRN_OLD.DAT (the archive); the
// first input byte chooses, the rest is the file. A refused file stays as it was; an accepted
// one written back reads as the same records; one more parked event or archived batch leaves a
// file that still reads, with that event behind the others.
#include <cstddef>
#include <cstdint>

#include "core/store.h"
#include "fuzz/harness.h"

using namespace vrn;

namespace {

EventRecord AnEvent() {
  EventRecord e;
  e.Description.Assign("Fuzz");
  e.CategoryCode.Assign("MSC");
  e.Repetition = RepetitionCode::kNone;
  e.Date = 19950601;
  e.NotifyDays = 30;
  e.Time = kNoTime;
  return e;
}

bool Same(const std::vector<EventRecord>& a, const std::vector<EventRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Encode() != b[i].Encode()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool archive = (data[0] & 1) == 0;
  const std::string input = fuzz::Bytes(data + 1, size - 1);
  fuzz::Pc pc;
  const EventRecord event = AnEvent();
  if (!archive) {
    pc.Put(kParkFileName, input);
    std::vector<EventRecord> parked;
    const bool accepted = ReadRecordFile(pc.dos(), kParkFileName, parked).Ok();
    VRN_FUZZ_CHECK(accepted || pc.Get(kParkFileName) == input);
    if (accepted) {
      VRN_FUZZ_CHECK(WriteWholeFile(pc.dos(), kParkFileName, EncodeRecordFile(parked)).Ok());
      std::vector<EventRecord> again;
      VRN_FUZZ_CHECK(ReadRecordFile(pc.dos(), kParkFileName, again).Ok() && Same(again, parked));
      pc.Put(kParkFileName, input);
    }
    // Parking one more never loses one parked before it.
    VRN_FUZZ_CHECK(AppendParkedEvent(pc.dos(), event).Ok());
    std::vector<EventRecord> after;
    if (accepted) {
      VRN_FUZZ_CHECK(ReadRecordFile(pc.dos(), kParkFileName, after).Ok());
      parked.push_back(event);
      VRN_FUZZ_CHECK(Same(after, parked));
    }
    return 0;
  }
  pc.Put(kArchiveFileName, input);
  std::vector<EventRecord> shown;
  const bool accepted = ReadArchiveNewestFirst(pc.dos(), shown).Ok();
  VRN_FUZZ_CHECK(accepted || pc.Get(kArchiveFileName) == input);
  if (accepted) {
    VRN_FUZZ_CHECK(WriteArchiveNewestFirst(pc.dos(), shown).Ok());
    std::vector<EventRecord> again;
    VRN_FUZZ_CHECK(ReadArchiveNewestFirst(pc.dos(), again).Ok() && Same(again, shown));
  }
  // A start-up's batch, twice (a run that ended before saving VRN.DAT): archived once.
  const std::vector<EventRecord> batch = {event, event};
  VRN_FUZZ_CHECK(ArchiveStartUpBatch(pc.dos(), batch).Ok());
  const std::optional<std::string> once = pc.Get(kArchiveFileName);
  VRN_FUZZ_CHECK(ArchiveStartUpBatch(pc.dos(), batch).Ok());
  VRN_FUZZ_CHECK(pc.Get(kArchiveFileName) == once);
  if (accepted) {
    std::vector<EventRecord> after;
    VRN_FUZZ_CHECK(ReadArchiveNewestFirst(pc.dos(), after).Ok());
    VRN_FUZZ_CHECK(after.size() >= 2 && after[0].Encode() == event.Encode());
  }
  return 0;
}
