// The backends that run the emulated PC on the host: one on a terminal, one for output that is
// not a terminal (a pipe, a file, cron).
//
// Both read the input beside the program (platform/host_input.h): the input bytes are decoded
// into PC keys (platform/keystream.h) and put into the Machine's keyboard, the timer tick runs
// 1193182 / 65536 times a second, and signals become what the PC would see (SIGINT is
// Ctrl-Break; SIGTERM and SIGHUP end the run with 128 + the signal's number, as the keyboard's
// Termination says; SIGQUIT ends it at once, with 128 + its number).
// Waiting for a key or a delay blocks; it costs no processor time. Time passes for real.
// (What they share: platform/host_backend.h; the two: screen_backend.cpp, line_backend.cpp.)
//
// Terminal backend: output and input through the given terminal. For the run the terminal is in
// raw mode (no echo, no line editing; the keys that send signals still do) and shows the
// alternate screen; the screen is drawn by the renderer (platform/render.h) when the program
// waits for a key or a delay, and at every tick while it waits, so the tick's writes show at
// once. The terminal's modes are put back on every way out: Detach, signals that end the run, a
// crash (std::terminate, fatal signals), exit(). Ctrl-Z (SIGTSTP) puts the terminal back and
// stops; on SIGCONT raw mode and the screen come back. A resize (SIGWINCH) redraws. After the
// run, the rows the program scrolled off the top and the rows of its last screen down to the
// last one in use are written to the normal screen with their colours, so that what the program
// wrote stays readable (a program that cleared its screen leaves nothing).
//
// Line backend: never writes an escape sequence. Rows scrolled off the top are written at once as
// plain UTF-8 lines, and at the end the rows of the last screen down to the last one in use.
// Input comes from in_fd (in raw mode for the run when it is a terminal); at its end the
// keyboard is told so (Keyboard::SetInputEnded) and the run cannot hang waiting for keys.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/render.h"

namespace vrn::platform {

// Whether a terminal shows colours: not when NO_COLOR is set and not empty, nor when TERM is
// unset, empty, "dumb", a VT terminal (vt100, vt220, ...) or a monochrome entry ("-m", "-mono").
bool TerminalShowsColour(const char* term, const char* no_color);

// tty_fd is a terminal open for reading and writing; it is closed at the end when own_fd is set.
// colour sets the BIOS video mode to 3 (colour) or 7 (monochrome) at the start. features: what
// the renderer may use besides the moves every terminal has (see TerminalFeaturesOf).
std::unique_ptr<Backend> MakeTerminalBackend(int tty_fd, bool own_fd, bool colour,
                                             TerminalFeatures features = {});

// What the terminal type's terminfo entry offers, as the system's terminfo library reads it: the
// repeat sequence (rep) and the move to a column (hpa); neither for an unknown type. No repeat
// sequence either when no_repeat (VRN_NO_REPEAT) is set and not empty.
TerminalFeatures TerminalFeaturesOf(const char* term, const char* no_repeat);
// Keys from in_fd, lines to out_fd (neither is closed).
std::unique_ptr<Backend> MakeLineBackend(int in_fd, int out_fd, bool colour);

}  // namespace vrn::platform
