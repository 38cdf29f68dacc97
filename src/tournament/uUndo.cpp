/*
 * Keeps an undo history of a tournament by comparing the live data with a stored base state and
 * saving just the differences as steps. Record builds a step from changed player lines, desks,
 * rounds and settings text, then brings the base up to date. Undo and Redo first record any
 * pending change, run the step next to Position through Apply, and take a fresh base, so the
 * restored state isn't seen as a new change. Position counts the steps in effect: the one below it
 * is undone next, the one at it is redone next. Round entries are left out of the history and
 * derived again from the desks.
 */
#include "tournament/uUndo.h"

#include <algorithm>
#include <string_view>

#include "storage/uDIniFile.h"
#include "text/uDictionary.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"

namespace {

// A negative value would wrap to a huge index, so it must be ruled out before the call.
std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

// The stated count is held between zero and the records stored: a PlayerCount of 12 with 10
// players gives 10, and -1 gives 0. Loops up to this total therefore stay inside the vector.
std::int32_t PlayerTotal(const TTour& tour) {
  return std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
}

std::int32_t RoundTotal(const TTour& tour) {
  return std::min(std::max(tour.RoundCount, 0), static_cast<std::int32_t>(tour.Rounds.size()));
}

// A player as the history keeps it: what is entered, not the round entries.
TPlayer Kept(TPlayer& player) {
  // The entries are moved out while the record is copied, so they are never duplicated, then moved
  // back. This is why the player is taken by non-const reference though it ends up unchanged.
  std::vector<TRoundEntry> entries = std::move(player.Entries);
  TPlayer kept = player;
  player.Entries = std::move(entries);
  return kept;
}

// A round with the desks in use only.
TRound Kept(const TRound& round) {
  TRound kept;
  kept.DeskCount = std::min(round.DeskCount, static_cast<std::int32_t>(round.Desks.size()));
  kept.Desks.assign(round.Desks.begin(), round.Desks.begin() + kept.DeskCount);
  return kept;
}

bool SameDesk(const TDesk& a, const TDesk& b) {
  return a.White == b.White && a.Black == b.Black && a.Result == b.Result && a.Comment == b.Comment;
}

// The tournament without its players, rounds and standings order.
std::unique_ptr<TTour> HeaderOf(TTour& tour) {
  // The three lists are set aside during the copy, so its cost doesn't grow with the number of
  // players and rounds. They must go back before the tournament is used again.
  auto players = std::move(tour.Players);
  auto rounds = std::move(tour.Rounds);
  auto order = std::move(tour.StandingsOrder);
  auto header = std::make_unique<TTour>(tour);
  tour.Players = std::move(players);
  tour.Rounds = std::move(rounds);
  tour.StandingsOrder = std::move(order);
  return header;
}

// The player list's lines of the players, without the header line.
std::vector<std::string_view> PlayerLines(const std::string& list) {
  // The views point into the list passed in, so that string must outlive them and stay unmodified.
  // With "H\r\nA\r\nB" the header ends at 3, giving "A" and then "B"; a line break at the very end
  // adds no empty line.
  std::vector<std::string_view> lines;
  std::size_t pos = list.find("\r\n");
  pos = pos == std::string::npos ? list.size() : pos + 2;
  while (pos < list.size()) {
    const std::size_t end = std::min(list.find("\r\n", pos), list.size());
    lines.emplace_back(list.data() + pos, end - pos);
    pos = end + 2;
  }
  return lines;
}

// Every player's round entries from the desks, as a load derives them.
void DeriveEntries(TTour& tour) {
  const std::int32_t count = PlayerTotal(tour);
  const std::size_t rounds = Idx(std::max(tour.RoundCount, 0));
  // Each player starts with one free entry per round, so whoever sits at no desk in a round stays
  // marked as free there.
  for (std::int32_t i = 0; i < count; ++i)
    tour.Players[Idx(i)].Entries.assign(rounds, TRoundEntry{FreeOpponent, 0, 0});
  auto isPlayer = [&](std::int32_t p) { return p >= 0 && p < count; };
  for (std::size_t r = 0; r < rounds && r < tour.Rounds.size(); ++r) {
    const TRound& round = tour.Rounds[r];
    for (std::int32_t d = 0; d < round.DeskCount && Idx(d) < round.Desks.size(); ++d) {
      const TDesk& desk = round.Desks[Idx(d)];
      if (!isPlayer(desk.White)) continue;
      // With White 4 and Black 7, player 4 gets opponent 7 and colour 1, and player 7 gets
      // opponent 4, colour -1 and the inverse result. A negative Black gives White NoOpponent and
      // no second entry. If a player sits at two desks in one round, the later desk wins.
      tour.Players[Idx(desk.White)].Entries[r] = {desk.Black < 0 ? NoOpponent : desk.Black, 1, desk.Result};
      if (isPlayer(desk.Black))
        tour.Players[Idx(desk.Black)].Entries[r] = {desk.White, -1, InverseResult(desk.Result)};
    }
  }
}

std::size_t Bytes(const std::string& s) {
  // Text with a capacity of up to 15 is counted as lying inside the string object; a larger
  // capacity is added as heap memory.
  return sizeof(s) + (s.capacity() > 15 ? s.capacity() : 0);
}
std::size_t Bytes(const TPlayer& p) {
  // The size of the record already includes its string objects, so that share is taken off again
  // and just their heap part is added.
  return sizeof(p) + Bytes(p.Name) - sizeof(p.Name) + Bytes(p.Club) - sizeof(p.Club) +
         p.Entries.capacity() * sizeof(TRoundEntry);
}
std::size_t Bytes(const TRound& r) {
  std::size_t bytes = sizeof(r);
  for (const TDesk& d : r.Desks) bytes += sizeof(d) + Bytes(d.Comment) - sizeof(d.Comment);
  return bytes;
}
std::size_t Bytes(const TTour& header) {
  const TAbsences& a = header.Absences;
  return sizeof(header) + a.Byes.capacity() * sizeof(TRequestedBye) +
         a.Withdrawals.capacity() * sizeof(TWithdrawal) + a.LateEntries.capacity() * sizeof(TLateEntry) +
         header.MustNotMeet.Pairs.capacity() * sizeof(TForbiddenPair);
}

} // namespace

// The text is what settings are compared by: a header field that leaves it unchanged doesn't lead
// to a step.
std::string TournamentSettingsText(TTour& tour) {
  TDIniFile ini("");
  ini.Loaded = true; // an empty store: nothing is read from any file
  RWTournamentSettings(ini, tour, true);
  std::string text = ini.Text();
  ini.Saved = true;
  return text;
}

TUndoHistory& TUndoHistory::Of(TTour& tour) {
  // An empty attachment or one of another type is replaced by a new history. The tournament owns
  // it, so the reference holds only as long as the attachment stays in place.
  if (auto* history = dynamic_cast<TUndoHistory*>(tour.Attachment.Value.get())) return *history;
  auto history = std::make_unique<TUndoHistory>();
  TUndoHistory& result = *history;
  tour.Attachment.Value = std::move(history);
  return result;
}

// Copies the whole state as the new base, leaving the steps and Position alone. Record needs this
// once at the start; Undo and Redo call it after each applied step.
void TUndoHistory::Take(TTour& tour) {
  Base.Taken = true;
  Base.Header = HeaderOf(tour);
  Base.SettingsText = TournamentSettingsText(*Base.Header);
  const std::int32_t players = PlayerTotal(tour);
  Base.Players.clear();
  Base.Players.reserve(Idx(players));
  for (std::int32_t i = 0; i < players; ++i) Base.Players.push_back(Kept(tour.Players[Idx(i)]));
  const std::string list = PlayerListText(tour);
  Base.PlayerLines.clear();
  for (std::string_view line : PlayerLines(list)) Base.PlayerLines.emplace_back(line);
  Base.Rounds.clear();
  for (std::int32_t r = 0; r < RoundTotal(tour); ++r) Base.Rounds.push_back(Kept(tour.Rounds[Idx(r)]));
  Base.Shown = tour.CurrentRound;
}

bool TUndoHistory::Record(TTour& tour) {
  // The first call has nothing to compare with, so it just sets the base, and changes made before
  // it can't be undone.
  if (!Base.Taken) {
    Take(tour);
    return false;
  }
  auto step = std::make_unique<TStep>();
  TStep& s = *step;
  s.ShownBefore = Base.Shown;
  s.ShownAfter = tour.CurrentRound;
  // Updated even when no step results: moving from round 2 to 3 is not a change in itself, but the
  // next step then has 3 as its round shown before.
  Base.Shown = tour.CurrentRound;

  // The players, by the lines the player list holds for them.
  const std::string list = PlayerListText(tour);
  const std::vector<std::string_view> lines = PlayerLines(list);
  s.PlayersBefore = static_cast<std::int32_t>(Base.Players.size());
  s.PlayersAfter = PlayerTotal(tour);
  const std::int32_t players = std::max(s.PlayersBefore, s.PlayersAfter);
  // Players are compared by position. Deleting index 2 of 10 shifts the rest, so 2 to 8 normally
  // become changes with both sides, and 9 has a Before only.
  for (std::int32_t i = 0; i < players; ++i) {
    const bool before = i < s.PlayersBefore, after = i < s.PlayersAfter;
    if (before && after && Idx(i) < lines.size() && Base.PlayerLines[Idx(i)] == lines[Idx(i)]) continue;
    TPlayerChange change;
    change.Index = i;
    // Moving out of the base is fine because a changed player always leads to a step, and the base
    // is refilled or cut further down.
    if (before) change.Before = std::move(Base.Players[Idx(i)]);
    if (after) change.After = Kept(tour.Players[Idx(i)]);
    s.Players.push_back(std::move(change));
  }

  // The rounds, desk by desk.
  s.RoundsBefore = static_cast<std::int32_t>(Base.Rounds.size());
  s.RoundsAfter = RoundTotal(tour);
  // Only rounds present on both sides are compared by desk. Going from 5 rounds to 4 makes common
  // 4 and puts the round at index 4 whole into RoundsGone.
  const std::int32_t common = std::min(s.RoundsBefore, s.RoundsAfter);
  for (std::int32_t r = 0; r < common; ++r) {
    const TRound& was = Base.Rounds[Idx(r)];
    const TRound& now = tour.Rounds[Idx(r)];
    const std::int32_t nowCount = std::min(now.DeskCount, static_cast<std::int32_t>(now.Desks.size()));
    // The count is kept apart from the desk changes, as Apply needs it to size the round before
    // and after writing desks.
    if (was.DeskCount != nowCount) s.DeskCounts.push_back({r, was.DeskCount, nowCount});
    for (std::int32_t d = 0; d < std::max(was.DeskCount, nowCount); ++d) {
      const bool before = d < was.DeskCount, after = d < nowCount;
      if (before && after && SameDesk(was.Desks[Idx(d)], now.Desks[Idx(d)])) continue;
      TDeskChange change;
      change.Round = r;
      change.Desk = d;
      if (before) change.Before = was.Desks[Idx(d)];
      if (after) change.After = now.Desks[Idx(d)];
      s.Desks.push_back(std::move(change));
    }
  }
  for (std::int32_t r = common; r < s.RoundsBefore; ++r)
    s.RoundsGone.push_back(std::move(Base.Rounds[Idx(r)]));
  for (std::int32_t r = common; r < s.RoundsAfter; ++r) s.RoundsNew.push_back(Kept(tour.Rounds[Idx(r)]));

  // The settings with their records, as the settings file holds them.
  std::unique_ptr<TTour> header = HeaderOf(tour);
  std::string settings = TournamentSettingsText(*header);
  const bool settingsChanged = settings != Base.SettingsText;
  if (settingsChanged) {
    s.HeaderBefore = std::move(Base.Header);
    // The step gets its own copy because the header itself becomes the new base below.
    s.HeaderAfter = std::make_unique<TTour>(*header);
  }

  // Leaving here keeps the undone steps available for redo. The base is still whole, since its
  // parts are moved out only together with a difference.
  if (s.Players.empty() && s.Desks.empty() && s.DeskCounts.empty() && s.RoundsGone.empty() &&
      s.RoundsNew.empty() && !settingsChanged) {
    return false;
  }
  s.What = Describe(s);

  // The base follows the tournament: only what changed is copied.
  for (const TPlayerChange& change : s.Players) {
    if (!change.After) continue;
    // Added players lie beyond the old end, so the base grows before they are written; the resize
    // after the loop drops deleted ones.
    if (Idx(change.Index) >= Base.Players.size()) Base.Players.resize(Idx(change.Index) + 1);
    Base.Players[Idx(change.Index)] = *change.After;
  }
  Base.Players.resize(Idx(s.PlayersAfter));
  // The lines are sized first, so that those of added players have a slot to go to.
  Base.PlayerLines.resize(Idx(s.PlayersAfter));
  for (const TPlayerChange& change : s.Players)
    if (change.After && Idx(change.Index) < lines.size())
      Base.PlayerLines[Idx(change.Index)] = std::string(lines[Idx(change.Index)]);
  // Cuts off the rounds whose content was moved into the step, so that new rounds follow directly
  // after the common ones.
  Base.Rounds.resize(Idx(common));
  for (const TRound& round : s.RoundsNew) Base.Rounds.push_back(round);
  // Desks must be resized before the desk changes are written, because an added desk has an index
  // beyond the old size.
  for (const TRoundCount& count : s.DeskCounts) Base.Rounds[Idx(count.Round)].Desks.resize(Idx(count.After));
  for (TRoundCount& count : s.DeskCounts) Base.Rounds[Idx(count.Round)].DeskCount = count.After;
  for (const TDeskChange& change : s.Desks)
    if (change.After) Base.Rounds[Idx(change.Round)].Desks[Idx(change.Desk)] = *change.After;
  if (settingsChanged) {
    Base.Header = std::move(header);
    Base.SettingsText = std::move(settings);
  }

  // A change after undoing drops the steps that were undone; the saved state may go with them.
  if (Saved && *Saved > Position) Saved.reset();
  Steps.resize(Position);
  Steps.push_back(std::move(step));
  ++Position;
  return true;
}

// The first matching test names the step, so their order is a ranking: a new round makes it a
// pairing even if results or settings changed along with it.
TUndoHistory::TWhat TUndoHistory::Describe(const TStep& s) {
  if (s.RoundsAfter > s.RoundsBefore) return uwPairing;
  if (s.RoundsAfter < s.RoundsBefore) return uwDeleteRounds;
  if (s.PlayersAfter > s.PlayersBefore)
    return s.PlayersAfter - s.PlayersBefore == 1 ? uwAddPlayer : uwImportPlayers;
  if (s.PlayersAfter < s.PlayersBefore) return uwDeletePlayers;
  if (!s.Desks.empty() || !s.DeskCounts.empty()) {
    // A swap needs an unchanged desk count and, at each desk with new seats, the same two players
    // in reversed colours: 4 against 7 becoming 7 against 4. Anything else that moves seats is
    // pairing by hand.
    bool seats = !s.DeskCounts.empty(), swapped = s.DeskCounts.empty(), comment = false;
    for (const TDeskChange& c : s.Desks) {
      if (!c.Before || !c.After) {
        seats = true;
        swapped = false;
        continue;
      }
      if (c.Before->White != c.After->White || c.Before->Black != c.After->Black) {
        seats = true;
        if (c.Before->White != c.After->Black || c.Before->Black != c.After->White) swapped = false;
      }
      if (c.Before->Comment != c.After->Comment) comment = true;
    }
    if (seats) return swapped ? uwSwapPlayers : uwPairingByHand;
    // A comment outranks a result when both changed in the same step.
    return comment ? uwComment : uwResult;
  }
  if (s.HeaderBefore && s.HeaderAfter) {
    const TTour& a = *s.HeaderBefore;
    const TTour& b = *s.HeaderAfter;
    const bool absences = !(a.Absences == b.Absences);
    const bool apart = !(a.MustNotMeet.Pairs == b.MustNotMeet.Pairs);
    // Absences and forbidden pairs are emptied in both copies, so a remaining difference in the
    // text must come from other options.
    TTour plainA(a), plainB(b);
    plainA.Absences = plainB.Absences = {};
    plainA.MustNotMeet.Pairs.clear();
    plainB.MustNotMeet.Pairs.clear();
    const bool options = TournamentSettingsText(plainA) != TournamentSettingsText(plainB);
    if (!options && !s.Players.empty() && absences) return uwEditPlayer; // a late entry's points
    if (!options && absences && !apart) return uwAbsences;
    if (!options && apart && !absences) return uwMustNotMeet;
    // Absences and forbidden pairs changed together also end up here, as neither name alone would
    // fit.
    if (options || absences || apart) return uwOptions;
  }
  if (!s.Players.empty()) {
    // A single changed player counts as an edit, even if just the lot differs.
    bool lotsOnly = s.Players.size() > 1;
    for (const TPlayerChange& c : s.Players) {
      if (!c.Before || !c.After) continue;
      TPlayer a = *c.Before;
      a.Lot = c.After->Lot;
      const bool sameOtherwise = a.Name == c.After->Name && a.Club == c.After->Club &&
                                 a.Rating == c.After->Rating && a.BornDate == c.After->BornDate &&
                                 a.Title == c.After->Title;
      if (!sameOtherwise) lotsOnly = false;
    }
    return lotsOnly ? uwReorderLots : uwEditPlayer;
  }
  return uwChange;
}

// Steps keep the code and not the text, so the wording is looked up each time a caption is built.
std::string TUndoHistory::WhatText(TWhat what) {
  switch (what) {
  case uwPairing:
    return Translate("Pairing");
  case uwDeleteRounds:
    return Translate("Delete Rounds");
  case uwAddPlayer:
    return Translate("Add Player");
  case uwImportPlayers:
    return Translate("Import Players");
  case uwDeletePlayers:
    return Translate("Delete Players");
  case uwEditPlayer:
    return Translate("Edit Player");
  case uwReorderLots:
    return Translate("Reorder Lots");
  case uwResult:
    return Translate("Result");
  case uwSwapPlayers:
    return Translate("Swap Players");
  case uwPairingByHand:
    return Translate("Pairing by Hand");
  case uwComment:
    return Translate("Comment");
  case uwAbsences:
    return Translate("Byes and Withdrawals");
  case uwMustNotMeet:
    return Translate("Players Who Must Not Meet");
  case uwOptions:
    return Translate("Tournament Options");
  default:
    return Translate("Change");
  }
}

std::string TUndoHistory::UndoCaption() const {
  if (!CanUndo()) return Translate("Undo");
  // The placeholder lets a translation put the step's name wherever its grammar needs it.
  return ReplaceAllCopy(Translate("Undo %1"), "%1", WhatText(Steps[Position - 1]->What));
}

std::string TUndoHistory::RedoCaption() const {
  if (!CanRedo()) return Translate("Redo");
  return ReplaceAllCopy(Translate("Redo %1"), "%1", WhatText(Steps[Position]->What));
}

// Brings the tournament to the step's After side when forward, else to its Before side. The
// tournament must be in the state on the opposite side, and the caller moves Position.
void TUndoHistory::Apply(TTour& tour, const TStep& s, bool forward) {
  const std::int32_t players = forward ? s.PlayersAfter : s.PlayersBefore;
  const std::int32_t rounds = forward ? s.RoundsAfter : s.RoundsBefore;
  if (const TTour* header = forward ? s.HeaderAfter.get() : s.HeaderBefore.get()) {
    // Everything but the players, rounds and what belongs to the object (this history).
    TTour settings(*header);
    // Stored headers have empty lists, so the live ones are moved in before the assignment;
    // otherwise it would wipe players and rounds. The attachment must move too, because it owns
    // this history and its steps.
    settings.Players = std::move(tour.Players);
    settings.Rounds = std::move(tour.Rounds);
    settings.StandingsOrder = std::move(tour.StandingsOrder);
    settings.Attachment = std::move(tour.Attachment);
    tour = std::move(settings);
  }
  // Room is made before the records are written, and the list is cut to its final length
  // afterwards.
  if (tour.Players.size() < Idx(std::max(players, tour.PlayerCount)))
    tour.Players.resize(Idx(std::max(players, tour.PlayerCount)));
  for (const TPlayerChange& change : s.Players) {
    const std::optional<TPlayer>& record = forward ? change.After : change.Before;
    if (!record) continue;
    TPlayer& p = tour.Players[Idx(change.Index)];
    std::vector<TRoundEntry> entries = std::move(p.Entries);
    p = *record;
    p.Entries = std::move(entries);
  }
  tour.Players.resize(Idx(players));
  tour.PlayerCount = players;

  const std::int32_t common = std::min(s.RoundsBefore, s.RoundsAfter);
  // Both directions start from the common rounds and then append the whole rounds of the wanted
  // side.
  tour.Rounds.resize(Idx(common));
  for (const TRound& round : forward ? s.RoundsNew : s.RoundsGone) tour.Rounds.push_back(round);
  for (const TRoundCount& count : s.DeskCounts) {
    TRound& round = tour.Rounds[Idx(count.Round)];
    const std::int32_t desks = forward ? count.After : count.Before;
    // A shrinking round keeps its desks for now; the loop further down trims each common round to
    // its DeskCount.
    round.Desks.resize(Idx(std::max(desks, round.DeskCount)));
    round.DeskCount = desks;
  }
  for (const TDeskChange& change : s.Desks) {
    const std::optional<TDesk>& desk = forward ? change.After : change.Before;
    if (!desk) continue;
    TRound& round = tour.Rounds[Idx(change.Round)];
    if (round.Desks.size() <= Idx(change.Desk)) round.Desks.resize(Idx(change.Desk) + 1);
    round.Desks[Idx(change.Desk)] = *desk;
  }
  for (std::int32_t r = 0; r < common; ++r)
    tour.Rounds[Idx(r)].Desks.resize(Idx(tour.Rounds[Idx(r)].DeskCount));
  tour.RoundCount = rounds;
  // Must run after players, rounds and RoundCount are final, because the entries are sized and
  // filled from them.
  DeriveEntries(tour);
  // With no rounds left both limits are -1, so the shown round becomes -1.
  tour.CurrentRound = std::clamp(forward ? s.ShownAfter : s.ShownBefore, -1, rounds - 1);
}

bool TUndoHistory::Undo(TTour& tour) {
  if (!CanUndo()) return false;
  // A change not recorded yet would be lost under the undone step: it becomes a step first.
  Record(tour);
  // Lowered first, so that Position is the index of the step to undo: from 3 it drops to 2 and
  // step 2 is reversed. Redo applies step 2 before going back to 3.
  --Position;
  Apply(tour, *Steps[Position], false);
  Take(tour);
  return true;
}

bool TUndoHistory::Redo(TTour& tour) {
  if (!CanRedo()) return false;
  // Record has then cut off the undone steps, so Steps[Position] no longer exists.
  if (Record(tour)) return false; // an unrecorded change took the place of the steps undone
  Apply(tour, *Steps[Position], true);
  ++Position;
  Take(tour);
  return true;
}

std::size_t TUndoHistory::MemoryBytes() const {
  // The sum is an estimate from object sizes and string and vector capacities; it leaves out the
  // allocator's own overhead.
  std::size_t bytes = sizeof(*this);
  if (Base.Header) bytes += Bytes(*Base.Header);
  bytes += Bytes(Base.SettingsText);
  for (const TPlayer& p : Base.Players) bytes += Bytes(p);
  for (const std::string& line : Base.PlayerLines) bytes += Bytes(line);
  for (const TRound& r : Base.Rounds) bytes += Bytes(r);
  for (const auto& step : Steps) {
    bytes += sizeof(TStep);
    // An added or deleted player has one side only, so the missing record adds nothing beyond the
    // change itself.
    for (const TPlayerChange& c : step->Players)
      bytes += sizeof(c) + (c.Before ? Bytes(*c.Before) : 0) + (c.After ? Bytes(*c.After) : 0);
    bytes += step->Desks.size() * sizeof(TDeskChange) + step->DeskCounts.size() * sizeof(TRoundCount);
    for (const TRound& r : step->RoundsGone) bytes += Bytes(r);
    for (const TRound& r : step->RoundsNew) bytes += Bytes(r);
    if (step->HeaderBefore) bytes += Bytes(*step->HeaderBefore);
    if (step->HeaderAfter) bytes += Bytes(*step->HeaderAfter);
  }
  return bytes;
}
