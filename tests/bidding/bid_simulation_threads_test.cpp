// The simulation's lead analyses on the worker threads: whole auctions of
// four computer seats give the same calls and the same simulated deals on
// one thread and on four. Built once more under ThreadSanitizer (label
// threads), where a record the analyses share shows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/auction.h"
#include "core/worker_pool.h"
#include "play/config_services.h"
#include "tests/bidding/bid_sim_fixture.h"

namespace {

class SimulationThreadsTest : public BidSimulationTest {
 public:
  using BidSimulationTest::next_call;
  using BidSimulationTest::random_deal;
};

// Per call of the auctions of `deals` random deals: the call and the deals
// its simulation took into account.
std::vector<int> bid_deals(int deals) {
  std::vector<int> out;
  std::mt19937 rng(2026);
  for (int d = 0; d < deals; d++) {
    SimulationThreadsTest::random_deal(rng);
    set_dealer_seat(d & 3);
    reset_auction();
    for (int calls = 0; !is_bidding_complete() && calls < 60; calls++) {
      long before = get_sim_count();
      if (!SimulationThreadsTest::next_call()) return out;
      out.push_back(get_call(get_last_call_index()));
      out.push_back(get_sim_count() > before ? get_last_sim_deals() : -1);
    }
    reset_engine_state(2);
  }
  return out;
}

TEST_F(SimulationThreadsTest, OneThreadAndFourGiveTheSameCalls) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  const int deals = 1;
#else
  const int deals = 4;
#endif
  // Few deals per simulation (the fewest that still simulate): three
  // batches of four threads.
  const play_strength small = {30, -1, -1, -1, 1, 0};
  for (int side = 0; side < 2; side++) set_play_strength(side, &small, 'P');
  set_worker_cap(1);
  std::vector<int> serial = bid_deals(deals);
  set_worker_cap(4);
  std::vector<int> threaded = bid_deals(deals);
  set_worker_cap(0);
  EXPECT_EQ(serial, threaded);
  int simulated = 0;
  for (size_t i = 1; i < serial.size(); i += 2) simulated += serial[i] > 0;
  EXPECT_GT(simulated, 0) << "no call was simulated";
}

}  // namespace
