// The blossom method for the heaviest matching (see the header). Vertices carry dual values,
// blossoms (odd cycles shrunk to one vertex, numbers N .. 2N-1) carry their own; a stage grows
// alternating trees from the unmatched vertices over edges of zero slack and changes the duals by
// the largest step that keeps them feasible, until a path joins two trees (the matching grows) or
// no step is left (the matching is the heaviest). Edges are stored by their two endpoints, 2k and
// 2k+1; a vertex's partner is kept as the endpoint at the partner's side.

#include "engine/uDutchMatching.h"

#include <algorithm>
#include <tuple>

namespace dutch {

// Solve resets the working state and then runs stages over arrays shared by the other methods,
// indexed by vertex or by blossom number. AssignLabel marks a top-level blossom as outer (1, S) or
// inner (2, T) and queues the vertices of outer ones; 0 means not reached. For a tight edge
// between two outer blossoms ScanBlossom decides whether AddBlossom shrinks a cycle or
// AugmentMatching flips a path. When the queue runs dry the duals move, which frees an edge, opens
// a blossom through ExpandBlossom or ends the search. Edges have to be added before Solve, since
// the starting duals come from the largest weight.
template <class W> TWeightedMatching<W>::TWeightedMatching(int vertices) : N(vertices) {
  NeighbourEnds.resize(static_cast<std::size_t>(N));
}

template <class W> void TWeightedMatching<W>::AddEdge(int u, int v, const W& weight) {
  const int k = static_cast<int>(Weight.size());
  Weight.push_back(weight);
  EdgeEnd.push_back(u);
  EdgeEnd.push_back(v);
  // Each vertex stores the far endpoint of its edges, so for p in this list EdgeEnd[p] is the
  // neighbour, p / 2 the edge and p ^ 1 the endpoint on the own side. Edge 3, for example, has
  // endpoints 6 and 7; u stores 7 and v stores 6.
  NeighbourEnds[static_cast<std::size_t>(u)].push_back(2 * k + 1);
  NeighbourEnds[static_cast<std::size_t>(v)].push_back(2 * k);
}

namespace {
// The index is not range-checked, so callers must rule out the -1 that Mate, LabelEnd, BestEdge
// and BlossomParent use for "none" before they index with it.
template <class T> T& At(std::vector<T>& v, int i) { return v[static_cast<std::size_t>(i)]; }
template <class T> const T& At(const std::vector<T>& v, int i) { return v[static_cast<std::size_t>(i)]; }
} // namespace

// The weight is subtracted twice because the vertex duals are kept at double scale, which keeps
// them whole numbers. With both duals 5 and weight 3 the slack is 5 + 5 - 6 = 4. Blossom duals are
// left out, so the value holds only for an edge whose ends lie in different top-level blossoms.
template <class W> W TWeightedMatching<W>::Slack(int k) const {
  W s = At(Dual, At(EdgeEnd, 2 * k)) + At(Dual, At(EdgeEnd, 2 * k + 1));
  s -= At(Weight, k);
  s -= At(Weight, k);
  return s;
}

// Appends to out without clearing it. AssignLabel relies on this to add to the live Queue, while
// callers that reuse a vector clear it first.
template <class W> void TWeightedMatching<W>::Leaves(int b, std::vector<int>& out) const {
  if (b < N) {
    out.push_back(b);
    return;
  }
  for (int c : At(Childs, b)) Leaves(c, out);
}

template <class W> void TWeightedMatching<W>::AssignLabel(int w, int t, int p) {
  const int b = At(InBlossom, w);
  // The label is written both on the vertex that was reached and on its top-level blossom. The
  // vertex entry survives inside the blossom and is read again when ExpandBlossom opens it.
  At(Label, w) = At(Label, b) = t;
  At(LabelEnd, w) = At(LabelEnd, b) = p;
  // BestEdge means something different for a free vertex than for an outer blossom, so an entry
  // from before the label must not survive.
  At(BestEdge, w) = At(BestEdge, b) = -1;
  if (t == 1) {
    Leaves(b, Queue);
  } else {
    // A T-blossom is left only through its matched edge, so the partner of its base becomes S at
    // once, labelled through the base's own endpoint. The base must be matched here; this holds
    // because the blossoms of unmatched vertices are made S roots when the stage begins. The
    // recursion goes one level deep.
    const int base = At(BlossomBase, b);
    AssignLabel(At(EdgeEnd, At(Mate, base)), 1, At(Mate, base) ^ 1);
  }
}

// Traces from v and w back to the roots of their trees: the base of the blossom they close, or -1
// when they lie in different trees (an augmenting path).
template <class W> int TWeightedMatching<W>::ScanBlossom(int v, int w) {
  std::vector<int> path;
  int base = -1;
  while (v != -1 || w != -1) {
    int b = At(InBlossom, v);
    // Label 5 is S (1) with a visited bit (4). Meeting it means that the other trace, or this one,
    // has already passed here, so this blossom is the nearest common ancestor.
    if (At(Label, b) & 4) {
      base = At(BlossomBase, b);
      break;
    }
    path.push_back(b);
    At(Label, b) = 5;
    if (At(LabelEnd, b) == -1) {
      v = -1;
    } else {
      // One round climbs two levels, from an S-blossom over its T-parent to the next S-blossom.
      // T-blossoms are never marked, so the base found is always an S-blossom.
      v = At(EdgeEnd, At(LabelEnd, b));
      b = At(InBlossom, v);
      v = At(EdgeEnd, At(LabelEnd, b));
    }
    // The two traces take turns, so the walk stops soon after they meet instead of running one
    // side to its root first. Once one side is finished, the other goes on alone.
    if (w != -1) std::swap(v, w);
  }
  for (int b : path) At(Label, b) = 1;
  return base;
}

template <class W> void TWeightedMatching<W>::AddBlossom(int base, int k) {
  int v = At(EdgeEnd, 2 * k), w = At(EdgeEnd, 2 * k + 1);
  const int bb = At(InBlossom, base);
  int bv = At(InBlossom, v), bw = At(InBlossom, w);
  const int b = Unused.back();
  Unused.pop_back();
  At(BlossomBase, b) = base;
  At(BlossomParent, b) = -1;
  At(BlossomParent, bb) = b;
  std::vector<int>& path = At(Childs, b);
  std::vector<int>& ends = At(Ends, b);
  path.clear();
  ends.clear();
  // Collects the children from v's side up to the base, then reverses them so that the base is
  // child 0. After both walks Ends[i] is the endpoint inside child i of the edge to child i + 1,
  // the last one leading back to child 0. That is why LabelEnd is stored as it is on this side but
  // flipped with ^ 1 on w's side.
  while (bv != bb) {
    At(BlossomParent, bv) = b;
    path.push_back(bv);
    ends.push_back(At(LabelEnd, bv));
    v = At(EdgeEnd, At(LabelEnd, bv));
    bv = At(InBlossom, v);
  }
  path.push_back(bb);
  std::reverse(path.begin(), path.end());
  std::reverse(ends.begin(), ends.end());
  ends.push_back(2 * k);
  while (bw != bb) {
    At(BlossomParent, bw) = b;
    path.push_back(bw);
    ends.push_back(At(LabelEnd, bw) ^ 1);
    w = At(EdgeEnd, At(LabelEnd, bw));
    bw = At(InBlossom, w);
  }
  At(Label, b) = 1;
  // The new blossom takes over the tree link of its base, so later traces pass through it as they
  // passed through the base.
  At(LabelEnd, b) = At(LabelEnd, bb);
  At(Dual, b) = W::FromInt(0);
  std::vector<int> leaves;
  Leaves(b, leaves);
  for (int x : leaves) {
    // Former T-vertices become S and have not been scanned as such, so they are queued; S-vertices
    // were queued when they got their label. The old label has to be read before InBlossom is
    // overwritten on the next line.
    if (At(Label, At(InBlossom, x)) == 2) Queue.push_back(x);
    At(InBlossom, x) = b;
  }
  // The least-slack edges from the new blossom to every other S-blossom.
  std::vector<int> bestTo(static_cast<std::size_t>(2 * N), -1);
  auto consider = [&](int e) {
    int i = At(EdgeEnd, 2 * e), j = At(EdgeEnd, 2 * e + 1);
    if (At(InBlossom, j) == b) std::swap(i, j);
    const int bj = At(InBlossom, j);
    if (bj != b && At(Label, bj) == 1 && (At(bestTo, bj) == -1 || Slack(e) < Slack(At(bestTo, bj))))
      At(bestTo, bj) = e;
  };
  for (int child : path) {
    // A child without a stored list has all edges of its vertices examined, while an outer
    // sub-blossom built in this stage offers its list again. The separate flag tells an empty list
    // from one that was never built.
    if (!At(HasBestEdges, child)) {
      leaves.clear();
      Leaves(child, leaves);
      for (int x : leaves)
        for (int p : At(NeighbourEnds, x)) consider(p / 2);
    } else {
      for (int e : At(BlossomBestEdges, child)) consider(e);
    }
    At(BlossomBestEdges, child).clear();
    At(HasBestEdges, child) = 0;
    At(BestEdge, child) = -1;
  }
  std::vector<int>& best = At(BlossomBestEdges, b);
  best.clear();
  for (int e : bestTo)
    if (e != -1) best.push_back(e);
  At(HasBestEdges, b) = 1;
  int mine = -1;
  for (int e : best)
    if (mine == -1 || Slack(e) < Slack(mine)) mine = e;
  At(BestEdge, b) = mine;
}

template <class W> int TWeightedMatching<W>::ChildIndex(int b, int child) const {
  const auto& c = At(Childs, b);
  return static_cast<int>(std::find(c.begin(), c.end(), child) - c.begin());
}

// The way round blossom b from its child j to the base along the even path: forward (wrapping
// past the end) from an odd position, backward from an even one. The step, and which of a child's
// two edges leads on.
template <class W> std::tuple<int, int, int> TWeightedMatching<W>::EvenWay(int b, int j) const {
  // With 5 children, j = 3 gives -2 and step 1, visiting 3, 4, 0; j = 2 stays 2 with step -1,
  // visiting 2, 1, 0. Both reach 0 after an even number of steps, and Wrap turns the negative
  // positions into real ones.
  if (j & 1) return {j - static_cast<int>(At(Childs, b).size()), 1, 0};
  return {j, -1, 1};
}

template <class W> int TWeightedMatching<W>::Wrap(int b, int j) const {
  const int k = static_cast<int>(At(Childs, b).size());
  return ((j % k) + k) % k;
}

template <class W> void TWeightedMatching<W>::ExpandBlossom(int b, bool endStage) {
  // Each child becomes top-level again and its vertices point to it. This has to come before the
  // relabelling below, which finds the entry child through InBlossom. At the end of a stage,
  // children whose dual is also zero are opened in the same pass.
  for (int s : std::vector<int>(At(Childs, b))) {
    At(BlossomParent, s) = -1;
    if (s < N) {
      At(InBlossom, s) = s;
    } else if (endStage && At(Dual, s).Zero()) {
      ExpandBlossom(s, endStage);
    } else {
      std::vector<int> leaves;
      Leaves(s, leaves);
      for (int x : leaves) At(InBlossom, x) = s;
    }
  }
  if (!endStage && At(Label, b) == 2) {
    // Relabel the sub-blossoms on the even path from the one the label came through to the base.
    const int entryChild = At(InBlossom, At(EdgeEnd, At(LabelEnd, b) ^ 1));
    auto [j, jstep, endTrick] = EvenWay(b, ChildIndex(b, entryChild));
    int p = At(LabelEnd, b);
    // Each round takes two children. AssignLabel makes the current one T and, through its matched
    // edge, the next one S. The edges walked over are marked usable, as edges inside a blossom are
    // tight.
    while (j != 0) {
      At(Label, At(EdgeEnd, p ^ 1)) = 0;
      At(Label, At(EdgeEnd, At(At(Ends, b), Wrap(b, j - endTrick)) ^ endTrick ^ 1)) = 0;
      AssignLabel(At(EdgeEnd, p ^ 1), 2, p);
      At(AllowEdge, At(At(Ends, b), Wrap(b, j - endTrick)) / 2) = 1;
      j += jstep;
      p = At(At(Ends, b), Wrap(b, j - endTrick)) ^ endTrick;
      At(AllowEdge, p / 2) = 1;
      j += jstep;
    }
    // The base child becomes T without AssignLabel, because its matched edge leaves b and the
    // partner out there already carries its S label.
    const int bv = At(At(Childs, b), Wrap(b, j));
    At(Label, At(EdgeEnd, p ^ 1)) = At(Label, bv) = 2;
    At(LabelEnd, At(EdgeEnd, p ^ 1)) = At(LabelEnd, bv) = p;
    At(BestEdge, bv) = -1;
    j += jstep;
    // The children on the other way round are off the tree path. One becomes T again only if a
    // vertex in it had been reached by a tight edge from outside while b was shrunk; LabelEnd of
    // that vertex still names the edge. The others stay free, and those that became S meanwhile
    // are skipped.
    while (At(At(Childs, b), Wrap(b, j)) != entryChild) {
      const int sub = At(At(Childs, b), Wrap(b, j));
      if (At(Label, sub) == 1) {
        j += jstep;
        continue;
      }
      std::vector<int> leaves;
      Leaves(sub, leaves);
      int found = -1;
      for (int x : leaves)
        if (At(Label, x) != 0) {
          found = x;
          break;
        }
      if (found != -1) {
        At(Label, found) = 0;
        At(Label, At(EdgeEnd, At(Mate, At(BlossomBase, sub)))) = 0;
        AssignLabel(found, 2, At(LabelEnd, found));
      }
      j += jstep;
    }
  }
  At(Label, b) = At(LabelEnd, b) = -1;
  At(Childs, b).clear();
  At(Ends, b).clear();
  At(BlossomBase, b) = -1;
  At(BlossomBestEdges, b).clear();
  At(HasBestEdges, b) = 0;
  At(BestEdge, b) = -1;
  Unused.push_back(b);
}

// Swaps the matched and unmatched edges of blossom b along the even path from v to the base, so
// that v becomes the base.
template <class W> void TWeightedMatching<W>::AugmentBlossom(int b, int v) {
  // Climbs to the direct child of b that holds v. If that child is itself a blossom it is turned
  // first, so that its own base is v when the base of b is read from it at the end.
  int t = v;
  while (At(BlossomParent, t) != b) t = At(BlossomParent, t);
  if (t >= N) AugmentBlossom(t, v);
  const int i = ChildIndex(b, t);
  auto [j, jstep, endTrick] = EvenWay(b, i);
  while (j != 0) {
    j += jstep;
    t = At(At(Childs, b), Wrap(b, j));
    // p is the endpoint inside child t of the edge to the next child on the way, whichever
    // direction is taken. With 3 children and v in child 1, the walk matches child 2 with child 0
    // and leaves child 1 as the new base. The partner of v itself is left to the caller.
    const int p = At(At(Ends, b), Wrap(b, j - endTrick)) ^ endTrick;
    if (t >= N) AugmentBlossom(t, At(EdgeEnd, p));
    j += jstep;
    t = At(At(Childs, b), Wrap(b, j));
    if (t >= N) AugmentBlossom(t, At(EdgeEnd, p ^ 1));
    At(Mate, At(EdgeEnd, p)) = p ^ 1;
    At(Mate, At(EdgeEnd, p ^ 1)) = p;
  }
  std::vector<int>& childs = At(Childs, b);
  std::vector<int>& ends = At(Ends, b);
  // Both lists turn by the same amount, so the base is child 0 again and Ends still lines up with
  // Childs.
  std::rotate(childs.begin(), childs.begin() + i, childs.end());
  std::rotate(ends.begin(), ends.begin() + i, ends.end());
  At(BlossomBase, b) = At(BlossomBase, childs[0]);
}

template <class W> void TWeightedMatching<W>::AugmentMatching(int k) {
  const int v = At(EdgeEnd, 2 * k), w = At(EdgeEnd, 2 * k + 1);
  // Runs once from each end of the edge back to the root of its tree. Each turn matches s through
  // p, passes the T-blossom above and moves on to the S-vertex that gave it its label. A root has
  // LabelEnd -1 and ends the walk.
  for (auto [s0, p0] : {std::pair<int, int>{v, 2 * k + 1}, std::pair<int, int>{w, 2 * k}}) {
    int s = s0, p = p0;
    for (;;) {
      const int bs = At(InBlossom, s);
      if (bs >= N) AugmentBlossom(bs, s);
      At(Mate, s) = p;
      if (At(LabelEnd, bs) == -1) break;
      const int t = At(EdgeEnd, At(LabelEnd, bs));
      const int bt = At(InBlossom, t);
      s = At(EdgeEnd, At(LabelEnd, bt));
      const int j = At(EdgeEnd, At(LabelEnd, bt) ^ 1);
      if (bt >= N) AugmentBlossom(bt, j);
      At(Mate, j) = At(LabelEnd, bt);
      p = At(LabelEnd, bt) ^ 1;
    }
  }
}

template <class W> std::vector<int> TWeightedMatching<W>::Solve(const TCancelHook* cancel) {
  const int edges = static_cast<int>(Weight.size());
  const std::size_t twoN = static_cast<std::size_t>(2 * N);
  Mate.assign(static_cast<std::size_t>(N), -1);
  Label.assign(twoN, 0);
  LabelEnd.assign(twoN, -1);
  InBlossom.resize(static_cast<std::size_t>(N));
  for (int v = 0; v < N; ++v) At(InBlossom, v) = v;
  BlossomParent.assign(twoN, -1);
  BlossomBase.assign(twoN, -1);
  for (int v = 0; v < N; ++v) At(BlossomBase, v) = v;
  BestEdge.assign(twoN, -1);
  Childs.assign(twoN, {});
  Ends.assign(twoN, {});
  BlossomBestEdges.assign(twoN, {});
  HasBestEdges.assign(twoN, 0);
  Unused.clear();
  // Pushed from the top down so that N is handed out first. Blossoms have at least three children,
  // so nesting can never use up the N numbers.
  for (int b = 2 * N - 1; b >= N; --b) Unused.push_back(b);
  W maxWeight = W::FromInt(0);
  for (const W& w : Weight)
    if (maxWeight < w) maxWeight = w;
  Dual.assign(twoN, W::FromInt(0));
  // Starting every vertex at the largest weight makes all slacks non-negative. If no weight is
  // positive the duals start at 0.
  for (int v = 0; v < N; ++v) At(Dual, v) = maxWeight;
  AllowEdge.assign(static_cast<std::size_t>(edges), 0);

  for (int stage = 0; stage < N; ++stage) {
    // Asked before the stage touches anything. After the throw the edges are still intact, and a
    // new Solve call rebuilds all other state.
    if (cancel && *cancel && (*cancel)()) throw TCancelled{};
    // Labels, least-slack edges and usable marks belong to one stage, while the matching, the
    // duals and the shrunk blossoms carry over to the next.
    std::fill(Label.begin(), Label.end(), 0);
    std::fill(BestEdge.begin(), BestEdge.end(), -1);
    for (int b = N; b < 2 * N; ++b) {
      At(BlossomBestEdges, b).clear();
      At(HasBestEdges, b) = 0;
    }
    std::fill(AllowEdge.begin(), AllowEdge.end(), 0);
    Queue.clear();
    for (int v = 0; v < N; ++v)
      if (At(Mate, v) == -1 && At(Label, At(InBlossom, v)) == 0) AssignLabel(v, 1, -1);
    bool augmented = false;
    for (;;) {
      while (!Queue.empty() && !augmented) {
        const int v = Queue.back();
        Queue.pop_back();
        for (int p : At(NeighbourEnds, v)) {
          const int k = p / 2;
          const int w = At(EdgeEnd, p);
          if (At(InBlossom, v) == At(InBlossom, w)) continue;
          W kslack{};
          if (!At(AllowEdge, k)) {
            kslack = Slack(k);
            if (kslack <= W::FromInt(0)) At(AllowEdge, k) = 1;
          }
          if (At(AllowEdge, k)) {
            if (At(Label, At(InBlossom, w)) == 0) {
              AssignLabel(w, 2, p ^ 1);
            } else if (At(Label, At(InBlossom, w)) == 1) {
              const int base = ScanBlossom(v, w);
              if (base >= 0) {
                AddBlossom(base, k);
              } else {
                AugmentMatching(k);
                augmented = true;
                break;
              }
            } else if (At(Label, w) == 0) {
              // The blossom around w is already T, so the tree does not grow. The hit is only
              // noted on the vertex, for ExpandBlossom to use if that blossom opens.
              At(Label, w) = 2;
              At(LabelEnd, w) = p ^ 1;
            }
          } else if (At(Label, At(InBlossom, w)) == 1) {
            const int b = At(InBlossom, v);
            // Edges that are not tight yet are remembered by least slack, per blossom between two
            // S-blossoms and per vertex towards a vertex not reached, so the dual step need not
            // look at every edge.
            if (At(BestEdge, b) == -1 || kslack < Slack(At(BestEdge, b))) At(BestEdge, b) = k;
          } else if (At(Label, w) == 0) {
            if (At(BestEdge, w) == -1 || kslack < Slack(At(BestEdge, w))) At(BestEdge, w) = k;
          }
        }
      }
      if (augmented) break;

      // The step: type 1 ends the stage (a dual reaches zero), 2 and 3 make an edge tight, 4
      // empties a T-blossom's dual so that it opens.
      int deltaType = 1, deltaEdge = -1, deltaBlossom = -1;
      // The smallest dual belongs to the unmatched vertices whenever there are any, since they are
      // S in every stage and take every decrease in full. The comparisons below are strict, so on
      // a tie the end of the search wins.
      W delta = At(Dual, 0);
      for (int v = 1; v < N; ++v)
        if (At(Dual, v) < delta) delta = At(Dual, v);
      for (int v = 0; v < N; ++v)
        if (At(Label, At(InBlossom, v)) == 0 && At(BestEdge, v) != -1) {
          const W d = Slack(At(BestEdge, v));
          if (d < delta) {
            delta = d;
            deltaType = 2;
            deltaEdge = At(BestEdge, v);
          }
        }
      for (int b = 0; b < 2 * N; ++b)
        if (At(BlossomParent, b) == -1 && At(BlossomBase, b) >= 0 && At(Label, b) == 1 && At(BestEdge, b) != -1) {
          // Both ends of the edge lose delta, so half the slack closes it. With duals of 5 and
          // weight 3 the slack is 4, the step 2, and the duals of 3 then give 3 + 3 - 6 = 0.
          const W d = Slack(At(BestEdge, b)).Half();
          if (d < delta) {
            delta = d;
            deltaType = 3;
            deltaEdge = At(BestEdge, b);
          }
        }
      for (int b = N; b < 2 * N; ++b)
        if (At(BlossomBase, b) >= 0 && At(BlossomParent, b) == -1 && At(Label, b) == 2 && At(Dual, b) < delta) {
          delta = At(Dual, b);
          deltaType = 4;
          deltaBlossom = b;
        }
      if (delta.Negative()) delta = W::FromInt(0);
      for (int v = 0; v < N; ++v) {
        const int l = At(Label, At(InBlossom, v));
        if (l == 1) At(Dual, v) -= delta;
        else if (l == 2) At(Dual, v) += delta;
      }
      for (int b = N; b < 2 * N; ++b)
        if (At(BlossomBase, b) >= 0 && At(BlossomParent, b) == -1) {
          if (At(Label, b) == 1) At(Dual, b) += delta;
          else if (At(Label, b) == 2) At(Dual, b) -= delta;
        }
      if (deltaType == 1) break;
      if (deltaType == 2) {
        At(AllowEdge, deltaEdge) = 1;
        int i = At(EdgeEnd, 2 * deltaEdge), j = At(EdgeEnd, 2 * deltaEdge + 1);
        // The end to scan again is the S one, so the ends are swapped if the first lies in the
        // free blossom. For type 3 either end will do.
        if (At(Label, At(InBlossom, i)) == 0) std::swap(i, j);
        Queue.push_back(i);
      } else if (deltaType == 3) {
        At(AllowEdge, deltaEdge) = 1;
        Queue.push_back(At(EdgeEnd, 2 * deltaEdge));
      } else {
        ExpandBlossom(deltaBlossom, false);
      }
    }
    if (!augmented) break;
    // An S-blossom whose dual is zero no longer affects the duals, so it is opened and its number
    // becomes available again. Those with a positive dual stay shrunk into the next stage.
    for (int b = N; b < 2 * N; ++b)
      if (At(BlossomParent, b) == -1 && At(BlossomBase, b) >= 0 && At(Label, b) == 1 && At(Dual, b).Zero())
        ExpandBlossom(b, true);
  }
  std::vector<int> partner(static_cast<std::size_t>(N), -1);
  for (int v = 0; v < N; ++v)
    if (At(Mate, v) >= 0) At(partner, v) = At(EdgeEnd, At(Mate, v));
  return partner;
}

template class TWeightedMatching<TWide<1>>;
template class TWeightedMatching<TWide<2>>;
template class TWeightedMatching<TWide<4>>;
template class TWeightedMatching<TWide<8>>;
template class TWeightedMatching<TWide<16>>;
template class TWeightedMatching<TWide<32>>;
template class TWeightedMatching<TWide<64>>;
template class TWeightedMatching<TWide<128>>;

} // namespace dutch
