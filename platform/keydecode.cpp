#include "platform/keydecode.h"

#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vrn::platform {

namespace {

// Scan codes of the enhanced keyboard's F11 and F12 with Shift, Ctrl and Alt.
constexpr std::uint8_t kShiftF11 = 0x87, kShiftF12 = 0x88;
constexpr std::uint8_t kCtrlF11 = 0x89, kCtrlF12 = 0x8A;
constexpr std::uint8_t kAltF11 = 0x8B, kAltF12 = 0x8C;
constexpr std::uint8_t kShiftTab = 0x0F;
constexpr std::uint8_t kCtrlAt = 0x03;  // Ctrl-Space / Ctrl-@ arrives as 00h

// A string sequence (OSC, DCS, ...) longer than this is given up as unusable.
constexpr std::size_t kMaxStringSequence = 4096;
// A control sequence longer than this is malformed.
constexpr std::size_t kMaxControlSequence = 256;

// Modifier bits as xterm counts them (its parameter is 1 + these bits).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

enum class Named {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kIns,
  kDel,
  kPgUp,
  kPgDn,
  kBackTab,
  kBegin,
  kF1,  // .. kF1 + 11 = F12
};

Named FKey(int n) {
  return static_cast<Named>(static_cast<int>(Named::kF1) + n - 1);
}

KeyEvent Unusable() {
  return KeyEvent::Extended(scan::kUnusable);
}

KeyEvent MapNamed(Named name, int mods) {
  const bool alt = (mods & (kAlt | kMeta)) != 0;
  const bool ctrl = (mods & kCtrl) != 0;
  const bool shift = (mods & kShift) != 0;
  const int index = static_cast<int>(name) - static_cast<int>(Named::kF1);
  if (index >= 0 && index < 10) {
    // The keyboard BIOS looks at Alt first, then Ctrl, then Shift.
    const auto n = static_cast<std::uint8_t>(index);
    if (alt) return KeyEvent::Extended(scan::kAltF1 + n);
    if (ctrl) return KeyEvent::Extended(scan::kCtrlF1 + n);
    if (shift) return KeyEvent::Extended(scan::kShiftF1 + n);
    return KeyEvent::Extended(scan::kF1 + n);
  }
  if (index == 10 || index == 11) {
    const bool f12 = index == 11;
    if (alt) return KeyEvent::Extended(f12 ? kAltF12 : kAltF11);
    if (ctrl) return KeyEvent::Extended(f12 ? kCtrlF12 : kCtrlF11);
    if (shift) return KeyEvent::Extended(f12 ? kShiftF12 : kShiftF11);
    return KeyEvent::Extended(f12 ? scan::kF12 : scan::kF11);
  }
  switch (name) {
    case Named::kUp:
      return KeyEvent::Extended(scan::kUp);
    case Named::kDown:
      return KeyEvent::Extended(scan::kDown);
    case Named::kRight:
      return KeyEvent::Extended(ctrl ? scan::kCtrlRight : scan::kRight);
    case Named::kLeft:
      return KeyEvent::Extended(ctrl ? scan::kCtrlLeft : scan::kLeft);
    case Named::kHome:
      return KeyEvent::Extended(ctrl ? scan::kCtrlHome : scan::kHome);
    case Named::kEnd:
      return KeyEvent::Extended(ctrl ? scan::kCtrlEnd : scan::kEnd);
    case Named::kPgUp:
      return KeyEvent::Extended(ctrl ? scan::kCtrlPgUp : scan::kPgUp);
    case Named::kPgDn:
      return KeyEvent::Extended(ctrl ? scan::kCtrlPgDn : scan::kPgDn);
    case Named::kIns:
      return KeyEvent::Extended(scan::kIns);
    case Named::kDel:
      return KeyEvent::Extended(scan::kDel);
    case Named::kBackTab:
      return KeyEvent::Extended(kShiftTab);
    default:
      return Unusable();
  }
}

// A character above ASCII: its code page 437 byte, if that is above 7Fh (the glyphs of the
// control range must not turn into control keys).
KeyEvent MapUnicode(char32_t cp) {
  const std::optional<std::uint8_t> byte = UnicodeToCp437(cp);
  if (byte && *byte >= 0x80) return KeyEvent::Key(*byte);
  return Unusable();
}

// A character with modifiers, as "CSI code ; mods u" or "CSI 27 ; mods ; code ~" report it.
KeyEvent MapCharacter(long cp, int mods) {
  const bool alt = (mods & (kAlt | kMeta)) != 0;
  const bool ctrl = (mods & kCtrl) != 0;
  if (cp < 0 || cp > 0x10FFFF) return Unusable();
  switch (cp) {
    case 0x0D:
      return KeyEvent::Key(key::kEnter);
    case 0x09:
      return (mods & kShift) ? KeyEvent::Extended(kShiftTab) : KeyEvent::Key(key::kTab);
    case 0x08:
    case 0x7F:
      return alt ? KeyEvent::Extended(scan::kAltBackspace) : KeyEvent::Key(key::kBackspace);
    case 0x1B:
      return KeyEvent::Key(key::kEsc);
    default:
      break;
  }
  if (cp < 0x80) {
    const char c = static_cast<char>(cp);
    if (alt) {
      if (std::optional<std::uint8_t> code = AltScanCode(c)) return KeyEvent::Extended(*code);
      return Unusable();
    }
    if (ctrl && ((c >= 'a' && c <= 'z') || (c >= '@' && c <= '_'))) {
      const auto control = static_cast<std::uint8_t>(c & 0x1F);
      if (control == 0x03) return KeyEvent::Break();
      if (control == 0x00) return KeyEvent::Extended(kCtrlAt);
      return KeyEvent::Key(control);
    }
    if (cp >= 0x20 && cp < 0x7F) return KeyEvent::Key(static_cast<std::uint8_t>(cp));
    return Unusable();
  }
  if (alt || ctrl) return Unusable();
  return MapUnicode(static_cast<char32_t>(cp));
}

// Outcome of decoding at one position.
struct Step {
  enum Kind { kEvent, kNothing, kNeedMore } kind = kEvent;
  KeyEvent event;
  std::size_t length = 0;
};

Step Event(KeyEvent event, std::size_t length) {
  return Step{Step::kEvent, event, length};
}
Step NeedMore() {
  return Step{Step::kNeedMore, {}, 0};
}

// The numbers of a parameter string "1;5" (missing ones are 0; sub-parameters after ':' are
// dropped).
std::vector<long> Params(std::string_view text) {
  std::vector<long> out(1, 0);
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      long& v = out.back();
      if (v < 100000000) v = v * 10 + (c - '0');
    }
  }
  return out;
}

// The modifier bits of an xterm modifier parameter (1 = none).
int ModsOf(long param) {
  return param >= 2 && param <= 16 ? static_cast<int>(param - 1) : 0;
}

std::optional<Named> TildeKey(long n) {
  switch (n) {
    case 1:
    case 7:
      return Named::kHome;
    case 2:
      return Named::kIns;
    case 3:
      return Named::kDel;
    case 4:
    case 8:
      return Named::kEnd;
    case 5:
      return Named::kPgUp;
    case 6:
      return Named::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FKey(static_cast<int>(n - 10));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FKey(static_cast<int>(n - 11));
    case 23:
      return FKey(11);
    case 24:
      return FKey(12);
    default:
      return std::nullopt;
  }
}

// rxvt and the Linux console send Shift-F3 .. Shift-F10 as the keys F13 .. F20.
std::optional<int> ShiftedFKey(long n) {
  switch (n) {
    case 25:
      return 3;
    case 26:
      return 4;
    case 28:
      return 5;
    case 29:
      return 6;
    case 31:
      return 7;
    case 32:
      return 8;
    case 33:
      return 9;
    case 34:
      return 10;
    default:
      return std::nullopt;
  }
}

std::optional<Named> LetterKey(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return Named::kUp;
    case 'B':
      return Named::kDown;
    case 'C':
      return Named::kRight;
    case 'D':
      return Named::kLeft;
    case 'H':
      return Named::kHome;
    case 'F':
      return Named::kEnd;
    case 'E':
      return Named::kBegin;
    case 'P':
      return FKey(1);
    case 'Q':
      return FKey(2);
    case 'R':
      return FKey(3);
    case 'S':
      return FKey(4);
    default:
      return std::nullopt;
  }
}

// The key of a complete control sequence "CSI params final" (extra_mods: an Alt sent as an
// extra Esc in front).
KeyEvent MapCsi(std::string_view params, std::uint8_t final_byte, int extra_mods) {
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') return Unusable();  // private
  const std::vector<long> p = Params(params);
  const long first = p[0];
  const int mods = (p.size() > 1 ? ModsOf(p[1]) : 0) | extra_mods;
  switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@': {
      int rxvt_mods = 0;
      if (final_byte == '$') rxvt_mods = kShift;
      if (final_byte == '^') rxvt_mods = kCtrl;
      if (final_byte == '@') rxvt_mods = kCtrl | kShift;
      if (final_byte == '~' && first == 27 && p.size() >= 3) {
        return MapCharacter(p[2], ModsOf(p[1]) | extra_mods);
      }
      if (std::optional<Named> named = TildeKey(first)) {
        return MapNamed(*named, mods | rxvt_mods);
      }
      if (std::optional<int> f = ShiftedFKey(first)) {
        return MapNamed(FKey(*f), mods | rxvt_mods | kShift);
      }
      return Unusable();  // bracketed-paste markers 200~/201~ and the unknown ones
    }
    case 'u':
      return MapCharacter(first, mods);
    case 'Z':
      return MapNamed(Named::kBackTab, mods);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt: Shift + arrow.
      return MapNamed(*LetterKey(static_cast<std::uint8_t>(final_byte - 'a' + 'A')), mods | kShift);
    default:
      if (std::optional<Named> named = LetterKey(final_byte)) return MapNamed(*named, mods);
      return Unusable();
  }
}

// The key of "SS3 params final".
KeyEvent MapSs3(std::string_view params, std::uint8_t final_byte, int extra_mods) {
  const std::vector<long> p = Params(params);
  int mods = extra_mods;
  if (!params.empty()) mods |= ModsOf(p.size() > 1 ? p[1] : p[0]);
  switch (final_byte) {
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt: Ctrl + arrow.
      return MapNamed(*LetterKey(static_cast<std::uint8_t>(final_byte - 'a' + 'A')), mods | kCtrl);
    case 'M':
      return KeyEvent::Key(key::kEnter);  // keypad Enter
    case 'X':
      return KeyEvent::Key('=');
    case 'j':
      return KeyEvent::Key('*');
    case 'k':
      return KeyEvent::Key('+');
    case 'l':
      return KeyEvent::Key(',');
    case 'm':
      return KeyEvent::Key('-');
    case 'n':
      return KeyEvent::Key('.');
    case 'o':
      return KeyEvent::Key('/');
    default:
      if (final_byte >= 'p' && final_byte <= 'y') {
        return KeyEvent::Key(static_cast<std::uint8_t>('0' + (final_byte - 'p')));
      }
      if (std::optional<Named> named = LetterKey(final_byte)) return MapNamed(*named, mods);
      return Unusable();
  }
}

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, bool timeout_passed)
      : b_(bytes), n_(bytes.size()), timeout_(timeout_passed) {}

  Step At(std::size_t i) {
    const std::uint8_t c = b_[i];
    switch (c) {
      case 0x1B:
        return Escape(i, 0);
      case 0x03:
        return Event(KeyEvent::Break(), 1);
      case 0x0D:
      case 0x0A:
        return Event(KeyEvent::Key(key::kEnter), 1);
      case 0x7F:
      case 0x08:
        return Event(KeyEvent::Key(key::kBackspace), 1);
      case 0x00:
        return Event(KeyEvent::Extended(kCtrlAt), 1);
      default:
        break;
    }
    if (c < 0x80) return Event(KeyEvent::Key(c), 1);
    return Utf8(i);
  }

 private:
  // What remains of a sequence that is cut off at the end of the bytes: wait for the rest, or,
  // when nothing more came, give it up whole as one unusable key.
  Step CutOff(std::size_t start) {
    if (!timeout_) return NeedMore();
    return Event(Unusable(), n_ - start);
  }

  Step Utf8(std::size_t i) {
    const std::uint8_t lead = b_[i];
    int need = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) lo = 0xA0;  // no overlong forms
      if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return Event(Unusable(), 1);  // a stray continuation byte or a byte UTF-8 never uses
    }
    for (int k = 1; k <= need; ++k) {
      if (i + k >= n_) return CutOff(i);
      const std::uint8_t c = b_[i + k];
      const std::uint8_t min = k == 1 ? lo : 0x80;
      const std::uint8_t max = k == 1 ? hi : 0xBF;
      if (c < min || c > max) return Event(Unusable(), static_cast<std::size_t>(k));
      cp = (cp << 6) | (c & 0x3F);
    }
    return Event(MapUnicode(cp), static_cast<std::size_t>(need + 1));
  }

  // An Esc at i. extra_mods is kAlt when this Esc was itself preceded by one (rxvt's Alt).
  Step Escape(std::size_t i, int extra_mods) {
    if (i + 1 >= n_) {
      if (!timeout_) return NeedMore();
      return Event(KeyEvent::Key(key::kEsc), 1);
    }
    const std::uint8_t d = b_[i + 1];
    switch (d) {
      case '[':
        return Csi(i, extra_mods);
      case 'O':
        if (i + 2 >= n_) {
          if (!timeout_) return NeedMore();
          return Event(KeyEvent::Extended(*AltScanCode('O')), 2);
        }
        return Ss3(i, extra_mods);
      case ']':
      case 'P':
      case 'X':
      case '^':
      case '_':
        return StringSequence(i);
      case 0x1B: {
        if (extra_mods == 0) {
          if (i + 2 >= n_) {
            if (!timeout_) return NeedMore();
            return Event(KeyEvent::Key(key::kEsc), 1);
          }
          const std::uint8_t e = b_[i + 2];
          if (e == '[' || e == 'O') {
            Step inner = Escape(i + 1, kAlt);
            if (inner.kind == Step::kEvent) inner.length += 1;
            return inner;
          }
        }
        return Event(KeyEvent::Key(key::kEsc), 1);
      }
      case 0x7F:
      case 0x08:
        return Event(KeyEvent::Extended(scan::kAltBackspace), 2);
      default:
        break;
    }
    if (d < 0x20) return Event(KeyEvent::Key(key::kEsc), 1);  // Esc, then the control key
    if (d < 0x7F) {
      if (std::optional<std::uint8_t> code = AltScanCode(static_cast<char>(d))) {
        return Event(KeyEvent::Extended(*code), 2);
      }
      return Event(Unusable(), 2);
    }
    // Alt + a character above ASCII: the PC has no such key.
    Step ch = Utf8(i + 1);
    if (ch.kind == Step::kNeedMore) return ch;
    return Event(Unusable(), ch.length + 1);
  }

  Step Csi(std::size_t i, int extra_mods) {
    const std::size_t j = i + 2;
    if (j >= n_) return CutOff(i);
    if (b_[j] == '[') {
      // The Linux console's F1 .. F5: ESC [ [ A .. E.
      if (j + 1 >= n_) return CutOff(i);
      const std::uint8_t f = b_[j + 1];
      if (f >= 'A' && f <= 'E') return Event(MapNamed(FKey(f - 'A' + 1), extra_mods), 4);
      if (f >= 0x20 && f < 0x7F) return Event(Unusable(), 4);
      return Event(Unusable(), 3);
    }
    std::size_t k = j;
    while (k < n_ && b_[k] >= 0x30 && b_[k] <= 0x3F) ++k;
    const std::string_view params(reinterpret_cast<const char*>(b_.data() + j), k - j);
    // rxvt ends "ESC [ 2 $" (Shift) with '$', which is otherwise an intermediate byte.
    if (k < n_ && b_[k] == '$' && k > j && params.find_first_not_of("0123456789") == params.npos) {
      return Event(MapCsi(params, '$', extra_mods), k + 1 - i);
    }
    while (k < n_ && b_[k] >= 0x20 && b_[k] <= 0x2F) ++k;
    if (k - i > kMaxControlSequence) return Event(Unusable(), k - i);
    if (k >= n_) return CutOff(i);
    const std::uint8_t f = b_[k];
    if (f < 0x40 || f > 0x7E) return Event(Unusable(), k - i);  // malformed: ends before f
    const bool intermediates = k > j + params.size();
    if (intermediates) return Event(Unusable(), k + 1 - i);
    return Event(MapCsi(params, f, extra_mods), k + 1 - i);
  }

  Step Ss3(std::size_t i, int extra_mods) {
    const std::size_t j = i + 2;
    std::size_t k = j;
    while (k < n_ && b_[k] >= 0x30 && b_[k] <= 0x3F) ++k;
    if (k - i > kMaxControlSequence) return Event(Unusable(), k - i);
    if (k >= n_) return CutOff(i);
    const std::uint8_t f = b_[k];
    if (f < 0x40 || f > 0x7E) return Event(Unusable(), k - i);
    const std::string_view params(reinterpret_cast<const char*>(b_.data() + j), k - j);
    return Event(MapSs3(params, f, extra_mods), k + 1 - i);
  }

  // OSC, DCS, SOS, PM, APC: up to BEL or ST (ESC \).
  Step StringSequence(std::size_t i) {
    for (std::size_t k = i + 2; k < n_; ++k) {
      if (k - i > kMaxStringSequence) return Event(Unusable(), k - i);
      if (b_[k] == 0x07) return Event(Unusable(), k + 1 - i);
      if (b_[k] == 0x1B) {
        if (k + 1 >= n_) break;
        if (b_[k + 1] == '\\') return Event(Unusable(), k + 2 - i);
        return Event(Unusable(), k - i);  // cut short by another sequence
      }
    }
    if (!timeout_) return NeedMore();
    if (i + 2 >= n_) {
      // Only the introducer came: Esc + P and Esc + X are Alt-P and Alt-X.
      const std::uint8_t d = b_[i + 1];
      if (d == 'P' || d == 'X') return Event(KeyEvent::Extended(*AltScanCode(d)), 2);
    }
    return Event(Unusable(), n_ - i);
  }

  std::span<const std::uint8_t> b_;
  std::size_t n_;
  bool timeout_;
};

}  // namespace

DecodeResult DecodeKeys(std::span<const std::uint8_t> bytes, bool timeout_passed, bool after_cr) {
  DecodeResult result;
  Decoder decoder(bytes, timeout_passed);
  std::size_t i = 0;
  bool cr = after_cr;
  while (i < bytes.size()) {
    if (cr && bytes[i] == 0x0A) {
      cr = false;
      ++i;
      continue;
    }
    const Step step = decoder.At(i);
    if (step.kind == Step::kNeedMore) {
      result.needs_more = true;
      break;
    }
    cr = bytes[i] == 0x0D;
    if (step.kind == Step::kEvent) result.events.push_back(step.event);
    i += step.length;
  }
  result.consumed = i;
  result.ends_after_cr = cr && i == bytes.size();
  return result;
}

}  // namespace vrn::platform
