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

class TDIniFile;
class TTour;

void RWAbsenceRecords(TDIniFile& ini, TTour& tour, bool save);
