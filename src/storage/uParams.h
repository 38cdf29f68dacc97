#pragma once
// Named command-line options: any unit registers an option with a description and a handler; a
// command line (the program's own, or one handed over by a second start) is split and each argument
// dispatched. Arguments that are not options are files to open, through the "--file" handler.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TParamHandler = std::function<void(const std::string& value, int index)>;

void RegisterParam(std::string_view name, std::string_view description, TParamHandler handler);
// Splits at blanks outside double quotes; the first token (the program) and tokens of one character
// are skipped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
void ParseCommandLine(std::string_view commandLine);
void ProcessParam(std::string_view argument);
std::string ParamsHelpText();
void ShowParamsHelp();
// Tests only: forgets every registered option.
void ClearParams();
