#pragma once
// The web page of the open tournaments: a template supplied by the user ("Template.html" in the
// active tournament's folder) whose %name% placeholders are replaced, one after the other, with
// generated fragments (player lists, results and cross tables, the desks of each round side by side
// for all open tournaments) and texts. The page is written beside the active tournament and opened
// with the desktop's viewer. The fragment builders are public so that each can be checked alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uTour.h"
#include "tournament/uActiveTour.h"

// ">", "<", "&", the double quote and the apostrophe as entities, in one pass; "" gives "&nbsp;".
std::string HtmlEscape(std::string_view text);
// The credit line of %version%.
std::string HtmlCreditLine();
// A plain text (the tournament's ".txt" file) as paragraphs and tables: tab-separated lines are
// table rows, other lines paragraphs, empty lines rules or line breaks.
std::string TextToHtml(std::string_view text);

std::string HtmlPlayerListHeader();
// Row number k (from 1) of a player list.
std::string HtmlPlayerRow(const TPlayer& player, std::int32_t k);
// The player-against-player table; the average rating line heads it when several documents are open.
std::string HtmlResultsTable(const TTour& tour, bool severalDocuments);
// The round-by-round table in the order of the last standings.
std::string HtmlCrossTable(const TTour& tour);
// The desks of round (from 1) of every document, side by side.
std::string HtmlRoundDesks(TTournamentDocuments& documents, std::int32_t round);
// Every round of every document, with the round headings.
std::string HtmlAllRounds(TTournamentDocuments& documents);

// Fills the template from the open documents: every placeholder in its turn. Each document's
// standings are recomputed over all its rounds on the way; at the end the active one's standings
// are recomputed up to its shown round again.
std::string FillHtmlTemplate(TTournamentDocuments& documents, std::string page);
// The whole export: reads the active document's template (stops quietly without one), fills it,
// writes base name + ".html" and asks the desktop to open it. False when nothing was written.
bool ExportToHtml(TTournamentDocuments& documents);
