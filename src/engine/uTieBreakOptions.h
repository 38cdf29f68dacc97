#pragma once
// The rules of the tie-break dialog (reached from the tournament options dialog): the catalogue it
// offers with the modifiers each tie-break takes, the texts of the list's lines, adding, removing
// and moving entries, the ready-made lists, and the choices the regulations leave open with their
// texts. The dialog edits a copy; the tournament options dialog stores it with its OK.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uTieBreaks.h"

// The tie-breaks in the order the dialog offers them: the regulations' first, the program's own last.
std::vector<TTieBreakKind> OfferedTieBreaks();
// The modifiers a tie-break takes, tmNone first.
std::vector<TTieBreakModifier> TieBreakModifiers(TTieBreakKind kind);
// "Cut-1", translated; "" for none.
std::string TieBreakModifierName(TTieBreakModifier modifier);

// A line of the list: "BH/C1  Buchholz Cut-1", the name translated.
std::string TieBreakLine(const TTieBreak& tieBreak);
// The lines of the list as shown (the default's columns for the default).
std::vector<std::string> TieBreakLines(const TTieBreakList& list);
// The list in one line for the options dialog: "BH/C1, BH, DE", "(none)" for an empty list, and
// for the default its columns followed by "(default)", translated.
std::string TieBreakSummary(const TTieBreakList& list);

// Inserts the entry before position at (the end when at is past it). Editing the default turns it
// into a list of its columns, each breaking ties in turn from then on.
void InsertTieBreak(TTieBreakList& list, std::size_t at, const TTieBreak& tieBreak);
// False when there is no such entry.
bool RemoveTieBreak(TTieBreakList& list, std::size_t at);
// Moves the entry one place up (-1) or down (+1); false when it cannot move.
bool MoveTieBreak(TTieBreakList& list, std::size_t at, std::int32_t direction);
// Replaces the entries by a ready-made list; the settings stay.
void UseTieBreakPreset(TTieBreakList& list, TTieBreakPreset preset);

// The texts of the choices, in enumeration order (English).
extern const char* const UnratedRuleNames[3];
extern const char* const UnplayedRuleNames[3];
// Whether the rating of unrated opponents can be typed: only when they count with one.
bool UnratedRatingEnabled(TUnratedRule rule);
// Reads the typed rating of unrated opponents (a number from 1 to 9999, an expression allowed);
// raises the conversion error for anything else.
std::int32_t UnratedRatingFromText(const std::string& text);
