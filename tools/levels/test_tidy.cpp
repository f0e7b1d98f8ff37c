// Tidying a board's look on small boards drawn in full: what moves, what the
// walls become, what must stay, and a solution that no longer solves.
#include <gtest/gtest.h>

#include "tools/levels/tidy.h"

namespace qb::levels {
namespace {

// A whole grid in the usual signs (# wall, $ box, . target, @ figure, * box on
// target, + figure on target, blank for empty cells); missing cells are empty.
Puzzle Grid(const std::vector<std::string>& picture) {
  std::array<std::string, 11> rows;
  // Each row starts as all blanks' code, so cells past a short line and rows past the picture's
  // end read as empty.
  for (int r = 0; r < kH; ++r) {
    rows[r] = std::string(kW, '0');
    if (r >= static_cast<int>(picture.size())) continue;
    for (std::size_t c = 0; c < picture[r].size(); ++c) {
      // Each sign maps to the code at the same position in `codes`; a blank gives '0', the same
      // code as the padding.
      const std::string signs = "# $.@*+", codes = "1034257";
      rows[r][c] = codes[signs.find(picture[r][c])];
    }
  }
  return FromRows(rows);
}

// Sixteen walls in a row, used below for full-width wall rows.
const std::string kWall(16, '#');

struct Case {
  const char* what;
  std::vector<std::string> before;
  const char* solution;
  // A refusal must also leave the level's rows exactly as they were before tidying.
  std::vector<std::string> after;  // empty: refused, the level stays as it was
};

// In the first case the floor touches row 0 and column 0, so it moves one cell right and one cell
// down, and a new ring of wall closes it.
const Case kCases[] = {
    {"floor on the top and left edges: moved one cell right and down, and closed",
     {"     #", " @$. #", "######"}, "R",
     {"#######", "#     #", "# @$. #", "#######"}},
    {"walls touching no floor go, and so does a stub hanging off the ring",
     {"", " #####      ### ", " #@$.#", " #####", "   #"}, "R",
     {"", " #####", " #@$.#", " #####"}},
    {"a slit one cell wide between walls is walled up",
     {"#######", "#@$.  #", "# ### #", "# # # #", "### ###"}, "R",
     {"#######", "#@$.  #", "# ### #", "# ### #", "#######"}},
    {"a rim walled all round stays, the room moves to the middle and the rest is wall",
     {kWall, "#@$.#          #", "######         #", "#              #", "#              #", "#              #",
      "#              #", "#              #", "#              #", "#              #", kWall},
     "R",
     {kWall, kWall, kWall, kWall, kWall, "######@$.#######", kWall, kWall, kWall, kWall, kWall}},
    {"a figure on the left edge stays there: only the move down is free",
     {"    #", "@$. #", "#####"}, "R",
     {"#####", "    #", "@$. #", "#####"}},
    {"a room that fills the grid keeps the empty corner that leaves its rim open",
     {" ###############", "#@$.           #", "#              #", "#              #", "#              #",
      "#              #", "#              #", "#              #", "#              #", "#              #", kWall},
     "R",
     {" ###############", "#@$.           #", "#              #", "#              #", "#              #",
      "#              #", "#              #", "#              #", "#              #", "#              #", kWall}},
    {"a solution that does not solve the level: refused", {"", " #####", " #@$ .#", " ######"}, "R", {}},
};

TEST(Tidy, MovesAndRedrawsTheWallsButNotThePuzzle) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    const Puzzle before = Grid(k.before);
    const Tidied t = Tidy(before, k.solution);
    // A refusal must give a reason and return the untouched level.
    if (k.after.empty()) {
      EXPECT_FALSE(t.refused.empty());
      EXPECT_EQ(t.puzzle.Rows(), before.Rows());
      continue;
    }
    // ASSERT stops the whole test at an unexpected refusal, so any later cases go unchecked.
    ASSERT_EQ(t.refused, "");
    EXPECT_EQ(t.puzzle.Rows(), Grid(k.after).Rows());
    // Tidying must not open or close the rim, or move the figure on or off it.
    EXPECT_EQ(RulesOf(t.puzzle).rim_closed, RulesOf(before).rim_closed);
    EXPECT_EQ(RulesOf(t.puzzle).figure_on_rim, RulesOf(before).figure_on_rim);
    // A refusal here would also return the rows as they were, so this check passes whether the
    // second call tidies nothing more or refuses.
    EXPECT_EQ(Tidy(t.puzzle, k.solution).puzzle.Rows(), t.puzzle.Rows()) << "tidying twice changes nothing more";
  }
}

}  // namespace
}  // namespace qb::levels
