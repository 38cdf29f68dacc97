// The player dialog's "OK" rule; see uPlayer.h. The order of the checks decides which warning the
// user sees first, so it follows the dialog: lot, name, date, duplicates, rating.

#include "engine/uPlayer.h"

#include <limits>

#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uOutputFormat.h"
#include "text/uStrings.h"

namespace {
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
}

TPlayerFields PlayerFieldsFor(const TTour& tour, std::int32_t target, TOutputForm form) {
  TPlayerFields f;
  if (target < 0 || target >= tour.PlayerCount) {
    f.Lot = NumberToText(tour.FirstFreeLot(), form);
    return f;
  }
  const TPlayer& p = tour.Players[static_cast<std::size_t>(target)];
  f.Lot = NumberToText(p.Lot, form);
  f.Name = p.Name;
  f.Date = DateTimeText(p.BornDate, 0, form);
  f.Title = p.Title;
  f.Rating = NumberToText(p.Rating, form);
  f.Club = p.Club;
  return f;
}

bool PlayerDialogOK(TTour& tour, std::int32_t target, const TPlayerFields& fields, TInputForm form,
                    const std::function<void()>& markModified) {
  const bool useLocale = form == ifDisplay;
  std::int32_t lot = 0;
  try {
    lot = TextToInt(fields.Lot, useLocale, 0, target, MaxInt);
  } catch (const std::exception& e) {
    Error(e.what());
    return false;
  }
  const std::string name = Trim(fields.Name);
  if (name.empty()) {
    Warning(Translate("Missing player name."));
    return false;
  }
  try {
    const double date = TextToDate(fields.Date, form);
    if (!Trim(fields.Date).empty() && date == 0) {
      Warning(Translate("Invalid date."));
      return false;
    }
    for (std::int32_t i = 0; i < tour.PlayerCount; ++i) {
      if (i == target) continue;
      const TPlayer& other = tour.Players[static_cast<std::size_t>(i)];
      if (other.Lot == lot) {
        Warning(Translate("Duplicate lot %1."), {std::to_string(lot)});
        return false;
      }
      if (other.Name == name && other.BornDate == date) {
        Warning(Translate("Duplicate player %1."), {name});
        return false;
      }
    }
    const std::int32_t rating = TextToInt(fields.Rating, useLocale, 0, 0, MaxInt);
    const std::int32_t title = fields.Title >= 0 && fields.Title < FIDETitleCount ? fields.Title : 0;
    if (target < 0 || target >= tour.PlayerCount) target = tour.AddPlayer();
    TPlayer& p = tour.Players[static_cast<std::size_t>(target)];
    p.Lot = lot;
    p.Name = name;
    p.BornDate = date;
    p.Title = static_cast<TFIDETitle>(title);
    p.Club = Trim(fields.Club);
    p.Rating = rating;
  } catch (const std::exception& e) {
    Warning(e.what());
    return false;
  }
  if (markModified) markModified();
  return true;
}
