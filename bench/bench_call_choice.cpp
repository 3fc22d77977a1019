// Time of one computer call at the default play strength with the bid
// simulation on, over random opening and competitive positions of the
// sample system: mean and worst time per call, and how many calls were
// simulated with how many deals.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "game/bid_simulation.h"
#include "bidding/call_meaning.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "game/call_choice.h"
#include "tests/support/temp_install.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void random_deal(std::mt19937& rng) {
  std::vector<int> cards(52);
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards.begin(), cards.end(), rng);
  init_card_state();
  for (int i = 0; i < 52; i++) put_card_in_hand(i / 13, cards[i], false);
  for (int v = 0; v < 4; v++) fill_adv_know(v);
}

void make_call() {
  int seat = get_bidder();
  find_bid(seat, seat, 0, 255);
  for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
}

bool someone_bid() {
  for (int i = 0; i <= get_last_call_index(); i++)
    if (get_call(i) % 16 <= 4) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int positions = argc > 1 ? atoi(argv[1]) : 100;
  TempInstall install;
  set_install_dir(install.dir().c_str());
  for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
    install.write(std::string("BIDRULE/CMP/") + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
  set_game_mode(1);
  if (start_bidding_engine() != 1) {
    fprintf(stderr, "engine start failed\n");
    return 1;
  }
  alloc_player_mem();
  for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 0, 'I');
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'I');
  std::mt19937 rng(4711);
  std::vector<double> times;
  long simulated = 0, deals = 0;
  for (int p = 0; p < positions; p++) {
    random_deal(rng);
    set_dealer_seat(p & 3);
    reset_auction();
    // Odd positions are competitive: the auction runs until a bid has been
    // made and the other side is to call.
    if (p % 2)
      while (!is_bidding_complete() && !(someone_bid() && get_last_call_index() >= 1)) make_call();
    if (is_bidding_complete()) {
      reset_auction();
    }
    long before = get_sim_count();
    auto start = std::chrono::steady_clock::now();
    make_call();
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (get_sim_count() > before) {
      simulated++;
      deals += get_last_sim_deals();
    }
    reset_engine_state(2);
  }
  double sum = 0, worst = 0;
  for (double t : times) {
    sum += t;
    worst = std::max(worst, t);
  }
  printf("positions %d: mean %.1f ms, worst %.1f ms per call; simulated calls %ld, deals %ld (mean %.1f)\n",
         positions, sum / positions, worst, simulated, deals, simulated ? (double)deals / simulated : 0.0);
  stop_bidding_engine();
  return 0;
}
