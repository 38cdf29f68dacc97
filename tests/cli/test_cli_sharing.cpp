// Several zendrik-cli processes on one tournament at the same moment, and processes killed in the
// middle of their work: no update is lost, readers see whole sets, and a killed process never
// blocks the next one.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <thread>

#include "cli_support.h"
#include "storage/uFileLock.h"
#include "tournament/uTournamentFiles.h"

extern char** environ;

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
using clitest::TRun;

class CliSharing : public CliFolder {
protected:
  // A Swiss of `players` players with its first round paired.
  void PairedSwiss(const std::string& file, int players) {
    std::string list;
    for (int i = 1; i <= players; ++i)
      list += "P" + std::to_string(i) + "\t\t" + std::to_string(1400 + 10 * i) + "\r\n";
    std::ofstream(Dir / "players.tpl") << list;
    Ok({"new", file, "--type", "swiss", "--start", "2026-03-01"});
    Ok({"import", file, "players.tpl"});
    Ok({"pair", file});
  }
  std::vector<std::string> DeskResults(const std::string& file) {
    std::vector<std::string> results;
    const auto lines = Lines(Ok({"desks", file}).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) results.push_back(Fields(lines[i])[3]);
    return results;
  }
  // Names starting with ".~" in the folder: temporary files of saves and lock files.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
      if (entry.path().filename().string().rfind(".~", 0) == 0) names.push_back(entry.path().filename());
    return names;
  }
};

TEST_F(CliSharing, CommandsAtTheSameMomentLoseNoUpdate) {
  PairedSwiss("club.tin", 16);
  const char* texts[] = {"1 - 0", "1/2 - 1/2", "0 - 1", "1k - 0k"};
  const char* shorts[] = {"+", "=", "-", "+k"};
  for (int run = 0; run < 4; ++run) {
    // Every desk's result at once, with readers in between that must always see a whole set.
    std::vector<std::vector<std::string>> commands;
    for (int desk = 1; desk <= 8; ++desk) {
      commands.push_back({"result", "club.tin", "1", std::to_string(desk), shorts[(desk + run) % 4]});
      if (desk % 2 == 0) commands.push_back({"check", "club.tin"});
    }
    for (const TRun& r : Together(commands)) {
      EXPECT_EQ(r.Code, 0) << r.Err;
      EXPECT_TRUE(r.Out.empty() || r.Out == "16 players, 1 rounds, 0 problems\n") << r.Out;
    }
    const auto results = DeskResults("club.tin");
    ASSERT_EQ(results.size(), 8u);
    for (int desk = 1; desk <= 8; ++desk)
      EXPECT_EQ(results[static_cast<std::size_t>(desk - 1)], texts[(desk + run) % 4])
          << "run " << run << " desk " << desk;
  }
  // New players at once: every one of them arrives, each with a lot of its own.
  Ok({"new", "open.tin"});
  std::vector<std::vector<std::string>> adds;
  for (int i = 0; i < 8; ++i) adds.push_back({"add-player", "open.tin", "--name", "N" + std::to_string(i)});
  for (const TRun& r : Together(adds)) EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Ok({"check", "open.tin"}).Out, "8 players, 0 rounds, 0 problems\n");
  EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
}

TEST_F(CliSharing, ASetInUseIsRefusedAfterTheWait) {
  PairedSwiss("club.tin", 4);
  const std::string rounds = clitest::ReadText(Dir / "club.tro");
  TFileLock other; // another program saving the set, as far as the processes can tell
  ASSERT_EQ(other.Acquire(TournamentLockFileName((Dir / "club.tin").string()), lmExclusive,
                          std::chrono::milliseconds(0)),
            lrLocked);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--wait", "0.2", "result", "club.tin", "1", "1", "+"}, {"standings", "club.tin", "--wait=0.2"}}) {
    const TRun run = Process(args);
    EXPECT_EQ(run.Code, 1) << args[2];
    EXPECT_EQ(run.Err, "Warning: The tournament '" + (Dir / "club.tin").string() +
                           "' is in use by another program; try again later.\n");
  }
  EXPECT_EQ(clitest::ReadText(Dir / "club.tro"), rounds);
  other.Release();
  Ok({"--wait", "0", "result", "club.tin", "1", "1", "+"});
  EXPECT_EQ(Process({"--wait", "soon", "check", "club.tin"}).Code, 2);
}

TEST_F(CliSharing, AProcessKilledAtAnyMomentLeavesAWholeSetAndBlocksNobody) {
  PairedSwiss("club.tin", 300);
  std::mt19937 random(11);
  const std::string cli = ZENDRIK_CLI_PATH;
  int added = 0;
  for (int i = 0; i < 40; ++i) {
    // Killed somewhere between its start and the end of its save.
    const std::string file = (Dir / "club.tin").string();
    std::vector<std::string> args = {cli, "add-player", file, "--name", "K" + std::to_string(i)};
    if (i % 2 == 1) args = {cli, "result", file, "1", std::to_string(1 + i % 150), i % 4 == 1 ? "=" : "+"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 100000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && i % 2 == 0) ++added;
    // Whatever the moment, the set is whole, and the next command need not wait at all.
    const TRun check = Process({"--wait", "0", "check", "club.tin"});
    ASSERT_EQ(check.Code, 0) << i << ": " << check.Err;
    ASSERT_EQ(Lines(check.Out).size(), 1u);
  }
  const TRun last = Ok({"--wait", "0", "add-player", "club.tin", "--name", "Last"});
  const std::string summary = Ok({"check", "club.tin"}).Out;
  EXPECT_GE(std::stoi(summary), 301 + added) << summary;
  // The last save cleared what the killed ones left behind.
  EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
}

} // namespace
