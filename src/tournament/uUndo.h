#pragma once
// Undo and redo of every change to a tournament. The history does not need the commands to tell
// it what they change: after each change the program asks it to record, and it compares the
// tournament with the state it last saw, keeping only what differs as one step (the desks, the
// players, the settings with their records). So a result costs one desk, a pairing its round,
// and nothing that is saved can change without being undoable. What a step is called ("Result",
// "Pairing", ...) is read from what it changed.
//
// The comparison runs over everything that is stored: the players as the player list writes
// them, the desks of every round and the settings as the settings file writes them. The history
// keeps one copy of that state (the base it compares with) and the steps; see bench/undo_history
// for what that costs on a large tournament.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/uTour.h"

class TUndoHistory : public TTourAttachment {
public:
  // Records what changed since the last call as one step (dropping the steps that were undone);
  // the first call only takes the tournament as it is. True when a step was recorded.
  bool Record(TTour& tour);
  bool CanUndo() const { return Position > 0; }
  bool CanRedo() const { return Position < Steps.size(); }
  // "Undo Result" / "Redo Pairing" (translated); "Undo" / "Redo" when there is nothing.
  std::string UndoCaption() const;
  std::string RedoCaption() const;
  // Takes the tournament back one step, or forward again; the shown round becomes the one the step
  // was made in. False when there is nothing to undo or redo.
  bool Undo(TTour& tour);
  bool Redo(TTour& tour);
  // The tournament as it is now is the one on disk (after a load or a save).
  void MarkSaved() { Saved = Position; }
  bool AtSaved() const { return Saved && *Saved == Position; }
  std::size_t StepCount() const { return Steps.size(); }
  // The bytes held by the steps and by the base, roughly (strings and lists by their sizes).
  std::size_t MemoryBytes() const;

  // The history of a tournament, made on first use; it lives and dies with the tournament object.
  static TUndoHistory& Of(TTour& tour);

private:
  struct TPlayerChange {
    std::int32_t Index = 0;
    std::optional<TPlayer> Before, After; // without round entries; none: no such player
  };
  struct TDeskChange {
    std::int32_t Round = 0, Desk = 0;
    std::optional<TDesk> Before, After; // none: no such desk
  };
  struct TRoundCount {
    std::int32_t Round = 0, Before = 0, After = 0;
  };
  enum TWhat : std::uint8_t {
    uwChange,
    uwPairing,
    uwDeleteRounds,
    uwAddPlayer,
    uwImportPlayers,
    uwDeletePlayers,
    uwEditPlayer,
    uwReorderLots,
    uwResult,
    uwSwapPlayers,
    uwPairingByHand,
    uwComment,
    uwAbsences,
    uwMustNotMeet,
    uwOptions
  };
  static std::string WhatText(TWhat what);
  struct TStep {
    TWhat What = uwChange;
    std::int32_t PlayersBefore = 0, PlayersAfter = 0;
    std::int32_t RoundsBefore = 0, RoundsAfter = 0;
    std::int32_t ShownBefore = -1, ShownAfter = -1;
    std::vector<TPlayerChange> Players;
    std::vector<TRoundCount> DeskCounts;
    std::vector<TDeskChange> Desks;
    std::vector<TRound> RoundsGone, RoundsNew; // whole rounds beyond the other count
    std::unique_ptr<TTour> HeaderBefore, HeaderAfter;
  };
  // The state compared with: everything stored, the round entries left out (the desks give them).
  struct TBase {
    bool Taken = false;
    std::unique_ptr<TTour> Header; // the tournament without players and rounds
    std::string SettingsText;
    std::vector<TPlayer> Players;
    std::vector<std::string> PlayerLines;
    std::vector<TRound> Rounds;
    std::int32_t Shown = -1;
  };

  void Take(TTour& tour);
  static void Apply(TTour& tour, const TStep& step, bool forward);
  static TWhat Describe(const TStep& step);

  TBase Base;
  std::vector<std::unique_ptr<TStep>> Steps;
  std::size_t Position = 0;
  std::optional<std::size_t> Saved;
};

// The settings file's text as a save would write it into an empty file (its keys only).
std::string TournamentSettingsText(TTour& tour);
