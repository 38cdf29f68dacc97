// The allowed-pairs graph of a new round and Edmonds' searches on it (see the header).

#include "engine/uPairingMatcher.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace pairing {

namespace {

template <class T> T& At(std::vector<T>& v, std::int64_t i) {
  return v[static_cast<std::size_t>(i)];
}
template <class T> const T& At(const std::vector<T>& v, std::int64_t i) {
  return v[static_cast<std::size_t>(i)];
}

// Class slots a vertex of the given class may meet (slots: 0 white only, 1 black only, 2 both).
struct TCompatible {
  std::int32_t Count;
  std::int32_t Slots[3];
};

TCompatible CompatibleSlots(TColourClass c) {
  switch (c) {
  case ccWhite:
    return {2, {1, 2, 0}};
  case ccBlack:
    return {2, {0, 2, 0}};
  case ccBoth:
    return {3, {0, 1, 2}};
  default:
    return {0, {0, 0, 0}};
  }
}

std::int32_t LowerIndex(const std::vector<TVertex>& members, TVertex v) {
  return static_cast<std::int32_t>(std::lower_bound(members.begin(), members.end(), v) - members.begin());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The graph

TMatcher::TMatcher(TGraphInput input)
    : Colours(std::move(input.Colours)), UpperFirst(std::move(input.UpperFirst)),
      UpperEnd(std::move(input.UpperEnd)) {
  const TVertex n = Count();
  ClassIndex.assign(static_cast<std::size_t>(n), -1);
  for (TVertex v = 0; v < n; ++v) {
    std::int32_t slot = ClassSlot(At(Colours, v));
    if (slot < 0) continue;
    At(ClassIndex, v) = static_cast<std::int32_t>(Classes[slot].Members.size());
    Classes[slot].Members.push_back(v);
  }
  GroupOf.assign(static_cast<std::size_t>(n), -1);
  for (TVertex v = 0; v < n; ++v) {
    if (At(UpperFirst, v) >= At(UpperEnd, v)) continue;
    if (v > 0 && At(GroupOf, v - 1) >= 0 && At(UpperFirst, v - 1) == At(UpperFirst, v))
      At(GroupOf, v) = At(GroupOf, v - 1);
    else
      At(GroupOf, v) = GroupCount++;
  }
  Sparse.assign(static_cast<std::size_t>(n), 0);
  NotAdjacentStart.assign(static_cast<std::size_t>(n) + 1, 0);
  ExplicitStart.assign(static_cast<std::size_t>(n) + 1, 0);
  Marks.assign(static_cast<std::size_t>(n), NoVertex);
  ExplicitEnd.assign(static_cast<std::size_t>(n), 0);
  CompactedAt.assign(static_cast<std::size_t>(n), 0);
  Mate.assign(static_cast<std::size_t>(n), NoVertex);
  ReviveAll();
}

void TMatcher::AddMeetings(TVertex x, std::vector<TVertex>& met) {
  At(NotAdjacentStart, x + 1) = At(NotAdjacentStart, x);
  At(ExplicitStart, x + 1) = At(ExplicitStart, x);
  // Late in a long event a player may meet only a few of the others: such a vertex keeps its
  // partners instead, so that scanning it costs its few partners rather than its many meetings.
  TCompatible compatible = CompatibleSlots(At(Colours, x));
  std::int64_t reachable = 0;
  for (std::int32_t k = 0; k < compatible.Count; ++k) {
    std::int32_t ranges[4];
    std::int32_t count = Ranges(x, compatible.Slots[k], ranges);
    for (std::int32_t r = 0; r < count; ++r) reachable += ranges[2 * r + 1] - ranges[2 * r];
  }
  if (met.size() < 32 || static_cast<std::int64_t>(met.size()) * 2 < reachable) {
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    NotAdjacent.insert(NotAdjacent.end(), met.begin(), met.end());
    At(NotAdjacentStart, x + 1) = static_cast<std::int32_t>(NotAdjacent.size());
    return;
  }
  for (TVertex y : met) At(Marks, y) = x;
  bool meets[4] = {};
  for (std::int32_t k = 0; k < compatible.Count; ++k) meets[compatible.Slots[k]] = true;
  for (TVertex y = 0; y < Count(); ++y) {
    const std::int32_t slot = ClassSlot(At(Colours, y));
    if (slot >= 0 && meets[slot] && y != x && At(Marks, y) != x &&
        (y < At(UpperFirst, x) || y >= At(UpperEnd, x)))
      Explicit.push_back(y);
  }
  At(ExplicitStart, x + 1) = static_cast<std::int32_t>(Explicit.size());
  At(ExplicitEnd, x) = At(ExplicitStart, x + 1);
  At(Sparse, x) = 1;
}

std::int32_t TMatcher::ClassSlot(TColourClass c) const {
  switch (c) {
  case ccWhite:
    return 0;
  case ccBlack:
    return 1;
  case ccBoth:
    return 2;
  default:
    return -1;
  }
}

void TMatcher::ReviveAll() {
  // Partner lists only ever lose seated players, so they are rebuilt from scratch on a revival.
  for (TVertex x = 0; x < Count() && !Explicit.empty(); ++x)
    if (At(Sparse, x) && At(ExplicitEnd, x) != At(ExplicitStart, x + 1)) {
      std::sort(Explicit.begin() + At(ExplicitStart, x), Explicit.begin() + At(ExplicitStart, x + 1));
      At(ExplicitEnd, x) = At(ExplicitStart, x + 1);
      At(CompactedAt, x) = 0;
    }
  AliveFlags.assign(static_cast<std::size_t>(Count()), 1);
  AliveTotal = Count();
  Kills = 0;
  FirstAliveHint = 0;
  for (TClassArray& c : Classes) {
    c.DeadNext.resize(c.Members.size() + 1);
    for (std::size_t i = 0; i < c.DeadNext.size(); ++i) c.DeadNext[i] = static_cast<std::int32_t>(i);
    c.DeadPrev = c.DeadNext;
  }
}

TVertex TMatcher::FirstAlive() {
  while (FirstAliveHint < Count() && !Alive(FirstAliveHint)) ++FirstAliveHint;
  return FirstAliveHint < Count() ? FirstAliveHint : NoVertex;
}

void TMatcher::Kill(TVertex v) {
  if (!Alive(v)) return;
  At(AliveFlags, v) = 0;
  --AliveTotal;
  ++Kills;
  std::int32_t slot = ClassSlot(At(Colours, v));
  if (slot >= 0) {
    At(Classes[slot].DeadNext, IndexOf(v)) = IndexOf(v) + 1;
    At(Classes[slot].DeadPrev, IndexOf(v) + 1) = IndexOf(v);
  }
}

std::int32_t TMatcher::NextAliveIndex(std::int32_t cls, std::int32_t index) {
  auto& next = Classes[cls].DeadNext;
  std::int32_t root = index;
  while (At(next, root) != root) root = At(next, root);
  while (At(next, index) != root) {
    std::int32_t following = At(next, index);
    At(next, index) = root;
    index = following;
  }
  return root;
}

// Drops the seated players from x's partner list once enough players were seated since the last
// time (which keeps the list sorted and the cost of a scan near the partners still there).
void TMatcher::Compact(TVertex x) {
  const std::int32_t from = At(ExplicitStart, x), to = At(ExplicitEnd, x);
  if ((Kills - At(CompactedAt, x)) * 4 < static_cast<std::int64_t>(to - from)) return;
  At(CompactedAt, x) = Kills;
  // The seated ones go behind the list's end, where a revival finds them again.
  Dropped.clear();
  std::int32_t write = from;
  for (std::int32_t i = from; i < to; ++i) {
    const TVertex y = At(Explicit, i);
    if (Alive(y))
      At(Explicit, write++) = y;
    else
      Dropped.push_back(y);
  }
  At(ExplicitEnd, x) = write;
  std::copy(Dropped.begin(), Dropped.end(), Explicit.begin() + write);
}

// The largest alive index at or below index, or -1; the union-find runs on index + 1, with 0 as
// the bottom.
std::int32_t TMatcher::PrevAliveIndex(std::int32_t cls, std::int32_t index) {
  auto& prev = Classes[cls].DeadPrev;
  std::int32_t k = index + 1, root = k;
  while (At(prev, root) != root) root = At(prev, root);
  while (At(prev, k) != root) {
    std::int32_t following = At(prev, k);
    At(prev, k) = root;
    k = following;
  }
  return root - 1;
}

bool TMatcher::Met(TVertex x, TVertex y) const {
  const auto first = NotAdjacent.begin() + At(NotAdjacentStart, x),
             last = NotAdjacent.begin() + At(NotAdjacentStart, x + 1);
  if (last - first < 16) return std::find(first, last, y) != last;
  return std::binary_search(first, last, y);
}

bool TMatcher::Adjacent(TVertex x, TVertex y) const {
  if (x == y) return false;
  TColourClass cx = At(Colours, x), cy = At(Colours, y);
  if (cx == ccNone || cy == ccNone || (cx == cy && cx != ccBoth)) return false;
  if (At(GroupOf, x) >= 0 && At(GroupOf, x) == At(GroupOf, y)) return false;
  if (At(Sparse, x))
    return std::binary_search(Explicit.begin() + At(ExplicitStart, x), Explicit.begin() + At(ExplicitEnd, x),
                              y);
  return !Met(x, y);
}

std::int32_t TMatcher::Ranges(TVertex x, std::int32_t cls, std::int32_t (&ranges)[4]) const {
  const auto& members = Classes[cls].Members;
  const std::int32_t size = static_cast<std::int32_t>(members.size());
  if (At(UpperFirst, x) >= At(UpperEnd, x)) {
    ranges[0] = 0;
    ranges[1] = size;
    return 1;
  }
  ranges[0] = 0;
  ranges[1] = LowerIndex(members, At(UpperFirst, x));
  ranges[2] = LowerIndex(members, At(UpperEnd, x));
  ranges[3] = size;
  return 2;
}

TVertex TMatcher::NextNeighbour(TVertex x, TVertex after) {
  const TVertex start = std::max(after, x) + 1;
  if (At(Sparse, x)) {
    const auto last = Explicit.begin() + At(ExplicitEnd, x);
    for (auto it = std::lower_bound(Explicit.begin() + At(ExplicitStart, x), last, start); it != last; ++it)
      if (Alive(*it)) return *it;
    return NoVertex;
  }
  TVertex best = NoVertex;
  TCompatible compatible = CompatibleSlots(At(Colours, x));
  for (std::int32_t k = 0; k < compatible.Count; ++k) {
    const std::int32_t cls = compatible.Slots[k];
    const auto& members = Classes[cls].Members;
    std::int32_t ranges[4];
    std::int32_t count = Ranges(x, cls, ranges);
    const std::int32_t from = LowerIndex(members, start);
    bool found = false;
    for (std::int32_t r = 0; r < count && !found; ++r) {
      std::int32_t i = NextAliveIndex(cls, std::max(ranges[2 * r], from));
      for (; i < ranges[2 * r + 1]; i = NextAliveIndex(cls, i + 1)) {
        TVertex y = At(members, i);
        if (best != NoVertex && y >= best) {
          found = true;
          break;
        }
        if (!Met(x, y)) {
          best = y;
          found = true;
          break;
        }
      }
    }
  }
  return best;
}

std::int32_t TMatcher::KeyOf(TVertex v) const {
  std::int32_t slot = ClassSlot(At(Colours, v));
  std::int32_t after = Spare != NoVertex && v > Spare ? 1 : 0;
  return (slot * (GroupCount + 1) + At(GroupOf, v) + 1) * 2 + after;
}

std::int32_t TMatcher::Maximise() {
  TSearch search(*this);
  for (;;) {
    search.StartForest(false);
    search.Run();
    if (search.Augmentations() == 0) break;
  }
  std::int32_t pairs = 0;
  for (TVertex v = 0; v < Count(); ++v)
    if (Alive(v) && At(Mate, v) > v) ++pairs;
  return pairs;
}

void TMatcher::SetMate(TVertex v, TVertex w) {
  if (Journalling) Journal.emplace_back(v, At(Mate, v));
  At(Mate, v) = w;
}

void TMatcher::RollBack(std::size_t mark) {
  while (Journal.size() > mark) {
    At(Mate, Journal.back().first) = Journal.back().second;
    Journal.pop_back();
  }
}

TVertex TMatcher::LastPairStart() const {
  for (TVertex v = Count() - 1; v >= 0; --v)
    if (Alive(v) && At(Mate, v) > v && Alive(At(Mate, v))) return v;
  return NoVertex;
}

// ---------------------------------------------------------------------------------------------
// The searches

TSearch::TSearch(TMatcher& matcher) : M(matcher) {
  const std::size_t n = static_cast<std::size_t>(M.Count());
  Stamp.assign(n, 0);
  Labels.assign(n, lbNone);
  Pre.assign(n, NoVertex);
  Uf.assign(n, 0);
  Tree.assign(n, NoVertex);
  Vis.assign(n, 0);
  DeadTree.assign(n, 0);
  EntryNext.assign(n, NoVertex);
  ChainNext.assign(n, NoVertex);
  ChainTail.assign(n, NoVertex);
  Seen.assign(n, 0);
  MetMark.assign(n, 0);
  SeenEntry.assign(n, NoVertex);
  LabPrev.resize(3);
  LabStamp.resize(3);
  for (std::size_t c = 0; c < 3; ++c) {
    LabPrev[c].assign(M.Classes[c].Members.size() + 1, 0);
    LabStamp[c].assign(M.Classes[c].Members.size() + 1, 0);
  }
  const std::size_t keys = static_cast<std::size_t>(3 * (M.GroupCount + 1) * 2);
  KeyHead.assign(keys, NoVertex);
  KeyStamp.assign(keys, 0);
}

void TSearch::Reset() {
  for (TVertex v : Touched) At(DeadTree, v) = 0;
  Touched.clear();
  if (++Epoch == 0) {
    std::fill(Stamp.begin(), Stamp.end(), 0);
    for (auto& s : LabStamp) std::fill(s.begin(), s.end(), 0);
    std::fill(KeyStamp.begin(), KeyStamp.end(), 0);
    Epoch = 1;
  }
  Queue.clear();
  Head = 0;
  Cur = {};
  Cur.Part = 3;
  LiveKeys.clear();
  AugmentCount = 0;
  Target = NoVertex;
  for (TVertex v : Excluded) Exclude(v);
  Exclude(M.Spare);
}

void TSearch::Touch(TVertex v) {
  if (At(Stamp, v) == Epoch) return;
  At(Stamp, v) = Epoch;
  At(Labels, v) = lbNone;
  At(Pre, v) = NoVertex;
  At(Uf, v) = v;
  At(Tree, v) = NoVertex;
  Touched.push_back(v);
}

TSearch::TLabel TSearch::Label(TVertex v) const {
  return At(Stamp, v) == Epoch ? At(Labels, v) : lbNone;
}

bool TSearch::IsOuter(TVertex v) const {
  return Label(v) == lbOuter;
}

TVertex TSearch::Find(TVertex v) {
  if (At(Stamp, v) != Epoch) return v;
  TVertex root = v;
  while (At(Uf, root) != root) root = At(Uf, root);
  while (At(Uf, v) != root) {
    TVertex next = At(Uf, v);
    At(Uf, v) = root;
    v = next;
  }
  return root;
}

void TSearch::MarkLabelled(TVertex v) {
  std::int32_t slot = M.ClassSlot(At(M.Colours, v));
  if (slot < 0) return;
  std::int32_t i = M.IndexOf(v);
  At(LabStamp[static_cast<std::size_t>(slot)], i + 1) = Epoch;
  At(LabPrev[static_cast<std::size_t>(slot)], i + 1) = i;
}

// The largest index at or below index of an alive vertex this search has not labelled, or -1.
TVertex TSearch::PrevUnlabelled(std::int32_t cls, std::int32_t index) {
  auto& prev = LabPrev[static_cast<std::size_t>(cls)];
  auto& stamp = LabStamp[static_cast<std::size_t>(cls)];
  for (;;) {
    index = M.PrevAliveIndex(cls, index);
    if (index < 0) return -1;
    std::int32_t k = index + 1, root = k;
    while (root > 0 && At(stamp, root) == Epoch) root = At(prev, root);
    while (k != root) {
      std::int32_t following = At(prev, k);
      At(prev, k) = root;
      k = following;
    }
    if (root == index + 1) return index;
    index = root - 1;
    if (index < 0) return -1;
  }
}

void TSearch::Exclude(TVertex v) {
  if (v == NoVertex) return;
  Touch(v);
  At(Labels, v) = lbExcluded;
  MarkLabelled(v);
}

void TSearch::MakeOuter(TVertex v, TVertex tree) {
  Touch(v);
  At(Labels, v) = lbOuter;
  At(Tree, v) = tree;
  MarkLabelled(v);
  Queue.push_back(v);
  if (M.ClassSlot(At(M.Colours, v)) < 0) return;
  std::int32_t key = M.KeyOf(v);
  if (At(KeyStamp, key) != Epoch) {
    At(KeyStamp, key) = Epoch;
    At(KeyHead, key) = NoVertex;
    LiveKeys.push_back(key);
  }
  At(EntryNext, v) = At(KeyHead, key);
  At(KeyHead, key) = v;
  At(ChainNext, v) = NoVertex;
  At(ChainTail, v) = v;
}

void TSearch::StartTargeted(TVertex root, TVertex target) {
  Reset();
  Forest = false;
  StopAtFirst = true;
  Target = target;
  MakeOuter(root, root);
}

void TSearch::StartForest(bool stopAtFirst) {
  Reset();
  Forest = true;
  StopAtFirst = stopAtFirst;
  for (TVertex v = 0; v < M.Count(); ++v)
    if (M.Alive(v) && At(M.Mate, v) == NoVertex && Label(v) == lbNone) MakeOuter(v, v);
}

TVertex TSearch::Lca(TVertex x, TVertex y) {
  ++VisStamp;
  if (VisStamp == 0) {
    std::fill(Vis.begin(), Vis.end(), 0);
    VisStamp = 1;
  }
  for (;; std::swap(x, y)) {
    if (x == NoVertex) continue;
    x = Find(x);
    if (At(Vis, x) == VisStamp) return x;
    At(Vis, x) = VisStamp;
    TVertex mate = At(M.Mate, x);
    x = mate == NoVertex ? NoVertex : At(Pre, mate);
  }
}

void TSearch::Blossom(TVertex x, TVertex y, TVertex base) {
  while (Find(x) != base) {
    At(Pre, x) = y;
    y = At(M.Mate, x);
    if (Label(y) == lbInner) MakeOuter(y, At(Tree, x));
    if (Find(x) == x) At(Uf, x) = base;
    if (Find(y) == y) At(Uf, y) = base;
    x = At(Pre, y);
  }
}

void TSearch::Flip(TVertex v) {
  while (v != NoVertex) {
    TVertex u = At(Pre, v);
    TVertex next = At(M.Mate, u);
    M.SetMate(v, u);
    M.SetMate(u, v);
    v = next;
  }
}

bool TSearch::Linked(TVertex x, TVertex y) const {
  return M.Adjacent(x, y) && !(M.Spare != NoVertex && x > M.Spare && y > M.Spare);
}

bool TSearch::Usable(TVertex v) const {
  if (!M.Alive(v)) return false;
  TLabel l = Label(v);
  if (l == lbExcluded) return false;
  if (Forest && l != lbNone && At(DeadTree, At(Tree, v))) return false;
  return true;
}

TSearch::TStatus TSearch::Finish(TVertex x, TVertex y) {
  // x outer, y the exposed vertex it reaches.
  Touch(y);
  At(Labels, y) = lbInner;
  At(Pre, y) = x;
  MarkLabelled(y);
  Flip(y);
  ++AugmentCount;
  return ssFound;
}

TSearch::TStatus TSearch::Edge(TVertex x, TVertex y) {
  const TLabel ly = Label(y);
  if (ly == lbNone) {
    const TVertex mate = At(M.Mate, y);
    if (mate == NoVertex) return y == Target ? Finish(x, y) : ssRunning;
    Touch(y);
    At(Labels, y) = lbInner;
    At(Pre, y) = x;
    At(Tree, y) = At(Tree, x);
    MarkLabelled(y);
    const std::size_t before = Queue.size();
    MakeOuter(mate, At(Tree, x));
    if (Target != NoVertex && Queue.size() > before && Linked(mate, Target)) return Finish(mate, Target);
    return ssRunning;
  }
  if (ly != lbOuter) return ssRunning;
  TVertex fx = Find(x), fy = Find(y);
  if (fx == fy) return ssRunning;
  if (Forest && At(Tree, x) != At(Tree, y)) {
    TVertex ox = At(M.Mate, x), oy = At(M.Mate, y);
    M.SetMate(x, y);
    M.SetMate(y, x);
    Flip(ox);
    Flip(oy);
    ++AugmentCount;
    At(DeadTree, At(Tree, x)) = 1;
    At(DeadTree, At(Tree, y)) = 1;
    return StopAtFirst ? ssFound : ssRunning;
  }
  const std::size_t before = Queue.size();
  TVertex base = Lca(x, y);
  Blossom(x, y, base);
  Blossom(y, x, base);
  if (Target != NoVertex)
    for (std::size_t i = before; i < Queue.size(); ++i) {
      TVertex v = Queue[i];
      if (Linked(v, Target)) return Finish(v, Target);
    }
  return ssRunning;
}

// The next vertex x may be joined to: a labelled-free vertex of a class array, an outer vertex of
// another blossom from the outer lists, or (sparse x) any partner of its own list.
TVertex TSearch::NextNeighbour(TCursor& c) {
  const TVertex x = c.X;
  const TVertex spare = M.Spare;
  const bool afterSpare = spare != NoVertex && x > spare;
  if (c.Part == 0) {
    while (c.Index >= At(M.ExplicitStart, x)) {
      TVertex y = At(M.Explicit, c.Index--);
      if (afterSpare && y > spare) continue;
      if (Usable(y)) return y;
    }
    c.Part = 3;
    return NoVertex;
  }
  while (c.Part == 1) {
    if (c.Range >= c.RangeCount) {
      c.Part = 2;
      c.Index = 0;
      c.Entry = NoVertex;
      break;
    }
    const std::int32_t cls = c.RangeClass[c.Range];
    c.Index = PrevUnlabelled(cls, c.Index);
    if (c.Index < c.RangeStart[c.Range]) {
      if (++c.Range < c.RangeCount) c.Index = c.RangeEnd[c.Range] - 1;
      continue;
    }
    TVertex y = At(M.Classes[cls].Members, c.Index--);
    if (At(MetMark, y) != MetStamp) return y;
  }
  TCompatible compatible = CompatibleSlots(At(M.Colours, x));
  while (c.Part == 2) {
    if (c.Member != NoVertex) {
      // A blossom's members, until one may meet x (or the blossom has become x's own).
      const TVertex y = c.Member;
      c.Member = At(ChainNext, y);
      if (Find(y) == Find(x)) {
        c.Member = NoVertex;
        continue;
      }
      if (M.Alive(y) && At(MetMark, y) != MetStamp) return y;
      continue;
    }
    if (c.Entry == NoVertex) {
      // The next compatible outer list.
      if (c.Index >= static_cast<std::int32_t>(LiveKeys.size())) {
        c.Part = 3;
        return NoVertex;
      }
      const std::int32_t key = At(LiveKeys, c.Index++);
      const std::int32_t perSlot = (M.GroupCount + 1) * 2;
      const std::int32_t slot = key / perSlot, group = (key % perSlot) / 2 - 1, after = key % 2;
      bool ok = false;
      for (std::int32_t k = 0; k < compatible.Count; ++k) ok = ok || compatible.Slots[k] == slot;
      if (!ok || (group >= 0 && group == At(M.GroupOf, x)) || (after && afterSpare)) continue;
      c.Class = key;
      c.Entry = At(KeyHead, key);
      c.Prev = NoVertex;
      if (++SeenStamp == 0) {
        std::fill(Seen.begin(), Seen.end(), 0);
        SeenStamp = 1;
      }
      continue;
    }
    // Tidy the list while walking it: entries of used trees go, and a second entry of one blossom
    // hands its members to the first, so that each blossom costs one step in later scans.
    const TVertex entry = c.Entry, root = Find(entry), following = At(EntryNext, entry);
    c.Entry = following;
    const bool dead = Forest && At(DeadTree, At(Tree, entry));
    const bool repeated = !dead && At(Seen, root) == SeenStamp;
    if (dead || repeated) {
      if (repeated) {
        const TVertex first = At(SeenEntry, root);
        At(ChainNext, At(ChainTail, first)) = entry;
        At(ChainTail, first) = At(ChainTail, entry);
      }
      if (c.Prev == NoVertex)
        At(KeyHead, c.Class) = following;
      else
        At(EntryNext, c.Prev) = following;
      if (dead) continue;
    } else {
      At(Seen, root) = SeenStamp;
      At(SeenEntry, root) = entry;
      c.Prev = entry;
    }
    // The entry's own members are new to this scan (the first entry's were looked at already).
    if (root != Find(x)) c.Member = entry;
  }
  return NoVertex;
}

// Prepares the scan of x: its partner list, or the class ranges it may meet with its meetings
// marked, so that each vertex looked at costs one comparison.
void TSearch::StartCursor(TVertex x) {
  Cur = {};
  Cur.X = x;
  if (At(M.Sparse, x)) {
    Cur.Part = 0;
    M.Compact(x);
    Cur.Index = At(M.ExplicitEnd, x) - 1;
    return;
  }
  Cur.Part = 1;
  if (++MetStamp == 0) {
    std::fill(MetMark.begin(), MetMark.end(), 0);
    MetStamp = 1;
  }
  for (std::int32_t i = At(M.NotAdjacentStart, x); i < At(M.NotAdjacentStart, x + 1); ++i)
    At(MetMark, At(M.NotAdjacent, i)) = MetStamp;
  const TVertex spare = M.Spare;
  TCompatible compatible = CompatibleSlots(At(M.Colours, x));
  for (std::int32_t k = 0; k < compatible.Count; ++k) {
    const std::int32_t cls = compatible.Slots[k];
    std::int32_t ranges[4];
    const std::int32_t count = M.Ranges(x, cls, ranges);
    const std::int32_t limit =
        spare != NoVertex && x > spare ? LowerIndex(M.Classes[cls].Members, spare) : INT32_MAX;
    for (std::int32_t r = count - 1; r >= 0; --r) {
      const std::int32_t end = std::min(ranges[2 * r + 1], limit);
      if (ranges[2 * r] >= end) continue;
      Cur.RangeClass[Cur.RangeCount] = cls;
      Cur.RangeStart[Cur.RangeCount] = ranges[2 * r];
      Cur.RangeEnd[Cur.RangeCount] = end;
      ++Cur.RangeCount;
    }
  }
  Cur.Index = Cur.RangeCount > 0 ? Cur.RangeEnd[0] - 1 : 0;
}

TSearch::TStatus TSearch::Step(std::int64_t budget) {
  while (budget-- > 0) {
    if (Cur.Part == 3) {
      if (Head >= Queue.size()) return ssExhausted;
      TVertex x = Queue[Head++];
      if (!Usable(x) || Label(x) != lbOuter) continue;
      StartCursor(x);
      continue;
    }
    TVertex y = NextNeighbour(Cur);
    if (y == NoVertex) continue;
    TStatus status = Edge(Cur.X, y);
    if (status == ssFound) return ssFound;
    if (Forest && At(DeadTree, At(Tree, Cur.X))) Cur.Part = 3;
  }
  return ssRunning;
}

void TSearch::InnerVertices(std::vector<TVertex>& out) const {
  for (TVertex v : Touched)
    if (Label(v) == lbInner) out.push_back(v);
}

void TSearch::OuterVertices(std::vector<TVertex>& out) const {
  for (TVertex v : Touched)
    if (Label(v) == lbOuter) out.push_back(v);
}

void TSearch::ShiftExposureTo(TVertex v) {
  TVertex old = At(M.Mate, v);
  if (old == NoVertex) return;
  M.SetMate(v, NoVertex);
  Flip(old);
}

} // namespace pairing
