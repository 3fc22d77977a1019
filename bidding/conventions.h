// The convention registry: the tree of conventions declared by the
// conventions file, with one switch per pair (0 N/S, 1 E/W) in every node.
// The declaration steps and the rule language's test are in knowledge.h,
// the test of the game core (is_convention_on) in bid_services.h.
#pragma once
#include <cstdint>

#include "core/types.h"

const int CONVENTION_ROOTS_MAX = 220;
const int CONVENTION_NODES_MAX = 2000;

// Declares the tree from a compiled conventions text: the number of roots,
// -1 (with a log line) when the text overflows the tables or leaves a level
// open; the registry is then empty.
int declare_conventions(const char* bytes, long size);
// Clears one pair's switch (kind 0 N/S, 1 E/W; other kinds change nothing)
// in a tree: the node, its children and the nodes after it.
void clear_convention_flags(int kind, int node);
// Empties the registry.
void reset_convention_registry();
// Sets one path's switch for a pair, starting among the nodes of one level
// (a node index) at the given path depth.
void set_unter_convention(int node, int pair, int value, const int16_t path[4], int depth);
// Looks up the path's root and sets the path's switch for the pair.
void set_convention(int pair, int value, const int16_t path[4]);
// 1 when the path is on for the pair (an unknown root counts as on), else 0.
int convention_state(int pair, const int16_t path[4]);
