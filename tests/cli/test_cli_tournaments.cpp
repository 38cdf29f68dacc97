// Whole tournaments played through the real program, the way an arbiter's script would: new,
// players, then pair and results round by round, checking the desks and standings each time.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cli_support.h"

namespace {

using clitest::CliFolder;
using clitest::Fields;
using clitest::Lines;
using clitest::TRun;

struct TDeskRow {
  std::string White, Black, Result;
};

class CliTournament : public CliFolder {
protected:
  void AddPlayers(const std::string& file, int count, int step = 40) {
    for (int i = 1; i <= count; ++i)
      Ok({"add-player", file, "--name", "P" + std::to_string(i), "--rating", std::to_string(1500 + step * i), "--born",
          "1990-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i)});
  }
  // The numbered desks; the players with a free round (the lines without a desk number) go to free.
  std::vector<TDeskRow> Desks(const std::string& file, int round, std::vector<std::string>* free = nullptr) {
    std::vector<TDeskRow> desks;
    const auto lines = Lines(Ok({"desks", file, "--round", std::to_string(round)}).Out);
    EXPECT_EQ(lines.at(0), "Desk\tWhite\tBlack\tResult\tComment");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Fields(lines[i]);
      if (f[0].empty()) {
        EXPECT_EQ(f[3], "Free");
        if (free) free->push_back(f[1]);
        continue;
      }
      EXPECT_EQ(f[0], std::to_string(i));
      desks.push_back({f[1], f[2], f[3]});
    }
    return desks;
  }
  // Name -> score text, in standings order.
  std::vector<std::pair<std::string, std::string>> Scores(const std::string& file, int round) {
    std::vector<std::pair<std::string, std::string>> scores;
    const auto lines = Lines(Ok({"standings", file, "--round", std::to_string(round)}).Out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Fields(lines[i]);
      EXPECT_EQ(f[0], std::to_string(i));
      scores.emplace_back(f[2], f[11]);
    }
    return scores;
  }
  static double Total(const std::vector<std::pair<std::string, std::string>>& scores) {
    double total = 0;
    for (const auto& s : scores) total += std::stod(s.second);
    return total;
  }
};

TEST_F(CliTournament, SwissOfSevenOverFourRounds) {
  Ok({"new", "swiss.tin", "--type", "swiss", "--pairing", "fide", "--name", "Spring Swiss", "--start", "2026-03-01"});
  AddPlayers("swiss.tin", 7);
  std::set<std::pair<std::string, std::string>> met;
  for (int round = 1; round <= 4; ++round) {
    // The new round's desks are printed as the desks command prints them.
    const std::string printed = Ok({"pair", "swiss.tin"}).Out;
    EXPECT_EQ(printed, Ok({"desks", "swiss.tin", "--round", std::to_string(round)}).Out);
    std::vector<std::string> free;
    const auto desks = Desks("swiss.tin", round, &free);
    ASSERT_EQ(desks.size(), 3u) << round;
    std::set<std::string> seated;
    for (const TDeskRow& d : desks) {
      EXPECT_EQ(d.Result, "  -  ");
      EXPECT_TRUE(seated.insert(d.White).second && seated.insert(d.Black).second);
      EXPECT_TRUE(met.insert(std::minmax(d.White, d.Black)).second) << d.White << " met " << d.Black << " again";
    }
    // The seventh player has the free round.
    ASSERT_EQ(free.size(), 1u) << round;
    EXPECT_EQ(seated.count(free[0]), 0u);
    // A new round cannot start before every result is in; the desks without one are named.
    TRun early = Process({"pair", "swiss.tin"});
    EXPECT_EQ(early.Code, 1);
    const auto err = Lines(early.Err);
    ASSERT_EQ(err.size(), 4u) << early.Err;
    EXPECT_EQ(err[0], "Warning: 3 results not found.");
    for (int d = 1; d <= 3; ++d)
      EXPECT_EQ(err[static_cast<std::size_t>(d)], "  Round " + std::to_string(round) + ", desk " +
                                                      std::to_string(d) + ": " +
                                                      desks[static_cast<std::size_t>(d - 1)].White + " - " +
                                                      desks[static_cast<std::size_t>(d - 1)].Black);
    const char* results[] = {"+", "=", "-"};
    for (int d = 1; d <= 3; ++d) Ok({"result", "swiss.tin", std::to_string(round), std::to_string(d), results[d - 1]});
    EXPECT_EQ(Desks("swiss.tin", round)[1].Result, "1/2 - 1/2");
    // Three games of one point and one free round of one point per round.
    const auto scores = Scores("swiss.tin", round);
    ASSERT_EQ(scores.size(), 7u);
    EXPECT_DOUBLE_EQ(Total(scores), 4.0 * round);
    for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_GE(std::stod(scores[i - 1].second), std::stod(scores[i].second));
  }
  EXPECT_EQ(Ok({"check", "swiss.tin"}).Out, "7 players, 4 rounds, 0 problems\n");
  // Going back: the standings after round 2 are the ones seen then.
  EXPECT_DOUBLE_EQ(Total(Scores("swiss.tin", 2)), 8.0);
}

TEST_F(CliTournament, RoundRobinOfFive) {
  Ok({"new", "rr", "--type", "roundrobin", "--name", "Club RR", "--start", "2026-03-01"});
  AddPlayers("rr.tin", 5, 200); // far enough apart for the expected result to decide
  Ok({"pair", "rr.tin"});
  TRun again = Process({"pair", "rr.tin"});
  EXPECT_EQ(again.Code, 1);
  EXPECT_NE(again.Err.find("Create Pairing is not available"), std::string::npos);
  std::map<std::pair<std::string, std::string>, int> pairs;
  for (int round = 1; round <= 5; ++round) {
    const auto desks = Desks("rr.tin", round);
    int games = 0;
    for (const TDeskRow& d : desks)
      if (!d.Black.empty()) {
        ++pairs[std::minmax(d.White, d.Black)];
        ++games;
      }
    ASSERT_EQ(games, 2) << round;
    for (std::size_t d = 1; d <= desks.size(); ++d)
      if (!desks[d - 1].Black.empty()) Ok({"result", "rr.tin", std::to_string(round), std::to_string(d), "expected"});
    const auto scores = Scores("rr.tin", round);
    EXPECT_DOUBLE_EQ(Total(scores), 3.0 * round); // two games and one free round
  }
  EXPECT_EQ(pairs.size(), 10u);
  for (const auto& [pair, count] : pairs) EXPECT_EQ(count, 1) << pair.first << "-" << pair.second;
  // The higher rated player wins every game: the top seed wins the event.
  EXPECT_EQ(Scores("rr.tin", 5).front().first, "P5");
  // The schedule can only go as a whole, and only with --yes.
  EXPECT_EQ(Process({"delete-rounds", "rr.tin", "--keep", "2"}).Code, 1);
  EXPECT_EQ(Process({"delete-rounds", "rr.tin", "--keep", "0"}).Code, 1);
  Ok({"--yes", "delete-rounds", "rr.tin", "--keep", "0"});
  EXPECT_EQ(Ok({"check", "rr.tin"}).Out, "5 players, 0 rounds, 0 problems\n");
}

TEST_F(CliTournament, KnockOutOfEight) {
  Ok({"new", "ko.tin", "--type", "knockout", "--pairing", "fide", "--max-loses", "1", "--start", "2026-03-01"});
  AddPlayers("ko.tin", 8);
  std::set<std::string> alive = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
  for (int round = 1; round <= 3; ++round) {
    Ok({"pair", "ko.tin"});
    const auto desks = Desks("ko.tin", round);
    ASSERT_EQ(desks.size(), alive.size() / 2) << round;
    std::set<std::string> next;
    for (std::size_t d = 1; d <= desks.size(); ++d) {
      const TDeskRow& desk = desks[d - 1];
      EXPECT_TRUE(alive.count(desk.White) && alive.count(desk.Black)) << desk.White << " " << desk.Black;
      // Alternate the winning colour so that nobody is forced to a third white in a row.
      const bool whiteWins = d % 2 == 1;
      Ok({"result", "ko.tin", std::to_string(round), std::to_string(d), whiteWins ? "1 - 0" : "0 - 1"});
      next.insert(whiteWins ? desk.White : desk.Black);
    }
    alive = next;
  }
  ASSERT_EQ(alive.size(), 1u);
  const auto scores = Scores("ko.tin", 3);
  EXPECT_EQ(scores.front().first, *alive.begin());
  EXPECT_EQ(scores.front().second, "3.0");
  // With one player left there is nobody to pair.
  TRun over = Process({"pair", "ko.tin"});
  EXPECT_EQ(over.Code, 1);
  EXPECT_EQ(over.Err, "Warning: Pairing failed, can not begin next round.\n");
  EXPECT_EQ(Ok({"check", "ko.tin"}).Out, "8 players, 3 rounds, 0 problems\n");
}

} // namespace
