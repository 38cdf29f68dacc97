#pragma once
// The records of who misses which round and of the players kept apart, as the settings file ("tin")
// holds them: four sections that a file set without such records does not have, and one key of
// section "Main". Players are numbered as in the rounds file (0 is the first of the player list),
// rounds from 1:
//
//   [Main]        AvoidSameClub=<the last round in which club-mates are kept apart>
//   [Byes]        <player>=<round>:<zero|half|full> ...
//   [Withdrawals] <player>=<first round>-[<last round>] ...     (no last round: for good)
//   [LateEntries] <player>=<first round played>:<zero|half|free> (the points of each missed round)
//   [MustNotMeet] <player>=<player> ...                          (each pair once, under its lower number)
//
// Items of a value are separated by blanks. Writing replaces the sections whole, leaving nothing of
// them when there are no records; a value that cannot be read is reported with the file, the key
// and the value, and its item is left out.

#include <string>
#include <string_view>

#include "engine/uAbsences.h"

class TDIniFile;
class TTour;

void RWAbsenceRecords(TDIniFile& ini, TTour& tour, bool save);

// One item of those values, the report file's program records use them too: "4:half" a bye of
// round 4, "3-" a withdrawal from round 3 on and "3-5" one for rounds 3 to 5, "3:zero" a late
// entry joining for round 3. The readers fill all but the player and, for a text that is no such
// item, return false.
std::string ByeItem(const TRequestedBye& bye);
std::string WithdrawalItem(const TWithdrawal& withdrawal);
std::string LateEntryItem(const TLateEntry& late);
bool ReadByeItem(std::string_view text, TRequestedBye& bye);
bool ReadWithdrawalItem(std::string_view text, TWithdrawal& withdrawal);
bool ReadLateEntryItem(std::string_view text, TLateEntry& late);
