// The settings file: any bytes read into a tournament whose values are then written (the text a
// save writes, over the keys the file held) and read back unchanged.

#include <cstdint>
#include <cstdlib>

#include "TournamentFuzz.h"
#include "tournament/uTournamentFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzInput input;
  const std::string path = TournamentFuzz::PutInput("f.tin", data, size);
  TTour tour;
  std::string text;
  const bool read = ReadWriteTournamentInfo(tour, path, false);
  // A file that could not be read gives no text to write over it.
  if (TournamentInfoText(tour, path, text) != read) std::abort();
  if (!read) return 0;
  const std::string copy = TournamentFuzz::PutInput("g.tin", "\xEF\xBB\xBF" + text);
  TTour back;
  if (!ReadWriteTournamentInfo(back, copy, false)) std::abort();
  if (back.Name != tour.Name || back.Site != tour.Site || back.Scores != tour.Scores ||
      back.TourType != tour.TourType || back.PairingType != tour.PairingType ||
      back.MaxLoses != tour.MaxLoses || back.StartTime != tour.StartTime || back.TieBreaks != tour.TieBreaks)
    std::abort();
  return 0;
}
