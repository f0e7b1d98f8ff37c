#include "tools/levels/idea.h"

#include <algorithm>
#include <vector>

#include "tools/levels/solver.h"

namespace qb::levels {

namespace {

std::string Cell(int i) { return "(" + std::to_string(i % kW + 1) + ", " + std::to_string(i / kW + 1) + ")"; }

int OpenNeighbours(const Puzzle& p, int i) {
  int n = 0;
  for (int d = 0; d < 4; ++d) {
    const int j = Step(i, d);
    n += j >= 0 && !p.walls.test(j);
  }
  return n;
}

// True when the solver proves that the level has no solution.
bool Unsolvable(const Puzzle& p, std::uint64_t budget) {
  const SolveResult r = Solve(p, budget);
  return !r.found && r.proven;
}

// The goals in a one-cell-wide dead end: a group of goals whose cells have at
// most two open neighbours, one of them exactly one. A box at its mouth shuts
// the cells behind it, so it fills from the far end.
bool GoalCorridor(const Puzzle& p) {
  Bits seen;
  bool found = false;
  p.targets.each([&](int start) {
    if (seen.test(start)) return;
    std::vector<int> group{start};
    seen.set(start);
    for (std::size_t k = 0; k < group.size(); ++k)
      for (int d = 0; d < 4; ++d) {
        const int j = Step(group[k], d);
        if (j >= 0 && p.targets.test(j) && !seen.test(j)) seen.set(j), group.push_back(j);
      }
    if (group.size() < 2) return;
    bool narrow = true, dead_end = false;
    for (int i : group) {
      narrow = narrow && OpenNeighbours(p, i) <= 2;
      dead_end = dead_end || OpenNeighbours(p, i) == 1;
    }
    found = found || (narrow && dead_end);
  });
  return found;
}

}  // namespace

std::string StateIdea(const Puzzle& p, const std::string& solution, std::uint64_t budget) {
  // follow each box through the solution
  std::vector<int> start, id(kCells, -1);
  p.boxes.each([&](int i) {
    id[i] = static_cast<int>(start.size());
    start.push_back(i);
  });
  struct Move {
    int box, from, to;
  };
  std::vector<Move> pushes;
  Puzzle q = p;
  for (char ch : solution) {
    const Bits before = q.boxes;
    if (!Replay(q, std::string(1, ch))) return "";
    if (ch >= 'a') continue;
    const int from = (before & ~q.boxes).lowest(), to = (q.boxes & ~before).lowest();
    pushes.push_back({id[from], from, to});
    id[to] = id[from];
    id[from] = -1;
  }
  if (!Solved(q)) return "";
  std::vector<int> fin(start.size(), -1);
  q.boxes.each([&](int i) { fin[id[i]] = i; });
  const PushDistances pd = ComputePushDistances(p);
  auto dist = [&](int goal, int cell) {
    const auto at = std::find(pd.target_cells.begin(), pd.target_cells.end(), goal);
    if (at == pd.target_cells.end()) return 9999;
    const int v = pd.to[static_cast<std::size_t>(at - pd.target_cells.begin())][cell];
    return v < 0 ? 9999 : v;
  };

  std::vector<std::string> parts;
  if (GoalCorridor(p)) parts.push_back("the goals lie in a dead-end corridor that fills from its far end");

  // a box standing on a goal that must leave it
  std::string claim;
  for (std::size_t b = 0; b < start.size() && claim.empty(); ++b) {
    if (!p.targets.test(start[b]) || fin[b] == start[b]) continue;
    Puzzle kept = p;
    kept.boxes.reset(start[b]);
    kept.targets.reset(start[b]);
    kept.walls.set(start[b]);
    if (Unsolvable(kept, budget)) claim = "the box standing on the goal at " + Cell(start[b]) + " must leave it first";
  }
  // an empty goal that a box a few pushes away may not be parked on first (the tempting move)
  if (claim.empty()) {
    struct Near {
      int d, box, goal;
    };
    std::vector<Near> near;
    (p.targets & ~p.boxes).each([&](int goal) {
      Near best{9999, -1, goal};
      (p.boxes & ~p.targets).each([&](int box) {
        const int d = dist(goal, box);
        if (d < best.d) best = {d, box, goal};
      });
      if (best.box >= 0) near.push_back(best);
    });
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    for (std::size_t k = 0; k < near.size() && k < 3 && near[k].d <= 4 && claim.empty(); ++k) {
      Puzzle parked = p;
      parked.boxes.reset(near[k].box);
      parked.targets.reset(near[k].goal);
      parked.walls.set(near[k].goal);
      // wherever the figure stands after the last push: at its start or beside the goal
      std::vector<int> stands{p.figure};
      for (int d = 0; d < 4; ++d) {
        const int j = Step(near[k].goal, d);
        if (j >= 0 && !parked.walls.test(j) && !parked.boxes.test(j)) stands.push_back(j);
      }
      bool lost = true;
      for (int s : stands) {
        if (parked.walls.test(s) || parked.boxes.test(s)) continue;
        parked.figure = s;
        lost = lost && Unsolvable(parked, budget);
        if (!lost) break;
      }
      if (lost)
        claim = "the box at " + Cell(near[k].box) + " is " + std::to_string(near[k].d) +
                (near[k].d == 1 ? " push" : " pushes") + " from the goal at " + Cell(near[k].goal) +
                ", but parked there first it shuts the others out";
    }
  }
  if (!claim.empty()) parts.push_back(claim);

  // the box the fewest pushes take farthest the wrong way
  std::vector<int> wrong(start.size(), 0);
  for (const Move& m : pushes)
    if (dist(fin[m.box], m.to) > dist(fin[m.box], m.from)) ++wrong[m.box];
  const auto worst = static_cast<std::size_t>(std::max_element(wrong.begin(), wrong.end()) - wrong.begin());
  if (!wrong.empty() && wrong[worst] >= 1)
    parts.push_back("the fewest pushes take the box at " + Cell(start[worst]) + " " + std::to_string(wrong[worst]) +
                    (wrong[worst] == 1 ? " push" : " pushes") + " away from its goal before it goes home");
  std::string out;
  for (const auto& s : parts) out += (out.empty() ? "" : "; ") + s;
  return out;
}

}  // namespace qb::levels
