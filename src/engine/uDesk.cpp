// The desks window's rules as plain functions, so they can be driven without a display.

#include "engine/uDesk.h"

#include <algorithm>
#include <string_view>

#include "engine/uEloFunctions.h"
#include "engine/uHandPairing.h"
#include "engine/uPlayer.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

namespace {

// Alignment codes of the grid.
constexpr std::uint8_t Left = 0, Right = 1, Centre = 2;

TDesk* DeskOfRow(TTour& tour, std::int32_t row) {
  if (tour.CurrentRound < 0 || tour.CurrentRound >= tour.RoundCount || row < 0) return nullptr;
  if (static_cast<std::size_t>(tour.CurrentRound) >= tour.Rounds.size()) return nullptr;
  TRound& round = tour.Rounds[static_cast<std::size_t>(tour.CurrentRound)];
  std::int32_t b = row / 2;
  if (b >= round.DeskCount || static_cast<std::size_t>(b) >= round.Desks.size()) return nullptr;
  return &round.Desks[static_cast<std::size_t>(b)];
}

const TDesk* DeskOfRow(const TTour& tour, std::int32_t row) {
  return DeskOfRow(const_cast<TTour&>(tour), row);
}

TRoundEntry* EntryOf(TTour& tour, std::int32_t player) {
  if (player < 0 || player >= tour.PlayerCount || static_cast<std::size_t>(player) >= tour.Players.size())
    return nullptr;
  auto& entries = tour.Players[static_cast<std::size_t>(player)].Entries;
  if (static_cast<std::size_t>(tour.CurrentRound) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(tour.CurrentRound)];
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Two rows show each desk (white, then black); a desk whose white row is selected counts once.
std::vector<std::int32_t> RowsOncePerDesk(const std::vector<std::int32_t>& rows) {
  std::vector<std::int32_t> once;
  std::int32_t skipRow = -1;
  for (std::int32_t row : Sorted(rows)) {
    if (row == skipRow) continue;
    if (row % 2 == 0) skipRow = row + 1;
    once.push_back(row);
  }
  return once;
}

} // namespace

bool SetResult(TTour& tour, const std::vector<std::int32_t>& rows, int tag) {
  bool any = false;
  for (std::int32_t row : Sorted(rows)) {
    TDesk* desk = DeskOfRow(tour, row);
    if (!desk) continue;
    any = true;
    int code = tag;
    if (tag == ExpectedResultTag) {
      if (desk->Black < 0) continue;
      TRoundEntry* w = EntryOf(tour, desk->White);
      TRoundEntry* k = EntryOf(tour, desk->Black);
      if (!w || !k) continue;
      std::int32_t e = ExpectedPercent(tour.Players[static_cast<std::size_t>(desk->White)].Rating,
                                       tour.Players[static_cast<std::size_t>(desk->Black)].Rating, 1, true);
      code = e == 100 ? rsWin : (e == 50 ? rsDraw : rsLoss);
    }
    if (code < 0 || code >= ResultCount) continue;
    TResult result = static_cast<TResult>(code);
    if (TRoundEntry* w = EntryOf(tour, desk->White)) w->Result = result;
    if (desk->Black >= 0)
      if (TRoundEntry* k = EntryOf(tour, desk->Black)) k->Result = InverseResult(result);
    desk->Result = result;
  }
  return any;
}

bool SwapPlayers(TTour& tour, const std::vector<std::int32_t>& rows) {
  bool any = false;
  for (std::int32_t row : RowsOncePerDesk(rows)) {
    TDesk* desk = DeskOfRow(tour, row);
    if (!desk) continue;
    any = true;
    if (desk->Black < 0) continue;
    std::swap(desk->White, desk->Black);
    if (TRoundEntry* e = EntryOf(tour, desk->White)) e->Colour = static_cast<std::int8_t>(-e->Colour);
    if (TRoundEntry* e = EntryOf(tour, desk->Black)) e->Colour = static_cast<std::int8_t>(-e->Colour);
    desk->Result = InverseResult(desk->Result);
  }
  return any;
}

std::string CommentCaption(std::int32_t desk) {
  return Translate("Desk") + " " + NumberToText(desk + 1, 0, ofDisplay) + " " + Translate("Comment");
}

bool CommentDesks(TTour& tour, const std::vector<std::int32_t>& rows,
                  const std::function<bool(std::int32_t desk, std::string& text)>& ask) {
  bool stored = false;
  for (std::int32_t row : RowsOncePerDesk(rows)) {
    TDesk* desk = DeskOfRow(tour, row);
    if (!desk) continue;
    std::string text = desk->Comment;
    if (ask(row / 2, text)) {
      // A comment ends its desk's field of the rounds file: a tab or line break would cut it there.
      if (text.find_first_of(std::string_view("\t\r\n\0", 4)) != std::string::npos) {
        Warning(Translate("%1 cannot contain tabs or line breaks."), {Caption(ciComment)});
        continue;
      }
      // The question may run other events; look the desk up again before storing.
      if (TDesk* again = DeskOfRow(tour, row)) {
        again->Comment = text;
        stored = true;
      }
    }
  }
  return stored;
}

bool DeskMenuEnabled(const TTour* tour, bool pairingRunning) {
  return tour && tour->CurrentRound >= 0 && !pairingRunning;
}

int DeskMenuCheckedResult(const TTour* tour, std::int32_t currentRow) {
  if (!DeskMenuEnabled(tour)) return -1;
  const TDesk* desk = DeskOfRow(*tour, currentRow);
  return desk ? desk->Result : -1;
}

const std::array<TDeskColumnInfo, DeskColumnCount> DeskColumns = {{
    {ciDesk, Left, 1},
    {ciRank, Left, 1},
    {ciLot, Left, 1},
    {ciPlayerName, Left, 8},
    {ciBornDate, Right, 1},
    {ciRating, Right, 1},
    {ciOpponentRating, Right, 1},
    {ciPerformance, Right, 1},
    {ciScore, Right, 1},
    {ciBuchholz, Right, 1},
    {ciMedianBuchholz, Right, 1},
    {ciSB, Right, 1},
    {ciResult, Centre, 1},
    {ciComment, Centre, 1},
}};

std::string DeskColumnSample(int column) {
  switch (column) {
  case dcPlayerName:
    return "W";
  case dcBornDate:
    return "2000-01-01";
  case dcRating:
  case dcOpponentRating:
  case dcPerformance:
    return RatingText(2000, ofDisplay);
  case dcScore:
  case dcBuchholz:
  case dcMedianBuchholz:
    return NumberToText(888, 1, ofDisplay);
  case dcSB:
    return NumberToText(8888, 2, ofDisplay);
  case dcResult: {
    // The widest result, so none is cut short: a desk's, or what a round at no desk is.
    std::string widest = "1/2 - 1/2";
    for (TAbsence absence : {abWithdrawn, abHalfBye, abZeroBye, abFullBye, abPairingBye})
      if (AbsenceResultText(absence).size() > widest.size()) widest = AbsenceResultText(absence);
    return widest;
  }
  case dcComment:
    return "Any comment.";
  default:
    return "000";
  }
}

std::int32_t DeskRowCount(const TTour* tour) {
  if (!tour || tour->CurrentRound < 0 || tour->CurrentRound >= tour->RoundCount ||
      static_cast<std::size_t>(tour->CurrentRound) >= tour->Rounds.size())
    return 0;
  return 2 * std::max(tour->Rounds[static_cast<std::size_t>(tour->CurrentRound)].DeskCount, 0);
}

std::int32_t DeskRowPlayer(const TTour& tour, std::int32_t row) {
  const TDesk* desk = DeskOfRow(tour, row);
  if (!desk) return -1;
  const std::int32_t seat = row % 2 == 0 ? desk->White : desk->Black;
  if (seat < 0 || seat >= tour.PlayerCount || static_cast<std::size_t>(seat) >= tour.Players.size())
    return -1;
  return seat;
}

std::string DeskCellText(const TTour& tour, int column, std::int32_t row) {
  const std::int32_t seat = DeskRowPlayer(tour, row);
  if (seat < 0) return {};
  const TDesk& desk = *DeskOfRow(tour, row);
  const TPlayer& player = tour.Players[static_cast<std::size_t>(seat)];
  const bool white = row % 2 == 0;
  switch (column) {
  case dcDesk:
    return white ? NumberToText(row / 2 + 1, 0, ofDisplay) : std::string();
  case dcResult:
    return white && desk.Result < ResultCount ? ResultDeskTexts[desk.Result] : "";
  case dcComment:
    return white ? desk.Comment : std::string();
  default:
    return column > dcDesk && column < DeskColumnCount ? PlayerFieldText(player, DeskColumns[column].Caption)
                                                       : std::string();
  }
}

std::vector<std::int32_t> UnseatedPlayers(const TTour& tour, std::int32_t round) {
  std::vector<std::int32_t> players;
  if (round < 0 || round >= tour.RoundCount) return players;
  const std::int32_t count = std::min(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    const auto& entries = tour.Players[static_cast<std::size_t>(i)].Entries;
    if (static_cast<std::size_t>(round) >= entries.size() ||
        entries[static_cast<std::size_t>(round)].Opponent != FreeOpponent || tour.OutBefore(i, round))
      continue;
    players.push_back(i);
  }
  return players;
}

std::string UnseatedCellText(const TTour& tour, int column, std::int32_t player) {
  if (player < 0 || player >= tour.PlayerCount || static_cast<std::size_t>(player) >= tour.Players.size())
    return {};
  switch (column) {
  case dcDesk:
  case dcComment:
    return {};
  case dcResult:
    return AbsenceResultText(RoundAbsence(tour, player, tour.CurrentRound));
  default:
    return column > dcDesk && column < DeskColumnCount
               ? PlayerFieldText(tour.Players[static_cast<std::size_t>(player)], DeskColumns[column].Caption)
               : std::string();
  }
}

// The keys follow what an arbiter writes on a score sheet: 1 or + a win for white, = or 5 (for
// the half) a draw, 0 or - a win for black; the rarer results take the initial of their meaning
// (White or Black wins by forfeit, Aborted, Free round), "?" the unknown result.
const std::array<TDeskMenuItem, DeskMenuItemCount> DeskMenuItems = {{
    {"SetResult0", "  -  ", rsNone, {"Del", "Backspace"}},
    {"SetResult1", "1 - 0", rsWin, {"1", "+"}},
    {"SetResult2", "1/2 - 1/2", rsDraw, {"=", "5"}},
    {"SetResult3", "0 - 1", rsLoss, {"0", "-"}},
    {"SetResult4", "1k - 0k", rsWinForfeit, {"W", nullptr}},
    {"SetResult5", "0k - 1k", rsLossForfeit, {"B", nullptr}},
    {"SetResult6", "0k - 0k", rsAborted, {"A", nullptr}},
    {"SetResult7", "? - ?", rsUnknown, {"?", nullptr}},
    {"SetResult8", "Free", rsFree, {"F", nullptr}},
    {"RatingExpected1", "Expected Result", ExpectedResultTag, {"E", nullptr}},
    {"SwapPlayers1", "Swap Players", SwapPlayersTag, {"S", nullptr}},
    {"Comment1", "Comment...", CommentTag, {"C", nullptr}},
    {"ExchangePlayers1", "Exchange Players", ExchangeTag, {"X", nullptr}},
    {"PairPlayers1", "Pair Players", PairPlayersTag, {"P", nullptr}},
    {"TakeDeskApart1", "Take Desk Apart", TakeApartTag, {"U", nullptr}},
    {"MoveToFreeRound1", "Move to Free Round", MoveToFreeTag, {"R", nullptr}},
}};

bool HandPairingMenuEnabled(const TTour* tour, bool pairingRunning) {
  return DeskMenuEnabled(tour, pairingRunning) && HandPairingRefusal(*tour, tour->CurrentRound).empty();
}

namespace {

// Asks about what the rules warn of; true when the change may be made.
bool Agreed(const THandCheck& check) {
  if (!check.Allowed()) {
    Warning(check.Refusal);
    return false;
  }
  return check.Warnings.empty() || Confirmation(check.Question(), mbYesNo) == mbYes;
}

} // namespace

bool HandPairingCommand(TTour& tour, int tag, const std::vector<std::int32_t>& rows,
                        const std::vector<std::int32_t>& unseated) {
  const std::int32_t round = tour.CurrentRound;
  if (const std::string refusal = HandPairingRefusal(tour, round); !refusal.empty()) {
    Warning(refusal);
    return false;
  }
  const std::vector<std::int32_t> sorted = Sorted(rows);
  const std::int32_t deskRows = DeskRowCount(&tour);
  std::vector<TSeat> seats;
  std::vector<std::int32_t> listed;
  for (std::int32_t row : sorted) {
    if (row < deskRows)
      seats.push_back({row / 2, row % 2});
    else if (static_cast<std::size_t>(row - deskRows) < unseated.size())
      listed.push_back(unseated[static_cast<std::size_t>(row - deskRows)]);
  }
  switch (tag) {
  case ExchangeTag: {
    if (seats.size() != 2 || !listed.empty()) {
      Warning(Translate("Select the two seats whose players exchange them."));
      return false;
    }
    const THandCheck check = CheckExchange(tour, round, seats[0], seats[1]);
    if (!Agreed(check)) return false;
    Exchange(tour, round, seats[0], seats[1]);
    return true;
  }
  case PairPlayersTag: {
    if (listed.size() != 2 || !seats.empty()) {
      Warning(Translate("Select two players listed below the desks."));
      return false;
    }
    if (!Agreed(CheckPairByHand(tour, round, listed[0], listed[1]))) return false;
    PairByHand(tour, round, listed[0], listed[1]);
    return true;
  }
  case TakeApartTag: {
    std::vector<std::int32_t> desks;
    for (const TSeat& seat : seats)
      if (desks.empty() || desks.back() != seat.Desk) desks.push_back(seat.Desk);
    if (desks.empty()) {
      Warning(Translate("Select the desks to take apart."));
      return false;
    }
    // From the last desk back, so the numbers still to come do not move.
    for (auto it = desks.rbegin(); it != desks.rend(); ++it) {
      if (!Agreed(CheckTakeApart(tour, round, *it))) return it != desks.rbegin();
      TakeApart(tour, round, *it);
    }
    return true;
  }
  case MoveToFreeTag: {
    if (seats.size() != 1 || !listed.empty()) {
      Warning(Translate("Select the seat of the player who takes the free round."));
      return false;
    }
    const std::int32_t player = DeskRowPlayer(tour, 2 * seats[0].Desk + seats[0].Side);
    if (!Agreed(CheckMoveToFree(tour, round, player))) return false;
    MoveToFree(tour, round, player);
    return true;
  }
  default:
    return false;
  }
}

std::vector<std::int32_t> DeskCommandRows(const std::vector<std::int32_t>& selected, std::int32_t focused) {
  if (!selected.empty() || focused < 0) return selected;
  return {focused};
}

std::int32_t DeskRowAfterResult(const std::vector<std::int32_t>& rows, std::int32_t rowCount) {
  if (rows.empty()) return -1;
  const std::int32_t desk = rows.front() / 2;
  for (std::int32_t row : rows)
    if (row / 2 != desk) return -1;
  const std::int32_t next = 2 * (desk + 1);
  return next < rowCount ? next : -1;
}
