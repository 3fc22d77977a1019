// Stand-in for the start of the bidding engine.
// Weak: where a test links the real engine as well, the real one wins.
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "tests/fakes/fake_journal.h"

int fake_bidding_engine_starts = 1;

__attribute__((weak)) int start_bidding_engine() {
  fake_note("start_bidding_engine");
  return fake_bidding_engine_starts;
}

__attribute__((weak)) const char* get_bidding_engine_error() {
  return fake_bidding_engine_starts ? "" : "BIDRULE/CMP/bas.idx: cannot be read";
}

__attribute__((weak)) void set_engine_quiet_start(bool) {}
__attribute__((weak)) void stop_bidding_engine() {}
