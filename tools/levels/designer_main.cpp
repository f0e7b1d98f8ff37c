// The hard half's designer on the command line.
//
//   qb_level_designer slots LEVELS.txt FIRST LAST
//       prints the start flags of each ordinary level in FIRST..LAST (not the
//       fixed shapes nor the levels without walls): b a box starts on a target,
//       t the figure starts on a target, e the figure starts on the edge, c the
//       rim is wall all round ('-' where not).
//   qb_level_designer run PLAN.txt POOL.txt [FIRST_LINE [LAST_LINE]]
//       designs one level per plan line "SEED BOXES SIZE FLAGS" (SIZE one of
//       compact medium large full) and appends it to POOL.txt; the same line
//       gives the same level. SIZE rooms makes a big board of rooms
//       (DesignBig); a fifth word `deep` makes the climb judge by DesignScore
//       (the person model's effort counted); the pool line adds that effort.
//   qb_level_designer choose LEVELS.txt SOLUTIONS.txt IDEAS.txt FIRST LAST POOL.txt [POOL.txt...]
//       the levels in place and the designs compete judged by the person
//       model as well (see Choose, ChooseHard); writes the three files.
//   qb_level_designer replace LEVELS.txt SOLUTIONS.txt IDEAS.txt N[,N...] POOL.txt [POOL.txt...]
//       the levels named give way to dense designs of the pools with the
//       same start flags (see Replace, ChooseDense); writes the three files.
//   qb_level_designer ideas LEVELS.txt SOLUTIONS.txt IDEAS.txt FIRST LAST
//       writes the idea of each ordinary level of FIRST..LAST afresh (StateIdea:
//       its claims proven by the solver); the other levels keep theirs.
//   qb_level_designer order LEVELS.txt SOLUTIONS.txt IDEAS.txt FIRST LAST
//       puts the ordinary levels of FIRST..LAST in rising order as they stand
//       (RiseOrder), each with its solution and idea.
//   qb_level_designer rate POOL.txt
//       writes the person model's effort into the pool's design lines that lack it.
//   qb_level_designer trim LEVELS.txt SOLUTIONS.txt FIRST LAST
//       takes out of the levels FIRST..LAST (but the fixed ones and those
//       without walls) every floor cell their solution never touches.
//   qb_level_designer tidy LEVELS.txt SOLUTIONS.txt FIRST LAST
//       redraws the walls of the levels FIRST..LAST (but the fixed ones and those
//       without walls) as a closed ring round the floor, moving a board off the
//       grid's edge where it fits (see Tidy); the puzzles stay as they are.
//   qb_level_designer place LEVELS.txt SOLUTIONS.txt IDEAS.txt POOL.txt FIRST LAST
//       fills the ordinary levels of FIRST..LAST from the pool and the levels
//       in place: for each set of start flags the levels need, those with
//       these flags that have the most counterintuitive pushes (then pushes),
//       then all of them ordered the same way so that the band rises; writes
//       the three files.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "tools/levels/choose.h"
#include "tools/levels/designer.h"
#include "tools/levels/human.h"
#include "tools/levels/idea.h"
#include "tools/levels/level_io.h"
#include "tools/levels/level_plan.h"
#include "tools/levels/metrics.h"
#include "tools/levels/tidy.h"
#include "tools/levels/tool_main.h"

namespace qb::levels {
namespace {

bool Ordinary(int n) { return n >= 100 && n <= 200 && !WallLess(n) && n != 104; }

bool OnRim(int i) { return i % kW == 0 || i / kW == 0 || i % kW == kW - 1 || i / kW == kH - 1; }

std::string FlagsOf(const Puzzle& p) {
  bool open = false;
  for (int i = 0; i < kCells; ++i) open = open || (OnRim(i) && !p.walls.test(i));
  std::string f = "----";
  if (!(p.boxes & p.targets).none()) f[0] = 'b';
  if (p.targets.test(p.figure)) f[1] = 't';
  if (OnRim(p.figure)) f[2] = 'e';
  if (!open) f[3] = 'c';
  return f;
}

StartFlags ParseFlags(const std::string& f) {
  StartFlags s;
  s.box_on_target = f.find('b') != std::string::npos;
  s.figure_on_target = f.find('t') != std::string::npos;
  s.figure_on_edge = f.find('e') != std::string::npos;
  s.closed = f.find('c') != std::string::npos;
  return s;
}

struct Entry {
  std::string head, flags, idea, solution;
  Puzzle puzzle;
  int ci = 0, pushes = 0;
  double human = -1;  // the person model's effort, -1 until measured
};

std::vector<Entry> ReadPool(const std::string& path) {
  std::vector<Entry> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("design ", 0) != 0) continue;
    Entry e;
    e.head = line;
    std::istringstream w(line);
    std::string word, seed, boxes, size;
    w >> word >> seed >> boxes >> size >> e.flags;
    while (w >> word) {
      if (word == "pushes") w >> e.pushes;
      if (word == "ci") w >> e.ci;
      if (word == "human") w >> e.human;
    }
    std::getline(in, line);
    e.idea = line.substr(std::min<std::size_t>(line.size(), 5));
    std::array<std::string, 11> rows;
    for (auto& r : rows) std::getline(in, r);
    e.puzzle = FromRows(rows);
    std::getline(in, line);
    e.solution = line.substr(std::min<std::size_t>(line.size(), 9));
    out.push_back(e);
  }
  return out;
}

int Run(const std::string& plan, const std::string& pool, int first, int last) {
  std::ifstream in(plan);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ++no;
    if (no < first || no > last) continue;
    std::istringstream w(line);
    unsigned long long seed = 0;
    std::string size, flags;
    DesignerOptions o;
    std::string mode;
    w >> seed >> o.boxes >> size >> flags >> mode;
    o.deep = mode == "deep";
    o.size = size == "compact" ? Size::Compact : size == "large" ? Size::Large : size == "full" ? Size::Full : Size::Medium;
    o.flags = ParseFlags(flags);
    const auto t0 = std::chrono::steady_clock::now();
    Designed d;
    if (size == "rooms") {
      BigOptions b;
      b.boxes = o.boxes;
      b.flags = o.flags;
      d = DesignBig(seed, b);
    } else {
      d = DesignLevel(seed, o);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (d.solution.empty()) {
      std::printf("%s: none (%.1f s)\n", line.c_str(), s);
      continue;
    }
    std::ofstream out(pool, std::ios::app);
    const double human = HumanEffort(d.puzzle).median;
    out << "design " << line << " pushes " << d.pushes << " ci " << d.counterintuitive << " floor " << d.floor
        << " human " << human << " kind " << d.skeleton << "\nidea " << d.idea << "\n";
    for (const auto& r : d.puzzle.Rows()) out << r << "\n";
    out << "solution " << d.solution << "\n";
    std::printf("%s: pushes %d ci %d floor %d human %.0f (%.1f s)\n", line.c_str(), d.pushes, d.counterintuitive,
                d.floor, human, s);
    std::fflush(stdout);
  }
  return 0;
}

std::map<int, std::string> ReadIdeas(const std::string& path, std::vector<std::string>& comments) {
  std::map<int, std::string> ideas;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      comments.push_back(line);
      continue;
    }
    const auto sp = line.find(' ');
    ideas[std::stoi(line.substr(0, sp))] = line.substr(sp + 1);
  }
  return ideas;
}

// The three files the hard half's commands rewrite together: the level
// records, their stored solutions and the ideas (with the ideas file's
// comment lines, written back first).
struct LevelSet {
  std::map<int, Puzzle> levels;
  std::map<int, std::string> solutions;
  std::vector<std::string> comments;
  std::map<int, std::string> ideas;
};

LevelSet ReadLevelSet(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path) {
  LevelSet set;
  for (const auto& [rec, p] : ReadPuzzles(levels_path)) set.levels[rec.number] = p;
  set.solutions = ReadSolutions(sol_path);
  set.ideas = ReadIdeas(ideas_path, set.comments);
  return set;
}

int WriteIdeasFile(const std::string& path, const std::vector<std::string>& comments,
                   const std::map<int, std::string>& ideas) {
  std::ofstream out(path);
  for (const auto& c : comments) out << c << "\n";
  for (const auto& [n, idea] : ideas) out << n << " " << idea << "\n";
  return out ? 0 : 1;
}

int WriteLevelSet(const LevelSet& set, const std::string& levels_path, const std::string& sol_path,
                  const std::string& ideas_path) {
  WriteLevelFile(levels_path, set.levels);
  WriteSolutions(sol_path, set.solutions);
  return WriteIdeasFile(ideas_path, set.comments, set.ideas);
}

// The pushes of a solution: its capital letters.
int PushesOf(const std::string& moves) {
  return static_cast<int>(std::count_if(moves.begin(), moves.end(), [](char c) { return c < 'a'; }));
}

int Place(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path,
          const std::string& pool_path, int first, int last) {
  LevelSet set = ReadLevelSet(levels_path, sol_path, ideas_path);
  auto& [levels, solutions, comments, ideas] = set;
  std::vector<Entry> pool = ReadPool(pool_path);
  std::vector<int> slots;
  std::map<std::string, int> need;
  for (int n = first; n <= last; ++n)
    if (Ordinary(n)) {
      slots.push_back(n);
      ++need[FlagsOf(levels[n])];
      // the level in place competes with the designs
      Entry e;
      e.head = "kept level " + std::to_string(n);
      e.flags = FlagsOf(levels[n]);
      e.idea = ideas.count(n) ? ideas[n] : DescribeSolution(levels[n], solutions[n], "one crowded hall");
      e.solution = solutions[n];
      e.puzzle = levels[n];
      e.ci = CountCounterintuitive(e.puzzle, e.solution);
      e.pushes = PushesOf(e.solution);
      pool.push_back(e);
    }
  auto harder = [](const Entry& a, const Entry& b) {
    return a.ci != b.ci ? a.ci > b.ci : a.pushes > b.pushes;
  };
  std::vector<Entry> chosen;
  for (const auto& [flags, count] : need) {
    std::vector<Entry> fit;
    for (const auto& e : pool)
      if (e.flags == flags) fit.push_back(e);
    std::stable_sort(fit.begin(), fit.end(), harder);
    if (static_cast<int>(fit.size()) < count) {
      std::fprintf(stderr, "flags %s: %zu designs for %d levels\n", flags.c_str(), fit.size(), count);
      return 1;
    }
    chosen.insert(chosen.end(), fit.begin(), fit.begin() + count);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [&](const Entry& a, const Entry& b) { return harder(b, a); });
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const int n = slots[k];
    levels[n] = chosen[k].puzzle;
    solutions[n] = chosen[k].solution;
    if (chosen[k].idea.empty())
      ideas.erase(n);
    else
      ideas[n] = chosen[k].idea;
    std::printf("level %d: %s\n", n, chosen[k].head.c_str());
  }
  return WriteLevelSet(set, levels_path, sol_path, ideas_path);
}

// The step from levels 90-99 (StepFloor) into the rules: every level chosen
// for the hard half asks at least what they ask.
void TakeTheStep(std::map<int, Puzzle>& levels, std::map<int, std::string>& solutions, ChoiceRules& rules) {
  std::vector<ChoiceCandidate> before;
  for (int n = 90; n <= 99; ++n) {
    const std::string& s = solutions[n];
    const int pushes = PushesOf(s);
    before.push_back({levels[n], FlagsOf(levels[n]), pushes, CountCounterintuitive(levels[n], s),
                      HumanEffort(levels[n]).median});
  }
  const HardStep step = StepFloor(before);
  rules.min_human = step.human;
  rules.min_pushes = step.pushes;
  std::printf("the step: person's effort at least %.0f, pushes at least %d\n", step.human, step.pushes);
}

// The candidates worth choosing from the pool, one entry per board, each
// measured (start flags, counterintuitive pushes, pushes, person's effort):
// those whose solution solves them, with at least two counterintuitive pushes
// (a big board one) and the step's pushes.
void MeasureCandidates(std::vector<Entry>& pool, const ChoiceRules& rules, std::vector<Entry>& all,
                       std::vector<ChoiceCandidate>& cands) {
  for (auto& e : pool) {
    const bool twice = std::any_of(all.begin(), all.end(), [&](const Entry& a) {
      return a.puzzle.walls == e.puzzle.walls && a.puzzle.boxes == e.puzzle.boxes &&
             a.puzzle.targets == e.puzzle.targets && a.puzzle.figure == e.puzzle.figure;
    });
    if (twice) continue;
    Puzzle check = e.puzzle;
    if (!Replay(check, e.solution) || !Solved(check)) continue;
    e.flags = FlagsOf(e.puzzle);
    e.ci = CountCounterintuitive(e.puzzle, e.solution);
    e.pushes = PushesOf(e.solution);
    const int floor = Flood(~e.puzzle.walls, e.puzzle.figure).count();
    if (e.ci < (floor >= rules.big_floor ? 1 : 2)) continue;
    if (e.pushes < rules.min_pushes) continue;  // short of the step: not worth measuring
    if (e.human < 0) e.human = HumanEffort(e.puzzle).median;
    all.push_back(e);
    cands.push_back({e.puzzle, e.flags, e.pushes, e.ci, e.human, CountBoxSwitches(e.puzzle, e.solution)});
  }
}

std::vector<Entry> ReadPools(const std::vector<std::string>& paths) {
  std::vector<Entry> pool;
  for (const auto& path : paths) {
    const std::vector<Entry> more = ReadPool(path);
    pool.insert(pool.end(), more.begin(), more.end());
  }
  return pool;
}

// Says which start flags ran short (and the box counts taken) and returns
// false, or returns true when every slot has its level.
bool EnoughChosen(const std::vector<std::size_t>& chosen, const std::vector<Entry>& all,
                  const std::vector<ChoiceCandidate>& cands, const ChoiceRules& rules) {
  std::map<std::string, int> taken, offered;
  std::map<int, int> per_count;
  for (std::size_t k : chosen) ++taken[all[k].flags], ++per_count[all[k].puzzle.boxes.count()];
  for (const ChoiceCandidate& c : cands) offered[c.flags] += c.human >= rules.min_human;
  bool short_of = false;
  for (const auto& [flags, count] : rules.need)
    if (taken[flags] < count) {
      std::fprintf(stderr, "flags %s: %d candidates for %d levels (%d reach the step)\n", flags.c_str(), taken[flags],
                   count, offered[flags]);
      short_of = true;
    }
  if (short_of)
    for (const auto& [boxes, n] : per_count) std::fprintf(stderr, "%d levels with %d boxes\n", n, boxes);
  return !short_of;
}

void PutLevel(int n, const Entry& e, std::map<int, Puzzle>& levels, std::map<int, std::string>& solutions,
              std::map<int, std::string>& ideas) {
  levels[n] = e.puzzle;
  solutions[n] = e.solution;
  if (e.idea.empty())
    ideas.erase(n);
  else
    ideas[n] = e.idea;
  std::printf("level %d: boxes %d floor %d pushes %d ci %d human %.0f flags %s: %s\n", n, e.puzzle.boxes.count(),
              Flood(~e.puzzle.walls, e.puzzle.figure).count(), e.pushes, e.ci, e.human, e.flags.c_str(),
              e.head.c_str());
}

// The levels without walls of the hard half count by the boxes their solution
// moves toward the box-count cap; returns how many there are.
int HoldWallLess(std::map<int, Puzzle>& levels, std::map<int, std::string>& solutions, int first, int last,
                 ChoiceRules& rules) {
  int held = 0;
  for (int n = first; n <= last; ++n)
    if (WallLess(n) && !In(n, {104, 111, 114, 196}) && levels.count(n) && solutions.count(n)) {
      const SolutionFacts facts = StudySolution(levels[n], solutions[n]);
      ++rules.held[Core(levels[n], facts.unmoved).boxes.count()];
      ++held;
    }
  return held;
}

// The second round of the hard half: the levels in place and the designs of
// the pools compete, judged as a person would find them. Every candidate with
// at least two counterintuitive pushes (a big board: one) gets the person
// model's effort (HumanEffort, as the level docs measure it) and ChooseHard
// picks and orders them: big boards first, then the strongest, each set of
// start flags as often as the level set needs it, no box count in more than a
// third of the levels, no board overlapping one of levels 1-99, a fixed one or
// one chosen by 0.75 or more, none easier than the step from levels 90-99
// (StepFloor) asks.
int Choose(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path, int first,
           int last, const std::vector<std::string>& pool_paths) {
  LevelSet set = ReadLevelSet(levels_path, sol_path, ideas_path);
  auto& [levels, solutions, comments, ideas] = set;
  std::vector<Entry> pool = ReadPools(pool_paths);
  std::vector<int> slots;
  ChoiceRules rules;
  for (int n = first; n <= last; ++n)
    if (Ordinary(n)) {
      slots.push_back(n);
      ++rules.need[FlagsOf(levels[n])];
      Entry e;
      e.head = "kept level " + std::to_string(n);
      e.idea = ideas.count(n) ? ideas[n] : DescribeSolution(levels[n], solutions[n], "one crowded hall");
      e.solution = solutions[n];
      e.puzzle = levels[n];
      pool.push_back(e);
    }
  // the boards that stay: levels 1-99 and those of 100-200 that are not chosen here
  const Bits whole = ~Bits{};
  for (const auto& [n, p] : levels) {
    if (n >= first && n <= last && Ordinary(n)) continue;
    const Bits walk = ShapeOf(p).walk;
    if (walk != whole) rules.taken.push_back(walk);
  }
  // no box count in more than 35 % of the hard levels
  const int hard = static_cast<int>(slots.size()) + HoldWallLess(levels, solutions, first, last, rules);
  rules.box_cap = hard * 35 / 100;
  TakeTheStep(levels, solutions, rules);
  std::vector<Entry> all;
  std::vector<ChoiceCandidate> cands;
  MeasureCandidates(pool, rules, all, cands);
  const std::vector<std::size_t> rise = ChooseHard(cands, rules);
  if (!EnoughChosen(rise, all, cands, rules)) return 1;
  for (std::size_t k = 0; k < slots.size(); ++k) PutLevel(slots[k], all[rise[k]], levels, solutions, ideas);
  return WriteLevelSet(set, levels_path, sol_path, ideas_path);
}

// The fourth round: the levels named (a review's weakest, the sparse and the
// long-per-box ones) give way to dense designs of the pools with the same start
// flags (ChooseDense); every other level stays and counts as a taken board and
// toward the box-count cap. `order` then puts the half in rising order again.
int Replace(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path,
            const std::string& named, const std::vector<std::string>& pool_paths) {
  LevelSet set = ReadLevelSet(levels_path, sol_path, ideas_path);
  auto& [levels, solutions, comments, ideas] = set;
  std::vector<int> slots;
  {
    std::istringstream in(named);
    for (std::string n; std::getline(in, n, ',');) {
      const int level = std::atoi(n.c_str());
      if (!Ordinary(level) || !levels.count(level)) {
        std::fprintf(stderr, "level %s is not an ordinary level of 100-200\n", n.c_str());
        return 2;
      }
      slots.push_back(level);
    }
  }
  ChoiceRules rules;
  const Bits whole = ~Bits{};
  int hard = HoldWallLess(levels, solutions, 100, 200, rules);
  for (const auto& [n, p] : levels) {
    // a level given up stays a taken board: its replacement must differ from it
    if (std::find(slots.begin(), slots.end(), n) != slots.end())
      ++rules.need[FlagsOf(p)], ++hard;
    else if (Ordinary(n))
      ++rules.held[p.boxes.count()], ++hard;
    const Bits walk = ShapeOf(p).walk;
    if (walk != whole) rules.taken.push_back(walk);
  }
  rules.box_cap = hard * 35 / 100;
  TakeTheStep(levels, solutions, rules);
  std::vector<Entry> pool = ReadPools(pool_paths), all;
  std::vector<ChoiceCandidate> cands;
  MeasureCandidates(pool, rules, all, cands);
  const std::vector<std::size_t> chosen = ChooseDense(cands, rules);
  if (!EnoughChosen(chosen, all, cands, rules)) return 1;
  std::vector<bool> used(chosen.size());
  for (int n : slots)
    for (std::size_t j = 0; j < chosen.size(); ++j)
      if (!used[j] && all[chosen[j]].flags == FlagsOf(levels[n])) {
        used[j] = true;
        PutLevel(n, all[chosen[j]], levels, solutions, ideas);
        break;
      }
  return WriteLevelSet(set, levels_path, sol_path, ideas_path);
}

// Puts the ordinary levels of FIRST..LAST in rising order (RiseOrder) as they
// stand: the person's effort measured afresh, counterintuitive pushes counted on
// the stored solutions (tidying and shortening the solutions change them). Each
// level takes its solution and idea along; the start flags' counts stay.
int Order(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path, int first,
          int last) {
  LevelSet set = ReadLevelSet(levels_path, sol_path, ideas_path);
  auto& [levels, solutions, comments, ideas] = set;
  std::vector<int> slots;
  std::vector<ChoiceCandidate> cands;
  for (int n = first; n <= last; ++n) {
    if (!Ordinary(n) || !levels.count(n) || !solutions.count(n)) continue;
    const std::string& s = solutions[n];
    const int pushes = PushesOf(s);
    slots.push_back(n);
    cands.push_back({levels[n], FlagsOf(levels[n]), pushes, CountCounterintuitive(levels[n], s),
                     HumanEffort(levels[n]).median});
  }
  const std::vector<std::size_t> rise = RiseOrder(cands);
  const auto old_levels = levels;
  const auto old_solutions = solutions;
  const auto old_ideas = ideas;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const int n = slots[k], from = slots[rise[k]];
    levels[n] = old_levels.at(from);
    solutions[n] = old_solutions.at(from);
    if (old_ideas.count(from))
      ideas[n] = old_ideas.at(from);
    else
      ideas.erase(n);
    std::printf("level %d: was %d, ci %d human %.0f\n", n, from, cands[rise[k]].ci, cands[rise[k]].human);
  }
  return WriteLevelSet(set, levels_path, sol_path, ideas_path);
}

// Writes the idea of each ordinary level of FIRST..LAST afresh from its board
// and stored solution; the fixed shapes and the levels without walls keep the
// ideas written by hand.
int WriteIdeas(const std::string& levels_path, const std::string& sol_path, const std::string& ideas_path, int first,
               int last) {
  LevelSet set = ReadLevelSet(levels_path, sol_path, ideas_path);
  auto& [levels, solutions, comments, ideas] = set;
  for (int n = first; n <= last; ++n) {
    if (!Ordinary(n) || !levels.count(n) || !solutions.count(n)) continue;
    const std::string idea = StateIdea(levels[n], solutions.at(n));
    if (idea.empty()) {
      std::fprintf(stderr, "level %d: the stored solution does not solve it\n", n);
      return 1;
    }
    ideas[n] = idea;
    std::printf("%d %s\n", n, idea.c_str());
    std::fflush(stdout);
  }
  return WriteIdeasFile(ideas_path, comments, ideas);
}

// Takes out of levels FIRST..LAST (but the fixed ones and those without walls)
// the floor their solutions never touch, where the level keeps its rim open or closed.
int TrimLevels(const std::string& levels_path, const std::string& sol_path, int first, int last) {
  std::map<int, Puzzle> levels;
  for (const auto& [rec, p] : ReadPuzzles(levels_path)) levels[rec.number] = p;
  const auto solutions = ReadSolutions(sol_path);
  for (int n = first; n <= last; ++n) {
    if (FixedLevel(n) || WallLess(n) || !levels.count(n) || !solutions.count(n)) continue;
    const Puzzle& p = levels[n];
    const bool closed = FlagsOf(p)[3] == 'c';
    const Puzzle t = Trim(p, solutions.at(n), closed, 0.10);
    Puzzle check = t;
    if (FlagsOf(t) != FlagsOf(p) || !Replay(check, solutions.at(n)) || !Solved(check)) {
      std::printf("level %d: kept\n", n);
      continue;
    }
    const int before = Flood(~p.walls, p.figure).count(), after = Flood(~t.walls, t.figure).count();
    std::printf("level %d: floor %d -> %d\n", n, before, after);
    levels[n] = t;
  }
  WriteLevelFile(levels_path, levels);
  return 0;
}

// Tidies the look of levels FIRST..LAST (but the fixed ones and those without
// walls) and prints what changed; a level whose solution or rules would not
// survive is kept as it is.
int TidyLevels(const std::string& levels_path, const std::string& sol_path, int first, int last) {
  std::map<int, Puzzle> levels;
  for (const auto& [rec, p] : ReadPuzzles(levels_path)) levels[rec.number] = p;
  const auto solutions = ReadSolutions(sol_path);
  int moved = 0, closed = 0, dead = 0, kept = 0, cut = 0;
  for (int n = first; n <= last; ++n) {
    if (FixedLevel(n) || WallLess(n) || !levels.count(n) || !solutions.count(n)) continue;
    const Puzzle& p = levels[n];
    const int edge_before = [&] {
      int k = 0;
      Flood(~p.walls, p.figure).each([&](int i) { k += OnRim(i); });
      return k;
    }();
    const Tidied t = Tidy(p, solutions.at(n));
    if (!t.refused.empty()) {
      std::printf("level %d: kept, %s\n", n, t.refused.c_str());
      ++kept;
      continue;
    }
    std::printf("level %d: moved %+d,%+d; walls %d -> %d, touching no floor %d -> %d; untouched floor cut %d; "
                "floor on the edge %d -> %d\n",
                n, t.dx, t.dy, p.walls.count(), t.puzzle.walls.count(), t.dead_before, t.dead_after, t.floor_cut,
                edge_before, t.edge_floor);
    moved += t.dx != 0 || t.dy != 0;
    cut += t.floor_cut > 0;
    closed += edge_before > 0 && t.edge_floor == 0;
    dead += t.dead_before - t.dead_after;
    levels[n] = t.puzzle;
  }
  std::printf("%d levels moved, %d closed off the edge (%d of them cut untouched floor to fit), %d wall cells "
              "touching no floor gone, %d kept as they were\n",
              moved, closed, cut, dead, kept);
  WriteLevelFile(levels_path, levels);
  return 0;
}

// Grows the designs FIRST..LAST of a pool (counted from 1) by up to ADD boxes,
// one at a time (GrowBox), and appends every step that grew to OUT, its head
// naming the design it came from; the idea keeps its design's first clause and
// says afresh what the new solution asks.
int Grow(const std::string& pool_path, const std::string& out_path, int first, int last, int add) {
  const std::vector<Entry> pool = ReadPool(pool_path);
  for (int k = std::max(first, 1); k <= last && k <= static_cast<int>(pool.size()); ++k) {
    const Entry& base = pool[static_cast<std::size_t>(k - 1)];
    std::istringstream w(base.head);
    std::string word, seed, boxes, size;
    w >> word >> seed >> boxes >> size;
    const std::string head = base.idea.substr(0, base.idea.find("; "));
    Puzzle p = base.puzzle;
    std::string solution = base.solution;
    for (int added = 1; added <= add; ++added) {
      const auto t0 = std::chrono::steady_clock::now();
      Designed g = GrowBox(p, PushesOf(solution));
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (g.solution.empty()) {
        std::printf("design %s + %d: none (%.1f s)\n", seed.c_str(), added, s);
        break;
      }
      p = g.puzzle;
      solution = g.solution;
      const double human = HumanEffort(p).median;
      std::ofstream out(out_path, std::ios::app);
      out << "design " << seed << " " << p.boxes.count() << " " << size << " " << FlagsOf(p) << " grown from "
          << boxes << " pushes " << g.pushes << " ci " << g.counterintuitive << " floor " << g.floor << " human "
          << human << " kind grown\nidea " << DescribeSolution(p, solution, head) << "\n";
      for (const auto& r : p.Rows()) out << r << "\n";
      out << "solution " << solution << "\n";
      std::printf("design %s + %d: pushes %d ci %d human %.0f (%.1f s)\n", seed.c_str(), added, g.pushes,
                  g.counterintuitive, human, s);
      std::fflush(stdout);
    }
  }
  return 0;
}

// Writes the person model's effort into every design line of the pool that
// lacks it ("human N"), so that choosing from the pool need not measure again.
int Rate(const std::string& pool_path) {
  std::vector<std::string> lines;
  {
    std::ifstream in(pool_path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  for (std::size_t k = 0; k + 12 < lines.size(); ++k) {
    if (lines[k].rfind("design ", 0) != 0 || lines[k].find(" human ") != std::string::npos) continue;
    std::array<std::string, 11> rows;
    for (int r = 0; r < 11; ++r) rows[r] = lines[k + 2 + r];
    const double human = HumanEffort(FromRows(rows)).median;
    const auto kind = lines[k].find(" kind ");
    const std::string add = " human " + std::to_string(static_cast<long long>(human));
    lines[k].insert(kind == std::string::npos ? lines[k].size() : kind, add);
    std::printf("%s\n", lines[k].c_str());
    std::fflush(stdout);
  }
  std::ofstream out(pool_path);
  for (const auto& line : lines) out << line << "\n";
  return out ? 0 : 1;
}

// The designer's commands; anything else shows the usage.
int Dispatch(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "slots" && argc == 5) {
    for (const auto& [rec, p] : ReadPuzzles(argv[2]))
      if (rec.number >= std::atoi(argv[3]) && rec.number <= std::atoi(argv[4]) && Ordinary(rec.number))
        std::printf("%d %s %d\n", rec.number, FlagsOf(p).c_str(), p.boxes.count());
    return 0;
  }
  if (cmd == "run" && argc >= 4)
    return Run(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 1, argc > 5 ? std::atoi(argv[5]) : 1 << 30);
  if (cmd == "trim" && argc == 6) return TrimLevels(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (cmd == "tidy" && argc == 6) return TidyLevels(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (cmd == "rate" && argc == 3) return Rate(argv[2]);
  if (cmd == "grow" && argc == 7)
    return Grow(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  if (cmd == "order" && argc == 7)
    return Order(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
  if (cmd == "ideas" && argc == 7)
    return WriteIdeas(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
  if (cmd == "choose" && argc >= 8)
    return Choose(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]),
                  std::vector<std::string>(argv + 7, argv + argc));
  if (cmd == "replace" && argc >= 7)
    return Replace(argv[2], argv[3], argv[4], argv[5], std::vector<std::string>(argv + 6, argv + argc));
  if (cmd == "place" && argc == 8)
    return Place(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6]), std::atoi(argv[7]));
  std::cerr << "usage: qb_level_designer slots LEVELS FIRST LAST | run PLAN POOL [FIRST_LINE [LAST_LINE]] |\n"
               "       place LEVELS SOLUTIONS IDEAS POOL FIRST LAST | trim LEVELS SOLUTIONS FIRST LAST |\n"
               "       tidy LEVELS SOLUTIONS FIRST LAST | grow POOL OUT FIRST LAST ADD |\n"
               "       choose LEVELS SOLUTIONS IDEAS FIRST LAST POOL [POOL...] | rate POOL |\n"
               "       ideas LEVELS SOLUTIONS IDEAS FIRST LAST | order LEVELS SOLUTIONS IDEAS FIRST LAST |\n"
               "       replace LEVELS SOLUTIONS IDEAS N[,N...] POOL [POOL...]\n";
  return 2;
}

}  // namespace
}  // namespace qb::levels

int main(int argc, char** argv) { return qb::levels::ToolMain("qb_level_designer", qb::levels::Dispatch, argc, argv); }
