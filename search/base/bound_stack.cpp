// The trick-bound stack: per level the best line of each side, giving the
// window in which a line can still change a choice.
#include <cstring>
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/search_trace.h"
#include "search/search_session.h"

namespace {

// Tracks what each side is already sure of along the current line, so that searches can stop where
// the outcome no longer matters. reset_tm_select starts the stack; searches then push a level for
// the side choosing, raise its line as better results appear, and pop it when done. The window of
// the top side runs from its own line to the tricks left to it by the other side's line.
// get_tm_bounds saves that window and its marks, and test_tm_bounds works from the saved copy, so
// it needs a fresh get_tm_bounds after the stack changes.
const int kLevels = 48;

// line[s] is a full split of tricks, past ones included, for the best line found for side s.
struct tm_level {
  uint16_t side;
  trick_pair line[2];
  trick_pair local[2];
};

struct tm_select {
  tm_level level[kLevels];
  int16_t depth;
  int32_t top_side;
  uint16_t marks;
  int32_t low, high;
  byte relaxed[2];
};

// This file's part of the search session.
struct bound_stack_part {
  tm_select tm;
};
bound_stack_part& part() { return session_part<bound_stack_part>(PART_BOUND_STACK); }

bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 8; }

}  // namespace

// With 13 tricks the lines are 0-13 and 13-0, so either side starts with the window 0..13. Side
// 255 means that nobody owns the base level.
void reset_tm_select(int tricks) {
  memset(&part().tm, 0, sizeof(part().tm));
  part().tm.level[0].side = 255;
  part().tm.top_side = 255;
  part().tm.level[0].line[0] = tp_make(0, tricks);
  part().tm.level[0].line[1] = tp_make(tricks, 0);
}

// The new level starts from both lines of the one below, so a deeper choice is judged against
// everything already secured above it.
void push_tm_select(int side) {
  if (part().tm.depth >= kLevels - 1) {
    search_fault("push_tm_select >= MAX, fatal\n");
    return;
  }
  tm_level& below = part().tm.level[part().tm.depth];
  tm_level& up = part().tm.level[++part().tm.depth];
  up.side = (uint16_t)side;
  up.line[0] = below.line[0];
  up.line[1] = below.line[1];
  // Local lines are used only down to depth 3, the same limit as in set_tm_local and
  // apply_tm_local_change.
  if (part().tm.depth <= 3) {
    up.local[0] = below.local[0];
    up.local[1] = below.local[1];
  }
  part().tm.top_side = side;
}

void pop_tm_select() {
  if (part().tm.depth <= 0) {
    search_fault("pop_tm_select <= 0, fatal\n");
    return;
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%spop %d %s\n", get_trace_indent(), part().tm.depth,
                side_name(part().tm.top_side));
  part().tm.depth--;
  // The owner comes back from the level uncovered, which is 255 at the base.
  int s = part().tm.level[part().tm.depth].side;
  part().tm.top_side = s;
}

// Overwrites the line without comparing, so callers must pass only improvements. A start of 4-2
// and a best of 3-1 store 7-3, with the marks of best.
void set_tm_min(trick_pair start, trick_pair best) {
  if (part().tm.top_side > 1) return;
  trick_pair& l = part().tm.level[part().tm.depth].line[part().tm.top_side];
  tp_put(l, start.ns + best.ns, start.ew + best.ew, best.marks);
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%smin %d %s: %s\n", get_trace_indent(), part().tm.depth,
                side_name(part().tm.top_side), format_trick_move(l));
}

void set_tm_local(trick_pair local) {
  if (part().tm.top_side > 1 || part().tm.depth > 3) return;
  part().tm.level[part().tm.depth].local[part().tm.top_side] = local;
}

// Reads the other side's line from this seat's view: if EW hold a line of 6-7, the limit for NS is
// 6. It does not depend on who owns the top level.
int get_tm_high(int seat) {
  int s = side_of(seat);
  return tp_get(part().tm.level[part().tm.depth].line[1 - s], s);
}

void get_tm_bounds(int* side, int* low, int* high) {
  int s = part().tm.top_side;
  *side = s;
  if (s > 1) {
    *low = 0;
    *high = 13;
    // Without an owner the window is wide open and no earlier marks may carry over.
    part().tm.marks = 0;
  } else {
    const tm_level& l = part().tm.level[part().tm.depth];
    *low = tp_get(l.line[s], s);
    *high = tp_get(l.line[1 - s], s);
    part().tm.marks = (uint16_t)(l.line[0].marks | l.line[1].marks);
  }
  part().tm.low = *low;
  part().tm.high = *high;
}

// Decides the n remaining tricks without search when they cannot move the total into the window;
// out is written only on success.
bool test_tm_bounds(int n, trick_pair so_far, trick_pair* out) {
  int s = part().tm.top_side;
  if (s > 1) return false;
  int v = tp_get(so_far, s);
  char kind;
  if (part().tm.low < part().tm.high) {
    // With low 5, 3 tricks so far and 2 to come, the side cannot get past 5, so it is credited
    // with both and marked as an upper bound.
    if (v + n <= part().tm.low) {
      tp_put(*out, s ? 0 : n, s ? n : 0, part().tm.marks | (s ? 8 : 4));
      kind = 'h';
    } else if (v >= part().tm.high) {
      tp_put(*out, s ? n : 0, s ? 0 : n, part().tm.marks | (s ? 2 : 1));
      kind = 'l';
    } else {
      return false;
    }
  } else {
    // The window is closed, so no result can change a choice; the side is credited with nothing
    // more, as a lower bound.
    tp_put(*out, s ? n : 0, s ? 0 : n, part().tm.marks | (s ? 2 : 1));
    kind = 'm';
  }
  if (trace_on()) {
    const tm_level& l = part().tm.level[part().tm.depth];
    log_message(LOG_PLAY_GENER, "%smm at %d: %s p %d up %s min %s %s - %c!\n", get_trace_indent(),
                part().tm.depth, side_name(s), n, format_trick_move(so_far), format_trick_move(l.line[0]),
                format_trick_move(l.line[1]), kind);
  }
  return true;
}

// For when some of the n tricks are already settled: with n = 5 and partial 1-1 it tests the other
// 3 from the advanced score, then adds 1-1 back so that out covers all 5.
bool test_tm_bounds_partial(int n, trick_pair so_far, trick_pair partial, trick_pair* out) {
  trick_pair sf = so_far;
  sf.ns = (int8_t)(sf.ns + partial.ns);
  sf.ew = (int8_t)(sf.ew + partial.ew);
  if (!test_tm_bounds(n - partial.ns - partial.ew, sf, out)) return false;
  tp_put(*out, out->ns + partial.ns, out->ew + partial.ew, out->marks);
  return true;
}

// Does the same with io as both the settled part and the result; io stays unchanged when nothing
// is cut.
bool test_tm_bounds_after(int n, trick_pair so_far, trick_pair* io) {
  trick_pair sf = so_far;
  sf.ns = (int8_t)(sf.ns + io->ns);
  sf.ew = (int8_t)(sf.ew + io->ew);
  trick_pair cut = tp_make(0, 0);
  if (!test_tm_bounds(n - io->ns - io->ew, sf, &cut)) return false;
  tp_put(*io, io->ns + cut.ns, io->ew + cut.ew, cut.marks);
  return true;
}

// Lowers a side's line by one trick, 7-6 becoming 6-7 for NS, when r has a better local count than
// the one stored. This lets a line one trick short still be considered. The change is made in the
// top level itself, so undo_tm_local_change must run at the same depth.
void apply_tm_local_change(const search_result& r) {
  tm_level& top = part().tm.level[part().tm.depth];
  for (int s = 0; s < 2; s++) {
    bool owned = false;
    // A side that has pushed no level has no line of its own to relax.
    for (int d = 0; d <= part().tm.depth; d++)
      if (part().tm.level[d].side == s) owned = true;
    int local = s ? r.local_ew : r.local_ns;
    if (!owned || part().tm.depth > 3 || local <= tp_get(top.local[s], s)) continue;
    tp_add(top.line[s], s, -1);
    tp_add(top.line[s], 1 - s, 1);
    part().tm.relaxed[s] = 1;
    if (trace_on())
      log_message(LOG_PLAY_GENER, "\tlocal modification at %d for %s: %s\n", part().tm.depth,
                  side_name(s), format_trick_move(top.line[s]));
  }
}

void undo_tm_local_change() {
  tm_level& top = part().tm.level[part().tm.depth];
  for (int s = 0; s < 2; s++) {
    // Only sides that were really relaxed get their trick back; clearing the flag keeps a second
    // call from adding it again.
    if (!part().tm.relaxed[s]) continue;
    tp_add(top.line[s], s, 1);
    tp_add(top.line[s], 1 - s, -1);
    part().tm.relaxed[s] = 0;
  }
}

int get_tm_depth() { return part().tm.depth; }
int get_tm_top_side() { return part().tm.top_side; }
trick_pair get_tm_line(int level, int side) { return part().tm.level[level].line[side & 1]; }
