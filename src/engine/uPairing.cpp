// The Swiss and single-elimination search of CreateNextRound.
//
// The rules define the round as the first complete one a depth-first search finds: desk by desk,
// the best-placed player not yet seated (P) takes the first allowed opponent below it for which the
// rest of the field can still be seated, and when a later desk cannot be filled the search goes
// back. That search can take exponential time, so this unit computes the same round another way,
// never entering a branch that cannot be completed.
//
// 1. The plain greedy: every P takes its first allowed opponent. When that seats every desk, it is
//    the search's first leaf, and nothing else is needed (the normal round, linear in the field).
//    Otherwise it goes on past the players left without an opponent, and its pairs are the start
//    of the matching below.
// 2. The allowed pairs form a graph (uPairingMatcher, kept as colour classes, score group halves
//    and meetings, never as a pair table) and a maximum matching of it is a witness that the
//    players not yet seated can be seated. Too small a matching refuses the round at once. With an
//    odd number of players the witness also has a free player who stands below the first player
//    of every pair (the search never picks the free player as P, so everybody below it must meet
//    somebody above it). Only players some maximum matching leaves over can ever be free; they are
//    found by one search at the start. When a new free player breaks pairs below it, pairs above
//    it are first split to seat those players (alternating paths of three edges), and the
//    searches grow what is left.
// 3. Desk by desk, P's allowed opponents are tried in order. An opponent is taken exactly when the
//    players left can still be seated around the pair: when it is P's partner in the witness, or
//    when an alternating path repairs the witness without the pair (two searches, one from each
//    of the two players the pair leaves without partner, run in turns, so that a failure costs
//    only the smaller side). After one failed repair, a single search from P's partner labels
//    every opponent P can still take. A failed search proves that a whole set of players (its
//    inner vertices, with the pair) can never meet one another again in this round; the set is
//    remembered with its runs in pairing order, and P passes over a whole run of its own set at
//    once. With an odd number of players the free place may move: a pair that cannot keep it
//    gets a new free player from the players an alternating path can free, if one of them stands
//    low enough; then sets are learnt only from searches that hold whoever becomes the free one.
//
// Every refused opponent (or run of them) is a branch the depth-first search would have entered
// and left, and lets pending user input run there (below the three innermost desks), so that
// "Cancel Pairing" works. Memory is linear in the field and its meetings.

#include "engine/uPairing.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/uAbsences.h"
#include "engine/uMustNotMeet.h"
#include "engine/uPairingMatcher.h"
#include "engine/uTour.h"
#include "platform/uEventPump.h"

namespace {

using pairing::NoVertex;
using pairing::TMatcher;
using pairing::TSearch;
using pairing::TVertex;

template <class T> T& At(std::vector<T>& v, std::int64_t i) {
  return v[static_cast<std::size_t>(i)];
}
template <class T> const T& At(const std::vector<T>& v, std::int64_t i) {
  return v[static_cast<std::size_t>(i)];
}

class TRoundSearch {
public:
  TRoundSearch(TTour& tour, const std::vector<std::int32_t>& order, std::int32_t round, std::int32_t desks,
               const std::vector<char>& eligible, bool mustNotMeet);
  bool Run();

private:
  TPlayer& Player(std::int32_t i) { return At(T.Players, i); }
  std::int32_t Streak(std::int32_t player, std::int32_t colour);
  int Orientation(std::int32_t p, std::int32_t q);
  bool Greedy();
  bool Full();
  TVertex Choose(TVertex p, std::int32_t desk);
  void Label(TVertex p);
  void Adopt(TVertex p, TVertex q);
  bool LabelFreeable(TVertex p);
  bool Repair(TVertex p, TVertex q);
  bool Connect(TVertex a, TVertex b);
  bool MoveSpare(TVertex p, TVertex q);
  bool SettleSpare(TVertex exposed, bool searched);
  void Resplit(TVertex spare);
  void Detach(TVertex p, TVertex q);
  void Learn(const std::vector<TVertex>& inner, TVertex p, TVertex q);
  bool Refused(TVertex p, TVertex q) const;
  bool CancelPoint(std::int32_t desk);
  void Write();

  TTour& T;
  const std::vector<std::int32_t>& Order;
  const std::int32_t R;
  const std::int32_t Desks;
  std::vector<std::int32_t> Global; // vertex -> player
  std::vector<std::int32_t> StreakWhite, StreakBlack;
  std::unique_ptr<TMatcher> G;
  std::unique_ptr<TSearch> A, B, C;  // repairs (two sides), the free player's search
  std::unique_ptr<TSearch> Labels;   // P's opponents, kept while P's remaining opponents are tried
  std::unique_ptr<TSearch> Freeable; // odd rounds: who can be left over once P is seated
  std::vector<std::pair<TVertex, TVertex>> Pairs;
  std::int32_t PumpBelow = 0;
  std::vector<TVertex> Scratch, Members;
  std::vector<std::int32_t> BarrierOf, RefusedFor;
  // For a barrier member v: the first vertex after v that was neither in v's barrier nor seated
  // when the barrier was learnt, so that P can pass over a whole run of its barrier at once.
  std::vector<TVertex> RunEnd;
  std::int32_t BarrierCount = 0;
  std::int32_t Step = 1;
  // Odd rounds: the players that may still become the free one, and how many of them are left.
  std::vector<char> MayBeFree;
  std::int32_t FreeLeft = 0;
};

TRoundSearch::TRoundSearch(TTour& tour, const std::vector<std::int32_t>& order, std::int32_t round,
                           std::int32_t desks, const std::vector<char>& eligible, bool mustNotMeet)
    : T(tour), Order(order), R(round), Desks(desks) {
  const std::int32_t n = static_cast<std::int32_t>(Order.size());
  PumpBelow = T.PlayerCount / 2 - 3;
  StreakWhite.assign(static_cast<std::size_t>(n), 0);
  StreakBlack.assign(static_cast<std::size_t>(n), 0);
  for (std::int32_t i = 0; i < n; ++i) {
    At(StreakWhite, i) = Streak(i, 1);
    At(StreakBlack, i) = Streak(i, -1);
  }

  // Vertices: the eligible players in pairing order. atOrAfter[j]: the first vertex whose
  // position in the order is j or later.
  std::vector<TVertex> local(static_cast<std::size_t>(n), NoVertex),
      atOrAfter(static_cast<std::size_t>(n) + 1);
  for (std::int32_t j = 0; j < n; ++j) {
    At(atOrAfter, j) = static_cast<TVertex>(Global.size());
    std::int32_t p = At(Order, j);
    if (At(eligible, p)) {
      At(local, p) = static_cast<TVertex>(Global.size());
      Global.push_back(p);
    }
  }
  At(atOrAfter, n) = static_cast<TVertex>(Global.size());
  const std::size_t m = Global.size();

  pairing::TGraphInput input;
  input.Colours.resize(m);
  input.UpperFirst.assign(m, 0);
  input.UpperEnd.assign(m, 0);
  for (std::size_t x = 0; x < m; ++x) {
    const std::int32_t p = Global[x];
    const std::int64_t first = Player(p).First;
    bool white = std::abs(first + 1) <= 2 && At(StreakWhite, p) <= 2;
    bool black = std::abs(first - 1) <= 2 && At(StreakBlack, p) <= 2;
    input.Colours[x] =
        static_cast<pairing::TColourClass>((white ? pairing::ccWhite : 0) | (black ? pairing::ccBlack : 0));
  }
  // Upper halves of the score groups: with the rating-based method a player looks for opponents
  // from the middle of its group on, so two players of the upper half never meet.
  // Players known to miss the round take no place in a score group.
  if (T.PairingType != ptOld) { // the Dutch method outside a Swiss pairs as this one
    std::vector<std::int32_t> places; // the positions in the order of the players who play
    places.reserve(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j)
      if (!IsAbsent(T, At(Order, j), R)) places.push_back(j);
    const auto count = static_cast<std::int32_t>(places.size());
    auto position = [&](std::int32_t k) { return k < count ? At(places, k) : n; };
    for (std::int32_t f = 0; f < count;) {
      std::int32_t l = f;
      while (l + 1 < count &&
             Player(At(Order, position(l + 1))).Score == Player(At(Order, position(f))).Score)
        ++l;
      const std::int32_t s = (f + l + 1) / 2;
      for (TVertex x = At(atOrAfter, position(f)); x < At(atOrAfter, position(s)); ++x) {
        input.UpperFirst[static_cast<std::size_t>(x)] = At(atOrAfter, position(f));
        input.UpperEnd[static_cast<std::size_t>(x)] = At(atOrAfter, position(s));
      }
      f = l + 1;
    }
  }
  G = std::make_unique<TMatcher>(std::move(input));

  // Who may not meet: of two players, the one earlier in the order looks for its opponent, so its
  // history decides. Histories name each other, round by round, except in a damaged rounds file;
  // one pass over them checks that (a sum of a hash of every game as seen from each side, which
  // cancels when every game is seen from both), and only a damaged file has its histories read
  // against each other.
  auto hash = [](std::uint64_t a, std::uint64_t b, std::uint64_t r) {
    std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ (r * 0x165667B19E3779F9ULL);
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ULL;
    return h ^ (h >> 32);
  };
  std::uint64_t balance = 0;
  for (std::int32_t p = 0; p < n; ++p) {
    const auto& entries = Player(p).Entries;
    for (std::int32_t r = 0; r < R; ++r) {
      const std::int32_t o = At(entries, r).Opponent;
      if (o >= 0 && o < n && o != p) {
        const auto up = static_cast<std::uint64_t>(p), uo = static_cast<std::uint64_t>(o);
        balance += hash(up, uo, static_cast<std::uint64_t>(r)) - hash(uo, up, static_cast<std::uint64_t>(r));
      }
    }
  }
  const bool agreeing = balance == 0;
  auto names = [&](std::int32_t player, std::int32_t other) {
    for (const TRoundEntry& e : Player(player).Entries)
      if (e.Opponent == other) return true;
    return false;
  };
  std::vector<std::vector<TVertex>> extra; // pairs only a later history names
  std::vector<TVertex> met;
  // Pairs kept apart count as meetings; the lists name each pair from both sides.
  std::vector<std::vector<std::int32_t>> apart;
  if (mustNotMeet && RestrictsRound(T, R)) apart = MustNotMeetLists(T, R);
  for (TVertex x = 0; x < static_cast<TVertex>(m); ++x) {
    const std::int32_t p = At(Global, x);
    met.clear();
    const auto& entries = Player(p).Entries;
    for (std::int32_t r = 0; r < R; ++r) {
      const std::int32_t o = At(entries, r).Opponent;
      if (o < 0 || o >= n || o == p || At(local, o) == NoVertex) continue;
      const TVertex y = At(local, o);
      if (agreeing) {
        met.push_back(y);
        continue;
      }
      const bool answered = At(Player(o).Entries, r).Opponent == p;
      if (y > x) {
        met.push_back(y);
        if (!answered && !names(o, p)) {
          if (extra.empty()) extra.resize(m);
          extra[static_cast<std::size_t>(y)].push_back(x);
        }
      } else if (answered || names(o, p)) {
        met.push_back(y);
      }
    }
    if (!extra.empty())
      met.insert(met.end(), extra[static_cast<std::size_t>(x)].begin(),
                 extra[static_cast<std::size_t>(x)].end());
    if (!apart.empty())
      for (const std::int32_t o : At(apart, p))
        if (o < n && At(local, o) != NoVertex) met.push_back(At(local, o));
    G->AddMeetings(x, met);
  }
  BarrierOf.assign(m, 0);
  RefusedFor.assign(m, 0);
  RunEnd.assign(m, 0);
}

// Consecutive games with this colour up to the new round, the new one included; the first round
// is not looked at, and neither are the games the colour balance leaves out (free rounds, desks
// without an opponent and forfeits), so the two never disagree about a player.
std::int32_t TRoundSearch::Streak(std::int32_t player, std::int32_t colour) {
  std::int32_t streak = 1;
  const auto& entries = Player(player).Entries;
  for (std::int32_t r = R - 1; r >= 1; --r) {
    const TRoundEntry& e = At(entries, r);
    if (e.Colour == 0 || e.Opponent < 0 || e.Opponent >= T.PlayerCount || e.Result == rsWinForfeit ||
        e.Result == rsLossForfeit)
      continue;
    if (e.Colour != colour) break;
    ++streak;
  }
  return streak;
}

// The colours of an allowed pair: 1 when p takes white, -1 when q does.
int TRoundSearch::Orientation(std::int32_t p, std::int32_t q) {
  std::int64_t v[2];
  for (int t = 0; t < 2; ++t) {
    std::int32_t white = t == 0 ? p : q, black = t == 0 ? q : p;
    std::int64_t value =
        1000 - t - 10 * (static_cast<std::int64_t>(Player(white).First) - Player(black).First);
    if (R == 0 && t == 1 && q % 2 == 1) value += 2;
    for (int side = 0; side < 2 && value >= 0; ++side) {
      std::int32_t who = side == 0 ? white : black;
      std::int32_t colour = side == 0 ? 1 : -1;
      if (std::abs(static_cast<std::int64_t>(Player(who).First) + colour) > 2) {
        value = -1;
        break;
      }
      std::int32_t streak = colour > 0 ? At(StreakWhite, who) : At(StreakBlack, who);
      if (streak > 1) value -= 5;
      if (streak > 2) value = -1;
    }
    v[t] = value;
  }
  return v[0] >= v[1] ? 1 : -1;
}

bool TRoundSearch::CancelPoint(std::int32_t desk) {
  if (desk >= PumpBelow) return false;
  EventPump().ProcessMessages();
  return PairingCancelFlag;
}

bool TRoundSearch::Run() {
  if (Desks <= 0) return false;
  if (!Greedy() && !Full()) return false;
  Write();
  return true;
}

// Once a P finds no opponent the round is not the greedy's, but the greedy goes on past such
// players: its pairs are then a large matching for the full search to start from, instead of one
// that has to grow by a path per player left over.
bool TRoundSearch::Greedy() {
  bool complete = true;
  std::int32_t seated = 0;
  for (TVertex p = G->FirstAlive(); p != NoVertex && seated < Desks; p = G->FirstAlive()) {
    const TVertex q = G->NextNeighbour(p, NoVertex);
    if (q == NoVertex) {
      complete = false;
      G->Kill(p);
      continue;
    }
    if (complete) Pairs.emplace_back(p, q);
    G->SetMate(p, q);
    G->SetMate(q, p);
    G->Kill(p);
    G->Kill(q);
    ++seated;
  }
  return complete && seated == Desks;
}

bool TRoundSearch::Full() {
  // The greedy's pairs are a matching to start from.
  G->ReviveAll();
  Pairs.clear();
  if (G->Maximise() < Desks) return false;
  A = std::make_unique<TSearch>(*G);
  B = std::make_unique<TSearch>(*G);
  C = std::make_unique<TSearch>(*G);
  Labels = std::make_unique<TSearch>(*G);
  Freeable = std::make_unique<TSearch>(*G);
  if (G->AliveCount() % 2 == 1) {
    TVertex exposed = NoVertex;
    for (TVertex v = 0; v < G->Count() && exposed == NoVertex; ++v)
      if (At(G->Mate, v) == NoVertex) exposed = v;
    // Who can ever be the free player: only players some maximum matching leaves over now (a free
    // player later is one now, with the pairs seated in between added to its matching).
    C->StartTargeted(exposed, NoVertex);
    C->Run();
    Scratch.clear();
    C->OuterVertices(Scratch);
    MayBeFree.assign(static_cast<std::size_t>(G->Count()), 0);
    for (TVertex v : Scratch) At(MayBeFree, v) = 1;
    FreeLeft = static_cast<std::int32_t>(Scratch.size());
    if (!SettleSpare(exposed, true)) return false;
  }
  for (std::int32_t d = 0; d < Desks; ++d, ++Step) {
    const TVertex p = G->FirstAlive();
    const TVertex q = Choose(p, d);
    if (q == NoVertex) return false;
    Pairs.emplace_back(p, q);
    G->SetMate(p, q);
    G->SetMate(q, p);
    G->Kill(p);
    G->Kill(q);
  }
  return true;
}

// P's opponent at desk d: its first allowed one around which the rest of the field can be seated,
// or NoVertex (none, or the user cancelled). The first opponent that is not P's partner in the
// witness is tried with a repair of the witness; after one failure, a single search from P's
// partner labels every opponent P can still have.
TVertex TRoundSearch::Choose(TVertex p, std::int32_t d) {
  bool repaired = false, labelled = false, sorted = false, anyFree = false;
  TVertex next = NoVertex;
  for (TVertex c = G->NextNeighbour(p, NoVertex); c != NoVertex; c = G->NextNeighbour(p, next)) {
    next = c;
    // The last desk needs no look ahead: any allowed pair completes the round.
    bool take = d == Desks - 1 || At(G->Mate, p) == c;
    if (!take && At(BarrierOf, p) != 0 && At(BarrierOf, p) == At(BarrierOf, c)) {
      // The rest of c's run in P's barrier is refused as well (P's partner in the witness is
      // never in it, but the run stops there all the same).
      const TVertex mate = At(G->Mate, p);
      next = At(RunEnd, c) - 1;
      if (mate > c && mate <= next) next = mate - 1;
      ++LastPairingStats.Refused;
      if (CancelPoint(d)) return NoVertex;
      continue;
    }
    if (!take && !Refused(p, c)) {
      if (!repaired) {
        repaired = true;
        take = Repair(p, c);
      } else {
        if (!labelled) {
          Label(p);
          labelled = true;
        }
        if (Labels->IsOuter(c)) {
          Adopt(p, c);
          take = true;
        }
      }
      if (!take && G->GetSpare() != NoVertex && FreeLeft > 1) {
        // Another free player is only worth a try for an opponent that leaves a matching of
        // the rest with one player over.
        if (!sorted) {
          anyFree = LabelFreeable(p);
          sorted = true;
        }
        take = (anyFree || Freeable->IsOuter(c)) && MoveSpare(p, c);
      }
    }
    if (take) return c;
    ++LastPairingStats.Refused;
    if (CancelPoint(d)) return NoVertex;
  }
  return NoVertex;
}

// Labels, from P's partner in the witness with P taken out, every player that can be left without
// partner: exactly the opponents P can take (keeping the free player of an odd round). The
// witness is unchanged afterwards; Adopt then seats P with one of them.
void TRoundSearch::Label(TVertex p) {
  ++LastPairingStats.Searches;
  const std::size_t mark = G->Journal.size();
  G->Journalling = true;
  const TVertex a = At(G->Mate, p);
  Detach(p, p);
  Labels->Excluded = {p};
  Labels->StartTargeted(a, NoVertex);
  Labels->Run();
  G->RollBack(mark);
  G->Journalling = false;
  if (G->GetSpare() == NoVertex || FreeLeft <= 1) {
    Scratch.clear();
    Labels->InnerVertices(Scratch);
    Learn(Scratch, p, p);
  }
}

// Odd rounds: labels the players that can be left over by a maximum matching of the others once
// P is seated (an opponent outside them leaves no complete round, whoever is free). True when that
// is everybody.
bool TRoundSearch::LabelFreeable(TVertex p) {
  ++LastPairingStats.Searches;
  const TVertex spare = G->GetSpare();
  const std::size_t mark = G->Journal.size();
  G->Journalling = true;
  G->SetSpare(NoVertex);
  Detach(p, p);
  Freeable->Excluded = {p};
  Freeable->StartForest(true);
  const bool all = Freeable->Run() == TSearch::ssFound;
  G->RollBack(mark);
  G->Journalling = false;
  G->SetSpare(spare);
  if (!all) {
    Scratch.clear();
    Freeable->InnerVertices(Scratch);
    Learn(Scratch, p, p);
  }
  return all;
}

void TRoundSearch::Adopt(TVertex p, TVertex q) {
  const TVertex a = At(G->Mate, p);
  G->SetMate(p, NoVertex);
  G->SetMate(a, NoVertex);
  Labels->ShiftExposureTo(q);
}

void TRoundSearch::Detach(TVertex p, TVertex q) {
  for (TVertex v : {p, q}) {
    TVertex mate = At(G->Mate, v);
    if (mate != NoVertex) G->SetMate(mate, NoVertex);
    G->SetMate(v, NoVertex);
  }
}

bool TRoundSearch::Refused(TVertex p, TVertex q) const {
  return At(RefusedFor, q) == Step || (At(BarrierOf, p) != 0 && At(BarrierOf, p) == At(BarrierOf, q));
}

void TRoundSearch::Learn(const std::vector<TVertex>& inner, TVertex p, TVertex q) {
  ++BarrierCount;
  Members.assign(inner.begin(), inner.end());
  Members.push_back(p);
  Members.push_back(q);
  for (TVertex v : Members) {
    At(BarrierOf, v) = BarrierCount;
    At(RefusedFor, v) = Step;
  }
  // Runs, from the last member back, each jumping over the runs of the members after it.
  std::sort(Members.begin(), Members.end());
  for (auto it = Members.rbegin(); it != Members.rend(); ++it) {
    TVertex w = *it + 1;
    while (w < G->Count() && (At(BarrierOf, w) == BarrierCount || !G->Alive(w)))
      w = At(BarrierOf, w) == BarrierCount ? At(RunEnd, w) : w + 1;
    At(RunEnd, *it) = w;
  }
}

// Whether p and q can sit together with everybody else seated around them, keeping the free
// player of an odd round; on success the witness has been repaired around the pair (p and q
// without partners in it).
bool TRoundSearch::Repair(TVertex p, TVertex q) {
  const TVertex spare = G->GetSpare();
  if (q == spare) return false;
  const std::size_t mark = G->Journal.size();
  G->Journalling = true;
  const TVertex a = At(G->Mate, p), b = At(G->Mate, q);
  Detach(p, q);
  const bool direct = G->Adjacent(a, b) && !(spare != NoVertex && a > spare && b > spare);
  if (direct) {
    G->SetMate(a, b);
    G->SetMate(b, a);
  }
  A->Excluded = B->Excluded = {p, q};
  if (direct || Connect(a, b)) {
    G->Journalling = false;
    G->Journal.clear();
    return true;
  }
  G->RollBack(mark);
  G->Journalling = false;
  // Without a free player the failed repair proves a barrier; with one it proves one only when no
  // other player can ever be the free one.
  if (spare == NoVertex || FreeLeft <= 1) Learn(Scratch, p, q);
  return false;
}

// Two searches in turn, from a towards b and from b towards a; the first to finish decides.
bool TRoundSearch::Connect(TVertex a, TVertex b) {
  ++LastPairingStats.Searches;
  A->StartTargeted(a, b);
  B->StartTargeted(b, a);
  for (;;) {
    for (TSearch* s : {A.get(), B.get()}) {
      TSearch::TStatus status = s->Step(64);
      if (status == TSearch::ssFound) return true;
      if (status == TSearch::ssExhausted) {
        Scratch.clear();
        s->InnerVertices(Scratch);
        return false;
      }
    }
  }
}

// An odd round where the pair cannot keep the free player: the pair is possible when another
// player can be the free one.
bool TRoundSearch::MoveSpare(TVertex p, TVertex q) {
  const TVertex spare = G->GetSpare();
  const std::size_t mark = G->Journal.size();
  G->Journalling = true;
  G->SetSpare(NoVertex);
  Detach(p, q);
  A->Excluded = B->Excluded = C->Excluded = {p, q};
  // Three players without partner (two when q was the free one): one path must join two of them.
  std::int32_t exposed = 0;
  for (TVertex v = 0; v < G->Count(); ++v)
    if (G->Alive(v) && v != p && v != q && At(G->Mate, v) == NoVertex) ++exposed;
  if (exposed > 1) {
    A->StartForest(true);
    if (A->Run() != TSearch::ssFound) {
      Scratch.clear();
      A->InnerVertices(Scratch);
      G->RollBack(mark);
      G->Journalling = false;
      G->SetSpare(spare);
      Learn(Scratch, p, q);
      return false;
    }
  }
  TVertex free = NoVertex;
  for (TVertex v = 0; v < G->Count() && free == NoVertex; ++v)
    if (G->Alive(v) && v != p && v != q && At(G->Mate, v) == NoVertex) free = v;
  if (SettleSpare(free, false)) {
    G->Journalling = false;
    G->Journal.clear();
    return true;
  }
  G->RollBack(mark);
  G->Journalling = false;
  G->SetSpare(spare);
  return false;
}

// With a maximum matching that leaves only `exposed` without partner: makes some player that an
// alternating path can free the free player, so that every pair starts above it. False, with the
// matching unchanged, when no player can be.
bool TRoundSearch::SettleSpare(TVertex exposed, bool searched) {
  if (exposed == NoVertex) return false;
  G->SetSpare(NoVertex);
  if (exposed > G->LastPairStart()) {
    G->SetSpare(exposed);
    return true;
  }
  const bool journalling = G->Journalling;
  G->Journalling = true;
  if (!searched) {
    C->StartTargeted(exposed, NoVertex);
    C->Run();
  }
  std::vector<TVertex> candidates;
  C->OuterVertices(candidates);
  candidates.erase(
      std::remove_if(candidates.begin(), candidates.end(), [&](TVertex v) { return !At(MayBeFree, v); }),
      candidates.end());
  std::sort(candidates.rbegin(), candidates.rend());
  for (TVertex spare : candidates) {
    const std::size_t mark = G->Journal.size();
    C->ShiftExposureTo(spare);
    G->SetSpare(spare);
    bool broken = false;
    for (TVertex v = spare + 1; v < G->Count(); ++v) {
      TVertex mate = At(G->Mate, v);
      if (G->Alive(v) && mate > v) {
        G->SetMate(v, NoVertex);
        G->SetMate(mate, NoVertex);
        broken = true;
      }
    }
    bool complete = true;
    if (broken) {
      Resplit(spare);
      for (;;) {
        A->StartForest(false);
        A->Run();
        if (A->Augmentations() == 0) break;
      }
      for (TVertex v = 0; v < G->Count() && complete; ++v)
        if (G->Alive(v) && v != spare && At(G->Mate, v) == NoVertex &&
            std::find(A->Excluded.begin(), A->Excluded.end(), v) == A->Excluded.end())
          complete = false;
    }
    if (complete) {
      G->Journalling = journalling;
      if (!journalling) G->Journal.clear();
      return true;
    }
    G->RollBack(mark);
    G->SetSpare(NoVertex);
  }
  G->Journalling = journalling;
  if (!journalling) G->Journal.clear();
  return false;
}

// After the pairs below a new free player are broken up: a pair above it whose two players can
// each take one of the unseated players below it is split to seat them (the shortest alternating
// paths, tried against a few of those players each). The searches that follow then only grow
// what is left, instead of finding about one path per pass over the whole field.
void TRoundSearch::Resplit(TVertex spare) {
  std::vector<TVertex> below;
  for (TVertex v = spare + 1; v < G->Count(); ++v)
    if (G->Alive(v) && At(G->Mate, v) == NoVertex &&
        std::find(A->Excluded.begin(), A->Excluded.end(), v) == A->Excluded.end())
      below.push_back(v);
  // Takes out and returns one of the first few players of `below` that x may meet.
  auto take = [&](TVertex x) {
    const std::size_t tries = std::min<std::size_t>(below.size(), 32);
    for (std::size_t k = 0; k < tries; ++k)
      if (G->Adjacent(x, below[k])) {
        const TVertex v = below[k];
        below[k] = below.back();
        below.pop_back();
        return v;
      }
    return NoVertex;
  };
  for (TVertex t = G->FirstAlive(); t != NoVertex && t < spare && below.size() >= 2; ++t) {
    const TVertex t2 = At(G->Mate, t);
    if (!G->Alive(t) || t2 == NoVertex || t2 < t || t2 >= spare) continue;
    const TVertex u = take(t);
    if (u == NoVertex) continue;
    const TVertex w = take(t2);
    if (w == NoVertex) {
      below.push_back(u);
      continue;
    }
    G->SetMate(t, u);
    G->SetMate(u, t);
    G->SetMate(t2, w);
    G->SetMate(w, t2);
  }
}

void TRoundSearch::Write() {
  TRound& round = At(T.Rounds, R);
  for (std::size_t d = 0; d < Pairs.size(); ++d) {
    const std::int32_t p = At(Global, Pairs[d].first), q = At(Global, Pairs[d].second);
    const int e = Orientation(p, q);
    const std::int32_t white = e > 0 ? p : q, black = e > 0 ? q : p;
    At(Player(white).Entries, R) = {black, 1, 0};
    At(Player(black).Entries, R) = {white, -1, 0};
    TDesk& desk = At(round.Desks, static_cast<std::int64_t>(d));
    desk.White = white;
    desk.Black = black;
  }
  round.DeskCount = static_cast<std::int32_t>(Pairs.size());
  LastPairingStats.Seated = Pairs.size();
}

} // namespace

bool SeatNextRound(TTour& tour, const std::vector<std::int32_t>& order, std::int32_t round,
                   std::int32_t desks, const std::vector<char>& eligible, bool mustNotMeet) {
  TRoundSearch search(tour, order, round, desks, eligible, mustNotMeet);
  return search.Run();
}
