// Decision tree: node store, evaluation, merging of the deals and the
// correction of equivalent cards.
//
// Merging: at a node list of the analysing side reached by the same card
// sequence in several deals, each distinct card gets its weighted average
// over the deals (a deal missing the card counts its worst result, one trick
// worse when it has one to lose). The best card by `is_better_result` kind 4
// is forced on every deal: each node of a deal that does better for the
// player's side than the best card does in that deal gets the best card's
// value as its forced pair, so that the list evaluates to it. Changed deals
// are evaluated again from their trees.
#include "search/pq/decision_tree.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/r/suit_memory.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {



// One trick on the move stack. The cards are indexed by seat, with 255 for a seat that has not
// played. `tricks` holds what each side won before this trick, so it excludes the trick in
// progress.
struct tree_move {
  byte card[4];
  byte leader, winner, played;
  int8_t tricks[2];
};
const int kMoves = 67;

const int kMaxDeals = 256;
// Indexed by a deal's kind: 0 when nothing was noticed, 1 when a node's recorded leader differs
// from the replayed one, 2 when a recomputed result differs from the stored one.
const char* const kRowKinds[] = {"cok", "ic-lead", "ic-result"};
struct merge_slot {
  int8_t v[2];
  byte state;   // 0 none, 1 result, 2 filled
};
// This file's part of the search session.
struct decision_tree_part {
  // The chunks belong to the session. `new_selnode` allocates them on first use, and the
  // destructor or `release_select_tree_chunks` frees them. A reset keeps the memory and hands out
  // the same nodes again.
  selnode* chunks[kSelnodeChunks];
  int chunk = 0, node = 0, limit = 0;
  int room = -1;   // nodes this store may still give (-1: up to its chunks)
  bool exhausted = false;
  int last_trick = 12, whole_side = 0;
  tree_move moves[kMoves];
  // `depth` counts the node lists entered, 1 being the list below the candidate card. `target` is
  // the depth at which evaluation stops descending and merging takes place.
  int depth = 0, target = 53, deepest = 0;
  byte kind[kMaxDeals];
  // Used in two ways: during a pass of `recalc_tree_height` it marks deals to evaluate again, and
  // afterwards it marks the deals whose trees were merged, which is what `tree_deal_changed`
  // answers.
  byte changed[kMaxDeals];
  merge_slot slots[kMaxDeals][13];
  selnode* lists[kMaxDeals];
  uint16_t cards[13];
  int card_count;
  // Indexed by depth and filled from 1 up, since the candidate card itself is passed separately.
  // Four cards for each move bound its length.
  uint16_t path[kMoves * 4];
  byte path_mark[kMoves * 4];
  ~decision_tree_part() {
    for (selnode* c : chunks) mem_free(c);
  }
};
decision_tree_part& part() { return session_part<decision_tree_part>(PART_DECISION_TREE); }

// A pair of zeros means that no value was stored, which is how a freshly zeroed node reads.
inline bool present(const int8_t* p) { return p[0] + p[1] != 0; }
inline trick_pair pair_of(const int8_t* p) { return tp_make(p[0], p[1]); }

bool trace_on() { return is_log_channel_on(LOG_PLAY_GENER); }

int chunk_limit() { return part().limit > 0 ? part().limit : kSelnodeChunks; }

int mover_in(const tree_move* mv, int k) { return (mv[k].leader + mv[k].played) & 3; }
int mover(int k) { return mover_in(part().moves, k); }

bool analysing_side(int seat) {
  const trick_view* tv = get_trick_view();
  return side_of(seat) == side_of(tv->player);
}

// Adds a card to move k of a move stack; answers the move the next card goes to.
int put_card_in(tree_move* mv, int k, int card) {
  tree_move& m = mv[k];
  int seat = mover_in(mv, k);
  // The first card of a trick leads it and wins so far without a comparison, because there is no
  // card yet to compare with.
  if (m.played == 0) {
    m.winner = (byte)seat;
  } else if (search_card_beats(m.card[m.winner], card, get_trick_view()->trump)) {
    m.winner = (byte)seat;
  }
  m.card[seat] = (byte)card;
  m.played++;
  // Only the fourth card opens a new move. On the last entry of the stack the index stays where it
  // is, so callers that compare the old and new index see no finished trick there.
  if (m.played < 4 || k + 1 >= kMoves) return k;
  tree_move& n = mv[k + 1];
  memset(&n, 0, sizeof(n));
  memset(n.card, 255, sizeof(n.card));
  // The winner leads the next trick, and the finished trick is added to the winner's side there.
  // Entry k keeps the full trick, so its winner can still be read after this call.
  n.leader = n.winner = m.winner;
  n.tricks[0] = m.tricks[0];
  n.tricks[1] = m.tricks[1];
  n.tricks[side_of(m.winner)]++;
  return k + 1;
}

int put_card(int k, int card) { return put_card_in(part().moves, k, card); }

}  // namespace

namespace {

void start_moves(tree_move* mv) {
  const trick_view* tv = get_trick_view();
  tree_move& m = mv[0];
  // Starts from the trick as it lies on the table, with both trick counts at zero. Tree values
  // therefore count tricks from the current one on, and tricks already won must be added by
  // whoever needs a total.
  memcpy(m.card, tv->card, 4);
  m.leader = tv->leader;
  m.winner = tv->winning_seat;
  m.played = tv->played;
  m.tricks[0] = m.tricks[1] = 0;
}

}  // namespace

void start_select_tree_moves() { start_moves(part().moves); }

namespace {

const possible_card_entry* candidate(int c) {
  const possible_cards* pc = get_possible_cards();
  const possible_card_entry* e = &pc->entry[c];
  // Empty slots and cards marked as equal to another are passed over, so only cards analysed in
  // their own right are evaluated and merged.
  return e->card != 255 && e->equal_mark == 0 ? e : nullptr;
}

selnode* deal_tree(int deal, int c) {
  const result_slot& s = get_deal_result_row(deal)->slot[c];
  // A copy mark of 10 or more says that the result was taken from another slot, so evaluating this
  // slot's own tree would bring back the value that was replaced.
  if (s.copy_mark >= 10) return nullptr;
  selnode* root = selnode_at(s.result.tree_node);
  return root && present(root->result) ? root : nullptr;
}

// The value of candidate c's tree in the current deal, from move 0.
bool eval_candidate(int c, selnode* root, int verify, trick_pair* out) {
  start_select_tree_moves();
  int k = put_card(0, get_possible_cards()->entry[c].card);
  trick_pair v = select_tree(verify, root, k);
  // Move 1 is reached at once when the candidate is the fourth card of the trick. `select_tree`
  // then starts after that trick and does not count it, so it is added here for its winner.
  if (k == 1) tp_add(v, side_of(part().moves[0].winner), 1);
  *out = v;
  return true;
}

// ---- merging ----


int card_slot(int card) {
  // Slot numbers are shared by all deals of one merge: a card seen in an earlier deal gets the
  // same column again. The answer is -1 when a fourteenth distinct card turns up.
  for (int i = 0; i < part().card_count; i++)
    if (part().cards[i] == card) return i;
  if (part().card_count >= 13) return -1;
  part().cards[part().card_count] = (uint16_t)card;
  return part().card_count++;
}

void insert_select_tree_result(int deal, selnode* list) {
  for (selnode* n = list; n; n = n->next) {
    // A forced pair from an earlier merge takes precedence over the node's own result, as it does
    // in `select_tree`.
    const int8_t* v = present(n->forced) ? n->forced : n->result;
    if (!present(v)) break;
    int i = card_slot(n->card);
    if (i < 0) {
      log_message(LOG_PLAY_GENER, "- insert_select_tree_result - too many cards\n");
      return;
    }
    part().slots[deal][i].v[0] = v[0];
    part().slots[deal][i].v[1] = v[1];
    part().slots[deal][i].state = 1;
  }
}

// Follows the card sequence of the path in another deal's tree (candidate
// cand); at the end records the alternatives of the node list reached when
// the same player is to move there. Answers the list or null.
selnode* insert_select_tree(int deal, int cand, selnode* list, int depth, int player) {
  // The replay uses its own move stack, because the caller is in the middle of walking the shared
  // one.
  tree_move mv[kMoves];
  start_moves(mv);
  int k = put_card_in(mv, 0, get_possible_cards()->entry[cand].card);
  for (int d = 1; d < depth && list; d++) {
    selnode* found = nullptr;
    for (selnode* n = list; n && !found; n = n->next)
      if (n->card == part().path[d]) found = n;
    // For the opponents a missing card may be replaced by another of the same suit with the same
    // mark, but only when there is exactly one such node. With two the line would be ambiguous and
    // the deal is left out. The analysing side must have the exact card.
    if (!found && !analysing_side(mover_in(mv, k))) {
      int count = 0;
      for (selnode* n = list; n; n = n->next)
        if (card_suit(n->card) == card_suit(part().path[d]) && n->mark == part().path_mark[d]) {
          found = n;
          count++;
        }
      if (count != 1) found = nullptr;
    }
    if (!found) return nullptr;
    k = put_card_in(mv, k, found->card);
    list = found->child;
  }
  if (!list || !present(list->result)) return nullptr;
  if (mover_in(mv, k) != player) {
    log_message(2, "- insert_select_tree different player (%c %c) ?\n", seat_letter(mover_in(mv, k)),
                seat_letter(player));
    return nullptr;
  }
  insert_select_tree_result(deal, list);
  return list;
}

void merge_list(int first_deal, int deals, int cand, selnode* list, int k) {
  int player = mover(k);
  int side = side_of(player);
  part().card_count = 0;
  memset(part().slots, 0, sizeof(part().slots[0]) * (size_t)deals);
  memset(part().lists, 0, sizeof(part().lists[0]) * (size_t)deals);
  // A non-null entry in `lists` marks a deal as taking part; all the loops below skip the others.
  part().lists[first_deal] = list;
  insert_select_tree_result(first_deal, list);
  if (trace_on()) {
    log_message(LOG_PLAY_GENER, "- search same nodes as deal %d ", first_deal);
    for (int d = 1; d < part().depth; d++) log_message(LOG_PLAY_GENER, " %s", card_text(part().path[d]));
    log_message(LOG_PLAY_GENER, "\n");
  }
  int found = 1;
  int alg = get_deal_result_row(first_deal)->analysed;
  // Only later deals are searched. Earlier ones have had their turn as the first deal, and the
  // `done` marks keep a merged list from being merged again.
  for (int e = first_deal + 1; e < deals; e++) {
    // Results are averaged only over deals with the same `analysed` value.
    if (get_deal_result_row(e)->analysed != alg) continue;
    selnode* root = deal_tree(e, cand);
    if (!root) continue;
    selnode* other = insert_select_tree(e, cand, root, part().depth, player);
    if (!other) continue;
    part().lists[e] = other;
    found++;
  }
  // A merge needs at least two deals and two distinct cards. Otherwise there is nothing to average
  // or choose, and the list is marked done with its values unchanged.
  if (found < 2 || part().card_count < 2) {
    if (found < 2) log_message(LOG_PLAY_GENER, "-   no deals found\n");
    else log_message(LOG_PLAY_GENER, "-   no choice (alws %s)\n", card_text(part().cards[0]));
    for (selnode* n = list; n; n = n->next) n->done = 1;
    return;
  }
  // Missing cards count the deal's worst result, one trick worse.
  for (int e = first_deal; e < deals; e++) {
    if (!part().lists[e]) continue;
    // The worst result is sought among the recorded cards before any gap is filled, so filled
    // values do not lower it further. If the player's side gets 5 and the other side 3 with the
    // worst card, a missing card counts 4 and 4.
    int worst = -1;
    for (int i = 0; i < part().card_count; i++)
      if (part().slots[e][i].state == 1 && (worst < 0 || part().slots[e][i].v[side] < part().slots[e][worst].v[side]))
        worst = i;
    for (int i = 0; i < part().card_count; i++) {
      if (part().slots[e][i].state) continue;
      part().slots[e][i] = part().slots[e][worst];
      part().slots[e][i].state = 2;
      if (part().slots[e][i].v[side] > 0) {
        part().slots[e][i].v[side]--;
        part().slots[e][i].v[1 - side]++;
      }
    }
  }
  const trick_view* tv = get_trick_view();
  int dcl = side_of(tv->declarer);
  // Slot values count from the trick of move k. The score needs the declarer's total, so the
  // tricks already made and those won earlier on this line are added.
  int before = tv->declarer_tricks + part().moves[k].tricks[dcl];
  search_result avg[13];
  for (int i = 0; i < part().card_count; i++) {
    int64_t w = 0, ns = 0, ew = 0, score = 0;
    for (int e = first_deal; e < deals; e++) {
      if (!part().lists[e]) continue;
      int weight = get_deal_result_row(e)->weight;
      // A weight of zero or less counts as 1, which also keeps the divisor below from being zero.
      if (weight <= 0) weight = 1;
      w += weight;
      ns += (int64_t)weight * part().slots[e][i].v[0];
      ew += (int64_t)weight * part().slots[e][i].v[1];
      // The score is averaged deal by deal instead of being taken from the average tricks, since a
      // score need not grow evenly with the tricks.
      score += (int64_t)weight * request_tricks_score(before + part().slots[e][i].v[dcl]);
    }
    memset(&avg[i], 0, sizeof(avg[i]));
    // Averages are kept in hundredths of a trick and rounded. With weights 1 and 3 and results 4
    // and 5, the sum is 19 and the weight 4, giving (1900 + 2) / 4 = 475.
    avg[i].sum_ns = (int32_t)((ns * 100 + w / 2) / w);
    avg[i].sum_ew = (int32_t)((ew * 100 + w / 2) / w);
    avg[i].score = (int32_t)(score / w);
    avg[i].winner = 255;
    if (trace_on()) {
      log_message(LOG_PLAY_GENER, "  - same tree card %s - (up to now %d %d)\n\t", card_text(part().cards[i]),
                  part().moves[k].tricks[0], part().moves[k].tricks[1]);
      for (int e = first_deal; e < deals; e++)
        if (part().lists[e])
          log_message(LOG_PLAY_GENER, "- nr %02d%c %d %d ", e, part().slots[e][i].state == 2 ? 'a' : ' ',
                      part().slots[e][i].v[0], part().slots[e][i].v[1]);
      log_message(LOG_PLAY_GENER, "= sum (%d): %d %d s %d\n", (int)w, avg[i].sum_ns, avg[i].sum_ew, avg[i].score);
    }
  }
  int best = 0;
  for (int i = 1; i < part().card_count; i++)
    if (is_better_result(4, player, 0, part().cards[i], avg[i], part().cards[best], avg[best])) best = i;
  log_message(LOG_PLAY_GENER, "  = best card (%d) %s\n", best, card_text(part().cards[best]));
  for (int e = first_deal; e < deals; e++) {
    if (!part().lists[e]) continue;
    // If the best card is missing in this deal, its filled value is used. A deal with cards worth
    // 6 and 5 then counts 4 for the best card, and both nodes are forced down to 4.
    const merge_slot& b = part().slots[e][best];
    for (selnode* n = part().lists[e]; n; n = n->next) {
      n->done = 1;
      const int8_t* v = present(n->forced) ? n->forced : n->result;
      // Nodes that do no better than the best card keep their values; only higher ones are
      // lowered.
      if (!present(v) || v[side] <= b.v[side]) continue;
      n->forced[0] = b.v[0];
      n->forced[1] = b.v[1];
      // The forced pairs do not reach the nodes above by themselves; this mark makes
      // `recalc_tree_height` evaluate the deal again.
      part().changed[e] = 1;
    }
  }
}

void merge_same_nodes(int deal, int deals, int cand, selnode* list, int k) {
  part().depth++;
  int player = mover(k);
  if (part().depth == part().target) {
    // A list with a correction is passed over, because `select_tree` shifts its value after the
    // choice and the node values alone would not give the list's result.
    if (list && present(list->result) && !list->done && !present(list->correction) &&
        analysing_side(player))
      merge_list(deal, deals, cand, list, k);
  } else if (part().depth < part().target) {
    for (selnode* n = list; n; n = n->next) {
      if (!present(n->result) && !present(n->forced)) break;
      if (!n->child || !present(n->child->result)) continue;
      // `put_card` changes entry k and, on a fourth card, also starts entry k + 1. Both are put
      // back after the recursion so that the next sibling starts from the same position.
      tree_move save[2] = {part().moves[k], part().moves[k + 1 < kMoves ? k + 1 : k]};
      part().path[part().depth] = n->card;
      part().path_mark[part().depth] = n->mark;
      int next = put_card(k, n->card);
      merge_same_nodes(deal, deals, cand, n->child, next);
      part().moves[k] = save[0];
      if (k + 1 < kMoves) part().moves[k + 1] = save[1];
    }
  }
  part().depth--;
}

}  // namespace

void reset_select_tree_counts() {
  // The store starts again from its first node without freeing anything. Node pointers and indices
  // from before the reset must no longer be used, as their nodes will be overwritten. The chunk
  // limit is kept.
  part().chunk = part().node = 0;
  part().room = -1;
  part().deepest = 0;
  part().exhausted = false;
  memset(part().kind, 0, sizeof(part().kind));
  memset(part().changed, 0, sizeof(part().changed));
}

selnode* next_card_node(selnode* head, selnode* cur, int index) {
  // Index 0 answers the head given by the caller; later ones append a node after `cur`. When the
  // store is full the link and the answer are both null, so the list still ends properly.
  if (index == 0) return head;
  if (!cur) return nullptr;
  cur->next = new_selnode();
  return cur->next;
}

selnode* new_selnode() {
  // Answers null once the chunks or the allowed room are used up. The message is logged only the
  // first time, and `exhausted` stays set until the next reset.
  if (part().chunk >= chunk_limit() || part().room == 0) {
    if (!part().exhausted)
      log_message(LOG_PLAY_GENER, "- select_tree_chunks >= MAX (%d), no more nodes\n", chunk_limit());
    part().exhausted = true;
    return nullptr;
  }
  if (!part().chunks[part().chunk])
    part().chunks[part().chunk] = (selnode*)mem_alloc(sizeof(selnode) * kSelnodeChunk, "selnode");
  selnode* n = &part().chunks[part().chunk][part().node];
  // The nodes are taken in order from a large store that has long left the
  // cache: fetching a few lines ahead keeps the search from waiting here.
  if (part().node + 16 < kSelnodeChunk) __builtin_prefetch(n + 16, 1);
  // Clearing is needed on every hand-out, since after a reset the chunk still holds old nodes.
  // Zero also means no result, no child and not done.
  memset(n, 0, sizeof(*n));
  // A room of -1 means no separate allowance, so only a positive count is reduced.
  if (part().room > 0) part().room--;
  if (++part().node == kSelnodeChunk) {
    part().node = 0;
    part().chunk++;
  }
  return n;
}

// Indices start at 1 so that 0 can stand for no node; the first node of the second chunk has index
// `kSelnodeChunk` + 1. The search may stop at the first unallocated chunk because chunks are
// filled in order.
int32_t selnode_index(const selnode* n) {
  if (!n) return 0;
  for (int c = 0; c < kSelnodeChunks && part().chunks[c]; c++)
    if (n >= part().chunks[c] && n < part().chunks[c] + kSelnodeChunk)
      return c * kSelnodeChunk + (int32_t)(n - part().chunks[c]) + 1;
  return 0;
}

selnode* selnode_at(int32_t index) {
  if (index <= 0) return nullptr;
  // Only the chunk is checked, so the index should be one given by `selnode_index` since the last
  // reset.
  int c = (index - 1) / kSelnodeChunk;
  return c < kSelnodeChunks && part().chunks[c] ? &part().chunks[c][(index - 1) % kSelnodeChunk] : nullptr;
}

int selnode_used() { return part().chunk * kSelnodeChunk + part().node; }

// The nodes in store order; a link is the index of the node it points to
// (0 none, else 1 + its place in the copy).
struct select_tree_copy {
  // The `next` and `child` pointers inside these nodes still refer to the store they were copied
  // from. The two index vectors are what count when the copy is adopted.
  std::vector<selnode> nodes;
  std::vector<int32_t> next, child;
};

namespace {
// The nodes a store may still give: its own room, at most what its chunks hold.
int room_of(const decision_tree_part& p) {
  int limit = p.limit > 0 ? p.limit : kSelnodeChunks;
  // What remains is the unused chunks less the nodes taken from the current one. With a limit of
  // 4, chunk 1 and 10 nodes taken from it, that is 3 chunks less 10 nodes.
  int room = p.chunk >= limit ? 0 : (limit - p.chunk) * kSelnodeChunk - p.node;
  return p.room >= 0 && p.room < room ? p.room : room;
}
}  // namespace

void start_select_tree_like(const search_session& decision) {
  reset_select_tree_counts();
  const decision_tree_part* p = static_cast<const decision_tree_part*>(decision.part(PART_DECISION_TREE));
  if (!p) return;
  // This store gets as many nodes as the other has left, so it runs out after the same number of
  // further nodes. The reset must come first, because it clears the room.
  part().room = room_of(*p);
  part().limit = p->limit;
}

// -1 says that a node has already been refused, while 0 says that the store is just full and
// nothing has been lost yet.
int select_tree_room() { return part().exhausted ? -1 : room_of(part()); }

namespace {
// The index of a node of the store, looked up first in the chunk of the
// node that links to it.
int32_t near_index(const selnode* n, int chunk) {
  if (!n) return 0;
  const selnode* c = part().chunks[chunk];
  // Nodes are handed out in sequence, so a link often stays within its chunk. Trying that first
  // spares a scan of the chunks for each link.
  if (n >= c && n < c + kSelnodeChunk) return chunk * kSelnodeChunk + (int32_t)(n - c) + 1;
  return selnode_index(n);
}
}  // namespace

select_tree_copy* copy_select_tree() {
  // The caller owns the copy and must give it to `adopt_select_tree` or `drop_select_tree_copy`,
  // which delete it.
  select_tree_copy* copy = new select_tree_copy;
  int used = selnode_used();
  copy->nodes.reserve((size_t)used);
  copy->next.reserve((size_t)used);
  copy->child.reserve((size_t)used);
  for (int i = 1; i <= used; i++) {
    const selnode* n = selnode_at(i);
    int chunk = (i - 1) / kSelnodeChunk;
    copy->nodes.push_back(*n);
    copy->next.push_back(near_index(n->next, chunk));
    copy->child.push_back(near_index(n->child, chunk));
  }
  return copy;
}

void adopt_select_tree(select_tree_copy* copy, deal_result_row* row) {
  size_t count = copy->nodes.size();
  // Maps an index of the copy to its new node; entry 0 stays null for no link. If the store
  // already holds 100 nodes, node 5 of the copy becomes node 105.
  std::vector<selnode*> at(count + 1, nullptr);
  for (size_t i = 0; i < count; i++) {
    selnode* n = new_selnode();
    // When the store fills up, the remaining entries stay null. Links to those nodes become null,
    // which cuts the tree short but leaves no pointer into the old store.
    if (!n) break;
    *n = copy->nodes[i];
    at[i + 1] = n;
  }
  auto link = [&](int32_t index) { return index > 0 && (size_t)index <= count ? at[(size_t)index] : nullptr; };
  // Linking is a second pass because a node may point to one that is placed after it.
  for (size_t i = 0; i < count && at[i + 1]; i++) {
    at[i + 1]->next = link(copy->next[i]);
    at[i + 1]->child = link(copy->child[i]);
  }
  // The row still holds indices of the copy's numbering, so it must be the row that belongs to
  // this copy and must be converted only once.
  for (result_slot& s : row->slot) s.result.tree_node = selnode_index(link(s.result.tree_node));
  delete copy;
}

void drop_select_tree_copy(select_tree_copy* copy) { delete copy; }
void set_selnode_chunk_limit(int chunks) { part().limit = chunks; }

void release_select_tree_chunks() {
  for (int c = 0; c < kSelnodeChunks; c++) {
    // All node pointers are invalid after this. Clearing the entries makes `selnode_at` answer
    // null for old indices, and the reset makes the next node come from a newly allocated first
    // chunk.
    mem_free(part().chunks[c]);
    part().chunks[c] = nullptr;
  }
  reset_select_tree_counts();
}

void set_select_tree_context(int last_trick, int whole_side) {
  part().last_trick = last_trick;
  part().whole_side = whole_side;
}

bool is_select_tree_move(int trick, int c, int seat) {
  if (trick > 11 || trick > part().last_trick) return false;
  // Before the last recorded trick each position is recorded, and in the last one the lead always
  // is. The tests below concern only the later cards of that trick.
  if (c == 0 || trick < part().last_trick) return true;
  const trick_view* tv = get_trick_view();
  if (part().whole_side) return !(c == 3 && side_of(seat) == side_of(tv->player));
  // Counting from `seat`, none of the first c seats may be the analysed player. With seat 1,
  // player 2 and c = 2, the second step finds seat 2 and the answer is false.
  for (int i = 0; i < c; i++)
    if (((seat + i) & 3) == tv->player) return false;
  return true;
}

int get_tree_deal_kind(int deal) { return deal >= 0 && deal < kMaxDeals ? part().kind[deal] : 0; }
int get_select_tree_depth() { return part().deepest; }
bool tree_deal_changed(int deal) { return deal >= 0 && deal < kMaxDeals && part().changed[deal]; }

trick_pair select_tree(int verify, selnode* list, int k) {
  part().depth++;
  int player = mover(k);
  const trick_view* tv = get_trick_view();
  // `deepest` is recorded only when verifying, and `recalc_tree_height` does nothing while it is
  // 0. A verifying evaluation must therefore come before merging.
  if (part().depth >= part().deepest && verify && analysing_side(player)) part().deepest = part().depth;
  trick_pair best = tp_make(0, 0);
  bool have = false;
  int deal = get_analysis_settings()->deal_index;
  for (selnode* n = list; n; n = n->next) {
    trick_pair v;
    if (present(n->forced)) v = pair_of(n->forced);
    else if (present(n->result)) v = pair_of(n->result);
    else break;
    // A value is recomputed from the child list only above the target depth. A forced pair ends
    // the descent, since the child would bring back the better result that the merge has ruled
    // out.
    if (part().depth < part().target && !present(n->forced) && n->child && present(n->child->result)) {
      tree_move save[2] = {part().moves[k], part().moves[k + 1 < kMoves ? k + 1 : k]};
      // The node stores its seat plus one, so that 0 can mean no seat recorded.
      if (part().moves[k].played == 0 && verify && n->seat && n->seat != part().moves[k].leader + 1) {
        if (deal >= 0 && deal < kMaxDeals) part().kind[deal] = 1;
        log_message(LOG_PLAY_GENER, "- select_tree lead inconsistency\n");
      }
      int next = put_card(k, n->card);
      trick_pair w = select_tree(verify, n->child, next);
      // A changed index means that this card finished a trick, which the child's value does not
      // include. The winner must be read before the saved entries are put back below.
      if (next != k) tp_add(w, side_of(part().moves[k].winner), 1);
      if (!verify) {
        // Writing the value back lets the next pass, with a target one lower, use this node's
        // result without descending again.
        n->result[0] = w.ns;
        n->result[1] = w.ew;
      } else if (w.ns != v.ns || w.ew != v.ew) {
        if (deal >= 0 && deal < kMaxDeals) part().kind[deal] = 2;
        log_message(LOG_PLAY_GENER, "- select_tree result inconsistency tr %d me %c card %s\n",
                    tv->trick, seat_letter(player), card_text(n->card));
      }
      v = w;
      part().moves[k] = save[0];
      if (k + 1 < kMoves) part().moves[k + 1] = save[1];
    }
    if (!have || is_less_for_side(player, v, best)) best = v;
    have = true;
  }
  if (have && list) {
    // The correction on the head applies to the list as a whole, after the choice. It moves tricks
    // between the sides and keeps their sum: with a correction of 1 and 0, 5 and 3 become 6 and 2.
    int8_t c0 = list->correction[0], c1 = list->correction[1];
    best.ns = (int8_t)(best.ns + c0 - c1);
    best.ew = (int8_t)(best.ew - c0 + c1);
  }
  part().depth--;
  return best;
}

void recalc_deal_results(int deal, int verify) {
  deal_result_row* row = get_deal_result_row(deal);
  int saved_target = part().target;
  // Verifying must recompute the whole tree. A target of 53 is beyond the 52 cards of a deal, so
  // no list is cut off.
  if (verify) part().target = 53;
  for (int c = 0; c < 13; c++) {
    if (!candidate(c)) continue;
    selnode* root = deal_tree(deal, c);
    if (!root) continue;
    trick_pair v;
    eval_candidate(c, root, verify, &v);
    search_result& r = row->slot[c].result;
    // Without verifying, the sums are replaced but the score is not; `recalc_tree_height` sets it
    // at the end. When verifying, a difference only marks the deal and the row stays as it was.
    if (!verify) {
      r.sum_ns = v.ns;
      r.sum_ew = v.ew;
    } else if (r.sum_ns != v.ns || r.sum_ew != v.ew) {
      if (deal >= 0 && deal < kMaxDeals) part().kind[deal] = 2;
      log_message(LOG_PLAY_GENER, "- recalc result inconsistency\n");
    }
  }
  part().target = saved_target;
}

int recalc_tree_height(int m, int n) {
  if (!part().deepest) return 0;
  int deals = m < n ? m : n;
  if (deals > kMaxDeals) deals = kMaxDeals;
  const possible_cards* pc = get_possible_cards();
  // Kept only so that the trace can name the cards whose results changed.
  int first_results[kMaxDeals][13][2];
  for (int d = 0; d < deals; d++) {
    part().changed[d] = 0;
    for (int c = 0; c < 13; c++) {
      const search_result& r = get_deal_result_row(d)->slot[c].result;
      first_results[d][c][0] = r.sum_ns;
      first_results[d][c][1] = r.sum_ew;
    }
  }
  byte merged[kMaxDeals] = {0};
  // The target runs from the deepest list up to the first. Each pass relies on the previous one
  // having written the merged values into the node results at the new target depth.
  for (part().target = part().deepest; part().target >= 1; part().target--) {
    log_message(LOG_PLAY_GENER, "-- recalc_tree_height - target %d\n", part().target);
    for (int c = 0; c < 13; c++) {
      const possible_card_entry* e = candidate(c);
      if (!e || !e->tree_wish) continue;
      // With more than eight deals, deal 0 is not taken as a first deal. As `merge_list` looks
      // only at later deals, it then takes no part in the merging.
      for (int d = deals > 8 ? 1 : 0; d < deals; d++) {
        selnode* root = deal_tree(d, c);
        if (!root) continue;
        start_select_tree_moves();
        int k = put_card(0, pc->entry[c].card);
        part().depth = 0;
        merge_same_nodes(d, deals, c, root, k);
      }
    }
    for (int d = 0; d < deals; d++)
      if (part().changed[d]) {
        // Evaluation waits until all candidates and deals have been merged at this depth, so each
        // changed deal is evaluated once per pass.
        recalc_deal_results(d, 0);
        part().changed[d] = 0;
        merged[d] = 1;
      }
  }
  part().target = 53;
  const trick_view* tv = get_trick_view();
  int dcl = side_of(tv->declarer);
  int changed = 0;
  for (int d = 0; d < deals; d++) {
    deal_result_row* row = get_deal_result_row(d);
    for (int c = 0; c < 13; c++)
      if (row->slot[c].copy_mark >= 10) {
        int k = row->slot[c].copy_mark - 10;
        if (k >= 0 && k < 13) {
          row->slot[c].result.sum_ns = row->slot[k].result.sum_ns;
          row->slot[c].result.sum_ew = row->slot[k].result.sum_ew;
        }
      }
    if (!merged[d]) continue;
    part().changed[d] = 1;
    changed++;
    log_message(LOG_PLAY_GENER, "--- changed results of deal %d ", d);
    for (int c = 0; c < 13; c++) {
      search_result& r = row->slot[c].result;
      if (!candidate(c)) continue;
      // The sums count only from the current trick on, so the tricks the declarer already has are
      // added before scoring.
      int tricks = tv->declarer_tricks + (dcl ? r.sum_ew : r.sum_ns);
      r.score = request_tricks_score(tricks);
      if (r.sum_ns != first_results[d][c][0] || r.sum_ew != first_results[d][c][1])
        log_message(LOG_PLAY_GENER, "(%s) ", card_text(pc->entry[c].card));
    }
    log_message(LOG_PLAY_GENER, " ---\n");
    log_deal_tricks(d, 0);
  }
  return changed;
}

void correct_equal_card_results(int deal, int r_side) {
  const trick_view* tv = get_trick_view();
  const possible_cards* pc = get_possible_cards();
  deal_result_row* row = get_deal_result_row(deal);
  int player = tv->player, partner = partner_of(player);
  int side = side_of(player);
  int played = tv->played;
  int group_suit = -1, ref = -1;
  bool pa_all_higher = false, disc_long = false, cannot_win = false, cheaper = false;
  const suit_state* s = nullptr;
  // Positions run from high cards to low ones, so a smaller number is a higher card. A void gives
  // 15, which compares as lower than any card held.
  auto top_pos = [&](int seat) { return s->hold[seat].count ? s->lists[s->hold[seat].first] : 15; };
  auto low_pos = [&](int seat) {
    return s->hold[seat].count ? s->lists[s->hold[seat].first + s->hold[seat].count - 1] : 15;
  };
  auto cheaper_test = [&](int i) {
    int card = pc->entry[i].card;
    int rank = card_rank(card);
    // Looks for a card that takes the trick in third or fourth seat without being the player's
    // highest, and that the last player cannot beat. The partner must also be void, hold only
    // lower cards, or hold a card above the player's top while the player has exactly two.
    if (pc->entry[i].equal_mark == 2 || played < 2 || tv->winning_suit != tv->led_suit) return false;
    if (card_suit(card) != tv->led_suit || rank <= tv->winning_rank) return false;
    int pos = s->pos_of_rank[rank];
    if (pos == top_pos(player)) return false;
    if (played == 2 && top_pos(next_seat(player)) < pos) return false;
    int ca = s->hold[partner].count;
    return ca == 0 || top_pos(partner) > pos || (top_pos(partner) < top_pos(player) && s->hold[player].count == 2);
  };
  // Walks the slots from the last to the first and compares each card with the one before it in
  // the walk. The cards of a suit must lie in adjacent slots, as a change of suit starts a new
  // group.
  for (int i = 12; i >= 0; i--) {
    if (pc->entry[i].card == 255) continue;
    int card = pc->entry[i].card;
    int suit = card_suit(card);
    if (suit != group_suit) {
      group_suit = suit;
      // Algorithm r keeps its suits in the suit memory by trick and position.
      s = r_side ? get_q_suit_state(get_q_suit_index(suit, tv->trick, played))
                 : get_psuit_suit_state(peek_psuit(suit));
      ref = -1;
      if (!s) continue;
      int cp = s->hold[player].count, ca = s->hold[partner].count;
      int tp = top_pos(player);
      // The partner's lowest card is above the player's highest. Ruffing is excepted, because
      // there the trump itself can win the trick.
      pa_all_higher = ca > 0 && low_pos(partner) < tp &&
                      !(suit == tv->trump && suit != tv->led_suit && played > 0);
      disc_long = played > 0 && suit != tv->led_suit && suit != tv->trump && cp >= ca;
      cannot_win = false;
      if (!pa_all_higher && (played == 0 || suit == tv->led_suit)) {
        int top_rank = tp < 15 ? s->rank_at[tp] : -1;
        // The trick is out of reach if it has been ruffed or if the player's highest card is below
        // the winning one.
        if (played > 0 && (tv->winning_suit != tv->led_suit || top_rank < tv->winning_rank)) {
          cannot_win = true;
        } else {
          for (int j = 0, seat = next_seat(player); j < 3 - played; j++, seat = next_seat(seat))
            if (s->hold[seat].count && low_pos(seat) < tp) cannot_win = true;
        }
        // If the partner has at least two cards and the highest of them is above the player's
        // lowest, the choice of card may still matter between the two hands, so the reason is
        // dropped.
        if (cannot_win && ca >= 2 && !(top_pos(partner) > low_pos(player))) cannot_win = false;
      }
      cheaper = false;
      if (cheaper_test(i)) cheaper = true;
      ref = i;
      continue;
    }
    if (!s || ref < 0) continue;
    bool passed = false;
    // The first card to pass the test is not compared with the one before it, which did not pass.
    // It becomes the reference for the cards that follow.
    if (!cheaper && cheaper_test(i)) cheaper = passed = true;
    if ((pa_all_higher || disc_long || cannot_win || cheaper) && !passed) {
      search_result& r = row->slot[i].result;
      const search_result& b = row->slot[ref].result;
      int mine = side ? r.sum_ew : r.sum_ns, theirs = side ? b.sum_ew : b.sum_ns;
      // Only a result better for the player's side is lowered. The reference may itself have been
      // corrected, so results of 5, 6 and 7 along the walk all become 5 while a reason holds.
      if (mine > theirs) {
        const char* why = cheaper ? "cheaper win" : cannot_win ? "cannot win"
                          : disc_long ? "discard from long" : pa_all_higher ? "pa all higher" : "???";
        log_message(LOG_PLAY_GENER, "#! correcting %s from %d to %d (%s)\n", card_text(card), mine, theirs,
                    why);
        r.sum_ns = b.sum_ns;
        r.sum_ew = b.sum_ew;
        // The mark is the reference slot plus 10, so 13 refers to slot 3. It keeps `deal_tree`
        // from using this slot's own tree from now on.
        row->slot[i].copy_mark = ref + 10;
      }
    }
    ref = i;
  }
}

void log_select_tree(int depth, const selnode* list) {
  for (const selnode* n = list; n; n = n->next) {
    // The first node continues the line of its parent, so a line of play reads across;
    // alternatives start new lines, indented by depth.
    if (n != list) {
      log_message(LOG_PLAY_GENER, "\n\t\t");
      for (int i = 0; i < depth; i++) log_message(LOG_PLAY_GENER, "  ");
    }
    if (!present(n->result)) {
      log_message(LOG_PLAY_GENER, " --- ");
      continue;
    }
    if (n->seat) log_message(LOG_PLAY_GENER, " %c", seat_letter(n->seat - 1));
    log_message(LOG_PLAY_GENER, "%s%c %d %d ", card_text(n->card), n->mark ? '.' : '&', n->result[0],
                n->result[1]);
    if (present(n->correction)) log_message(LOG_PLAY_GENER, "(c %d %d) ", n->correction[0], n->correction[1]);
    if (present(n->forced)) log_message(LOG_PLAY_GENER, "(b %d %d) ", n->forced[0], n->forced[1]);
    if (n->child) log_select_tree(depth + 1, n->child);
  }
}

void log_deal_tricks(int deal, int unlikely) {
  if (!trace_on()) return;
  if (unlikely) {
    log_message(LOG_PLAY_GENER, "unlikely hand (dcl should have cashed)!\n");
    return;
  }
  const deal_result_row* row = get_deal_result_row(deal);
  const possible_cards* pc = get_possible_cards();
  log_message(LOG_PLAY_GENER, "- prob deal %d (alg %d, tc %ld) - tricks:\n", row->weight, row->analysed,
              (long)row->work_count);
  for (int c = 0; c < 13; c++) {
    const possible_card_entry& e = pc->entry[c];
    if (e.card == 255) continue;
    const result_slot& s = row->slot[c];
    char kind[24];
    // Shows where the result came from: another slot, the deal's own trees with their kind, or a
    // smaller copy mark printed as it is.
    if (s.copy_mark >= 10) snprintf(kind, sizeof(kind), "ref->%d", s.copy_mark - 10);
    else if (s.copy_mark == 0) snprintf(kind, sizeof(kind), "%s", kRowKinds[get_tree_deal_kind(deal) % 3]);
    else snprintf(kind, sizeof(kind), "r?-%d", s.copy_mark);
    log_message(LOG_PLAY_GENER, "   %s %s %s ", card_text(e.card), kind, format_search_result(s.result));
    if (e.equal_mark) log_message(LOG_PLAY_GENER, " (equiv) ");
    else log_select_tree(0, selnode_at(s.result.tree_node));
    log_message(LOG_PLAY_GENER, "\n");
  }
  log_message(LOG_PLAY_GENER, "\tcount tr %d m %d tick %lu (al %lu)\n", get_trick_view()->trick,
              get_trick_view()->player, (unsigned long)search_state().work_count,
              (unsigned long)search_state().alpha_work_count);
}
