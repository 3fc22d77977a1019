// Writing the decision store to a log channel.
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/ds_internal.h"

namespace {

// Prints ranks from high to low and leaves out those whose owner is 2 or more. Owner 0 shows as m
// and 1 as p.
void log_ds_pattern(int ch, const main_suit_pattern& p) {
  for (int r = 12; r >= 0; r--)
    if (p.owner[r] < 2) log_message(ch, ",%c=%c", rank_letter(r), p.owner[r] ? 'p' : 'm');
  log_message(ch, " #o%d r:", p.opps);
  // The mask keeps the index within the four letters, so a holder of 3 prints as a dash.
  for (int i = 0; i < p.length && i < 14; i++) log_message(ch, "%c,", "mpo-"[p.holder[i] & 3]);
}

void log_ds_cards(int ch, const ds_entry& e) {
  for (const ds_card_node* c = e.cards; c; c = c->next) {
    log_message(ch, "--- card %s:", card_text(c->card));
    int k = 0;
    for (const ds_result* r = c->first; r; r = r->next, k++) {
      // Breaks the line before results 3, 6 and so on, counted from 0; the test on k keeps the
      // first result beside its card.
      if (k && k % 3 == 0) log_message(ch, "\n\t    ");
      log_message(ch, " d%02d r%d=%s", r->deal, r->run, format_trick_move(r->result));
    }
    log_message(ch, "\n");
  }
}

// An entry without a calc block and one whose block has count 0 read the same in the log.
void log_ds_best(int ch, const ds_entry& e) {
  const ds_calc_tab* c = e.calc;
  if (!c || c->count == 0) {
    log_message(ch, "--= best undef\n");
    return;
  }
  log_message(ch, "--= best (#d %d - mod %d %d %d %d) ", c->deals, c->mod[0], c->mod[1],
              c->mod[2], c->mod[3]);
  for (int i = 0; i < c->count && i < 13; i++) {
    if (i && i % 6 == 0) log_message(ch, "\n\t\t");
    log_message(ch, " %s h%d sc%d tr%d (td%d pv%d tv%d)", card_text(c->card[i]), c->h[i],
                c->sc[i], c->tr[i], c->td[i], c->pv[i], c->tv[i]);
  }
  log_message(ch, "\n");
}

}  // namespace

// Walks both tables chain by chain and collects slot and run counts on the way for the summary at
// the end. The channel test comes first because the walk is long and would be wasted with the
// channel off.
void log_ds_tables(int ch) {
  if (!is_log_channel_on(ch)) return;
  log_message(ch, "- dynamic scheme tab:\n");
  int runs_ms[kDsRuns] = {0}, runs_fh[kDsRuns] = {0};
  int ms_slots = 0, fh_slots = 0;
  if (ds_state().ms_tab) {
    log_message(ch, "- ### main suits:\n");
    for (int i = 0; i < kDsMainSuitSlots; i++) {
      int k = 0;
      // Counts chains in use, not entries; set against the entry total in the summary it shows how
      // long the chains are.
      if (ds_state().ms_tab[i]) ms_slots++;
      for (const ds_ms_entry* e = ds_state().ms_tab[i]; e; e = e->next, k++) {
        log_message(ch, "- ms %d.%d me %c s %c move %d ", i, k, seat_letter(e->seat),
                    strain_letter(e->suit), e->move);
        if (e->move) log_message(ch, "rld %d rho %d ", e->rld, e->rho);
        log_message(ch, "#%d", e->pattern.ours);
        log_ds_pattern(ch, e->pattern);
        log_message(ch, "\n");
        // Without a side table there is nothing below this main suit entry to print.
        if (!e->side_tab) continue;
        for (int j = 0; j < kDsSideSlots; j++) {
          int n = 0;
          for (const ds_side_entry* s = e->side_tab[j]; s; s = s->next, n++) {
            log_message(ch, "-- %d.%d t%d", j, n, j / 16);
            // The key holds three patterns, for the suits other than the main one in ascending
            // order, so key advances just when a suit is printed. With main suit 1, keys 0, 1 and
            // 2 belong to suits 0, 2 and 3.
            int key = 0;
            for (int suit = 0; suit < 4; suit++) {
              if (suit == e->suit) continue;
              const main_suit_pattern& p = s->key[key++];
              log_message(ch, " s%c:h%c,t%d", strain_letter(suit), "mpo-"[p.holder[0] & 3],
                          p.length);
            }
            log_message(ch, " rup %s\n", format_trick_move(s->e.side_tricks));
            log_ds_cards(ch, s->e);
            log_ds_best(ch, s->e);
            for (int r = 0; r < kDsRuns; r++) runs_ms[r] += s->e.run_flag[r];
          }
        }
      }
    }
  }
  if (ds_state().fh_tab) {
    log_message(ch, "- ### full hands:\n");
    for (int i = 0; i < kDsFullHandSlots; i++) {
      int k = 0;
      if (ds_state().fh_tab[i]) fh_slots++;
      for (const ds_fh_entry* e = ds_state().fh_tab[i]; e; e = e->next, k++) {
        log_message(ch, "- fh %d.%d me %c rup %s", i, k, seat_letter(e->e.seat),
                    format_trick_move(e->e.side_tricks));
        for (int s = 3; s >= 0; s--) {
          log_message(ch, " %c:", strain_letter(s));
          log_ds_pattern(ch, e->pattern[s]);
        }
        log_message(ch, "\n");
        log_ds_cards(ch, e->e);
        log_ds_best(ch, e->e);
        for (int r = 0; r < kDsRuns; r++) runs_fh[r] += e->e.run_flag[r];
      }
    }
  }
  // The slot counts come from the walk above, the other totals from the counters kept in the store
  // state.
  log_message(ch, "= #main-suit %d (t %d all-s %d), #fullhand %d (t %d), res_run %d\n",
              ds_state().ms_entries, ms_slots, ds_state().side_entries, ds_state().fh_entries, fh_slots,
              ds_state().results);
  log_message(ch, "=-- alloc(64k) %d, #cards %d, #deals %d\n", ds_state().blocks, ds_state().card_nodes,
              ds_state().results);
  log_message(ch, "=-- at (as,fh):");
  // Run 0 is left out, as are runs with no flag set in either table.
  for (int r = 1; r < kDsRuns; r++)
    if (runs_ms[r] || runs_fh[r]) log_message(ch, " u%d: %d,%d", r, runs_ms[r], runs_fh[r]);
  log_message(ch, "\n");
}
