// Tidying a board's look without changing its puzzle: the walkable area is
// moved off the grid's edge where it fits so that a wall can close it, and the
// walls are drawn afresh as the ring round that area (every wall cell touches
// floor, no stray stubs, no sealed empty pockets).
#pragma once

#include <string>

#include "tools/levels/puzzle.h"

namespace qb::levels {

// The cells a solution's figure and boxes ever stand on, the start included.
Bits Touched(const Bits& floor, const Bits& boxes, int figure, const std::string& moves);

// What a level's look must keep, read off the level as it stands.
struct TidyRules {
  bool rim_closed = false;     // every rim cell is wall, and stays so
  bool figure_on_rim = false;  // the figure starts on the rim, and stays there
};
TidyRules RulesOf(const Puzzle& p);

struct Tidied {
  Puzzle puzzle;           // the tidied level (the level as it was when refused)
  int dx = 0, dy = 0;      // how far the board moved, in columns and rows
  int dead_before = 0;     // wall cells touching no floor (8-neighbourhood) before
  int dead_after = 0;      // ... and after (a rim walled all round fills what lies between)
  int floor_cut = 0;       // untouched outer floor taken away so the board fits
  int edge_floor = 0;      // walkable cells left on the grid's edge
  std::string refused;     // why the level was left as it was; empty when tidied
};

// Tidies p. The figure's walkable area (boxes count as walkable) keeps its shape
// and its four-neighbour walls, so every move stays as legal as it was; but
// where the area is too long or wide to close, its outer rows or columns go
// when the solution never touches them (taking floor away cannot lower the
// fewest pushes, and the solution still plays, so it stays a fewest-push
// solution). The level is refused unless `solution` still solves it and its
// rules still hold.
Tidied Tidy(const Puzzle& p, const std::string& solution);

}  // namespace qb::levels
