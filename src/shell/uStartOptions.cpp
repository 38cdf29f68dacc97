/*
 * Sorts the command-line arguments into help, version, usage error or a plain run, and builds the
 * texts that go with them. ReadStartRequest goes over the arguments twice: first for a help or
 * version request, then for the first option that neither the toolkit's table nor StartOptions
 * knows. The list in StartOptions feeds the matching, the help text and the description look-up,
 * so an option added there shows up in all three.
 */
#include "shell/uStartOptions.h"

#include <algorithm>
#include <array>

#include "platform/uProjectInfo.h"
#include "text/uStrings.h"

namespace {

// The toolkit's command-line options, which it takes out before the program reads its own; true
// where the value may follow as the next argument.
struct TToolkitOption {
  std::string_view Name;
  bool TakesValue;
};
// The size must equal the number of rows. A spare element would have an empty name, and a bare
// "--" would then match it.
constexpr std::array<TToolkitOption, 23> ToolkitOptions = {{
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},  {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},    {"style", true},              {"stylesheet", true},    {"display", true},
    {"geometry", true},   {"name", true},               {"title", true},         {"visual", true},
    {"ncols", true},      {"cmap", true},               {"reverse", false},      {"widgetcount", false},
    {"nograb", false},    {"dograb", false},            {"sync", false},
}};

// The argument must start with "-", as ReadStartRequest makes sure; the name is compared in its
// exact letter case. The result points into the table, or is null when the option is not the
// toolkit's.
const TToolkitOption* ToolkitOption(std::string_view argument) {
  // "-style", "--style" and "-style=fusion" all name the toolkit's option.
  std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
  name = name.substr(0, name.find('='));
  for (const auto& option : ToolkitOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

// "-help", "-HELP" and even "-Helpme" match, because only the beginning is compared without regard
// to case. "-H" and "--HELP" do not, and end as unknown options.
bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || AsciiUpperCase(argument).starts_with("-HELP");
}

// The program's own matching: one leading "-", then a registered name that begins the rest.
bool IsOwnOption(std::string_view argument) {
  // "-log=debug" becomes "LOG=DEBUG", which starts with "LOG". A shortened name such as "-Min"
  // does not match, since the whole registered name must be there.
  const std::string upper = AsciiUpperCase(argument.substr(1));
  return std::any_of(StartOptions().begin(), StartOptions().end(), [&upper](const TStartOption& option) {
    return upper.starts_with(AsciiUpperCase(option.Name));
  });
}

} // namespace

const std::vector<TStartOption>& StartOptions() {
  static const std::vector<TStartOption> options = {
      {"Minimized", "", "Minimizes application"},
      {"Exit", "", "Exits program"},
      {"NoOpen", "", "Do not open last files"},
      {"Log", "LEVEL", "Logging level: Confirmation, Debug, Information, Warning, Error or None"},
      {"Help", "", "Displays this help"},
  };
  return options;
}

std::string StartOptionDescription(std::string_view name) {
  // The name must match in its exact letter case, unlike on the command line; an unknown name
  // gives an empty text.
  for (const auto& option : StartOptions())
    if (name == option.Name) return option.Description;
  return {};
}

TStartRequest ReadStartRequest(const std::vector<std::string>& arguments) {
  // A separate pass, so that "--help" is answered even when an unknown option stands before it.
  for (const auto& argument : arguments) {
    if (IsHelp(argument)) return {srHelp, ProgramHelpText(), 0};
    if (argument == "--version") return {srVersion, ProgramVersionText() + "\n", 0};
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Like the command line's own reading: a one-letter argument is never looked at.
    if (argument.size() < 2 || argument[0] != '-') continue;
    if (const TToolkitOption* toolkit = ToolkitOption(argument)) {
      // Steps over the value, so that in "-title -x" the "-x" is not judged as an option.
      // "-title=x" carries its value and skips nothing; as the last argument the option simply
      // ends the loop.
      if (toolkit->TakesValue && argument.find('=') == std::string::npos) ++i;
      continue;
    }
    if (argument[1] != '-' && IsOwnOption(argument)) continue;
    const std::string program = InternalName;
    // The exit code 2 is also promised in the text of ProgramHelpText; change both together.
    return {srUsageError,
            program + ": unknown option '" + argument + "'\nTry '" + program + " --help' for the options.\n", 2};
  }
  return {};
}

std::string ProgramHelpText() {
  const std::string program = InternalName;
  std::string text = "Usage: " + program +
                     " [OPTION]... [FILE.tin]...\n"
                     "Runs over-the-board chess tournaments: the roster, Swiss, round-robin and knock-out\n"
                     "pairing, results desk by desk, standings with tie-breaks, printing, an HTML page and\n"
                     "tournament report files.\n"
                     "\n"
                     "Opens the named tournaments; FILE.tin stands for its set of four files (.tin, .tpl,\n"
                     ".tro, .trd), and names count from the current folder. One program runs per user: a\n"
                     "later start hands its files to the running one, which comes to the front.\n"
                     "\n"
                     "Options:\n";
  for (const auto& option : StartOptions()) {
    std::string name = std::string("-") + option.Name;
    if (*option.Value) name += std::string("=") + option.Value;
    if (std::string_view(option.Name) == "Help") name += ", -h, --help";
    // Pads the name to 22 characters so that the descriptions line up with the fixed "--version"
    // line below: "-Log=LEVEL" has 10 and gets 12 blanks. A name of 22 or more still gets one.
    text += "  " + name + std::string(name.size() < 22 ? 22 - name.size() : 1, ' ') + option.Description + "\n";
  }
  text += "  --version             Displays the version\n"
          "\n"
          "The program's own options start with one \"-\" and may be written in any letter case;\n"
          "the Qt toolkit's options (-style, -platform, ...) work as in every Qt program.\n"
          "\n"
          "Files:\n"
          "  ~/.config/" +
          std::string(ProductName) + "/" + program +
          ".ini   the options (the folder follows $XDG_CONFIG_HOME)\n"
          "  ~/.config/" +
          std::string(ProductName) +
          "/Log/          the log\n"
          "\n"
          "Exit status: 0 when the program ends normally; 1 when another " +
          std::string(ProductName) +
          "\nalready runs (it was handed the files) or no display was found; 2 for an unknown option.\n"
          "\n"
          "The same tournaments can be run from the terminal with " +
          program + "-cli(1).\nHome page: " + WebAddress + "\n";
  return text;
}

std::string ProgramVersionText() {
  return std::string(InternalName) + " " + ProductVersion;
}
