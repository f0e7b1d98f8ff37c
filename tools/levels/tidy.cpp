#include "tools/levels/tidy.h"

#include <algorithm>

namespace qb::levels {
namespace {

bool OnRim(int i) { return i % kW == 0 || i / kW == 0 || i % kW == kW - 1 || i / kW == kH - 1; }

bool RimClosed(const Bits& walls) {
  for (int i = 0; i < kCells; ++i)
    if (OnRim(i) && !walls.test(i)) return false;
  return true;
}

bool Touches(const Bits& floor, int i, bool diagonal) {
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      if ((dr == 0 && dc == 0) || (!diagonal && dr != 0 && dc != 0)) continue;
      const int c = i % kW + dc, r = i / kW + dr;
      if (c >= 0 && c < kW && r >= 0 && r < kH && floor.test(r * kW + c)) return true;
    }
  return false;
}

// The cells of b moved by (dx, dy); the caller keeps them on the grid.
Bits Shifted(const Bits& b, int dx, int dy) {
  Bits out;
  b.each([&](int i) { out.set((i / kW + dy) * kW + i % kW + dx); });
  return out;
}

// The shift along one axis that leaves a cell of wall on both sides of the
// floor's span lo..hi: nearest to no shift, or to the middle where the rim is
// walled all round anyway (so that the wall round the floor is as thick on both
// sides); none when the span is too long or the figure must stay on this
// axis's rim.
int ShiftToClose(int lo, int hi, int size, bool pinned, bool centre) {
  const int least = 1 - lo, most = size - 2 - hi;
  if (pinned || least > most) return 0;
  return std::clamp(centre ? (size - (hi - lo + 1)) / 2 - lo : 0, least, most);
}

// Floor cells in row (or column) k.
Bits Line(const Bits& floor, int k, bool row) {
  Bits out;
  floor.each([&](int i) {
    if ((row ? i / kW : i % kW) == k) out.set(i);
  });
  return out;
}

// Cuts whole outer rows (or columns) of untouched floor off `floor` until its
// span along the axis fits inside the walls; unchanged when it cannot.
Bits CutToFit(const Bits& floor, const Bits& touched, int figure, bool row) {
  const int size = row ? kH : kW;
  Bits f = floor;
  for (;;) {
    int lo = size, hi = -1;
    f.each([&](int i) {
      lo = std::min(lo, row ? i / kW : i % kW);
      hi = std::max(hi, row ? i / kW : i % kW);
    });
    if (hi - lo + 1 <= size - 2) return f;
    bool cut = false;
    for (const int k : {lo, hi}) {
      const Bits line = Line(f, k, row);
      if (!(line & touched).none()) continue;
      const Bits rest = f & ~line;
      if (Flood(rest, figure) != rest) continue;
      f = rest;
      cut = true;
      break;
    }
    if (!cut) return floor;
  }
}

}  // namespace

Bits Touched(const Bits& floor, const Bits& boxes, int figure, const std::string& moves) {
  Puzzle p;
  p.walls = ~floor;
  p.boxes = boxes;
  p.figure = figure;
  Bits t = boxes;
  t.set(figure);
  for (char ch : moves) {
    Replay(p, std::string(1, ch));
    t.set(p.figure);
    t = t | p.boxes;
  }
  return t;
}

TidyRules RulesOf(const Puzzle& p) {
  TidyRules r;
  r.rim_closed = RimClosed(p.walls);
  r.figure_on_rim = OnRim(p.figure);
  return r;
}

Tidied Tidy(const Puzzle& p, const std::string& solution) {
  Tidied t;
  t.puzzle = p;
  const TidyRules rules = RulesOf(p);
  const Bits reach = Flood(~p.walls, p.figure);
  if (!((p.boxes | p.targets) & ~reach).none()) {
    t.refused = "a box or target lies outside the figure's reach";
    return t;
  }
  const int fc = p.figure % kW, fr = p.figure / kW;
  const bool pin_c = rules.figure_on_rim && (fc == 0 || fc == kW - 1);
  const bool pin_r = rules.figure_on_rim && (fr == 0 || fr == kH - 1);
  Bits floor = reach;
  if (!rules.rim_closed) {
    const Bits touched = Touched(reach, p.boxes, p.figure, solution);
    if (!pin_r) floor = CutToFit(floor, touched, p.figure, true);
    if (!pin_c) floor = CutToFit(floor, touched, p.figure, false);
  }
  t.floor_cut = reach.count() - floor.count();
  int c0 = kW, c1 = -1, r0 = kH, r1 = -1;
  floor.each([&](int i) {
    c0 = std::min(c0, i % kW);
    c1 = std::max(c1, i % kW);
    r0 = std::min(r0, i / kW);
    r1 = std::max(r1, i / kW);
  });
  t.dx = ShiftToClose(c0, c1, kW, pin_c, rules.rim_closed);
  t.dy = ShiftToClose(r0, r1, kH, pin_r, rules.rim_closed);

  Puzzle q;
  const Bits f = Shifted(floor, t.dx, t.dy);
  q.boxes = Shifted(p.boxes, t.dx, t.dy);
  q.targets = Shifted(p.targets, t.dx, t.dy);
  q.figure = (fr + t.dy) * kW + fc + t.dx;
  // the ring: every other cell that touches the floor, corners included
  for (int i = 0; i < kCells; ++i)
    if (!f.test(i) && (Touches(f, i, true) || (rules.rim_closed && OnRim(i)))) q.walls.set(i);
  // empty slits one cell wide between walls read as floor running
  // off the board: they become wall
  for (bool grew = true; grew;) {
    grew = false;
    const Bits empty = ~(f | q.walls);
    empty.each([&](int i) {
      for (const int d : {0, 1}) {  // along a row, along a column
        int back = i, run = 1;
        while (Step(back, d) >= 0 && empty.test(Step(back, d))) back = Step(back, d), ++run;
        int ahead = i;
        while (Step(ahead, d + 2) >= 0 && empty.test(Step(ahead, d + 2))) ahead = Step(ahead, d + 2), ++run;
        const int b = Step(back, d), a = Step(ahead, d + 2);
        if (run <= 1 && b >= 0 && a >= 0 && q.walls.test(b) && q.walls.test(a)) {
          q.walls.set(i);
          grew = true;
          return;
        }
      }
    });
  }
  // empty cells shut in by walls would read as sealed rooms: they become wall
  const Bits empty = ~(f | q.walls);
  Bits outside;
  for (int i = 0; i < kCells; ++i)
    if (OnRim(i) && empty.test(i) && !outside.test(i)) outside = outside | Flood(empty, i);
  q.walls = q.walls | (empty & ~outside);
  // a level open at the rim stays open: a ring that fills the whole rim gives
  // up a grid corner that touches the floor only diagonally
  if (!rules.rim_closed && RimClosed(q.walls))
    for (const int corner : {0, kW - 1, (kH - 1) * kW, kCells - 1})
      if (!Touches(f, corner, false)) {
        q.walls.reset(corner);
        break;
      }

  p.walls.each([&](int i) { t.dead_before += !Touches(reach, i, true); });
  q.walls.each([&](int i) { t.dead_after += !Touches(f, i, true); });

  Puzzle check = q;
  const TidyRules now = RulesOf(q);
  if (!Replay(check, solution) || !Solved(check))
    t.refused = "its solution no longer solves it";
  else if (now.rim_closed != rules.rim_closed || now.figure_on_rim != rules.figure_on_rim)
    t.refused = "its rim or the figure's place on it would change";
  else if (q.walls.none() != p.walls.none())
    t.refused = "it would gain or lose all its walls";
  else
    t.puzzle = q;
  Flood(~t.puzzle.walls, t.puzzle.figure).each([&](int i) { t.edge_floor += OnRim(i); });
  return t;
}

}  // namespace qb::levels
