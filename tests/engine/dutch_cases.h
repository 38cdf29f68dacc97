#pragma once
// The tournaments paired round by round by an endorsed engine (tests/data/dutch), read with the
// tests' own column reader: every round is a pairing problem (the rounds before it and the byes
// known in advance) with its expected answer.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/uDutch.h"
#include "tournament/trf_columns.h"

namespace dutchcases {

struct TExpected {
  std::vector<dutch::TPair> Pairs; // sorted by white
  std::int32_t Bye = -1;
};

struct TCase {
  std::string Name;
  std::int32_t Rounds = 0;
  dutch::TColour Initial = dutch::clWhite;
  dutch::TScoring Scoring;
  dutch::TPoints ByePoints = 10;
  std::vector<std::int32_t> Tpn;
  std::vector<std::vector<trfcheck::TCell>> Cells; // per player, per round
};

inline double Number(const std::string& text) { return std::stod(text); }

inline bool NoOpponent(const trfcheck::TCell& cell) {
  const std::string o = trfcheck::Trimmed(cell.Opponent);
  return o.empty() || std::stoi(o) == 0;
}

inline TCase ReadCase(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const trfcheck::TReport report = trfcheck::Read(buffer.str());
  TCase c;
  c.Name = path.filename().string();
  if (report.Header.count("XXR")) c.Rounds = std::stoi(report.Header.at("XXR").front());
  if (report.Header.count("XXC") && report.Header.at("XXC").front().find("black1") != std::string::npos)
    c.Initial = dutch::clBlack;
  bool byeGiven = false;
  if (report.Header.count("162")) {
    // Symbol at column 6, points at 7-10, every 9 columns (the text starts at column 5).
    const std::string& line = report.Header.at("162").front();
    for (std::size_t at = 1; at < line.size(); at += 9) {
      const char symbol = line[at];
      const auto points = static_cast<dutch::TPoints>(Number(line.substr(at + 1, 4)) * 10 + 0.5);
      if (symbol == 'W') c.Scoring.Win = points;
      else if (symbol == 'D') c.Scoring.Draw = points;
      else if (symbol == 'L') c.Scoring.Loss = points;
      else if (symbol == 'P') {
        c.ByePoints = points;
        byeGiven = true;
      }
    }
  }
  if (!byeGiven) c.ByePoints = c.Scoring.Win;
  for (const trfcheck::TPlayerLine& p : report.Players) {
    c.Tpn.push_back(std::stoi(p.StartRank));
    c.Cells.push_back(p.Cells);
  }
  // The files name the initial colour by the pairing number a player has among all the players
  // (number 1's colour); the engine counts the numbers over the players taken into account, so
  // when the lowest number present in the first round is even, its colour is the other one.
  std::int32_t first = -1;
  for (std::size_t p = 0; p < c.Tpn.size(); ++p)
    if (!c.Cells[p].empty() && (!NoOpponent(c.Cells[p][0]) || c.Cells[p][0].Result == 'U') && (first < 0 || c.Tpn[p] < first))
      first = c.Tpn[p];
  if (first > 0 && first % 2 == 0) c.Initial = c.Initial == dutch::clWhite ? dutch::clBlack : dutch::clWhite;
  return c;
}

inline std::int32_t IndexOfTpn(const TCase& c, std::int32_t tpn) {
  return static_cast<std::int32_t>(std::find(c.Tpn.begin(), c.Tpn.end(), tpn) - c.Tpn.begin());
}

inline dutch::TRoundRecord Record(const TCase& c, const trfcheck::TCell& cell) {
  dutch::TRoundRecord r;
  const char result = static_cast<char>(std::toupper(static_cast<unsigned char>(cell.Result)));
  if (NoOpponent(cell)) {
    switch (result) {
    case 'U':
      return {dutch::rkPairingBye, -1, dutch::clNone, c.ByePoints};
    case 'H':
      return {dutch::rkHalfBye, -1, dutch::clNone, c.Scoring.Draw};
    case 'F':
      return {dutch::rkFullBye, -1, dutch::clNone, c.Scoring.Win};
    default:
      return {dutch::rkZeroBye, -1, dutch::clNone, 0};
    }
  }
  r.Opponent = IndexOfTpn(c, std::stoi(trfcheck::Trimmed(cell.Opponent)));
  const dutch::TColour colour = cell.Colour == 'w' ? dutch::clWhite : dutch::clBlack;
  switch (result) {
  case '+':
    return {dutch::rkForfeitWin, r.Opponent, dutch::clNone, c.Scoring.Win};
  case '-':
    return {dutch::rkForfeitLoss, r.Opponent, dutch::clNone, 0};
  case '1':
  case 'W':
    return {dutch::rkGame, r.Opponent, colour, c.Scoring.Win};
  case '=':
  case 'D':
    return {dutch::rkGame, r.Opponent, colour, c.Scoring.Draw};
  default:
    return {dutch::rkGame, r.Opponent, colour, c.Scoring.Loss};
  }
}

// The problem of round `round` (from 1): the rounds before it and who is known to be absent.
inline dutch::TRoundInput Problem(const TCase& c, std::int32_t round) {
  dutch::TRoundInput in;
  in.TotalRounds = c.Rounds;
  in.InitialColour = c.Initial;
  in.Scoring = c.Scoring;
  for (std::size_t p = 0; p < c.Tpn.size(); ++p) {
    dutch::TPlayerInput player;
    player.Tpn = c.Tpn[p];
    for (std::int32_t r = 0; r + 1 < round; ++r) player.Rounds.push_back(Record(c, c.Cells[p][static_cast<std::size_t>(r)]));
    const trfcheck::TCell& now = c.Cells[p][static_cast<std::size_t>(round - 1)];
    player.Present = !NoOpponent(now) || std::toupper(static_cast<unsigned char>(now.Result)) == 'U';
    in.Players.push_back(std::move(player));
  }
  return in;
}

inline TExpected Expected(const TCase& c, std::int32_t round) {
  TExpected e;
  for (std::size_t p = 0; p < c.Tpn.size(); ++p) {
    const trfcheck::TCell& cell = c.Cells[p][static_cast<std::size_t>(round - 1)];
    if (NoOpponent(cell)) {
      if (std::toupper(static_cast<unsigned char>(cell.Result)) == 'U') e.Bye = static_cast<std::int32_t>(p);
      continue;
    }
    if (cell.Colour == 'w') e.Pairs.push_back({static_cast<std::int32_t>(p), IndexOfTpn(c, std::stoi(trfcheck::Trimmed(cell.Opponent)))});
  }
  std::sort(e.Pairs.begin(), e.Pairs.end(), [](const dutch::TPair& a, const dutch::TPair& b) { return a.White < b.White; });
  return e;
}

inline std::vector<std::filesystem::path> CaseFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".trf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace dutchcases
