// The decision tree shared by the deals of one analysis: every search records
// the moves it considered; afterwards the analysing side's choices at points
// where the deals cannot be told apart are merged into one card for all.
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/base/search_types.h"
#include "search/search.h"

struct selnode {
  uint16_t card;
  byte mark;
  byte seat;              // leader + 1 when the node starts a trick
  int8_t correction[2];   // tricks moved to N/S, to E/W
  uint16_t done;
  int8_t result[2];       // N/S, E/W; both 0 = none
  int8_t forced[2];       // result forced by the merging; both 0 = none
  selnode* next;          // other card of the same player
  selnode* child;         // first node of the next move
};

const int kSelnodeChunk = 30000;
const int kSelnodeChunks = 100;

// The next zeroed node; null when the store is exhausted (logged once), so
// the searches go on without recording.
selnode* new_selnode();
// The node of the index-th card a player tries: the head for the first, else
// a new node chained behind the previous one (cur); null once the store is
// exhausted or the chain was broken.
selnode* next_card_node(selnode* head, selnode* cur, int index);
int32_t selnode_index(const selnode* n);   // 0 = none
selnode* selnode_at(int32_t index);
int selnode_used();
void set_selnode_chunk_limit(int chunks);   // tests; 0 = the default
void release_select_tree_chunks();          // frees the chunks (tests)
// An empty store that gives no more nodes than the decision's store has left.
class search_session;
void start_select_tree_like(const search_session& decision);

// Which moves the searches record: the last trick to record and whether the
// whole analysing side's moves of that trick are recorded.
void set_select_tree_context(int last_trick, int whole_side);
bool is_select_tree_move(int trick, int cards_played, int seat);

// Row kinds of a deal beside its results: 0 consistent, 1 lead and
// 2 result inconsistency.
int get_tree_deal_kind(int deal);

// Move 0 of the evaluation from the current trick.
void start_select_tree_moves();
// Result pair of a node list for the player to move; with verify 0 the
// recomputed values are stored into the nodes.
trick_pair select_tree(int verify, selnode* list, int move);
void recalc_deal_results(int deal, int verify);
int get_select_tree_depth();

bool tree_deal_changed(int deal);

// Caps a candidate's sums at those of the card of the same suit examined just
// before it when it cannot really do better.
void correct_equal_card_results(int deal, int r_side);

void log_select_tree(int depth, const selnode* list);
// The deal's weight, work and per candidate its row kind, result and tree.
void log_deal_tricks(int deal, int unlikely);
