#pragma once
// The active tournament and what the tournament files and the export need of the open documents.
// The active tournament is owned by one process-wide slot; ActiveTour (engine) always points at
// the slot's content. The document manager parks the leaving document's tournament in its own
// storage and moves the arriving one into the slot whenever the selection changes. Code that works
// on one tournament takes it as an argument; only the main window's operations use the slot.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/uTour.h"

// Replaces the active tournament (nullptr: none); the previous one is freed, so a document manager
// takes it away with TakeActiveTour first.
void SetActiveTour(std::unique_ptr<TTour> tour);
// Removes the active tournament from the slot and hands it over; ActiveTour becomes nullptr.
std::unique_ptr<TTour> TakeActiveTour();

// The open documents as the file set and the HTML export see them, in the manager's order.
class TTournamentDocuments {
public:
  virtual ~TTournamentDocuments() = default;
  virtual std::int32_t Count() const = 0;
  // -1 when no document is active.
  virtual std::int32_t ActiveIndex() const = 0;
  // Makes the document active: its tournament moves into the active slot.
  virtual void SetActive(std::int32_t index) = 0;
  virtual std::string FileName(std::int32_t index) const = 0;
  // The document of that file name, or -1.
  virtual std::int32_t FindItem(const std::string& fileName) const = 0;
  // The document's tournament, active or parked; nullptr when it has none.
  virtual TTour* Tour(std::int32_t index) = 0;
  // A document's content changed without a command: the main window refreshes its views.
  virtual void Changed() = 0;
};

// The document manager that ReloadChangedTournament reports to (nullptr: none; reloads are ignored).
void SetTournamentDocuments(TTournamentDocuments* documents);
TTournamentDocuments* TournamentDocuments();
