// Fuzz target: runs a choosing and an interpreting rule pass over the input
// as a compiled rule text. Rule errors return to the target through the
// exit hook instead of ending the process. Built and run like the other
// fuzz targets (tests/README.md); crashers and hangs found are kept as
// fixtures in rule_regression_test.cpp and in corpus/.
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bidding/candidates.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_parser.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_sets.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "core/pools.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"
#include "tests/fakes/fake_rule_calls.h"

static jmp_buf rule_error;

[[noreturn]] static void leave_rule_pass(int code) { longjmp(rule_error, code + 1); }

static void hcp_handler() { fake_args.result = 140; }
static int g_calls = 0;
static void g_handler() { fake_args.result = ++g_calls % 3 == 0; }

static std::string root_dir;

// The pools and the installation folder go with the process.
static void end_target() {
  reset_pool_state();
  unlink((root_dir + "/BIDRULE/CMP/bas.idx").c_str());
  rmdir((root_dir + "/BIDRULE/CMP").c_str());
  rmdir((root_dir + "/BIDRULE").c_str());
  rmdir(root_dir.c_str());
}

static void setup() {
  char dir_template[] = "/tmp/rule_text_fuzz_root-XXXXXX";
  if (!mkdtemp(dir_template)) abort();
  root_dir = dir_template;
  atexit(end_target);
  const std::string& dir = root_dir;
  if (mkdir((dir + "/BIDRULE").c_str(), 0700) != 0 || mkdir((dir + "/BIDRULE/CMP").c_str(), 0700) != 0) abort();
  FILE* f = fopen((dir + "/BIDRULE/CMP/bas.idx").c_str(), "w");
  // The identifiers of the test fixture, in its order.
  const char* names[] = {"hcp", "v", "w", "s", "t", "arr", "strong", "f", "st", "sub1", "sub2",
                         "other", "forcing", "game", "limit", "memo-forcing", "trump_agreed",
                         "trump-suit", "minimum-contract", "p1", "p2", "p3", "sym", "opening",
                         "LEN", "g", "q", "k", "conv"};
  for (const char* n : names) fprintf(f, "x 0 %s\n", n);
  for (int i = 0; i < 80; i++) fprintf(f, "x 0 n%d\n", i);
  fclose(f);
  set_install_dir(dir.c_str());
  set_exit_program_hook(leave_rule_pass);
  // Rule trees live in the element pools, as in the program: what a pass
  // cut short by a rule error had built stays in them (the program ends at
  // a rule error; this target goes on with the next input).
  memory_model();
  set_log_channel_flags(LOG_SYSERR, 0, false, false, false);
  load_id_table(1);
  reset_include_table();
  init_sits();
  alloc_rule_vars();
  fake_add_builtin(0, hcp_handler, T_POINT);
  fake_add_builtin(25, g_handler, T_BOOL);
  use_fake_rule_calls();
}

// One rule pass; false after a rule error.
static bool run_pass(const int* p, const uint8_t* data, size_t size) {
  if (setjmp(rule_error) != 0) return false;
  fake_reset_candidates();
  select_rule_slot(p[1], p[0], 0, true);
  set_rule_context(p[0], p[1], p[2], p[3], p[4]);
  load_rule_text_from("bas", (const char*)data, (long)size);
  do_sit(0, 0, 0);
  return true;
}

// After a rule error the engine starts again from a clean state, as after the
// end of the program and a new start.
static void restart_engine() {
  clear_cond_tree_cache();
  clear_hand_tree_cache();
  reset_parse_state();
  reset_sits();
  reset_rule_defs();
  reset_include_table();
  clear_witness_var();
  mark_recording_off();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    setup();
    ready = true;
  }
  static const int passes[2][5] = {{0, 0, 0, 0, 0}, {2, 0, 2, 2, 0x13}};
  for (int i = 0; i < 2; i++)
    if (!run_pass(passes[i], data, size)) restart_engine();
  fake_reset_candidates();
  clear_cond_tree_cache();
  clear_hand_tree_cache();
  free_stored_sits();
  reset_rule_vars(2);
  return 0;
}
