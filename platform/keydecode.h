// Turns the bytes a terminal sends into the keys of the PC keyboard (platform/keys.h).
//
// The decoder is a pure function: it is given the bytes received so far and whether the escape
// timeout has passed since the last of them arrived, and tells which keys they hold and how many
// bytes it used. A sequence that has only partly arrived is left in place (needs_more), so the
// caller keeps those bytes, waits a little (a lone Esc and the start of a sequence look alike) and
// calls again with more bytes, or with timeout_passed once nothing more came (platform/keystream.h
// keeps that bookkeeping).
//
// What it understands:
// - the cursor and editing keys and F1 to F12 as xterm and its kin, tmux and screen, rxvt and the
//   Linux console send them (CSI and SS3 forms, "ESC [ n ~", the Linux console's "ESC [ [ A".."E",
//   rxvt's "$" "^" "@" modifier finals), with modifiers mapped to the PC's Ctrl, Shift and Alt
//   codes where the PC has one (Ctrl-Left, Shift-F1, ...) and to the plain key otherwise;
// - Esc followed by a letter or digit as Alt + that key, Esc + Backspace as Alt-Backspace;
// - Enter (CR, LF, or CR LF once), Backspace (DEL or BS), Tab, Ctrl-letters as their bytes,
//   Ctrl-Space as the PC's Ctrl-@ (0, 03h);
// - Ctrl-C (03h) as Ctrl-Break, a separate result that is not a key;
// - a UTF-8 character as its code page 437 byte when code page 437 has it above 7Fh.
// Anything else (an unknown or malformed sequence, a string sequence such as OSC or DCS, a
// character code page 437 lacks, invalid UTF-8) is consumed whole and gives one scan::kUnusable
// key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrn::platform {

struct KeyEvent {
  enum class Kind { kKey, kBreak };
  Kind kind = Kind::kKey;
  // kKey: one byte, or key::kExtended followed by the scan code.
  std::array<std::uint8_t, 2> bytes{};
  int size = 0;

  std::span<const std::uint8_t> key() const {
    return std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(size));
  }
  bool operator==(const KeyEvent&) const = default;

  static KeyEvent Key(std::uint8_t byte) { return KeyEvent{Kind::kKey, {byte, 0}, 1}; }
  static KeyEvent Extended(std::uint8_t scan) { return KeyEvent{Kind::kKey, {0, scan}, 2}; }
  static KeyEvent Break() { return KeyEvent{Kind::kBreak, {}, 0}; }
};

struct DecodeResult {
  std::vector<KeyEvent> events;
  // Bytes used; the ones after them (if any) start a sequence that has not fully arrived.
  std::size_t consumed = 0;
  bool needs_more = false;
  // The last byte used was a CR: an LF at the start of the next bytes belongs to it.
  bool ends_after_cr = false;
};

// Decodes bytes. With timeout_passed, nothing more is coming for now: a partial sequence at the
// end is resolved (a lone Esc is the Esc key) and needs_more is never set. after_cr tells that
// the bytes before these ended with a CR (the previous result's ends_after_cr), so that a CR LF
// split between two reads counts as one Enter.
DecodeResult DecodeKeys(std::span<const std::uint8_t> bytes, bool timeout_passed,
                        bool after_cr = false);

}  // namespace vrn::platform
