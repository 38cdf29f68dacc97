#pragma once
// The rules of the byes and withdrawals dialog: for the players chosen in the table window, a kind
// (a requested bye and its points, a withdrawal from a round on or for some rounds, or playing
// again) and the rounds it is for. The dialog window only binds its two fields to these.

#include <cstdint>
#include <string>
#include <vector>

class TTour;

enum TAbsenceChoice : std::uint8_t {
  acHalfBye,
  acZeroBye,
  acFullBye,
  acWithdrawnFrom,   // from the first round given on, for good
  acWithdrawnRounds, // for the rounds given only (without notice)
  acPlays            // no bye in the rounds given, and playing again from the first of them
};
inline constexpr int AbsenceChoiceCount = 6;

struct TAbsenceFields {
  std::int32_t Choice = acHalfBye;
  std::string Rounds; // "4", "4-6"
};

// The choices of the kind field, translated, in TAbsenceChoice order.
std::vector<std::string> AbsenceChoices();
// "Byes and Withdrawals - Anna Alpha" (one player) or "... - 3 players", translated.
std::string AbsenceDialogCaption(const TTour& tour, const std::vector<std::int32_t>& players);
// The fields the dialog opens with: a half-point bye in the next round to be paired.
TAbsenceFields AbsenceFieldsFor(const TTour& tour);
// Reads "N" or "N-M" (rounds from 1) into 0-based first and last; false when it is neither.
bool ReadRounds(const std::string& text, std::int32_t& first, std::int32_t& last);
// The OK button: every player gets the choice for every round, or, when one of them is refused,
// nobody gets anything and the refusal was shown. True when stored (the caller marks the document
// changed and refreshes).
bool AbsenceButtonOk(TTour& tour, const std::vector<std::int32_t>& players, const TAbsenceFields& fields);
