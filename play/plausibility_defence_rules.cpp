// Plausibility rules for the defenders' signals: the card that gives the
// wanted count or attitude message is favoured, a wrong one discouraged,
// and a suit where every card would signal wrongly is remembered.
#include "core/card_table.h"
#include "core/types.h"
#include "play/meaning_texts.h"
#include "play/plausibility.h"

namespace {

// Count: 272 high = even, 273 low = odd, 274 high = odd, 275 low = even.
// Attitude: 256 high = positive, 257 low = negative, 258 high = negative,
// 259 low = positive, 260 even = negative, 261 odd = positive.
struct wanted_codes {
  // Up to three wanted codes; unused slots hold 0, which has() cannot match because it rejects 0
  // first.
  int code[3];
  // The high card's code among the wanted ones. signal_scheme turns against the suit's lowest card
  // if it carries this code while another candidate also gives the message.
  int high;
  bool has(int c) const { return c && (c == code[0] || c == code[1] || c == code[2]); }
};

// The lowest candidate of the suit (the list runs from high to low).
int lowest_of(const candidate_table* ct, int suit) {
  // Later matches overwrite earlier ones, so the last and lowest card remains; -1 tells the
  // callers that the suit has no candidate.
  int low = -1;
  for (int i = 0; i < ct->count; i++)
    if (ct->row[i].card != NONE && card_suit(ct->row[i].card) == suit) low = i;
  return low;
}

// Two passes are needed because the judgement of a card depends on how many candidates carry a
// wanted code. The first counts and rewards those, the second penalises the others or, with a
// count of zero, sets signal_wrong. A nonzero quiet holds back the values but not that mark.
void signal_scheme(int suit, const wanted_codes& want, int quiet) {
  const candidate_table* ct = get_candidate_table();
  plausi_area* a = get_plausi_area();
  suit_estimate& e = a->est[suit & 3];
  int n = a->n_deals, c = 0;
  for (int i = 0; i < ct->count; i++) {
    if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != suit) continue;
    int r = card_rank(ct->row[i].card), code = e.meaning[r], f = e.strength[r];
    if (!code || !want.has(code)) continue;
    // Counted before the strength test: a wanted card of strength 0 earns nothing, yet it keeps
    // the suit from being marked as signalling wrongly.
    c++;
    if (quiet || !f) continue;
    add_loc_plausi(i, f * n, get_card_meaning_text(code));
    store_card_value(i, 1);
  }
  for (int i = 0; i < ct->count; i++) {
    if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != suit) continue;
    int r = card_rank(ct->row[i].card), code = e.meaning[r], f = e.strength[r];
    if (!code) continue;
    if (c > 0) {
      // Among several wanted cards the lowest loses its reward if it carries the high code. With
      // strength 6 and 20 deals it got +120 in the first pass and gets -240 here, leaving -120 in
      // the local list.
      bool wrong = !want.has(code) || (c > 1 && code == want.high && r == e.my_low);
      if (!wrong || quiet) continue;
      const char* text = get_card_meaning_text(code);
      add_plausi(i, -2 * f * n, text);
      add_loc_plausi(i, -2 * f * n, text);
      store_card_value(i, 2);
    } else {
      // No candidate gives the wanted message, so the weaker misleading card is preferred:
      // strength 3 earns 7 per deal, strength 8 earns 2.
      e.signal_wrong = 1;
      if (!quiet && f) add_loc_plausi(i, (10 - f) * n, get_card_meaning_text(code));
    }
  }
}

}  // namespace

void plausi_count_signal(int suit, int quiet) {
  // The parity of the length picks the codes: five cards want 273 or 274, four cards want 272 or
  // 275.
  int dealt = get_suit_length(get_play_context()->me, suit);
  wanted_codes want = dealt % 2 ? wanted_codes{{273, 274, 0}, 274} : wanted_codes{{272, 275, 0}, 272};
  signal_scheme(suit, want, quiet);
}

void plausi_attitude_signal(int encourage, int suit, int quiet) {
  wanted_codes want = encourage ? wanted_codes{{256, 259, 261}, 256} : wanted_codes{{257, 258, 260}, 258};
  signal_scheme(suit, want, quiet);
}

// Grades my hold on the suit's top cards from 0 to 3. plausi_discard_signals encourages on any
// grade above 0; plausi_follow_signals compares the grades of two suits.
int lead_position_code(int suit) {
  const play_context* pc = get_play_context();
  const suit_estimate& e = get_plausi_area()->est[suit & 3];
  int me = pc->me, lho = next_seat(me);
  if (e.top_holder[0] == me && e.top_holder[1] == me) return 3;
  // The conditional spans the whole "or": 2 if no second card is left or lho has it with at most
  // 69 percent, else 1. Testing for 15 first keeps card_prob from being asked about a rank that
  // does not exist.
  if (e.top_holder[0] == me) return e.top_rank[1] == 15 || card_prob(lho, suit, e.top_rank[1]) <= 69 ? 2 : 1;
  if (e.top_holder[1] == me) {
    if (e.top_holder[2] == me) return 2;
    // The lone second card sits over the top card when lho cannot hold it.
    return card_prob(lho, suit, e.top_rank[0]) == 0 ? 1 : 0;
  }
  return 0;
}

void plausi_discard_signals(int quiet) {
  const candidate_table* ct = get_candidate_table();
  plausi_area* a = get_plausi_area();
  for (int s = 3; s >= 0; s--) {
    int low = lowest_of(ct, s);
    if (low < 0) continue;
    suit_estimate& e = a->est[s];
    // The lowest candidate decides which kind of message the whole suit gives; if it has no
    // meaning, the suit stays unmarked.
    int code = e.meaning[card_rank(ct->row[low].card)];
    if (!code) continue;
    // Set in quiet mode too. defenders_discards reads this mark and signal_wrong, so this function
    // has to run before plausi_discards for them to count there.
    e.signal_marked = 1;
    if (is_count_meaning(code))
      plausi_count_signal(s, quiet);
    else if (is_attitude_meaning(code))
      plausi_attitude_signal(lead_position_code(s) > 0, s, quiet);
  }
}

void plausi_follow_signals() {
  const play_context* pc = get_play_context();
  const candidate_table* ct = get_candidate_table();
  plausi_area* a = get_plausi_area();
  int L = pc->lead_suit;
  if (L == NONE) return;
  int low = lowest_of(ct, L);
  if (low < 0) return;
  suit_estimate& e = a->est[L];
  int b = e.meaning[card_rank(ct->row[low].card)];
  if (!b) return;
  e.signal_marked = 1;
  int pa = pc->partner, lho = next_seat(pc->me);
  bool declarer_led = side_of(pc->leader) == pc->declarer_side;
  if (is_count_meaning(b)) {
    if (!declarer_led) {
      plausi_count_signal(L, 0);
    } else {
      // After a lead by the declaring side, count is given if partner is winning or may well hold
      // one of the two top cards. Chances of 15 and 25 reach 40 and suffice; 10 and 25 need the
      // top card to be gone or surely with lho or me.
      int p1 = card_prob(pa, L, e.top_rank[0]), p2 = card_prob(pa, L, e.top_rank[1]);
      bool gone = e.top_rank[0] == 15;
      if (p1 >= 20 || pc->winner == pa ||
          (p2 >= 20 && (p1 + p2 >= 40 || gone || e.top_sure_holder[0] == lho || e.top_sure_holder[0] == pc->me)) ||
          p1 + p2 >= 40)
        plausi_count_signal(L, 0);
    }
  } else if (is_attitude_meaning(b) && !declarer_led) {
    bool enc = false;
    if (e.my_high != 15 && e.my_high > 8) {
      // The place of my highest card among the suit's five top cards. Places 0 and 1 encourage;
      // place 4, or no place at all, leaves enc false.
      int pos = -1;
      for (int k = 0; k < 5; k++)
        if (e.top_holder[k] == pc->me) {
          pos = k;
          break;
        }
      if (pos == 0 || pos == 1) enc = true;
      // In third place the card encourages unless declarer holds the second one; if rank 9 was
      // led, it encourages even then.
      if (pos == 2) enc = e.top_holder[1] != pc->declarer || card_rank(pc->lead_card) == 9;
      if (pos == 3)
        enc = card_rank(pc->lead_card) < 12 && e.top_holder[1] != pc->declarer && e.top_holder[2] != pc->declarer;
    }
    plausi_attitude_signal(enc, L, 0);
  } else if (is_suit_pref_meaning(b) && e.pref_suit[0] != NONE && e.pref_suit[1] != NONE) {
    // 288 speaks for pref_suit[0], 291 for pref_suit[1]. Grades 3 and 0 want 288; equal grades
    // want 291.
    int d = lead_position_code(e.pref_suit[0]), f = lead_position_code(e.pref_suit[1]);
    wanted_codes want = f >= d ? wanted_codes{{291, 0, 0}, 291} : wanted_codes{{288, 0, 0}, 288};
    signal_scheme(L, want, 0);
  }
}

// Defenders on lead: the suit-preference card for partner's ruff, the
// conventions' card of each suit, the top of a sequence.
void plausi_defender_lead_cards() {
  const play_context* pc = get_play_context();
  const candidate_table* ct = get_candidate_table();
  plausi_area* a = get_plausi_area();
  int me = pc->me, pa = pc->partner, n = a->n_deals;
  auto opponent = [&](int seat) { return seat != NONE && seat != me && seat != pa; };
  if (pc->trump != NOTRUMP) {
    int flagged = NONE, count = 0;
    // A suit is flagged if an opponent holds its top card, partner lacks the second, and a card
    // with a preference meaning wins for partner in more than 32 percent. Two flagged suits cancel
    // the rule, since the count must be 1.
    for (int s = 3; s >= 0; s--) {
      const suit_estimate& e = a->est[s];
      bool flag = false;
      for (int i = 0; i < ct->count; i++) {
        if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != s) continue;
        if (is_suit_pref_meaning(e.meaning[card_rank(ct->row[i].card)]) && opponent(e.top_holder[0]) &&
            e.top_holder[1] != pa && ct->row[i].win_pct[pa] > 32)
          flag = true;
      }
      if (flag) {
        flagged = s;
        count++;
      }
    }
    const suit_estimate* t = count == 1 ? &a->est[flagged] : nullptr;
    if (t && t->pref_suit[0] != NONE && t->pref_suit[1] != NONE) {
      const suit_estimate &first = a->est[t->pref_suit[0] & 3], &second = a->est[t->pref_suit[1] & 3];
      bool top = first.top_holder[0] == me && second.top_holder[0] != me;
      for (int i = 0; i < ct->count; i++) {
        if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != flagged) continue;
        int r = card_rank(ct->row[i].card), code = t->meaning[r], l = 0;
        // With strength 5 and 20 deals the matching card gets +200 in the local list and +100 in
        // the main one; the opposite card loses as much.
        if (code == 288) l = top ? t->strength[r] : -t->strength[r];
        if (code == 291) l = top ? -t->strength[r] : t->strength[r];
        if (!l) continue;
        add_loc_plausi(i, 2 * l * n, get_card_meaning_text(code));
        add_plausi(i, l * n, get_card_meaning_text(code));
      }
    }
  }
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = a->est[s];
    bool R = e.top_holder[0] == me && e.top_holder[1] != me;
    int max_local = 0, max_main = 0, top_local = 0, top_main = 0, top_index = -1;
    // Indexed by candidate row, not by rank, so that the later steps can look up what each row
    // received.
    int local[13] = {0}, main_value[13] = {0};
    for (int i = 0; i < ct->count; i++) {
      if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != s) continue;
      int r = card_rank(ct->row[i].card), code = e.meaning[r], h = e.strength[r];
      // A negative code marks a misleading card, and strength softens its penalty: strength 20
      // costs 80 per deal locally and 10 in the main list.
      if (code < 0) {
        local[i] = n * (h - 100);
        main_value[i] = (h - 30) * n;
      } else if (h) {
        local[i] = n * h;
        main_value[i] = h * n;
      } else {
        continue;
      }
      const char* text = get_card_meaning_text(code < 0 ? -code : code);
      add_loc_plausi(i, local[i], text);
      add_plausi(i, main_value[i], text);
      if (local[i] > max_local) max_local = local[i];
      if (main_value[i] > max_main) max_main = main_value[i];
      // Not reached by a top card without a value; top_index then stays -1 and the adjustment
      // below is skipped.
      if (r == e.top_rank[0]) {
        top_index = i;
        top_local = local[i];
        top_main = main_value[i];
      }
    }
    // The later cards of a sequence headed by a high card give nothing.
    if (e.my_second_pos < 5)
      for (int i = 0; i < ct->count; i++) {
        if (ct->row[i].card == NONE || card_suit(ct->row[i].card) != s || ct->row[i].eq) continue;
        int head = i;
        bool head_quiet = !local[head] && !main_value[head];
        if (card_rank(ct->row[head].card) < e.my_second || !head_quiet) continue;
        for (int j = head + 1; j < ct->count && ct->row[j].eq && card_suit(ct->row[j].card) == s; j++)
          if (!local[j] && !main_value[j]) add_plausi(j, -20 * n, "high from seq");
      }
    if (R && top_index >= 0) {
      if (max_local > top_local) add_loc_plausi(top_index, max_local - top_local, "adjust top");
      if (max_main > top_main) add_plausi(top_index, max_main - top_main, "adjust top");
    }
  }
}
