#pragma once
// The rules behind the desks window: what setting a result, swapping the colours of a desk and
// typing a comment change in the shown round. Rows are the window's: row 2b is the white seat of
// desk b and row 2b + 1 its black seat.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/uTour.h"

inline constexpr int ExpectedResultTag = -1;

// Sets result code tag (0 to 8), or the rating-expected result for ExpectedResultTag, on the desk
// of every selected row of CurrentRound; white's entry, black's entry and the desk change together.
// Returns whether anything was looked at (the caller then marks the document changed).
bool SetResult(TTour& tour, const std::vector<std::int32_t>& rows, int tag);
// Exchanges the seats of each selected desk once; entries keep their own results.
bool SwapPlayers(TTour& tour, const std::vector<std::int32_t>& rows);
// Asks for each selected desk's comment; ask gets the desk index and the current text, and
// returns whether the user confirmed (with the new text in place). A comment with a tab or a line
// break is refused with a warning. Returns whether any was stored.
bool CommentDesks(TTour& tour, const std::vector<std::int32_t>& rows,
                  const std::function<bool(std::int32_t desk, std::string& text)>& ask);
// The caption of the comment question for a desk: "Desk 3 Comment", translated.
std::string CommentCaption(std::int32_t desk);
// Menu state: items enabled, and the code to check for the current row (-1: none).
bool DeskMenuEnabled(const TTour* tour);
int DeskMenuCheckedResult(const TTour* tour, std::int32_t currentRow);
