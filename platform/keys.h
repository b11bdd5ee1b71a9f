// Keys as the PC keyboard services deliver them: an ordinary key is one byte; an extended key is
// a 0 byte followed by its scan code.
#pragma once

#include <cstdint>
#include <optional>

namespace vrn::platform {

namespace key {
inline constexpr std::uint8_t kBackspace = 0x08;
inline constexpr std::uint8_t kTab = 0x09;
inline constexpr std::uint8_t kEnter = 0x0D;
inline constexpr std::uint8_t kEsc = 0x1B;
inline constexpr std::uint8_t kExtended = 0x00;  // the next byte is a scan code
}  // namespace key

// Scan codes of extended keys.
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;
inline constexpr std::uint8_t kF9 = 0x43;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kShiftF1 = 0x54;  // .. Shift-F10 0x5D
inline constexpr std::uint8_t kCtrlF1 = 0x5E;   // .. Ctrl-F10 0x67
inline constexpr std::uint8_t kAltF1 = 0x68;    // .. Alt-F10 0x71
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
inline constexpr std::uint8_t kCtrlPgDn = 0x76;
inline constexpr std::uint8_t kCtrlHome = 0x77;
inline constexpr std::uint8_t kCtrlPgUp = 0x84;
inline constexpr std::uint8_t kAltBackspace = 0x0E;
// A key the terminal sent that the PC keyboard has no code for (an unknown escape sequence, a
// character outside code page 437). No field or menu accepts it.
inline constexpr std::uint8_t kUnusable = 0xFE;
}  // namespace scan

// The scan code of Alt + letter (either case) or Alt + digit; nothing for other characters.
std::optional<std::uint8_t> AltScanCode(char c);

}  // namespace vrn::platform
