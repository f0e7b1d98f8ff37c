// A hard level's idea in one sentence a player could say, read off its goals
// and its fewest-push solution. Every "must" and every "shuts the others out"
// in it is proven by the solver: the level with that box kept where it stands
// (or parked on that goal) has no solution.
#pragma once

#include <cstdint>
#include <string>

#include "tools/levels/puzzle.h"

namespace qb::levels {

// Empty when the solution does not play.
std::string StateIdea(const Puzzle& p, const std::string& solution, std::uint64_t budget = 300000);

}  // namespace qb::levels
