#pragma once
// zendrik-cli: the tournament core driven from a terminal. Commands run in-process with
// injectable output streams so that tests can call them directly.

#include <ostream>
#include <string>
#include <vector>

// Exit codes: 0 success, 1 the command was refused or failed, 2 usage error or unreadable input.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
