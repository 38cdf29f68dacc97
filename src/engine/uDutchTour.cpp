// The Dutch system in a tournament (see the header): the bridge between the tournament's rounds
// and the pairing engine, which knows nothing of them.

#include "engine/uDutchTour.h"

#include <algorithm>
#include <array>

#include "engine/uAbsences.h"
#include "engine/uMustNotMeet.h"
#include "evaluator/uStatisticsFunctions.h"
#include "platform/uEventPump.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uSorts.h"

namespace {

// Turns a tournament into a pairing problem for dutch::PairRound and its answer back into desks
// and entries. DutchInput gathers the earlier rounds through DutchRecord, presence through
// DutchPresent, and the virtual points; CreateDutchRound uses it to seat the next round,
// CheckDutchPairings to pair played rounds again. Pairing numbers are not kept: they are worked
// out from the players' Lot whenever needed, so the lots must be settled before DutchInput is
// called. Players are named by list position throughout, which is not their pairing number.
const TPlayer& PlayerAt(const TTour& tour, std::int32_t p) { return tour.Players[static_cast<std::size_t>(p)]; }

// The pairing numbers: the players in lot order (the list order among equal lots), from 1.
std::vector<std::int32_t> PairingNumbers(const TTour& tour) {
  const std::int32_t n = tour.PlayerCount;
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  // The sort must be stable: the order starts as the list order, and that is what decides between
  // equal lots.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return PlayerAt(tour, a).Lot < PlayerAt(tour, b).Lot; });
  std::vector<std::int32_t> number(static_cast<std::size_t>(n));
  // Inverts the order: it said who stands at place k, the result says which place a player has.
  // Lots 3, 1, 2 give the order 1, 2, 0 and so the numbers 3, 1, 2.
  for (std::int32_t k = 0; k < n; ++k) number[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k + 1;
  return number;
}

// FIDE's order of titles for the initial ranking: GM, IM, WGM, FM, WIM, CM, WFM, WCM, then none.
std::int32_t TitleRank(TFIDETitle title) {
  // A larger value ranks higher, because InitialOrder sorts its keys downwards; every title not
  // listed falls to 0.
  switch (title) {
  case ftGM:
    return 8;
  case ftIM:
    return 7;
  case ftWGM:
    return 6;
  case ftFM:
    return 5;
  case ftWIM:
    return 4;
  case ftCM:
    return 3;
  case ftWFM:
    return 2;
  case ftWCM:
    return 1;
  default:
    return 0;
  }
}

} // namespace

// The kind of record is settled in steps: first the entries at no desk, then a desk whose opponent
// is no player of the list, and only then the result. The points come from EntryScore in every
// case, so the kind never alters them. The round must lie within the player's entries, as the
// index is not checked.
dutch::TRoundRecord DutchRecord(const TTour& tour, std::int32_t player, std::int32_t round) {
  const TRoundEntry& e = PlayerAt(tour, player).Entries[static_cast<std::size_t>(round)];
  const dutch::TPoints points = tour.EntryScore(player, round);
  // A round at no desk: the pairing's free round, or a bye, a withdrawal or a late entry's
  // missed round by what it is worth.
  if (e.Opponent == FreeOpponent || e.Opponent == NotPaired) {
    switch (RoundAbsence(tour, player, round)) {
    case abPairingBye:
      return {dutch::rkPairingBye, -1, dutch::clNone, points};
    case abHalfBye:
    case abLateHalf:
      return {dutch::rkHalfBye, -1, dutch::clNone, points};
    case abFullBye:
    case abLateFree:
      return {dutch::rkFullBye, -1, dutch::clNone, points};
    default:
      return {dutch::rkZeroBye, -1, dutch::clNone, points};
    }
  }
  // A desk without a black player (report files bring them): a bye by its result.
  if (e.Opponent < 0 || e.Opponent >= tour.PlayerCount) {
    if (e.Result == rsFree || e.Result == rsWin || e.Result == rsWinForfeit) return {dutch::rkFullBye, -1, dutch::clNone, points};
    if (e.Result == rsDraw) return {dutch::rkHalfBye, -1, dutch::clNone, points};
    return {dutch::rkZeroBye, -1, dutch::clNone, points};
  }
  switch (e.Result) {
  case rsWinForfeit:
    return {dutch::rkForfeitWin, e.Opponent, dutch::clNone, points};
  // An aborted game counts as a forfeit loss for this player. Forfeits keep the opponent but carry
  // no colour, so they do not enter the colour history.
  case rsLossForfeit:
  case rsAborted:
    return {dutch::rkForfeitLoss, e.Opponent, dutch::clNone, points};
  case rsFree:
    return {dutch::rkFullBye, -1, dutch::clNone, points};
  default:
    // The sign of Colour gives the side, matching the 1 and -1 that CreateDutchRound writes; 0
    // leaves the game without a colour.
    return {dutch::rkGame, e.Opponent, e.Colour > 0 ? dutch::clWhite : e.Colour < 0 ? dutch::clBlack : dutch::clNone,
            points};
  }
}

// A round already in the tournament is judged by the player's entry, a round still to be paired by
// the recorded absences. That lets DutchInput serve both a new round and the check of an old one.
bool DutchPresent(const TTour& tour, std::int32_t player, std::int32_t round) {
  if (round < tour.RoundCount) {
    const auto& entries = PlayerAt(tour, player).Entries;
    // A player whose entries stop before this round was not part of it.
    if (static_cast<std::size_t>(round) >= entries.size()) return false;
    const TRoundEntry& e = entries[static_cast<std::size_t>(round)];
    // At no desk: paired only when it was the pairing's free round. A desk without a black player
    // is a bye known before the round was paired (report files bring them).
    if (e.Opponent == FreeOpponent || e.Opponent == NotPaired) return RoundAbsence(tour, player, round) == abPairingBye;
    return e.Opponent >= 0;
  }
  // Requested byes, withdrawals and late entries.
  return !IsAbsent(tour, player, round);
}

std::int32_t DutchPlannedRounds(const TTour& tour) {
  // Only a number declared for the tournament: a guess from the field would make some round
  // the last one that is not.
  return tour.PlannedRounds;
}

dutch::TColour DutchInitialColour(const TTour& tour) {
  // A draw is replaced by the colour it gave. Only fcBlack yields black, so a draw not yet made
  // reads as white; CreateDutchRound therefore draws before it builds the input.
  const TFirstColour c = tour.FirstColour == fcDrawn ? tour.DrawnColour : tour.FirstColour;
  return c == fcBlack ? dutch::clBlack : dutch::clWhite;
}

std::vector<std::int32_t> DutchPairingNumbers(const TTour& tour) {
  return PairingNumbers(tour);
}

std::vector<std::vector<dutch::TPoints>> DutchVirtualPoints(const TTour& tour, std::int32_t rounds) {
  if (rounds <= 0) return {};
  const std::int32_t n = tour.PlayerCount;
  const std::vector<std::int32_t> numbers = PairingNumbers(tour);
  // The original field in pairing number order.
  std::vector<std::int32_t> original;
  // Late entries whose first round is 0 or less were there from the start and count as original.
  for (std::int32_t p = 0; p < n; ++p)
    if (const TLateEntry* late = LateEntryOf(tour, p); late == nullptr || late->FirstRound <= 0)
      original.push_back(numbers[static_cast<std::size_t>(p)]);
  // The numbers were collected in list order; taking the last one of group A needs them ascending.
  std::sort(original.begin(), original.end());
  // Twice the quarter of the field, rounded up: 10 players give 2 * (13 / 4) = 6, and 5 give 4.
  // The minimum matters for tiny fields: a single player would give 2.
  const std::size_t size = std::min(original.size(), 2 * ((original.size() + 3) / 4));
  // This is the pairing number of group A's last player, not the group's size. With original
  // numbers 1, 3, 4, 5 the size is 2 and the limit is 3, so the late entry numbered 2 falls inside
  // the group.
  const std::int32_t groupA = size == 0 ? 0 : original[size - 1];
  return dutch::BakuVirtualPoints(n, rounds, {tour.Scores[WinScore], tour.Scores[DrawScore], tour.Scores[LoseScore]}, groupA);
}

dutch::TRoundInput DutchInput(const TTour& tour, std::int32_t round, bool keepApart) {
  dutch::TRoundInput in;
  in.TotalRounds = DutchPlannedRounds(tour);
  in.InitialColour = DutchInitialColour(tour);
  in.Scoring = {tour.Scores[WinScore], tour.Scores[DrawScore], tour.Scores[LoseScore]};
  const std::int32_t n = tour.PlayerCount;
  const std::vector<std::int32_t> numbers = PairingNumbers(tour);
  const std::vector<std::vector<dutch::TPoints>> virtualPoints = DutchVirtualPoints(tour, tour.AcceleratedRounds);
  std::vector<std::vector<std::int32_t>> apart;
  // Without keepApart the lists stay empty and no player gets an Apart list; CreateDutchRound uses
  // this to find out why a round failed.
  if (keepApart) apart = MustNotMeetLists(tour, round);
  for (std::int32_t p = 0; p < n; ++p) {
    dutch::TPlayerInput player;
    player.Tpn = numbers[static_cast<std::size_t>(p)];
    // Only rounds before the one being paired go in, so a played round is paired again without
    // knowledge of itself or what followed.
    for (std::int32_t r = 0; r < round; ++r) player.Rounds.push_back(DutchRecord(tour, p, r));
    player.Present = DutchPresent(tour, p, round);
    if (static_cast<std::size_t>(p) < apart.size()) player.Apart = apart[static_cast<std::size_t>(p)];
    // The virtual points are ordered by pairing number, not by list position, hence the step from
    // the number (from 1) to the index.
    if (!virtualPoints.empty()) player.Virtual = virtualPoints[static_cast<std::size_t>(player.Tpn - 1)];
    // One player is added per list position, absent ones included, so an index in the engine's
    // output is directly an index into tour.Players.
    in.Players.push_back(std::move(player));
  }
  return in;
}

namespace {

// The players in the order of the initial ranking: rating, title, then name, the highest first.
std::vector<std::int32_t> InitialOrder(const TTour& tour) {
  const std::int32_t n = std::min(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  auto key = [&](std::int32_t i) {
    // Arrays compare element by element, so the title matters only at equal ratings: an IM with
    // 2400 (2400, 7) goes before an FM with 2400 (2400, 5).
    return std::array<std::int32_t, 2>{PlayerAt(tour, i).Rating, TitleRank(PlayerAt(tour, i).Title)};
  };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return key(a) > key(b); });
  std::vector<std::string> names(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) names[static_cast<std::size_t>(i)] = PlayerAt(tour, i).Name;
  // Walks over the runs of players equal in rating and title, from f up to but not including l,
  // and sorts each run by name. The names stay indexed by player; only the run's part of the order
  // is rearranged.
  for (std::int32_t f = 0; f < n;) {
    std::int32_t l = f + 1;
    while (l < n && key(order[static_cast<std::size_t>(l)]) == key(order[static_cast<std::size_t>(f)])) ++l;
    if (l - f > 1)
      SortStrings(std::span<std::int32_t>(order).subspan(static_cast<std::size_t>(f), static_cast<std::size_t>(l - f)),
                  names, l - f, false);
    f = l;
  }
  return order;
}

} // namespace

// Overwrites every lot with the place in the ranking, after which PairingNumbers gives exactly
// this order.
void DutchInitialRanking(TTour& tour) {
  const std::vector<std::int32_t> order = InitialOrder(tour);
  // The list keeps its order: requested byes, withdrawals and players who must not meet name
  // players by their place in it.
  for (std::size_t k = 0; k < order.size(); ++k) tour.Players[static_cast<std::size_t>(order[k])].Lot = static_cast<std::int32_t>(k) + 1;
}

// Splits the players into settled ones, those joining now and those still to come, merges the
// joiners into the settled by ranking, and renumbers all lots from 1. The settled players keep
// their order among themselves, even where it differs from the ranking.
void DutchNumberLateEntries(TTour& tour, std::int32_t round) {
  const std::int32_t n = std::min(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  std::vector<char> joining(static_cast<std::size_t>(std::max(n, 0)), 0), waiting(joining.size(), 0);
  bool any = false;
  for (const TLateEntry& e : tour.Absences.LateEntries) {
    if (e.Player < 0 || e.Player >= n) continue;
    if (e.FirstRound == round) {
      joining[static_cast<std::size_t>(e.Player)] = 1;
      any = true;
    } else if (e.FirstRound > round) {
      waiting[static_cast<std::size_t>(e.Player)] = 1;
    }
  }
  // With nobody joining, the lots stay exactly as they are.
  if (!any) return;
  const std::vector<std::int32_t> ranking = InitialOrder(tour);
  std::vector<std::size_t> place(joining.size());
  // Turns the ranking round: place[p] is the rank of player p, a smaller one being better.
  for (std::size_t k = 0; k < ranking.size(); ++k) place[static_cast<std::size_t>(ranking[k])] = k;
  std::vector<std::int32_t> byLot(joining.size());
  for (std::int32_t i = 0; i < n; ++i) byLot[static_cast<std::size_t>(i)] = i;
  std::stable_sort(byLot.begin(), byLot.end(),
                   [&](std::int32_t a, std::int32_t b) { return PlayerAt(tour, a).Lot < PlayerAt(tour, b).Lot; });
  std::vector<std::int32_t> settled, joiners, later;
  // Going through the players by lot keeps the settled and the later ones in their present number
  // order. A late entry whose first round has passed is settled.
  for (const std::int32_t p : byLot)
    (joining[static_cast<std::size_t>(p)] ? joiners : waiting[static_cast<std::size_t>(p)] ? later : settled).push_back(p);
  std::sort(joiners.begin(), joiners.end(), [&](std::int32_t a, std::int32_t b) {
    return place[static_cast<std::size_t>(a)] < place[static_cast<std::size_t>(b)];
  });
  // Each joins before the first player, in pairing-number order, whom the ranking puts below it.
  std::vector<std::int32_t> numbered;
  numbered.reserve(byLot.size());
  std::size_t j = 0;
  for (const std::int32_t p : settled) {
    // If the settled players have ranks 0, 3, 1 in number order, a joiner of rank 2 goes in before
    // the 3, giving 0, 2, 3, 1. The first player ranked below decides, whoever follows.
    while (j < joiners.size() && place[static_cast<std::size_t>(joiners[j])] < place[static_cast<std::size_t>(p)])
      numbered.push_back(joiners[j++]);
    numbered.push_back(p);
  }
  // Joiners ranked below every settled player are still left over here and go after them, but
  // before those yet to arrive.
  numbered.insert(numbered.end(), joiners.begin() + static_cast<std::ptrdiff_t>(j), joiners.end());
  numbered.insert(numbered.end(), later.begin(), later.end());
  for (std::size_t k = 0; k < numbered.size(); ++k)
    tour.Players[static_cast<std::size_t>(numbered[k])].Lot = static_cast<std::int32_t>(k) + 1;
}

TFirstColour DutchFirstColourPlayed(const TTour& tour) {
  if (tour.RoundCount <= 0) return fcDrawn;
  const std::vector<std::int32_t> number = PairingNumbers(tour);
  std::vector<std::int32_t> byNumber(number.size());
  // Inverts the numbers so that the players can be visited from pairing number 1 upwards.
  for (std::size_t i = 0; i < number.size(); ++i) byNumber[static_cast<std::size_t>(number[i] - 1)] = static_cast<std::int32_t>(i);
  for (std::size_t k = 0; k < byNumber.size(); ++k) {
    const std::int32_t p = byNumber[k];
    const auto& entries = PlayerAt(tour, p).Entries;
    // A player without a first-round opponent or colour tells nothing; the next number is tried.
    if (entries.empty() || entries[0].Opponent < 0 || entries[0].Colour == 0) continue;
    // Report desks are found by their white player, so a player who had black is looked up through
    // the opponent.
    const std::int32_t white = entries[0].Colour > 0 ? p : entries[0].Opponent;
    const bool colourless = std::any_of(tour.Report.Desks.begin(), tour.Report.Desks.end(), [&](const TReportDesk& d) {
      return d.Round == 0 && d.White == white && d.Colourless;
    });
    if (colourless) continue;
    // Pairing numbers 1, 3, 5, ... take the initial colour.
    return (entries[0].Colour > 0) == (k % 2 == 0) ? fcWhite : fcBlack;
  }
  return fcDrawn;
}

// Lots and the colour draw are settled first, as DutchInput reads both. Rounds, desks and entries
// are written only once the engine has paired the round, so a failed or cancelled attempt adds no
// round.
bool CreateDutchRound(TTour& tour) {
  const std::int32_t r = tour.RoundCount;
  LastPairingStats = {};
  if (r > 0) DutchNumberLateEntries(tour, r);
  if (r == 0) {
    DutchInitialRanking(tour);
    // The colour is drawn only once; a later attempt at round 1 keeps the one already drawn.
    if (tour.FirstColour == fcDrawn && tour.DrawnColour == fcDrawn)
      tour.DrawnColour = RandomGenerator()() % 2 == 0 ? fcWhite : fcBlack;
  }
  // Pending events are handled each time the engine asks, so the cancel flag can change while a
  // long pairing runs.
  const dutch::TCancelHook pump = [] {
    EventPump().ProcessMessages();
    return PairingCancelFlag;
  };
  const dutch::TRoundOutput out = dutch::PairRound(DutchInput(tour, r), pump);
  // The second pairing only chooses the message and is never seated. If it is cancelled, the first
  // status is still psImpossible, which is why the flag is looked at as well as the status.
  if (out.Status != dutch::psPaired) {
    // Whether the players who must not meet are what stands in the way: the same round without them.
    if (out.Status == dutch::psImpossible && RestrictsRound(tour, r) &&
        dutch::PairRound(DutchInput(tour, r, false), pump).Status == dutch::psPaired)
      Warning(Translate("Pairing failed, can not begin next round.") + "\n" +
              Translate("The players who must not meet make the round impossible; without them it could be paired."));
    else
      Warning(Translate(out.Status == dutch::psCancelled || PairingCancelFlag ? "Pairing canceled."
                                                                             : "Pairing failed, can not begin next round."));
    return false;
  }
  tour.RoundCount = r + 1;
  for (std::int32_t p = 0; p < tour.PlayerCount; ++p) {
    auto& entries = tour.Players[static_cast<std::size_t>(p)].Entries;
    entries.resize(static_cast<std::size_t>(tour.RoundCount));
    // Everybody starts with a free round and the pairs overwrite theirs below. The bye and the
    // absent players keep it, and RoundAbsence later tells them apart.
    entries[static_cast<std::size_t>(r)] = {FreeOpponent, 0, 0};
  }
  if (tour.Rounds.size() < static_cast<std::size_t>(tour.RoundCount)) tour.Rounds.resize(static_cast<std::size_t>(tour.RoundCount));
  TRound& round = tour.Rounds[static_cast<std::size_t>(r)];
  // The round's slot may already exist with desks in it; they must not mix with the new ones.
  round.Desks.clear();
  for (const dutch::TPair& pair : out.Pairs) {
    round.Desks.push_back({pair.White, pair.Black, 0, ""});
    tour.Players[static_cast<std::size_t>(pair.White)].Entries[static_cast<std::size_t>(r)] = {pair.Black, 1, 0};
    tour.Players[static_cast<std::size_t>(pair.Black)].Entries[static_cast<std::size_t>(r)] = {pair.White, -1, 0};
  }
  round.DeskCount = static_cast<std::int32_t>(round.Desks.size());
  tour.CurrentRound = r;
  LastPairingStats.Seated = out.Pairs.size();
  return true;
}

// Each round is paired from the rounds as played, not as the rules would have had them, so one
// deviation is not carried into the verdict on later rounds.
std::vector<TPairingDifference> CheckDutchPairings(const TTour& tour, const dutch::TCancelHook& cancel, bool& cancelled) {
  std::vector<TPairingDifference> found;
  cancelled = false;
  for (std::int32_t r = 0; r < tour.RoundCount; ++r) {
    if (cancel && cancel()) {
      cancelled = true;
      break;
    }
    const dutch::TRoundOutput out = dutch::PairRound(DutchInput(tour, r), cancel);
    if (out.Status == dutch::psCancelled) {
      cancelled = true;
      break;
    }
    if (out.Status != dutch::psPaired) {
      found.push_back({r, -1, {}, {}});
      continue;
    }
    std::vector<TPairingDesk> rules;
    for (const dutch::TPair& p : out.Pairs) rules.push_back({p.White, p.Black});
    // The bye becomes a desk too, so that rulesDeskOf also finds the player who gets the free
    // round.
    if (out.Bye >= 0) rules.push_back({out.Bye, FreeOpponent});
    auto rulesDeskOf = [&](std::int32_t player) {
      for (const TPairingDesk& d : rules)
        if (d.White == player || d.Black == player) return d;
      // No desk at all, with White and Black at -1, when the rules leave the player out of the
      // round.
      return TPairingDesk{};
    };
    const TRound& round = tour.Rounds[static_cast<std::size_t>(r)];
    for (std::int32_t d = 0; d < round.DeskCount; ++d) {
      const TDesk& desk = round.Desks[static_cast<std::size_t>(d)];
      if (desk.Black < 0 || desk.Black >= tour.PlayerCount) continue; // a bye, not a pairing
      const TPairingDesk p{desk.White, desk.Black};
      // Desks are equal only with the same colours: if 3 played white against 7 and the rules give
      // 7 white against 3, that is a difference.
      if (std::find(rules.begin(), rules.end(), p) == rules.end()) found.push_back({r, d, p, rulesDeskOf(p.White)});
    }
    // Free rounds are compared through the players' entries, since the loop above passes over
    // desks without a black player.
    for (std::int32_t p = 0; p < tour.PlayerCount; ++p) {
      // Requested byes and other absences drop out here, so only free rounds given by the pairing
      // are held against the rules.
      if (!DutchPresent(tour, p, r)) continue;
      const TRoundEntry& e = PlayerAt(tour, p).Entries[static_cast<std::size_t>(r)];
      if (e.Opponent != FreeOpponent) continue;
      const TPairingDesk free{p, FreeOpponent};
      if (out.Bye != p) found.push_back({r, -1, free, rulesDeskOf(p)});
    }
  }
  return found;
}

// An empty desk, as in a round that cannot be paired, gives an empty text because its White is -1.
// A Black outside the list reads as a free round and is never used as an index.
std::string PairingDeskText(const TTour& tour, const TPairingDesk& desk) {
  if (desk.White < 0 || desk.White >= tour.PlayerCount) return "";
  const std::string& white = PlayerAt(tour, desk.White).Name;
  if (desk.Black == FreeOpponent || desk.Black < 0 || desk.Black >= tour.PlayerCount)
    return white + ": " + Translate("free round");
  return white + " - " + PlayerAt(tour, desk.Black).Name;
}
