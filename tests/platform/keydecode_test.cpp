/*
 * Tests the decoder that turns terminal input bytes into key events, both directly through
 * DecodeKeys and through KeyStream, which keeps unfinished bytes between reads. One table of byte
 * strings and wanted events is run twice, first whole and then cut in two at every position, and
 * both runs must give the same keys. Feed drives the stream and ends with the escape timeout,
 * while Show turns events into text for comparison. The remaining tests cover partial sequences, a
 * CR LF pair divided between reads, and sequences that never end.
 */
#include "platform/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/keystream.h"

namespace vrn::platform {
namespace {

using Events = std::vector<KeyEvent>;

// An ordinary key carries a single byte, which Show prints as "<97>" for 'a'.
KeyEvent K(std::uint8_t b) {
  return KeyEvent::Key(b);
}
// An extended key is a two-byte event with the scan code second, so Show prints it as "<0,n>".
KeyEvent X(std::uint8_t scan) {
  return KeyEvent::Extended(scan);
}
const KeyEvent kBrk = KeyEvent::Break();
// Stands for input that was recognized as a unit but has no key to give. The tests expect it in
// place of silence, so that swallowed bytes still leave a visible event.
const KeyEvent kBad = KeyEvent::Extended(scan::kUnusable);

// A C string passed here ends at its first NUL, so input holding a zero byte has to arrive as a
// std::string with an explicit length.
std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Feeds the chunks one read at a time as the input thread does, all arriving together, then lets
// the escape timeout pass once at the end.
Events Feed(const std::vector<std::string>& chunks) {
  Events out;
  KeyStream stream;
  // Every chunk gets this same time, so no time passes between reads and a sequence divided
  // between chunks cannot be cut off by the timeout.
  const KeyStream::Clock::time_point arrived{};
  auto take = [&](const Events& keys) {
    out.insert(out.end(), keys.begin(), keys.end());
    // Checked after every step: a deadline exists exactly while bytes are being held. Held bytes
    // without a deadline could wait forever, and a deadline without bytes would wake the reader
    // for nothing.
    EXPECT_EQ(stream.Deadline().has_value(), stream.Kept() > 0);
  };
  for (const std::string& c : chunks) take(stream.Feed(Bytes(c), arrived));
  // Settles whatever is still ambiguous. A lone ESC becomes the Esc key only here, because until
  // then it could be the start of a longer sequence.
  take(stream.TimeoutPassed());
  EXPECT_FALSE(stream.Deadline().has_value());
  // After the timeout nothing may be left over, or old bytes would be joined to the next key
  // pressed.
  EXPECT_EQ(stream.Kept(), 0u);
  return out;
}

// Comparing text makes a failure show readable keys. For example, 'a', a break and 'b' give
// "<97><break><98>". The break is tested first, since it is told apart by its kind and not by its
// bytes.
std::string Show(const Events& events) {
  std::string s;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::kBreak) {
      s += "<break>";
    } else if (e.size == 2) {
      s += "<0," + std::to_string(e.bytes[1]) + ">";
    } else {
      s += "<" + std::to_string(e.bytes[0]) + ">";
    }
  }
  return s;
}

struct Case {
  const char* name;
  // A std::string and not a C string, because the ctrl-space case is a single NUL byte that a C
  // string would lose.
  std::string bytes;
  Events want;
};

// Sequences as the terminals send them, recorded from xterm, tmux and screen, rxvt/urxvt and
// the Linux console.
const std::vector<Case>& RecordedSequences() {
  // Feed is not told which terminal sent the bytes, so equal bytes must want equal keys:
  // "\x1b[23~" is F11 for xterm and also for shift-F1 on the Linux console. Function keys count up
  // from the first of their group, so "\x1b[15;2~", shift-F5, wants kShiftF1 + 4. In xterm's form
  // the modifier is one plus a bit sum: 5 is 1 + 4 for ctrl, and 7 is 1 + 2 + 4 for alt with ctrl,
  // where alt wins. Some literals are broken in two because a hex escape would otherwise take in a
  // following letter such as 'a' or 'b'.
  static const std::vector<Case> cases = {
      // xterm (normal and application cursor mode), and its kin (VTE, kitty, ...)
      {"xterm up", "\x1b[A", {X(scan::kUp)}},
      {"xterm down", "\x1b[B", {X(scan::kDown)}},
      {"xterm right", "\x1b[C", {X(scan::kRight)}},
      {"xterm left", "\x1b[D", {X(scan::kLeft)}},
      {"xterm app up", "\x1bOA", {X(scan::kUp)}},
      {"xterm app left", "\x1bOD", {X(scan::kLeft)}},
      {"xterm home", "\x1b[H", {X(scan::kHome)}},
      {"xterm end", "\x1b[F", {X(scan::kEnd)}},
      {"xterm app home", "\x1bOH", {X(scan::kHome)}},
      {"xterm app end", "\x1bOF", {X(scan::kEnd)}},
      {"xterm ins", "\x1b[2~", {X(scan::kIns)}},
      {"xterm del", "\x1b[3~", {X(scan::kDel)}},
      {"xterm pgup", "\x1b[5~", {X(scan::kPgUp)}},
      {"xterm pgdn", "\x1b[6~", {X(scan::kPgDn)}},
      {"xterm f1", "\x1bOP", {X(scan::kF1)}},
      {"xterm f4", "\x1bOS", {X(scan::kF4)}},
      {"xterm f5", "\x1b[15~", {X(scan::kF5)}},
      {"xterm f6", "\x1b[17~", {X(scan::kF6)}},
      {"xterm f10", "\x1b[21~", {X(scan::kF10)}},
      {"xterm f11", "\x1b[23~", {X(scan::kF11)}},
      {"xterm f12", "\x1b[24~", {X(scan::kF12)}},
      {"xterm ctrl-left", "\x1b[1;5D", {X(scan::kCtrlLeft)}},
      {"xterm ctrl-right", "\x1b[1;5C", {X(scan::kCtrlRight)}},
      {"xterm ctrl-home", "\x1b[1;5H", {X(scan::kCtrlHome)}},
      {"xterm ctrl-end", "\x1b[1;5F", {X(scan::kCtrlEnd)}},
      {"xterm ctrl-pgup", "\x1b[5;5~", {X(scan::kCtrlPgUp)}},
      {"xterm ctrl-pgdn", "\x1b[6;5~", {X(scan::kCtrlPgDn)}},
      {"xterm shift-f1", "\x1b[1;2P", {X(scan::kShiftF1)}},
      {"xterm ctrl-f2", "\x1b[1;5Q", {X(scan::kCtrlF1 + 1)}},
      {"xterm alt-f3", "\x1b[1;3R", {X(scan::kAltF1 + 2)}},
      {"xterm shift-f5", "\x1b[15;2~", {X(scan::kShiftF1 + 4)}},
      {"xterm ctrl-f10", "\x1b[21;5~", {X(scan::kCtrlF1 + 9)}},
      {"xterm alt-f10", "\x1b[21;3~", {X(scan::kAltF1 + 9)}},
      {"xterm ctrl-alt-f1 is alt-f1", "\x1b[1;7P", {X(scan::kAltF1)}},
      {"xterm shift-f11", "\x1b[23;2~", {X(0x87)}},
      {"xterm ctrl-f12", "\x1b[24;5~", {X(0x8A)}},
      {"xterm shift-up is up", "\x1b[1;2A", {X(scan::kUp)}},
      {"xterm ctrl-up is up", "\x1b[1;5A", {X(scan::kUp)}},
      {"xterm alt-left is left", "\x1b[1;3D", {X(scan::kLeft)}},
      {"xterm shift-home is home", "\x1b[1;2H", {X(scan::kHome)}},
      {"xterm ctrl-del is del", "\x1b[3;5~", {X(scan::kDel)}},
      {"xterm shift-tab", "\x1b[Z", {X(0x0F)}},
      {"xterm old ss3 modifier", "\x1bO5D", {X(scan::kCtrlLeft)}},
      {"xterm keypad enter", "\x1bOM", {K(key::kEnter)}},
      {"xterm keypad 7", "\x1bOw", {K('7')}},
      {"modifyOtherKeys alt-x", "\x1b[27;3;120~", {X(*AltScanCode('x'))}},
      {"csi-u alt-e", "\x1b[101;3u", {X(*AltScanCode('e'))}},
      {"csi-u ctrl-c", "\x1b[99;5u", {kBrk}},
      {"csi-u enter", "\x1b[13u", {K(key::kEnter)}},
      // tmux and screen (TERM=screen / tmux)
      {"tmux home", "\x1b[1~", {X(scan::kHome)}},
      {"tmux end", "\x1b[4~", {X(scan::kEnd)}},
      {"tmux app down", "\x1bOB", {X(scan::kDown)}},
      {"tmux f2", "\x1bOQ", {X(scan::kF2)}},
      {"tmux f3", "\x1bOR", {X(scan::kF3)}},
      {"tmux f9", "\x1b[20~", {X(scan::kF9)}},
      {"tmux ctrl-right", "\x1b[1;5C", {X(scan::kCtrlRight)}},
      {"tmux alt-x", "\x1bx", {X(*AltScanCode('x'))}},
      // rxvt / urxvt
      {"rxvt f1", "\x1b[11~", {X(scan::kF1)}},
      {"rxvt f2", "\x1b[12~", {X(scan::kF2)}},
      {"rxvt f3", "\x1b[13~", {X(scan::kF3)}},
      {"rxvt f4", "\x1b[14~", {X(scan::kF4)}},
      {"rxvt home", "\x1b[7~", {X(scan::kHome)}},
      {"rxvt end", "\x1b[8~", {X(scan::kEnd)}},
      {"rxvt shift-f3", "\x1b[25~", {X(scan::kShiftF1 + 2)}},
      {"rxvt shift-f10", "\x1b[34~", {X(scan::kShiftF1 + 9)}},
      {"rxvt ctrl-f1", "\x1b[11^", {X(scan::kCtrlF1)}},
      {"rxvt ctrl-home", "\x1b[7^", {X(scan::kCtrlHome)}},
      {"rxvt ctrl-end", "\x1b[8^", {X(scan::kCtrlEnd)}},
      {"rxvt ctrl-pgup", "\x1b[5^", {X(scan::kCtrlPgUp)}},
      {"rxvt shift-ins", "\x1b[2$", {X(scan::kIns)}},
      {"rxvt shift-f5", "\x1b[15$", {X(scan::kShiftF1 + 4)}},
      {"rxvt ctrl-shift-f2", "\x1b[12@", {X(scan::kCtrlF1 + 1)}},
      {"rxvt ctrl-left", "\x1bOd", {X(scan::kCtrlLeft)}},
      {"rxvt ctrl-right", "\x1bOc", {X(scan::kCtrlRight)}},
      {"rxvt ctrl-up is up", "\x1bOa", {X(scan::kUp)}},
      {"rxvt shift-down is down", "\x1b[b", {X(scan::kDown)}},
      {"rxvt alt-f1", "\x1b\x1b[11~", {X(scan::kAltF1)}},
      {"rxvt alt-up is up", "\x1b\x1b[A", {X(scan::kUp)}},
      // Linux console
      {"linux f1", "\x1b[[A", {X(scan::kF1)}},
      {"linux f3", "\x1b[[C", {X(scan::kF3)}},
      {"linux f5", "\x1b[[E", {X(scan::kF5)}},
      {"linux f6", "\x1b[17~", {X(scan::kF6)}},
      {"linux home", "\x1b[1~", {X(scan::kHome)}},
      {"linux end", "\x1b[4~", {X(scan::kEnd)}},
      {"linux shift-f1 is f11", "\x1b[23~", {X(scan::kF11)}},
      // Plain keys
      {"letters", "aZ9 ~", {K('a'), K('Z'), K('9'), K(' '), K('~')}},
      {"enter cr", "\r", {K(key::kEnter)}},
      {"enter lf", "\n", {K(key::kEnter)}},
      {"cr lf once", "\r\n", {K(key::kEnter)}},
      {"two enters", "\r\r", {K(key::kEnter), K(key::kEnter)}},
      {"lf lf", "\n\n", {K(key::kEnter), K(key::kEnter)}},
      {"del is backspace", "\x7f", {K(key::kBackspace)}},
      {"bs is backspace", "\x08", {K(key::kBackspace)}},
      {"tab", "\t", {K(key::kTab)}},
      {"ctrl-a", "\x01", {K(0x01)}},
      {"ctrl-space", std::string("\0", 1), {X(0x03)}},
      {"ctrl-c is break",
       "a\x03"
       "b",
       {K('a'), kBrk, K('b')}},
      {"alt-a",
       "\x1b"
       "a",
       {X(0x1E)}},
      {"alt-shift-e",
       "\x1b"
       "E",
       {X(0x12)}},
      {"alt-1",
       "\x1b"
       "1",
       {X(0x78)}},
      {"alt-0",
       "\x1b"
       "0",
       {X(0x81)}},
      {"alt-backspace", "\x1b\x7f", {X(scan::kAltBackspace)}},
      {"alt-o waits for the timeout", "\x1bO", {X(*AltScanCode('o'))}},
      {"alt-p waits for the timeout", "\x1bP", {X(*AltScanCode('p'))}},
      {"alt-comma", "\x1b,", {kBad}},
      {"lone esc", "\x1b", {K(key::kEsc)}},
      {"esc esc", "\x1b\x1b", {K(key::kEsc), K(key::kEsc)}},
      {"esc then enter", "\x1b\r", {K(key::kEsc), K(key::kEnter)}},
      // UTF-8
      {"e acute", "\xc3\xa9", {K(0x82)}},
      {"pound sign", "\xc2\xa3", {K(0x9C)}},
      {"box drawing", "\xe2\x95\x90", {K(0xCD)}},
      {"euro sign", "\xe2\x82\xac", {kBad}},
      {"emoji", "\xf0\x9f\x98\x80", {kBad}},
      {"smiley glyph is no ctrl-a", "\xe2\x98\xba", {kBad}},
      {"note glyph is no enter", "\xe2\x99\xaa", {kBad}},
      {"stray continuation",
       "\x80"
       "a",
       {kBad, K('a')}},
      {"overlong", "\xc0\xaf", {kBad, kBad}},
      {"surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
      {"cut by ascii",
       "\xc3"
       "a",
       {kBad, K('a')}},
      {"cut short at the end", "\xe2\x95", {kBad}},
      {"alt-e-acute", "\x1b\xc3\xa9", {kBad}},
      // Sequences nothing uses, consumed whole
      {"unknown csi", "\x1b[99~x", {kBad, K('x')}},
      {"private csi",
       "\x1b[?1;2c"
       "x",
       {kBad, K('x')}},
      {"keypad begin", "\x1b[E", {kBad}},
      {"focus in", "\x1b[I", {kBad}},
      {"paste markers", "\x1b[200~hi\x1b[201~", {kBad, K('h'), K('i'), kBad}},
      {"osc with bel", "\x1b]11;rgb:0/0/0\x07x", {kBad, K('x')}},
      {"osc with st", "\x1b]0;title\x1b\\x", {kBad, K('x')}},
      {"dcs with st", "\x1bP1$r0m\x1b\\x", {kBad, K('x')}},
      {"unknown ss3",
       "\x1bOz"
       "a",
       {kBad, K('a')}},
      {"csi cut by control", "\x1b[1;\r", {kBad, K(key::kEnter)}},
      {"csi with intermediate",
       "\x1b[1 q"
       "a",
       {kBad, K('a')}},
      {"csi cut at the end", "\x1b[1;5", {kBad}},
      {"linux unknown", "\x1b[[Z", {kBad}},
  };
  return cases;
}

TEST(DecodeKeys, RecordedSequencesInOneRead) {
  // The case name is added to the message, since one test runs the whole table and the text of the
  // keys alone would not tell which row failed.
  for (const Case& c : RecordedSequences()) {
    EXPECT_EQ(Show(Feed({c.bytes})), Show(c.want)) << c.name;
  }
}

TEST(DecodeKeys, RecordedSequencesSplitBetweenTwoReads) {
  for (const Case& c : RecordedSequences()) {
    // Starting at 1 and stopping before the size keeps both halves non-empty. "\x1b[A" is cut
    // after its first and second byte; one-byte cases have no cut and are skipped.
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      EXPECT_EQ(Show(Feed({c.bytes.substr(0, at), c.bytes.substr(at)})), Show(c.want))
          << c.name << " split at " << at;
    }
  }
}

TEST(DecodeKeys, PartialSequenceWaitsUntilTheTimeout) {
  struct Partial {
    const char* bytes;
    std::size_t keys_before;  // complete keys before the partial one
  };
  // Each complete key placed before a partial one is a single byte, which lets keys_before serve
  // as both the event count and the consumed byte count below.
  const Partial partials[] = {{"\x1b", 0},     {"a\x1b", 1},        {"\x1b[", 0},
                              {"\x1b[1;5", 0}, {"\x1bO", 0},        {"\x1b\x1b", 0},
                              {"\xc3", 0},     {"\x1b]0;title", 0}, {"x\xe2\x95", 1}};
  for (const Partial& p : partials) {
    const std::vector<std::uint8_t> bytes = Bytes(p.bytes);
    // With false, more input may still come, so decoding stops before the partial sequence. For
    // "x\xe2\x95" that means one event and one byte consumed, with two bytes left for the caller
    // to keep.
    const DecodeResult wait = DecodeKeys(bytes, false);
    EXPECT_TRUE(wait.needs_more) << p.bytes;
    EXPECT_EQ(wait.events.size(), p.keys_before) << p.bytes;
    EXPECT_EQ(wait.consumed, p.keys_before) << p.bytes;
    // With true, no more input is expected, so the same bytes must now be used up completely.
    const DecodeResult done = DecodeKeys(bytes, true);
    EXPECT_FALSE(done.needs_more) << p.bytes;
    EXPECT_EQ(done.consumed, bytes.size()) << p.bytes;
  }
}

TEST(DecodeKeys, CrLfSplitBetweenReadsCountsOnce) {
  // The stream has to carry the CR across the read boundary; decoding each read by itself would
  // give two Enters.
  EXPECT_EQ(Show(Feed({"a\r", "\nb"})), Show({K('a'), K(key::kEnter), K('b')}));
  // An LF that does not follow a CR directly is an Enter of its own.
  EXPECT_EQ(Show(Feed({"\r", "x\n"})), Show({K(key::kEnter), K('x'), K(key::kEnter)}));
}

TEST(DecodeKeys, RunawaySequencesAreBounded) {
  // A control sequence or a string sequence that goes on and on is given up as an unusable key
  // without waiting for its end, so the input buffer cannot grow without bound.
  for (const std::string& runaway :
       {"\x1b[" + std::string(1000, '1'), "\x1b]" + std::string(10000, 'x')}) {
    // Passing false matters here: the decoder is told that more may come and must still refuse to
    // wait.
    const DecodeResult r = DecodeKeys(Bytes(runaway), false);
    EXPECT_FALSE(r.needs_more);
    // All 1002 or 10002 bytes must go, since any remainder would stay in the input buffer.
    EXPECT_EQ(r.consumed, runaway.size());
    // ASSERT ends the test here if there are no events, because reading the first element of an
    // empty vector is undefined. Only the first event is fixed; what may follow it is left open.
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events[0], kBad);
  }
}

}  // namespace
}  // namespace vrn::platform
