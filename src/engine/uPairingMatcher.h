#pragma once
// The graph of the pairs the colour and meeting rules allow for a new round, and the matching
// searches the pairing runs on it.
//
// The players of a round (vertices 0 .. n-1, in pairing order) may meet unless one of three
// things forbids it: both can only take the same colour (or one can take none), both stand in the
// upper half of the same score group, or they met before. The first two are class rules, so the
// graph is stored without a pair table: each vertex keeps its colour class, the range of its upper
// half group and the list of players it met. A vertex whose own list is longer than its list of
// allowed partners (late in a long event) also keeps that shorter list.
//
// Neighbours are enumerated by class: the players of each colour class sit in an array in pairing
// order, and skip lists step over the players already seated and the ones a search has labelled, so
// a search pays for the pairs it looks at that are forbidden by a meeting, never for the class
// rules. The searches are Edmonds' alternating forests with blossoms kept in a union-find, over the
// players not seated. Memory is linear in the field and in the meetings.

#include <cstdint>
#include <utility>
#include <vector>

namespace pairing {

using TVertex = std::int32_t;
inline constexpr TVertex NoVertex = -1;

// Colour classes: which colours a player may take in the new round.
enum TColourClass : std::uint8_t { ccNone = 0, ccWhite = 1, ccBlack = 2, ccBoth = 3 };

struct TGraphInput {
  std::vector<TColourClass> Colours;
  // The vertices [UpperFirst, UpperEnd) of the score group half a vertex sits in; empty when the
  // group's upper half does not restrict it.
  std::vector<TVertex> UpperFirst, UpperEnd;
};

class TMatcher;

// One alternating search with its own labels; two can run side by side on the same matching.
class TSearch {
public:
  enum TStatus : std::uint8_t { ssRunning, ssFound, ssExhausted };

  explicit TSearch(TMatcher& matcher);
  // A search from the exposed vertex root towards the exposed vertex target (NoVertex: none, the
  // search then runs until nothing more can be labelled). Excluded vertices take no part.
  void StartTargeted(TVertex root, TVertex target);
  // A search from every exposed vertex at once; when stopAtFirst is false it goes on after an
  // augmentation with the trees that are left, so one pass finds many disjoint paths.
  void StartForest(bool stopAtFirst);
  // Vertices taken out of every search started from now on (the pair being tried).
  std::vector<TVertex> Excluded;
  // Runs at most budget steps. ssFound: the matching was augmented.
  TStatus Step(std::int64_t budget);
  TStatus Run() { return Step(INT64_MAX); }

  std::int32_t Augmentations() const { return AugmentCount; }
  bool IsOuter(TVertex v) const;
  // Inner vertices of an exhausted search: with the vertices taken out before it they form a set
  // whose members can never meet each other in a complete round (a barrier).
  void InnerVertices(std::vector<TVertex>& out) const;
  // The outer vertices of an exhausted search.
  void OuterVertices(std::vector<TVertex>& out) const;
  // Moves the free place of a targeted search's root to the outer vertex v along its alternating
  // path: afterwards v is exposed and the root matched.
  void ShiftExposureTo(TVertex v);

private:
  enum TLabel : std::uint8_t { lbNone, lbOuter, lbInner, lbExcluded };
  struct TCursor {
    TVertex X = NoVertex;
    std::int32_t Part = 3;  // 0: explicit list, 1: class arrays, 2: outer lists, 3: done
    std::int32_t Index = 0; // explicit list position / class-array position / outer key position
    // Class arrays: the index ranges of the classes x may meet.
    std::int32_t Range = 0, RangeCount = 0;
    std::int32_t RangeClass[6] = {}, RangeStart[6] = {}, RangeEnd[6] = {};
    std::int32_t Class = 0; // outer lists: the key being walked
    TVertex Entry = NoVertex, Prev = NoVertex, Member = NoVertex;
  };

  void Touch(TVertex v);
  TLabel Label(TVertex v) const;
  TVertex Find(TVertex v);
  TVertex Lca(TVertex x, TVertex y);
  void Blossom(TVertex x, TVertex y, TVertex base);
  void MakeOuter(TVertex v, TVertex tree);
  bool Usable(TVertex v) const;
  bool Linked(TVertex x, TVertex y) const;
  void Flip(TVertex v);
  TStatus Edge(TVertex x, TVertex y);
  TStatus Finish(TVertex x, TVertex y);
  TVertex NextNeighbour(TCursor& c);
  void StartCursor(TVertex x);
  TVertex PrevUnlabelled(std::int32_t cls, std::int32_t index);
  void MarkLabelled(TVertex v);
  void Reset();
  void Exclude(TVertex v);

  TMatcher& M;
  std::uint32_t Epoch = 0;
  std::vector<std::uint32_t> Stamp;
  std::vector<TLabel> Labels;
  std::vector<TVertex> Pre, Uf, Tree;
  std::vector<std::uint32_t> Vis;
  std::uint32_t VisStamp = 0;
  std::vector<TVertex> Touched;
  std::vector<TVertex> Queue;
  std::size_t Head = 0;
  TCursor Cur;
  TVertex Target = NoVertex;
  bool Forest = false, StopAtFirst = true;
  std::int32_t AugmentCount = 0;
  std::vector<char> DeadTree; // forest: trees used by an augmentation
  // Labelled vertices skipped in the class arrays (a union-find "previous" per class, by epoch).
  std::vector<std::vector<std::int32_t>> LabPrev;
  std::vector<std::vector<std::uint32_t>> LabStamp;
  // Outer vertices in lists by key (class and upper half group); one entry per blossom after the
  // lists are tidied, the other members hanging from it.
  std::vector<TVertex> KeyHead;
  std::vector<std::uint32_t> KeyStamp;
  std::vector<std::int32_t> LiveKeys;
  std::vector<TVertex> EntryNext, ChainNext, ChainTail;
  std::vector<std::uint32_t> Seen;
  std::uint32_t SeenStamp = 0;
  std::vector<TVertex> SeenEntry;
  std::vector<std::uint32_t> MetMark; // the meetings of the vertex being scanned
  std::uint32_t MetStamp = 0;
};

class TMatcher {
public:
  explicit TMatcher(TGraphInput input);
  // The vertices x may not meet because they met before, given for x = 0, 1, ... in turn (each
  // list complete in both directions, repeats allowed); may reorder the list.
  void AddMeetings(TVertex x, std::vector<TVertex>& met);

  TVertex Count() const { return static_cast<TVertex>(Colours.size()); }
  bool Alive(TVertex v) const { return AliveFlags[static_cast<std::size_t>(v)] != 0; }
  std::int32_t AliveCount() const { return AliveTotal; }
  TVertex FirstAlive();
  void Kill(TVertex v);
  void ReviveAll();
  // Whether the rules let x and y meet (both taken as alive).
  bool Adjacent(TVertex x, TVertex y) const;
  // The first alive neighbour of x after the vertex `after` (and after x), in pairing order.
  TVertex NextNeighbour(TVertex x, TVertex after);
  // While set, the vertex is the free one of an odd round and no pair may lie wholly after it.
  void SetSpare(TVertex spare) { Spare = spare; }
  TVertex GetSpare() const { return Spare; }

  // Grows the matching to a maximum one; returns its size.
  std::int32_t Maximise();
  // The largest first member of a matched pair (NoVertex when nothing is matched).
  TVertex LastPairStart() const;

  std::vector<TVertex> Mate;
  // Every change of Mate goes through SetMate; while journalling, RollBack undoes the changes
  // made after a mark (the journal's size at that time).
  void SetMate(TVertex v, TVertex w);
  bool Journalling = false;
  std::vector<std::pair<TVertex, TVertex>> Journal;
  void RollBack(std::size_t mark);

private:
  friend class TSearch;
  struct TClassArray {
    std::vector<TVertex> Members;
    std::vector<std::int32_t> DeadNext; // union-find "next alive" over Members
    std::vector<std::int32_t> DeadPrev; // union-find "previous alive", shifted by one
  };

  std::int32_t ClassSlot(TColourClass c) const;
  std::int32_t IndexOf(TVertex v) const { return ClassIndex[static_cast<std::size_t>(v)]; }
  std::int32_t NextAliveIndex(std::int32_t cls, std::int32_t index);
  std::int32_t PrevAliveIndex(std::int32_t cls, std::int32_t index);
  bool Met(TVertex x, TVertex y) const;
  // Position ranges of class cls that x may meet: up to two ranges of class-array indices.
  std::int32_t Ranges(TVertex x, std::int32_t cls, std::int32_t (&ranges)[4]) const;
  std::int32_t KeyOf(TVertex v) const;

  std::vector<TColourClass> Colours;
  std::vector<TVertex> UpperFirst, UpperEnd;
  // Met, for the dense vertices, sorted: NotAdjacent[NotAdjacentStart[x] .. NotAdjacentStart[x + 1]).
  std::vector<std::int32_t> NotAdjacentStart;
  std::vector<TVertex> NotAdjacent;
  std::vector<TVertex> Marks;
  // Allowed partners of the sparse vertices, sorted, the alive ones first:
  // Explicit[ExplicitStart[x] .. ExplicitEnd[x]) holds x's partners not seated at its last tidying.
  std::vector<std::int32_t> ExplicitStart, ExplicitEnd;
  std::vector<TVertex> Explicit;
  std::vector<std::int64_t> CompactedAt; // Kills at x's last tidying
  std::int64_t Kills = 0;
  std::vector<TVertex> Dropped;
  void Compact(TVertex x);
  std::vector<char> Sparse;
  std::vector<char> AliveFlags;
  std::int32_t AliveTotal = 0;
  TVertex FirstAliveHint = 0;
  TClassArray Classes[3]; // white only, black only, both
  std::vector<std::int32_t> ClassIndex;
  std::vector<std::int32_t> GroupOf; // upper half group number, -1 when none
  std::int32_t GroupCount = 0;
  TVertex Spare = NoVertex;
};

} // namespace pairing
