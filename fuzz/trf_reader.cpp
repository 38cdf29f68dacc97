// The tournament report file reader: any bytes either read into a tournament whose desks refer to
// its players and agree with their round entries, or are refused with messages; a tournament read
// is written again (its finished rounds) and that text reads back to the same players, desks,
// marks, settings, byes, withdrawals, late entries and pairs kept apart, and is written the same
// once more. The bytes also go through the decoding
// of files that are no UTF-8.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TournamentFuzz.h"
#include "evaluator/uParserMsg.h"
#include "storage/uFiles.h"
#include "tournament/uTrfExport.h"
#include "tournament/uTrfImport.h"
#include "tournament/uTrfLayout.h"

namespace {

bool SameDesks(const TTour& a, const TTour& b) {
  if (a.RoundCount != b.RoundCount) return false;
  for (std::size_t r = 0; r < static_cast<std::size_t>(a.RoundCount); ++r) {
    const TRound &x = a.Rounds[r], &y = b.Rounds[r];
    if (x.DeskCount != y.DeskCount) return false;
    for (std::size_t d = 0; d < static_cast<std::size_t>(x.DeskCount); ++d) {
      const TDesk &p = x.Desks[d], &q = y.Desks[d];
      if (p.White != q.White || p.Black != q.Black || p.Result != q.Result || p.Comment != q.Comment)
        return false;
    }
  }
  return true;
}

bool SamePlayers(const TTour& a, const TTour& b) {
  if (a.PlayerCount != b.PlayerCount) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.PlayerCount); ++i) {
    const TPlayer &p = a.Players[i], &q = b.Players[i];
    if (p.Lot != q.Lot || p.Name != q.Name || p.Title != q.Title || p.BornDate != q.BornDate ||
        p.Rating != q.Rating || p.Club != q.Club || p.Entries != q.Entries || p.BornYearOnly != q.BornYearOnly ||
        p.Federation != q.Federation || p.FideId != q.FideId || p.Sex != q.Sex)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzInput input;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Whatever the bytes, the decoded text is UTF-8 (the reader also takes bytes that are not).
  if (!IsValidUtf8(TrfDecodeText(text))) std::abort();
  TTour tour;
  TParserMessages messages;
  std::string dropped;
  if (!ReadTrf(text, tour, messages, dropped)) {
    if (messages.Count() == 0) std::abort();
    return 0;
  }
  for (std::int32_t r = 0; r < tour.RoundCount; ++r)
    for (const TDesk& desk : tour.Rounds[static_cast<std::size_t>(r)].Desks)
      if (desk.White < 0 || desk.White >= tour.PlayerCount || desk.Black < -1 ||
          desk.Black >= tour.PlayerCount || desk.Result > rsFree)
        std::abort();
  for (const TPlayer& p : tour.Players)
    if (p.Entries.size() != static_cast<std::size_t>(tour.RoundCount)) std::abort();

  TTrfExportNotes notes;
  const std::string again = TrfText(tour, &notes);
  TTour back;
  if (!ReadTrf(again, back, messages, dropped)) std::abort();
  // The file holds the rounds up to the first one with a result missing or unknown.
  if (notes.RoundsWritten + notes.RoundsLeftOut != tour.RoundCount) std::abort();
  TTour written = tour;
  written.TruncateRounds(notes.RoundsWritten);
  std::erase_if(written.Report.Desks, [&](const TReportDesk& d) { return d.Round >= notes.RoundsWritten; });
  if (!SamePlayers(written, back) || !SameDesks(written, back) || back.Name != tour.Name ||
      back.Site != tour.Site || back.StartTime != tour.StartTime || back.TourType != tour.TourType ||
      back.Scores != tour.Scores || back.MaxLoses != tour.MaxLoses || back.PairingType != tour.PairingType ||
      back.RoundDescriptions != tour.RoundDescriptions || back.Report.Desks != written.Report.Desks ||
      back.Absences != tour.Absences || back.MustNotMeet != tour.MustNotMeet)
    std::abort();
  // Records name players of the tournament only.
  for (const TRequestedBye& bye : tour.Absences.Byes)
    if (bye.Player < 0 || bye.Player >= tour.PlayerCount) std::abort();
  for (const TForbiddenPair& pair : tour.MustNotMeet.Pairs)
    if (pair.First < 0 || pair.Second >= tour.PlayerCount || pair.First >= pair.Second) std::abort();
  if (TrfText(back) != again) std::abort();
  return 0;
}
