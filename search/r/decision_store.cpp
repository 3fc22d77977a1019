// Decision store: block memory, decision depth, recorded results, the two
// ways of turning results into choices, card scores, clearing and the log.
#include "search/r/decision_store.h"
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_trace.h"
#include "search/r/ds_internal.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {


// Results kept per card and deal while scoring.
struct deal_calc {
  // Weight of the deal. It comes from the deal's result row, or is copied along with a supplied
  // result, so that the averages of two cards use the same weights.
  uint16_t weight;
  uint16_t supplied;   // 1: taken from another card's result in that deal
  trick_pair result;
  // Set once the cell holds a result, own or supplied. After the second step of
  // ds_calc_card_scores it is 1 for each scored card in each marked deal.
  byte have;
};

// This file's part of the search session.
struct decision_store_part {
  ds_store_state ds;
  // The row stride is calc_capacity and not the current number of deals, so the cell of card k in
  // deal d is k * calc_capacity + d.
  deal_calc* calc = nullptr;      // 13 rows of calc_capacity deals
  // One flag per deal: 1 when at least one card had a usable result there. The scoring loops skip
  // the other deals.
  uint16_t* have_deal = nullptr;
  int calc_capacity = 0;
  // Capacity of the first block list. release() leaves it alone, so a size set beforehand still
  // holds after a reset.
  int list_start = kDsMaxBlocks;
  ~decision_store_part() { release(); }
  // Frees every block and table: the store is as new.
  void release() {
    // Entries, card nodes and results live inside these blocks and go with them. Side tables made
    // by ds_alloc_recorded are in the same list.
    for (int i = 0; i < ds.free_count; i++) mem_free(ds.free_list[i]);
    mem_free(ds.ms_tab);
    mem_free(ds.fh_tab);
    mem_free(ds.free_list);
    mem_free(calc);
    mem_free(have_deal);
    // A fresh state also drops the horizon, the last trick and the depth, so set_ds_horizon has to
    // be called again before decisions are allowed.
    ds = ds_store_state();
    calc = nullptr;
    have_deal = nullptr;
    calc_capacity = 0;
  }
};
decision_store_part& part() { return session_part<decision_store_part>(PART_DECISION_STORE); }

// The old contents are dropped, not copied, because the scoring clears both tables before it fills
// them. The capacity grows here and shrinks in release() alone.
void grow_calc_tables(int deals) {
  if (deals <= part().calc_capacity) return;
  if (part().calc) mem_free(part().calc);
  if (part().have_deal) mem_free(part().have_deal);
  part().calc_capacity = deals;
  part().calc = (deal_calc*)mem_alloc(sizeof(deal_calc) * 13 * (size_t)deals, "ds_deal_calc_tab");
  part().have_deal = (uint16_t*)mem_alloc(sizeof(uint16_t) * (size_t)deals, "ds_have_deal_results");
}

// Notes a heap block for later freeing. A full list doubles: with a first size of 2 it holds 2,
// then 4, then 8 pointers, and the old pointers are copied before the old list is freed.
void record_block(void* block) {
  if (part().ds.free_count >= part().ds.free_capacity) {
    int capacity = part().ds.free_capacity ? part().ds.free_capacity * 2 : part().list_start;
    void** list = (void**)mem_alloc(sizeof(void*) * (size_t)capacity, "ds_free_list");
    if (part().ds.free_list) {
      memcpy(list, part().ds.free_list, sizeof(void*) * (size_t)part().ds.free_count);
      mem_free(part().ds.free_list);
    }
    part().ds.free_list = list;
    part().ds.free_capacity = capacity;
  }
  part().ds.free_list[part().ds.free_count++] = block;
}

int current_deal() { return get_analysis_settings()->deal_index; }
int current_run() { return get_analysis_settings()->r_run; }

bool both_zero(const trick_pair& p) { return p.ns == 0 && p.ew == 0; }

ds_card_node* find_card_node(ds_entry* e, int card) {
  for (ds_card_node* n = e->cards; n; n = n->next)
    if (n->card == card) return n;
  return nullptr;
}

// Runs outside 0..15 leave no flag, and earlier_choices then finds no scored choices for them.
void set_run_flag(ds_entry* e) {
  int run = current_run();
  if (run >= 0 && run < kDsRuns) e->run_flag[run] = 1;
}

// Appends the result unless this deal and run already gave the same counts.
ds_result* append_result(ds_card_node* node, trick_pair result) {
  int deal = current_deal(), run = current_run();
  // link ends on the next field of the last result, or on first when the node is empty, so the new
  // result goes to the tail and the order of reporting is kept. The unscored count relies on
  // results of one deal standing together.
  ds_result** link = &node->first;
  for (ds_result* r = node->first; r; r = r->next) {
    // A different count for the same deal and run is kept as a further result; scoring later takes
    // the worst of them for the seat's side. A repeated one answers null, just as a failed
    // allocation does.
    if (r->deal == deal && r->run == run && r->result.ns == result.ns &&
        r->result.ew == result.ew)
      return nullptr;
    link = &r->next;
  }
  ds_result* r = (ds_result*)ds_alloc(sizeof(ds_result));
  if (!r) return nullptr;
  r->deal = (uint16_t)deal;
  r->run = (uint16_t)run;
  r->result = result;
  *link = r;
  part().ds.results++;
  return r;
}

int count_cards(const ds_entry* e) {
  int n = 0;
  for (const ds_card_node* c = e->cards; c; c = c->next) n++;
  return n;
}

// Gives each suit a bonus or malus that is used when the cards are sorted by score. Without a
// useful trump suit, long suits gain; otherwise trumps gain and side suits with length to run
// lose.
void fill_mods(const ds_fh_entry* fh, int trick, int16_t mod[4]) {
  int trump = get_trick_view()->trump;
  const main_suit_pattern* tp = trump < 4 ? &fh->pattern[trump] : nullptr;
  for (int s = 0; s < 4; s++) mod[s] = 0;
  auto partner_count = [](const main_suit_pattern& p) { return p.ours - p.own; };
  // Tells which hand holds more of the suit: 0 the seat, 1 its partner, -1 when both hold the same
  // number.
  auto longer_hand = [&](const main_suit_pattern& p) {
    int own = p.own, pa = partner_count(p);
    return own > pa ? 0 : pa > own ? 1 : -1;
  };
  // Trumps do not count when there are none, when the opponents have none left, when we hold no
  // more than they do, or when their single trump is the highest one.
  bool plain = !tp || tp->opps == 0 || tp->ours <= tp->opps ||
               (tp->opps == 1 && tp->holder[0] == 2);
  for (int s = 0; s < 4; s++) {
    const main_suit_pattern& p = fh->pattern[s];
    int L = p.own > partner_count(p) ? p.own : partner_count(p);
    int o = p.opps;
    // Rounds set against the opponents' cards: 2 cards give 2, 3 give 2, 5 give 3 and 6 give 4.
    int r = o <= 2 ? o : o / 2 + 1;
    if (plain) {
      // With 6 cards in the longer hand against 5, r is 3 and the suit gets 10 * (6 - 3) = 30. The
      // value turns negative when the longer hand is shorter than r.
      if (s != trump && p.own > 0) mod[s] = (int16_t)(10 * (L - r));
    } else if (s == trump) {
      mod[s] = 100;
    } else if (p.own > 0 && L - r > 0) {
      // The malus is -100 when the side suit and the trumps are longer in opposite hands, and -50
      // when they are longer in the same hand or either is evenly split.
      int a = longer_hand(p), b = longer_hand(*tp);
      mod[s] = (int16_t)(a >= 0 && b >= 0 && a != b ? -100 : -50);
    }
  }
  // The adjustment fades as the play goes on: 100 stays 100 at trick 1, becomes 50 at trick 6 and
  // 0 at trick 11.
  for (int s = 0; s < 4; s++) mod[s] = (int16_t)(mod[s] * (11 - trick) / 10);
}

// Card 255 and hint 999 mark an empty place. Zero would not do, since hint 0 stands for the best
// card.
void reset_calc(ds_calc_tab* c, int run) {
  memset(c, 0, sizeof(*c));
  c->run = (int16_t)run;
  for (int i = 0; i < 13; i++) {
    c->card[i] = 255;
    c->h[i] = 999;
  }
}

// Rounds halves away from zero: 7 / 2 gives 4 and -7 / 2 gives -4. The divisor must be positive;
// the callers have already checked that it is at least 11.
int64_t rounded_div(int64_t sum, int64_t w) {
  return sum >= 0 ? (sum + w / 2) / w : (sum - w / 2) / w;
}

}  // namespace

ds_store_state& ds_state() { return part().ds; }

size_t ds_alloc_alignment() { return sizeof(void*) >= 8 ? 8 : 4; }

// Hands out memory by moving an offset forward in the current block. Single pieces are never given
// back; they go when the whole store is cleared or released.
void* ds_alloc(size_t n) {
  if (n == 0) {
    // A full offset makes the next request of any size start a new block.
    part().ds.used = kDsBlockSize;
    return nullptr;
  }
  size_t a = ds_alloc_alignment();
  // With alignment 8 a request of 13 bytes takes (13 + 7) / 8 * 8 = 16, which keeps the next piece
  // aligned too.
  n = (n + a - 1) / a * a;
  // The rest of the old block stays unused, but the block is already in the free list and is
  // released with the others.
  if (part().ds.used + n > (size_t)kDsBlockSize) {
    if (n > (size_t)kDsBlockSize) {
      search_fault("** ds_alloc - request too large %d **\n", (int)n);
      return nullptr;
    }
    part().ds.block = (char*)mem_alloc(kDsBlockSize, "ds_block");
    part().ds.used = 0;
    part().ds.blocks++;
    record_block(part().ds.block);
  }
  void* p = part().ds.block + part().ds.used;
  part().ds.used += (int)n;
  return p;
}

// Starts a new measurement of the greatest depth. The current depth is left as it is, so enter and
// leave calls must be balanced around it.
void set_ds_horizon(int horizon, int last_trick) {
  part().ds.horizon = horizon;
  part().ds.last_trick = last_trick;
  part().ds.max_depth = 0;
}

// This is the deepest nesting reached since set_ds_horizon, not a running total: enter, leave,
// enter answers 1.
int get_ds_decision_count() { return part().ds.max_depth; }

void enter_ds_decision() {
  int old = part().ds.depth++;
  if (old >= part().ds.max_depth) part().ds.max_depth = part().ds.depth;
}

// A leave at depth 0 has no effect, so the depth cannot become negative.
void leave_ds_decision() {
  if (part().ds.depth > 0) part().ds.depth--;
}

// A horizon of 2 lets decisions be made at depths 0 and 1; at depth 2 the answer is false.
bool ds_may_decide(int trick) { return trick <= part().ds.last_trick && part().ds.depth < part().ds.horizon; }

ds_result* ds_add_result(int card, trick_pair result, ds_entry* entry) {
  if (!entry) return nullptr;
  ds_card_node* node = find_card_node(entry, card);
  if (!node) {
    // An unknown card gets a node at the end of the list. The order of first report matters later,
    // because the unscored choices keep it for cards with equal counts.
    node = (ds_card_node*)ds_alloc(sizeof(ds_card_node));
    if (!node) return nullptr;
    node->card = card;
    node->first = nullptr;
    node->next = nullptr;
    ds_card_node** link = &entry->cards;
    while (*link) link = &(*link)->next;
    *link = node;
    part().ds.card_nodes++;
  }
  return append_result(node, result);
}

static ds_result* report(const char* name, int seat, ds_entry* entry, int card,
                         trick_pair result, int trace) {
  if (trace && is_log_channel_on(LOG_PLAY_GENER))
    log_message(LOG_PLAY_GENER, "%s->%s (%lx) me %c card %s res %s\n", get_trace_indent(), name,
                (unsigned long)(uintptr_t)entry, seat_letter(seat), card_text(card),
                format_trick_move(result));
  if (!entry) return nullptr;
  // While decisions are being identified, a side entry may take in new cards. In the other cases
  // the card must already have a node, so a stray card neither widens the choice nor sets the run
  // flag.
  if (entry->kind == DS_SIDE_ENTRY && get_analysis_settings()->store_mode == 3) {
    set_run_flag(entry);
    return ds_add_result(card, result, entry);
  }
  ds_card_node* node = find_card_node(entry, card);
  if (!node) return nullptr;
  set_run_flag(entry);
  return append_result(node, result);
}

ds_result* ds_report_ms_results(int seat, ds_side_entry* entry, int card, trick_pair result,
                                int trace) {
  return report("ds_report_ms_results", seat, entry ? &entry->e : nullptr, card, result, trace);
}

ds_result* ds_report_fh_results(int seat, ds_fh_entry* entry, int card, trick_pair result,
                                int trace) {
  return report("ds_report_fh_results", seat, entry ? &entry->e : nullptr, card, result, trace);
}

// Ranks the cards by the number of deals in which the run gave them a result and keeps those tried
// often enough. It looks at how often a card was chosen, not at how many tricks it made.
int ds_get_unscored_choices(int run, ds_entry* entry, int* cards, int* hints) {
  if (!entry) return 0;
  int card[13], count[13];
  bool current[13];
  int n = 0;
  bool have_current = false;
  int deal = current_deal();
  for (ds_card_node* c = entry->cards; c && n < 13; c = c->next, n++) {
    card[n] = c->card;
    count[n] = 0;
    current[n] = false;
    int last = -1;
    for (ds_result* r = c->first; r; r = r->next) {
      // A result of 0 for both sides counts as no result here and in the scoring.
      if (r->run != run || both_zero(r->result)) continue;
      // Several results of one deal count once as long as they stand together: deals 3, 3, 5 give
      // a count of 2.
      if (r->deal != last) count[n]++;
      last = r->deal;
      if (r->deal == deal) current[n] = true;
    }
    if (current[n]) have_current = true;
  }
  // The run must have a result for the deal now being analysed, from at least one of the cards,
  // and there must be two cards to choose from.
  if (!have_current || n < 2) return 0;
  // Neighbours are swapped on a strictly higher count, so equal cards stay in the order first
  // reported. The three arrays move together because they share an index.
  for (int pass = 0; pass < n; pass++)
    for (int i = 0; i + 1 < n; i++)
      if (count[i + 1] > count[i]) {
        int t = count[i]; count[i] = count[i + 1]; count[i + 1] = t;
        t = card[i]; card[i] = card[i + 1]; card[i + 1] = t;
        bool b = current[i]; current[i] = current[i + 1]; current[i + 1] = b;
      }
  int top = count[0];
  if (top < 10) return 0;
  int k = 0;
  cards[k] = card[0];
  hints[k++] = 0;
  for (int i = 1; i < n; i++) {
    // With two cards the second needs a quarter of the top count, with more cards an eighth. For a
    // top count of 40 that is 10 or 5 deals. The counts are sorted, so the first card that falls
    // short ends the search.
    int need = n == 2 ? count[i] * 4 : count[i] * 8;
    if (need < top) break;
    cards[k] = card[i];
    // For a top count of 40, a count of 20 gives hint 0, 10 gives hint 1 and 5 gives hint 2.
    hints[k++] = count[i] * 2 >= top ? 0 : count[i] * 4 >= top ? 1 : 2;
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 4) {
    log_message(LOG_PLAY_IDEA, "%s-ds-get-unscored-choices nr=%d", get_trace_indent(), k);
    for (int i = 0; i < k; i++)
      log_message(LOG_PLAY_IDEA, " %s(n%d%s)", card_text(card[i]), count[i],
                  current[i] ? "*" : "");
    log_message(LOG_PLAY_IDEA, "\n");
  }
  return k;
}

int ds_get_scored_choices(int run, int trick, ds_entry* entry, int* cards, int* hints) {
  if (!entry) return 0;
  // The score table serves one run at a time. Asking for the same run again reuses it, even if
  // results were added meanwhile; another run overwrites it.
  if (!entry->calc || entry->calc->run != run) {
    if (!entry->calc) {
      entry->calc = (ds_calc_tab*)ds_alloc(sizeof(ds_calc_tab));
      if (!entry->calc) return 0;
      reset_calc(entry->calc, run);
    }
    ds_calc_card_scores(entry->seat, trick, entry, run);
  }
  const ds_calc_tab* c = entry->calc;
  int k = 0;
  for (int i = 0; i < c->count && i < 13; i++) {
    // Skips places that were never filled and cards rejected against the best one. After too few
    // deals count is 0 and the answer is 0 choices.
    if (c->card[i] == 255 || c->h[i] == 999) continue;
    cards[k] = c->card[i];
    hints[k++] = c->h[i];
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 4) {
    log_message(LOG_PLAY_IDEA, "%s-ds-get-scored-choices nr=%d", get_trace_indent(), k);
    log_message(LOG_PLAY_IDEA, " #d=%d ", c->deals);
    for (int i = 0; i < k; i++)
      log_message(LOG_PLAY_IDEA, " %s(h%d)", card_text(cards[i]), hints[i]);
    log_message(LOG_PLAY_IDEA, "\n");
  }
  return k;
}

void ds_calc_card_scores(int seat, int trick, ds_entry* entry, int run) {
  if (!entry) return;
  if (!entry->calc) {
    entry->calc = (ds_calc_tab*)ds_alloc(sizeof(ds_calc_tab));
    if (!entry->calc) return;
  }
  ds_calc_tab* tab = entry->calc;
  // Done before the early returns, so a run with too little data leaves an empty table marked with
  // that run, and the next request for it does not score again.
  reset_calc(tab, run);
  int deals = get_analysis_settings()->deals;
  if (deals < 1) return;
  grow_calc_tables(deals);
  const trick_view* view = get_trick_view();
  int side = seat & 1;
  int dside = view->declaring_side & 1;

  // 1. Per card and deal the result worst for the seat's side.
  int card[13];
  int n = 0;
  memset(part().have_deal, 0, sizeof(uint16_t) * (size_t)deals);
  // Clears the whole capacity, since leftovers of an earlier entry would otherwise pass for
  // results through their have flags.
  memset(part().calc, 0, sizeof(deal_calc) * 13 * (size_t)part().calc_capacity);
  for (ds_card_node* c = entry->cards; c && n < 13; c = c->next, n++) {
    card[n] = c->card;
    deal_calc* row = part().calc + (size_t)n * part().calc_capacity;
    for (ds_result* r = c->first; r; r = r->next) {
      // Deal numbers beyond the present number of deals are ignored, as they would run into the
      // next card's row.
      if (r->run != run || both_zero(r->result) || r->deal >= deals) continue;
      deal_calc& d = row[r->deal];
      if (!d.have || tp_get(r->result, side) < tp_get(d.result, side)) {
        d.result = r->result;
        d.have = 1;
        d.weight = get_deal_result_row(r->deal)->weight;
      }
      part().have_deal[r->deal] = 1;
    }
  }
  // 2. A card without a result in a deal gets the lowest one, a trick worse.
  int marked = 0;
  for (int d = 0; d < deals; d++) {
    if (!part().have_deal[d]) continue;
    marked++;
    int low = -1;
    trick_pair worst = tp_make(0, 0);
    uint16_t weight = 0;
    for (int k = 0; k < n; k++) {
      const deal_calc& x = part().calc[(size_t)k * part().calc_capacity + d];
      if (x.have && (low < 0 || tp_get(x.result, side) < low)) {
        low = tp_get(x.result, side);
        worst = x.result;
        weight = x.weight;
      }
    }
    // If the worst result for the seat's side is 5 against 8, a card without a result gets 4
    // against 9. At 0 tricks there is nothing to take away and the worst result is used unchanged.
    if (low > 0) {
      tp_add(worst, side, -1);
      tp_add(worst, side ^ 1, 1);
    }
    for (int k = 0; k < n; k++) {
      deal_calc& x = part().calc[(size_t)k * part().calc_capacity + d];
      if (x.have) continue;
      x.result = worst;
      x.weight = weight;
      x.supplied = 1;
      x.have = 1;
    }
  }
  // 3. Enough cards and deals to score.
  if (n < 2 || marked < 10) return;
  tab->deals = marked;
  tab->count = (int16_t)n;

  // 4. Suit adjustments of a full hand.
  if (entry->kind == DS_FULLHAND_ENTRY && n > 2)
    fill_mods((const ds_fh_entry*)entry, trick, tab->mod);

  // 5. Average score and tricks per card.
  int base = tp_get(entry->side_tricks, dside) + get_r_declarer_tricks();
  int sc[13], tr[13], order[13];
  for (int k = 0; k < n; k++) {
    int64_t w_sum = 0, s_sum = 0, t_sum = 0;
    for (int d = 0; d < deals; d++) {
      if (!part().have_deal[d]) continue;
      const deal_calc& x = part().calc[(size_t)k * part().calc_capacity + d];
      // The stored result covers the rest of the deal, so the tricks won earlier are added: 5 in
      // the result, 2 before the decision and 3 before the analysis make 10. The score depends on
      // this total.
      int tricks = tp_get(x.result, dside) + base;
      w_sum += x.weight;
      s_sum += (int64_t)x.weight * request_tricks_score(tricks);
      // Average tricks are kept in hundredths: 9 and 10 tricks at equal weight give 950.
      t_sum += (int64_t)x.weight * 100 * tricks;
    }
    // With so little weight an average means nothing; the fixed low score also avoids a division
    // by zero.
    if (w_sum < 11) {
      sc[k] = -4000;
      tr[k] = 0;
    } else {
      sc[k] = (int)rounded_div(s_sum, w_sum);
      tr[k] = (int)rounded_div(t_sum, w_sum);
    }
    order[k] = k;
  }

  // 6. Best first for the declaring side (lowest first for the other side).
  bool high_first = side == dside;
  // The suit adjustment affects the order alone; the table stores the plain average score.
  auto value = [&](int k) { return sc[k] + tab->mod[card_suit(card[k])]; };
  for (int pass = 0; pass < n; pass++)
    for (int i = 0; i + 1 < n; i++) {
      int a = order[i], b = order[i + 1];
      int va = value(a), vb = value(b);
      // Ten points settle close cases within a suit. At equal scores the higher card comes first
      // for the declaring side and the lower card first for the other side.
      if (card_suit(card[a]) == card_suit(card[b])) vb += card[b] > card[a] ? 10 : -10;
      if (high_first ? vb > va : vb < va) {
        order[i] = b;
        order[i + 1] = a;
      }
    }
  for (int i = 0; i < n; i++) {
    int k = order[i];
    tab->card[i] = (int16_t)card[k];
    tab->sc[i] = (int16_t)sc[k];
    tab->tr[i] = (int16_t)tr[k];
    // A provisional hint; the comparison with the best card below can still turn it into 999.
    tab->h[i] = 1;
  }
  tab->h[0] = 0;

  // 7. A main-suit decision keeps the first card of each suit.
  if (entry->kind == DS_SIDE_ENTRY)
    for (int i = 1; i < n; i++)
      for (int j = 0; j < i; j++)
        if (card_suit(tab->card[j]) == card_suit(tab->card[i])) tab->h[i] = 999;

  // 8. Every other card against the best.
  int limit = 35 - marked / 2;
  // The tolerance, in hundredths of a trick, tightens with more deals: 10 deals allow 30, 20 allow
  // 25, and from 50 on it stays at 10.
  if (limit < 10) limit = 10;
  int best = order[0];
  for (int i = 1; i < n; i++) {
    int k = order[i];
    int64_t w_sum = 0, td = 0, pv = 0, tv = 0;
    for (int d = 0; d < deals; d++) {
      if (!part().have_deal[d]) continue;
      const deal_calc& x = part().calc[(size_t)k * part().calc_capacity + d];
      const deal_calc& b = part().calc[(size_t)best * part().calc_capacity + d];
      // Positive where the best card gives the declaring side more tricks than this one. td adds
      // these differences with their sign, pv adds the deals where this card gives more, and tv
      // adds the sizes of both kinds.
      int64_t diff = (int64_t)x.weight * 100 *
                     (tp_get(b.result, dside) - tp_get(x.result, dside));
      w_sum += x.weight;
      td += diff;
      if (diff < 0) pv -= diff;
      tv += diff < 0 ? -diff : diff;
    }
    if (w_sum < 11) {
      tab->h[i] = 999;
      continue;
    }
    tab->td[i] = (int16_t)(td / w_sum);
    tab->pv[i] = (int16_t)(pv / w_sum);
    tab->tv[i] = (int16_t)(tv / w_sum);
    // Cards dropped as a second card of their suit keep 999; their differences are still stored.
    if (tab->h[i] == 999) continue;
    // If this card never gains a measurable amount, its average loss decides; otherwise the total
    // spread does. With 20 deals a loss of 25 is accepted and 26 is not.
    if (tab->pv[i] == 0) tab->h[i] = tab->td[i] <= limit ? 1 : 999;
    else tab->h[i] = tab->tv[i] <= limit ? 1 : 999;
  }
}

// Empties the store for new decisions but keeps the two index tables, the block list and the
// scoring tables for reuse. The index tables must be zeroed because their pointers lead into the
// blocks freed here.
void clear_ds_tables() {
  if (part().ds.ms_tab) memset(part().ds.ms_tab, 0, sizeof(ds_ms_entry*) * kDsMainSuitSlots);
  if (part().ds.fh_tab) memset(part().ds.fh_tab, 0, sizeof(ds_fh_entry*) * kDsFullHandSlots);
  // Together with the null block this makes the next ds_alloc fetch fresh memory instead of
  // writing into a freed block.
  part().ds.used = kDsBlockSize;
  part().ds.block = nullptr;
  for (int i = 0; i < part().ds.free_count; i++) mem_free(part().ds.free_list[i]);
  part().ds.free_count = 0;
  part().ds.blocks = 0;
  part().ds.ms_entries = part().ds.side_entries = part().ds.fh_entries = 0;
  part().ds.card_nodes = part().ds.results = 0;
}

void reset_ds_store() { part().release(); }

int ds_block_count() { return part().ds.free_count; }

// Takes effect when the list is next created from nothing; an existing list keeps its capacity.
// Zero or less restores the default.
void set_ds_block_list_size(int blocks) { part().list_start = blocks > 0 ? blocks : kDsMaxBlocks; }

int ds_entry_card_count(const ds_entry* e) { return count_cards(e); }

void ds_set_run_flag(ds_entry* e) { set_run_flag(e); }

// For memory that should not take up room in a block but must be freed with the blocks, such as
// the side tables.
void* ds_alloc_recorded(size_t bytes, const char* tag) {
  void* p = mem_alloc(bytes, tag);
  record_block(p);
  return p;
}
