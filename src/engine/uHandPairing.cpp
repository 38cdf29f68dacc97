// Changes of a round by hand, with the checks the search would have made.

#include "engine/uHandPairing.h"

#include <algorithm>
#include <cstdlib>

#include "engine/uTour.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

namespace {

std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

bool IsPlayer(const TTour& tour, std::int32_t player) {
  return player >= 0 && player < tour.PlayerCount && Idx(player) < tour.Players.size();
}

const std::string& Name(const TTour& tour, std::int32_t player) {
  return tour.Players[Idx(player)].Name;
}

std::string Number(std::int64_t n) {
  return NumberToText(n, 0, ofDisplay);
}

TRound& RoundOf(TTour& tour, std::int32_t round) {
  return tour.Rounds[Idx(round)];
}
const TRound& RoundOf(const TTour& tour, std::int32_t round) {
  return tour.Rounds[Idx(round)];
}

bool SeatValid(const TTour& tour, std::int32_t round, TSeat s) {
  const TRound& r = RoundOf(tour, round);
  return s.Desk >= 0 && s.Desk < r.DeskCount && Idx(s.Desk) < r.Desks.size() && (s.Side == 0 || s.Side == 1);
}

std::int32_t& SeatPlayer(TRound& r, TSeat s) {
  TDesk& d = r.Desks[Idx(s.Desk)];
  return s.Side == 0 ? d.White : d.Black;
}
std::int32_t SeatPlayer(const TRound& r, TSeat s) {
  const TDesk& d = r.Desks[Idx(s.Desk)];
  return s.Side == 0 ? d.White : d.Black;
}

// The games the colour rules count: against a player, not forfeited.
bool CountsForColour(const TTour& tour, const TRoundEntry& e) {
  return e.Colour != 0 && IsPlayer(tour, e.Opponent) && e.Result != rsWinForfeit && e.Result != rsLossForfeit;
}

// Whether the player may take the colour in the round, by the search's rules: the colour balance
// stays within two, and no third game in a row with one colour (the first round not counted).
bool ColourAllowed(const TTour& tour, std::int32_t player, std::int32_t round, int colour) {
  const auto& entries = tour.Players[Idx(player)].Entries;
  std::int64_t balance = 0;
  for (std::int32_t r = 0; r < round && Idx(r) < entries.size(); ++r)
    if (CountsForColour(tour, entries[Idx(r)])) balance += entries[Idx(r)].Colour;
  if (std::abs(balance + colour) > 2) return false;
  std::int32_t streak = 1;
  for (std::int32_t r = round - 1; r >= 1; --r) {
    const TRoundEntry& e = entries[Idx(r)];
    if (!CountsForColour(tour, e)) continue;
    if (e.Colour != colour) break;
    ++streak;
  }
  return streak <= 2;
}

// The round in which the two met before this round, -1 when they did not.
std::int32_t MetIn(const TTour& tour, std::int32_t a, std::int32_t b, std::int32_t round) {
  const auto& entries = tour.Players[Idx(a)].Entries;
  for (std::int32_t r = 0; r < round && Idx(r) < entries.size(); ++r)
    if (entries[Idx(r)].Opponent == b) return r;
  return -1;
}

// The warnings for a desk as it would be after a change.
void CheckDesk(const TTour& tour, std::int32_t round, std::int32_t white, std::int32_t black,
               THandCheck& check) {
  if (!IsPlayer(tour, white) || !IsPlayer(tour, black)) return;
  if (const std::int32_t met = MetIn(tour, white, black, round); met >= 0)
    check.Warnings.push_back(ReplaceParams(Translate("%1 and %2 met in round %3."),
                                           {Name(tour, white), Name(tour, black), Number(met + 1)}));
  if (MustNotMeet(tour, white, black, round))
    check.Warnings.push_back(
        ReplaceParams(Translate("%1 and %2 must not meet."), {Name(tour, white), Name(tour, black)}));
  if (!ColourAllowed(tour, white, round, 1))
    check.Warnings.push_back(
        ReplaceParams(Translate("White breaks the colour rules for %1."), {Name(tour, white)}));
  if (!ColourAllowed(tour, black, round, -1))
    check.Warnings.push_back(
        ReplaceParams(Translate("Black breaks the colour rules for %1."), {Name(tour, black)}));
}

// Refusal for a player who is not to play in the round.
std::string AbsentRefusal(const TTour& tour, std::int32_t player, std::int32_t round) {
  const TAbsence absence = PlannedAbsence(tour, player, round);
  if (absence == abNone) {
    if (tour.OutBefore(player, round))
      return ReplaceParams(Translate("%1 is out of the tournament."), {Name(tour, player)});
    return {};
  }
  return ReplaceParams(Translate("%1 does not play in round %2:"), {Name(tour, player), Number(round + 1)}) +
         " " + AbsenceResultText(absence) + ".";
}

void SetEntry(TTour& tour, std::int32_t player, std::int32_t round, TRoundEntry entry) {
  if (IsPlayer(tour, player)) tour.Players[Idx(player)].Entries[Idx(round)] = entry;
}

// Writes the entries of a desk from its seats.
void SeatDesk(TTour& tour, std::int32_t round, const TDesk& d) {
  SetEntry(tour, d.White, round, {d.Black, 1, 0});
  SetEntry(tour, d.Black, round, {d.White, -1, 0});
}

// The one player of the round left without an opponent who plays in it, or -1 (none, or several).
std::int32_t FreePlayer(const TTour& tour, std::int32_t round) {
  const std::vector<std::int32_t> free = PlayersWithoutOpponent(tour, round);
  return free.size() == 1 ? free.front() : -1;
}

} // namespace

std::string THandCheck::Question() const {
  std::string text;
  for (const std::string& w : Warnings) text += w + "\n";
  return text + Translate("Change the pairing anyway?");
}

std::string HandPairingRefusal(const TTour& tour, std::int32_t round) {
  if (round < 0 || round >= tour.RoundCount || Idx(round) >= tour.Rounds.size())
    return Translate("Only a paired round can be paired by hand.");
  if (tour.TourType == ttEvery)
    return Translate("The rounds of a round robin are made together; they cannot be paired by hand.");
  if (round != tour.RoundCount - 1) return Translate("Only the last round can be paired by hand.");
  const TRound& r = RoundOf(tour, round);
  for (std::int32_t d = 0; d < r.DeskCount && Idx(d) < r.Desks.size(); ++d)
    if (r.Desks[Idx(d)].Result != rsNone)
      return Translate("The round has results; it can no longer be paired by hand.");
  return {};
}

std::vector<std::int32_t> PlayersWithoutOpponent(const TTour& tour, std::int32_t round) {
  std::vector<std::int32_t> players;
  if (round < 0 || round >= tour.RoundCount) return players;
  const std::int32_t count = std::min(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    const auto& entries = tour.Players[Idx(i)].Entries;
    if (Idx(round) < entries.size() && entries[Idx(round)].Opponent == FreeOpponent &&
        !IsAbsent(tour, i, round) && !tour.OutBefore(i, round))
      players.push_back(i);
  }
  return players;
}

TSeat SeatOf(const TTour& tour, std::int32_t round, std::int32_t player) {
  if (round >= 0 && round < tour.RoundCount && Idx(round) < tour.Rounds.size()) {
    const TRound& r = RoundOf(tour, round);
    for (std::int32_t d = 0; d < r.DeskCount && Idx(d) < r.Desks.size(); ++d) {
      if (r.Desks[Idx(d)].White == player) return {d, 0};
      if (r.Desks[Idx(d)].Black == player) return {d, 1};
    }
  }
  return {-1, 0};
}

THandCheck CheckExchange(const TTour& tour, std::int32_t round, TSeat a, TSeat b) {
  THandCheck check;
  check.Refusal = HandPairingRefusal(tour, round);
  if (!check.Allowed()) return check;
  if (!SeatValid(tour, round, a) || !SeatValid(tour, round, b) || (a.Desk == b.Desk && a.Side == b.Side)) {
    check.Refusal = Translate("Choose two different seats.");
    return check;
  }
  const TRound& r = RoundOf(tour, round);
  if (SeatPlayer(r, a) < 0 || SeatPlayer(r, b) < 0) {
    check.Refusal = Translate("A seat without a player cannot be exchanged.");
    return check;
  }
  TRound changed = r;
  std::swap(SeatPlayer(changed, a), SeatPlayer(changed, b));
  for (std::int32_t desk : {a.Desk, b.Desk}) {
    const TDesk& d = changed.Desks[Idx(desk)];
    CheckDesk(tour, round, d.White, d.Black, check);
    if (a.Desk == b.Desk) break;
  }
  return check;
}

void Exchange(TTour& tour, std::int32_t round, TSeat a, TSeat b) {
  TRound& r = RoundOf(tour, round);
  std::swap(SeatPlayer(r, a), SeatPlayer(r, b));
  SeatDesk(tour, round, r.Desks[Idx(a.Desk)]);
  if (b.Desk != a.Desk) SeatDesk(tour, round, r.Desks[Idx(b.Desk)]);
}

THandCheck CheckPairByHand(const TTour& tour, std::int32_t round, std::int32_t white, std::int32_t black) {
  THandCheck check;
  check.Refusal = HandPairingRefusal(tour, round);
  if (!check.Allowed()) return check;
  if (!IsPlayer(tour, white) || !IsPlayer(tour, black) || white == black) {
    check.Refusal = Translate("Choose two different players.");
    return check;
  }
  for (std::int32_t p : {white, black}) {
    if (SeatOf(tour, round, p).Desk >= 0) {
      check.Refusal = ReplaceParams(Translate("%1 sits at desk %2 already."),
                                    {Name(tour, p), Number(SeatOf(tour, round, p).Desk + 1)});
      return check;
    }
    check.Refusal = AbsentRefusal(tour, p, round);
    if (!check.Allowed()) return check;
  }
  CheckDesk(tour, round, white, black, check);
  return check;
}

void PairByHand(TTour& tour, std::int32_t round, std::int32_t white, std::int32_t black) {
  TRound& r = RoundOf(tour, round);
  if (r.Desks.size() > Idx(r.DeskCount)) r.Desks.resize(Idx(r.DeskCount));
  r.Desks.push_back({white, black, rsNone, ""});
  ++r.DeskCount;
  SeatDesk(tour, round, r.Desks.back());
}

THandCheck CheckTakeApart(const TTour& tour, std::int32_t round, std::int32_t desk) {
  THandCheck check;
  check.Refusal = HandPairingRefusal(tour, round);
  if (check.Allowed() && !SeatValid(tour, round, {desk, 0})) check.Refusal = Translate("Choose a desk.");
  return check;
}

void TakeApart(TTour& tour, std::int32_t round, std::int32_t desk) {
  TRound& r = RoundOf(tour, round);
  const TDesk d = r.Desks[Idx(desk)];
  SetEntry(tour, d.White, round, {FreeOpponent, 0, 0});
  SetEntry(tour, d.Black, round, {FreeOpponent, 0, 0});
  r.Desks.erase(r.Desks.begin() + desk);
  --r.DeskCount;
}

THandCheck CheckMoveToFree(const TTour& tour, std::int32_t round, std::int32_t player) {
  THandCheck check;
  check.Refusal = HandPairingRefusal(tour, round);
  if (!check.Allowed()) return check;
  const TSeat seat = IsPlayer(tour, player) ? SeatOf(tour, round, player) : TSeat{-1, 0};
  if (seat.Desk < 0) {
    check.Refusal = IsPlayer(tour, player)
                        ? ReplaceParams(Translate("%1 sits at no desk."), {Name(tour, player)})
                        : Translate("Choose a player.");
    return check;
  }
  if (const std::int32_t free = FreePlayer(tour, round); free >= 0) {
    TDesk d = RoundOf(tour, round).Desks[Idx(seat.Desk)];
    (seat.Side == 0 ? d.White : d.Black) = free;
    CheckDesk(tour, round, d.White, d.Black, check);
  }
  return check;
}

void MoveToFree(TTour& tour, std::int32_t round, std::int32_t player) {
  const TSeat seat = SeatOf(tour, round, player);
  const std::int32_t free = FreePlayer(tour, round);
  if (free < 0) {
    TakeApart(tour, round, seat.Desk);
    return;
  }
  TRound& r = RoundOf(tour, round);
  SeatPlayer(r, seat) = free;
  SetEntry(tour, player, round, {FreeOpponent, 0, 0});
  SeatDesk(tour, round, r.Desks[Idx(seat.Desk)]);
}
