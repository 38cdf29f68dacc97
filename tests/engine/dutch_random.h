#pragma once
// Random Swiss tournaments for the Dutch engine's tests and benchmarks: results that follow the
// ratings loosely, forfeits (one side or both), requested byes, late entries, withdrawals, and
// optionally the Baku acceleration. Each round is paired by a given pairing function, so the
// history is always one the pairing itself made.

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/uDutch.h"

// Under the sanitizers the comparisons run on a share of their tournaments (every Share()-th):
// there they look for memory and undefined-behaviour faults, while the plain build runs them all.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUTCH_TESTS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DUTCH_TESTS_SANITIZED 1
#endif

namespace dutchrandom {

#ifdef DUTCH_TESTS_SANITIZED
inline constexpr std::uint32_t Share() { return 8; }
#else
inline constexpr std::uint32_t Share() { return 1; }
#endif

struct TSettings {
  std::int32_t Players = 10;
  std::int32_t Rounds = 5;
  double Forfeit = 0.05;  // chance that a game is forfeited (a tenth of those by both)
  double Absent = 0.05;   // chance that a player asks for a bye in a round
  double Withdraw = 0.02; // chance that a player withdraws after a round
  double Late = 0.05;     // chance that a player enters only in the second or third round
  bool Accelerated = false;
  bool ThreePoints = false; // 3/1/0 scoring with a bye worth a draw
};

struct TTournament {
  dutch::TRoundInput Input; // the players with every round so far; Present is for the next one
  std::vector<std::int32_t> Rating;
  std::vector<char> Withdrawn;
  std::vector<std::int32_t> Enters; // the round (from 0) a player arrives in
  std::vector<std::vector<dutch::TPoints>> Virtual;
  dutch::TPoints ByePoints = 10;
};

inline TTournament Start(const TSettings& s, std::mt19937& rng) {
  TTournament t;
  t.Input.TotalRounds = s.Rounds;
  t.Input.InitialColour = rng() % 2 ? dutch::clWhite : dutch::clBlack;
  if (s.ThreePoints) {
    t.Input.Scoring = {30, 10, 0};
    t.ByePoints = 10;
  }
  const std::int32_t n = s.Players;
  std::uniform_real_distribution<double> unit(0, 1);
  for (std::int32_t i = 0; i < n; ++i) {
    dutch::TPlayerInput p;
    p.Tpn = i + 1;
    t.Input.Players.push_back(p);
    t.Rating.push_back(2600 - 1200 * i / std::max(n, 1) + static_cast<std::int32_t>(rng() % 60));
    t.Withdrawn.push_back(0);
    t.Enters.push_back(unit(rng) < s.Late ? 1 + static_cast<std::int32_t>(rng() % 2) : 0);
  }
  if (s.Accelerated) t.Virtual = dutch::BakuVirtualPoints(n, (s.Rounds + 1) / 2, t.Input.Scoring);
  for (std::int32_t i = 0; i < n; ++i)
    if (!t.Virtual.empty()) t.Input.Players[static_cast<std::size_t>(i)].Virtual = t.Virtual[static_cast<std::size_t>(i)];
  return t;
}

// Decides who is to be paired in round `round` (from 0): late entries, withdrawals and
// requested byes. Returns the byes' kinds so that the round can record them.
inline std::vector<dutch::TRoundKind> PrepareRound(TTournament& t, const TSettings& s, std::int32_t round,
                                                    std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const std::size_t n = t.Input.Players.size();
  std::vector<dutch::TRoundKind> absent(n, dutch::rkGame);
  for (std::size_t i = 0; i < n; ++i) {
    dutch::TPlayerInput& p = t.Input.Players[i];
    if (round > 0 && !t.Withdrawn[i] && unit(rng) < s.Withdraw) t.Withdrawn[i] = 1;
    if (t.Withdrawn[i] || round < t.Enters[i]) absent[i] = dutch::rkZeroBye;
    else if (unit(rng) < s.Absent) {
      const auto k = rng() % 4;
      absent[i] = k == 0 ? dutch::rkZeroBye : k == 3 ? dutch::rkFullBye : dutch::rkHalfBye;
    }
    p.Present = absent[i] == dutch::rkGame;
  }
  return absent;
}

// Records round `round` from its pairing and random results.
inline void PlayRound(TTournament& t, const TSettings& s, const dutch::TRoundOutput& pairing,
                      const std::vector<dutch::TRoundKind>& absent, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const dutch::TScoring& sc = t.Input.Scoring;
  const std::size_t n = t.Input.Players.size();
  std::vector<dutch::TRoundRecord> rec(n);
  for (std::size_t i = 0; i < n; ++i) {
    const dutch::TRoundKind k = absent[i];
    if (k == dutch::rkGame) continue;
    rec[i] = {k, -1, dutch::clNone, k == dutch::rkFullBye ? sc.Win : k == dutch::rkHalfBye ? sc.Draw : 0};
  }
  for (const dutch::TPair& pr : pairing.Pairs) {
    const auto w = static_cast<std::size_t>(pr.White), b = static_cast<std::size_t>(pr.Black);
    if (unit(rng) < s.Forfeit) {
      const double f = unit(rng);
      if (f < 0.1) {
        rec[w] = {dutch::rkForfeitLoss, pr.Black, dutch::clNone, 0};
        rec[b] = {dutch::rkForfeitLoss, pr.White, dutch::clNone, 0};
      } else if (f < 0.55) {
        rec[w] = {dutch::rkForfeitWin, pr.Black, dutch::clNone, sc.Win};
        rec[b] = {dutch::rkForfeitLoss, pr.White, dutch::clNone, 0};
      } else {
        rec[w] = {dutch::rkForfeitLoss, pr.Black, dutch::clNone, 0};
        rec[b] = {dutch::rkForfeitWin, pr.White, dutch::clNone, sc.Win};
      }
      continue;
    }
    const double expected = 1.0 / (1.0 + std::pow(10.0, (t.Rating[b] - t.Rating[w]) / 400.0));
    const double x = unit(rng);
    const double draw = 0.3;
    dutch::TPoints pw, pb;
    if (x < expected * (1 - draw)) {
      pw = sc.Win;
      pb = sc.Loss;
    } else if (x < expected * (1 - draw) + draw) {
      pw = pb = sc.Draw;
    } else {
      pw = sc.Loss;
      pb = sc.Win;
    }
    rec[w] = {dutch::rkGame, pr.Black, dutch::clWhite, pw};
    rec[b] = {dutch::rkGame, pr.White, dutch::clBlack, pb};
  }
  if (pairing.Bye >= 0) rec[static_cast<std::size_t>(pairing.Bye)] = {dutch::rkPairingBye, -1, dutch::clNone, t.ByePoints};
  for (std::size_t i = 0; i < n; ++i) t.Input.Players[i].Rounds.push_back(rec[i]);
}

} // namespace dutchrandom
