// The tournament options dialog's "OK" rule; see ufTournamentOptions.h. Values are stored one by
// one, so a text that cannot be read leaves the earlier ones stored, as the user typed them.

#include "engine/ufTournamentOptions.h"

#include <limits>

#include "storage/uMsg.h"
#include "text/uDictionary.h"

namespace {
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
}

TTournamentOptionsFields TournamentOptionsFieldsFor(const TTour& tour, TOutputForm form) {
  TTournamentOptionsFields f;
  f.Title = tour.Name;
  f.Site = tour.Site;
  f.Start = DateTimeText(tour.StartTime, 0, form);
  f.Type = tour.TourType;
  f.Pairing = tour.PairingType;
  f.MaxLoses = NumberToText(static_cast<std::int64_t>(tour.MaxLoses), 0, form);
  f.WinScore = NumberToText(tour.Scores[WinScore], 1, form);
  f.DrawScore = NumberToText(tour.Scores[DrawScore], 1, form);
  f.LoseScore = NumberToText(tour.Scores[LoseScore], 1, form);
  f.FreeRoundScore = NumberToText(tour.Scores[FreeRoundScore], 1, form);
  f.AbortScore = NumberToText(tour.Scores[AbortScore], 1, form);
  return f;
}

TOptionsOutcome TournamentOptionsOK(TTour& tour, const TTournamentOptionsFields& fields, TInputForm form,
                                    const std::function<void()>& markModified) {
  const bool toEvery = fields.Type == ttEvery, fromEvery = tour.TourType == ttEvery;
  if (toEvery != fromEvery && tour.RoundCount > 0) {
    Warning(Translate("Game type can not be changed."));
    return ooRefused;
  }
  const bool useLocale = form == ifDisplay;
  TOptionsOutcome outcome = ooStored;
  try {
    tour.Name = fields.Title;
    tour.Site = fields.Site;
    tour.StartTime = TextToDateTime(fields.Start, form);
    tour.TourType = fields.Type >= 0 && fields.Type < TourTypeCount ? static_cast<TTourType>(fields.Type) : ttSwiss;
    tour.PairingType =
        fields.Pairing >= 0 && fields.Pairing < PairingTypeCount ? static_cast<TPairingType>(fields.Pairing) : ptOld;
    tour.MaxLoses = static_cast<std::uint32_t>(TextToInt(fields.MaxLoses, useLocale, 1, 1, MaxInt));
    auto points = [&](const std::string& text, std::int32_t def) {
      return TextToInt(text, useLocale, 0, def, MaxInt, 10);
    };
    tour.Scores[WinScore] = tour.Scores[WinCScore] = points(fields.WinScore, 10);
    tour.Scores[DrawScore] = points(fields.DrawScore, 5);
    tour.Scores[LoseScore] = tour.Scores[LoseCScore] = points(fields.LoseScore, 0);
    tour.Scores[FreeRoundScore] = points(fields.FreeRoundScore, 10);
    tour.Scores[AbortScore] = points(fields.AbortScore, 0);
  } catch (const std::exception& e) {
    Warning(e.what());
    outcome = ooFailed;
  }
  if (markModified) markModified();
  return outcome;
}
