// The Dutch system's acceleration and initial colour read from and written to report files.

#include "tournament/uTrfAcceleration.h"

#include <algorithm>

#include "engine/uDutchTour.h"
#include "tournament/uTrfLayout.h"
#include "tournament/uTrfPoints.h"

namespace {

constexpr std::string_view AccelerationRecord = "XXA";
constexpr std::size_t FirstPointsColumn = 10, PointsWidth = 4, PointsStep = 5;

// The code must be followed by a blank or the line's end, so a line starting "XXAB" is not taken.
// compare clamps to a shorter line, which then simply differs.
bool IsAcceleration(const std::string& line) {
  return line.compare(0, AccelerationRecord.size(), AccelerationRecord) == 0 &&
         (line.size() == AccelerationRecord.size() || line[AccelerationRecord.size()] == ' ');
}

// The columns first .. first + width - 1 (from 1) of a line, as far as it reaches.
std::string Columns(const std::string& line, std::size_t first, std::size_t width) {
  // substr throws when its start lies past the end, so a line too short for the field gives ""
  // instead.
  return first - 1 < line.size() ? line.substr(first - 1, width) : "";
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(' ', pos)) != std::string::npos) {
    // The last word has no blank after it: find gives npos, which min turns into the text's size.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

} // namespace

// Gathers the records' points by pairing number, takes the last round with points as the number of
// accelerated rounds, and compares the whole table with what DutchVirtualPoints gives for that
// many. One differing cell or unreadable record makes the result taOther.
TTrfAcceleration ReadTrfAcceleration(const TTour& tour, const std::vector<std::int32_t>& players) {
  const std::vector<std::string>& records = tour.Report.PlayerRecords;
  if (std::none_of(records.begin(), records.end(), IsAcceleration)) return {};
  const std::vector<std::int32_t> number = DutchPairingNumbers(tour);
  // The virtual points of each player (by pairing number), as far as the records give them.
  std::vector<std::vector<std::int32_t>> points(number.size());
  std::size_t rounds = 0;
  bool readable = true;
  for (const std::string& line : records) {
    if (!IsAcceleration(line)) continue;
    std::int64_t rank = 0;
    const std::string rankText = Columns(line, 5, 4);
    if (!TrfNumber(rankText, static_cast<std::int64_t>(players.size()) - 1, rank) ||
        players[static_cast<std::size_t>(rank)] < 0) {
      readable = false;
      continue;
    }
    // Start rank leads to player, player to pairing number, and that, counted from 1, to the row.
    std::vector<std::int32_t>& own = points[static_cast<std::size_t>(number[static_cast<std::size_t>(
        players[static_cast<std::size_t>(rank)])] - 1)];
    // A later record for the same player replaces the cells of an earlier one.
    own.clear();
    // A cell counts once the line reaches its first column: a line of 16 characters has cells at
    // columns 10 and 15, the second cut to two characters.
    for (std::size_t r = 0; FirstPointsColumn + r * PointsStep <= line.size(); ++r) {
      const std::string cell = Columns(line, FirstPointsColumn + r * PointsStep, PointsWidth);
      std::int32_t tenths = 0;
      if (!Blank(cell) && !TrfReadPoints(cell, tenths)) readable = false;
      own.push_back(tenths);
      // Only points other than zero extend the rounds, so trailing "0.0" cells do not count as
      // accelerated.
      if (tenths != 0) rounds = std::max(rounds, r + 1);
    }
  }
  const auto baku = DutchVirtualPoints(tour, static_cast<std::int32_t>(rounds));
  bool same = readable && rounds > 0 && rounds <= static_cast<std::size_t>(MaxAcceleratedRounds);
  // Rounds absent on either side count as zero: with five rounds, a row of three cells must have
  // zeros in the table's last two. Checking same first keeps baku from being indexed when the
  // round count was refused.
  for (std::size_t p = 0; same && p < points.size(); ++p)
    for (std::size_t r = 0; same && r < std::max(points[p].size(), rounds); ++r)
      same = (r < points[p].size() ? points[p][r] : 0) == (r < rounds ? baku[p][r] : 0);
  if (!same) return {taOther, 0};
  return {taBaku, static_cast<std::int32_t>(rounds)};
}

void DropTrfAccelerationRecords(TTour& tour) {
  std::erase_if(tour.Report.PlayerRecords, IsAcceleration);
  // The players key belongs to the kept records, so it goes with the last of them.
  if (tour.Report.PlayerRecords.empty()) tour.Report.Players.clear();
}

std::vector<std::string> TrfAccelerationLines(const TTour& tour) {
  std::vector<std::string> lines;
  if (tour.PairingType != ptDutch || tour.AcceleratedRounds <= 0) return lines;
  // The start ranks are the pairing numbers: both are the places in the order of the lots.
  const auto baku = DutchVirtualPoints(tour, tour.AcceleratedRounds);
  for (std::size_t k = 0; k < baku.size(); ++k) {
    const std::vector<dutch::TPoints>& own = baku[k];
    // A player without virtual points gets no record; on reading, the empty row compares as zeros.
    if (std::all_of(own.begin(), own.end(), [](dutch::TPoints v) { return v == 0; })) continue;
    const std::string rank = std::to_string(k + 1);
    // Right-aligns the rank to column 8: "7" gets four blanks after the code, "12" three.
    std::string line = std::string(AccelerationRecord) + std::string(5 - std::min<std::size_t>(rank.size(), 4), ' ') + rank;
    for (const dutch::TPoints v : own) {
      const std::string text = TrfPointsText(v);
      // Each cell takes five columns, blanks first: "1.0" gets two, so the first round's text ends
      // in column 13.
      line += std::string(PointsStep - std::min(text.size(), PointsWidth), ' ') + text;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The first record that states a colour decides; one without a readable colour is passed over.
TFirstColour TrfInitialColourOf(const std::vector<std::string>& records) {
  for (const std::string& line : records) {
    const std::string code = line.substr(0, 3);
    if (code == TrfConfigurationRecord) {
      for (const std::string& word : Words(line.substr(3))) {
        if (word == "white1") return fcWhite;
        if (word == "black1") return fcBlack;
      }
    } else if (code == TrfInitialColourRecord && line.size() > 4) {
      if (line[4] == 'W' || line[4] == 'w') return fcWhite;
      if (line[4] == 'B' || line[4] == 'b') return fcBlack;
    }
  }
  return fcDrawn;
}

std::string TrfWithInitialColour(const std::string& line, const std::string& colour) {
  const std::string code = line.substr(0, 3);
  if (code == TrfInitialColourRecord) return code + " " + (colour == "black1" ? "B" : "W");
  if (code != TrfConfigurationRecord) return line;
  std::string out = code;
  bool found = false;
  for (const std::string& word : Words(line.substr(3))) {
    const bool isColour = word == "white1" || word == "black1";
    // The other words keep their order, but runs of blanks between them shrink to one.
    out += " " + (isColour ? colour : word);
    found = found || isColour;
  }
  // A configuration record that named no colour gets it appended as its last word.
  return found ? out : out + " " + colour;
}
