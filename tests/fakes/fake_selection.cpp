// Fake of the bid-selection services of bidding/selection.h.
#include "bidding/selection.h"

#include "bidding/rule_scopes.h"
#include "core/log.h"

__attribute__((weak)) void free_decl_list(decl_node* list) {
  if (!list) return;
  free_decl_list(list->next);
  free_praed_funkt_def(list->def);
  rule_delete(list);
}

__attribute__((weak)) int get_select_log_amount(int channel, int seat) { return get_log_amount_for_seat(channel, seat); }
__attribute__((weak)) const char* get_select_indent() { return " "; }

// No simulation runs: no extra calls are kept and no results found.
__attribute__((weak)) void set_extra_sim_candidates(int, int, const int*) {}
__attribute__((weak)) const extra_sim_entry* find_sim_result(int) { return nullptr; }
__attribute__((weak)) const extra_sim_entry* get_best_sim_result() { return nullptr; }
