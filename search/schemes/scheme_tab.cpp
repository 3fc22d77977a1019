// The scheme tab of a deal: views of the declaring side, found schemes,
// entries, discards and stored decisions, carried from trick to trick.
//
// Views of a defender while the player to move defends start from 50 for
// each card the defenders hold, moved by the difference of the auction's
// card probabilities of the player and the partner and by 5 per card of
// difference between the two defenders' lengths.
#include "search/schemes/scheme_tab.h"
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_trace.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct scheme_tab_part {
  // An array of 13 records, one for each trick, owned by the session. current points into the same
  // block and is never freed by itself.
  scheme_trick_record* tab = nullptr;
  scheme_trick_record* current = nullptr;
  // Rising counter behind the stamps of the records. A record copied to the next trick keeps its
  // stamp, so equal stamps stand for equal contents; update_scheme_tab relies on this.
  uint64_t stamp = 0;
  // Whether the views of the deal were filled in; without them (all hands seen,
  // or too late in the deal for schemes) a trick changes nothing in a record.
  bool views_filled = false;
  ~scheme_tab_part() { mem_free(tab); }
};
scheme_tab_part& part() { return session_part<scheme_tab_part>(PART_SCHEME_TAB); }

int decl_side() { return side_of(get_trick_view()->declarer); }

// A cleared decision cannot be taken up by find_scheme_tricks: no trick from 0 to 12 reaches 13,
// and 15 is not a position that seat_holds_pos accepts.
void clear_decisions(scheme_trick_record* r) {
  for (int s = 0; s < 4; s++)
    for (int u = 0; u < 4; u++)
      for (int p = 0; p < 4; p++) r->decisions[s][u][p] = {13, 15, 15};
}

// Counts for each seat the ways its partner can reach it: first by the three top positions of each
// suit, then by ruffs. states may have null entries, and those suits are skipped.
void count_entries(const suit_state* const states[4], scheme_trick_record* r) {
  const trick_view* tv = get_trick_view();
  int decl = tv->declarer, dummy = partner_of(decl);
  int entry[4] = {0, 0, 0, 0};
  for (int suit = 3; suit >= 0; suit--) {
    const suit_state* s = states[suit];
    if (!s || s->total < 2) continue;
    // The holder of the top position can be reached if the partner has a card of the suit to lead.
    int h = s->holder_at[0];
    if (h < 4 && s->hold[partner_of(h)].count > 0) entry[h]++;
    if (s->total >= 3) {
      h = s->holder_at[1];
      int p = partner_of(h);
      // The second position needs two cards with the partner, and either the partner holds the top
      // position or the holder has a second card to play before it.
      if (h < 4 && s->hold[p].count >= 2 && (s->holder_at[0] == p || s->hold[h].count >= 2)) entry[h]++;
    }
    if (s->total >= 4) {
      h = s->holder_at[2];
      int p = partner_of(h);
      // The third position needs three cards with the partner. Then either the holder has three
      // cards and the fourth position is on the same side, or the partner holds both higher
      // positions.
      if (h < 4 && s->hold[p].count >= 3 &&
          ((s->hold[h].count >= 3 && (s->holder_at[3] == h || s->holder_at[3] == p)) ||
           (s->holder_at[0] == p && s->holder_at[1] == p)))
        entry[h]++;
    }
  }
  int trump = tv->trump;
  // Ruffs matter only if declarer or dummy has no entry by cards yet, as only zero or not zero is
  // recorded in the end.
  if (trump < 4 && states[trump] && (!entry[decl] || !entry[dummy])) {
    const suit_state* t = states[trump];
    int ld = t->hold[decl].count, lm = t->hold[dummy].count;
    int lho = next_seat(tv->player), rho = partner_of(lho);
    int opp = t->hold[lho].count > t->hold[rho].count ? t->hold[lho].count : t->hold[rho].count;
    int longer = ld >= lm ? ld : lm, shorter = ld >= lm ? lm : ld;
    if (longer > shorter && longer > opp) entry[ld >= lm ? decl : dummy]++;
    for (int x = 0; x < 4; x++) {
      if (x == trump || !states[x]) continue;
      const suit_state* s = states[x];
      int cd = s->hold[decl].count, cm = s->hold[dummy].count;
      // A ruff needs a trump in the hand and a void that the other hand can lead to. A single card
      // will do if the other hand has two: one round makes the void, the next is ruffed.
      if (ld > 0 && ((cd == 0 && cm > 0) || (cd == 1 && cm >= 2))) entry[decl]++;
      if (lm > 0 && ((cm == 0 && cd > 0) || (cm == 1 && cd >= 2))) entry[dummy]++;
    }
  }
  // Stored crosswise: entry[decl] counts the ways to reach declarer, and it is dummy that lacks an
  // entry to its partner when there are none.
  r->no_entry[dummy] = entry[decl] == 0;
  r->no_entry[decl] = entry[dummy] == 0;
  if (get_log_amount(LOG_PLAY_GENER) >= 3)
    log_message(LOG_PLAY_GENER, "- scheme have_transit_decl: decl %d dummy %d\n", entry[decl], entry[dummy]);
}

// Any card not of the suit led counts, ruffs included, under the seat and suit of the card played.
// It adds to the counters, so the record must have been zeroed before, as comp_scheme does.
void count_discards(int trick_no, scheme_trick_record* r) {
  const trick_view* tv = get_trick_view();
  for (int t = 0; t < trick_no && t < 13; t++) {
    const closed_trick* rec = &tv->closed[t];
    // Without a valid leader and lead there is no suit to compare with, so the trick is left out.
    if (rec->leader > 3 || rec->card[rec->leader] > 51) continue;
    int led = card_suit(rec->card[rec->leader]);
    for (int seat = 0; seat < 4; seat++) {
      int c = rec->card[seat];
      if (c <= 51 && card_suit(c) != led) r->discards[seat][card_suit(c)]++;
    }
  }
}

// Fills only the views of the two seats of the declaring side. Those of the defenders stay zero
// from the memset in comp_scheme, and other code here counts on that.
void fill_views(const search_deal* deal, scheme_trick_record* r) {
  const trick_view* tv = get_trick_view();
  int dside = decl_side();
  bool player_declares = side_of(tv->player) == dside;
  int origin = get_analysis_settings()->origin;
  int ref[4];
  for (int s = 0; s < 4; s++) ref[s] = tv->card[s] <= 51 ? tv->card[s] : -1;
  // What the auction showed of the player's and the partner's hands.
  const shown_cards* know[2] = {nullptr, nullptr};
  const auction_view& shown_by_auction = get_auction_view();
  if (origin == 1 && shown_by_auction.simulated) {
    know[0] = shown_by_auction.simulated(tv->player);
    know[1] = shown_by_auction.simulated(tv->partner);
  } else if (origin != 1 && shown_by_auction.seen) {
    know[0] = shown_by_auction.seen(tv->player, tv->player);
    know[1] = shown_by_auction.seen(tv->player, tv->partner);
  }
  // While the player defends, a defender who has not yet played takes over the partner's card on
  // the trick as its reference. The card then stays open in both defenders' rows instead of
  // dropping to 0 in one.
  if (!player_declares)
    for (int s = 0; s < 4; s++)
      if (side_of(s) != dside && ref[s] < 0 && ref[partner_of(s)] >= 0) ref[s] = ref[partner_of(s)];
  for (int v = 0; v < 4; v++) {
    if (side_of(v) != dside) continue;
    for (int s = 0; s < 4; s++)
      for (int suit = 0; suit < 4; suit++) {
        scheme_card_view& cv = r->views[v][s][suit];
        const hand_row& row = deal->row[s][suit];
        int refr = ref[s] >= 0 && card_suit(ref[s]) == suit ? card_rank(ref[s]) : -1;
        if (side_of(s) == dside) {
          // A card already on the trick counts as held, even if the deal's row no longer has it.
          for (int k = 0; k < 13; k++) cv.prob[k] = (row.has[k] || k == refr) ? 100 : 0;
          cv.length = (int16_t)(10 * row.len);
          continue;
        }
        if (!player_declares || origin == 1) {
          const hand_row& other = deal->row[partner_of(s)][suit];
          // The first card of difference is dropped: lengths 5 and 2 give 15, then 10, and a
          // difference of one card gives 0.
          int d = 5 * (row.len - other.len);
          if (d > 0) d -= 5;
          else if (d < 0) d += 5;
          for (int k = 0; k < 13; k++) {
            // A card that neither defender holds and that is not the reference card cannot be with
            // this seat.
            if (!row.has[k] && !other.has[k] && k != refr) {
              cv.prob[k] = 0;
              continue;
            }
            // This v hides the view seat of the outer loop; cv was bound before it. While the
            // player defends, the partner gets the opposite sign, so a difference of 30 with d 10
            // gives 70 for the player and 30 for the partner.
            int v = know[0] && know[1] ? know[0]->card_prob[suit][k] - know[1]->card_prob[suit][k] : 0;
            if (s != tv->player) v = -v;
            v += d;
            // The limit of 80 keeps the result between 10 and 90, so an open card never reads as
            // certain.
            if (v > 80) v = 80;
            if (v < -80) v = -80;
            cv.prob[k] = (byte)(50 + v / 2);
          }
        } else {
          for (int k = 0; k < 13; k++) cv.prob[k] = (byte)request_card_prob(s, suit, k);
        }
        int sum = 0;
        for (int k = 0; k < 13; k++) sum += cv.prob[k];
        // Percentages summed and divided by ten give tenths of a card, the scale of 10 * row.len
        // above. Three cards at 50, 50 and 70 give 17, or 1.7 cards.
        cv.length = (int16_t)((sum + 5) / 10);
      }
  }
}

// Reads the current record without a check, so the caller must make sure that there is one.
void make_view(int view_seat, int suit, scheme_view* out) {
  for (int s = 0; s < 4; s++)
    for (int u = 0; u < 4; u++) {
      out->length[s][u] = part().current->views[view_seat][s][u].length;
      memcpy(out->prob[s][u], part().current->views[view_seat][s][u].prob, 13);
    }
  (void)suit;
}

// The upper bound also turns away 15, the mark for no card in a decision.
bool seat_holds_pos(const suit_state* s, int seat, int pos) {
  return pos >= 0 && pos < 14 && s->holder_at[pos] == seat;
}

// Live schemes and discards per seat, then the views that have a live scheme.
void log_scheme_record(int trick_no) {
  const scheme_trick_record* r = part().current;
  log_message(LOG_PLAY_GENER, "- scheme_tab: (tr %d)", trick_no);
  for (int seat = 0; seat < 4; seat++) {
    log_message(LOG_PLAY_GENER, " - %c", seat_letter(seat));
    for (int suit = 3; suit >= 0; suit--) {
      log_message(LOG_PLAY_GENER, " %c%d", strain_letter(suit), r->scheme_live[seat][suit]);
      if (r->discards[seat][suit] > 0) log_message(LOG_PLAY_GENER, "(d%d)", r->discards[seat][suit]);
    }
  }
  log_message(LOG_PLAY_GENER, "\n");
  for (int v = 0; v < 4; v++) {
    bool live = false;
    for (int suit = 0; suit < 4; suit++) live = live || r->scheme_live[v][suit];
    if (!live) continue;
    log_message(LOG_PLAY_GENER, "view %c:\n", seat_letter(v));
    for (int seat = 0; seat < 4; seat++) {
      log_message(LOG_PLAY_GENER, " %c:", seat_letter(seat));
      for (int suit = 3; suit >= 0; suit--) {
        const scheme_card_view& cv = r->views[v][seat][suit];
        if (suit != 3) log_message(LOG_PLAY_GENER, "   ");
        log_message(LOG_PLAY_GENER, " %c l:%d", strain_letter(suit), cv.length);
        for (int k = 12; k >= 0; k--) {
          if (!cv.prob[k]) continue;
          // A certain card is shown as a star, which keeps the other values to two digits.
          if (cv.prob[k] == 100) log_message(LOG_PLAY_GENER, " %c.*", rank_letter(k));
          else log_message(LOG_PLAY_GENER, " %c.%02d", rank_letter(k), cv.prob[k]);
        }
      }
      log_message(LOG_PLAY_GENER, "\n");
    }
  }
}

}  // namespace

// A negative trick number asks for the current record, and one above 12 gives the last. current
// does not move, unlike in use_scheme_record, where a negative number means trick 0.
scheme_trick_record* get_scheme_record(int trick_no) {
  if (!part().tab) return nullptr;
  return trick_no < 0 ? part().current : &part().tab[trick_no > 12 ? 12 : trick_no];
}

// Has to go with every change to a record. Otherwise its stamp may still equal that of a
// neighbour, and update_scheme_tab would skip the copy that is needed.
void mark_scheme_record_changed(scheme_trick_record* r) { r->stamp = ++part().stamp; }

scheme_trick_record* use_scheme_record(int trick_no) {
  if (!part().tab) return nullptr;
  part().current = &part().tab[trick_no < 0 ? 0 : trick_no > 12 ? 12 : trick_no];
  return part().current;
}

// current points into the freed block, so both pointers are cleared together.
void reset_scheme_tab() {
  mem_free(part().tab);
  part().tab = part().current = nullptr;
  part().views_filled = false;
}

// Gives this session its own copy of the records. If the other session has no table, this one
// drops its table too.
void copy_scheme_tab_from(const search_session& from) {
  const scheme_tab_part* p = static_cast<const scheme_tab_part*>(from.part(PART_SCHEME_TAB));
  if (!p || !p->tab) {
    reset_scheme_tab();
    return;
  }
  scheme_tab_part& mine = part();
  if (!mine.tab) mine.tab = (scheme_trick_record*)mem_alloc(sizeof(scheme_trick_record) * 13, "scheme_Pb");
  memcpy(mine.tab, p->tab, sizeof(scheme_trick_record) * 13);
  // The other session's pointer leads into its own block, so only the offset is taken over: record
  // 4 there becomes record 4 here.
  mine.current = p->current ? mine.tab + (p->current - p->tab) : nullptr;
  // The counter has to come with the records; a lower one could hand out a stamp that a copied
  // record already has.
  mine.stamp = p->stamp;
  mine.views_filled = p->views_filled;
}

bool same_scheme_tab(const search_session& a, const search_session& b, int trick) {
  const scheme_tab_part* p = static_cast<const scheme_tab_part*>(a.part(PART_SCHEME_TAB));
  const scheme_tab_part* q = static_cast<const scheme_tab_part*>(b.part(PART_SCHEME_TAB));
  bool p_tab = p && p->tab, q_tab = q && q->tab;
  // Two sessions without a table are the same; one with and one without are not.
  if (!p_tab || !q_tab) return p_tab == q_tab;
  if (p->views_filled != q->views_filled) return false;
  // A later deal's set-up makes the trick's record current with a new stamp,
  // the high-card limits and the decisions cleared (or builds the table
  // afresh); the records of the tricks after it are copied from it before
  // they are read.
  int t = trick > 12 ? 12 : trick;
  // Local copies let the fields that do not count be blanked without touching either session. They
  // are copied as bytes because memcmp below also compares bytes.
  scheme_trick_record x, y;
  memcpy(&x, &p->tab[t], sizeof x);
  memcpy(&y, &q->tab[t], sizeof y);
  for (scheme_trick_record* r : {&x, &y}) {
    r->stamp = 0;
    memset(r->force_high_from, 0, sizeof r->force_high_from);
    memset(r->decisions, 0, sizeof r->decisions);
  }
  return memcmp(&x, &y, sizeof x) == 0;
}

// Sets up the record of the trick to be played. The first deal, or any deal while the player
// defends, rebuilds the table; later deals of a declaring player keep the views and found schemes.
void comp_scheme(const search_deal* deal, int q_flag, const suit_state* const states[4],
                 int deal_index) {
  compile_scheme_table();
  if (!part().tab) part().tab = (scheme_trick_record*)mem_alloc(sizeof(scheme_trick_record) * 13, "scheme_Pb");
  const trick_view* tv = get_trick_view();
  int trick_no = tv->trick > 12 ? 12 : tv->trick;
  part().current = &part().tab[trick_no];
  bool player_declares = side_of(tv->player) == decl_side();
  if (deal_index > 0 && player_declares) {
    // Even this short path needs a new stamp, so that the following trick's record is copied
    // afresh with the cleared decisions.
    mark_scheme_record_changed(part().current);
    for (int u = 0; u < 4; u++) part().current->force_high_from[u] = 13;
    clear_decisions(part().current);
    return;
  }
  // Wiping sets all stamps to 0, and the mark then gives the current record a different one. The
  // next update_scheme_tab therefore sees a difference and copies it forward.
  memset(part().tab, 0, sizeof(scheme_trick_record) * 13);
  part().views_filled = false;
  mark_scheme_record_changed(part().current);
  for (int u = 0; u < 4; u++) part().current->force_high_from[u] = 13;
  clear_decisions(part().current);
  // Leaving here keeps views_filled false and scheme_found at zero, so update_scheme_tab changes
  // no views and find_scheme_tricks reports no scheme.
  if (tv->sees_all_hands || (q_flag == 0 && trick_no > 5) || (trick_no > 8 && !player_declares)) return;
  if (trick_no >= 1) {
    count_entries(states, part().current);
    count_discards(trick_no, part().current);
  }
  // Views and discards must be in the current record before the search below, which reads both
  // from it.
  fill_views(deal, part().current);
  part().views_filled = true;
  simtr trick;
  memset(&trick, 0, sizeof(trick));
  memcpy(trick.card, tv->card, 4);
  trick.leader = tv->leader;
  trick.winner = tv->winning_seat;
  trick.played = tv->played;
  for (int v = 0; v < 4; v++) {
    if (side_of(v) != decl_side()) continue;
    for (int suit = 3; suit >= 0; suit--) {
      if (!states[suit]) continue;
      int rotation = 0;
      int line = search_scheme_line(&rotation, v, states[suit], tv->played ? &trick : nullptr);
      // The rotation must be the view seat or the seat two places on: for seat 2, rotations 0 and
      // 2 pass, 1 and 3 do not. scheme_found lasts, while update_scheme_tab may clear scheme_live
      // later.
      if (line >= 0 && (rotation & 1) == (v & 1))
        part().current->scheme_live[v][suit] = part().current->scheme_found[v][suit] = 1;
    }
  }
  if (get_log_amount(LOG_PLAY_GENER) >= 3) log_scheme_record(trick_no);
}

void select_scheme_tab() {
  if (part().tab) part().current = &part().tab[get_trick_view()->trick > 12 ? 12 : get_trick_view()->trick];
}

// Returns the index of the line found, or -1. Rotation stays 255 if there is no current record or
// the arguments are out of range. A null trick means that no cards on the table are taken into
// account.
int search_scheme_line(int* rotation, int view_seat, const suit_state* s, const simtr* trick) {
  *rotation = 255;
  if (!part().current || !s || view_seat < 0 || view_seat > 3) return -1;
  int suit = s->suit;
  if (get_log_amount(LOG_PLAY_GENER) >= 6)
    log_message(LOG_PLAY_GENER, "%s--> search_scheme_line %c %c\n", get_trace_indent(), seat_letter(view_seat),
                strain_letter(suit));
  scheme_view v;
  make_view(view_seat, suit, &v);   // a copy: the trick's cards never change the view
  if (trick)
    for (int i = 0, seat = trick->leader; i < trick->played && i < 4; i++, seat = next_seat(seat)) {
      int c = trick->card[seat];
      if (c > 51 || card_suit(c) != suit) continue;
      // A card of this suit on the table is certain for the seat that played it and impossible for
      // the other three. Cards of other suits leave the view as it is.
      for (int x = 0; x < 4; x++) v.prob[x][suit][card_rank(c)] = x == seat ? 100 : 0;
    }
  int16_t discards[4];
  for (int x = 0; x < 4; x++) discards[x] = part().current->discards[x][suit];
  int line = find_scheme_line(rotation, view_seat, get_analysis_settings()->origin, &v, s, discards);
  if (get_log_amount(LOG_PLAY_GENER) >= 6) {
    log_message(LOG_PLAY_GENER, "%s<-- search_scheme_line = %d\n", get_trace_indent(), line);
    if (line >= 0)
      log_message(LOG_PLAY_GENER, "%sscheme %d: E%dF%d H <%s> P <%s> T <%s>\n", get_trace_indent(), line,
                  scheme_rows[line].kind, scheme_rows[line].flag, scheme_rows[line].hand,
                  scheme_rows[line].prob, scheme_rows[line].play);
  }
  return line;
}

// Carries the record of trick t into t + 1 and learns from the cards played from position k on.
// With t 4 and k 2, record 5 is adjusted by the third and fourth cards. Trick 12 has no successor,
// so only current moves.
void update_scheme_tab(int t, const simtr* trick, int k) {
  scheme_tab_part& tab = part();
  if (!tab.tab) return;
  if (t >= 12) {
    tab.current = &tab.tab[12];
    return;
  }
  // Equal stamps mean that the next record already holds this state. A record changed on another
  // branch of the search has a stamp of its own and is overwritten here, which undoes those
  // changes.
  if (tab.tab[t + 1].stamp != tab.tab[t].stamp) tab.tab[t + 1] = tab.tab[t];
  scheme_trick_record* cur = tab.current = &tab.tab[t + 1];
  bool trace = get_log_amount(LOG_PLAY_GENER) >= 6;
  if (trace) {
    log_message(LOG_PLAY_GENER, "%supdate_scheme_tab t %d m %d tr: ", get_trace_indent(), t, k);
    search_trick st = make_search_trick(trick->card, trick->mark, trick->leader, trick->winner, trick->played);
    log_search_trick(LOG_PLAY_GENER, &st, 0);
  }
  // Comes after current has moved, so later calls still work on the right trick.
  if (!tab.views_filled) return;
  int dside = decl_side();
  int declarer = get_trick_view()->declarer;
  int trump = get_trick_view()->trump;
  int led = trick->card[trick->leader] <= 51 ? card_suit(trick->card[trick->leader]) : -1;
  for (int i = k; i < 4 && i < trick->played; i++) {
    int s = (trick->leader + i) & 3, p = partner_of(s);
    int c = trick->card[s];
    if (c > 51) continue;
    int x = card_suit(c);
    if (x == led) {
      // Following suit says something only in the last seat, where the whole trick could be seen.
      if (i < 3) continue;
      if (side_of(s) == dside) return;
      int w = trick->winner, wc = trick->card[w];
      // The defender in last seat let the other side win with a card of the suit led. The ranks
      // from just above it up to 10 are then less likely with this defender and more likely with
      // the partner.
      if ((w == next_seat(s) || w == partner_of(next_seat(s))) && wc <= 51 && card_suit(wc) == led &&
          card_rank(wc) <= 9) {
        mark_scheme_record_changed(cur);
        // Covers all four views, yet those of the defenders hold only zeros and fall out at the
        // test for 10 below.
        for (int v = 0; v < 4; v++)
          for (int r = card_rank(wc) + 1; r <= 10; r++) {
            byte& mine = cur->views[v][s][led].prob[r];
            byte& theirs = cur->views[v][p][led].prob[r];
            if (mine <= 10) continue;
            // A third remains, but at least 10, and the rest goes to the partner up to 90. With 60
            // and 40 the values become 20 and 80; 12 drops only to 10.
            int now = mine / 3 < 10 ? 10 : mine / 3;
            int give = theirs + (mine - now);
            if (give > 90) give = 90;
            if (trace && v == declarer)
              log_message(LOG_PLAY_GENER, "%schanging prob of pl %c for val %c from %d to %d and of pa %c from %d to %d\n",
                          get_trace_indent(), seat_letter(s), rank_letter(r), mine, now, seat_letter(p), theirs, give);
            mine = (byte)now;
            theirs = (byte)give;
          }
      }
      return;
    }
    if (side_of(s) == dside) continue;
    for (int v = 0; v < 4; v++) {
      if (side_of(v) != dside) continue;
      int def = cur->views[v][s][x].length + cur->views[v][p][x].length;
      int own = cur->views[v][v][x].length + cur->views[v][partner_of(v)][x].length;
      // Both sums are lengths in tenths as seen from v. Nothing changes unless the defenders have
      // less of the suit than the declaring side.
      if (def >= own) continue;
      mark_scheme_record_changed(cur);
      if (x != trump) {
        // A defender's discard ends the scheme in that suit for this view, while scheme_found
        // stays set, so a stored decision can still be used.
        cur->scheme_live[v][x] = 0;
        continue;
      }
      int down = 0, up = 0;
      for (int r = 0; r < 13; r++) {
        if (r == card_rank(c)) continue;
        byte& a = cur->views[v][s][x].prob[r];
        byte& b = cur->views[v][p][x].prob[r];
        // Only open cards move. Values outside 11 to 89 are certain or already at a limit.
        if (a < 11 || a > 89 || b < 11 || b > 89) continue;
        // Ten points go from the defender who ruffed to the partner, held within 10 and 90: 45 and
        // 55 become 35 and 65, while 15 becomes 10.
        int na = a < 20 ? 10 : a - 10, nb = b > 80 ? 90 : b + 10;
        down += a - na;
        up += nb - b;
        a = (byte)na;
        b = (byte)nb;
      }
      // The lengths follow the moved points in tenths of a card: three cards moved by 10 make 30,
      // which shortens the hand by 3.
      cur->views[v][s][x].length = (int16_t)(cur->views[v][s][x].length - (down + 5) / 10);
      cur->views[v][p][x].length = (int16_t)(cur->views[v][p][x].length + (up + 5) / 10);
    }
  }
}

// Answers 0 without a current record or for a seat or suit out of range, so callers need not check
// first.
int has_live_scheme(int view_seat, int suit) {
  return part().current && view_seat >= 0 && view_seat < 4 && suit >= 0 && suit < 4
             ? part().current->scheme_live[view_seat][suit]
             : 0;
}

// Also makes the record of trick_no current. Of the four places, find_scheme_tricks reads only
// place 0.
void set_scheme_decision(int seat, int suit, int trick_no, int place, scheme_decision d) {
  if (!part().tab || seat < 0 || seat > 3 || suit < 0 || suit > 3 || place < 0 || place > 3) return;
  part().current = &part().tab[trick_no < 0 ? 0 : trick_no > 12 ? 12 : trick_no];
  part().current->decisions[seat][suit][place] = d;
  mark_scheme_record_changed(part().current);
}

void clear_scheme_decisions() {
  if (!part().current) return;
  clear_decisions(part().current);
  mark_scheme_record_changed(part().current);
}

// Returns 1 with the modes and values of all four seats written, or 0 with them untouched. It also
// makes the record of req->trick_no current.
int find_scheme_tricks(scheme_tricks_request* req) {
  const suit_state* s = req->suit;
  int seat = req->seat;
  if (!part().tab || !s || seat < 0 || seat > 3) return 0;
  use_scheme_record(req->trick_no);
  int suit = s->suit;
  const char* reason;
  int result = 0;
  int opp = s->hold[next_seat(seat)].count + s->hold[partner_of(next_seat(seat))].count;
  int partner = partner_of(seat);
  int shorter = s->hold[seat].count <= s->hold[partner].count ? seat : partner;
  if (s->shown_out) {
    reason = "fix suit";
  } else if (opp < 2) {
    reason = "opp have at most 1 card";
  } else if (!part().current->scheme_found[seat][suit]) {
    reason = "no scheme";
  } else {
    reason = "no scheme line";
    int rotation = 0;
    int line = -1;
    // With the shorter hand void no line is looked up, and only a stored decision can still
    // answer.
    if (part().current->scheme_live[seat][suit] && s->hold[shorter].count > 0)
      line = search_scheme_line(&rotation, seat, s, nullptr);
    if (line >= 0) {
      // The calculation may name only some of the seats, so all four are cleared first.
      for (int x = 0; x < 4; x++) req->t_mode[x] = req->p_mode[x] = req->t_value[x] = req->p_value[x] = 0;
      for (const tricks_calc* c = &get_scheme_line(line)->calc; c; c = c->next) {
        if (c->seat > 3) continue;
        // Seats in the line are those of the pattern; seat 1 under rotation 3 is seat 0 at the
        // table.
        int x = (c->seat + rotation) & 3;
        if (c->t_kind) {
          req->t_mode[x] = c->t_kind == 2 ? 2 : 1;
          // Kind 1 counts from the cards held, so 4 cards with a value of -1 give 3. Other kinds
          // use the value as it stands.
          req->t_value[x] = (c->t_kind == 1 ? s->hold[x].count : 0) + c->t_value;
        }
        if (c->p_kind) {
          req->p_mode[x] = c->p_kind == 2 ? 2 : 1;
          req->p_value[x] = (c->p_kind == 1 ? s->hold[x].count : 0) + c->p_value;
        }
      }
      reason = "found";
      result = 1;
    } else {
      const scheme_decision& d = part().current->decisions[seat][suit][0];
      // A stored decision holds from its trick on, as long as the seat still has the card and the
      // next card, where 15 means that there is none.
      if (req->trick_no >= d.from && seat_holds_pos(s, seat, d.card) &&
          (d.next_card == 15 || seat_holds_pos(s, seat, d.next_card))) {
        for (int x = 0; x < 4; x++) req->t_mode[x] = req->p_mode[x] = req->t_value[x] = req->p_value[x] = 0;
        req->t_mode[seat] = req->p_mode[seat] = 2;
        req->t_value[seat] = req->p_value[seat] = -1;
        reason = "done decision, assume -1";
        result = 1;
      }
    }
  }
  if (get_log_amount(LOG_PLAY_GENER) >= 6)
    log_message(LOG_PLAY_GENER, "%s<-- find_scheme_tricks: %d %s\n", get_trace_indent(), result, reason);
  return result;
}
