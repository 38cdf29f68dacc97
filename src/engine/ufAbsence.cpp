// The byes and withdrawals dialog's rules.

#include "engine/ufAbsence.h"

#include <charconv>

#include "engine/uTour.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {

bool RoundNumber(std::string_view text, std::int32_t& round) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), round);
  if (ec != std::errc() || end != trimmed.data() + trimmed.size() || round < 1 || round == OpenEnd)
    return false;
  --round;
  return true;
}

} // namespace

std::vector<std::string> AbsenceChoices() {
  return {Translate("Half-point bye"),
          Translate("Zero-point bye"),
          Translate("Full-point bye"),
          Translate("Withdrawn from the round on"),
          Translate("Withdrawn for these rounds only"),
          Translate("Plays (no bye, not withdrawn)")};
}

std::string AbsenceDialogCaption(const TTour& tour, const std::vector<std::int32_t>& players) {
  std::string who;
  if (players.size() == 1 && players.front() >= 0 && players.front() < tour.PlayerCount)
    who = tour.Players[static_cast<std::size_t>(players.front())].Name;
  else
    who = ReplaceAllCopy(Translate("%1 players"), "%1",
                         NumberToText(static_cast<std::int64_t>(players.size()), 0, ofDisplay));
  return Translate("Byes and Withdrawals") + " - " + who;
}

TAbsenceFields AbsenceFieldsFor(const TTour& tour) {
  TAbsenceFields fields;
  fields.Rounds = NumberToText(static_cast<std::int64_t>(tour.RoundCount) + 1, 0, ofDisplay);
  return fields;
}

bool ReadRounds(const std::string& text, std::int32_t& first, std::int32_t& last) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!RoundNumber(text, first)) return false;
    last = first;
    return true;
  }
  return RoundNumber(std::string_view(text).substr(0, dash), first) &&
         RoundNumber(std::string_view(text).substr(dash + 1), last) && last >= first;
}

bool AbsenceButtonOk(TTour& tour, const std::vector<std::int32_t>& players, const TAbsenceFields& fields) {
  std::int32_t first = 0, last = 0;
  if (!ReadRounds(fields.Rounds, first, last)) {
    Warning(Translate("%1 is no round number or range of rounds such as 4 or 4-6."), {fields.Rounds});
    return false;
  }
  // All or nothing: the records go back as they were at the first refusal.
  const TAbsences before = tour.Absences;
  for (const std::int32_t player : players) {
    std::string refusal;
    switch (fields.Choice) {
    case acHalfBye:
    case acZeroBye:
    case acFullBye: {
      const TByeKind kind = fields.Choice == acHalfBye   ? bkHalf
                            : fields.Choice == acZeroBye ? bkZero
                                                         : bkFull;
      for (std::int32_t r = first; r <= last && refusal.empty(); ++r)
        refusal = RequestBye(tour, player, r, kind);
      break;
    }
    case acWithdrawnFrom:
      refusal = Withdraw(tour, player, first);
      break;
    case acWithdrawnRounds:
      refusal = Withdraw(tour, player, first, last);
      break;
    default:
      for (std::int32_t r = first; r <= last; ++r)
        if (ByeOf(tour, player, r)) RemoveBye(tour, player, r);
      for (const TWithdrawal& w : tour.Absences.Withdrawals)
        if (w.Player == player && w.To >= first) {
          refusal = Reinstate(tour, player, first);
          break;
        }
      break;
    }
    if (!refusal.empty()) {
      tour.Absences = before;
      Warning(refusal);
      return false;
    }
  }
  return true;
}
