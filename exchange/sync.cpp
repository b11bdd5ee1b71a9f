// vrn-ics sync: the calendar and a vdir kept in step both ways.
//
// What each side did since the last sync is told by VRN_SYN.DAT (core/sync_state_file.h): an
// event of the calendar is found by its UID (VRN_UID.DAT, or, where that lost it, by the event
// the state remembers moved along its repetition) and has changed when it is no longer that
// event moved along (so neither the start-up's roll-forward nor the notice mark of the reminder
// is a change); a file has changed when its bytes are not those of the last sync (a file whose
// size, modification time and inode are as they were is not read at all). Then, for each UID:
//
//   calendar    vdir        what is done
//   as it was   changed     the calendar takes the file's event
//   as it was   deleted     the event is deleted
//   deleted     as it was   the file is deleted, unless the event passed (it is in the archive):
//                           then the file stays, left alone
//   deleted     changed     a conflict: ours deletes the file, theirs and both bring the event
//                           back
//   changed     as it was   the file is written
//   changed     changed     a conflict: ours writes the file, theirs takes the file's event,
//                           both keeps the calendar's event under a new UID in a new file and
//                           adds the file's event
//   new         -           a new file; -, new: a new event (or, for an event the calendar has
//                           without a UID, the file's UID given to it)
//
// Where both sides hold the same event (a sync that was killed before it wrote VRN_SYN.DAT,
// a first sync), nothing is done but to remember it. A file the calendar cannot hold is left
// alone: never written, never deleted, told of once (and again when it changes).
//
// The order of the writes keeps both sides consistent whenever a run ends: VRN_UID.DAT, VRN.DAT,
// the vdir's files one by one (each through a new file renamed over the old), VRN_SYN.DAT last;
// a run that ended before VRN_SYN.DAT leaves a state that the rules above bring to the same end.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "core/numbers.h"
#include "core/occurrence.h"
#include "core/sync_state_file.h"
#include "core/text.h"
#include "exchange/ics_run.h"
#include "platform/doserror.h"
#include "platform/host_path.h"

namespace vrn {

namespace {

using platform::Dos;

constexpr std::string_view kVdirExtension = ".ics";

// One .ics file of the vdir as the sync finds it.
struct Remote {
  Dos::HostEntry Entry;
  const SyncEntry* Last = nullptr;  // the entry of the last sync by this name
  bool Read = false;                // its bytes were read (else they are those of Last)
  bool Unreadable = false;
  std::uint64_t Hash = 0;
  std::string Uid;
  bool Held = false;
  std::string Refusal;  // why the calendar cannot hold it
  std::vector<std::string> Changes;
  std::string Summary;
  EventRecord Record;
  PackedDate Start = 0;
  bool Claimed = false;  // a UID of the calendar or of another file has it
  // The first date of an event off its rule is a file of its own: First, of the series' file,
  // is that file; IsFirst is set on it.
  Remote* First = nullptr;
  bool IsFirst = false;

  // True when it is not the file of the last sync.
  bool Changed() const { return Read || Last == nullptr; }
};

// One event of the calendar after the sync.
struct Local {
  EventRecord Event;
  std::optional<IdentityRecord> Identity;
  bool Removed = false;
};

// What is done to the vdir.
struct FileWrite {
  std::string Name;
  std::string Uid;
  std::string Text;
  std::size_t Local = 0;  // the event written
};
struct FileDelete {
  std::string Name;
  Dos::HostEntry Entry;
  const SyncEntry* Last = nullptr;
};

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The name of the file of a new UID: the UID itself where it is made of plain characters, as
// vdirsyncer and khal name theirs, else its hash.
std::string FileNameOfUid(std::string_view uid) {
  const bool plain = uid.size() <= 200 && std::all_of(uid.begin(), uid.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '@' || c == '.' || c == '_' ||
                              c == '-';
                     });
  if (plain && !uid.empty() && uid[0] != '.') return std::string(uid) + std::string(kVdirExtension);
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a64(uid)));
  return std::string(text) + std::string(kVdirExtension);
}

// The entry of a vdir's file as the sync found or wrote it (the image is filled in last).
SyncEntry EntryOf(std::string_view uid, std::string_view name, SyncEntryKind kind,
                  const Dos::HostEntry& file, std::uint64_t hash) {
  SyncEntry entry;
  entry.Uid.Assign(uid);
  entry.FileName.Assign(name);
  entry.Kind = kind;
  entry.Size = file.size;
  entry.ModifiedNs = file.modified_ns;
  entry.Inode = file.inode;
  entry.Hash = hash;
  return entry;
}

// True when the event is the remembered one moved along its repetition (or the other way).
bool SameAsRemembered(const YearTypeTable& year_types, const EventRecord& event,
                      const EventRecord& image) {
  return IsMovedAlong(year_types, image, event) ||
         IsMovedAlong(year_types, WithoutNoticeMark(event), image);
}

// The first date of the event on or after today.
PackedDate DateFrom(const YearTypeTable& year_types, const EventRecord& event, PackedDate today) {
  if (!Repeats(event.Repetition) || event.Date >= today) return event.Date;
  return FirstOccurrenceAfter(year_types, event.Repetition, event.Date, today - 1).Date;
}

// True when the event of the calendar and the file's are one event: the same details and the
// same dates from today on.
bool Agree(const YearTypeTable& year_types, const EventRecord& event, const Remote& remote,
           PackedDate today) {
  return remote.Held && DetailsKey(event) == DetailsKey(remote.Record) &&
         DateFrom(year_types, event, today) == DateFrom(year_types, remote.Record, today);
}

// The key of the two files of the calendar: VRN.DAT's bytes, and what VRN_UID.DAT is in the
// listing of the data directory (only vrn-ics writes it, always as a new file, while it holds the
// data directory).
std::uint64_t CalendarKey(Dos& dos, std::span<const std::uint8_t> events) {
  std::uint64_t identities = 0;
  std::vector<Dos::HostEntry> listing;
  if (const std::optional<std::string> dir = dos.HostPath(dos.CurrentDir());
      dir && dos.ListHostDirectory(*dir, &listing) == 0) {
    for (const Dos::HostEntry& e : listing) {
      if (e.regular && UpperText(e.name) == kIdentityFileName) {
        identities = (static_cast<std::uint64_t>(e.size) * 1099511628211ull +
                      static_cast<std::uint64_t>(e.modified_ns)) *
                         1099511628211ull +
                     e.inode;
      }
    }
  }
  return WordKey64(events) * 1099511628211ull + identities;
}

// The files of a listing that the sync looks at: the .ics files that are no hidden files.
bool IsVdirFile(const Dos::HostEntry& e) {
  return !e.name.empty() && e.name[0] != '.' && EndsWith(e.name, kVdirExtension) &&
         (e.regular || e.untrusted_link);
}

// The key of the vdir's files, whatever the order of the listing: the sum of a key of each file
// (its name, size, modification time and inode), so that the sync with nothing changed neither
// sorts the listing nor copies it.
std::uint64_t ListingKey(const std::vector<Dos::HostEntry>& listing) {
  // A 64-bit finaliser that spreads every bit of its input over the whole word, so that the keys
  // of two files do not cancel in the sum.
  const auto mix = [](std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  };
  std::uint64_t key = 0;
  for (const Dos::HostEntry& e : listing) {
    if (!IsVdirFile(e)) continue;
    std::uint64_t file =
        WordKey64(std::span(reinterpret_cast<const std::uint8_t*>(e.name.data()), e.name.size()));
    for (const std::uint64_t n :
         {static_cast<std::uint64_t>(e.size), static_cast<std::uint64_t>(e.modified_ns), e.inode,
          static_cast<std::uint64_t>(e.untrusted_link)}) {
      file = mix(file ^ n);
    }
    key += mix(file);
  }
  return key;
}

std::string Plural(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// What a sync did, as its report's last line counts it.
struct SyncCounts {
  int CalendarAdded = 0;
  int CalendarChanged = 0;
  int CalendarDeleted = 0;
  int VdirAdded = 0;
  int VdirChanged = 0;
  int VdirDeleted = 0;
  int Conflicts = 0;
  int LeftAlone = 0;
};

std::string CountsLine(const SyncCounts& c, std::string_view vdir, bool dry) {
  return std::to_string(c.CalendarAdded) + " added, " + std::to_string(c.CalendarChanged) +
         " changed, " + std::to_string(c.CalendarDeleted) + " deleted in the calendar; " +
         std::to_string(c.VdirAdded) + " added, " + std::to_string(c.VdirChanged) + " changed, " +
         std::to_string(c.VdirDeleted) + " deleted in " + std::string(vdir) + "; " +
         Plural(c.Conflicts, "conflict", "conflicts") + ", " +
         Plural(c.LeftAlone, "file left alone", "files left alone") +
         (dry ? " (dry run: nothing was written)" : "") + "\n";
}

}  // namespace

int IcsRun::Sync(const IcsOptions& options) {
  const std::string vdir = *options.File;
  const bool dry = options.DryRun;
  const std::optional<std::string> canonical = platform::CanonicalPath(vdir);
  std::vector<Dos::HostEntry> listing;
  if (const int err = dos_.ListHostDirectory(vdir, &listing); err != 0 || !canonical) {
    const bool missing = err == 0 || err == platform::doserr::kFileNotFound;
    Error("cannot read the directory " + vdir + " (" +
          ErrorText(missing ? platform::doserr::kPathNotFound : err) + "); nothing was written.");
    return kIcsNothingWritten;
  }
  const std::uint64_t vdir_key = Fnv1a64(*canonical);
  const std::uint64_t calendar_key_before = CalendarKey(dos_, file_.Bytes);
  // Neither side changed since the last sync: nothing to decide.
  if (SyncStateHeader header;
      ReadSyncStateHeader(dos_, header).Ok() && header.VdirKey == vdir_key &&
      header.CalendarKey == calendar_key_before && header.ListingKey == ListingKey(listing)) {
    io_.WriteOutput(CountsLine({}, vdir, dry));
    return kIcsDone;
  }
  if (!MatchStoredIdentities()) return kIcsNothingWritten;
  std::sort(listing.begin(), listing.end(),
            [](const Dos::HostEntry& a, const Dos::HostEntry& b) { return a.name < b.name; });

  CategoryTable categories;
  if (!ReadCategories(categories)) return kIcsNothingWritten;
  const std::optional<std::string> fallback = FallbackCategory(options, categories);
  if (!fallback) return kIcsUsage;
  const std::optional<std::string> zone = WritingZone(options.TimeZone);
  if (!zone) return kIcsNothingWritten;

  SyncState last;
  const StoreResult read_state = ReadSyncStateFile(dos_, last);
  if (!read_state.Ok() && read_state.Status != StoreStatus::kMissing) {
    Error(std::string(kSyncStateFileName) + " cannot be read (" + StoreErrorText(read_state) +
          "); nothing was written. (Without it, the next sync is a first one: it deletes "
          "nothing.)");
    return kIcsNothingWritten;
  }
  std::vector<std::string> lines;
  if (!last.Entries.empty() && last.VdirKey != vdir_key) {
    lines.push_back("first sync with " + vdir +
                    ": the last sync was with another directory, so nothing is taken as deleted");
    last.Entries.clear();
  }
  std::unordered_map<std::string, const SyncEntry*> last_by_name;
  std::unordered_map<std::string, const SyncEntry*> held_by_uid;
  for (const SyncEntry& entry : last.Entries) {
    last_by_name[entry.FileName.Text()] = &entry;
    if (entry.Kind == SyncEntryKind::kHeld) held_by_uid[entry.Uid.Text()] = &entry;
  }

  bool failed = false;
  const auto fail = [&](std::string_view text) {
    Error(text);
    failed = true;
  };
  const auto path_of = [&](std::string_view name) { return platform::JoinPath(vdir, name); };

  // ---- The vdir as it is: its files, read where they changed.
  std::vector<Remote> remotes;
  std::set<std::string> taken_names;
  std::map<std::string, SyncEntry> next;  // the entries of this sync, by file name
  // The files this sync could not read, write or delete: their entries stay as they were.
  std::set<std::string> carried;
  const auto carry = [&](const std::string& name, const SyncEntry* kept) {
    if (kept == nullptr) {
      next.erase(name);
      return;
    }
    next[name] = *kept;
    carried.insert(name);
  };
  SyncCounts counts;
  const ReadingContext context = Context(categories, *fallback);
  const auto leave_alone = [&](const Remote& r, std::string_view reason) {
    // Told once: again only when the file changed.
    if (r.Last == nullptr || r.Last->Kind != SyncEntryKind::kLeftAlone || r.Read) {
      lines.push_back("left alone: " + r.Entry.name + " (" + std::string(reason) + ")");
      ++counts.LeftAlone;
    }
  };
  // The file's event as the last sync left it.
  const auto known_remote = [&](Remote& r) {
    r.Uid = r.Last->Uid.Text();
    r.Held = r.Last->Kind == SyncEntryKind::kHeld;
    if (r.Held) {
      r.Record = r.Last->Image;
      r.Start = r.Last->Image.Date;
      r.Summary = SummaryOfEvent(r.Last->Image);
    }
  };
  // Reads a file; where its bytes are those of the last sync, it is as that left it (unless
  // parse_anyway: then its event is read from it too).
  const auto read_remote = [&](Remote& r, bool parse_anyway) {
    const Dos::HostFileRead read = dos_.ReadHostFile(path_of(r.Entry.name), kLargestIcsInput);
    if (read.error != 0) {
      fail("cannot read " + path_of(r.Entry.name) + " (" + ErrorText(read.error) +
           "); it is left for the next sync.");
      r.Unreadable = true;
      carry(r.Entry.name, r.Last);
      if (r.Last != nullptr) r.Uid = r.Last->Uid.Text();
      return;
    }
    r.Hash = Fnv1a64(read.bytes);
    const bool same = r.Last != nullptr && r.Hash == r.Last->Hash;
    if (same && !parse_anyway) {
      known_remote(r);
      return;
    }
    r.Read = !same;
    r.Held = false;
    r.Refusal.clear();
    const CalendarRead calendar = ReadCalendar(read.bytes, context);
    if (!calendar.IsCalendar) {
      r.Refusal = "it is not an iCalendar file";
    } else if (calendar.Events.size() != 1) {
      r.Refusal = calendar.Events.empty()
                      ? "it holds no event"
                      : "it holds " + std::to_string(calendar.Events.size()) + " events";
    } else {
      const IncomingEvent& in = calendar.Events.front();
      r.Uid = in.Uid;
      r.Summary = in.Summary;
      if (!in.Refusal.empty()) {
        r.Refusal = in.Refusal;
      } else if (!IsStorableUid(in.Uid)) {
        r.Refusal = in.Uid.empty() ? "it has no UID" : "its UID cannot be kept";
      } else {
        r.Held = true;
        r.Changes = in.Changes;
        r.Record = in.Record;
        r.Start = in.Start;
      }
    }
  };
  for (const Dos::HostEntry& e : listing) {
    taken_names.insert(e.name);
    if (!e.name.empty() && e.name[0] == '.') {
      // The new file of a replace that a killed sync left.
      const std::optional<std::string_view> of = platform::ReplacedFileName(e.name);
      if (!dry && e.regular && of && EndsWith(*of, kVdirExtension)) {
        dos_.DeleteHostFile(path_of(e.name), e);
      }
      continue;
    }
    if (!EndsWith(e.name, kVdirExtension)) continue;
    Remote r;
    r.Entry = e;
    if (const auto found = last_by_name.find(e.name); found != last_by_name.end()) {
      r.Last = found->second;
    }
    if (e.untrusted_link) {
      r.Refusal = "a link another user made or could change";
      leave_alone(r, r.Refusal);
      SyncEntry entry;
      entry.FileName.Assign(e.name);
      entry.Kind = SyncEntryKind::kLeftAlone;
      entry.Size = -1;
      next[e.name] = entry;
      continue;
    }
    if (!e.regular) continue;
    if (r.Last == nullptr || r.Last->Size != e.size || r.Last->ModifiedNs != e.modified_ns ||
        r.Last->Inode != e.inode) {
      read_remote(r, false);
    } else {
      r.Hash = r.Last->Hash;
      known_remote(r);
    }
    remotes.push_back(std::move(r));
  }
  const auto entry_of = [](const Remote& r, SyncEntryKind kind) {
    return EntryOf(r.Uid, r.Entry.name, kind, r.Entry, r.Hash);
  };

  // The file of each UID: the one the last sync knew, else the first by name.
  std::unordered_map<std::string, std::size_t> remote_of_uid;
  for (std::size_t i = 0; i < remotes.size(); ++i) {
    Remote& r = remotes[i];
    if (r.Uid.empty()) continue;
    const auto known = held_by_uid.find(r.Uid);
    const bool named = known != held_by_uid.end() && known->second->FileName.View() == r.Entry.name;
    const auto [at, added] = remote_of_uid.emplace(r.Uid, i);
    if (!added && named) at->second = i;
  }
  for (std::size_t i = 0; i < remotes.size(); ++i) {
    Remote& r = remotes[i];
    if (r.Uid.empty() || remote_of_uid[r.Uid] == i) continue;
    r.Claimed = true;
    r.Held = false;
    leave_alone(r, "its UID is that of " + remotes[remote_of_uid[r.Uid]].Entry.name + " too");
    next[r.Entry.name] = entry_of(r, SyncEntryKind::kLeftAlone);
  }
  // The first dates of events off their rule, beside their series: read again together where
  // one of the two changed, and joined into one event where they still make one.
  for (auto& [uid, i] : remote_of_uid) {
    Remote& series = remotes[i];
    const auto first_at = remote_of_uid.find(FirstDateUid(uid));
    if (first_at == remote_of_uid.end()) continue;
    Remote& first = remotes[first_at->second];
    if (series.Unreadable || first.Unreadable) continue;
    if (series.Changed() || first.Changed()) {
      // Each as its file has it.
      if (!series.Read) read_remote(series, true);
      if (!first.Read) read_remote(first, true);
      if (series.Unreadable || first.Unreadable || !series.Held || !first.Held) continue;
      const RepetitionCode code = series.Record.Repetition;
      EventRecord as_series = first.Record;
      as_series.Repetition = code;
      if (first.Record.Repetition != RepetitionCode::kNone ||
          !StartsOffRule(year_types_, code, first.Start) ||
          StepOccurrence(year_types_, code, first.Start) != series.Start ||
          !SameEventDetails(as_series, series.Record)) {
        series.Read = true;  // the two are two events now
        continue;
      }
      series.Record.Date = first.Start;
      series.Start = first.Start;
    }
    if (!series.Held || !first.Held) continue;
    series.First = &first;
    first.IsFirst = true;
  }
  // A series whose first date was a file of its own at the last sync, and is no more: its
  // event is its file's alone.
  for (Remote& r : remotes) {
    if (!r.Held || r.First != nullptr || r.Read || r.Unreadable || r.Uid.empty() ||
        held_by_uid.count(FirstDateUid(r.Uid)) == 0) {
      continue;
    }
    const auto first = remote_of_uid.find(FirstDateUid(r.Uid));
    if (first != remote_of_uid.end() && remotes[first->second].IsFirst) continue;
    read_remote(r, true);
    r.Read = !r.Unreadable;
  }

  // ---- The calendar as it is: its events by UID. An event that VRN_UID.DAT lost (a run ended
  // between it and VRN.DAT) is found again as the event the last sync remembers.
  const int count = table_->UsedSlots();
  std::vector<Local> locals;
  locals.reserve(static_cast<std::size_t>(EventTable::kMaxEvents));
  for (int s = 1; s <= count; ++s) {
    Local l;
    l.Event = table_->Slot(s);
    if (const IdentityRecord* identity = identities_.Of(s)) l.Identity = *identity;
    locals.push_back(l);
  }
  {
    std::vector<IdentityRecord> remembered;
    for (const auto& [uid, entry] : held_by_uid) {
      if (identities_.HasUid(uid)) continue;
      IdentityRecord identity;
      identity.Uid = entry->Uid;
      identity.Anchor = entry->Image;
      identity.Stamp = now_;
      remembered.push_back(identity);
    }
    if (!remembered.empty()) {
      std::sort(remembered.begin(), remembered.end(),
                [](const IdentityRecord& a, const IdentityRecord& b) {
                  return a.Uid.View() < b.Uid.View();
                });
      auto without = std::make_unique<EventTable>();
      std::vector<std::size_t> local_of;
      for (std::size_t i = 0; i < locals.size(); ++i) {
        if (locals[i].Identity) continue;
        ++without->Count;
        without->Slot(without->Count) = locals[i].Event;
        local_of.push_back(i);
      }
      const EventIdentities found = MatchIdentities(year_types_, *without, remembered);
      for (int s = 1; s <= without->Count; ++s) {
        if (const IdentityRecord* identity = found.Of(s)) {
          locals[local_of[static_cast<std::size_t>(s - 1)]].Identity = *identity;
        }
      }
    }
  }
  std::unordered_map<std::string, std::size_t> local_of_uid;
  for (std::size_t i = 0; i < locals.size(); ++i) {
    if (locals[i].Identity) local_of_uid[locals[i].Identity->Uid.Text()] = i;
  }
  std::set<std::string> uids_in_use;
  for (const Local& l : locals) {
    if (l.Identity) uids_in_use.insert(l.Identity->Uid.Text());
  }
  for (const Remote& r : remotes) {
    if (!r.Uid.empty()) uids_in_use.insert(r.Uid);
  }
  const auto new_uid = [&] {
    std::string uid;
    do {
      uid = NewUid();
    } while (uids_in_use.count(uid) > 0);
    uids_in_use.insert(uid);
    return uid;
  };

  // The archive, for the events that left the calendar: one that passed is not deleted.
  std::optional<std::vector<EventRecord>> archive;
  const auto passed = [&](const EventRecord& image) {
    if (Repeats(image.Repetition) || image.Date >= today_) return false;
    if (!archive) {
      archive.emplace();
      if (!ReadRecordFile(dos_, kArchiveFileName, *archive).Ok()) {
        archive.reset();
        return true;  // what cannot be told is taken as passed: nothing is deleted for it
      }
    }
    return std::any_of(archive->begin(), archive->end(), [&](const EventRecord& r) {
      return r.Date == image.Date && SameEventDetails(r, image);
    });
  };

  // ---- The decisions.
  std::vector<FileWrite> writes;
  std::vector<FileDelete> deletes;
  // The held files after the sync, and the event of each.
  std::map<std::string, std::size_t> local_of_name;
  const auto summary_of = [](const Local& l) { return Quoted(SummaryOfEvent(l.Event)); };
  const auto changes_of = [](const Remote& r) {
    std::string text;
    for (const std::string& change : r.Changes) text += "; " + change;
    return text.empty() ? text : ":" + text.substr(1);
  };
  const auto free_name = [&](std::string name) {
    const std::string stem = name.substr(0, name.size() - kVdirExtension.size());
    for (int n = 2; taken_names.count(name) > 0; ++n) {
      name = stem + "-" + std::to_string(n) + std::string(kVdirExtension);
    }
    taken_names.insert(name);
    return name;
  };
  // The file (and first-date file) of r, held with local i's event.
  const auto hold = [&](const Remote& r, std::size_t i) {
    for (const Remote* f : {&r, static_cast<const Remote*>(r.First)}) {
      if (f == nullptr) continue;
      next[f->Entry.name] = entry_of(*f, SyncEntryKind::kHeld);
      local_of_name[f->Entry.name] = i;
    }
  };
  const auto left_alone_entry = [&](const Remote& r, std::string_view reason) {
    leave_alone(r, reason);
    next[r.Entry.name] = entry_of(r, SyncEntryKind::kLeftAlone);
  };
  const auto delete_file = [&](const Remote& r) {
    deletes.push_back({r.Entry.name, r.Entry, r.Last});
  };
  // The files of local i's event: over those of existing (the series' file and its first
  // date's), or new ones. Gives the name of the series' file, or nothing.
  const auto write_local = [&](std::size_t i,
                               const Remote* existing) -> std::optional<std::string> {
    const Local& l = locals[i];
    const std::vector<EventFile> files = EventFileTexts(
        year_types_, {l.Event, l.Identity->Uid.Text(), l.Identity->Anchor.Date, l.Identity->Stamp},
        *zone);
    if (files.empty()) return std::nullopt;
    const Remote* first = existing != nullptr ? existing->First : nullptr;
    if (first != nullptr && files.size() == 1) delete_file(*first);
    std::string name;
    for (const EventFile& file : files) {
      const bool series = &file == &files.back();
      if (series) {
        name = existing != nullptr ? existing->Entry.name : free_name(FileNameOfUid(file.Uid));
      } else {
        name = first != nullptr ? first->Entry.name : free_name(FileNameOfUid(file.Uid));
      }
      writes.push_back({name, file.Uid, file.Text, i});
      local_of_name[name] = i;
    }
    return name;
  };
  // A remote event taken into the calendar: in place of local i, or as a new event.
  const auto take_remote = [&](Remote& r, std::optional<std::size_t> in_place) {
    std::size_t i = 0;
    if (in_place) {
      i = *in_place;
      locals[i].Event = r.Record;
      locals[i].Identity = MakeIdentity(r.Uid, r.Record, r.Start, now_);
      ++counts.CalendarChanged;
      lines.push_back("calendar: changed " + Quoted(r.Summary) + " (" + r.Entry.name + ")" +
                      changes_of(r));
    } else {
      const auto live = static_cast<int>(
          std::count_if(locals.begin(), locals.end(), [](const Local& l) { return !l.Removed; }));
      if (live >= EventTable::kMaxEvents) {
        fail("not added: " + Quoted(r.Summary) + " (" + r.Entry.name +
             "): the calendar holds at most 725 events; it is left for the next sync.");
        return;
      }
      Local l;
      l.Event = r.Record;
      l.Identity = MakeIdentity(r.Uid, r.Record, r.Start, now_);
      locals.push_back(l);
      i = locals.size() - 1;
      ++counts.CalendarAdded;
      lines.push_back("calendar: added " + Quoted(r.Summary) + " (" + r.Entry.name + ")" +
                      changes_of(r));
    }
    hold(r, i);
  };
  const auto remove_local = [&](std::size_t i, const std::string& why) {
    locals[i].Removed = true;
    ++counts.CalendarDeleted;
    lines.push_back("calendar: deleted " + summary_of(locals[i]) + " (" + why + ")");
  };
  const auto delete_remote = [&](const Remote& r) {
    delete_file(r);
    if (r.First != nullptr) delete_file(*r.First);
    ++counts.VdirDeleted;
    lines.push_back("vdir: deleted " + r.Entry.name + " (" + Quoted(r.Summary) +
                    " was deleted in the calendar)");
  };
  // Both sides changed one event: settled by the rule chosen.
  const auto conflict = [&](std::size_t i, Remote& r) {
    ++counts.Conflicts;
    const std::string what = "conflict: " + summary_of(locals[i]) + " (" + r.Entry.name + ")";
    if (r.Held && options.Conflict == ConflictRule::kOurs) {
      lines.push_back(what + " changed on both sides: the calendar's version is kept");
      if (write_local(i, &r)) ++counts.VdirChanged;
    } else if (r.Held && options.Conflict == ConflictRule::kTheirs) {
      lines.push_back(what + " changed on both sides: the version of " + vdir + " is kept");
      take_remote(r, i);
    } else {
      // Both: the calendar's event goes on under a UID of its own, in a file of its own.
      Local& l = locals[i];
      l.Identity = MakeIdentity(new_uid(), l.Event, l.Event.Date, now_);
      const std::optional<std::string> name = write_local(i, nullptr);
      lines.push_back(what + " changed on both sides: both are kept, the calendar's as " +
                      name.value_or("no file (its date is no date)"));
      if (name) ++counts.VdirAdded;
      if (r.Held) {
        take_remote(r, std::nullopt);
      } else {
        left_alone_entry(r, r.Refusal);
      }
    }
  };

  // Files without a UID of the calendar that an event without a UID is: it takes the file's
  // UID (two machines that had the same holidays, say).
  {
    std::map<std::string, std::vector<std::size_t>> unnamed_by_details;
    for (std::size_t i = 0; i < locals.size(); ++i) {
      if (!locals[i].Identity && IsRealDate(locals[i].Event.Date)) {
        unnamed_by_details[DetailsKey(locals[i].Event)].push_back(i);
      }
    }
    for (Remote& r : remotes) {
      if (r.Claimed || r.IsFirst || !r.Held || held_by_uid.count(r.Uid) > 0 ||
          local_of_uid.count(r.Uid) > 0) {
        continue;
      }
      const auto same = unnamed_by_details.find(DetailsKey(r.Record));
      if (same == unnamed_by_details.end()) continue;
      for (std::size_t& i : same->second) {
        if (i == SIZE_MAX || !Agree(year_types_, locals[i].Event, r, today_)) continue;
        const PackedDate start = std::min(locals[i].Event.Date, r.Start);
        locals[i].Identity = MakeIdentity(r.Uid, locals[i].Event, start, now_);
        local_of_uid[r.Uid] = i;
        i = SIZE_MAX;
        break;
      }
    }
  }

  std::set<std::string> uids;
  for (const auto& [uid, entry] : held_by_uid) uids.insert(uid);
  for (const auto& [uid, i] : local_of_uid) uids.insert(uid);
  for (const auto& [uid, i] : remote_of_uid) uids.insert(uid);
  const std::string first_suffix = FirstDateUid("");
  for (const std::string& uid : uids) {
    const auto s_at = held_by_uid.find(uid);
    const SyncEntry* s = s_at == held_by_uid.end() ? nullptr : s_at->second;
    const auto l_at = local_of_uid.find(uid);
    const std::size_t* l = l_at == local_of_uid.end() ? nullptr : &l_at->second;
    const auto r_at = remote_of_uid.find(uid);
    Remote* r = r_at == remote_of_uid.end() ? nullptr : &remotes[r_at->second];
    if (r != nullptr && (r->Unreadable || (r->First != nullptr && r->First->Unreadable))) {
      continue;  // nothing is known of it: left as it was
    }
    if (EndsWith(uid, first_suffix) && !l) {
      // The first date of a series goes with it; one that no longer makes one event with its
      // series is an event of its own, as the other calendars show it.
      if (r != nullptr && r->IsFirst) continue;
      s = nullptr;
    }
    const bool remote_changed =
        r != nullptr && (s == nullptr || r->Changed() || r->Hash != s->Hash ||
                         (r->First != nullptr && r->First->Changed()));
    const bool local_changed =
        l && s != nullptr && !SameAsRemembered(year_types_, locals[*l].Event, s->Image);

    if (l && r != nullptr && r->Held && Agree(year_types_, locals[*l].Event, *r, today_)) {
      hold(*r, *l);  // one event on both sides
    } else if (s != nullptr && l && r != nullptr) {
      if (local_changed && remote_changed) {
        conflict(*l, *r);
      } else if (local_changed) {
        if (write_local(*l, r)) {
          ++counts.VdirChanged;
          lines.push_back("vdir: changed " + r->Entry.name + " (" + summary_of(locals[*l]) + ")");
        }
      } else if (r->Held) {
        take_remote(*r, *l);
      } else {
        locals[*l].Removed = true;
        ++counts.CalendarDeleted;
        lines.push_back("calendar: deleted " + summary_of(locals[*l]) + " (" + r->Entry.name +
                        " changed into what the calendar cannot hold: " + r->Refusal + ")");
        left_alone_entry(*r, r->Refusal);
      }
    } else if (s != nullptr && l) {  // the file was deleted
      if (local_changed && options.Conflict != ConflictRule::kTheirs) {
        ++counts.Conflicts;
        const std::optional<std::string> name = write_local(*l, nullptr);
        lines.push_back("conflict: " + summary_of(locals[*l]) + " changed in the calendar, " +
                        s->FileName.Text() + " deleted: it is written again" +
                        (name ? " as " + *name : std::string()));
        if (name) ++counts.VdirAdded;
      } else {
        if (local_changed) {
          ++counts.Conflicts;
          lines.push_back("conflict: " + summary_of(locals[*l]) + " changed in the calendar, " +
                          s->FileName.Text() + " deleted: it is deleted");
        }
        remove_local(*l, s->FileName.Text() + " was deleted");
      }
    } else if (s != nullptr && r != nullptr) {  // the event left the calendar
      if (!remote_changed && passed(s->Image)) {
        // It passed, and is in the archive: its file stays.
        next[r->Entry.name] = entry_of(*r, SyncEntryKind::kLeftAlone);
      } else if (!remote_changed) {
        delete_remote(*r);
      } else if (!r->Held) {
        left_alone_entry(*r, r->Refusal);
      } else {
        ++counts.Conflicts;
        if (options.Conflict == ConflictRule::kOurs) {
          lines.push_back("conflict: " + Quoted(r->Summary) + " deleted in the calendar, " +
                          r->Entry.name + " changed: it is deleted");
          delete_remote(*r);
        } else {
          lines.push_back("conflict: " + Quoted(r->Summary) + " deleted in the calendar, " +
                          r->Entry.name + " changed: it comes back");
          take_remote(*r, std::nullopt);
        }
      }
    } else if (s != nullptr) {
      // Gone on both sides.
    } else if (l && r != nullptr) {
      conflict(*l, *r);
    } else if (l) {
      if (const std::optional<std::string> name = write_local(*l, nullptr)) {
        ++counts.VdirAdded;
        lines.push_back("vdir: added " + *name + " (" + summary_of(locals[*l]) + ")");
      }
    } else if (r != nullptr) {
      if (r->Held) {
        take_remote(*r, std::nullopt);
      } else {
        left_alone_entry(*r, r->Refusal);
      }
    }
  }
  // The files without a UID, and the events new in the calendar.
  for (const Remote& r : remotes) {
    if (r.Uid.empty() && !r.Unreadable) left_alone_entry(r, r.Refusal);
  }
  for (std::size_t i = 0; i < locals.size(); ++i) {
    Local& l = locals[i];
    if (l.Identity || l.Removed) continue;
    if (!IsRealDate(l.Event.Date)) {
      Error(summary_of(l) + " is left out: its date " + NumericDateText(l.Event.Date) +
            " is no date of the calendar.");
      continue;
    }
    l.Identity = MakeIdentity(new_uid(), l.Event, l.Event.Date, now_);
    if (const std::optional<std::string> name = write_local(i, nullptr)) {
      ++counts.VdirAdded;
      lines.push_back("vdir: added " + *name + " (" + summary_of(l) + ")");
    }
  }

  // ---- The calendar after the sync.
  auto table = std::make_unique<EventTable>();
  table->FirstShown = table_->FirstShown;
  table->Reserved = table_->Reserved;
  table->RepeatDisplay = table_->RepeatDisplay;
  std::vector<IdentityRecord> identities;
  for (const Local& l : locals) {
    if (l.Removed) continue;
    ++table->Count;
    table->Slot(table->Count) = l.Event;
    if (l.Identity) identities.push_back(*l.Identity);
  }
  SortEvents(*table, 1, table->Count);
  const bool calendar_changes =
      counts.CalendarAdded + counts.CalendarChanged + counts.CalendarDeleted > 0;

  const auto finish = [&](bool written) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    text += CountsLine(counts, vdir, dry);
    io_.WriteOutput(text);
    return written && !failed ? kIcsDone : kIcsNothingWritten;
  };
  if (dry) return finish(true);

  // ---- The writes, in the order that keeps both sides consistent.
  identities_.Records = identities;
  if (!SaveIdentities(calendar_changes ? OpenMode::kCreateFlushedLater : OpenMode::kCreate,
                      "nothing was written.")) {
    return finish(false);
  }
  if (calendar_changes && !SaveEvents(*table, "nothing was synced.")) return finish(false);
  const std::uint64_t calendar_key_after =
      CalendarKey(dos_, calendar_changes ? std::span<const std::uint8_t>(table->Encode())
                                         : std::span(file_.Bytes));
  // The vdir's files as the sync leaves them.
  std::map<std::string, Dos::HostEntry> listed_after;
  for (const Dos::HostEntry& e : listing) {
    if (IsVdirFile(e)) listed_after[e.name] = e;
  }
  for (const FileWrite& w : writes) {
    const Dos::HostFileWritten written = dos_.WriteHostFile(path_of(w.Name), w.Text);
    if (written.error != 0) {
      fail("cannot write " + path_of(w.Name) + " (" + ErrorText(written.error) +
           "); it is left for the next sync.");
      const auto known = last_by_name.find(w.Name);
      carry(w.Name, known != last_by_name.end() ? known->second : nullptr);
      continue;
    }
    listed_after[w.Name] = written.entry;
    next[w.Name] = EntryOf(w.Uid, w.Name, SyncEntryKind::kHeld, written.entry, Fnv1a64(w.Text));
  }
  for (const FileDelete& d : deletes) {
    const int err = dos_.DeleteHostFile(path_of(d.Name), d.Entry);
    if (err == 0 || err == platform::doserr::kFileNotFound) listed_after.erase(d.Name);
    if (err != 0 && err != platform::doserr::kFileNotFound) {
      fail("cannot delete " + path_of(d.Name) + " (" +
           (err == platform::doserr::kAccessDenied ? std::string("it changed, or is not yours")
                                                   : ErrorText(err)) +
           "); it is left for the next sync.");
      carry(d.Name, d.Last);
    }
  }

  // The images: each held file's event as the calendar holds it now. A file whose event is not
  // in the calendar is not remembered: the next sync finds it again as it is.
  SyncState state;
  state.VdirKey = vdir_key;
  // After a failure the next sync looks at everything again, and makes what this one could not.
  if (!failed) {
    std::vector<Dos::HostEntry> after;
    for (auto& [name, e] : listed_after) after.push_back(e);
    state.CalendarKey = calendar_key_after;
    state.ListingKey = ListingKey(after);
  }
  for (auto& [name, entry] : next) {
    if (carried.count(name) > 0) {
      state.Entries.push_back(entry);
    } else if (entry.Kind == SyncEntryKind::kHeld) {
      const auto l = local_of_name.find(name);
      if (l == local_of_name.end() || locals[l->second].Removed) continue;
      entry.Image = WithoutNoticeMark(locals[l->second].Event);
      state.Entries.push_back(entry);
    } else {
      entry.Image = EventRecord{};
      state.Entries.push_back(entry);
    }
  }
  if (!(state == last) || read_state.Status == StoreStatus::kMissing) {
    const StoreResult written = WriteSyncStateFile(dos_, state);
    if (!written.Ok()) {
      fail(std::string(kSyncStateFileName) + " cannot be written (" + StoreErrorText(written) +
           "); the next sync finds the changes made as made.");
    }
  }
  return finish(true);
}

}  // namespace vrn
