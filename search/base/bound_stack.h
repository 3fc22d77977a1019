// Stack of search windows: per level the best line of each side, so that lines
// which cannot change a choice made higher up are cut.
#pragma once
#include "search/base/search_types.h"

void reset_tm_select(int tricks);
void push_tm_select(int side);
void pop_tm_select();
void set_tm_min(trick_pair start, trick_pair best);
void set_tm_local(trick_pair local);
int get_tm_high(int seat);
void get_tm_bounds(int* side, int* low, int* high);
bool test_tm_bounds(int n, trick_pair so_far, trick_pair* out);
bool test_tm_bounds_partial(int n, trick_pair so_far, trick_pair partial, trick_pair* out);
bool test_tm_bounds_after(int n, trick_pair so_far, trick_pair* io);
void apply_tm_local_change(const search_result& r);
void undo_tm_local_change();
int get_tm_depth();
int get_tm_top_side();
trick_pair get_tm_line(int level, int side);
