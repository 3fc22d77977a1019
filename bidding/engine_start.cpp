#include "bidding/engine_start.h"

#include <cstdio>
#include <cstring>

#include "bidding/bid_context.h"
#include "bidding/bid_services.h"
#include "bidding/builtins.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_check.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "files/game_log.h"

namespace {

char engine_error[RULE_CHECK_MESSAGE_MAX] = "";
char current_suffix[BIDRULE_SUFFIX_MAX + 2] = "";
bool quiet_start = false;

void note_error(const char* message) {
  snprintf(engine_error, sizeof engine_error, "%s", message);
  log_message(LOG_SYSERR, "%s\n", engine_error);
}

// Everything the rule language binds to identifier numbers, after a list was
// read; false when the conventions file is missing or broken.
bool bind_rule_language() {
  reset_include_table();
  init_sits();
  alloc_rule_vars();
  get_rule_calls().bind_builtins();
  return get_rule_calls().end_conv() >= 0;
}

}  // namespace

const char* get_bidding_engine_error() { return engine_error; }

int start_bidding_engine() {
  engine_error[0] = 0;
  alloc_pool_fix();
  memory_model();
  reset_auction();
  char dir[80];
  get_rule_dir(dir);
  const char* suffix = dir + strlen("BIDRULE/CMP");
  size_t n = strlen(suffix);
  if (n >= sizeof current_suffix) n = sizeof current_suffix - 1;
  memcpy(current_suffix, suffix, n);
  current_suffix[n] = 0;
  // The compiled files are checked whole first, so that a broken file stops
  // the start here with its name instead of a rule error during a match.
  char message[RULE_CHECK_MESSAGE_MAX];
  if (!check_rule_folder(current_suffix, get_rule_file_name(), message)) {
    note_error(message);
    return 0;
  }
  if (!load_id_table(1)) {
    note_error("The identifier list of the bidding rules cannot be read.");
    return 0;
  }
  if (!bind_rule_language()) {
    note_error("The conventions file of the bidding rules cannot be read.");
    return 0;
  }
  alloc_know_blocks();
  return 1;
}

int reload_rule_identifiers() { return load_id_table(2); }

bool reload_rule_folder(const char* suffix) {
  char message[RULE_CHECK_MESSAGE_MAX];
  char wanted[BIDRULE_SUFFIX_MAX + 2];
  snprintf(wanted, sizeof wanted, "%s%s", suffix && suffix[0] && suffix[0] != '.' ? "." : "", suffix ? suffix : "");
  if (!check_rule_folder(wanted, get_rule_file_name(), message)) {
    note_error(message);
    return false;
  }
  char old[BIDRULE_SUFFIX_MAX + 2];
  snprintf(old, sizeof old, "%s", current_suffix);
  set_bidrule_suffix(wanted, 0);
  if (!load_id_table(1)) {
    set_bidrule_suffix(old, 0);
    load_id_table(1);
    note_error("The identifier list of the bidding rules cannot be read.");
    return false;
  }
  snprintf(current_suffix, sizeof current_suffix, "%s", wanted);
  engine_error[0] = 0;
  free_rule_text();
  reset_rule_vars(2);
  // The rules stay usable without their conventions: every test of one then
  // answers as for an unknown convention.
  if (!bind_rule_language()) note_error("The conventions file of the bidding rules cannot be read.");
  load_id_table(2);
  return true;
}

void set_engine_quiet_start(bool quiet) { quiet_start = quiet; }

void stop_bidding_engine() {
  clear_cond_tree_cache();
  clear_hand_tree_cache();
  free_know_blocks();
  free_stored_sits();
  reset_rule_defs();
  free_rule_memory();
  free_rule_text();
  reset_sits();
  reset_rule_files();
}

void reset_engine_state(int kind) {
  reset_rule_vars(kind);
  free_stored_sits();
  clear_hand_tree_cache();
  clear_cond_tree_cache();
  if (kind == 2) {
    reset_scanner_state();
    reset_k_bid();
    // The relation trees live in the element pools emptied next.
    release_saved_relations();
    reset_pools(false);
    reset_auction();
    if (quiet_start) logging_off();
  } else if (kind == 1) {
    save_know_blocks();
  }
}
