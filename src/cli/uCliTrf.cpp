// The tournament report file commands of zendrik-cli: a tournament written for rating officers and
// pairing programs, and such a file taken in as a new tournament file set.

#include <filesystem>

#include "cli/uCliCommands.h"
#include "tournament/uTournamentFiles.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"

// Two commands carry a tournament out to a report file and back in: each parses its arguments,
// resolves the paths and hands the work to the exporter or importer, whose outcome becomes the
// exit code. The import then loads the file set it has just written, so that the counts it prints
// come from the stored result.
int CliExportTrf(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.empty() || args.Positional.size() > 2)
    return context.Usage("export-trf takes a tournament file and, optionally, the report file to write.");
  const std::string fileName = CliTournamentPath(args.Positional[0]);
  int exitCode = ExitOK;
  auto tour = CliLoad(context, fileName, caRead, exitCode);
  if (!tour) return exitCode;
  const std::string target = args.Positional.size() > 1 ? CliPath(args.Positional[1]) : TrfFileName(fileName);
  return ExportToTrf(*tour, target) ? ExitOK : ExitRefused;
}

int CliImportTrf(TCliContext& context, const std::vector<std::string>& argv) {
  TCliArgs args;
  if (!ParseCliArgs(argv, {}, {}, args, context.Err)) return ExitUsage;
  if (args.Positional.size() != 2)
    return context.Usage("import-trf takes a report file and the new tournament file.");
  const std::string source = CliPath(args.Positional[0]);
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined is reported like a
  // missing file.
  if (!std::filesystem::is_regular_file(source, ec)) {
    context.Err << "Error: no report file '" << source << "'.\n";
    return ExitUsage;
  }
  const std::string tin = TournamentFileName(CliPath(args.Positional[1]), "tin");
  switch (ImportFromTrf(source, tin)) {
  case tiImported:
    break;
  case tiRefused:
    return ExitRefused;
  case tiUnreadable:
    return ExitUsage;
  }
  int exitCode = ExitOK;
  auto tour = CliLoad(context, tin, caRead, exitCode);
  // The code CliLoad put in exitCode is dropped here: a result that cannot be loaded again counts
  // as a refused import.
  if (!tour) return ExitRefused;
  context.Out << tour->PlayerCount << " players, " << tour->RoundCount << " rounds imported\n";
  return ExitOK;
}
