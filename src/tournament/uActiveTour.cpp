#include "tournament/uActiveTour.h"

namespace {
std::unique_ptr<TTour>& Slot() {
  static std::unique_ptr<TTour> slot;
  return slot;
}
TTournamentDocuments* registeredDocuments = nullptr;
} // namespace

void SetActiveTour(std::unique_ptr<TTour> tour) {
  Slot() = std::move(tour);
  ActiveTour = Slot().get();
}

std::unique_ptr<TTour> TakeActiveTour() {
  ActiveTour = nullptr;
  return std::move(Slot());
}

void SetTournamentDocuments(TTournamentDocuments* documents) { registeredDocuments = documents; }
TTournamentDocuments* TournamentDocuments() { return registeredDocuments; }
