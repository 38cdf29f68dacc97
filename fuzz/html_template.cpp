// The web page template: any bytes fill from two small open tournaments without a crash, and the
// page grows at most with the template times the rounds, whatever blocks the template opens.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TournamentFuzz.h"
#include "tournament/uHtmlExport.h"
#include "tournament/uTournamentFiles.h"

namespace {

class TTwoTournaments : public TTournamentDocuments {
public:
  TTwoTournaments() {
    for (int d = 0; d < 2; ++d) {
      TTour& t = Tours[d];
      t.Name = d == 0 ? "Open %title%" : "Cup";
      t.TourType = d == 0 ? ttSwiss : ttEvery;
      for (int i = 0; i < 5 + d; ++i) {
        TPlayer p;
        p.Name = "P" + std::to_string(i) + (i == 2 ? " <&>" : "");
        p.Rating = 1500 + 37 * i;
        t.AddPlayer(p);
      }
      for (int r = 0; r < 3; ++r) {
        TRound round;
        round.Desks = {TDesk{r % 5, (r + 1) % 5, static_cast<TResult>(1 + r), "%end%"}, TDesk{4, -1, rsFree, ""}};
        round.DeskCount = 2;
        t.Rounds.push_back(round);
        ++t.RoundCount;
        t.RoundDescriptions.push_back("%roundnumber%");
      }
      DeriveRoundEntries(t);
    }
  }
  std::int32_t Count() const override { return 2; }
  std::int32_t ActiveIndex() const override { return 1; }
  void SetActive(std::int32_t) override {}
  std::string FileName(std::int32_t index) const override {
    return TournamentFuzz::ScratchDir() + (index == 0 ? "a.tin" : "b.tin");
  }
  std::int32_t FindItem(const std::string&) const override { return -1; }
  TTour* Tour(std::int32_t index) override { return index >= 0 && index < 2 ? &Tours[index] : nullptr; }
  void Changed() override {}
  TTour Tours[2];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TTwoTournaments documents;
  static const std::size_t largest = [] {
    // The longest text one placeholder of these tournaments stands for.
    std::size_t most = 0;
    for (const char* name : {"%allrounds%", "%allplayers%", "%results1%", "%results2%", "%standings%", "%cross1%",
                             "%allplayerssortedbylot%", "%alllastround%"})
      most = std::max(most, FillHtmlTemplate(documents, name).size());
    return most;
  }();
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::string filled = FillHtmlTemplate(documents, page);
  // Each placeholder takes at least three bytes and each block repeats at most once per round.
  if (filled.size() > (size / 3 + 1) * (largest + 3) * 4) std::abort();
  TournamentFuzz::Forget();
  return 0;
}
