#pragma once
// The rules of the tournament options dialog: the texts it shows, which fields are enabled, and
// the refusals and store order of its OK button. The dialog window only binds its fields to these.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/uTour.h"

struct TTourOptionsFields {
  std::string Title;
  std::string Site;
  std::string Start;
  std::int32_t TourType = ttEvery;   // list index = enumeration value
  std::int32_t PairingType = ptFIDE; // list index = enumeration value
  std::string MaxLoses;
  std::string Rounds;        // the planned rounds; empty: taken from the field (RoundsDefault)
  std::string RoundsDefault; // read-only: what an empty Rounds stands for
  std::string Win, Draw, Lose, Free, Aborted; // points, one decimal
  // "Avoid players of the same club" in rounds 1 to this number ("0" or empty: off), and the pairs
  // that must not meet; each is stored only when set, so fields made without them keep the values.
  std::optional<std::string> AvoidSameClub;
  std::optional<std::vector<TForbiddenPair>> ForbiddenPairs;
  std::string RoundIndex, RoundCount;         // read-only
  std::string AvgRating;                      // read-only
  TTieBreakList TieBreaks;                    // edited in the tie-break dialog
  // The FIDE Dutch System's options.
  std::int32_t FirstColour = fcWhite; // list index = enumeration value
  bool Accelerated = false;
  std::string AcceleratedRounds;
};

// The choices of the five point fields: 0, half a point, one and two points.
std::vector<std::string> ScoreChoices();
// FormShow: every field from the tournament.
TTourOptionsFields TourOptionsFields(const TTour& tour);
// ComboBoxTypeChange: "Pairing" only for Swiss, "Max Loses" only for single elimination.
bool PairingEnabled(std::int32_t tourType);
bool MaxLosesEnabled(std::int32_t tourType);
// "Rounds" for Swiss and single elimination: a round robin has the rounds of its schedule.
bool RoundsEnabled(std::int32_t tourType);
// ComboBoxPairingChange: the FIDE Dutch System's options (the first colour, the acceleration) only
// for a Swiss tournament paired by it, and only before its first round; the number of
// accelerated rounds only with the acceleration.
bool DutchOptionsEnabled(std::int32_t tourType, std::int32_t pairingType, std::int32_t roundCount);

enum TTourOptionsOutcome : std::uint8_t {
  toRefused, // the game type may not change: nothing stored, the dialog stays open
  toStored,  // everything stored: the dialog closes
  toFailed   // an input error was shown; the values before it are stored, the dialog stays open
};
// The players the pair fields offer: "Name (lot)" in list order.
std::vector<std::string> PairPlayerChoices(const TTour& tour);
// A pair as its list shows it: "Anna Alpha - Bert Beta".
std::string ForbiddenPairText(const TTour& tour, const TForbiddenPair& pair);
// Adds a pair to the dialog's list (kept sorted); "" when added, otherwise why not (translated).
std::string AddForbiddenPair(const TTour& tour, std::vector<TForbiddenPair>& pairs, std::int32_t a, std::int32_t b);

// ButtonOkClick. After toStored and toFailed the caller marks the document changed and refreshes.
TTourOptionsOutcome TourOptionsButtonOk(TTour& tour, const TTourOptionsFields& fields);
