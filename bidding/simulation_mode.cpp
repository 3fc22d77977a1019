// Each side's bid-simulation mode as the configuration and the settings
// dialog set it, with the flag that the game log's settings lines read; and
// whether a bid simulation is running.
#include "bidding/config_services.h"

#include "bidding/knowledge.h"

namespace {

int bidsimul[2], initial_bidsimul[2];
int bidsimul_changed = 1;
bool simulation_running = false;

}  // namespace

void set_bidsimul_mode(int side, int mode, char origin) {
  bidsimul[side & 1] = mode;
  if (origin == 'I') initial_bidsimul[side & 1] = mode;
  if (origin != 'I' && origin != 'T') bidsimul_changed = 1;
}
int get_bidsimul_mode(int side) { return bidsimul[side & 1]; }
int get_initial_bidsimul_mode(int side) { return initial_bidsimul[side & 1]; }
const char* get_bidsimul_mode_name(int mode) { return mode == 2 ? "ext" : mode == 1 ? "off" : "auto"; }
int swap_bidsimul_changed(int value) {
  int old = bidsimul_changed;
  bidsimul_changed = value;
  return old;
}

void set_bid_simulation_running(bool running) { simulation_running = running; }
bool is_bid_simulation_running() { return simulation_running; }
