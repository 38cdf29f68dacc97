// The tournament options dialog's rules. Forfeit points have no fields: confirming the dialog
// makes a forfeit win worth a win and a forfeit loss worth a loss.

#include "engine/ufTournamentOptions.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/uDutchTour.h"
#include "engine/uEloFunctions.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"

std::vector<std::string> ScoreChoices() {
  std::vector<std::string> choices;
  for (std::int32_t value : {0, 5, 10, 20}) choices.push_back(NumberToText(value, 1, ofDisplay));
  return choices;
}

TTourOptionsFields TourOptionsFields(const TTour& tour) {
  TTourOptionsFields f;
  f.Title = tour.Name;
  f.Site = tour.Site;
  f.Start = DateTimeText(tour.StartTime, 0, ofDisplay);
  f.TourType = tour.TourType;
  f.PairingType = tour.PairingType;
  f.MaxLoses = NumberToText(static_cast<std::int64_t>(tour.MaxLoses), 0, ofDisplay);
  if (tour.PlannedRounds > 0 && tour.TourType != ttEvery) f.Rounds = NumberToText(tour.PlannedRounds, 0, ofDisplay);
  f.RoundsDefault = NumberToText(tour.DefaultRounds(), 0, ofDisplay);
  f.RoundIndex = NumberToText(tour.CurrentRound + 1, 0, ofDisplay);
  f.RoundCount = NumberToText(tour.RoundCount, 0, ofDisplay);
  f.AvgRating = RatingText(tour.AverageRating, ofDisplay);
  f.Win = NumberToText(tour.Scores[WinScore], 1, ofDisplay);
  f.Draw = NumberToText(tour.Scores[DrawScore], 1, ofDisplay);
  f.Lose = NumberToText(tour.Scores[LoseScore], 1, ofDisplay);
  f.Free = NumberToText(tour.Scores[FreeRoundScore], 1, ofDisplay);
  f.Aborted = NumberToText(tour.Scores[AbortScore], 1, ofDisplay);
  f.TieBreaks = tour.TieBreaks;
  f.AvoidSameClub = NumberToText(tour.MustNotMeet.SameClubRounds, 0, ofDisplay);
  f.ForbiddenPairs = tour.MustNotMeet.Pairs;
  f.FirstColour = tour.FirstColour;
  f.Accelerated = tour.AcceleratedRounds > 0;
  f.AcceleratedRounds = tour.AcceleratedRounds > 0 ? NumberToText(tour.AcceleratedRounds, 0, ofDisplay) : "";
  return f;
}

std::vector<std::string> PairPlayerChoices(const TTour& tour) {
  std::vector<std::string> choices;
  const std::int32_t count = std::min<std::int32_t>(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    const TPlayer& p = tour.Players[static_cast<std::size_t>(i)];
    choices.push_back(p.Name + " (" + NumberToText(p.Lot, 0, ofDisplay) + ")");
  }
  return choices;
}

std::string ForbiddenPairText(const TTour& tour, const TForbiddenPair& pair) {
  auto name = [&](std::int32_t p) {
    return p >= 0 && p < tour.PlayerCount && static_cast<std::size_t>(p) < tour.Players.size()
               ? tour.Players[static_cast<std::size_t>(p)].Name
               : "#" + std::to_string(static_cast<std::int64_t>(p) + 1);
  };
  return name(pair.First) + " - " + name(pair.Second);
}

std::string AddForbiddenPair(const TTour& tour, std::vector<TForbiddenPair>& pairs, std::int32_t a, std::int32_t b) {
  if (a < 0 || b < 0 || a >= tour.PlayerCount || b >= tour.PlayerCount) return Translate("Choose two players.");
  if (a == b) return Translate("A player cannot be kept apart from himself.");
  const TForbiddenPair pair = a < b ? TForbiddenPair{a, b} : TForbiddenPair{b, a};
  if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end())
    return ReplaceParams(Translate("%1 and %2 are kept apart already."),
                         {tour.Players[static_cast<std::size_t>(a)].Name, tour.Players[static_cast<std::size_t>(b)].Name});
  pairs.insert(std::lower_bound(pairs.begin(), pairs.end(), pair), pair);
  return {};
}

bool PairingEnabled(std::int32_t tourType) {
  return tourType == ttSwiss;
}
bool MaxLosesEnabled(std::int32_t tourType) {
  return tourType == ttKnockOut;
}
bool RoundsEnabled(std::int32_t tourType) {
  return tourType != ttEvery;
}
bool DutchOptionsEnabled(std::int32_t tourType, std::int32_t pairingType, std::int32_t roundCount) {
  return tourType == ttSwiss && pairingType == ptDutch && roundCount == 0;
}

TTourOptionsOutcome TourOptionsButtonOk(TTour& tour, const TTourOptionsFields& fields) {
  const bool toRoundRobin = fields.TourType == ttEvery;
  if (toRoundRobin != (tour.TourType == ttEvery) && tour.RoundCount > 0) {
    Warning(Translate("Game type can not be changed."));
    return toRefused;
  }
  // Title and site are lines of the settings file: a line break would cut them there.
  static constexpr std::string_view breaks{"\r\n\0", 3};
  for (const auto& [text, label] : {std::pair{&fields.Title, "Title"}, std::pair{&fields.Site, "Site"}})
    if (text->find_first_of(breaks) != std::string::npos) {
      Warning(Translate("%1 cannot contain line breaks."), {Translate(label)});
      return toRefused;
    }
  // The first colour and the acceleration decide every round from the first: with rounds they stay.
  const bool dutchChange =
      fields.FirstColour != tour.FirstColour || fields.Accelerated != (tour.AcceleratedRounds > 0) ||
      (fields.Accelerated && fields.AcceleratedRounds != NumberToText(tour.AcceleratedRounds, 0, ofDisplay));
  if (dutchChange && tour.RoundCount > 0 && fields.TourType == ttSwiss && fields.PairingType == ptDutch) {
    Warning(Translate("The first colour and the acceleration can not be changed once rounds exist."));
    return toRefused;
  }
  constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
  const bool wasDutch = tour.TourType == ttSwiss && tour.PairingType == ptDutch;
  try {
    tour.Name = fields.Title;
    tour.Site = fields.Site;
    tour.StartTime = TextToDateTime(fields.Start, ifDisplay);
    // A list index outside the lists keeps the stored value: the lists cannot produce one.
    if (fields.TourType >= 0 && fields.TourType < TourTypeCount)
      tour.TourType = static_cast<TTourType>(fields.TourType);
    if (fields.PairingType >= 0 && fields.PairingType < PairingTypeCount)
      tour.PairingType = static_cast<TPairingType>(fields.PairingType);
    tour.MaxLoses = static_cast<std::uint32_t>(TextToInt(fields.MaxLoses, true, 1, 1, maxInt));
    // An empty field (or 0) leaves the number to the field size.
    tour.PlannedRounds = TextToInt(fields.Rounds, true, 0, 0, MaxPlannedRounds);
    auto points = [&](const std::string& text, std::int32_t def) {
      return TextToInt(text, true, 0, def, MaxResultPoints, 10);
    };
    tour.Scores[WinScore] = points(fields.Win, 10);
    tour.Scores[WinCScore] = tour.Scores[WinScore];
    tour.Scores[DrawScore] = points(fields.Draw, 5);
    tour.Scores[LoseScore] = points(fields.Lose, 0);
    tour.Scores[LoseCScore] = tour.Scores[LoseScore];
    tour.Scores[FreeRoundScore] = points(fields.Free, 10);
    tour.Scores[AbortScore] = points(fields.Aborted, 0);
    tour.TieBreaks = fields.TieBreaks;
    if (fields.AvoidSameClub)
      tour.MustNotMeet.SameClubRounds = TextToInt(*fields.AvoidSameClub, true, 0, 0, maxInt - 1);
    if (fields.ForbiddenPairs) {
      tour.MustNotMeet.Pairs = *fields.ForbiddenPairs;
      SortMustNotMeet(tour.MustNotMeet);
    }
    // A tournament paired by another method before takes the first colour its round 1 shows.
    if (tour.RoundCount > 0 && !wasDutch && tour.TourType == ttSwiss && tour.PairingType == ptDutch)
      if (const TFirstColour played = DutchFirstColourPlayed(tour); played != fcDrawn) tour.FirstColour = played;
    if (tour.RoundCount == 0 && tour.TourType == ttSwiss && tour.PairingType == ptDutch) {
      if (fields.FirstColour >= 0 && fields.FirstColour < FirstColourCount)
        tour.FirstColour = static_cast<TFirstColour>(fields.FirstColour);
      tour.DrawnColour = fcDrawn; // drawn again for a new first round
      tour.AcceleratedRounds =
          fields.Accelerated ? TextToInt(fields.AcceleratedRounds, true, 1, 1, MaxAcceleratedRounds) : 0;
    }
    return toStored;
  } catch (const std::exception& e) {
    Warning(e.what());
    return toFailed;
  }
}
