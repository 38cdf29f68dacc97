#pragma once
// The rules of the player dialog: what it shows for a new or an existing player, and the checks
// and storing of its OK button. The dialog window only binds its fields to these.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uTexts.h"
#include "engine/uTour.h"
#include "text/uOutputFormat.h"

struct TPlayerFields {
  std::string Lot;
  std::string Name;
  std::string Date; // a date, or a year alone
  std::int32_t Title = 0; // a TFIDETitle (an index into FIDETitleNames)
  std::string Rating;
  std::string Club;
  std::string Federation;
  std::string FideId;
  std::int32_t Sex = sxNone; // an index into SexNames
  // A player joining after rounds exist: the points of each missed round.
  TMissedPoints Missed = mpZero;
};

// ---- The fields FIDE keeps of a player, as every form reads and shows them ----

// A FIDE ID holds at most this many digits (the report file's column).
inline constexpr std::size_t FideIdDigits = 11;
// The birth date as a form shows it: the year alone for a date known by its year only; empty for
// none. The display form shows the user's date form, the file form YYYY-MM-DD.
std::string BornDateText(const TPlayer& player, TOutputForm form);
// A year of four digits alone (blanks around allowed): its 1 January.
bool YearOnlyDate(std::string_view text, double& date);
// Three letters, in capitals; empty for a text of blanks. False for anything else.
bool ReadFederation(std::string_view text, std::string& federation);
// Digits only, at most FideIdDigits; empty for a text of blanks. False for anything else.
bool ReadFideId(std::string_view text, std::string& fideId);
// "m" or "w" (also in capitals; "f" is a woman too) or nothing. False for anything else.
bool ReadSex(std::string_view text, TSex& sex);

// The fields for "Add..." (target = PlayerCount) or "Edit..." (target = an existing index).
TPlayerFields PlayerFieldsFor(const TTour& tour, std::int32_t target);
// Whether the dialog offers the points of the missed rounds: for a player added after rounds exist,
// and for one who joined so.
bool MissedPointsOffered(const TTour& tour, std::int32_t target);
// "None", "Half-point bye", "Free round's points" (translated), in TMissedPoints order.
std::vector<std::string> MissedPointsChoices();

// "Add Player 4" / "Edit Player 2", translated.
std::string PlayerDialogCaption(const TTour& tour, std::int32_t target);

// The clubs the club field offers: every club of the tournament once, in the user's collation.
std::vector<std::string> PlayerClubs(const TTour& tour);
// The same for the federation field.
std::vector<std::string> PlayerFederations(const TTour& tour);

// The display text of one of a player's fields by its caption (ciRank to ciFirst), as every grid
// and printed table shows it; "" for the captions that are no player field (desk, result, comment).
std::string PlayerFieldText(const TPlayer& player, TCaptionIndex field);

// The OK button: the name, date and duplicate checks, then the rating, federation ("%1 must be
// three letters.") and FIDE ID ("%1 must be digits only, at most 11."). True when the player was stored (the caller marks the document changed,
// refreshes and closes); false when a check failed, its warning was shown and nothing was stored.
// A lot text that is no number raises the input's EConvertError for the general error display.
bool PlayerButtonOK(TTour& tour, std::int32_t target, const TPlayerFields& fields);
