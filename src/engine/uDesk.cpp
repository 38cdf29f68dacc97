// The desks window's rules as plain functions, so they can be driven without a display.

#include "engine/uDesk.h"

#include <algorithm>
#include <string_view>

#include "engine/uEloFunctions.h"
#include "engine/uTexts.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"

namespace {

TDesk* DeskOfRow(TTour& tour, std::int32_t row) {
  if (tour.CurrentRound < 0 || tour.CurrentRound >= tour.RoundCount || row < 0) return nullptr;
  if (static_cast<std::size_t>(tour.CurrentRound) >= tour.Rounds.size()) return nullptr;
  TRound& round = tour.Rounds[static_cast<std::size_t>(tour.CurrentRound)];
  std::int32_t b = row / 2;
  if (b >= round.DeskCount || static_cast<std::size_t>(b) >= round.Desks.size()) return nullptr;
  return &round.Desks[static_cast<std::size_t>(b)];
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

bool DeskMenuEnabled(const TTour* tour) {
  return tour && tour->CurrentRound >= 0;
}

int DeskMenuCheckedResult(const TTour* tour, std::int32_t currentRow) {
  if (!DeskMenuEnabled(tour)) return -1;
  const TDesk* desk = DeskOfRow(const_cast<TTour&>(*tour), currentRow);
  return desk ? desk->Result : -1;
}
