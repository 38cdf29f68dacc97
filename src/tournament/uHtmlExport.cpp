#include "tournament/uHtmlExport.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "engine/uEloFunctions.h"
#include "engine/uPlayer.h"
#include "engine/uTexts.h"
#include "platform/uProjectInfo.h"
#include "platform/uShellServices.h"
#include "storage/uFiles.h"
#include "storage/uLog.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "text/uStrings.h"
#include "tournament/uTournamentFiles.h"

namespace {

std::string Display(std::int64_t value) { return NumberToText(value, 0, ofDisplay); }
std::string Rating(std::int32_t value) { return RatingText(value, ofHtml); }
// Scores and Buchholz are held in tenths, the score text takes hundredths.
std::string Score10(std::int32_t tenths) { return ScoreText(std::int64_t{tenths} * 10, true); }
std::string Score100(std::int32_t hundredths) { return ScoreText(hundredths, true); }

std::int32_t Players(const TTour& tour) {
  return std::min(std::max(tour.PlayerCount, 0), static_cast<std::int32_t>(tour.Players.size()));
}

std::string NameOf(const TTour& tour, std::int32_t index) {
  return index >= 0 && index < Players(tour) ? HtmlEscape(tour.Players[static_cast<std::size_t>(index)].Name)
                                             : std::string("&nbsp;");
}

const TRound* RoundOf(const TTour* tour, std::int32_t i) {
  if (tour == nullptr || i < 0 || i >= tour->RoundCount || static_cast<std::size_t>(i) >= tour->Rounds.size())
    return nullptr;
  return &tour->Rounds[static_cast<std::size_t>(i)];
}

std::int32_t DeskCountOf(const TRound& round) {
  return std::min(round.DeskCount, static_cast<std::int32_t>(round.Desks.size()));
}

// One row of desks across the tournaments; withNumbers adds the desk number and the comment cells
// of the all-rounds page. True when every tournament has shown its last desk.
bool AppendDeskRow(std::string& out, TPageTours tours, std::int32_t i, std::int32_t j, bool withNumbers) {
  bool finished = true;
  out += "<tr class=\"" + OddEven(j) + "\">";
  for (const TTour* tour : tours) {
    const TRound* round = RoundOf(tour, i);
    if (withNumbers) out += "<td align=\"center\">" + Display(j + 1) + "</td>";
    if (round != nullptr && j < DeskCountOf(*round)) {
      const TDesk& desk = round->Desks[static_cast<std::size_t>(j)];
      out += "<td align=\"right\">" + NameOf(*tour, desk.White) + "</td>";
      out += "<td align=\"center\">";
      out += ResultDeskHtml[desk.Result < ResultCount ? desk.Result : 0];
      out += "</td><td>" + NameOf(*tour, desk.Black) + "</td>";
      if (withNumbers) out += "<td><i>" + HtmlEscape(desk.Comment) + "</i></td>";
      if (j + 1 < DeskCountOf(*round)) finished = false;
    } else {
      out += "<td align=\"right\">&nbsp;</td><td align=\"center\">&nbsp;</td><td>&nbsp;</td>";
      if (withNumbers) out += "<td>&nbsp;</td>";
    }
  }
  out += "</tr>";
  return finished;
}

// Long tables come in blocks of rows, each a table of its own with the header repeated, so that a
// browser lays out only the blocks in view (the page's style sheet makes them so).
constexpr std::int32_t RowsPerBlock = 100;
constexpr const char* RowBlockStart = "<div class=\"rows\">";
constexpr const char* RowBlockEnd = "</table></div>";

// Before row `row` (from 0) of a table in blocks whose header is `head`.
void NextRow(std::string& out, const std::string& head, std::int32_t row) {
  if (row == 0 || row % RowsPerBlock != 0) return;
  out += RowBlockEnd;
  out += RowBlockStart;
  out += head;
}

// The header of a table of desks with their numbers and comments.
std::string DeskTableHead() {
  return "<thead><tr><td align=\"center\">" + Caption(ciDesk) + "</td><td align=\"right\">" + Caption(ciPlayerName) +
         "</td><td align=\"center\">" + Caption(ciResult) + "</td><td align=\"left\">" + Caption(ciPlayerName) +
         "</td><td align=\"left\">" + Caption(ciComment) + "</td></tr></thead>";
}

// How many players share each value.
std::unordered_map<std::int32_t, std::int32_t> ValueCounts(const TTour& tour, std::int32_t TPlayer::*field) {
  std::unordered_map<std::int32_t, std::int32_t> counts;
  for (std::int32_t i = 0; i < Players(tour); ++i) ++counts[tour.Players[static_cast<std::size_t>(i)].*field];
  return counts;
}

std::string YearText(double date) {
  if (date == 0) return {};
  const std::string iso = DateText(date, ofFile);
  if (iso.empty() || iso[0] < '0' || iso[0] > '9') return {};
  return NumberToText(StringToInteger(FirstToChar(iso, '-')), ofFile);
}

} // namespace

std::string HtmlEscape(std::string_view text) {
  if (text.empty()) return "&nbsp;";
  return HtmlText(text);
}

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) switch (c) {
    case '>': out += "&gt;"; break;
    case '<': out += "&lt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#039;"; break;
    default: out.push_back(c);
    }
  return out;
}

bool IsPublicWebAddress(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string host(address.substr(scheme + 3));
  host = host.substr(0, host.find_first_of("/:?#"));
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || host == "localhost") return false;
  const std::string dotted = "." + host;
  for (std::string_view reserved :
       {".example", ".example.com", ".example.net", ".example.org", ".invalid", ".test", ".localhost"})
    if (dotted.ends_with(reserved)) return false;
  return true;
}

std::string HtmlCreditLine() {
  const std::string credit = std::string("Generated by ") + ProductName + " " + ProductVersion;
  // A build without a real web address gets no link that leads nowhere.
  if (!IsPublicWebAddress(WebAddress)) return "<div align=\"right\"><small>" + credit + "</small></div>";
  return std::string("<div align=\"right\"><small><a href=\"") + HtmlText(WebAddress) + "\">" + credit +
         "</a></small></div>";
}

std::string TextToHtml(std::string_view text) {
  std::string out;
  bool tableOpen = false;
  std::size_t previousTabs = 0;
  std::size_t pos = 1;
  while (pos <= text.size()) {
    const std::string line = ReadToNewLine(text, pos);
    const std::size_t tabs = CharCount(line, '\t');
    if (tabs > 0) {
      if (!tableOpen) {
        out += "<table>";
        tableOpen = true;
      }
      out += "<tr>";
      std::size_t fieldPos = 1;
      for (std::size_t f = 0; f <= tabs; ++f) {
        const std::string field = ReadToChar(line, fieldPos, '\t');
        out += "<td>";
        const bool link = (field.find('/') != std::string::npos || field.find("htm") != std::string::npos) &&
                          field.find('<') == std::string::npos;
        if (link) {
          const std::size_t cut = field.find_last_of("/\\");
          out += "<a href=\"" + field + "\">" + (cut == std::string::npos ? field : field.substr(cut + 1)) + "</a>";
        } else {
          out += field;
        }
        out += "</td>";
      }
      out += "</tr>";
    } else if (!line.empty()) {
      if (tableOpen) {
        out += "</table>";
        tableOpen = false;
      }
      out += "<p>" + line + "</p>";
    } else if (tableOpen) {
      out += "<tr><td colspan=\"" + NumberToText(static_cast<std::int64_t>(previousTabs + 1), ofFile) +
             "\"><hr /></td></tr>";
    } else {
      out += "<br />";
    }
    previousTabs = tabs;
  }
  if (tableOpen) out += "</table>";
  return out;
}

THtmlPlayerColumns HtmlPlayerColumns(const std::vector<const TPlayer*>& players) {
  THtmlPlayerColumns columns;
  for (const TPlayer* p : players) {
    columns.Federation = columns.Federation || !p->Federation.empty();
    columns.FideId = columns.FideId || !p->FideId.empty();
  }
  return columns;
}

std::string HtmlPlayerListHeader(THtmlPlayerColumns columns) {
  std::string header = "<table border=\"1\"><thead><tr><td>" + Caption(ciLot) + "</td><td>" +
                       Caption(ciPlayerName) + "</td><td>" + Caption(ciBornDate) + "</td><td>" + Caption(ciClub) +
                       "</td><td>" + Caption(ciRating) + "</td>";
  if (columns.Federation) header += "<td>" + Caption(ciFederation) + "</td>";
  if (columns.FideId) header += "<td>" + Caption(ciFideId) + "</td>";
  return header + "</tr></thead>";
}

std::string HtmlPlayerRow(const TPlayer& player, std::int32_t k, THtmlPlayerColumns columns) {
  std::string row = "<tr class=\"" + OddEven(k - 1) + "\"><td align=\"center\">" + Display(player.Lot) + "</td>";
  row += "<td align=\"left\">" + HtmlEscape(player.Name) + "</td>";
  row += "<td align=\"right\">" + BornDateText(player, ofHtml) + "</td>";
  row += "<td align=\"left\">" + HtmlEscape(player.Club) + "</td>";
  row += "<td align=\"right\">" + Rating(player.Rating) + "</td>";
  if (columns.Federation) row += "<td align=\"center\">" + HtmlEscape(player.Federation) + "</td>";
  if (columns.FideId) row += "<td align=\"right\">" + HtmlEscape(player.FideId) + "</td>";
  return row + "</tr>";
}

std::string HtmlResultsTable(const TTour& tour, bool severalDocuments) {
  const std::int32_t count = Players(tour);
  const bool swiss = tour.TourType == ttSwiss;
  std::string out;
  if (severalDocuments) out += "&Oslash; " + Caption(ciRating) + " " + Rating(tour.AverageRating) + "<br /><br />";
  out += "<table border=\"1\"><thead><tr align=\"center\"><td width=\"20\">&nbsp;</td><td width=\"150\">&nbsp;</td>"
         "<td width=\"40\">" +
         Caption(ciPerformance) + "</td>";
  for (std::int32_t k = 1; k <= count; ++k) out += "<td width=\"18\">" + Display(k) + "</td>";
  out += "<td width=\"30\">" + Caption(ciScore) + "</td>";
  if (swiss) out += "<td width=\"30\">" + Caption(ciBuchholz) + "</td>";
  out += "<td width=\"30\">" + Caption(ciSB) + "</td><td width=\"24\">" + Caption(ciRank) + "</td></tr></thead>";

  const auto scores = ValueCounts(tour, &TPlayer::Score);
  const auto buchholz = ValueCounts(tour, &TPlayer::Buchholz);
  // The first result against each opponent, reset after every row through the list of those set.
  std::vector<std::int16_t> met(static_cast<std::size_t>(count), -1);
  std::vector<std::int32_t> touched;
  for (std::int32_t i = 0; i < count; ++i) {
    const TPlayer& p = tour.Players[static_cast<std::size_t>(i)];
    for (const TRoundEntry& e : p.Entries)
      if (e.Opponent >= 0 && e.Opponent < count && met[static_cast<std::size_t>(e.Opponent)] < 0) {
        met[static_cast<std::size_t>(e.Opponent)] = static_cast<std::int16_t>(e.Result < ResultCount ? e.Result : 0);
        touched.push_back(e.Opponent);
      }
    out += "<tr align=\"center\" class=\"" + OddEven(i) + "\"><td>" + Display(i + 1) + "</td><td align=\"left\">" +
           HtmlEscape(p.Name) + "</td><td>" + Rating(p.Performance) + "</td>";
    for (std::int32_t j = 0; j < count; ++j) {
      if (j == i) {
        out += "<td class=\"disabledcell\">x</td>";
        continue;
      }
      const std::int16_t result = met[static_cast<std::size_t>(j)];
      out += "<td>";
      out += ResultPlayerHtml[result < 0 ? 0 : static_cast<std::size_t>(result)];
      out += "</td>";
    }
    for (std::int32_t j : touched) met[static_cast<std::size_t>(j)] = -1;
    touched.clear();
    const std::int32_t sameScore = scores.at(p.Score);
    out += "<td>" + Score10(p.Score) + "</td>";
    if (swiss) out += std::string(sameScore < 2 ? "<td class=\"silvercell\">" : "<td>") + Score10(p.Buchholz) + "</td>";
    out += std::string(sameScore > 1 && buchholz.at(p.Buchholz) > 1 ? "<td>" : "<td class=\"silvercell\">") +
           Score100(p.SonnebornBerger) + "</td>";
    out += "<td>" + Display(p.Rank + 1) + "</td></tr>";
  }
  out += "</table>";
  return out;
}

std::string HtmlCrossTable(const TTour& tour, bool inBlocks) {
  const std::int32_t count = Players(tour);
  const bool swiss = tour.TourType == ttSwiss;
  std::string out = "<table border=\"1\"><thead><tr align=\"center\"><td align=\"center\" width=\"20\">" +
                    Caption(ciRank) + "</td><td align=\"left\" width=\"150\">" + Caption(ciPlayerName) +
                    "</td><td width=\"40\">" + Caption(ciRating) + "</td>";
  for (std::int32_t k = 1; k <= tour.RoundCount; ++k) out += "<td width=\"26\">" + Display(k) + "</td>";
  out += "<td width=\"30\">" + Caption(ciScore) + "</td>";
  if (swiss) out += "<td width=\"30\">" + Caption(ciBuchholz) + "</td>";
  out += "<td width=\"30\">" + Caption(ciSB) + "</td>";
  if (swiss) out += "<td width=\"24\">" + Caption(ciOpponentRating) + "</td>";
  out += "<td width=\"24\">" + Caption(ciPerformance) + "</td><td width=\"24\">" + Caption(ciDeltaRating) +
         "</td></tr></thead>";
  const std::string head = inBlocks ? out : std::string();
  if (inBlocks) out.insert(0, RowBlockStart);

  // A standings order that does not fit the list (never ranked) falls back to the list order.
  std::vector<std::int32_t> order = tour.StandingsOrder;
  const bool fits = static_cast<std::int32_t>(order.size()) == count &&
                    std::all_of(order.begin(), order.end(), [&](std::int32_t z) { return z >= 0 && z < count; });
  if (!fits) {
    order.resize(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
  }
  for (std::int32_t pos = 0; pos < count; ++pos) {
    if (inBlocks) NextRow(out, head, pos);
    const std::int32_t player = order[static_cast<std::size_t>(pos)];
    const TPlayer& z = tour.Players[static_cast<std::size_t>(player)];
    out += "<tr align=\"center\" class=\"" + OddEven(pos) + "\"><td>" + Display(pos + 1) + "</td><td align=\"left\">" +
           HtmlEscape(z.Name);
    if (WithdrawnAfter(tour, player, tour.RoundCount - 1)) out += " " + HtmlText(Translate("(withdrawn)"));
    out += "</td><td>" + Rating(z.Rating) + "</td>";
    for (const TRoundEntry& e : z.Entries) {
      const TResult result = e.Result < ResultCount ? e.Result : 0;
      const bool empty = result == rsNone || result == rsUnknown;
      // In blocks a game with black is marked by the cell's class: one element less per game, which
      // a browser reading a large field feels.
      const bool black = e.Colour == -1 && e.Opponent != FreeOpponent && e.Opponent != NotPaired;
      if (inBlocks && black)
        out += empty ? "<td class=\"emptycell black\">" : "<td class=\"black\">";
      else
        out += empty ? "<td class=\"emptycell\">" : "<td>";
      if (e.Opponent == FreeOpponent) {
        // A round at no desk: the free round, or the kind of bye or absence, half points as elsewhere.
        const auto round = static_cast<std::int32_t>(&e - z.Entries.data());
        out += ReplaceAllCopy(HtmlText(AbsenceText(RoundAbsence(tour, player, round))), "½", "&frac12;");
      } else if (e.Opponent != NotPaired) {
        if (black && !inBlocks) out += "<strong>";
        if (e.Opponent >= 0 && e.Opponent < count)
          out += NumberToText(tour.Players[static_cast<std::size_t>(e.Opponent)].Rank + 1, ofFile);
        out += ResultShortTexts[result];
        if (black && !inBlocks) out += "</strong>";
      }
      out += "</td>";
    }
    out += "<td>" + Score10(z.Score) + "</td>";
    if (swiss) out += "<td>" + Score10(z.Buchholz) + "</td>";
    out += "<td>" + Score100(z.SonnebornBerger) + "</td>";
    if (swiss) out += "<td>" + Rating(z.OpponentRating) + "</td>";
    out += "<td>" + Rating(z.Performance) + "</td><td>" + NumberToText(z.DeltaRating, 0, ofHtml) + "</td></tr>";
  }
  out += inBlocks ? RowBlockEnd : "</table>";
  return out;
}

std::string HtmlRoundDesks(TPageTours tours, std::int32_t round) {
  std::string out;
  for (std::int32_t j = 0;; ++j)
    if (AppendDeskRow(out, tours, round - 1, j, false)) break;
  return out;
}

std::string HtmlAllRounds(TPageTours tours) {
  std::string out = "<table><thead><tr><td align=\"center\">" + Caption(ciDesk) + "</td><td align=\"right\">" +
                    Caption(ciPlayerName) + "</td><td align=\"center\">" + Caption(ciResult) +
                    "</td><td align=\"left\">" + Caption(ciPlayerName) + "</td><td align=\"left\">" +
                    Caption(ciComment) + "</td></tr></thead>";
  // Every round of every tournament: one with more rounds than the last one keeps them all.
  std::int32_t rounds = 0;
  const TTour* last = nullptr;
  for (const TTour* tour : tours)
    if (tour != nullptr) {
      rounds = std::max(rounds, tour->RoundCount);
      last = tour;
    }
  const std::string round = Translate("round");
  for (std::int32_t i = 0; i < rounds; ++i) {
    out += "<tr><td width=\"600\" colspan=\"5\" align=\"center\"><hr /></td></tr>";
    out += "<tr><td></td><td colspan=\"3\" align=\"center\">" + NumberToText(i + 1, 0, ofHtml) + ". " + round +
           "</td><td><i>" + (last != nullptr ? HtmlText(last->RoundDescription(i)) : std::string()) + "</i></td></tr>";
    out += "<tr><td colspan=\"5\" align=\"center\"><hr /></td></tr>";
    for (std::int32_t j = 0;; ++j)
      if (AppendDeskRow(out, tours, i, j, true)) break;
  }
  out += "<tr><td colspan=\"5\" align=\"center\"><hr /></td></tr></table>";
  return out;
}

namespace {

bool IsPlaceholderChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// N of a name such as "players12" (plain decimal from 1, no leading zero); 0 when it is not one.
std::int32_t NumberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() - prefix.size() > 9) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits[0] == '0') return 0;
  std::int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Calls visit(start, end, name) for every %name% of the page, left to right; a "%" that opens no name
// is passed over, so "100% %title%" still finds the title.
template <class TVisit> void ForEachPlaceholder(std::string_view page, TVisit visit) {
  for (std::size_t p = page.find('%'); p != std::string_view::npos;) {
    std::size_t e = p + 1;
    while (e < page.size() && IsPlaceholderChar(page[e])) ++e;
    if (e < page.size() && page[e] == '%' && e > p + 1 && visit(p, e + 1, page.substr(p + 1, e - p - 1)))
      p = page.find('%', e + 1);
    else
      p = page.find('%', p + 1);
  }
}

// Fills one template in one pass: what a placeholder inserts is never read again, so no user text (a
// name, a site, a comment) can expand into more of the page. A block runs from its opening
// placeholder to the matching %end%: %ifplayersuptoN% and %ifplayersoverN% keep their text only for
// a field of at most or more than N players, %eachround%, %eachroundreversed% and %newestround%
// repeat theirs for every round (first to last, newest first, the newest alone) with %roundnumber%,
// %rounddescription% and %rounddesks% naming that round; inside one they are text. Text left out is
// never filled, so a table a large field has no room for costs nothing.
class THtmlPage {
public:
  THtmlPage(TTournamentDocuments& documents, TTour& active, std::int32_t activeIndex)
      : Documents(documents), Active(active), ActiveIndex(activeIndex), Own{&active} {
    for (std::int32_t d = 0; d < documents.Count(); ++d) All.push_back(documents.Tour(d));
  }

  std::string Fill(std::string_view page) {
    Page = page;
    // The round placeholders end at the first missing number, counted apart for each prefix.
    for (auto& [prefix, limit] : RoundLimits) limit = LastInSequence(page, prefix);
    std::string out;
    out.reserve(page.size());
    Run(0, &out);
    return out;
  }

private:
  enum TBlockKind : std::uint8_t { bkPlayersUpTo, bkPlayersOver, bkEachRound, bkEachRoundReversed, bkNewestRound };
  struct TBlock {
    TBlockKind Kind;
    std::int32_t Players = 0;
  };

  std::optional<TBlock> BlockOf(std::string_view name) const {
    if (const std::int32_t n = NumberAfter(name, "ifplayersupto"); n > 0) return TBlock{bkPlayersUpTo, n};
    if (const std::int32_t n = NumberAfter(name, "ifplayersover"); n > 0) return TBlock{bkPlayersOver, n};
    // Round blocks do not nest: the page grows with the rounds, never with a power of them.
    if (RoundIndex >= 0) return std::nullopt;
    if (name == "eachround") return TBlock{bkEachRound};
    if (name == "eachroundreversed") return TBlock{bkEachRoundReversed};
    if (name == "newestround") return TBlock{bkNewestRound};
    return std::nullopt;
  }

  // Fills the page from pos into out (nullptr: only finds where the text ends) up to the %end% that
  // closes the block being run, or to the end of the page; the position after that %end%.
  std::size_t Run(std::size_t pos, std::string* out) {
    std::size_t copied = pos;
    auto flush = [&](std::size_t to) {
      if (out != nullptr) out->append(Page.substr(copied, to - copied));
      copied = to;
    };
    // As in ForEachPlaceholder: a "%" that opens no known name is text.
    for (std::size_t p = Page.find('%', pos); p != std::string_view::npos;) {
      std::size_t e = p + 1;
      while (e < Page.size() && IsPlaceholderChar(Page[e])) ++e;
      if (e >= Page.size() || Page[e] != '%' || e == p + 1) {
        p = Page.find('%', p + 1);
        continue;
      }
      const std::string_view name = Page.substr(p + 1, e - p - 1);
      if (name == "end" && Depth > 0) {
        flush(p);
        return e + 1;
      }
      if (const auto block = BlockOf(name)) {
        flush(p);
        copied = RunBlock(*block, e + 1, out);
        p = Page.find('%', copied);
        continue;
      }
      flush(p);
      if (!Append(out, name)) {
        p = Page.find('%', p + 1);
        continue;
      }
      copied = e + 1;
      p = Page.find('%', copied);
    }
    flush(Page.size());
    return Page.size();
  }

  std::size_t RunBlock(const TBlock& block, std::size_t pos, std::string* out) {
    ++Depth;
    std::size_t end = pos;
    const std::int32_t players = Players(Active);
    switch (block.Kind) {
    case bkPlayersUpTo:
      end = Run(pos, players <= block.Players ? out : nullptr);
      break;
    case bkPlayersOver:
      end = Run(pos, players > block.Players ? out : nullptr);
      break;
    default: {
      const std::int32_t saved = RoundIndex;
      RoundIndex = 0; // the round's own placeholders are known all through the block
      end = Run(pos, nullptr);
      const std::int32_t rounds =
          std::min(Active.RoundCount, static_cast<std::int32_t>(Active.Rounds.size()));
      if (out != nullptr)
        for (std::int32_t k = 0; k < rounds; ++k) {
          if (block.Kind == bkNewestRound && k > 0) break;
          RoundIndex = block.Kind == bkEachRound ? k : rounds - 1 - k;
          Run(pos, out);
        }
      RoundIndex = saved;
    }
    }
    --Depth;
    return end;
  }

  // The highest N such that the page holds prefix + 1 ... prefix + N.
  static std::int32_t LastInSequence(std::string_view page, std::string_view prefix) {
    std::vector<bool> present;
    ForEachPlaceholder(page, [&](std::size_t, std::size_t, std::string_view name) {
      // A number beyond what the template could hold in order can never be reached.
      if (const std::int32_t r = NumberAfter(name, prefix);
          r > 0 && static_cast<std::size_t>(r) <= page.size() / 8) {
        if (present.size() <= static_cast<std::size_t>(r)) present.resize(static_cast<std::size_t>(r) + 1);
        present[static_cast<std::size_t>(r)] = true;
      }
      return true;
    });
    std::int32_t last = 0;
    while (last + 1 < static_cast<std::int32_t>(present.size()) &&
           present[static_cast<std::size_t>(last + 1)])
      ++last;
    return last;
  }

  std::int32_t RoundLimit(std::string_view prefix) const {
    for (const auto& [p, limit] : RoundLimits)
      if (p == prefix) return limit;
    return 0;
  }

  // Appends what the placeholder stands for (nothing when out is nullptr); false when the name is
  // none of them here.
  bool Append(std::string* out, std::string_view name) {
    // The text is made only when it is wanted.
    auto put = [out](auto&& make) {
      if (out != nullptr) make(*out);
      return true;
    };
    const std::int32_t count = Documents.Count();
    // "all" + a name of the page's own tournament: the same for every open document.
    const bool all = name.starts_with("all");
    const std::string_view own = all ? name.substr(3) : name;
    const TPageTours tours = all ? TPageTours(All) : TPageTours(Own);
    if (name == "version") return put([&](std::string& o) { o += HtmlCreditLine(); });
    if (name == "title") return put([&](std::string& o) { o += HtmlText(Active.Name); });
    if (name == "site") return put([&](std::string& o) { o += HtmlText(Active.Site); });
    if (name == "date")
      return put([&](std::string& o) {
        if (Active.StartTime != 0) o += DateText(Active.StartTime, ofHtml);
      });
    if (name == "year") return put([&](std::string& o) { o += YearText(Active.StartTime); });
    // A text of its own, not a table cell: no rating leaves it empty.
    if (name == "avgelo")
      return put([&](std::string& o) {
        if (Active.AverageRating != 0) o += Rating(Active.AverageRating);
      });
    if (name == "playercount") return put([&](std::string& o) { o += NumberToText(Players(Active), 0, ofHtml); });
    if (name == "roundcount") return put([&](std::string& o) { o += NumberToText(Active.RoundCount, 0, ofHtml); });
    if (name == "txt") return put([&](std::string& o) { o += Text(); });
    if (const std::int32_t n = NumberAfter(name, "players"); n > 0 && n <= count)
      return put([&](std::string& o) { AppendPlayerList(o, n - 1); });
    if (own == "playerssortedbylot")
      return put([&](std::string& o) {
        const auto& players = PlayersOf(all);
        const THtmlPlayerColumns columns = HtmlPlayerColumns(players);
        o += HtmlPlayerListHeader(columns);
        for (std::size_t i = 0; i < players.size(); ++i)
          o += HtmlPlayerRow(*players[i], static_cast<std::int32_t>(i + 1), columns);
        o += "</table>";
      });
    if (own == "players")
      return put([&](std::string& o) {
        const auto& players = PlayersOf(all);
        const auto& order = ByName(all);
        for (std::size_t i = 0; i < order.size(); ++i)
          o += HtmlPlayerRow(*players[static_cast<std::size_t>(order[i])], static_cast<std::int32_t>(i + 1));
      });
    if (name == "results") return put([&](std::string& o) { o += HtmlResultsTable(Active, false); });
    if (const std::int32_t n = NumberAfter(name, "results"); n > 0 && n <= count && Documents.Tour(n - 1))
      return put([&](std::string& o) { o += HtmlResultsTable(*Documents.Tour(n - 1), count > 1); });
    if (name == "cross") return put([&](std::string& o) { o += HtmlCrossTable(Active); });
    if (name == "standings") return put([&](std::string& o) { o += HtmlCrossTable(Active, true); });
    if (const std::int32_t n = NumberAfter(name, "cross"); n > 0 && n <= count && Documents.Tour(n - 1))
      return put([&](std::string& o) { o += HtmlCrossTable(*Documents.Tour(n - 1)); });
    if (const std::int32_t r = NumberAfter(own, "round"); r > 0 && r <= RoundLimit(all ? "allround" : "round"))
      return put([&](std::string& o) { o += HtmlRoundDesks(tours, r); });
    if (own == "rounds") return put([&](std::string& o) { o += HtmlAllRounds(tours); });
    if (own == "lastround") return put([&](std::string& o) { o += HtmlLastRound(tours, Active); });
    if (RoundIndex >= 0) {
      if (name == "roundnumber") return put([&](std::string& o) { o += NumberToText(RoundIndex + 1, 0, ofHtml); });
      if (name == "rounddescription")
        return put([&](std::string& o) { o += HtmlText(Active.RoundDescription(RoundIndex)); });
      if (name == "rounddesks") return put([&](std::string& o) { o += HtmlRoundTable(Active, RoundIndex + 1); });
    }
    return false;
  }

  const std::string& Text() {
    if (!TextRead) {
      TextRead = true;
      const std::string textFile = DelFileExt(Documents.FileName(ActiveIndex)) + ".txt";
      if (FileExistsEx(textFile) && ReadStringFromFile(textFile, TextHtml))
        TextHtml = TextToHtml(TextHtml);
      else
        TextHtml.clear();
    }
    return TextHtml;
  }

  // Document d's list; its row numbers go on from the documents before it.
  void AppendPlayerList(std::string& out, std::int32_t d) {
    std::int32_t n = 0;
    for (std::int32_t e = 0; e < d; ++e)
      if (const TTour* t = Documents.Tour(e)) n += Players(*t);
    std::vector<const TPlayer*> players;
    if (const TTour* t = Documents.Tour(d))
      for (std::int32_t i = 0; i < Players(*t); ++i) players.push_back(&t->Players[static_cast<std::size_t>(i)]);
    const THtmlPlayerColumns columns = HtmlPlayerColumns(players);
    out += HtmlPlayerListHeader(columns);
    for (const TPlayer* p : players) out += HtmlPlayerRow(*p, ++n, columns);
    out += "</table>";
  }

  // The players of the page's tournament, or of every document in document and list order.
  const std::vector<const TPlayer*>& PlayersOf(bool all) {
    TPlayerSet& set = Sets[all ? 1 : 0];
    if (!set.Listed) {
      set.Listed = true;
      for (const TTour* t : all ? TPageTours(All) : TPageTours(Own))
        if (t != nullptr)
          for (std::int32_t i = 0; i < Players(*t); ++i)
            set.Players.push_back(&t->Players[static_cast<std::size_t>(i)]);
    }
    return set.Players;
  }

  const std::vector<std::int32_t>& ByName(bool all) {
    const auto& players = PlayersOf(all);
    TPlayerSet& set = Sets[all ? 1 : 0];
    if (set.ByName.size() != players.size()) {
      std::vector<std::string> names;
      names.reserve(players.size());
      for (const TPlayer* p : players) names.push_back(p->Name);
      set.ByName.resize(players.size());
      std::iota(set.ByName.begin(), set.ByName.end(), 0);
      SortStrings(set.ByName, names, static_cast<std::int32_t>(set.ByName.size()), false);
    }
    return set.ByName;
  }

  struct TPlayerSet {
    bool Listed = false;
    std::vector<const TPlayer*> Players;
    std::vector<std::int32_t> ByName;
  };

  TTournamentDocuments& Documents;
  TTour& Active;
  std::int32_t ActiveIndex;
  // The page's own tournament, and every open document in order.
  std::vector<const TTour*> Own, All;
  std::array<std::pair<std::string_view, std::int32_t>, 2> RoundLimits{{{"round", 0}, {"allround", 0}}};
  std::string_view Page;
  std::int32_t Depth = 0;      // blocks open around the text being filled
  std::int32_t RoundIndex = -1; // the round of the round block being filled; -1 outside one
  bool TextRead = false;
  std::string TextHtml;
  std::array<TPlayerSet, 2> Sets;
};

} // namespace

std::string HtmlLastRound(TPageTours tours, const TTour& tour) {
  const std::int32_t i = tour.RoundCount - 1;
  if (RoundOf(&tour, i) == nullptr) return {};
  std::string out =
      "<table class=\"desks\"><caption>" + NumberToText(i + 1, 0, ofHtml) + ". " + Translate("round");
  if (const std::string description = tour.RoundDescription(i); !description.empty())
    out += " &ndash; " + HtmlText(description);
  out += "</caption>" + DeskTableHead();
  for (std::int32_t j = 0;; ++j)
    if (AppendDeskRow(out, tours, i, j, true)) break;
  out += "</table>";
  return out;
}

std::string HtmlRoundTable(const TTour& tour, std::int32_t round) {
  const std::int32_t i = round - 1;
  const TRound* desks = RoundOf(&tour, i);
  if (desks == nullptr) return {};
  const std::string head = "<table class=\"desks\">" + DeskTableHead();
  std::string out = RowBlockStart + head;
  const TTour* const own[] = {&tour};
  for (std::int32_t j = 0;; ++j) {
    NextRow(out, head, j);
    if (AppendDeskRow(out, own, i, j, true)) break;
  }
  out += RowBlockEnd;
  return out;
}

std::string FillHtmlTemplate(TTournamentDocuments& documents, std::string page) {
  const std::int32_t active = documents.ActiveIndex();
  TTour* tour = documents.Tour(active);
  if (tour == nullptr) return page;
  // The documents are read through Tour(n) without changing the selection: only their standings
  // are recomputed, and the views are not refreshed in between anyway.
  for (std::int32_t d = 0; d < documents.Count(); ++d)
    if (TTour* t = documents.Tour(d)) t->Recompute(true);
  std::string filled = THtmlPage(documents, *tour, active).Fill(page);
  page.clear();
  tour->Recompute(false);
  return filled;
}

bool ExportToHtml(TTournamentDocuments& documents) {
  const std::int32_t active = documents.ActiveIndex();
  if (active < 0 || documents.Tour(active) == nullptr) return false;
  const std::string fileName = documents.FileName(active);
  // A template beside the tournament wins; without one the shipped template serves, so a new
  // tournament can be published at once.
  std::string templateName = ExtractFilePath(FullPath(fileName)) + "Template.html";
  if (!FileOrDirExists(templateName)) templateName = WorkDir() + "Template.html";
  std::string page;
  if (!ReadStringFromFile(templateName, page) || page.empty()) return false;
  page = FillHtmlTemplate(documents, std::move(page));
  const std::string target = DelFileExt(FullPath(fileName)) + ".html";
  const bool written = WriteStringToFile(target, page, false, 1);
  MainLogAdd("ShellExecute " + target, mlInformation);
  ShellServices().OpenWithDefaultProgram(target);
  return written;
}
