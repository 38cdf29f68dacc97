// The records of who misses which round, and the kind of every round a player spends at no desk.

#include "engine/uAbsences.h"

#include <algorithm>

#include "engine/uTour.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

const char* const ByeKindNames[ByeKindCount] = {"zero", "half", "full"};
const char* const MissedPointsNames[MissedPointsCount] = {"zero", "half", "free"};

namespace {

// A negative index would turn into a huge one here, so callers test for negatives before
// converting.
std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

// Both the count and the vector's real size are tested, so a true result makes indexing Players
// valid even when the two disagree.
bool IsPlayer(const TTour& tour, std::int32_t player) {
  return player >= 0 && player < tour.PlayerCount && Idx(player) < tour.Players.size();
}

// Works for invalid indexes as well, so refusals can name a player who does not exist: index 4
// without a player gives "#5".
std::string Name(const TTour& tour, std::int32_t player) {
  return IsPlayer(tour, player) ? tour.Players[Idx(player)].Name : "#" + std::to_string(player + 1);
}

// Rounds are zero-based inside and one-based in texts. Widening before the addition keeps the
// largest 32-bit round from overflowing.
std::string RoundNumber(std::int32_t round) {
  return NumberToText(static_cast<std::int64_t>(round) + 1, 0, ofDisplay);
}

std::string Refusal(const std::string& translated, const std::vector<std::string>& params) {
  return ReplaceParams(translated, params);
}

// The desk the player sits at in a paired round, -1 for none.
std::int32_t DeskOf(const TTour& tour, std::int32_t player, std::int32_t round) {
  // A round that is not paired yet has no desks, so it gives -1 just like a paired round the
  // player sits out. The functions that record absences rely on this to accept future rounds.
  if (round < 0 || round >= tour.RoundCount || Idx(round) >= tour.Rounds.size()) return -1;
  const TRound& r = tour.Rounds[Idx(round)];
  for (std::int32_t d = 0; d < r.DeskCount && Idx(d) < r.Desks.size(); ++d)
    if (r.Desks[Idx(d)].White == player || r.Desks[Idx(d)].Black == player) return d;
  return -1;
}

// Reads the player's own round entries, not the desk list that DeskOf searches. An entry counts as
// a desk unless its opponent is one of the two special values.
bool AtDesk(const TTour& tour, std::int32_t player, std::int32_t round) {
  if (!IsPlayer(tour, player) || round < 0 || round >= tour.RoundCount) return false;
  const auto& entries = tour.Players[Idx(player)].Entries;
  if (Idx(round) >= entries.size()) return false;
  const std::int32_t o = entries[Idx(round)].Opponent;
  return o != FreeOpponent && o != NotPaired;
}

// Binary search for one player's withdrawals, which needs the list sorted by player. Only Player
// is compared, so the zeros in the probe do not matter. Without a match the range is empty but
// sits where the player's records belong, which Withdraw uses to insert. It is a template so that
// const and mutable lists both work.
template <class V> auto WithdrawalsOf(V& withdrawals, std::int32_t player) {
  return std::equal_range(withdrawals.begin(), withdrawals.end(), TWithdrawal{player, 0, 0},
                          [](const TWithdrawal& a, const TWithdrawal& b) { return a.Player < b.Player; });
}

// Both ends of a withdrawal are included. The pointer refers into the list and is valid only until
// the list changes.
const TWithdrawal* WithdrawalFor(const TTour& tour, std::int32_t player, std::int32_t round) {
  auto [first, last] = WithdrawalsOf(tour.Absences.Withdrawals, player);
  for (auto it = first; it != last; ++it)
    if (it->From <= round && round <= it->To) return &*it;
  return nullptr;
}

} // namespace

// Needs LateEntries sorted by player with one record each, as SetLateEntry and SortAbsences leave
// them. The pointer is valid until that list changes.
const TLateEntry* LateEntryOf(const TTour& tour, std::int32_t player) {
  const auto& late = tour.Absences.LateEntries;
  auto it = std::lower_bound(late.begin(), late.end(), player,
                             [](const TLateEntry& e, std::int32_t p) { return e.Player < p; });
  return it != late.end() && it->Player == player ? &*it : nullptr;
}

// Needs the byes sorted by player, then round. The kind in the search probe is a filler that the
// comparison ignores.
const TRequestedBye* ByeOf(const TTour& tour, std::int32_t player, std::int32_t round) {
  const auto& byes = tour.Absences.Byes;
  auto it = std::lower_bound(byes.begin(), byes.end(), TRequestedBye{player, round, bkZero},
                             [](const TRequestedBye& a, const TRequestedBye& b) {
                               return a.Player != b.Player ? a.Player < b.Player : a.Round < b.Round;
                             });
  return it != byes.end() && it->Player == player && it->Round == round ? &*it : nullptr;
}

// Looks only at the records, not at the pairing. The order of the tests is the precedence where
// records overlap: late entry, then bye, then withdrawal.
TAbsence PlannedAbsence(const TTour& tour, std::int32_t player, std::int32_t round) {
  const TAbsences& a = tour.Absences;
  if (a.Empty()) return abNone;
  // FirstRound is the first round played: with 3, rounds 0 to 2 are missed and round 3 is not. The
  // addition needs the late kinds in TAbsence to stay consecutive and in the order of
  // TMissedPoints.
  if (const TLateEntry* late = LateEntryOf(tour, player); late && round < late->FirstRound)
    return static_cast<TAbsence>(static_cast<int>(abLateZero) + static_cast<int>(late->Missed));
  // The same arithmetic ties the bye kinds in TAbsence to the order of TByeKind; reordering either
  // enum alone would give wrong kinds.
  if (const TRequestedBye* bye = ByeOf(tour, player, round))
    return static_cast<TAbsence>(static_cast<int>(abZeroBye) + static_cast<int>(bye->Kind));
  if (WithdrawalFor(tour, player, round)) return abWithdrawn;
  return abNone;
}

bool IsAbsent(const TTour& tour, std::int32_t player, std::int32_t round) {
  return PlannedAbsence(tour, player, round) != abNone;
}

// What was really paired outranks the records: a player at a desk is not absent even if a bye is
// recorded. A record in turn outranks the free-opponent entry, so such an entry counts as a
// pairing bye only when nothing was planned.
TAbsence RoundAbsence(const TTour& tour, std::int32_t player, std::int32_t round) {
  if (AtDesk(tour, player, round)) return abNone;
  const TAbsence planned = PlannedAbsence(tour, player, round);
  if (planned != abNone) return planned;
  if (round >= 0 && round < tour.RoundCount && IsPlayer(tour, player)) {
    const auto& entries = tour.Players[Idx(player)].Entries;
    if (Idx(round) < entries.size() && entries[Idx(round)].Opponent == FreeOpponent) return abPairingBye;
  }
  return abNone;
}

// Points come from the tournament's own score table, so a free round and a full bye can be worth
// different amounts. Zero byes, late entries with zero points, withdrawals and no absence all end
// in the default and score 0.
std::int32_t AbsencePoints(const TTour& tour, TAbsence absence) {
  switch (absence) {
  case abPairingBye:
  case abLateFree:
    return tour.Scores[FreeRoundScore];
  case abHalfBye:
  case abLateHalf:
    return tour.Scores[DrawScore];
  case abFullBye:
    return tour.Scores[WinScore];
  default:
    return 0;
  }
}

// Several kinds share a letter, so the code cannot be turned back into the kind. Withdrawals fall
// under 'Z' with the zero-point absences.
char AbsenceCode(TAbsence absence) {
  switch (absence) {
  case abNone:
    return ' ';
  case abPairingBye:
    return 'U';
  case abFullBye:
  case abLateFree:
    return 'F';
  case abHalfBye:
  case abLateHalf:
    return 'H';
  default:
    return 'Z';
  }
}

// The grouping differs from AbsenceCode: a late entry with free points shares its text with the
// pairing bye here, not with the full bye, and a withdrawal has its own text.
std::string AbsenceText(TAbsence absence) {
  switch (absence) {
  case abNone:
    return {};
  case abPairingBye:
  case abLateFree:
    return "F";
  case abWithdrawn:
    return Translate("wd");
  case abFullBye:
    return Translate("1 bye");
  case abHalfBye:
  case abLateHalf:
    return Translate("½ bye");
  default:
    return Translate("0 bye");
  }
}

std::string AbsenceResultText(TAbsence absence) {
  switch (absence) {
  case abPairingBye:
  case abLateFree:
    return Translate("Free");
  case abWithdrawn:
    return Translate("Withdrawn");
  default:
    return AbsenceText(absence);
  }
}

// Counts only withdrawals without an end, and includes one that starts in the very next round: for
// round 4, a start at 5 gives true and a start at 6 gives false.
bool WithdrawnAfter(const TTour& tour, std::int32_t player, std::int32_t round) {
  const std::int32_t from = WithdrawnFrom(tour, player);
  return from >= 0 && from <= round + 1;
}

// Withdrawals with a last round are skipped, since the player comes back after them; -1 means
// there is no open one.
std::int32_t WithdrawnFrom(const TTour& tour, std::int32_t player) {
  auto [first, last] = WithdrawalsOf(tour.Absences.Withdrawals, player);
  for (auto it = first; it != last; ++it)
    if (it->To == OpenEnd) return it->From;
  return -1;
}

// Returns an empty string on success and otherwise the translated reason, with nothing changed.
// Rounds beyond the paired ones are accepted. Refusing rounds already covered by a late entry or a
// withdrawal keeps the records from overlapping.
std::string RequestBye(TTour& tour, std::int32_t player, std::int32_t round, TByeKind kind) {
  if (!IsPlayer(tour, player)) return Refusal(Translate("There is no player %1."), {Name(tour, player)});
  if (round < 0) return Refusal(Translate("There is no round %1."), {RoundNumber(round)});
  if (const std::int32_t desk = DeskOf(tour, player, round); desk >= 0)
    return Refusal(Translate("%1 plays at desk %2 of round %3."),
                   {Name(tour, player), NumberToText(desk + 1, 0, ofDisplay), RoundNumber(round)});
  if (const TLateEntry* late = LateEntryOf(tour, player); late && round < late->FirstRound)
    return Refusal(Translate("%1 joined the tournament in round %2."),
                   {Name(tour, player), RoundNumber(late->FirstRound)});
  if (WithdrawalFor(tour, player, round))
    return Refusal(Translate("%1 is withdrawn from round %2."), {Name(tour, player), RoundNumber(round)});
  auto& byes = tour.Absences.Byes;
  const TRequestedBye bye{player, round, kind};
  // The insertion point keeps the order by player and round that ByeOf searches by. A second
  // request for the same round replaces the kind instead of adding a duplicate.
  auto it =
      std::lower_bound(byes.begin(), byes.end(), bye, [](const TRequestedBye& a, const TRequestedBye& b) {
        return a.Player != b.Player ? a.Player < b.Player : a.Round < b.Round;
      });
  if (it != byes.end() && it->Player == player && it->Round == round)
    it->Kind = kind;
  else
    byes.insert(it, bye);
  return {};
}

std::string RemoveBye(TTour& tour, std::int32_t player, std::int32_t round) {
  const TRequestedBye* bye = ByeOf(tour, player, round);
  if (!bye) return Refusal(Translate("%1 has no bye in round %2."), {Name(tour, player), RoundNumber(round)});
  auto& byes = tour.Absences.Byes;
  // ByeOf's pointer refers into this same vector, so its distance from data() is the index to
  // erase; the list must not change between the two.
  byes.erase(byes.begin() + (bye - byes.data()));
  return {};
}

// Withdraws for the rounds from..to, both included, where to may be OpenEnd. Like RequestBye it
// returns an empty string or the reason for refusing, and all checks run before the first change.
std::string Withdraw(TTour& tour, std::int32_t player, std::int32_t from, std::int32_t to) {
  if (!IsPlayer(tour, player)) return Refusal(Translate("There is no player %1."), {Name(tour, player)});
  if (from < 0 || to < from)
    return Refusal(Translate("There is no round %1."), {RoundNumber(from < 0 ? from : to)});
  // Stopping at RoundCount keeps an open end from being counted through; later rounds have no
  // desks to clash with.
  for (std::int32_t r = from; r < tour.RoundCount && r <= to; ++r)
    if (const std::int32_t desk = DeskOf(tour, player, r); desk >= 0)
      return Refusal(Translate("%1 plays at desk %2 of round %3."),
                     {Name(tour, player), NumberToText(desk + 1, 0, ofDisplay), RoundNumber(r)});
  auto& list = tour.Absences.Withdrawals;
  {
    auto [first, last] = WithdrawalsOf(list, player);
    // Refused only when one withdrawal already covers the whole request. A partial overlap goes on
    // and extends the existing one.
    for (auto it = first; it != last; ++it)
      if (it->From <= from && to <= it->To)
        return Refusal(Translate("%1 is withdrawn from round %2."), {Name(tour, player), RoundNumber(from)});
  }
  // The new rounds absorb every withdrawal they overlap or touch.
  TWithdrawal merged{player, from, to};
  auto [first, last] = WithdrawalsOf(list, player);
  std::vector<TWithdrawal> kept;
  for (auto it = first; it != last; ++it) {
    // The + 1 makes adjacent ranges join: stored 2..4 and new 5..7 become 2..7, while stored 1..3
    // stays apart. OpenEnd is tested first so that nothing is added to it, and it must compare
    // above every real round for the max below to keep an open end open.
    const bool joins = it->From <= (merged.To == OpenEnd ? OpenEnd : merged.To + 1) &&
                       merged.From <= (it->To == OpenEnd ? OpenEnd : it->To + 1);
    if (joins) {
      merged.From = std::min(merged.From, it->From);
      merged.To = std::max(merged.To, it->To);
    } else {
      kept.push_back(*it);
    }
  }
  kept.push_back(merged);
  // The merged range was appended last, so sorting by start puts it back among the ranges that
  // were kept.
  std::sort(kept.begin(), kept.end(),
            [](const TWithdrawal& a, const TWithdrawal& b) { return a.From < b.From; });
  // The erase ends the use of first and last, so the position is carried on as an offset.
  // Inserting there keeps the whole list ordered by player.
  const auto at = list.erase(first, last) - list.begin();
  list.insert(list.begin() + at, kept.begin(), kept.end());
  auto& byes = tour.Absences.Byes;
  // Byes inside the withdrawn rounds must go, because PlannedAbsence tests byes first and would
  // report them instead of the withdrawal.
  byes.erase(std::remove_if(byes.begin(), byes.end(),
                            [&](const TRequestedBye& b) {
                              return b.Player == player && b.Round >= from && b.Round <= to;
                            }),
             byes.end());
  return {};
}

// Ends the player's withdrawals from the given round on, later separate ones included. Byes that
// Withdraw removed do not come back.
std::string Reinstate(TTour& tour, std::int32_t player, std::int32_t from) {
  if (!IsPlayer(tour, player)) return Refusal(Translate("There is no player %1."), {Name(tour, player)});
  // Rounds already paired keep their record of absence. A negative round is raised to 0 only for
  // the message.
  if (from < tour.RoundCount)
    return Refusal(Translate("Round %1 is paired already; %2 can be reinstated for a later round."),
                   {RoundNumber(std::max(from, 0)), Name(tour, player)});
  auto& list = tour.Absences.Withdrawals;
  auto [first, last] = WithdrawalsOf(list, player);
  std::vector<TWithdrawal> kept;
  bool any = false;
  for (auto it = first; it != last; ++it) {
    // With from = 5, a withdrawal 1..3 stays whole, 2..OpenEnd is cut to 2..4, and 6..8
    // disappears. The records are visited in order of their start, so kept needs no sorting.
    if (it->To < from) {
      kept.push_back(*it);
      continue;
    }
    any = true;
    if (it->From < from) kept.push_back({player, it->From, from - 1});
  }
  if (!any)
    return Refusal(Translate("%1 is not withdrawn from round %2 on."),
                   {Name(tour, player), RoundNumber(from)});
  const auto at = list.erase(first, last) - list.begin();
  list.insert(list.begin() + at, kept.begin(), kept.end());
  return {};
}

// A first round of 0 or less means the player was there from the start, so the record is removed.
// Otherwise the one record per player is replaced or inserted at its sorted place. The player
// index is not checked here.
void SetLateEntry(TTour& tour, std::int32_t player, std::int32_t firstRound, TMissedPoints missed) {
  auto& late = tour.Absences.LateEntries;
  auto it = std::lower_bound(late.begin(), late.end(), player,
                             [](const TLateEntry& e, std::int32_t p) { return e.Player < p; });
  const bool present = it != late.end() && it->Player == player;
  if (firstRound <= 0) {
    if (present) late.erase(it);
    return;
  }
  if (present)
    *it = {player, firstRound, missed};
  else
    late.insert(it, {player, firstRound, missed});
}

// Establishes the order and uniqueness that the binary searches above depend on; call it after
// filling or changing the lists directly.
void SortAbsences(TAbsences& a) {
  // The sort must be stable: unique keeps the first of equal records, and that has to be the one
  // that came first before sorting.
  std::stable_sort(a.Byes.begin(), a.Byes.end(), [](const TRequestedBye& x, const TRequestedBye& y) {
    return x.Player != y.Player ? x.Player < y.Player : x.Round < y.Round;
  });
  // The first record of a player and round stands, as the first key of a settings file does.
  a.Byes.erase(std::unique(a.Byes.begin(), a.Byes.end(),
                           [](const TRequestedBye& x, const TRequestedBye& y) {
                             return x.Player == y.Player && x.Round == y.Round;
                           }),
               a.Byes.end());
  std::sort(a.Withdrawals.begin(), a.Withdrawals.end(), [](const TWithdrawal& x, const TWithdrawal& y) {
    return x.Player != y.Player ? x.Player < y.Player : x.From < y.From;
  });
  std::vector<TWithdrawal> merged;
  for (const TWithdrawal& w : a.Withdrawals) {
    // After sorting, a range can only join the last one merged. 1..3 and 4..6 become 1..6, while
    // 1..3 and 5..6 stay separate. The max matters for nested ranges: 1..8 followed by 2..3 must
    // still end at 8.
    if (!merged.empty() && merged.back().Player == w.Player &&
        (merged.back().To == OpenEnd || w.From <= merged.back().To + 1)) {
      merged.back().To = std::max(merged.back().To, w.To);
      continue;
    }
    merged.push_back(w);
  }
  a.Withdrawals = std::move(merged);
  // Stable again, so that the first late entry listed for a player is the one that stays.
  std::stable_sort(a.LateEntries.begin(), a.LateEntries.end(),
                   [](const TLateEntry& x, const TLateEntry& y) { return x.Player < y.Player; });
  a.LateEntries.erase(
      std::unique(a.LateEntries.begin(), a.LateEntries.end(),
                  [](const TLateEntry& x, const TLateEntry& y) { return x.Player == y.Player; }),
      a.LateEntries.end());
}

// newIndex maps old player indexes to new ones, a negative value meaning the player is gone. With
// {1, -1, 0}, records of player 0 move to 1, those of player 1 are dropped and those of player 2
// move to 0. Records whose player lies outside the map are left alone.
void RenumberAbsences(TAbsences& a, const std::vector<std::int32_t>& newIndex) {
  auto renumber = [&](auto& list) {
    std::erase_if(list, [&](auto& record) {
      if (record.Player < 0 || Idx(record.Player) >= newIndex.size()) return false;
      record.Player = newIndex[Idx(record.Player)];
      return record.Player < 0;
    });
  };
  renumber(a.Byes);
  renumber(a.Withdrawals);
  renumber(a.LateEntries);
  // The new numbers can break the order by player, so the lists are sorted again before the next
  // lookup.
  SortAbsences(a);
}

// Adjusts late entries to a tournament cut to count rounds: with count 3, a first round of 5
// becomes 3. With count 0 or less all late entries fall to 0 or below and are removed. Byes and
// withdrawals are not touched.
void TruncateAbsences(TAbsences& a, std::int32_t count) {
  for (TLateEntry& late : a.LateEntries) late.FirstRound = std::min(late.FirstRound, std::max(count, 0));
  std::erase_if(a.LateEntries, [](const TLateEntry& late) { return late.FirstRound <= 0; });
}

// Lists contradictions between records and pairings without changing anything; an empty result
// means none were found. Unlike the request functions, it has to cope with records whose player
// does not exist.
std::vector<std::string> AbsenceProblems(const TTour& tour) {
  std::vector<std::string> problems;
  const TAbsences& a = tour.Absences;
  // Widened before adding 1, since this index has failed the player check and could be any 32-bit
  // value.
  auto missing = [&](std::int32_t player, const std::string& what) {
    problems.push_back(Refusal(what, {"#" + std::to_string(static_cast<std::int64_t>(player) + 1)}));
  };
  for (const TRequestedBye& bye : a.Byes) {
    if (!IsPlayer(tour, bye.Player)) {
      missing(bye.Player, Translate("A bye names player %1, who does not exist."));
    } else if (const std::int32_t desk = DeskOf(tour, bye.Player, bye.Round); desk >= 0) {
      problems.push_back(
          Refusal(Translate("%1 has a bye in round %2 but plays at desk %3."),
                  {Name(tour, bye.Player), RoundNumber(bye.Round), NumberToText(desk + 1, 0, ofDisplay)}));
    }
  }
  for (const TWithdrawal& w : a.Withdrawals) {
    if (!IsPlayer(tour, w.Player)) {
      missing(w.Player, Translate("A withdrawal names player %1, who does not exist."));
      continue;
    }
    // Runs backwards from the last paired round, so the message names the latest round played
    // despite the withdrawal, and an open end needs no special case. The break limits it to one
    // message per withdrawal.
    for (std::int32_t r = tour.RoundCount - 1; r >= w.From; --r)
      if (r <= w.To && DeskOf(tour, w.Player, r) >= 0) {
        problems.push_back(Refusal(Translate("%1 is withdrawn from round %2 but plays in round %3."),
                                   {Name(tour, w.Player), RoundNumber(w.From), RoundNumber(r)}));
        break;
      }
  }
  for (const TLateEntry& late : a.LateEntries) {
    if (!IsPlayer(tour, late.Player)) {
      missing(late.Player, Translate("A late entry names player %1, who does not exist."));
      continue;
    }
    // Runs forwards, so the message names the earliest round played before the stated entry, again
    // once per record.
    for (std::int32_t r = 0; r < late.FirstRound && r < tour.RoundCount; ++r)
      if (DeskOf(tour, late.Player, r) >= 0) {
        problems.push_back(Refusal(Translate("%1 joined the tournament in round %2 but plays in round %3."),
                                   {Name(tour, late.Player), RoundNumber(late.FirstRound), RoundNumber(r)}));
        break;
      }
  }
  return problems;
}
