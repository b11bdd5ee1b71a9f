#include "ui/help.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/side_records.h"
#include "ui/files.h"
#include "ui/help_file.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::string_view kHelpFileName = "VRN_HLP.MSG";

// The help file: the one in the current (data) directory, or else the one the program ships
// with in its program data directory. Nothing when neither is there.
std::unique_ptr<platform::DosFile> OpenHelpFile(Ui& ui) {
  platform::Dos& dos = ui.pc.dos();
  platform::Dos::OpenResult opened = FileExists(ui, kHelpFileName)
                                         ? dos.Open(kHelpFileName, platform::FileMode::kRead)
                                         : dos.OpenProgramFile(kHelpFileName);
  return opened.error == 0 ? std::move(opened.file) : nullptr;
}

// The first kHelpFileSize bytes of the help file, or nothing when it cannot be read whole.
// No failure here ends the program.
std::optional<std::vector<std::uint8_t>> ReadHelpFile(platform::DosFile& file) {
  std::vector<std::uint8_t> image(kHelpFileSize);
  std::size_t done = 0;
  while (done < image.size()) {
    std::size_t got = 0;
    const int error = file.Read(std::span<std::uint8_t>(image).subspan(done), &got);
    if (error != 0 || got == 0) {
      file.Close();
      return std::nullopt;
    }
    done += got;
  }
  file.Close();
  return image;
}

// The questions on the full screen that sit in a box of the window background of their own go
// on in that background.
bool AskedInAWindowBox(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::kEventNumber:
    case HelpTopic::kYesNo:
    case HelpTopic::kWhichCategory:
    case HelpTopic::kSameDayConflict:
    case HelpTopic::kRepetitionConflict:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ShowHelp(Ui& ui, HelpRef help) {
  platform::Console& con = ui.con();
  OpenWindow(ui, 11, 3, 69, 20, ui.Colours.HelpBackground, WindowStyle::kShadowed, " Help ");
  std::unique_ptr<platform::DosFile> file = OpenHelpFile(ui);
  if (!file) {
    con.GotoXY(1, 3);
    con.WriteLn("             Cannot find file VRN_HLP.MSG! ");
    con.WriteLn("               Sorry no help available.");
  } else if (const std::optional<std::vector<std::uint8_t>> image = ReadHelpFile(*file); !image) {
    con.GotoXY(1, 3);
    con.WriteLn("            VRN_HLP.MSG is incompatible! ");
    con.WriteLn("               Sorry no help available.");
  } else if (const std::optional<HelpLines> lines = HelpTopicLines(static_cast<int>(help.Topic));
             !lines) {
    con.GotoXY(1, 3);
    con.Write("          Sorry no help available on this topic.");
  } else {
    con.GotoXY(1, 1);
    for (int line = lines->first; line <= lines->last; ++line) {
      con.Write(' ');
      con.WriteLn(HelpLineText(*image, lines->page, line));
    }
  }
  PressAnyKey(ui, 15, 16);
  if (help.From == AskedFrom::kFullScreen) {
    CloseWindow(ui, AfterClose::kWholeScreen);
    if (AskedInAWindowBox(help.Topic)) con.TextBackground(ui.Colours.WindowBackground);
  } else {
    CloseWindow(ui, AfterClose::kPopUpBelow);
    con.TextBackground(ui.Colours.WindowBackground);
  }
}

}  // namespace vrn
