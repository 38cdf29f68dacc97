#pragma once
// The rules behind the player dialog: what "OK" checks and stores when a player is added or
// changed. The dialog (or the terminal front end) hands over the typed texts; the checks keep
// every player named, every lot unique and no two players with the same name and birth date.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/uTour.h"
#include "text/uInputFormat.h"
#include "text/uOutputFormat.h"

// The dialog's fields as typed.
struct TPlayerFields {
  std::string Lot;
  std::string Name;
  std::string Date;
  std::int32_t Title = 0; // index into the title list (TFIDETitle order)
  std::string Rating;
  std::string Club;
};

// The fields as the dialog fills them: for "Add..." (target = PlayerCount) the first free lot
// and nothing else, for "Edit..." the player's values.
TPlayerFields PlayerFieldsFor(const TTour& tour, std::int32_t target, TOutputForm form);

// "OK": validates and stores into player `target` (PlayerCount appends a new one). A failed check
// shows its warning (an unreadable lot its error) and stores nothing. On success markModified runs.
// The form decides how numbers and dates are read: ifDisplay in the window, ifFile in scripts.
bool PlayerDialogOK(TTour& tour, std::int32_t target, const TPlayerFields& fields, TInputForm form,
                    const std::function<void()>& markModified = {});
