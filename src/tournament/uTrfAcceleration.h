#pragma once
// The Dutch system's settings in report files: the acceleration records ("XXA": a start rank in
// columns 5-8, then the virtual points of each round from the first, five columns apiece from
// column 10) and the initial colour ("XXC" white1 / black1, or "152" W / B).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uTour.h"

// What the acceleration records of a file come to.
enum TTrfAccelerationKind : std::uint8_t {
  taNone,  // no such records
  taBaku,  // the Baku acceleration of the first Rounds rounds: the tournament's own setting now
  taOther, // virtual points the Baku method does not give: kept in the file, not paired by
};
struct TTrfAcceleration {
  TTrfAccelerationKind Kind = taNone;
  std::int32_t Rounds = 0;
};

// Reads the acceleration records among the tournament's kept player records (players[k] is the
// player of start rank k, -1 for none).
TTrfAcceleration ReadTrfAcceleration(const TTour& tour, const std::vector<std::int32_t>& players);
// Takes the acceleration records out of the kept ones: a Dutch tournament with the Baku
// acceleration writes them from its setting.
void DropTrfAccelerationRecords(TTour& tour);

// The acceleration records of a Dutch tournament with the Baku acceleration, in start rank order:
// one for each player with virtual points; none otherwise.
std::vector<std::string> TrfAccelerationLines(const TTour& tour);

// The initial colour a kept record states: fcWhite, fcBlack, or fcDrawn when it states none.
TFirstColour TrfInitialColourOf(const std::vector<std::string>& records);

// A kept colour record with the Dutch tournament's initial colour in it (the others unchanged);
// colour is "white1" or "black1".
std::string TrfWithInitialColour(const std::string& line, const std::string& colour);
