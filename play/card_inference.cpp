// Card inference: what a played card or a completed trick says about the
// hidden hands, written into the viewer's active view.
#include "play/card_inference.h"

#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/card_meanings.h"
#include "play/conventions.h"
#include "play/views.h"

namespace {

enum { R8 = 6, R9 = 7, RT = 8, RJ = 9, RQ = 10, RK = 11, RA = 12 };

// Suits in which a conclusion was recorded while one card was evaluated.
uint8_t concluded[4];

bool in_hand(int card) { return get_card_status(card) == 'H'; }

bool sees_cards(int viewer, int seat) { return seat == viewer || seat == get_dummy(); }

// Probability that the seat holds the card, as the viewer sees it.
int card_prob(int viewer, int seat, int suit, int rank) {
  int card = card_code(rank, suit);
  if (!in_hand(card)) return 0;
  if (sees_cards(viewer, seat)) return get_card_owner(card) == seat ? 100 : 0;
  int slot = get_hidden_slot(viewer, seat);
  if (slot != 0 && slot != 1) return 0;
  return get_active_view()->hidden[slot][suit].prob[rank];
}

// Expected length of the seat in the suit (tenths).
int expected_length(int viewer, int seat, int suit) {
  if (sees_cards(viewer, seat)) {
    int n = 0;
    for (int r = 0; r < 13; r++) {
      int c = card_code(r, suit);
      n += in_hand(c) && get_card_owner(c) == seat ? 10 : 0;
    }
    return n;
  }
  int slot = get_hidden_slot(viewer, seat);
  return slot == 0 || slot == 1 ? get_active_view()->hidden[slot][suit].exp_len : 0;
}

bool possible(const card_eval_ctx* ctx, int rank) {
  return card_prob(ctx->viewer, ctx->player, ctx->suit, rank) > 0;
}

void conclude(const card_eval_ctx* ctx, int rank, int factor, const char* source) {
  conclude_card_prob(ctx->viewer, ctx->player, ctx->suit, rank, factor, source);
}

void conclude_length(const card_eval_ctx* ctx, int seat, int suit, int length, const char* source) {
  concluded[suit] = 1;
  int slot = get_hidden_slot(ctx->viewer, seat);
  if (slot != 0 && slot != 1) return;
  int certainty = get_active_view()->hidden[slot][suit].cert_len + 2;
  set_pb_exp_len(seat, suit, length, certainty, source);
}

// Chance that the player holds at least one of the listed ranks.
int chance_of_any(const card_eval_ctx* ctx, int from, int to) {
  int none = 100;
  for (int r = from; r <= to; r++) none = none * (100 - card_prob(ctx->viewer, ctx->player, ctx->suit, r)) / 100;
  return 100 - none;
}

int row_prob(const suit_table* t, int seat, int row) { return row < t->rows ? t->row[row].prob[seat] : 0; }

// The context of the card the player has just played.
bool build_context(card_eval_ctx* ctx, int viewer, int player) {
  memset(ctx, 0, sizeof *ctx);
  int trick = get_trick_number();
  const TrickRecord* r = get_trick_record(trick);
  if (!r || !valid_seat(r->leader) || !is_card_code(r->card[player])) return false;
  int dummy = get_dummy();
  ctx->viewer = viewer == dummy ? get_declarer() : viewer;
  ctx->player = player;
  ctx->partner = partner_of(player);
  ctx->dummy = dummy;
  ctx->position = (player - r->leader + 4) & 3;
  ctx->strain = get_contract_strain();
  ctx->side = side_of(player);
  ctx->decl_side = side_of(player) == side_of(get_declarer());
  int card = r->card[player];
  ctx->suit = card_suit(card);
  ctx->rank = card_rank(card);
  ctx->trick = trick;
  ctx->lead_card = r->card[r->leader];
  ctx->winning_card = ctx->lead_card;
  for (int seat = next_seat(r->leader); seat != player; seat = next_seat(seat))
    if (is_card_code(r->card[seat]) && card_beats(ctx->winning_card, r->card[seat]))
      ctx->winning_card = r->card[seat];
  ctx->pref_high_suit = ctx->pref_low_suit = NONE;
  return true;
}

void apply_signal(card_eval_ctx* ctx, int signal) {
  switch (signal) {
    case 32: case 34: infer_count_even(ctx); break;
    case 33: case 35: infer_count_odd(ctx); break;
    case 1: case 2: infer_encourage(ctx); break;
    case 17: case 18: infer_discourage(ctx); break;
    case 65: case 68: infer_suit_preference(ctx); break;
    default: break;
  }
}

// Chance that the player holds at least one of the ranks in the mask.
int chance_of_ranks(const card_eval_ctx* ctx, unsigned mask) {
  int none = 100;
  for (int r = 0; r < 13; r++)
    if (mask & (1u << r)) none = none * (100 - card_prob(ctx->viewer, ctx->player, ctx->suit, r)) / 100;
  return 100 - none;
}

// A defender's following card that does not win: count, attitude and suit
// preference, read only by the player's partner. Answers true when the card
// was read as a signal's high or low card, so that the rank rules after it
// do not read it again.
bool follow_signal(card_eval_ctx* ctx) {
  if (ctx->decl_side || ctx->signal == 0 || ctx->viewer != ctx->partner) return false;
  log_message(LOG_PLAY_KNOW, "%c: possible follow signal of %c - ", seat_letter(ctx->viewer), seat_letter(ctx->player));
  bool high_card = ctx->rank < RT && ctx->rank >= ctx->high_limit;
  if (ctx->signal == 3 || ctx->signal == 19) {
    // Odd cards encourage, even ones discourage, when the player could have
    // played a card of the other kind below the ten.
    const unsigned evens = 1u << 0 | 1u << 2 | 1u << 4 | 1u << 6, odds = 1u << 1 | 1u << 3 | 1u << 5 | 1u << 7;
    if (ctx->rank & 1) {
      if (chance_of_ranks(ctx, evens) > 74) infer_encourage(ctx);
    } else if (chance_of_ranks(ctx, odds) > 74) {
      infer_discourage(ctx);
    }
  } else if (high_card && chance_of_any(ctx, 0, ctx->rank - 1) > 69) {
    if (ctx->signal == 32 || ctx->signal == 33 || ctx->signal == 1 || ctx->signal == 17 || ctx->signal == 65)
      apply_signal(ctx, ctx->signal);
  } else if (ctx->rank <= ctx->low_limit && ctx->rank <= R8 && chance_of_any(ctx, ctx->rank + 1, R9) > 79) {
    if (ctx->signal == 35 || ctx->signal == 34 || ctx->signal == 18 || ctx->signal == 2 || ctx->signal == 68)
      apply_signal(ctx, ctx->signal);
  }
  log_message(LOG_PLAY_KNOW, "\n");
  return high_card || ctx->rank <= ctx->low_limit || ctx->signal == 3 || ctx->signal == 19;
}

// Fourth hand let an opponent win with a card of the suit led: the higher
// cards it may hold become less likely, the more so the fewer there are.
void not_won(card_eval_ctx* ctx) {
  const TrickRecord* r = get_trick_record(ctx->trick);
  if (ctx->position != 3 || !r || !valid_seat(r->winner)) return;
  int win_card = r->card[r->winner];
  if (side_of(r->winner) == ctx->side || !card_in_suit(win_card, card_suit(ctx->lead_card))) return;
  const suit_table& t = ctx->table;
  int mine = ctx->side == 0 ? t.long_ns : t.long_ew, theirs = ctx->side == 0 ? t.long_ew : t.long_ns;
  bool long_opponents = (ctx->strain == NOTRUMP || card_suit(win_card) == ctx->strain) && mine + 10 < theirs;
  int rows[13], k = 0;
  for (int i = t.row_of_rank[card_rank(win_card)] - 1; i >= 0; i--)
    if (t.row[i].status == 'H' && t.row[i].prob[ctx->player] > 0) rows[k++] = i;
  if (k == 0) return;
  int first, later;
  char mark;
  int e = t.exp_len[ctx->player];
  bool shorter = mine < theirs;
  if (k == 1 && shorter) {
    if (rows[0] == 0) {
      first = long_opponents ? 90 : 80, mark = long_opponents ? 'a' : 'b';
    } else if (e < 31) {
      first = e + 40 + (long_opponents ? (e - 10) / 2 : 0), mark = long_opponents ? 'f' : 'e';
    } else {
      first = long_opponents ? 80 : 70, mark = long_opponents ? 'c' : 'd';
    }
    later = first;
  } else if (k == 1 || rows[1] == rows[0] - 1) {
    first = later = 80 - 10 * k > 50 ? 80 - 10 * k : 50, mark = 'x';
  } else {
    first = 50, later = 90 - 10 * k > 50 ? 90 - 10 * k : 50, mark = 'w';
  }
  char source[40];
  snprintf(source, sizeof source, "not won (%d %d %c)", later, first, mark);
  if (k == 1 && shorter) {
    int above = rows[0] - 1;
    int together = above >= 0 ? t.row[above].prob[ctx->player] + t.row[above].prob[ctx->partner] : 0;
    if (together < 2) set_pb_unlikely_single(ctx->player, ctx->suit, t.row[rows[0]].rank, source);
  }
  for (int i = 0; i < k; i++) conclude(ctx, t.row[rows[i]].rank, i == 0 ? first : later, source);
}

// Third hand at the opening lead did not beat the card winning in the suit
// led although its suit is short: it holds none of the cards that would
// have won cheaply (above dummy's winning card; else the ace down to the
// queen when the winning card is the eight or lower).
void did_not_win(card_eval_ctx* ctx) {
  if (ctx->trick != 0 || ctx->position != 2 || ctx->decl_side) return;
  if (!card_in_suit(ctx->winning_card, card_suit(ctx->lead_card))) return;
  if (expected_length(ctx->viewer, ctx->player, ctx->suit) >= 41) return;
  const TrickRecord* r = get_trick_record(ctx->trick);
  int winning_rank = card_rank(ctx->winning_card), limit;
  if (r && r->card[ctx->dummy] == ctx->winning_card) limit = winning_rank + 1;
  else if (winning_rank <= R8) limit = RQ;
  else return;
  int factor = ctx->viewer == ctx->partner ? 25 : 50;
  for (int rank = RA; rank >= limit; rank--)
    if (card_prob(ctx->viewer, ctx->player, ctx->suit, rank) > 9) conclude(ctx, rank, factor, "did not win");
}

// Row helpers for the rules on following suit.
int row_of(const card_eval_ctx* ctx, int card) { return ctx->table.row_of_rank[card_rank(card)]; }
bool dummy_surely_holds(const card_eval_ctx* ctx, int row) {
  const suit_table& t = ctx->table;
  return row >= 0 && row < t.rows && t.row[row].status == 'H' && t.row[row].prob[ctx->dummy] == 100;
}
int pair_prob(const card_eval_ctx* ctx, int row) {
  return row_prob(&ctx->table, ctx->player, row) + row_prob(&ctx->table, ctx->partner, row);
}
bool uncertain_row(const card_eval_ctx* ctx, int row) {
  int p = row_prob(&ctx->table, ctx->player, row);
  return ctx->table.row[row].status == 'H' && p >= 1 && p <= 99;
}
void conclude_row(const card_eval_ctx* ctx, int row, int factor, const char* source) {
  conclude(ctx, ctx->table.row[row].rank, factor, source);
}

// Second hand played the card just above the one third hand surely holds
// (or just above the card the leader and third hand hold between them)
// although a lower card would have done as well: a defender splits honours
// from a doubleton, so the holding was the card alone or with the one
// played. Answers true when it concluded.
bool second_hand_high(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  const TrickRecord* r = get_trick_record(ctx->trick);
  if (ctx->decl_side || ctx->position != 1 || t.rows <= 4 || !r) return false;
  int pl = ctx->player, third = next_seat(pl), leader = r->leader;
  auto p = [&](int seat, int row) { return row_prob(&t, seat, row); };
  bool first_case = p(third, 0) > 74 && p(pl, 1) > 29 && pair_prob(ctx, 2) < 30;
  bool second_case = p(pl, 2) > 29 && (p(third, 1) > 74 || (p(third, 0) > 74 && p(leader, 1) > 74)) &&
                     pair_prob(ctx, 3) < 30;
  if (!first_case && !second_case) return false;
  int f = NONE;
  if (p(third, 0) > 74 && p(pl, 1) >= 30) f = 1;
  else if ((p(third, 1) > 74 || (p(third, 0) > 74 && p(leader, 1) > 74)) && p(pl, 2) >= 30) f = 2;
  int lead_row = row_of(ctx, ctx->lead_card), card_row = t.row_of_rank[ctx->rank];
  log_message(LOG_PLAY_KNOW, "- eval_before_finess, pb 0 1 %d %d, 1 2 %d %d, row f %d l %d th %d\n", p(third, 0),
              p(pl, 1), p(third, 1), p(pl, 2), f == NONE ? -1 : f, lead_row, card_row);
  if (f == NONE || card_row != f) return false;
  bool high = (lead_row < f + 2 && pair_prob(ctx, f + 1) < 30) || (lead_row == f + 2 && dummy_surely_holds(ctx, f + 1)) ||
              (lead_row == f + 1 && dummy_surely_holds(ctx, f + 2));
  if (high) conclude_length(ctx, pl, ctx->suit, 1, "2.pos high");
  return high;
}

// The player's winning card is the top of the cards its side may hold
// around it, and a lower card would have won too: it is unlikely to hold
// the cards just below ("restricted") or the lower cards that would still
// have beaten the trick ("won higher"). Only when no later card can beat
// it: fourth hand, or dummy next and unable to beat it.
void won_higher(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  const TrickRecord* r = get_trick_record(ctx->trick);
  bool dummy_next = ctx->position < 3 && next_seat(ctx->player) == ctx->dummy;
  int card_row = t.row_of_rank[ctx->rank];
  int dummy_first = t.first_row[ctx->dummy];
  if (!r || !(ctx->position == 3 || (dummy_next && (dummy_first == 15 || dummy_first > card_row)))) return;
  int best = t.rows;
  for (int seat = r->leader; seat != ctx->player; seat = next_seat(seat))
    if (card_in_suit(r->card[seat], card_suit(ctx->lead_card)) && row_of(ctx, r->card[seat]) < best)
      best = row_of(ctx, r->card[seat]);
  if (dummy_next && dummy_first < best) best = dummy_first;
  if (card_row > t.lohi) return;
  int count, first, last;
  int v = sequence_chance(&t, ctx->side, card_row, t.lohi + 1, &count, &first, &last);
  if (v >= 50) return;
  if (count > 1)
    for (int row = card_row + 1; row <= last; row++)
      if (uncertain_row(ctx, row)) conclude_row(ctx, row, v / 2 + 75, "restricted");
  int k = 0;
  for (int row = last + 1; row < best; row++) k += t.row[row].status == 'H' && row_prob(&t, ctx->player, row) > 0;
  int factor = v + 50 - 10 * k > 10 ? v + 50 - 10 * k : 10;
  for (int row = last + 1; row < best; row++)
    if (t.row[row].status == 'H' && row_prob(&t, ctx->player, row) > 0) conclude_row(ctx, row, factor, "won higher");
}

// The player wins the trick so far.
void winning_card(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  int partner_view = ctx->viewer == ctx->partner;
  won_higher(ctx);
  // Equal cards: lower of equals would have been the card below, and
  // declarer's second hand plays an honour from touching honours at random.
  if (!ctx->decl_side && ctx->signal == 97) {
    if (ctx->rank > 0 && possible(ctx, ctx->rank - 1))
      conclude(ctx, ctx->rank - 1, partner_view ? 10 : 60, "not higher of equiv");
  } else if (ctx->decl_side && ctx->position == 1) {
    if (ctx->rank >= RQ && possible(ctx, ctx->rank - 1)) conclude(ctx, ctx->rank - 1, 90, "could have played");
    if (ctx->rank >= RJ && ctx->rank <= RK && possible(ctx, ctx->rank + 1))
      conclude(ctx, ctx->rank + 1, 80, "could have played");
  }
  // Third hand at the first trick plays the lowest card that does the job:
  // the higher cards beyond the ones it may hold or dummy holds are unlikely.
  if (ctx->trick == 0 && ctx->position == 2 && ctx->rank < RA && t.exp_len[ctx->player] < 41) {
    int rank = ctx->rank + 1;
    for (; rank <= RA; rank++) {
      int card = card_code(rank, ctx->suit);
      bool dummys = in_hand(card) && get_card_owner(card) == ctx->dummy;
      if (!dummys && card_prob(ctx->viewer, ctx->player, ctx->suit, rank) <= 9) break;
    }
    for (rank++; rank <= RA; rank++)
      if (card_prob(ctx->viewer, ctx->player, ctx->suit, rank) > 9)
        conclude(ctx, rank, partner_view ? 33 : 66, "did not play");
  }
  // Dummy's left-hand opponent plays the lowest of the cards that are equal
  // with dummy's: the first card below dummy's run is unlikely.
  if (ctx->player == next_seat(ctx->dummy) && ctx->rank > R8) {
    int below = card_code(ctx->rank - 1, ctx->suit);
    if (in_hand(below) && get_card_owner(below) == ctx->dummy) {
      int rank = ctx->rank - 2;
      while (rank >= 0 && in_hand(card_code(rank, ctx->suit)) && get_card_owner(card_code(rank, ctx->suit)) == ctx->dummy)
        rank--;
      if (rank >= 0 && card_prob(ctx->viewer, ctx->player, ctx->suit, rank) > 9)
        conclude(ctx, rank, partner_view ? 5 : 50, "equiv with dummy");
    }
  }
  // Dummy's right-hand opponent with dummy able to beat the card: the card
  // two below would have done as well, so the player holds it rarely and is
  // usually short.
  int card_row = t.row_of_rank[ctx->rank];
  int dummy_first = t.first_row[ctx->dummy];
  if (ctx->player == previous_seat(ctx->dummy) && dummy_first != 15 && dummy_first < card_row && card_row < 4 &&
      t.rows > 5 && card_row + 2 < t.rows && t.row[card_row + 1].status == 'H' &&
      t.row[card_row + 1].prob[ctx->viewer] == 100 && row_prob(&t, ctx->player, card_row + 2) > 0) {
    conclude_row(ctx, card_row + 2, 50, "would be sufficient");
    int e = t.exp_len[ctx->player];
    conclude_length(ctx, ctx->player, ctx->suit, e - 10 > 0 ? e - 10 : 0, "usually short");
  }
  // Second hand rose with the top card while third hand's card below the
  // next one would have let it duck.
  if (!ctx->decl_side && ctx->position == 1 && card_row == 0 && t.rows > 5) {
    int third = next_seat(ctx->player);
    if (row_prob(&t, ctx->player, 1) == 0 && row_prob(&t, third, 1) > 74 && row_prob(&t, ctx->player, 2) > 24 &&
        row_prob(&t, ctx->player, 3) == 0 && row_prob(&t, third, 3) > 74)
      conclude_row(ctx, 2, 150, "could have ducked");
  }
}

// The player does not win: a high card that is not a signal comes from a
// short run; the lower cards of the run and the cards below it are unlikely.
void followed_high(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  int card_row = t.row_of_rank[ctx->rank];
  if (card_row > t.lohi) return;
  int count, first, last;
  int v = sequence_chance(&t, ctx->side, card_row, t.lohi + 1, &count, &first, &last);
  if (ctx->viewer == ctx->partner && ctx->signal == 96) {
    if (ctx->rank < RA && possible(ctx, ctx->rank + 1)) conclude(ctx, ctx->rank + 1, 10, "not lower of equiv");
  } else if (v < 50 && count > 1) {
    for (int row = first; row <= last; row++)
      if (uncertain_row(ctx, row)) conclude_row(ctx, row, v / 2 + 75, "restricted");
  }
  if (v >= 50) return;
  for (int row = last + 1; row < t.rows; row++)
    if (t.row[row].status == 'H' && row_prob(&t, ctx->player, row) > 0) conclude_row(ctx, row, v / 2 + 40, "followed high");
}

void nt_lead(card_eval_ctx* ctx);

// A card that follows suit.
void follow_suit(card_eval_ctx* ctx, int card) {
  bool winning = card_beats(ctx->winning_card, card);
  bool high = second_hand_high(ctx);
  if (winning) {
    if (!high) winning_card(ctx);
  } else {
    bool read = follow_signal(ctx);
    if (!read) followed_high(ctx);
    not_won(ctx);
    did_not_win(ctx);
  }
  if (ctx->decl_side && ctx->position == 2 && ctx->strain == NOTRUMP) nt_lead(ctx);
}

void opening_lead(card_eval_ctx* ctx) {
  if (ctx->suit != ctx->strain) infer_lead_honour(ctx);
  infer_low_lead(ctx);
  if (ctx->strain < NOTRUMP && ctx->suit != ctx->strain && ctx->rank <= RQ &&
      card_prob(ctx->viewer, ctx->player, ctx->suit, RA) >= 2)
    conclude(ctx, RA, ctx->decl_side ? 66 : 33, "no ace lead");
}

void later_lead(card_eval_ctx* ctx) {
  if (!ctx->decl_side) {
    const lead_conv* lc = get_lead_conv(ctx->side, ctx->strain == NOTRUMP ? 1 : 0);
    const TrickRecord* before = get_trick_record(ctx->trick - 1);
    int other = ctx->rank == RA ? RK : RA;
    bool pair = before && before->leader == ctx->player &&
                before->card[ctx->player] == card_code(other, ctx->suit) &&
                ((other == RA && lc->hi == 2) || (other == RK && lc->hi == 1));
    if ((ctx->rank == RA || ctx->rank == RK) && pair) {
      ctx->stop = 1;
      conclude_length(ctx, ctx->player, ctx->suit, 1, "A-K ?");
    } else {
      infer_lead_honour(ctx);
    }
  }
  if (!ctx->stop) {
    infer_low_lead(ctx);
    if (!ctx->decl_side) infer_suit_preference(ctx);
  }
  if (ctx->strain == NOTRUMP) nt_lead(ctx);
}

// In notrump a suit opened early is the player's long suit when it is at
// least as long as the partner's.
void nt_lead(card_eval_ctx* ctx) {
  if (ctx->trick >= 6) return;
  for (int n = 0; n < ctx->trick; n++) {
    const TrickRecord* r = get_trick_record(n);
    if (r && valid_seat(r->leader) && card_in_suit(r->card[r->leader], ctx->suit)) return;
  }
  int e = expected_length(ctx->viewer, ctx->player, ctx->suit);
  if (e >= expected_length(ctx->viewer, ctx->partner, ctx->suit))
    conclude_length(ctx, ctx->player, ctx->suit, e - ctx->trick, "NT lead");
}

void discard(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  int p0 = row_prob(&t, ctx->player, 0), p1 = row_prob(&t, ctx->player, 1), p2 = row_prob(&t, ctx->player, 2);
  int q0 = row_prob(&t, ctx->partner, 0), q1 = row_prob(&t, ctx->partner, 1), q2 = row_prob(&t, ctx->partner, 2);
  int e = t.exp_len[ctx->player];
  int row = t.row_of_rank[ctx->rank];
  if (q0 < 26 && p0 < 26 && p2 < 26 && q2 < 26 && e >= 1 && e <= 25 && row > 1 && p1 != 0)
    conclude(ctx, t.row[1].rank, 90, "discard");
  if (q1 < 26 && p1 < 26 && q0 < 26 && p0 < 26 && e >= 1 && e <= 35 && row > 2 && p2 != 0)
    conclude(ctx, t.row[2].rank, 80, "discard");
  if (ctx->signal == 96 && ctx->rank < RA && possible(ctx, ctx->rank + 1))
    conclude(ctx, ctx->rank + 1, ctx->viewer == ctx->partner ? 25 : 70, "not lower of equiv");
}

}  // namespace

void normalise_suit(int viewer, int suit, suit_table* t, const TrickRecord* trick) {
  memset(t, 0, sizeof *t);
  for (int r = 0; r < 13; r++) t->row_of_rank[r] = 12;
  int dummy = get_dummy();
  for (int rank = RA; rank >= 0; rank--) {
    int card = card_code(rank, suit);
    int in_trick = NONE;
    if (trick && valid_seat(trick->leader))
      for (int p = 0; p < 4; p++)
        if (trick->card[p] == card) in_trick = p;
    suit_row& row = t->row[t->rows];
    if (valid_seat(in_trick)) {
      row.prob[in_trick] = 100;
      row.status = 'T';
      t->exp_len[in_trick] = 10;
    } else if (in_hand(card)) {
      row.status = 'H';
      for (int p = 0; p < 4; p++) {
        if (p == viewer || p == dummy) row.prob[p] = get_card_owner(card) == p ? 100 : 0;
        else row.prob[p] = (uint16_t)card_prob(viewer, p, suit, rank);
      }
    } else {
      continue;
    }
    row.rank = (uint16_t)rank;
    t->row_of_rank[rank] = t->rows++;
  }
  for (int p = 0; p < 4; p++) {
    t->exp_len[p] += expected_length(viewer, p, suit);
    t->first_row[p] = 15;
    for (int i = 0; i < t->rows; i++)
      if (t->row[i].prob[p] >= 2) {
        t->first_row[p] = i;
        break;
      }
  }
  int n = t->exp_len[NORTH], s = t->exp_len[SOUTH], e = t->exp_len[EAST], w = t->exp_len[WEST];
  t->long_ns = n > s ? n : s, t->short_ns = n > s ? s : n;
  t->long_ns_seat = s < n ? NORTH : SOUTH, t->short_ns_seat = s < n ? SOUTH : NORTH;
  t->long_ew = e > w ? e : w, t->short_ew = e > w ? w : e;
  t->long_ew_seat = w < e ? EAST : WEST, t->short_ew_seat = w < e ? WEST : EAST;
  t->ew_longer = t->long_ew >= t->long_ns;
  t->ns_longer = !t->ew_longer;
  int shorter = t->long_ns < t->long_ew ? t->long_ns : t->long_ew;
  t->lohi = (shorter + 6) / 10;
  if (t->lohi > t->rows - 1) t->lohi = t->rows - 1;
  if (t->lohi < 0) t->lohi = 0;
  if (get_log_amount(LOG_PLAY_KNOW) >= 3) {
    log_message(LOG_PLAY_KNOW, "normalise %s nr %d: (lohi %c)\n", get_strain_text(suit), t->rows,
                t->rows ? rank_letter(t->row[t->lohi].rank) : '-');
    log_message(LOG_PLAY_KNOW, " exp length: N %d  E %d  S %d  W %d\n", n, e, s, w);
    for (int i = 0; i < t->rows; i++)
      log_message(LOG_PLAY_KNOW, "%3d = %c, f %c, pb: N %3d  E %3d  S %3d  W %3d\n", i, rank_letter(t->row[i].rank),
                  t->row[i].status, t->row[i].prob[0], t->row[i].prob[1], t->row[i].prob[2], t->row[i].prob[3]);
  }
}

void conclude_card_prob(int viewer, int player, int suit, int rank, int factor, const char* source) {
  if (sees_cards(viewer, player)) return;
  int c = card_prob(viewer, player, suit, rank);
  int count_it = concluded[suit] ? 0 : 1;
  concluded[suit] = 1;
  int d = factor > 100 ? 100 - (factor / 2 - 100 * c + 10000) / factor : (factor * c + 50) / 100;
  if (d < 1) d = 1;
  if (d > 99) d = 99;
  set_pb_prob(player, suit, rank, d, count_it, source);
  for (int e = 0; e < 4; e++) {
    if (e == viewer || e == player || e == get_dummy()) continue;
    int f = card_prob(viewer, e, suit, rank);
    int g = c + f - d;
    set_pb_prob(e, suit, rank, g < 1 ? 1 : g > 99 ? 99 : g, 0, "conseq");
    break;
  }
}

int sequence_chance(const suit_table* t, int side, int row, int window, int* count, int* first, int* last) {
  auto side_prob = [&](int r) { return t->row[r].prob[side] + t->row[r].prob[side + 2]; };
  int top = row;
  while (top - 1 >= 0 && side_prob(top - 1) >= 2) top--;
  int bottom = row;
  while (bottom + 1 < t->rows && side_prob(bottom + 1) > 1) bottom++;
  *first = top, *last = bottom, *count = bottom - top + 1;
  if (*count < window) return 0;
  if (window <= 0) return 100;
  int best = 0;
  int from = row - window + 1 > top ? row - window + 1 : top;
  int to = bottom - window + 1 < row ? bottom - window + 1 : row;
  for (int start = from; start <= to; start++) {
    int p = 100;
    for (int r = start; r < start + window; r++) p = (p * (r == row ? 100 : side_prob(r)) + 50) / 100;
    if (p > best) best = p;
  }
  return best;
}

void infer_lead_honour(card_eval_ctx* ctx) {
  const lead_conv* lc = get_lead_conv(ctx->side, ctx->strain == NOTRUMP ? 1 : 0);
  int e = ctx->table.exp_len[ctx->player];
  int far = 70 - e > 10 ? 70 - e : 10;
  if (ctx->rank == RA) {
    if (lc->hi == 2 && possible(ctx, RK)) conclude(ctx, RK, far, "lead ace");
    return;
  }
  if (ctx->rank == RK) {
    bool ace = possible(ctx, RA), queen = possible(ctx, RQ);
    if (lc->hi == 1) {
      if (ace) conclude(ctx, RA, far, "lead king");
      if (queen) conclude(ctx, RQ, 5 * e + 50, "lead king");
    } else if (!ace && queen) {
      conclude(ctx, RQ, 5 * e + 50, "lead king");
    } else if (ace && !queen) {
      conclude(ctx, RA, 5 * e + 50, "lead king");
    }
    return;
  }
  if (ctx->rank < RT || ctx->rank > RQ) return;
  bool above = possible(ctx, ctx->rank + 1), below = possible(ctx, ctx->rank - 1);
  if (above) conclude(ctx, ctx->rank + 1, 50, "lead lower h");
  if (below) conclude(ctx, ctx->rank - 1, 200, "lead higher h");
  if (!above && !below && ctx->table.rows == 13 && ctx->strain < NOTRUMP && ctx->suit != ctx->strain && e <= 25) {
    ctx->stop = 1;
    conclude_length(ctx, ctx->player, ctx->suit, (e - 10 > 0 ? e - 10 : 0) / 3, "high opp lead");
  }
}

void infer_low_lead(card_eval_ctx* ctx) {
  const suit_table& t = ctx->table;
  int row = t.row_of_rank[ctx->rank];
  int pl = ctx->player, pa = ctx->partner, dm = ctx->dummy;
  if (row < 5) return;
  if (ctx->trick > 0 && (row_prob(&t, dm, 0) == 100) &&
      (t.exp_len[dm] == 10 || (t.exp_len[dm] == 20 && row_prob(&t, dm, 1) == 100)))
    return;
  if (ctx->strain < NOTRUMP && t.exp_len[pa] <= 5 && expected_length(ctx->viewer, pa, ctx->strain) > 4) return;
  auto rank_of = [&](int r) { return (int)t.row[r].rank; };
  if (row_prob(&t, pl, 0) != 0 && row_prob(&t, pa, 1) <= 25) conclude(ctx, rank_of(0), 75, "low lead");
  if (row_prob(&t, pa, 0) <= 25 && row_prob(&t, pl, 1) != 0 && row_prob(&t, pa, 2) <= 25)
    conclude(ctx, rank_of(1), 80, "low lead");
  if (row_prob(&t, pa, 1) <= 25 && row_prob(&t, pl, 2) != 0 && row_prob(&t, pa, 3) <= 25)
    conclude(ctx, rank_of(2), 85, "low lead");
  if (ctx->decl_side) return;
  if (row == 5 && row_prob(&t, pl, 4) != 0) conclude(ctx, rank_of(4), 50, "lead 9");
  if ((row == 5 || row == 6) && t.rows == 13)
    for (int r = 0; r < 3; r++)
      if (row_prob(&t, pl, r) != 0) conclude(ctx, rank_of(r), ctx->strain == NOTRUMP ? 66 : 50, "high low card");
  if (t.rows >= 12) {
    concluded[ctx->suit] = 1;
    set_pb_deny_comb(pl, ctx->suit, RA, "low lead");
    if (ctx->strain < NOTRUMP) set_pb_deny_comb(pl, ctx->suit, RK, "low lead");
  }
}

int infer_suit_preference(card_eval_ctx* ctx) {
  if (ctx->viewer != ctx->partner || ctx->signal == 0) return 0;
  bool counts = ctx->rank >= 1 && ctx->rank <= 8 && ctx->rank >= ctx->high_limit &&
                chance_of_any(ctx, 0, ctx->rank - 1) > 74;
  if (ctx->signal != 65) return 0;
  log_message(LOG_PLAY_KNOW, "%c: suit preference of %c\n", seat_letter(ctx->viewer), seat_letter(ctx->player));
  if (!counts || ctx->pref_high_suit > 3 || ctx->pref_low_suit > 3) return 0;
  const int suits[2] = {ctx->pref_high_suit, ctx->pref_low_suit};
  const int factors[2] = {130, 75};
  const char* texts[2] = {"suit pref+", "suit pref-"};
  for (int i = 0; i < 2; i++)
    for (int r = RA; r >= RQ; r--) {
      int p = card_prob(ctx->viewer, ctx->player, suits[i], r);
      if (!in_hand(card_code(r, suits[i])) || p == 0) continue;
      if (p >= 30 && p <= 70) conclude_card_prob(ctx->viewer, ctx->player, suits[i], r, factors[i], texts[i]);
      break;
    }
  return 1;
}

namespace {

void infer_count(card_eval_ctx* ctx, bool even) {
  int n = count_suit_played(ctx->player, ctx->suit);
  int e = ctx->table.exp_len[ctx->player];
  int lo, hi;
  int slot = get_hidden_slot(ctx->viewer, ctx->player);
  if (slot != 0 && slot != 1) return;
  const pb_suit& ps = get_active_view()->hidden[slot][ctx->suit];
  lo = ps.min_len * 10, hi = ps.max_len * 10;
  int h = even ? ((10 * n + e) / 20) * 20 - 10 * n : e - (e + 10 * n - 10) % 20;
  if (h < lo && h + 20 <= hi) h += 20;
  else if (h > hi) h -= 20;
  if (h >= lo && h <= hi) conclude_length(ctx, ctx->player, ctx->suit, h, even ? "orig even" : "orig odd");
}

// Chance of holding at least one of ace, king, queen.
int top_chance(card_eval_ctx* ctx) {
  int none = 100;
  for (int r = RQ; r <= RA; r++) none = (none * (100 - card_prob(ctx->viewer, ctx->player, ctx->suit, r)) + 50) / 100;
  return 100 - none;
}

void attitude(card_eval_ctx* ctx, int factor, const char* text) {
  log_message(LOG_PLAY_KNOW, "%s %d", text, factor);
  for (int r = RA; r >= RQ; r--)
    if (possible(ctx, r)) conclude(ctx, r, factor, text);
}

}  // namespace

void infer_count_even(card_eval_ctx* ctx) { infer_count(ctx, true); }
void infer_count_odd(card_eval_ctx* ctx) { infer_count(ctx, false); }
void infer_encourage(card_eval_ctx* ctx) { attitude(ctx, 200 - top_chance(ctx), "encourage"); }
void infer_discourage(card_eval_ctx* ctx) { attitude(ctx, (top_chance(ctx) + 101) / 2, "discourage"); }

void eval_before_finess(int viewer, int player) {
  card_eval_ctx ctx;
  if (!build_context(&ctx, viewer, player)) return;
  int card = card_code(ctx.rank, ctx.suit);
  int lead_suit = card_suit(ctx.lead_card);
  note_card_played(player, ctx.suit, ctx.rank);
  if (ctx.suit != lead_suit) set_pb_void(player, lead_suit);
  eval_card(0);
  if (!ctx.decl_side) {
    signal_targets t;
    ctx.signal = eval_suit_conv(viewer, player, ctx.trick, ctx.position, card, &t);
    ctx.pref_high_suit = t.high_suit, ctx.pref_low_suit = t.low_suit;
    ctx.low_limit = t.low_max, ctx.high_limit = t.high_min;
  }
  normalise_suit(ctx.viewer, ctx.suit, &ctx.table, get_trick_record(ctx.trick));
  memset(concluded, 0, sizeof concluded);
  if (ctx.position == 0 && ctx.trick == 0) {
    opening_lead(&ctx);
  } else if (ctx.position == 0) {
    later_lead(&ctx);
  } else if (ctx.suit == lead_suit) {
    follow_suit(&ctx, card);
  } else if (ctx.suit != ctx.strain) {
    discard(&ctx);
  }
  bool any = concluded[0] || concluded[1] || concluded[2] || concluded[3];
  if (any) {
    memset(concluded, 0, sizeof concluded);
    eval_card(1);
  }
  if (get_log_amount(LOG_PLAY_KNOW) >= 2) {
    log_message(LOG_PLAY_KNOW, "++ %c: end eval card %s (%c)\n", seat_letter(viewer), get_card_text(card),
                seat_letter(player));
    log_active_view(LOG_PLAY_KNOW);
  }
}

namespace {

// Declarer's side won with dummy's high card on a defender's lead: a
// declarer holding the missing honour would have finessed.
void dummy_did_not_finesse(int viewer, const TrickRecord* r) {
  int declarer = get_declarer(), dummy = get_dummy();
  int lho = next_seat(declarer), rho = previous_seat(declarer);
  int led = r->card[r->leader];
  int suit = card_suit(led);
  if (r->leader != lho || r->winner != dummy || !card_in_suit(r->card[dummy], suit) ||
      !card_in_suit(r->card[declarer], suit) || !(card_in_suit(r->card[rho], suit) || viewer == rho))
    return;
  card_eval_ctx ctx;
  memset(&ctx, 0, sizeof ctx);
  ctx.viewer = viewer, ctx.player = declarer, ctx.partner = dummy, ctx.dummy = dummy, ctx.suit = suit;
  suit_table& t = ctx.table;
  normalise_suit(viewer, suit, &t, r);
  int dummy_row = t.row_of_rank[card_rank(r->card[dummy])];
  int decl_row = t.row_of_rank[card_rank(r->card[declarer])];
  int lead_row = t.row_of_rank[card_rank(led)];
  if (t.exp_len[dummy] <= 20 || dummy_row > 1 || decl_row <= 2 || lead_row == dummy_row + 1) return;
  int sure[3] = {15, 15, 15}, k = 0;
  for (int i = 0; i < t.rows && k < 3; i++)
    if (t.row[i].prob[dummy] == 100) sure[k++] = i;
  int m = sure[0], a = sure[1], o = sure[2];
  if (a == m + 1 || (m == 0 && a == 2)) return;
  auto uncertain = [&](int row) { return row < t.rows && t.row[row].prob[declarer] >= 10 && t.row[row].prob[declarer] <= 90; };
  auto step = [&](int row, int factor, const char* text) {
    if (uncertain(row)) conclude(&ctx, t.row[row].rank, factor, text);
  };
  if (lead_row > 2 && a == 2) {
    step(0, o == 3 ? 20 : 40, "dummy did not finess");
  } else if (lead_row > 2 && m == 0) {
    step(2, 50, "dummy played high");
    step(1, 75, "dummy played high");
    step(3, 75, "dummy played high");
  } else if (lead_row > 3 && m == 1) {
    step(2, 75, "dummy played high");
    step(3, 75, "dummy played high");
  }
}

bool declaring_side_led_trumps(int trick) {
  const TrickRecord* r = trick >= 0 ? get_trick_record(trick) : nullptr;
  return r && valid_seat(r->leader) && side_of(r->leader) == side_of(get_declarer()) &&
         card_in_suit(r->card[r->leader], get_contract_strain());
}

bool trump_led(int trick) {
  const TrickRecord* r = trick >= 0 ? get_trick_record(trick) : nullptr;
  return r && valid_seat(r->leader) && card_in_suit(r->card[r->leader], get_contract_strain());
}

// Declarer's side turned to a side suit it holds well (as long as the suit
// has rows, in both hands) straight after drawing trumps, with trumps still
// out: a small trump of the viewer's partner would have been drawn first, so
// the partner's trumps below the top one become less likely.
void decl_stopped_draw(int viewer, const TrickRecord* r, int trick) {
  int trump = get_contract_strain(), declarer = get_declarer(), dummy = get_dummy();
  int suit = card_suit(r->card[r->leader]);
  if (trump >= NOTRUMP || trick < 1 || side_of(r->leader) != side_of(declarer) || suit == trump) return;
  if (!declaring_side_led_trumps(trick - 1) && (trump_led(trick - 1) || !declaring_side_led_trumps(trick - 2))) return;
  int partner = partner_of(viewer);
  int e = expected_length(viewer, partner, trump);
  if (e < 3 || e > 17) return;
  card_eval_ctx ctx;
  memset(&ctx, 0, sizeof ctx);
  ctx.viewer = viewer, ctx.player = partner, ctx.partner = viewer, ctx.dummy = dummy, ctx.suit = trump;
  suit_table& t = ctx.table;
  normalise_suit(viewer, suit, &t, r);
  int shorter = t.exp_len[declarer] < t.exp_len[dummy] ? t.exp_len[declarer] : t.exp_len[dummy];
  if (shorter * 5 < t.rows * 10) return;
  normalise_suit(viewer, trump, &t, r);
  int out = 0;
  for (int i = 0; i < t.rows; i++) out += t.row[i].status == 'H' && t.row[i].prob[declarer] + t.row[i].prob[dummy] < 100;
  if (out < 2) return;
  for (int i = 1; i < t.rows; i++)
    if (t.row[i].status == 'H' && t.row[i].prob[partner] >= 10 && t.row[i].prob[partner] <= 90)
      conclude(&ctx, t.row[i].rank, 40, "decl stopped draw");
}

}  // namespace

void eval_trick(int viewer) {
  log_message(LOG_PLAY_KNOW, "+++ eval_trick %d %s\n", get_trick_number() + 1, get_seat_name(viewer));
  memset(concluded, 0, sizeof concluded);
  const TrickRecord* r = get_trick_record(get_trick_number());
  if (r && valid_seat(r->leader) && side_of(viewer) != side_of(get_declarer())) {
    dummy_did_not_finesse(viewer, r);
    decl_stopped_draw(viewer, r, get_trick_number());
  }
  if (!(concluded[0] || concluded[1] || concluded[2] || concluded[3])) return;
  memset(concluded, 0, sizeof concluded);
  eval_card(2);
  log_message(LOG_PLAY_KNOW, "## end eval trick by %c\n", seat_letter(viewer));
  log_active_view(LOG_PLAY_KNOW);
}
