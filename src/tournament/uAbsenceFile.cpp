/*
 * Saves a tournament's requested byes, withdrawals, late entries and pairs that must not meet in
 * an ini file and loads them again. In each of the four sections a key is a player's number and
 * its value lists that player's items, separated by blanks. Rounds count from 1 in the file and
 * from 0 in memory. Saving replaces the sections and joins only neighbouring records, so each list
 * must hold a player's records together. Loading empties the records first, warns of what it
 * cannot read and goes on, and sorts last.
 */
#include "tournament/uAbsenceFile.h"

#include <charconv>
#include <string_view>

#include "engine/uTour.h"
#include "storage/uDIniFile.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"

namespace {

constexpr std::string_view MainSection = "Main", ByesSection = "Byes", WithdrawalsSection = "Withdrawals",
                           LateSection = "LateEntries", ApartSection = "MustNotMeet";

// A whole number from 0 up, nothing else in the text.
bool Number(std::string_view text, std::int32_t& value) {
  // from_chars accepts a minus sign by itself, so "-0" would pass without this test.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached as well: "12x" is refused, but value already holds 12 by then. Callers
  // must not use value after false.
  return ec == std::errc() && end == text.data() + text.size();
}

// A round as the file counts it (from 1), as the engine counts it (from 0).
bool Round(std::string_view text, std::int32_t& round) {
  // Refusing 0 keeps the engine's round from becoming -1. The text "1" gives round 0.
  if (!Number(text, round) || round < 1 || round == OpenEnd) return false;
  --round;
  return true;
}

template <std::size_t N>
bool Named(std::string_view text, const char* const (&names)[N], std::uint8_t& value) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) {
      // The position in names is the result, so the order of a name array has to match the numbers
      // of its enumeration.
      value = static_cast<std::uint8_t>(i);
      return true;
    }
  return false;
}

// "<round>:<name>", the name one of names.
template <std::size_t N>
bool RoundAndName(std::string_view text, const char* const (&names)[N], std::int32_t& round,
                  std::uint8_t& value) {
  const std::size_t colon = text.find(':');
  return colon != std::string_view::npos && Round(text.substr(0, colon), round) &&
         Named(text.substr(colon + 1), names, value);
}

// The same, into a round and a kind that are changed only when the whole text reads.
template <class TKind, std::size_t N>
bool RoundAndKind(std::string_view text, const char* const (&names)[N], std::int32_t& round, TKind& kind) {
  // Locals are needed because Round has stored its number before the name turns out to be unknown.
  std::int32_t r = 0;
  std::uint8_t value = 0;
  if (!RoundAndName(text, names, r, value)) return false;
  round = r;
  kind = static_cast<TKind>(value);
  return true;
}

// The items are views into value, which must outlive them. Runs of blanks and blanks at either end
// give no empty items.
std::vector<std::string_view> Items(std::string_view value) {
  std::vector<std::string_view> items;
  std::size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && value[pos] == ' ') ++pos;
    const std::size_t end = std::min(value.find(' ', pos), value.size());
    if (end > pos) items.push_back(value.substr(pos, end - pos));
    pos = end;
  }
  return items;
}

void Unreadable(const TDIniFile& ini, std::string_view section, std::string_view key,
                std::string_view value) {
  Warning(Translate("Value %1 of %2 in file %3 cannot be read; it is left out."),
          {std::string(value), "[" + std::string(section) + "] " + std::string(key), ini.FileName});
}

std::string RoundText(std::int32_t round) {
  // Widened before adding, so that even the largest int32 cannot overflow.
  return std::to_string(static_cast<std::int64_t>(round) + 1);
}

// The keys of a section in the order of the players, each value the items of one player.
template <class F>
void WriteByPlayer(TDIniFile& ini, std::string_view section, const std::vector<std::int32_t>& players,
                   F item) {
  // Erasing first removes the keys of players who no longer have a record.
  ini.EraseSection(section);
  std::string value;
  for (std::size_t i = 0; i < players.size(); ++i) {
    value += value.empty() ? "" : " ";
    value += item(i);
    // A key is written when the player's run ends. Players 4, 4, 7 give key 4 with two items and
    // key 7 with one; in the order 4, 7, 4 the key 4 would be written twice, each time with only
    // part of its items. The first test guards the access to i + 1.
    if (i + 1 == players.size() || players[i + 1] != players[i]) {
      ini.WriteString(section, std::to_string(players[i]), value);
      value.clear();
    }
  }
}

template <class F> void ReadByPlayer(TDIniFile& ini, std::string_view section, F item) {
  const std::int32_t s = ini.SectionIndex(section);
  if (s < 0) return;
  // The views made by Items point into this copy, so they stay valid whatever happens to ini
  // during the loop.
  const TIniSection copy = ini.Sections()[static_cast<std::size_t>(s)];
  for (const TStringPair& key : copy.Keys) {
    std::int32_t player = 0;
    if (!Number(key.Name, player)) {
      Unreadable(ini, section, key.Name, key.Value);
      continue;
    }
    // Items stand alone: one that cannot be read is reported and the player's others are still
    // taken.
    for (std::string_view text : Items(key.Value))
      if (!item(player, text)) Unreadable(ini, section, key.Name, text);
  }
}

void Save(TDIniFile& ini, const TTour& tour) {
  // A count of 0 is stored as no key at all, and a key left from an earlier save has to go.
  if (tour.MustNotMeet.SameClubRounds > 0)
    ini.WriteInteger(MainSection, "AvoidSameClub", tour.MustNotMeet.SameClubRounds);
  else
    ini.DeleteKey(MainSection, "AvoidSameClub");
  const TAbsences& a = tour.Absences;
  // Runs parallel to the list being written: index i means the same record in both, which is what
  // the item functions rely on.
  std::vector<std::int32_t> players;
  for (const TRequestedBye& bye : a.Byes) players.push_back(bye.Player);
  WriteByPlayer(ini, ByesSection, players, [&](std::size_t i) { return ByeItem(a.Byes[i]); });
  players.clear();
  for (const TWithdrawal& w : a.Withdrawals) players.push_back(w.Player);
  WriteByPlayer(ini, WithdrawalsSection, players, [&](std::size_t i) { return WithdrawalItem(a.Withdrawals[i]); });
  players.clear();
  for (const TLateEntry& late : a.LateEntries) players.push_back(late.Player);
  WriteByPlayer(ini, LateSection, players, [&](std::size_t i) { return LateEntryItem(a.LateEntries[i]); });
  players.clear();
  // A pair is stored once, under its First player, with Second as a bare number.
  for (const TForbiddenPair& pair : tour.MustNotMeet.Pairs) players.push_back(pair.First);
  WriteByPlayer(ini, ApartSection, players,
                [&](std::size_t i) { return std::to_string(tour.MustNotMeet.Pairs[i].Second); });
}

void Load(TDIniFile& ini, TTour& tour) {
  tour.Absences = {};
  tour.MustNotMeet = {};
  if (ini.ValueExists(MainSection, "AvoidSameClub")) {
    const std::string text = ini.ReadString(MainSection, "AvoidSameClub", "");
    if (!Number(text, tour.MustNotMeet.SameClubRounds)) {
      // Number may have left the leading digits of an unreadable text here, so the value is reset.
      tour.MustNotMeet.SameClubRounds = 0;
      Unreadable(ini, MainSection, "AvoidSameClub", text);
    }
  }
  TAbsences& a = tour.Absences;
  ReadByPlayer(ini, ByesSection, [&](std::int32_t player, std::string_view text) {
    TRequestedBye bye{player, 0, bkZero};
    if (!ReadByeItem(text, bye)) return false;
    a.Byes.push_back(bye);
    return true;
  });
  ReadByPlayer(ini, WithdrawalsSection, [&](std::int32_t player, std::string_view text) {
    // OpenEnd stays in place when the item names no last round.
    TWithdrawal w{player, 0, OpenEnd};
    if (!ReadWithdrawalItem(text, w)) return false;
    a.Withdrawals.push_back(w);
    return true;
  });
  ReadByPlayer(ini, LateSection, [&](std::int32_t player, std::string_view text) {
    TLateEntry late{player, 0, mpZero};
    if (!ReadLateEntryItem(text, late)) return false;
    a.LateEntries.push_back(late);
    return true;
  });
  ReadByPlayer(ini, ApartSection, [&](std::int32_t player, std::string_view text) {
    std::int32_t other = 0;
    // A player paired with himself is reported like an unreadable item.
    if (!Number(text, other) || other == player) return false;
    tour.MustNotMeet.Pairs.push_back({player, other});
    return true;
  });
  // Keys come in the order of the file, which need not be that of the players, while saving
  // depends on grouped records.
  SortAbsences(a);
  SortMustNotMeet(tour.MustNotMeet);
}

} // namespace

std::string ByeItem(const TRequestedBye& bye) {
  // A kind outside the names is written as the first name instead of reading past the array.
  return RoundText(bye.Round) + ":" + ByeKindNames[bye.Kind < ByeKindCount ? bye.Kind : 0];
}

std::string WithdrawalItem(const TWithdrawal& w) {
  // Rounds 2 to 4 in memory become "3-5", and an open end leaves the dash last: "3-".
  return RoundText(w.From) + "-" + (w.To == OpenEnd ? std::string() : RoundText(w.To));
}

std::string LateEntryItem(const TLateEntry& late) {
  return RoundText(late.FirstRound) + ":" + MissedPointsNames[late.Missed < MissedPointsCount ? late.Missed : 0];
}

bool ReadByeItem(std::string_view text, TRequestedBye& bye) {
  return RoundAndKind(text, ByeKindNames, bye.Round, bye.Kind);
}

bool ReadWithdrawalItem(std::string_view text, TWithdrawal& withdrawal) {
  const std::size_t dash = text.find('-');
  TWithdrawal w{withdrawal.Player, 0, OpenEnd};
  if (dash == std::string_view::npos || !Round(text.substr(0, dash), w.From)) return false;
  // "3-" skips this test and keeps OpenEnd. "3-3" is accepted as a single round, while "5-3" is
  // refused because 2 is less than 4.
  if (dash + 1 < text.size() && (!Round(text.substr(dash + 1), w.To) || w.To < w.From)) return false;
  // Assigned only now, so a refused text leaves the caller's record as it was.
  withdrawal = w;
  return true;
}

bool ReadLateEntryItem(std::string_view text, TLateEntry& late) {
  return RoundAndKind(text, MissedPointsNames, late.FirstRound, late.Missed);
}

void RWAbsenceRecords(TDIniFile& ini, TTour& tour, bool save) {
  if (save)
    Save(ini, tour);
  else
    Load(ini, tour);
}
