#include "tools/levels/choose.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/levels/designer.h"
#include "tools/levels/metrics.h"

namespace qb::levels {

namespace {

// Rank of each value (0 the smallest; ties share their mean rank).
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> idx(v.size());
  std::iota(idx.begin(), idx.end(), 0);
  std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> r(v.size());
  for (std::size_t a = 0; a < idx.size();) {
    std::size_t b = a;
    while (b + 1 < idx.size() && v[idx[b + 1]] == v[idx[a]]) ++b;
    for (std::size_t k = a; k <= b; ++k) r[idx[k]] = (static_cast<double>(a) + static_cast<double>(b)) / 2;
    a = b + 1;
  }
  return r;
}

// The value a share q of the sorted values lies at or below, between neighbours linearly.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(at);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (at - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

}  // namespace

HardStep StepFloor(const std::vector<ChoiceCandidate>& before) {
  std::vector<double> human, pushes;
  for (const ChoiceCandidate& c : before) {
    human.push_back(c.human);
    pushes.push_back(c.pushes);
  }
  return {Quantile(human, 0.5), static_cast<int>(std::ceil(Quantile(pushes, 0.5)))};
}

namespace {

// Takes the candidates in the order given, each only where its start flags are
// still needed, its box count under the cap, it reaches the step and its board
// overlaps no taken or chosen one by max_overlap or more.
std::vector<std::size_t> TakeInOrder(const std::vector<ChoiceCandidate>& all, const std::vector<Bits>& walks,
                                     const std::vector<std::size_t>& order, const ChoiceRules& rules) {
  std::vector<Bits> taken = rules.taken;
  std::map<std::string, int> per_flags;
  std::map<int, int> per_count = rules.held;
  std::vector<std::size_t> chosen;
  for (std::size_t k : order) {
    const ChoiceCandidate& c = all[k];
    const auto need = rules.need.find(c.flags);
    if (need == rules.need.end() || per_flags[c.flags] >= need->second) continue;
    if (per_count[c.puzzle.boxes.count()] >= rules.box_cap) continue;
    if (c.human < rules.min_human || c.pushes < rules.min_pushes) continue;
    if (std::any_of(taken.begin(), taken.end(), [&](const Bits& other) { return Overlap(walks[k], other) >= rules.max_overlap; }))
      continue;
    ++per_flags[c.flags];
    ++per_count[c.puzzle.boxes.count()];
    taken.push_back(walks[k]);
    chosen.push_back(k);
  }
  return chosen;
}

std::vector<Bits> Walks(const std::vector<ChoiceCandidate>& all) {
  std::vector<Bits> walks;
  for (const ChoiceCandidate& c : all) walks.push_back(ShapeOf(c.puzzle).walk);
  return walks;
}

int FloorOf(const Puzzle& p) { return Flood(~p.walls, p.figure).count(); }

}  // namespace

std::vector<std::size_t> ChooseHard(const std::vector<ChoiceCandidate>& all, const ChoiceRules& rules) {
  std::vector<int> floor(all.size());
  for (std::size_t k = 0; k < all.size(); ++k) floor[k] = FloorOf(all[k].puzzle);
  // The flags with the fewest candidates to spare over the levels they need
  // choose first, so that a board of plentiful flags does not shut out (by
  // overlap or box count) the few that scarce flags have.
  std::map<std::string, int> plenty;
  for (const ChoiceCandidate& c : all)
    if (rules.need.count(c.flags) && c.human >= rules.min_human && c.pushes >= rules.min_pushes) ++plenty[c.flags];
  for (auto& [flags, n] : plenty) n -= rules.need.at(flags);
  std::vector<std::size_t> order(all.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int plenty_a = plenty[all[a].flags], plenty_b = plenty[all[b].flags];
    if (plenty_a != plenty_b) return plenty_a < plenty_b;
    const bool big_a = floor[a] >= rules.big_floor, big_b = floor[b] >= rules.big_floor;
    if (big_a != big_b) return big_a;
    return DesignScore(all[a].pushes, all[a].ci, all[a].human) > DesignScore(all[b].pushes, all[b].ci, all[b].human);
  });
  const std::vector<std::size_t> chosen = TakeInOrder(all, Walks(all), order, rules);
  std::vector<ChoiceCandidate> picked;
  for (std::size_t k : chosen) picked.push_back(all[k]);
  std::vector<std::size_t> out;
  for (std::size_t j : RiseOrder(picked)) out.push_back(chosen[j]);
  return out;
}

bool Dense(const ChoiceCandidate& c, const Density& d) {
  const double boxes = c.puzzle.boxes.count();
  return boxes > 0 && FloorOf(c.puzzle) <= d.floor_per_box * boxes && c.pushes <= d.pushes_per_box * boxes &&
         (c.switches < 0 || c.switches >= d.switches_per_push * c.pushes);
}

std::vector<std::size_t> ChooseDense(const std::vector<ChoiceCandidate>& all, const ChoiceRules& rules,
                                     const Density& density) {
  std::vector<double> human, ci;
  for (const ChoiceCandidate& c : all) {
    human.push_back(c.human);
    ci.push_back(c.ci);
  }
  const auto rh = Ranks(human), rc = Ranks(ci);
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (Dense(all[k], density)) order.push_back(k);
  // strongest first by the weaker of its two ranks, so that a board hard to a
  // person but with nothing counterintuitive (or the other way round) waits
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const double wa = std::min(rh[a], rc[a]), wb = std::min(rh[b], rc[b]);
    return wa != wb ? wa > wb : rh[a] + rc[a] > rh[b] + rc[b];
  });
  return TakeInOrder(all, Walks(all), order, rules);
}

std::vector<std::size_t> RiseOrder(const std::vector<ChoiceCandidate>& levels) {
  std::vector<double> human, ci;
  for (const ChoiceCandidate& c : levels) {
    human.push_back(c.human);
    ci.push_back(c.ci);
  }
  const auto rh = Ranks(human), rc = Ranks(ci);
  std::vector<std::size_t> rise(levels.size());
  std::iota(rise.begin(), rise.end(), 0);
  auto key = [&](std::size_t j) { return kEffortWeight * rh[j] + rc[j]; };
  std::stable_sort(rise.begin(), rise.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  return rise;
}

}  // namespace qb::levels
