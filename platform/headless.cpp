/*
 * Runs the machine from a key script on a clock that moves by request. ParseKeyScript turns the
 * notation into items, Type queues them, and WaitForInput works them off: keys go to the machine's
 * keyboard, while waits and ticks move time through AdvanceTo, which runs the timer ticks that
 * fall due on the way. Tones are stamped with the same clock. Attach must come before a wait for
 * input or a call of PlainStdout, because both use the machine without checking for it.
 */
#include "platform/headless.h"

#include <cctype>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/render.h"

namespace vrn::platform {

namespace {

KeyScriptItem Key(std::uint8_t b) {
  return KeyScriptItem{KeyScriptItem::kKeys, {b}, 0};
}
KeyScriptItem Ext(std::uint8_t scan) {
  // Both bytes sit in one item, so they reach the keyboard in a single Push.
  return KeyScriptItem{KeyScriptItem::kKeys, {key::kExtended, scan}, 0};
}

std::int64_t ParseNumber(const std::string& text, const std::string& token) {
  try {
    std::size_t used = 0;
    // Base 0 reads "0x1B" as hex, but also "010" as octal 8.
    const long long v = std::stoll(text, &used, 0);
    // Trailing text such as "12ab" and negative numbers are refused. This throw is a logic_error
    // too, as are those of stoll, so the catch below gives them one message with the whole token.
    if (used != text.size() || v < 0) throw std::invalid_argument(token);
    return v;
  } catch (const std::logic_error&) {
    throw std::invalid_argument("bad number in key script token <" + token + ">");
  }
}

KeyScriptItem NamedKey(const std::string& name) {
  // Built once, at the first call. The names must be in lower case, because the token is folded
  // before it is looked up.
  static const std::map<std::string, KeyScriptItem> kNames = [] {
    std::map<std::string, KeyScriptItem> m;
    m["enter"] = Key(key::kEnter);
    m["return"] = Key(key::kEnter);
    m["esc"] = Key(key::kEsc);
    m["tab"] = Key(key::kTab);
    m["bksp"] = Key(key::kBackspace);
    m["backspace"] = Key(key::kBackspace);
    m["space"] = Key(' ');
    m["lt"] = Key('<');
    m["gt"] = Key('>');
    m["up"] = Ext(scan::kUp);
    m["down"] = Ext(scan::kDown);
    m["left"] = Ext(scan::kLeft);
    m["right"] = Ext(scan::kRight);
    m["home"] = Ext(scan::kHome);
    m["end"] = Ext(scan::kEnd);
    m["pgup"] = Ext(scan::kPgUp);
    m["pgdn"] = Ext(scan::kPgDn);
    m["ins"] = Ext(scan::kIns);
    m["del"] = Ext(scan::kDel);
    for (int f = 1; f <= 10; ++f) {
      // Relies on F1 to F10 having consecutive scan codes: f3 is kF1 + 2. F11 and F12 lie outside
      // that run and are set on their own.
      m["f" + std::to_string(f)] = Ext(static_cast<std::uint8_t>(scan::kF1 + f - 1));
    }
    m["f11"] = Ext(scan::kF11);
    m["f12"] = Ext(scan::kF12);
    m["ctrl-c"] = KeyScriptItem{KeyScriptItem::kBreak, {}, 0};
    m["break"] = KeyScriptItem{KeyScriptItem::kBreak, {}, 0};
    m["ahead"] = KeyScriptItem{KeyScriptItem::kAhead, {}, 0};
    return m;
  }();
  std::string lower;
  for (char c : name)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (auto it = kNames.find(lower); it != kNames.end()) return it->second;
  if (lower.size() == 5 && lower.rfind("alt-", 0) == 0) {
    if (std::optional<std::uint8_t> code = AltScanCode(lower[4])) return Ext(*code);
  }
  const auto colon = lower.find(':');
  if (colon != std::string::npos) {
    const std::string head = lower.substr(0, colon);
    const std::int64_t n = ParseNumber(lower.substr(colon + 1), name);
    // A number above 255 does not fit the byte; "key:300" falls through to the error at the end.
    if (head == "key" && n <= 255) return Key(static_cast<std::uint8_t>(n));
    if (head == "ext" && n <= 255) return Ext(static_cast<std::uint8_t>(n));
    if (head == "wait") return KeyScriptItem{KeyScriptItem::kWait, {}, n};
    if (head == "tick") return KeyScriptItem{KeyScriptItem::kTicks, {}, n};
  }
  throw std::invalid_argument("unknown key script token <" + name + ">");
}

}  // namespace

std::vector<KeyScriptItem> ParseKeyScript(std::string_view script) {
  std::vector<KeyScriptItem> items;
  std::size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '<') {
      const std::size_t close = script.find('>', i + 1);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("unclosed '<' in key script");
      }
      items.push_back(NamedKey(std::string(script.substr(i + 1, close - i - 1))));
      i = close + 1;
    } else {
      // A '>' outside a token lands here too and is a plain key.
      items.push_back(Key(static_cast<std::uint8_t>(c)));
      ++i;
    }
  }
  return items;
}

HeadlessBackend::HeadlessBackend(LocalDateTime start) : start_(start) {}

void HeadlessBackend::Type(std::string_view script) {
  // The whole script is parsed before the first item is queued, so a bad token throws with the
  // queue unchanged.
  for (KeyScriptItem& item : ParseKeyScript(script)) script_.push_back(std::move(item));
}

void HeadlessBackend::Attach(Machine& machine) {
  machine_ = &machine;
  // Counted in microseconds, whatever the name suggests: at 20 ticks a second the first tick would
  // be due at 50000.
  next_tick_ms_x1000_ = static_cast<std::int64_t>(1e6 / kTicksPerSecond);
}

void HeadlessBackend::Detach() {}

LocalDateTime HeadlessBackend::Now() {
  // The start becomes milliseconds into its day, so that whole days can be carried into the date.
  // Started at 23:59:59.00 with 2000 ms gone, the total is 86401000: one day and 1000 ms, which is
  // 00:00:01 on the next date.
  const std::int64_t start_ms =
      ((start_.hour * 60 + start_.minute) * 60 + start_.second) * 1000LL + start_.hundredths * 10;
  const std::int64_t total_ms = start_ms + now_ms_;
  const std::int64_t day_ms = 24LL * 60 * 60 * 1000;
  const std::int64_t days =
      DaysFromCivil(start_.year, start_.month, start_.day) + total_ms / day_ms;
  std::int64_t in_day = total_ms % day_ms;
  LocalDateTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(in_day / 3600000);
  in_day %= 3600000;
  t.minute = static_cast<int>(in_day / 60000);
  in_day %= 60000;
  t.second = static_cast<int>(in_day / 1000);
  t.hundredths = static_cast<int>((in_day % 1000) / 10);
  return t;
}

void HeadlessBackend::AdvanceTo(std::int64_t target_ms) {
  const double tick_us = 1e6 / kTicksPerSecond;
  // A tick due exactly at the target still runs. The clock is set to the tick's own time first, so
  // code run by the tick reads that time and not the target.
  while (next_tick_ms_x1000_ <= target_ms * 1000) {
    now_ms_ = next_tick_ms_x1000_ / 1000;
    ++ticks_run_;
    if (machine_) machine_->RunTick();
    // Worked out from the count of ticks instead of added to the last time, so the fractions cut
    // off do not add up to a drift.
    next_tick_ms_x1000_ = static_cast<std::int64_t>((ticks_run_ + 1) * tick_us);
  }
  now_ms_ = target_ms;
}

void HeadlessBackend::Advance(std::int64_t ms) {
  AdvanceTo(now_ms_ + ms);
}

void HeadlessBackend::StepTicks(int ticks) {
  // Rounded up to a whole millisecond, or the tick would not be due yet: one at 54945 needs a
  // target of 55 ms, since 54 ms is 54000.
  for (int i = 0; i < ticks; ++i) AdvanceTo((next_tick_ms_x1000_ + 999) / 1000);
}

void HeadlessBackend::Sleep(int ms) {
  Advance(ms);
}

// The front item must be a key; WaitForInput checks that before the call.
void HeadlessBackend::DeliverNextKey() {
  Keyboard& keyboard = machine_->keyboard();
  keyboard.Push(script_.front().bytes);
  script_.pop_front();
  // Keys typed ahead arrive together with this one.
  while (script_.size() >= 2 && script_.front().kind == KeyScriptItem::kAhead &&
         script_[1].kind == KeyScriptItem::kKeys) {
    script_.pop_front();
    keyboard.Push(script_.front().bytes);
    script_.pop_front();
  }
}

void HeadlessBackend::WaitForInput(std::optional<int> timeout_ms) {
  Keyboard& keyboard = machine_->keyboard();
  // Input already waiting costs neither script items nor virtual time.
  if (keyboard.HasKey() || keyboard.PendingHalt()) return;
  // Negative means no time limit; the tests for budget >= 0 below depend on it.
  std::int64_t budget = timeout_ms ? *timeout_ms : -1;
  for (;;) {
    if (script_.empty() && keyboard.InputEnded()) {
      keyboard.WaitForKey(0);
      return;
    }
    if (script_.empty()) {
      std::string screen;
      for (int r = 1; r <= kRows; ++r) {
        std::string row;
        for (int c = 1; c <= kColumns; ++c)
          row.push_back(static_cast<char>(machine_->video().Char(c, r)));
        while (!row.empty() && (row.back() == ' ' || row.back() == '\0')) row.pop_back();
        screen += Cp437ToUtf8(row) + "\n";
      }
      throw ScriptExhausted(
          "the key script ran out while the program waited for a key; screen:\n" + screen,
          machine_->video().Snapshot(),
          {machine_->CursorCol(), machine_->CursorRow(), machine_->CursorVisible()});
    }
    KeyScriptItem& item = script_.front();
    switch (item.kind) {
      case KeyScriptItem::kKeys:
        DeliverNextKey();
        return;
      case KeyScriptItem::kBreak:
        script_.pop_front();
        keyboard.PushBreak();
        return;
      case KeyScriptItem::kAhead:
        // No key pair was there to join, so the mark has no effect.
        script_.pop_front();
        continue;
      case KeyScriptItem::kWait: {
        // A wait longer than the time left is split. With <Wait:500> and a timeout of 200, the
        // clock moves 200 ms, the item keeps 300 for the next call, and this one returns without a
        // key.
        const std::int64_t step = budget < 0 ? item.amount : std::min(item.amount, budget);
        Advance(step);
        item.amount -= step;
        if (item.amount <= 0) script_.pop_front();
        if (budget >= 0) {
          budget -= step;
          if (budget <= 0) return;
        }
        continue;
      }
      case KeyScriptItem::kTicks: {
        const std::int64_t before = now_ms_;
        // Copied before the pop, which destroys the item that the reference names.
        const std::int64_t n = item.amount;
        script_.pop_front();
        // Ticks are not split as waits are: they run to the end even past the timeout, and the
        // time they took is charged afterwards.
        StepTicks(static_cast<int>(n));
        if (budget >= 0) {
          budget -= now_ms_ - before;
          if (budget <= 0) return;
        }
        continue;
      }
    }
  }
}

void HeadlessBackend::ToneOn(int hz) {
  ToneOff();  // a new frequency ends the tone before it
  tones_.push_back(ToneRecord{hz, now_ms_, -1});
}

void HeadlessBackend::ToneOff() {
  // ToneOn closes the tone before it, so at most one record is open (-1). With none open nothing
  // changes, and a repeated ToneOff does no harm.
  for (auto it = tones_.rbegin(); it != tones_.rend(); ++it) {
    if (it->duration_ms < 0) {
      it->duration_ms = now_ms_ - it->start_ms;
      break;
    }
  }
}

void HeadlessBackend::Bell() {
  ++bells_;
}

void HeadlessBackend::Announce(std::string_view text, bool error) {
  if (!plain_) return;
  const std::string line = Cp437ToUtf8(text) + "\n";
  stdout_ += line;
  if (error) stderr_ += line;
}

void HeadlessBackend::OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) {
  scrolled_rows_.emplace_back(row_bytes.begin(), row_bytes.end());
  // The row has left the screen, and PlainStdout reads just what is still shown, so its text must
  // be kept now.
  if (plain_) {
    stdout_ += RowsAsPlainLines(row_bytes,
                                machine_->IsMonochrome() ? Adapter::kMonochrome : Adapter::kColour);
  }
}

std::string HeadlessBackend::PlainStdout() const {
  const VideoImage image = machine_->video().Snapshot();
  const std::span<const std::uint8_t> cells(image.data(), kVideoBytes);
  const Adapter adapter = machine_->IsMonochrome() ? Adapter::kMonochrome : Adapter::kColour;
  const auto rows = static_cast<std::size_t>(LastNonBlankRow(cells, adapter));
  // Two bytes to a cell: 3 rows in use take the first 480 bytes. The screen is not added to
  // stdout_, so repeated calls do not double it.
  return stdout_ + RowsAsPlainLines(cells.first(rows * 2 * kColumns), adapter);
}

void HeadlessBackend::OnScreenCleared() {
  // Text already gathered in stdout_ stays, as output once written would.
  scrolled_rows_.clear();
}

}  // namespace vrn::platform
