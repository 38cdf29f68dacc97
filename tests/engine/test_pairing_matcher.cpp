/*
 * Checks the matcher's pair rules and searches against an independent blossom matching. One test
 * pins the rules on a fixed field of seven vertices. The other builds random fields, writes the
 * matcher's own rules into a matrix and compares Maximise with ReferenceMaximum. It then kills the
 * vertices left over, breaks two pairs of the perfect matching and expects a targeted search to
 * succeed exactly when the reference still finds a full matching. Mate is the state these steps
 * share, so each trial first restores it from a saved copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/uPairingMatcher.h"

namespace {

using namespace pairing;

// A textbook cubic blossom matching on an explicit adjacency matrix: the reference the class-based
// graph and its searches are checked against.
int ReferenceMaximum(const std::vector<std::vector<char>>& adj) {
  const int n = static_cast<int>(adj.size());
  // match holds the partner or -1, parent the outer vertex from which a vertex was reached, and
  // base the base of the blossom around a vertex, which is the vertex itself until a cycle is
  // contracted.
  std::vector<int> match(n, -1), parent(n), base(n), queue;
  std::vector<char> used(n), blossom(n);
  // The walk from a marks bases up to the root, whose missing partner ends the loop. The climb
  // from b must then reach a marked base, because both vertices hang in the same tree.
  auto lca = [&](int a, int b) {
    std::vector<char> seen(n, 0);
    for (;;) {
      a = base[a];
      seen[a] = 1;
      if (match[a] == -1) break;
      a = parent[match[a]];
    }
    for (;;) {
      b = base[b];
      if (seen[b]) return b;
      b = parent[match[b]];
    }
  };
  // Besides marking the bases on the way to b, this turns parent across the closing edge, so that
  // a later augmentation can pass round the odd cycle in the other direction.
  auto markPath = [&](int v, int b, int child) {
    while (base[v] != b) {
      blossom[base[v]] = blossom[base[match[v]]] = 1;
      parent[v] = child;
      child = match[v];
      v = parent[match[v]];
    }
  };
  auto findPath = [&](int root) {
    std::fill(used.begin(), used.end(), 0);
    std::fill(parent.begin(), parent.end(), -1);
    for (int i = 0; i < n; ++i) base[i] = i;
    used[root] = 1;
    queue.assign(1, root);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      int v = queue[head];
      for (int to = 0; to < n; ++to) {
        if (!adj[v][to] || base[v] == base[to] || match[v] == to) continue;
        // The root is outer, and so is a matched vertex whose partner has a parent. An edge
        // between two outer vertices closes an odd cycle, which is contracted onto the common
        // base.
        if (to == root || (match[to] != -1 && parent[match[to]] != -1)) {
          int b = lca(v, to);
          std::fill(blossom.begin(), blossom.end(), 0);
          markPath(v, b, to);
          markPath(to, b, v);
          for (int i = 0; i < n; ++i)
            if (blossom[base[i]]) {
              base[i] = b;
              // Former inner vertices become outer through the contraction. Unless they are queued
              // here, the edges leaving them are not tried.
              if (!used[i]) {
                used[i] = 1;
                queue.push_back(i);
              }
            }
        } else if (parent[to] == -1) {
          parent[to] = v;
          if (match[to] == -1) return to;
          used[match[to]] = 1;
          queue.push_back(match[to]);
        }
      }
    }
    return -1;
  };
  int size = 0;
  for (int v = 0; v < n; ++v)
    if (match[v] == -1) {
      int end = findPath(v);
      if (end < 0) continue;
      ++size;
      // Flips the path from its free end back to the root. The old partner of pv is read before it
      // is overwritten, since the walk continues from there. The path gains one pair over those it
      // breaks, hence the single increment of size.
      while (end != -1) {
        int pv = parent[end], next = match[pv];
        match[end] = pv;
        match[pv] = end;
        end = next;
      }
    }
  return size;
}

struct TRandomGraph {
  TGraphInput Input;
  std::vector<std::vector<TVertex>> Met;
};

// Colour classes, upper-half ranges and meetings at random; a dense share of meetings makes some
// vertices keep explicit partner lists.
TRandomGraph RandomGraph(std::mt19937& rng, int n) {
  TRandomGraph g;
  g.Input.Colours.resize(static_cast<std::size_t>(n));
  g.Input.UpperFirst.assign(static_cast<std::size_t>(n), 0);
  g.Input.UpperEnd.assign(static_cast<std::size_t>(n), 0);
  const TColourClass classes[] = {ccBoth, ccBoth, ccBoth, ccWhite, ccBlack, ccNone};
  // Limits the draw to a prefix of classes: 0 gives both colours to every vertex, while 3 uses the
  // first four entries, so about a quarter become white only.
  const int classSpread = static_cast<int>(rng() % 6);
  for (int v = 0; v < n; ++v)
    g.Input.Colours[static_cast<std::size_t>(v)] = classes[rng() % static_cast<unsigned>(1 + classSpread)];
  for (int f = 0; f < n;) {
    int size = 1 + static_cast<int>(rng() % 8);
    // A group of 7 starting at 10 that gets an upper half has 3 vertices in it, 10 to 12, with the
    // range 10 to 13, end excluded. Vertices outside an upper half keep 0 and 0, an empty range.
    int upper = rng() % 2 ? size / 2 : 0;
    for (int v = f; v < std::min(n, f + upper); ++v) {
      g.Input.UpperFirst[static_cast<std::size_t>(v)] = f;
      g.Input.UpperEnd[static_cast<std::size_t>(v)] = std::min(n, f + upper);
    }
    f += size;
  }
  const double share = std::uniform_real_distribution<double>(0, rng() % 2 ? 0.9 : 0.3)(rng);
  g.Met.assign(static_cast<std::size_t>(n), {});
  for (int x = 0; x < n; ++x)
    for (int y = x + 1; y < n; ++y)
      if (std::uniform_real_distribution<double>(0, 1)(rng) < share) {
        // Each pair is drawn once with x below y and entered on both sides, so the lists are
        // symmetric, ascending and free of duplicates.
        g.Met[static_cast<std::size_t>(x)].push_back(y);
        g.Met[static_cast<std::size_t>(y)].push_back(x);
      }
  return g;
}

TMatcher Build(TRandomGraph g) {
  TMatcher m(g.Input);
  for (TVertex x = 0; x < m.Count(); ++x) m.AddMeetings(x, g.Met[static_cast<std::size_t>(x)]);
  return m;
}

// The pairs the matcher allows among the alive vertices, with the rule of a free player.
std::vector<std::vector<char>> Matrix(const TMatcher& m, const std::vector<TVertex>& out = {}) {
  const int n = m.Count();
  std::vector<std::vector<char>> adj(static_cast<std::size_t>(n),
                                     std::vector<char>(static_cast<std::size_t>(n), 0));
  const TVertex spare = m.GetSpare();
  // The free player gets no partner, so it counts as absent, like killed vertices and those in
  // out.
  auto gone = [&](TVertex v) {
    return !m.Alive(v) || v == spare || std::find(out.begin(), out.end(), v) != out.end();
  };
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      adj[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
          !gone(x) && !gone(y) && m.Adjacent(x, y) && !(spare != NoVertex && x > spare && y > spare);
  return adj;
}

// Tests only that partners point at each other and may meet. The size of the matching is compared
// separately with the reference.
bool IsMatching(const TMatcher& m) {
  for (TVertex v = 0; v < m.Count(); ++v) {
    TVertex w = m.Mate[static_cast<std::size_t>(v)];
    if (w == NoVertex) continue;
    if (m.Mate[static_cast<std::size_t>(w)] != v || !m.Adjacent(v, w)) return false;
  }
  return true;
}

TEST(PairingMatcher, AdjacencyFollowsTheClassRules) {
  TGraphInput input;
  input.Colours = {ccBoth, ccWhite, ccWhite, ccBlack, ccNone, ccBoth, ccBoth};
  // Vertices 5 and 6 share the upper half from 5 up to 7, end excluded; the others have an empty
  // range.
  input.UpperFirst = {0, 0, 0, 0, 0, 5, 5};
  input.UpperEnd = {0, 0, 0, 0, 0, 7, 7};
  TMatcher m(input);
  std::vector<std::vector<TVertex>> met = {{3}, {}, {}, {0}, {}, {}, {}};
  for (TVertex x = 0; x < 7; ++x) m.AddMeetings(x, met[static_cast<std::size_t>(x)]);
  EXPECT_TRUE(m.Adjacent(0, 1));  // both colours against white only
  EXPECT_FALSE(m.Adjacent(1, 2)); // white only twice
  EXPECT_TRUE(m.Adjacent(2, 3));
  EXPECT_FALSE(m.Adjacent(0, 3)); // met before
  EXPECT_FALSE(m.Adjacent(0, 4)); // no colour at all
  EXPECT_FALSE(m.Adjacent(5, 6)); // same upper half
  EXPECT_TRUE(m.Adjacent(0, 5));
  EXPECT_EQ(m.NextNeighbour(0, NoVertex), 1);
  EXPECT_EQ(m.NextNeighbour(0, 1), 2);
  // Vertex 2 is also adjacent to 3, yet the first answer is 5: the scan runs upwards from the
  // vertex itself and leaves out lower neighbours.
  EXPECT_EQ(m.NextNeighbour(3, NoVertex), 5); // 4 has no colour
  m.Kill(5);
  EXPECT_EQ(m.NextNeighbour(3, NoVertex), 6);
  EXPECT_EQ(m.NextNeighbour(5, NoVertex), NoVertex);
}

TEST(PairingMatcher, SearchesAgreeWithAReferenceMatching) {
  std::mt19937 rng(7011);
  int paths = 0, dead = 0;
  for (int round = 0; round < 400; ++round) {
    // The first 300 graphs have 2 to 25 vertices, the last 100 have 2 to 91.
    const int n = 2 + static_cast<int>(rng() % (round < 300 ? 24 : 90));
    TMatcher m = Build(RandomGraph(rng, n));
    // Some vertices seated, a free player in odd cases, a greedy start.
    for (TVertex v = 0; v < n; ++v)
      if (rng() % 8 == 0) m.Kill(v);
    if (rng() % 3 == 0) {
      TVertex spare = static_cast<TVertex>(rng() % static_cast<unsigned>(n));
      if (m.Alive(spare)) m.SetSpare(spare);
    }
    for (TVertex v = 0; v < n; ++v)
      if (m.Alive(v) && v != m.GetSpare() && m.Mate[static_cast<std::size_t>(v)] == NoVertex && rng() % 2)
        for (TVertex w = m.NextNeighbour(v, NoVertex); w != NoVertex; w = m.NextNeighbour(v, w))
          if (w != m.GetSpare() && m.Mate[static_cast<std::size_t>(w)] == NoVertex &&
              !(m.GetSpare() != NoVertex && v > m.GetSpare() && w > m.GetSpare())) {
            m.Mate[static_cast<std::size_t>(v)] = w;
            m.Mate[static_cast<std::size_t>(w)] = v;
            break;
          }
    const int expected = ReferenceMaximum(Matrix(m));
    // Maximise has to return the size of the whole matching, including greedy pairs it kept,
    // because the reference counts from an empty one.
    ASSERT_EQ(m.Maximise(), expected) << "graph " << round;
    ASSERT_TRUE(IsMatching(m));

    // With the players left without partner seated, the matching is perfect (apart from the free
    // player). Two matched vertices taken out: a targeted search from one freed partner to the
    // other finds a path exactly when the rest still has a matching one pair smaller.
    for (TVertex v = 0; v < n; ++v)
      if (v != m.GetSpare() && m.Mate[static_cast<std::size_t>(v)] == NoVertex) m.Kill(v);
    std::vector<TVertex> matched;
    // Each pair is listed once, by its lower vertex.
    for (TVertex v = 0; v < n; ++v)
      if (m.Alive(v) && m.Mate[static_cast<std::size_t>(v)] > v) matched.push_back(v);
    // With a single pair, the loop that draws a q different from p would not end.
    if (matched.size() < 2) continue;
    const int pairs = static_cast<int>(matched.size());
    const std::vector<TVertex> witness = m.Mate;
    for (int trial = 0; trial < 4; ++trial) {
      m.Mate = witness;
      TVertex p = matched[rng() % matched.size()], q;
      do q = matched[rng() % matched.size()];
      while (q == p);
      const TVertex a = m.Mate[static_cast<std::size_t>(p)], b = m.Mate[static_cast<std::size_t>(q)];
      // With 10 pairs, taking out p and q leaves 18 vertices. A path from a to b exists only if
      // those still form 9 pairs; otherwise the reference finds 8 or fewer.
      const int rest = ReferenceMaximum(Matrix(m, {p, q}));
      m.Mate[static_cast<std::size_t>(p)] = m.Mate[static_cast<std::size_t>(q)] = NoVertex;
      m.Mate[static_cast<std::size_t>(a)] = m.Mate[static_cast<std::size_t>(b)] = NoVertex;
      TSearch search(m);
      // Having lost their partners, p and q look as free as a and b, so they must be excluded
      // before the search starts.
      search.Excluded = {p, q};
      search.StartTargeted(a, b);
      const bool found = search.Run() == TSearch::ssFound;
      ++(found ? paths : dead);
      ASSERT_EQ(found, rest == pairs - 1) << "graph " << round;
      ASSERT_TRUE(IsMatching(m));
      if (found) {
        ASSERT_NE(m.Mate[static_cast<std::size_t>(a)], NoVertex);
        ASSERT_NE(m.Mate[static_cast<std::size_t>(b)], NoVertex);
        continue;
      }
      // The inner vertices with the pair form a barrier: no two of them share a desk in a perfect
      // matching, so taking out any two of them loses more than one pair.
      std::vector<TVertex> barrier;
      search.InnerVertices(barrier);
      barrier.push_back(p);
      barrier.push_back(q);
      m.Mate = witness;
      // Looking at the first six members limits this to 15 runs of the reference per trial.
      for (std::size_t i = 0; i < barrier.size() && i < 6; ++i)
        for (std::size_t j = i + 1; j < barrier.size() && j < 6; ++j)
          if (m.Adjacent(barrier[i], barrier[j]) &&
              !(m.GetSpare() != NoVertex && barrier[i] > m.GetSpare() && barrier[j] > m.GetSpare())) {
            ASSERT_LT(ReferenceMaximum(Matrix(m, {barrier[i], barrier[j]})), pairs - 1) << "graph " << round;
          }
    }
  }
  // Guards the test itself: both outcomes must turn up often enough among the at most 1600 trials.
  EXPECT_GT(paths, 300);
  EXPECT_GT(dead, 100);
}

} // namespace
