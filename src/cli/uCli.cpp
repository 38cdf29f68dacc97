#include "cli/uCli.h"

#include "platform/uProjectInfo.h"

namespace {

constexpr const char* Usage =
    "Usage: zendrik-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Runs chess tournaments from the terminal.\n"
    "\n"
    "Options:\n"
    "  --help       show this help and exit\n"
    "  --version    show the program's version and exit\n";

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << Usage;
    return 2;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << Usage;
    return 0;
  }
  if (command == "--version") {
    out << ProductName << "-cli " << ProductVersion << "\n";
    return 0;
  }
  err << "Error: unknown command '" << command << "'. Run 'zendrik-cli --help' for the list of commands.\n";
  return 2;
}
