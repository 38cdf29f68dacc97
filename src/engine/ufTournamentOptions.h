#pragma once
// The rules behind the tournament options dialog: the texts it shows for a tournament and what
// "OK" checks and stores. The game system cannot change between round robin and the pairing
// systems once rounds exist, because the rounds were made under the other system's rules.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/uTour.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"

struct TTournamentOptionsFields {
  std::string Title;
  std::string Site;
  std::string Start;
  std::int32_t Type = 0;    // TTourType
  std::int32_t Pairing = 0; // TPairingType
  std::string MaxLoses;
  std::string WinScore, DrawScore, LoseScore, FreeRoundScore, AbortScore; // in points, "0.5"
};

// The fields as the dialog shows them for a tournament.
TTournamentOptionsFields TournamentOptionsFieldsFor(const TTour& tour, TOutputForm form);

enum TOptionsOutcome : std::uint8_t {
  ooStored,  // every value stored
  ooRefused, // "Game type can not be changed."; nothing stored
  ooFailed   // a text could not be read; the values before it are stored
};
// "OK". Stored or failed: markModified runs (the dialog closes only when stored).
TOptionsOutcome TournamentOptionsOK(TTour& tour, const TTournamentOptionsFields& fields, TInputForm form,
                                    const std::function<void()>& markModified = {});
