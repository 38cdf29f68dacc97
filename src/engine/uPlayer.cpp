// The player dialog's rules: one name, a valid or empty birth date, a lot nobody else holds, and
// no second player with the same name and birth date.

#include "engine/uPlayer.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/uEloFunctions.h"
#include "engine/uTexts.h"
#include "evaluator/uParserMsg.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"
#include "text/uSorts.h"
#include "text/uStrings.h"

namespace {

std::string Trimmed(std::string_view text) {
  return Trim(text);
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string BornDateText(const TPlayer& player, TOutputForm form) {
  if (player.BornDate == 0) return {};
  // The file form's date begins with the year's four digits.
  if (player.BornYearOnly) return DateText(player.BornDate, ofFile).substr(0, 4);
  return form == ofDisplay ? DateTimeText(player.BornDate, 0, ofDisplay) : DateText(player.BornDate, form);
}

bool YearOnlyDate(std::string_view text, double& date) {
  const std::string year = Trimmed(text);
  if (year.size() != 4 || year.find_first_not_of("0123456789") != std::string::npos || year[0] == '0')
    return false;
  return TryEncodeDate(std::stoi(year), 1, 1, date);
}

bool ReadFederation(std::string_view text, std::string& federation) {
  std::string code = Trimmed(text);
  if (code.empty()) {
    federation.clear();
    return true;
  }
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), IsAsciiLetter)) return false;
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  federation = code;
  return true;
}

bool ReadFideId(std::string_view text, std::string& fideId) {
  const std::string digits = Trimmed(text);
  if (digits.size() > FideIdDigits || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  fideId = digits;
  return true;
}

bool ReadSex(std::string_view text, TSex& sex) {
  const std::string code = Trimmed(text);
  if (code.empty()) {
    sex = sxNone;
  } else if (code == "m" || code == "M") {
    sex = sxMan;
  } else if (code == "w" || code == "W" || code == "f" || code == "F") {
    sex = sxWoman;
  } else {
    return false;
  }
  return true;
}

TPlayerFields PlayerFieldsFor(const TTour& tour, std::int32_t target) {
  TPlayerFields fields;
  if (target < 0 || target >= tour.PlayerCount || static_cast<std::size_t>(target) >= tour.Players.size()) {
    fields.Lot = NumberToText(tour.FirstFreeLot(), 0, ofDisplay);
    return fields;
  }
  const TPlayer& p = tour.Players[static_cast<std::size_t>(target)];
  fields.Lot = NumberToText(p.Lot, 0, ofDisplay);
  fields.Name = p.Name;
  fields.Date = BornDateText(p, ofDisplay);
  fields.Title = p.Title < FIDETitleCount ? p.Title : 0;
  fields.Rating = NumberToText(p.Rating, 0, ofDisplay);
  fields.Club = p.Club;
  fields.Federation = p.Federation;
  fields.FideId = p.FideId;
  fields.Sex = p.Sex < SexCount ? p.Sex : sxNone;
  if (const TLateEntry* late = LateEntryOf(tour, target)) fields.Missed = late->Missed;
  return fields;
}

bool MissedPointsOffered(const TTour& tour, std::int32_t target) {
  if (target >= tour.PlayerCount) return tour.RoundCount > 0;
  return LateEntryOf(tour, target) != nullptr;
}

std::vector<std::string> MissedPointsChoices() {
  return {Translate("None"), Translate("Half-point bye"), Translate("Free round's points")};
}

std::string PlayerDialogCaption(const TTour& tour, std::int32_t target) {
  if (target >= tour.PlayerCount)
    return Translate("Add Player ") + NumberToText(tour.PlayerCount + 1, 0, ofDisplay);
  return Translate("Edit Player ") + NumberToText(target + 1, 0, ofDisplay);
}

namespace {

// Every non-empty text of one field of the players once, in the user's collation.
std::vector<std::string> DistinctTexts(const TTour& tour, std::string TPlayer::* field) {
  std::vector<std::string> texts;
  const std::int32_t count =
      std::min<std::int32_t>(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t i = 0; i < count; ++i)
    if (const std::string& text = tour.Players[static_cast<std::size_t>(i)].*field; !text.empty())
      texts.push_back(text);
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return CompareStringsLocale(a, b) < 0; });
  return texts;
}

} // namespace

std::vector<std::string> PlayerClubs(const TTour& tour) {
  return DistinctTexts(tour, &TPlayer::Club);
}

std::vector<std::string> PlayerFederations(const TTour& tour) {
  return DistinctTexts(tour, &TPlayer::Federation);
}

namespace {

// A whole number typed into a field (an expression such as 1800+50 is one too); a text that is none,
// or lies below 0, is refused with a warning that names the field and the text as typed.
std::optional<std::int32_t> TypedNumber(const std::string& text, TCaptionIndex field, std::int32_t def) {
  // With a list, text left after the number ("22OO") is a problem too, not a remark.
  TParserMessages problems;
  const std::int32_t value = TextToInt(text, true, 0, def, std::numeric_limits<std::int32_t>::max(), 1, &problems);
  if (problems.Count() == 0) return value;
  std::string message = Translate("%1 must be a whole number from 0 up; \"%2\" is none.");
  ReplaceAll(message, "%2", Trim(text));
  ReplaceAll(message, "%1", Caption(field));
  Warning(message);
  return std::nullopt;
}

} // namespace

bool PlayerButtonOK(TTour& tour, std::int32_t target, const TPlayerFields& fields) {
  if (target < 0 || target > tour.PlayerCount) return false;
  const std::optional<std::int32_t> typedLot = TypedNumber(fields.Lot, ciLot, target);
  if (!typedLot) return false;
  const std::int32_t lot = *typedLot;
  const std::string name = Trim(fields.Name);
  if (name.empty()) {
    Warning(Translate("Missing player name."));
    return false;
  }
  // Name and club go into one line of the player list, which ends at a line break, is cut into
  // fields at tabs and loses everything from a ";" on: such a text would not come back as typed.
  const std::string club = Trim(fields.Club);
  static constexpr std::string_view cutting{";\t\r\n\0", 5};
  for (const auto& [text, caption] : {std::pair{&name, ciPlayerName}, std::pair{&club, ciClub}})
    if (text->find_first_of(cutting) != std::string::npos) {
      Warning(Translate("%1 cannot contain ';', tabs or line breaks."), {Caption(caption)});
      return false;
    }
  try {
    double date = 0;
    const bool yearOnly = YearOnlyDate(fields.Date, date);
    if (!yearOnly) date = fields.Date.empty() ? 0 : TextToDate(fields.Date, ifDisplay);
    if (!fields.Date.empty() && date == 0) {
      Warning(Translate("Invalid date."));
      return false;
    }
    const std::int32_t count =
        std::min<std::int32_t>(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
    for (std::int32_t i = 0; i < count; ++i) {
      if (i == target) continue;
      const TPlayer& other = tour.Players[static_cast<std::size_t>(i)];
      if (other.Lot == lot) {
        Warning(ReplaceAllCopy(Translate("Duplicate lot %1."), "%1", NumberToText(lot, 0, ofDisplay)));
        return false;
      }
      if (other.Name == name && other.BornDate == date && other.BornYearOnly == (yearOnly && date != 0)) {
        Warning(Translate("Duplicate player %1."), {name});
        return false;
      }
    }
    const std::optional<std::int32_t> rating = TypedNumber(fields.Rating, ciRating, 0);
    if (!rating) return false;
    std::string federation, fideId;
    if (!ReadFederation(fields.Federation, federation)) {
      Warning(ReplaceAllCopy(Translate("%1 must be three letters."), "%1", Caption(ciFederation)));
      return false;
    }
    if (!ReadFideId(fields.FideId, fideId)) {
      Warning(ReplaceAllCopy(Translate("%1 must be digits only, at most 11."), "%1", Caption(ciFideId)));
      return false;
    }
    const bool added = target == tour.PlayerCount;
    if (added) tour.AddPlayer();
    // A player joining after rounds exist missed them, with the points the arbiter chose.
    const TLateEntry* late = LateEntryOf(tour, target);
    const std::int32_t firstRound = added ? tour.RoundCount : late != nullptr ? late->FirstRound : 0;
    if (firstRound > 0) SetLateEntry(tour, target, firstRound, fields.Missed < MissedPointsCount ? fields.Missed : mpZero);
    TPlayer& p = tour.Players[static_cast<std::size_t>(target)];
    p.Lot = lot;
    p.Name = name;
    p.BornDate = date;
    p.BornYearOnly = yearOnly && date != 0;
    p.Title = static_cast<TFIDETitle>(fields.Title >= 0 && fields.Title < FIDETitleCount ? fields.Title : 0);
    p.Club = club;
    p.Rating = *rating;
    p.Federation = federation;
    p.FideId = fideId;
    p.Sex = static_cast<TSex>(fields.Sex >= 0 && fields.Sex < SexCount ? fields.Sex : sxNone);
    return true;
  } catch (const std::exception& e) {
    Warning(e.what());
    return false;
  }
}

std::string PlayerFieldText(const TPlayer& player, TCaptionIndex field) {
  switch (field) {
  case ciRank:
    return NumberToText(player.Rank + 1, 0, ofDisplay);
  case ciLot:
    return NumberToText(player.Lot, 0, ofDisplay);
  case ciPlayerName:
    return player.Name;
  case ciBornDate:
    return BornDateText(player, ofDisplay);
  case ciClub:
    return player.Club;
  case ciFIDETitle:
    return FIDETitleNames[player.Title < FIDETitleCount ? player.Title : 0];
  case ciRating:
    return RatingText(player.Rating, ofDisplay);
  case ciOpponentRating:
    return RatingText(player.OpponentRating, ofDisplay);
  case ciExpectedScore:
    return NumberToText(player.ExpectedScore, 2, ofDisplay);
  case ciPerformance:
    return RatingText(player.Performance, ofDisplay);
  case ciDeltaRating:
    return NumberToText(player.DeltaRating, 0, ofDisplay);
  case ciScore:
    return NumberToText(player.Score, 1, ofDisplay);
  case ciBuchholz:
    return NumberToText(player.Buchholz, 1, ofDisplay);
  case ciMedianBuchholz:
    return NumberToText(player.MedianBuchholz, 1, ofDisplay);
  case ciSB:
    return NumberToText(player.SonnebornBerger, 2, ofDisplay);
  case ciFirst:
    return NumberToText(player.First, 0, ofDisplay);
  case ciFederation:
    return player.Federation;
  case ciFideId:
    return player.FideId;
  case ciSex:
    return SexNames[player.Sex < SexCount ? player.Sex : 0];
  default:
    return {};
  }
}
