// The opening lead between the card play and the call choice, whose lead
// records (bidding/bid_simulation.h) carry the same figures under their own
// names: the call choice asks make_attack through them, and the lead asks the
// call choice's simulation through them.
#include "bidding/bid_simulation.h"
#include "play/opening_lead.h"

// The call choice's simulation; a program linked without the call choice has
// none, and the lead is taken without simulation.
int do_simul_first_lead(int leader, int check, lead_record leads[13], int min_diff) __attribute__((weak));

namespace {

void to_records(const lead_candidate table[13], lead_record leads[13]) {
  for (int i = 0; i < 13; i++) {
    const lead_candidate& c = table[i];
    leads[i] = lead_record{c.card,       c.pref,     c.order,      c.rel_value,  c.meaning,   c.sim_points,
                           c.sim_imps,   c.sim_mp,   c.sim_tricks, c.sim_aux,    c.sim_deals, c.sim_count};
  }
}

}  // namespace

int make_attack(int leader, int simulate, int check, lead_record leads[13]) {
  lead_candidate table[13];
  int card = make_attack(leader, simulate, check, table);
  to_records(table, leads);
  return card;
}

int do_simul_first_lead(int leader, int check, lead_candidate table[13], int min_diff) {
  int (*simulation)(int, int, lead_record*, int) = do_simul_first_lead;
  if (!simulation) return 0;
  lead_record leads[13];
  to_records(table, leads);
  int deals = simulation(leader, check, leads, min_diff);
  for (int i = 0; i < 13; i++) {
    const lead_record& l = leads[i];
    lead_candidate& c = table[i];
    c.sim_points = l.p, c.sim_imps = l.i, c.sim_mp = l.m, c.sim_tricks = l.tr;
    c.sim_aux = l.total, c.sim_deals = l.used, c.sim_count = l.same;
  }
  return deals;
}
