#pragma once
// The points of the results in a tournament report file. The format's player records hold the
// points of each player, but not what a win or a bye is worth; pairing programs read that from
// lines of their own: "BBW" ... "BBU" (win, draw, played loss, zero-point bye, forfeit loss,
// pairing-allocated bye), the 2026 layout's record "162" and the older "XXS". Without any of
// them a win is worth one point, a draw a half, and the pairing-allocated bye a win.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uTour.h"

// Points in tenths.
struct TTrfPoints {
  std::int32_t Win = 10, Draw = 5, Loss = 0;
  std::int32_t ForfeitWin = 10, ForfeitLoss = 0;
  std::int32_t ZeroBye = 0, HalfBye = 5, FullBye = 10, Pab = 10;
  bool operator==(const TTrfPoints&) const = default;
};

// The points lines of a file as they are read, later ones over earlier ones; what no line gives
// follows the format's defaults (a forfeit win, a full-point bye and the pairing-allocated bye are
// worth a win, a half-point bye a draw).
class TTrfPointsReader {
public:
  // Takes a "BB?", "162" or "XXS" line. False, with the reason, for a line that gives no points the
  // program can hold (a value that is no number, or points by colour that differ).
  bool Read(std::string_view line, std::string& problem);
  bool Given() const { return Any; }
  TTrfPoints Points() const;

private:
  enum TItem : std::uint8_t { piWin, piDraw, piLoss, piForfeitWin, piForfeitLoss, piZeroBye, piHalfBye, piFullBye, piPab, piCount };
  void Set(TItem item, std::int32_t tenths);
  std::optional<std::int32_t> Values[piCount];
  bool Any = false;
};

// The points as the tournament scores: a forfeit win is its forfeit win's, a forfeit loss its
// forfeit loss's, the pairing-allocated bye its free round's, a full-point bye a win's, a half-point
// bye a draw's and a zero-point bye nothing (what a bye for nothing, a withdrawn round and a late
// entry's round missed for nothing are worth).
TTrfPoints TrfPointsOf(const TTour& tour);
// 1, 1/2, 0 with a full point for every bye that is not a half or a zero: no lines needed.
bool IsStandardTrfPoints(const TTrfPoints& points);
// The lines a file gets for the points: "BBW  3.0" ... "BBU  3.0" and one "162" record.
std::vector<std::string> TrfPointsLines(const TTrfPoints& points);
// The tournament's scores from the file's points.
void ApplyTrfPoints(TTour& tour, const TTrfPoints& points);

// What a pairing program counts for one round cell: its result character, with or without an
// opponent (the pairing-allocated bye "U", byes and absences have none).
std::int32_t TrfCellPoints(const TTrfPoints& points, bool withOpponent, char result);

// "3.0", "0.5", "-1.0": the format's form of points in tenths.
std::string TrfPointsText(std::int32_t tenths);
// Reads "3", "3.0", ".5", "-1.0"; false for anything else (hundredths included).
bool TrfReadPoints(std::string_view text, std::int32_t& tenths);
