// Choosing the ordinary levels of the hard half from candidates (the designs
// of the pools and the levels in place) and putting them in a rising order.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tools/levels/puzzle.h"

namespace qb::levels {

struct ChoiceCandidate {
  Puzzle puzzle;
  std::string flags;  // start flags: b box on target, t figure on target, e figure on edge, c rim closed
  int pushes = 0, ci = 0;
  double human = 0;   // the person model's effort
  int switches = -1;  // box switches of the solution (CountBoxSwitches), -1 not counted
};

struct ChoiceRules {
  std::map<std::string, int> need;  // levels asked per set of start flags
  std::vector<Bits> taken;          // walkable areas of the boards already in the set
  double max_overlap = 0.75;        // a candidate overlapping a taken or chosen board this much is skipped
  int box_cap = 1 << 30;            // levels with the same box count at most
  std::map<int, int> held;          // levels of the half that stay, per box count (counted against box_cap)
  int big_floor = 80;               // boards this big are taken first
  // The step at the hard half's door: a candidate weaker than these is left out
  // (see StepFloor).
  double min_human = 0;
  int min_pushes = 0;
};

// The least a level of the hard half must ask so that its first level feels
// harder than the levels just before it (`before`, as they stand: levels
// 90-99): at least their median person model's effort and their median pushes.
// (Their upper quartile of effort left too few candidates for the start flags
// and box counts the half needs.)
struct HardStep {
  double human = 0;
  int pushes = 0;
};
HardStep StepFloor(const std::vector<ChoiceCandidate>& before);

// The candidates chosen, in rising order (RiseOrder). The flags with the fewest
// candidates to spare over the levels they need choose first; among the same flags big boards
// come first, then the strongest by DesignScore; each only where its start flags are still needed,
// its box count under the cap, its board overlaps no taken or chosen one by
// max_overlap or more and it reaches min_human and min_pushes. Fewer than the flags ask when the candidates run out.
std::vector<std::size_t> ChooseHard(const std::vector<ChoiceCandidate>& all, const ChoiceRules& rules);

// A dense board: few floor cells and few pushes per box, so that the boxes
// crowd each other and the solution is an order to find rather than one
// routine walked once per box or a feed (the boards a blind review found most tedious
// were the sparse ones and those that push each box far).
struct Density {
  double floor_per_box = 6.5;
  double pushes_per_box = 12;
  // and the boxes make way for each other: at least this share of the pushes
  // turns to another box (a second review's weakest were feeds with about a fifth,
  // its best had half and more)
  double switches_per_push = 0.35;
};
bool Dense(const ChoiceCandidate& c, const Density& density = {});

// Fills the levels a review asked to replace: only dense candidates, the
// strongest first by the weaker of their ranks of person's effort and of
// counterintuitive pushes (a board must be strong on both to lead), under the
// same rules as ChooseHard (start flags as `need` asks, step, overlap, box cap).
// The candidates chosen, strongest first; fewer when the candidates run out.
std::vector<std::size_t> ChooseDense(const std::vector<ChoiceCandidate>& all, const ChoiceRules& rules,
                                     const Density& density = {});

// The order in which the levels rise: by the ranks of the person's effort and
// of counterintuitive pushes, so that the level number goes with both. The
// effort weighs a little more (kEffortWeight): with equal weights the number
// followed the person's effort only as closely as the pushes the wrong way
// (0.67 and 0.63 over levels 100-200), and the effort is what a player feels
// first; a heavier weight costs the counterintuitive pushes more than it gains.
inline constexpr double kEffortWeight = 1.3;
std::vector<std::size_t> RiseOrder(const std::vector<ChoiceCandidate>& levels);

}  // namespace qb::levels
