// Main-suit and full-hand decisions of the decision store: keys, table
// indexes, identifying decisions in the first run and looking them up later.
#include <cstring>
#include <initializer_list>
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_trace.h"
#include "search/r/ds_internal.h"
#include "search/r/suit_memory.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"

namespace {

// Turns an absolute holder into one seen from the seat, so that patterns compare by role. A null
// suit, a position outside 0..13 or a card nobody holds gives 3.
int holder_kind(const suit_state* s, int seat, int pos) {
  if (!s || pos < 0 || pos > 13) return 3;
  int h = s->holder_at[pos];
  if (h > 3) return 3;
  if (h == seat) return 0;
  if (h == partner_of(seat)) return 1;
  return 2;
}

// Not the opposite of opp(): a position without a holder is neither ours nor theirs.
bool ours(const suit_state* s, int seat, int pos) {
  int k = holder_kind(s, seat, pos);
  return k == 0 || k == 1;
}
bool opp(const suit_state* s, int seat, int pos) { return holder_kind(s, seat, pos) == 2; }
bool held_by(const suit_state* s, int seat, int pos) {
  return pos >= 0 && pos < 14 && s->holder_at[pos] == seat;
}

// One form for every comparison: an empty suit keeps only its kind; the
// holders beyond the pattern length are 3.
void normalize(main_suit_pattern* p) {
  // An empty suit is brought to one fixed form, so whatever else the pattern was filled with
  // cannot make two empty suits differ.
  if (p->holder[0] == 3) {
    memset(p, 0, sizeof(*p));
    memset(p->holder, 3, sizeof(p->holder));
    memset(p->owner, 3, sizeof(p->owner));
    return;
  }
  // The store's own field and the spare owner place carry nothing about the holding; fixed values
  // keep them out of the byte comparison.
  p->store = 0;
  for (int i = p->length; i < 14; i++) p->holder[i] = 3;
  p->owner[13] = 3;
}

// Builds the long form of a key. A suit without cards is passed on as null, which gives the same
// pattern as a suit that was not supplied.
void full_pattern(main_suit_pattern* p, int seat, const suit_state* s) {
  int our_cards = 0;
  memset(p, 0, sizeof(*p));
  make_main_suit_pattern(p, &our_cards, seat, s && s->total ? s : nullptr);
  normalize(p);
}

// Short key of a side suit: shown out, kind of the top, our sure tricks from
// the top and the owners of our ranks.
void short_key(main_suit_pattern* p, int seat, const suit_state* s) {
  // Every byte gets a defined value first, because same_pattern compares the whole structure. A
  // null suit stays in this cleared form.
  memset(p, 0, sizeof(*p));
  memset(p->holder, 3, sizeof(p->holder));
  memset(p->owner, 3, sizeof(p->owner));
  if (!s) return;
  p->store = s->shown_out;
  p->holder[0] = (byte)holder_kind(s, seat, 0);
  // Counts the unbroken run of our cards from the highest position down; either hand may hold
  // them.
  int top = 0;
  while (top < s->total && ours(s, seat, top)) top++;
  int own = s->hold[seat].count, pa = s->hold[partner_of(seat)].count;
  int opps = s->total - own - pa;
  int longer = own > pa ? own : pa;
  // If our top run is at least as long as the opponents' holding, the longer hand counts in full:
  // a run of 4 against 3 cards with 5 in the longer hand gives 5. A run of 2 against 5 cards gives
  // 2.
  p->length = (uint16_t)(top >= opps ? longer : top);
  for (int pos = 0; pos < s->total; pos++) {
    int k = holder_kind(s, seat, pos);
    // Ranks held by the opponents or already played keep owner 3, so the key does not tell those
    // two apart.
    if (k < 2) p->owner[s->rank_at[pos]] = (byte)k;
  }
}

// A byte comparison works because the structure has no padding (five 16-bit fields and 28 bytes)
// and its builders clear it before filling it.
bool same_pattern(const main_suit_pattern& a, const main_suit_pattern& b) {
  return memcmp(&a, &b, sizeof(a)) == 0;
}

const suit_state* state_at(int suit, int t) { return get_q_suit_state(get_q_suit_index(suit, t, 0)); }

int store_mode() { return get_analysis_settings()->store_mode; }
int store_run() { return get_analysis_settings()->r_run; }

// Suits other than skip in the order of our cards, most first.
int order_suits(const main_suit_pattern pats[4], int skip, int out[4]) {
  int n = 0;
  for (int s = 0; s < 4; s++)
    if (s != skip) out[n++] = s;
  // An insertion sort with a strict comparison: suits of equal length stay in suit order, so the
  // same patterns always give the same index.
  for (int i = 1; i < n; i++)
    for (int j = i; j > 0 && pats[out[j]].ours > pats[out[j - 1]].ours; j--) {
      int t = out[j]; out[j] = out[j - 1]; out[j - 1] = t;
    }
  return n;
}

// A played card of an opponent below the top cards stands for its run of
// opponents' cards, capped at base (base - 1 when they also hold it).
int fold_position(const suit_state* s, int seat, int pos, int base) {
  // Positions at or above base are kept exactly. With base 4, a card at 7 with opponents' cards at
  // 4, 5 and 6 becomes 4, and 3 if they hold that as well. Plays that differ just by such
  // neighbouring cards then share one entry.
  if (pos <= base || pos > 13) return pos;
  int q = pos;
  while (q - 1 >= base && opp(s, seat, q - 1)) q--;
  if (q == base && base > 0 && opp(s, seat, base - 1)) q = base - 1;
  return q;
}

void log_suit_states(int channel, int t) {
  for (int s = 3; s >= 0; s--) log_q_suit(channel, get_q_suit_index(s, t, 0), 1);
}

void log_trick(int channel, const simtr* trick) {
  if (!trick || trick->played == 0) {
    log_message(channel, "\n");
    return;
  }
  search_trick st = make_search_trick(trick->card, nullptr, trick->leader, trick->winner, trick->played);
  log_search_trick(channel, &st, 0);
}


// Alternatives to the scheme's card (at position c) in the identifying run.
int identify(const suit_state* s, int seat, int m, int rld, int rho, int c, int alt[2]) {
  // Decides whether the suit offers a real choice and which other cards of the seat are worth
  // trying. Answers -1 when the suit is ruled out at once, otherwise the number of positions put
  // into alt, which may be 0.
  int pa = partner_of(seat);
  const seat_holding& me = s->hold[seat];
  const seat_holding& ph = s->hold[pa];
  int own = me.count, pc = ph.count;
  int n_o = s->total - own - pc;
  int longer = own > pc ? own : pc;
  // Splits positions into ours and not ours; a position without a holder falls on the second side.
  auto side = [&](int pos) { return ours(s, seat, pos) ? 0 : 1; };
  bool pa_top = held_by(s, pa, 0) || held_by(s, pa, 1);
  // Four kinds of suit are ruled out: a solid partner hand with one of the two top cards while at
  // most one card is played, short holdings whose top cards settle the play, three top cards on
  // one side, and a lone top card facing three on the other side.
  if ((m < 2 && pa_top && pc > 0 && ph.solid) ||
      ((longer == 2 || n_o == 2) &&
       (side(0) == side(1) || (ours(s, seat, 1) && ours(s, seat, 2)))) ||
      (side(0) == side(1) && side(1) == side(2)) ||
      (side(0) != side(1) && side(1) == side(2) && side(2) == side(3))) {
    if (get_log_amount(LOG_PLAY_IDEA) >= 4)
      log_message(LOG_PLAY_IDEA, "%s- no dynamic suit\n", get_trace_indent());
    return -1;
  }
  // The seat's lowest card, or 15 when it has none. held_by() rejects 15 at the end, so it can
  // never come out as an alternative.
  int b = own ? me.bottom : 15;
  int a1 = -1, a2 = -1;
  bool last_case = false;
  bool we0 = ours(s, seat, 0), we1 = ours(s, seat, 1);
  // The scheme wants one of the two highest cards and the top one is ours. If we also hold the
  // second, the seat leads and partner has one of them, the alternative is to start low.
  if (we0 && c < 2) {
    if (we1 && m == 0 && pa_top &&
        (n_o <= 4 || held_by(s, pa, 3) || (held_by(s, seat, 3) && held_by(s, pa, 4))))
      a1 = b;
    else
      last_case = true;
  } else if (we0 && c >= 2 && (!we1 || m > 0)) {
    if (m != 2) {
      // Cases without an alternative of their own are passed on to the check for suits headed by
      // an opponent.
      last_case = true;
    } else if (held_by(s, seat, 0)) {
      // In third place the scheme's card is not one of the top two, so the top card is tried
      // against it.
      a1 = 0;
      // The seat holds positions 0 and 2 around an opponent's 1. A second alternative may be added
      // here: a lower card when the play so far and the length allow it, or position 2 when
      // partner has a single card.
      if (opp(s, seat, 1) && held_by(s, seat, 2)) {
        if (rld < 3 || c == 2) {
          if (rho > 4 && c == 2 && n_o > 4 && pc >= 2 && opp(s, seat, 3)) {
            if (held_by(s, seat, 4)) {
              if ((rld == 5 && b >= 6) || (rld == 6 && held_by(s, seat, 5) && b >= 7)) a2 = b;
              else a2 = 4;
            } else if (b > 5 && held_by(s, pa, 4) && (rld == 5 || rld == 6) && !opp(s, seat, 5)) {
              a2 = b;
            }
          }
        } else if (pc == 1) {
          a2 = 2;
        }
      }
    } else if (held_by(s, pa, 0) && held_by(s, seat, 1)) {
      a1 = 1;
    } else {
      last_case = true;
    }
  } else if (we0 && c >= 2 && m == 0 && we1) {
    // We hold both top cards and the scheme starts lower. Against at most 4 cards the seat tries
    // its own high card, the second one if it has it.
    if (n_o <= 4 && (held_by(s, seat, 0) || held_by(s, seat, 1)))
      a1 = held_by(s, seat, 1) ? 1 : 0;
    else
      last_case = true;
  } else {
    last_case = true;
  }
  // An opponent has the highest card, we have the next two and they hold fewer than 5 cards. A
  // high scheme card is then set against a low lead, and a low one against the second or third
  // card.
  if (last_case && opp(s, seat, 0) && we1 && ours(s, seat, 2) && n_o < 5) {
    if (c < 3) {
      if (m == 0 && (held_by(s, pa, 1) || held_by(s, pa, 2))) a1 = b;
    } else if (held_by(s, seat, 1)) {
      a1 = 1;
    } else if (held_by(s, pa, 1) && held_by(s, seat, 2)) {
      a1 = 2;
    }
  }
  int n = 0;
  // Drops alternatives that equal the scheme's card, that the seat does not hold or that repeat
  // the first one. A scheme card at position 0 with a1 = 0 therefore leaves no choice.
  for (int a : {a1, a2})
    if (a >= 0 && a != c && held_by(s, seat, a) && (n == 0 || alt[0] != a)) alt[n++] = a;
  return n;
}

// Searches one chain for a decision in the same suit after equivalent plays. The index alone does
// not identify it, so the full pattern is compared. place receives the position in the chain,
// which is used for the log.
ds_ms_entry* find_ms_entry(int index, int suit, int rld, int rho, const main_suit_pattern& p,
                           int* place) {
  if (!ds_state().ms_tab) return nullptr;
  int k = 0;
  for (ds_ms_entry* e = ds_state().ms_tab[index]; e; e = e->next, k++)
    if (e->suit == suit && e->rld == rld && e->rho == rho && same_pattern(e->pattern, p)) {
      if (place) *place = k;
      return e;
    }
  return nullptr;
}

// Keys of the three other suits and their index; -1 out of range.
int side_keys(int seat, int suit, int t, main_suit_pattern keys[3]) {
  // Builds two things in one pass: full patterns, from which the index is calculated, and the
  // stored keys, which are short except in trumps. The suit being decided gets an empty pattern
  // and no key.
  main_suit_pattern pats[4];
  int trump = get_trick_view()->trump;
  int k = 0;
  for (int s = 0; s < 4; s++) {
    const suit_state* st = s == suit ? nullptr : state_at(s, t);
    full_pattern(&pats[s], seat, st);
    if (s == suit) continue;
    if (s == trump) keys[k] = pats[s];
    else short_key(&keys[k], seat, st);
    k++;
  }
  return ds_side_suit_index(t, suit, pats);
}

ds_side_entry* find_side_entry(ds_ms_entry* ms, int index, trick_pair tricks,
                               const main_suit_pattern keys[3]) {
  if (!ms->side_tab) return nullptr;
  // Both trick counts must match besides the three keys, since the same cards after another course
  // of play are a different decision.
  for (ds_side_entry* e = ms->side_tab[index]; e; e = e->next)
    if (e->e.side_tricks.ns == tricks.ns && e->e.side_tricks.ew == tricks.ew &&
        same_pattern(e->key[0], keys[0]) && same_pattern(e->key[1], keys[1]) &&
        same_pattern(e->key[2], keys[2]))
      return e;
  return nullptr;
}

// Rebuilds the pair from its two counts, so that marks carried in it cannot reach the stored key.
trick_pair plain_tricks(trick_pair p) { return tp_make(p.ns, p.ew); }

// Choices of earlier runs: scored (when the horizon is near) or unscored.
int earlier_choices(ds_entry* e, int t, bool scored, int* cards, int* hints) {
  int run = store_run();
  // Goes from the latest earlier run back to run 1 and takes the first one that offers choices;
  // runs are not mixed. In run 1 itself the loop does not start and the answer is 0.
  for (int r = run - 1; r >= 1; r--) {
    int k = 0;
    if (scored) {
      // The flag is tested first so that a run without results does not lead to a score table
      // being allocated and filled.
      if (r < kDsRuns && e->run_flag[r]) k = ds_get_scored_choices(r, t, e, cards, hints);
    } else {
      k = ds_get_unscored_choices(r, e, cards, hints);
    }
    if (k > 0) return k;
  }
  return 0;
}

void trace_result(const char* name, int index, int place, int k, const int* cards,
                  const int* hints, int trace) {
  int amount = get_log_amount(LOG_PLAY_IDEA);
  // Amount 3 shows decisions that gave choices; a look-up without any is shown from 4 on.
  if (!trace || amount < 3 || (k == 0 && amount < 4)) return;
  log_message(LOG_PLAY_IDEA, "%s<-%s (%d.%d) #%d:", get_trace_indent(), name, index, place, k);
  for (int i = 0; i < k; i++)
    log_message(LOG_PLAY_IDEA, " %s(%d)", card_text(cards[i]), hints[i]);
  log_message(LOG_PLAY_IDEA, "\n");
}

void fh_patterns(int seat, int t, main_suit_pattern pats[4]) {
  for (int s = 0; s < 4; s++) full_pattern(&pats[s], seat, state_at(s, t));
}

ds_fh_entry* find_fh_entry(int index, int seat, trick_pair tricks,
                           const main_suit_pattern pats[4], int* place) {
  if (!ds_state().fh_tab) return nullptr;
  int k = 0;
  // Seat and trick counts are cheap to compare and are checked before the four patterns. place
  // counts the skipped entries as well, so it is the true position in the chain.
  for (ds_fh_entry* e = ds_state().fh_tab[index]; e; e = e->next, k++) {
    if (e->e.seat != seat || e->e.side_tricks.ns != tricks.ns ||
        e->e.side_tricks.ew != tricks.ew)
      continue;
    bool same = true;
    for (int s = 0; s < 4 && same; s++) same = same_pattern(e->pattern[s], pats[s]);
    if (same) {
      if (place) *place = k;
      return e;
    }
  }
  return nullptr;
}

}  // namespace

// Mixes the main features into a slot number; entries that share a slot are told apart by their
// chain. For the declarer with one card played, 8 cards and holders 0, 2, 1, 2 it is 810 + 81 * 6
// + 18 + 3 + 2 = 1319.
int ds_main_suit_index(int seat, int m, const main_suit_pattern* p) {
  int not_declarer = seat != get_trick_view()->declarer;
  int index = 2430 * not_declarer + 810 * m + 81 * (p->ours - 2) + 27 * p->holder[0] +
              9 * p->holder[1] + 3 * p->holder[2] + p->holder[3];
  if (index < 0 || index >= kDsMainSuitSlots) {
    log_message(LOG_SYSERR, "- main_suit_index out of range: %d\n", index);
    return -1;
  }
  return index;
}

// Uses the trick and the top holders of our two longest other suits. Trick 3 with holders 0 and 2
// gives 16 * 3 + 0 + 2 = 50. A suit in which we have no cards counts as 3, whoever holds its top.
int ds_side_suit_index(int t, int suit, const main_suit_pattern patterns[4]) {
  int order[4];
  order_suits(patterns, suit, order);
  int a = patterns[order[0]].ours ? patterns[order[0]].holder[0] : 3;
  int b = patterns[order[1]].ours ? patterns[order[1]].holder[0] : 3;
  int index = 16 * t + 4 * a + b;
  if (index < 0 || index >= kDsSideSlots) {
    log_message(LOG_SYSERR, "- side_suit_index out of range: %d\n", index);
    return -1;
  }
  return index;
}

// The longest two suits give two holders and the others one. At trick 10 with holders 0, 2 and 1,
// 2 and then 2 and 1 it is 3072 + 512 + 64 + 32 + 8 + 1 = 3689. Trick 11 starts at slot 0.
int ds_fullhand_index(int t, const main_suit_pattern patterns[4]) {
  int o[4];
  order_suits(patterns, -1, o);
  const main_suit_pattern *A = &patterns[o[0]], *B = &patterns[o[1]];
  int index = 3072 * (11 - t) + 1024 * A->holder[0] + 256 * A->holder[1] +
              64 * B->holder[0] + 16 * B->holder[1] + 4 * patterns[o[2]].holder[0] +
              patterns[o[3]].holder[0];
  if (index < 0 || index >= kDsFullHandSlots) {
    log_message(LOG_SYSERR, "- fullhand_index out of range: %d\n", index);
    return -1;
  }
  return index;
}

int ds_get_ms_choices(int seat, const suit_state* s, const simtr* trick, int t, int m,
                      int trace, ds_side_entry** entry, int* cards, int* hints) {
  // Cleared before the first test, so every early return leaves the caller without an entry to
  // report to.
  if (entry) *entry = nullptr;
  if (!s || seat < 0 || seat > 3 || m < 0 || m > 2) return 0;
  // The same limits as in ds_may_decide: past the last trick or at the horizon nothing is offered.
  if (t > ds_state().last_trick || ds_state().depth >= ds_state().horizon) return 0;
  int suit = s->suit;
  const seat_holding& me = s->hold[seat];
  int pc = s->hold[partner_of(seat)].count;
  int n_o = s->total - me.count - pc;
  // Leaves out suits where a stored choice would not pay: a side has shown out, fewer than 4 cards
  // remain, the seat has none or is solid, the opponents hold fewer than 2, or the seat's best
  // card is below the fifth position.
  if (s->shown_out || s->total < 4 || me.count == 0 || me.solid || n_o < 2 || me.top > 4)
    return 0;
  // 15 lies outside the card positions and stands for a lead, with no card yet to look at.
  int rld = 15, rho = 15;
  if (m > 0) {
    if (!trick) return 0;
    int led = trick->card[trick->leader];
    int win = trick->card[trick->winner];
    int rc = trick->card[previous_seat(seat)];
    // The card led, the winning card and the card just before the seat must all be in this suit,
    // because their ranks are turned into positions in it next.
    if (!card_in_suit(led, suit) || !card_in_suit(win, suit) || !card_in_suit(rc, suit))
      return 0;
    int rho_pos = s->pos_of_rank[card_rank(rc)];
    int win_pos = s->pos_of_rank[card_rank(win)];
    // An opponent's card among the top three is no case for the store, nor is a trick already won
    // by a card above the seat's best.
    if (rho_pos < 3 || rho_pos > 12 || win_pos < me.top) return 0;
    if (m == 1) {
      // With one card in the trick the card led is the right-hand opponent's card, so both fields
      // get the same folded value.
      rld = rho = fold_position(s, seat, rho_pos, 4);
    } else {
      // With two cards partner has led. That exact position matters to identify(), so it is not
      // folded; the opponent's card is folded with a lower base.
      rld = s->pos_of_rank[card_rank(led)];
      rho = fold_position(s, seat, rho_pos, 3);
    }
  }
  int amount = get_log_amount(LOG_PLAY_IDEA);
  if (trace && amount >= 4) {
    log_message(LOG_PLAY_IDEA, "%s->ds_get_ms_choices me %c tr %d m %d", get_trace_indent(),
                seat_letter(seat), t, m);
    log_trick(LOG_PLAY_IDEA, m > 0 ? trick : nullptr);
    log_suit_state(LOG_PLAY_IDEA, s, "");
  }
  main_suit_pattern pat;
  full_pattern(&pat, seat, s);
  int index = ds_main_suit_index(seat, m, &pat);
  if (index < 0) return 0;
  main_suit_pattern keys[3];
  trick_pair tricks = plain_tricks(get_r_side_tricks(t));
  int mode = store_mode();

  if (mode == 3) {
    // A missing scheme card or one from another suit becomes 15, which identify() treats as lower
    // than any real position.
    int c = cards[0] >= 0 && card_in_suit(cards[0], suit) ? s->pos_of_rank[card_rank(cards[0])]
                                                           : 15;
    int alt[2];
    int n = identify(s, seat, m, rld, rho, c, alt);
    // Without an alternative nothing is stored. The scheme's card stays in the first place, but
    // the answer is 0 choices.
    if (n <= 0) return 0;
    for (int i = 0; i < n; i++) {
      // The alternatives go behind the scheme's card, which is left untouched along with its hint.
      cards[1 + i] = card_at_pos(s, alt[i]);
      hints[1 + i] = 1;
    }
    int k = 1 + n;
    if (trace && amount >= 4)
      log_message(LOG_PLAY_IDEA, "%s- identify-ms-choices %d\n", get_trace_indent(), k);
    if (trace && is_log_channel_on(LOG_PLAY_GENER)) {
      log_message(LOG_PLAY_GENER, "%s-ds_insert_ms me %c tr %d m %d", get_trace_indent(),
                  seat_letter(seat), t, m);
      log_trick(LOG_PLAY_GENER, m > 0 ? trick : nullptr);
      log_suit_states(LOG_PLAY_GENER, t);
    }
    if (!ds_state().ms_tab)
      ds_state().ms_tab = (ds_ms_entry**)mem_alloc(sizeof(ds_ms_entry*) * kDsMainSuitSlots,
                                             "ds_main_suit_tab");
    int place = 0;
    ds_ms_entry* ms = find_ms_entry(index, suit, rld, rho, pat, &place);
    if (!ms) {
      ms = (ds_ms_entry*)ds_alloc(sizeof(ds_ms_entry));
      // When memory runs out the choices are still good for this search; they just have no entry
      // in which results could be gathered. The same holds for the returns further down.
      if (!ms) return k;
      ms->suit = suit;
      ms->rld = (int16_t)rld;
      ms->rho = (int16_t)rho;
      ms->seat = (byte)seat;
      ms->move = (byte)m;
      ms->pattern = pat;
      ds_ms_entry** link = &ds_state().ms_tab[index];
      place = 0;
      // New entries go to the end of the chain, so the places logged for older entries stay valid.
      while (*link) { link = &(*link)->next; place++; }
      *link = ms;
      ds_state().ms_entries++;
    }
    if (trace && is_log_channel_on(LOG_PLAY_GENER))
      log_message(LOG_PLAY_GENER, "%s- main_suit_index %d.%d\n", get_trace_indent(), index, place);
    int si = side_keys(seat, suit, t, keys);
    if (si < 0) return k;
    // The table of 192 slots is made for a main-suit entry when it gets its first side entry, and
    // it is recorded so that clearing the store frees it.
    if (!ms->side_tab)
      ms->side_tab = (ds_side_entry**)ds_alloc_recorded(sizeof(ds_side_entry*) * kDsSideSlots,
                                                        "ds_side_suit_short_tab");
    ds_side_entry* se = find_side_entry(ms, si, tricks, keys);
    int sp = 0;
    if (!se) {
      se = (ds_side_entry*)ds_alloc(sizeof(ds_side_entry));
      if (!se) return k;
      // The kind matters beyond this function: it lets the report add cards in this mode and makes
      // the scoring keep one card per suit.
      se->e.kind = DS_SIDE_ENTRY;
      se->e.seat = (byte)seat;
      se->e.side_tricks = tricks;
      memcpy(se->key, keys, sizeof(se->key));
      ds_side_entry** link = &ms->side_tab[si];
      while (*link) { link = &(*link)->next; sp++; }
      *link = se;
      ds_state().side_entries++;
    }
    if (trace && is_log_channel_on(LOG_PLAY_GENER))
      log_message(LOG_PLAY_GENER, "%s-- side_suit_index %d.%d\n", get_trace_indent(), si, sp);
    // The caller reports each tried card's result to this entry, which is how its card list gets
    // filled.
    if (entry) *entry = se;
    trace_result("ds_get_ms_choices", index, place, k, cards, hints, trace);
    return k;
  }

  // The remaining work is a look-up that creates no decisions, and modes other than 4 and 5 have
  // no use for it.
  if (mode != 4 && mode != 5) return 0;
  int place = 0;
  ds_ms_entry* ms = find_ms_entry(index, suit, rld, rho, pat, &place);
  if (trace && amount >= 4)
    log_message(LOG_PLAY_IDEA, "%s-msi %d res %lx\n", get_trace_indent(), index,
                (unsigned long)(uintptr_t)ms);
  if (!ms) return 0;
  int si = side_keys(seat, suit, t, keys);
  if (trace && amount >= 4) log_message(LOG_PLAY_IDEA, "%s si%d-%d\n", get_trace_indent(), si, place);
  if (si < 0) return 0;
  ds_side_entry* se = find_side_entry(ms, si, tricks, keys);
  // An entry with fewer than two cards holds nothing to choose between, for instance when one card
  // alone was reported.
  if (!se || ds_entry_card_count(&se->e) < 2) return 0;
  int k;
  // Scores are used once depth plus run passes the horizon. With a horizon of 4 in run 3, depth 1
  // still takes the unscored choices and depth 2 takes the scored ones.
  if (ds_state().horizon < ds_state().depth + store_run()) {
    k = earlier_choices(&se->e, t, true, cards, hints);
    // A single scored card with the seat holding the top and an opponent the next is also passed
    // to the scheme memory, with t + 1 in the record, so that later play in the suit can follow
    // it.
    if (k == 1 && held_by(s, seat, 0) && opp(s, seat, 1)) {
      int pos = s->pos_of_rank[card_rank(cards[0])];
      bool stored = false;
      if (pos == 0) {
        // A choice of the top card is recorded in third place alone, and there under 0 cards
        // played instead of the present number.
        if (m == 2) {
          set_scheme_decision(seat, suit, t, 0, scheme_decision{(int16_t)(t + 1), 0, 15});
          stored = true;
        }
      } else {
        scheme_decision d = {(int16_t)(t + 1), (int16_t)pos, 0};
        set_scheme_decision(seat, suit, t, m, d);
        // A lower card chosen in third place is recorded twice, for the present number of cards
        // and for a lead of the suit.
        if (m == 2) set_scheme_decision(seat, suit, t, 0, d);
        stored = true;
      }
      if (stored && trace && amount >= 3)
        log_message(LOG_PLAY_IDEA, "%s ds force to play later val %c\n", get_trace_indent(),
                    rank_letter(card_rank(cards[0])));
    }
  } else {
    k = earlier_choices(&se->e, t, false, cards, hints);
    // Unscored choices are still being tried, so their results are to be reported. After scored
    // choices the entry stays null and no more are gathered.
    if (entry) *entry = se;
  }
  trace_result("ds_get_ms_choices", index, place, k, cards, hints, trace);
  return k;
}

// Stores the result of a lead and creates the decision when its shape is new. Unlike a main-suit
// decision it needs no identifying step beforehand: the first result makes the entry and the
// card's node.
void ds_add_fh_result(int seat, int card, int t, trick_pair side_tricks, trick_pair result,
                      int trace) {
  main_suit_pattern pats[4];
  fh_patterns(seat, t, pats);
  int index = ds_fullhand_index(t, pats);
  if (index < 0) return;
  if (!ds_state().fh_tab)
    ds_state().fh_tab = (ds_fh_entry**)mem_alloc(sizeof(ds_fh_entry*) * kDsFullHandSlots,
                                           "ds_fullhand_tab");
  // Marks are removed here and again in ds_get_fh_choices, so that storing and looking up compare
  // the same two counts.
  trick_pair tricks = plain_tricks(side_tricks);
  int place = 0;
  ds_fh_entry* e = find_fh_entry(index, seat, tricks, pats, &place);
  if (!e) {
    e = (ds_fh_entry*)ds_alloc(sizeof(ds_fh_entry));
    if (!e) return;
    e->e.kind = DS_FULLHAND_ENTRY;
    e->e.seat = (byte)seat;
    e->e.side_tricks = tricks;
    memcpy(e->pattern, pats, sizeof(e->pattern));
    ds_fh_entry** link = &ds_state().fh_tab[index];
    place = 0;
    while (*link) { link = &(*link)->next; place++; }
    *link = e;
    ds_state().fh_entries++;
  }
  if (trace && is_log_channel_on(LOG_PLAY_GENER))
    log_message(LOG_PLAY_GENER, "%s-ds_add_fh_result index: %d.%d, card %s\n",
                get_trace_indent(), index, place, card_text(card));
  // The flag marks the run as having results here, which earlier_choices requires before it
  // scores. It is set even if the result repeats a stored one.
  ds_set_run_flag(&e->e);
  ds_add_result(card, result, &e->e);
}

// Looks up the shape of all four suits and takes the choices of an earlier run. It creates
// nothing; an unknown shape gives 0 choices.
int ds_get_fh_choices(int seat, int t, trick_pair side_tricks, int trace, ds_fh_entry** entry,
                      int* cards, int* hints) {
  if (entry) *entry = nullptr;
  main_suit_pattern pats[4];
  fh_patterns(seat, t, pats);
  int index = ds_fullhand_index(t, pats);
  int amount = get_log_amount(LOG_PLAY_IDEA);
  if (trace && amount >= 4)
    log_message(LOG_PLAY_IDEA, "%s->ds_get_fh_choices me %c tr %d rup %s (fh %d)\n",
                get_trace_indent(), seat_letter(seat), t, format_trick_move(side_tricks), index);
  if (index < 0) return 0;
  int place = 0;
  ds_fh_entry* e = find_fh_entry(index, seat, plain_tricks(side_tricks), pats, &place);
  int k = 0;
  // Run 1 has no earlier run to draw on, and a single card is no choice.
  if (e && ds_entry_card_count(&e->e) >= 2 && store_run() > 1) {
    bool scored = ds_state().horizon < ds_state().depth + store_run();
    k = earlier_choices(&e->e, t, scored, cards, hints);
    // Reporting goes on when there is more than one choice and the mode is not 5. Scored choices
    // are included here, which differs from the main-suit look-up.
    if (k > 1 && store_mode() != 5 && entry) *entry = e;
  }
  if (trace && (amount >= 4 || (amount >= 3 && k > 0))) {
    log_message(LOG_PLAY_IDEA, "%s<-ds_get_fh_choices (%d.%d-%lx) #%d:", get_trace_indent(),
                index, place, (unsigned long)(uintptr_t)e, k);
    for (int i = 0; i < k; i++) log_message(LOG_PLAY_IDEA, " %s(%d)", card_text(cards[i]), hints[i]);
    log_message(LOG_PLAY_IDEA, "\n");
  }
  return k;
}
