#include "install/install.h"

#include <cstdint>
#include <optional>
#include <span>

#include "core/side_records.h"
#include "core/text.h"
#include "platform/doserror.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "ui/files.h"
#include "ui/primitives.h"
#include "ui/ui.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::size_t kMaxTyped = 25;
constexpr std::string_view kEscText = "\x1b";
constexpr std::string_view kTestFile = "Ko.Tst";

constexpr std::string_view kAborted = "User aborted set up.";
constexpr std::string_view kCompleted = "Set up completed.";
constexpr std::string_view kProblemWriting = "There is a problem writing drive ";
constexpr std::string_view kNoSpace = "There is not enough disk space at ";
constexpr std::string_view kIncomplete = "Set up incomplete: ";

// Whether a file is there to be read. A file that exists but cannot be opened is neither
// present nor absent: it is never copied over, and a copy from it did not happen.
enum class Presence { kAbsent, kPresent, kUnreadable };

Presence Probe(platform::Dos& dos, const std::string& path) {
  platform::Dos::OpenResult opened = dos.Open(path, platform::FileMode::kRead);
  if (opened.file) {
    opened.file->Close();
    return Presence::kPresent;
  }
  return platform::doserr::IsMissing(opened.error) ? Presence::kAbsent : Presence::kUnreadable;
}

// Window coordinates inside the set-up window.
constexpr int kPathColumn = 43;
constexpr int kSourceRow = 3;
constexpr int kDestRow = 4;

std::string WithoutFinalBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

// Reads a path of at most 25 printable characters at (x, y) of the window. Enter ends it with
// the typed text (possibly empty); Esc gives the Esc character alone. An extended key (arrow,
// function key) is refused with the beep like any other key the line does not take.
std::string EditPath(Ui& ui, int x, int y) {
  platform::Console& con = ui.con();
  std::string text;
  for (;;) {
    const std::uint8_t key = con.ReadKey();
    if (key == platform::key::kExtended) {
      con.ReadKey();
      ErrorBeep(ui);
    } else if (key >= ' ' && key <= '~') {
      if (text.size() < kMaxTyped) text.push_back(static_cast<char>(key));
    } else if (key == platform::key::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key == platform::key::kEsc) {
      return std::string(kEscText);
    } else if (key == platform::key::kEnter) {
      return text;
    } else {
      ErrorBeep(ui);
      continue;
    }
    con.GotoXY(x, y);
    con.Write(text);
    con.ClrEol();
  }
}

// Shows the default at the prompt and reads the path; Enter alone keeps the default.
std::string EnterPath(Ui& ui, int row, std::string_view default_path) {
  platform::Console& con = ui.con();
  con.GotoXY(kPathColumn, row);
  con.Write(default_path);
  std::string path = EditPath(ui, kPathColumn, row);
  if (path.empty()) path = default_path;
  return path;
}

// Creates and removes the write-test file in a directory (the path ends in "\"): 0 or the DOS
// error of the creation.
int WriteTest(platform::Dos& dos, const std::string& dir) {
  const std::string name = dir + std::string(kTestFile);
  platform::Dos::OpenResult test = dos.Open(name, platform::FileMode::kCreate);
  if (!test.file) return test.error != 0 ? test.error : platform::doserr::kGeneralFailure;
  test.file->Close();
  test.file.reset();
  dos.Delete(name);
  return 0;
}

// The check of the source directory (the path ends in "\"): the write test, as a diskette gets
// it, except on the distribution installed with the programs, which belongs to the system and is
// only read: there the directory need only be there. 0 or the DOS error.
int SourceTest(platform::Dos& dos, const std::string& source) {
  if (!dos.OnInstalledDistribution(source)) return WriteTest(dos, source);
  std::uint8_t attributes = 0;
  const int err = dos.GetAttr(source, &attributes);
  if (err != platform::doserr::kOk) return err;
  return (attributes & platform::attr::kDirectory) != 0 ? 0 : platform::doserr::kPathNotFound;
}

// Copies one file in pieces of 20000 bytes. The copy replaces the destination file only once it
// is complete: a failed write keeps the file that was there before (or leaves none).
void CopyFile(Ui& ui, const std::string& source, const std::string& dest, std::string_view name) {
  platform::Console& con = ui.con();
  platform::Dos& dos = ui.pc.dos();
  const std::string from = source + std::string(name);
  const std::string to = dest + std::string(name);
  con.GotoXY(1, 10);
  con.ClrEol();
  con.Write(" Copying " + from);
  con.GotoXY(25, 10);
  con.Write("  to  " + to);

  platform::Dos::OpenResult in = dos.Open(from, platform::FileMode::kRead);
  if (!in.file) platform::RunError(in.error);
  platform::Dos::OpenResult out = dos.Open(to, platform::FileMode::kReplace);
  if (!out.file) platform::RunError(out.error);
  std::vector<std::uint8_t> buffer(kInstallCopyBuffer);
  bool failed = false;
  for (;;) {
    std::size_t got = 0;
    const int err = in.file->Read(buffer, &got);
    if (err != platform::doserr::kOk) platform::RunError(err);
    if (got == 0) break;
    std::size_t put = 0;
    if (out.file->Write(std::span(buffer).first(got), &put) != platform::doserr::kOk || put < got) {
      failed = true;
      break;
    }
  }
  if (!failed && out.file->Close() != platform::doserr::kOk) failed = true;
  if (failed) {
    con.Write(" Disk write error.");
    con.WriteLn();
    out.file.reset();  // drops the unfinished copy
    in.file->Close();
    platform::Halt(1);
  }
  in.file->Close();
}

// The destination drive's number for the free-space test (1 = A:), or 0 (the current drive)
// for a path without a drive letter.
int DriveNumber(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && path[0] >= 'A' && path[0] <= 'Z') {
    return path[0] - 'A' + 1;
  }
  return 0;
}

void EditAutoexec(platform::Dos& dos, const std::string& dest) {
  std::uint8_t attributes = 0;
  if (dos.GetAttr(kAutoexecPath, &attributes) != platform::doserr::kOk) attributes = 0;
  // A read-only file must be writable for the rewrite; it gets its attributes back afterwards.
  dos.SetAttr(kAutoexecPath, 0);
  auto fail = [&](int err) {
    dos.SetAttr(kAutoexecPath, attributes);
    platform::RunError(err);
  };

  std::vector<std::string> lines;
  {
    platform::Dos::OpenResult in = dos.Open(kAutoexecPath, platform::FileMode::kRead);
    // Only a file that is not there starts with no lines: one that cannot be read holds the
    // user's lines all the same, and is never replaced by the four of the set-up.
    if (!in.file && !platform::doserr::IsMissing(in.error)) {
      fail(in.error != 0 ? in.error : platform::doserr::kGeneralFailure);
    }
    if (in.file) {
      platform::TextReader reader(*in.file, kAutoexecLineLength);
      while (std::optional<std::string> line = reader.ReadLine()) lines.push_back(*line);
      if (reader.error() != platform::doserr::kOk) fail(reader.error());
      in.file->Close();
    }
  }
  lines = EditAutoexecLines(lines, dest);

  // The new file takes the old one's place only once it is completely written.
  platform::Dos::OpenResult out = dos.Open(kAutoexecPath, platform::FileMode::kReplace);
  if (!out.file) fail(out.error);
  int err = platform::doserr::kOk;
  {
    platform::TextWriter writer(*out.file);
    for (const std::string& line : lines) writer.WriteLine(line);
    err = writer.Close();
  }
  if (err != platform::doserr::kOk) fail(err);
  dos.SetAttr(kAutoexecPath, attributes);
}

// The checks and the copying once both paths are known (each ending in "\"); gives the final
// message. *incomplete is set when a file of the source could not be read.
std::string SetUp(Ui& ui, const std::string& source, const std::string& dest, bool* incomplete) {
  platform::Console& con = ui.con();
  platform::Dos& dos = ui.pc.dos();
  const std::string source_dir = WithoutFinalBackslash(source);
  const std::string dest_dir = WithoutFinalBackslash(dest);

  dos.MkDir(dest_dir);  // it may exist already
  if (WriteTest(dos, dest) != 0) return std::string(kProblemWriting) + dest_dir + ".";
  const int source_error = SourceTest(dos, source);
  if (source_error == platform::doserr::kWriteProtected) {
    return "Drive " + source_dir + " is write protected.";
  }
  if (source_error != 0) return std::string(kProblemWriting) + source_dir + ".";

  con.GotoXY(1, 8);
  con.Write(" Perform set up? ");
  YesNoHint(ui, ui.KeyColour(), 15);
  FlushKeyboard(ui);
  std::uint8_t answer = 0;
  for (;;) {
    answer = con.ReadKey();
    if (answer == platform::key::kExtended) {
      con.ReadKey();
      continue;
    }
    if (answer >= 'a' && answer <= 'z') answer = static_cast<std::uint8_t>(answer - 'a' + 'A');
    if (answer == 'Y' || answer == 'N' || answer == platform::key::kEsc) break;
  }
  if (answer != 'Y') {
    con.Write(" No");
    con.WriteLn();
    return std::string(kAborted);
  }
  con.Write(" Yes");
  con.WriteLn();

  if (dos.DiskFree(DriveNumber(dest)) <= kInstallMinFree) return std::string(kNoSpace) + dest;

  std::vector<std::string> not_copied;
  for (const InstallFile& file : kInstallFiles) {
    const Presence at_source = Probe(dos, source + std::string(file.Name));
    if (at_source == Presence::kAbsent) continue;
    // The user's data file stays, also when it cannot be read now.
    if (file.KeepExisting && Probe(dos, dest + std::string(file.Name)) != Presence::kAbsent) {
      continue;
    }
    if (at_source == Presence::kUnreadable) {
      not_copied.emplace_back(file.Name);
      continue;
    }
    CopyFile(ui, source, dest, file.Name);
  }
  if (dest[0] == 'C') EditAutoexec(dos, dest_dir);
  dos.ChDir(dest_dir);
  if (!not_copied.empty()) {
    *incomplete = true;
    if (not_copied.size() == 1)
      return std::string(kIncomplete) + not_copied[0] + " was not copied.";
    return std::string(kIncomplete) + std::to_string(not_copied.size()) +
           " files could not be read.";
  }
  return std::string(kCompleted);
}

}  // namespace

std::vector<std::string> EditAutoexecLines(const std::vector<std::string>& lines,
                                           std::string_view dest) {
  const std::string dir = dest.size() > 3 ? std::string(dest.substr(3)) : std::string();
  const std::string change_dir = "Cd\\" + dir;
  const std::string upper_dest = UpperText(dest);

  std::vector<std::string> kept = lines;
  auto is_path_line = [](const std::string& upper) {
    const std::size_t at = upper.find("PATH");
    return at != std::string::npos && at < 4;
  };
  // A file set up before (its first line changes to the directory) whose PATH lines already name
  // the directory keeps them all as they are, so that a second set-up changes nothing: without
  // this, a PATH that stood on the first line before the first set-up, and was passed over
  // then, would be extended now.
  const bool set_up_before = !kept.empty() && UpperText(kept.front()) == UpperText(change_dir);
  bool dest_on_path = false;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const std::string upper = UpperText(kept[i]);
    if (is_path_line(upper) && upper.find(upper_dest) != std::string::npos) dest_on_path = true;
  }
  const bool keep_path_lines = set_up_before && dest_on_path;
  bool path_found = false;
  // The first line is left as it is: it is where the reminder lines of an earlier set-up stand.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    std::string& line = kept[i];
    const std::string upper = UpperText(line);
    if (!is_path_line(upper)) continue;
    path_found = true;
    if (keep_path_lines || upper.find(upper_dest) != std::string::npos) continue;
    if (line.empty() || line.back() != ';') line.push_back(';');
    line.append(dest);
    line.push_back(';');
    if (line.size() > kAutoexecLineLength) line.resize(kAutoexecLineLength);
  }

  std::vector<std::string> out;
  if (kept.empty() || UpperText(kept.front()) != UpperText(change_dir)) {
    out.push_back(change_dir);
    out.push_back("Vrn -r");
    out.push_back("Cd\\");
  }
  if (!path_found) out.push_back("Path=" + std::string(dest) + ";");
  out.insert(out.end(), kept.begin(), kept.end());
  return out;
}

int RunInstall(platform::Machine& pc) {
  WindowStack stack;
  stack.MaxDepth = 4;
  ColourSet colours = DefaultColourSet();
  colours.IsColour = pc.IsMonochrome() ? 0 : 1;
  Ui ui{pc, stack, colours};
  platform::Console& con = pc.con();

  con.ClrScr();
  InitWindowStack(ui);
  con.SetTextAttr(0x4F);
  con.TextColor(15);
  OpenWindow(ui, 5, 4, 75, 20, 4, WindowStyle::kShadowed, " VRN Set Up Menu ");
  con.GotoXY(2, kSourceRow);
  con.Write("     Source drive/path (Drive w/ Path) = ");
  con.GotoXY(2, kDestRow);
  con.Write("Destination drive/path (Drive w/ Path) = ");

  std::string message;
  bool incomplete = false;
  std::string source = EnterPath(ui, kSourceRow, "A:");
  std::string dest;
  if (source != kEscText) {
    con.GotoXY(kPathColumn, kSourceRow);
    con.Write(source);
    dest = EnterPath(ui, kDestRow, "C:\\VRN");
  }
  if (source == kEscText || dest == kEscText) {
    message = kAborted;
  } else {
    for (std::string* path : {&source, &dest}) {
      if (path->back() != '\\') path->push_back('\\');
      *path = UpperText(*path);
    }
    con.GotoXY(1, 6);
    con.Write(" One moment, checking paths...");
    message = SetUp(ui, source, dest, &incomplete);
  }

  con.GotoXY(2, 12);
  con.Write(message);
  PressAnyKey(ui, 1, 14);
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.GotoXY(1, 23);
  return incomplete ? 1 : 0;
}

}  // namespace vrn
