#pragma once
// What a start from the terminal asks for before any window exists: the help or the version on
// standard output, a usage error for an option the program does not know, or the run itself. The
// program's own options keep their form ("-Minimized", "-Log=Debug", case-insensitive, matched by
// their beginning); "--help", "-h" and "--version" are answered as on every Linux program, and the
// toolkit's own options ("-style fusion", "-platform offscreen", ...) are left to the toolkit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One option of the desktop program as its help lists it.
struct TStartOption {
  const char* Name;        // as registered: "Minimized"
  const char* Value;       // "LEVEL", or empty for an option without a value
  const char* Description; // the help's line
};
// The options of the desktop program, in the order the help lists them.
const std::vector<TStartOption>& StartOptions();
// The registered description of an option, for the "View Parameters..." list.
std::string StartOptionDescription(std::string_view name);

enum TStartRequestKind : std::uint8_t { srRun, srHelp, srVersion, srUsageError };
struct TStartRequest {
  TStartRequestKind Kind = srRun;
  // The help or the version for standard output, or the error with its hint for standard error.
  std::string Text;
  int ExitCode = 0;
};

// Reads the arguments (without the program itself). A help or version request wins wherever it
// stands; otherwise the first unknown option is the usage error (exit code 2).
TStartRequest ReadStartRequest(const std::vector<std::string>& arguments);

// The help of "zendrik --help", also the source of its manual page.
std::string ProgramHelpText();
// "zendrik 0.1.0".
std::string ProgramVersionText();
