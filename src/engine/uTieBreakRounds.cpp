// The kinds of rounds and the rules for unplayed rounds that Buchholz, Sonneborn-Berger and their
// relatives follow.

#include "engine/uTieBreakRounds.h"

#include <algorithm>
#include <array>
#include <climits>

void TTieBreakField::Build(const TTour& tour, std::int32_t rounds, bool capped, bool lastRoundDrawn) {
  Capped = capped;
  Players = std::clamp(tour.PlayerCount, 0, static_cast<std::int32_t>(tour.Players.size()));
  Rounds = std::clamp(rounds, 0, std::max(tour.RoundCount, 0));
  RoundRobin = tour.TourType == ttEvery;
  WinPoints = tour.Scores[WinScore];
  DrawPoints = tour.Scores[DrawScore];
  LosePoints = tour.Scores[LoseScore];
  const auto players = static_cast<std::size_t>(Players);
  const auto count = players * static_cast<std::size_t>(Rounds);
  Flags.resize(count);
  Opponent.resize(count);
  Points.resize(count);
  Against.resize(count);
  Rating.resize(players);
  Score.assign(players, 0);
  SeenScore.assign(players, 0);
  // What a round is follows from its kind, whether it was won and whether with black: one table.
  std::array<std::uint16_t, 9 * 4> flagsOf{};
  for (int kind = rkPlayed; kind <= rkAbsent; ++kind)
    for (int won = 0; won < 2; ++won)
      for (int black = 0; black < 2; ++black) {
        const auto k = static_cast<TRoundKind>(kind);
        const bool forfeit = k == rkForfeitWin || k == rkForfeitLoss; // these always have an opponent
        const bool game = k == rkPlayed || (RoundRobin && forfeit), standIn = k != rkPending && !game;
        const bool played = k == rkPlayed, voluntary = IsVoluntaryUnplayed(k);
        const bool wonGame = played && won;
        const bool win = wonGame || k == rkForfeitWin || k == rkFullBye ||
                         (k == rkPairingBye && WinPoints > 0 && tour.Scores[FreeRoundScore] >= WinPoints);
        flagsOf[static_cast<std::size_t>(kind * 4 + won * 2 + black)] = static_cast<std::uint16_t>(
            ((game || standIn) ? rfCounted : 0) | (game ? rfGame : 0) | (standIn && voluntary ? rfVoluntary : 0) |
            (played ? rfPlayed : 0) | (wonGame ? rfWon : 0) | (played && black ? rfBlack : 0) | (win ? rfWin : 0) |
            (voluntary ? 0 : rfElected) | (forfeit ? rfForfeit : 0));
      }
  // Every player's rounds are read once: what they are and the score forwards, then the score the
  // opponents see backwards; what is counted against each round needs the opponents' seen scores,
  // so it follows for everybody.
  for (std::int32_t p = 0; p < Players; ++p) {
    Rating[static_cast<std::size_t>(p)] = tour.Players[static_cast<std::size_t>(p)].Rating;
    std::int64_t score = 0;
    for (std::int32_t r = 0; r < Rounds; ++r) {
      TRoundRecord record = TieBreakRound(tour, p, r);
      const bool paired = record.Opponent >= 0 && (record.Kind == rkPlayed || record.Kind == rkPending ||
                                                   record.Kind == rkForfeitWin || record.Kind == rkForfeitLoss);
      if (lastRoundDrawn && r == Rounds - 1 && paired) {
        record.Kind = rkPlayed;
        record.Result = rsDraw;
        record.Points = DrawPoints;
      }
      const std::size_t at = At(p, r);
      Opponent[at] = record.Opponent;
      Points[at] = record.Points;
      score += record.Points;
      Flags[at] = flagsOf[static_cast<std::size_t>(record.Kind * 4 + (record.Result == rsWin ? 2 : 0) +
                                                   (record.Colour < 0 ? 1 : 0))];
    }
    // From the last round back: a requested bye (a half- or zero-point bye, an absence) with nothing
    // but voluntary unplayed rounds after it (a withdrawal, or simply the last round) shows as a draw.
    std::int64_t seen = 0;
    bool onlyVoluntaryAfter = true;
    for (std::int32_t r = Rounds - 1; r >= 0; --r) {
      const std::size_t at = At(p, r);
      const bool requested = (Flags[at] & (rfElected | rfForfeit | rfGame)) == 0 && (Flags[at] & rfCounted);
      seen += requested && onlyVoluntaryAfter ? DrawPoints : Points[at];
      onlyVoluntaryAfter = onlyVoluntaryAfter && (Flags[at] & rfVoluntary);
    }
    Score[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
    SeenScore[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(std::clamp<std::int64_t>(seen, INT32_MIN, INT32_MAX));
  }
  const std::int64_t drawInEveryRound = static_cast<std::int64_t>(DrawPoints) * Rounds;
  for (std::int32_t p = 0; p < Players; ++p) {
    const std::int64_t own = Score[static_cast<std::size_t>(p)];
    for (std::size_t at = At(p, 0); at < At(p, Rounds); ++at) {
      if (Flags[at] & rfGame)
        Against[at] = SeenScore[static_cast<std::size_t>(Opponent[at])];
      else if (Flags[at] & rfCounted)
        // A stand-in has the player's own score, or capped: a forfeit by the scheduled opponent's
        // score, any other round by a draw in every round.
        Against[at] = !Capped ? own
                      : std::min(own, Opponent[at] >= 0 ? SeenScore[static_cast<std::size_t>(Opponent[at])]
                                                        : drawInEveryRound);
      else
        Against[at] = 0;
    }
  }
}
