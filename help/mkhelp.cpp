// mkhelp: builds the help file VRN_HLP.MSG from its readable page source.
//
//   mkhelp pages.txt VRN_HLP.MSG
//
// The source format and every check are those of help/help_source.h. Faults are reported as
// "pages.txt:LINE: error: ..." and leave no output file behind; the exit code is then 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "help/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkhelp PAGES.TXT VRN_HLP.MSG\n";
    return 2;
  }
  const std::string input = argv[1];
  const std::filesystem::path output = argv[2];

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": error: cannot be read\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const vrn::HelpFileResult result = vrn::GenerateHelpFile(source);
  if (!result.Ok()) {
    for (const vrn::HelpSourceError& e : result.errors) {
      std::cerr << input;
      if (e.line > 0) std::cerr << ':' << e.line;
      std::cerr << ": error: " << e.message << '\n';
    }
    std::cerr << input << ": " << result.errors.size()
              << (result.errors.size() == 1 ? " fault" : " faults") << "; no help file written\n";
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    return 1;
  }

  // Written beside the target and renamed over it, so that a failed write never leaves a
  // short help file where the program looks for one.
  std::filesystem::path temp = output;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.image.data()),
              static_cast<std::streamsize>(result.image.size()));
    out.close();
    if (!out) {
      std::cerr << temp.string() << ": error: cannot be written\n";
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::cerr << output.string() << ": error: " << ec.message() << '\n';
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
