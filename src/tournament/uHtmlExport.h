#pragma once
// The web page of the open tournaments: a template ("Template.html" in the active tournament's
// folder, else the shipped one in the program's folder) whose %name% placeholders are replaced with
// generated fragments (player lists, results and cross tables, the desks of each round side by side
// for all open tournaments) and texts. The page is written beside the active tournament and opened
// with the desktop's viewer. The fragment builders are public so that each can be checked alone.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uTour.h"
#include "tournament/uActiveTour.h"

// ">", "<", "&", the double quote and the apostrophe as entities, in one pass; "" gives "&nbsp;".
std::string HtmlEscape(std::string_view text);
// The same for running text: "" stays empty.
std::string HtmlText(std::string_view text);
// False for an address under a name reserved for examples and tests (example.org, *.invalid, ...).
bool IsPublicWebAddress(std::string_view address);
// The credit line of %version%; it links to the product's web address when there is a real one.
std::string HtmlCreditLine();
// A plain text (the tournament's ".txt" file) as paragraphs and tables: tab-separated lines are
// table rows, other lines paragraphs, empty lines rules or line breaks.
std::string TextToHtml(std::string_view text);

// The columns a player list has beyond the five of every list: the federation and the FIDE ID,
// each when a player of the list has one. The rows of %players%, under the template's own header,
// never have them.
struct THtmlPlayerColumns {
  bool Federation = false;
  bool FideId = false;
};
THtmlPlayerColumns HtmlPlayerColumns(const std::vector<const TPlayer*>& players);
std::string HtmlPlayerListHeader(THtmlPlayerColumns columns = {});
// Row number k (from 1) of a player list.
std::string HtmlPlayerRow(const TPlayer& player, std::int32_t k, THtmlPlayerColumns columns = {});
// The player-against-player table; the average rating line heads it when several documents are open.
std::string HtmlResultsTable(const TTour& tour, bool severalDocuments);
// The round-by-round table in the order of the last standings; inBlocks splits it into blocks of
// rows (each <div class="rows"> a table with the header), so that a browser lays out only what is
// in view, for fields of any size, and marks a game with black by the class "black" of its cell
// instead of <strong>.
std::string HtmlCrossTable(const TTour& tour, bool inBlocks = false);
// Tournaments whose desks stand side by side, one set of columns each (nullptr: empty columns).
using TPageTours = std::span<const TTour* const>;
// The desks of round (from 1) of the tournaments, side by side.
std::string HtmlRoundDesks(TPageTours tours, std::int32_t round);
// Every round of the tournaments, with the round headings.
std::string HtmlAllRounds(TPageTours tours);
// The newest round of the tournament as a table of its own (a caption with the round, desk numbers
// and comments), the same round of the tournaments beside it; empty before the first round.
std::string HtmlLastRound(TPageTours tours, const TTour& tour);
// The desks of a round (from 1) of one tournament in blocks of rows, with desk numbers and
// comments; empty for a round the tournament does not have.
std::string HtmlRoundTable(const TTour& tour, std::int32_t round);

// Fills the template from the open documents in one pass over the template: what a placeholder
// inserts is never searched for placeholders again. The page is the active document's: the
// placeholders without a number show its tournament alone; a number names an open document
// (%players2%) and the prefix "all" puts every open document together (%allrounds%). Each document's standings are recomputed over
// all its rounds first; at the end the active one's standings are recomputed up to its shown round.
std::string FillHtmlTemplate(TTournamentDocuments& documents, std::string page);
// The whole export: reads the active document's template (stops quietly without one), fills it,
// writes base name + ".html" and asks the desktop to open it. False when nothing was written.
bool ExportToHtml(TTournamentDocuments& documents);
