// Two analyses at once: algorithm r on two sets of open endings, each set on
// a thread of its own with a session of its own, gives every candidate the
// result it gets when the sets run one after the other on one thread. A
// record of the search outside the session would be shared by both threads
// and mix the two analyses (and shows under ThreadSanitizer). Each session
// frees its tables when it ends (the sanitizer build's leak check).
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>
#include "search/search_session.h"
#include "tests/search/search_fixture.h"

namespace {

struct ending {
  card_layout l;
  int trump, leader, declarer, played[3], count;
};

std::vector<ending> random_endings(unsigned seed, int n) {
  std::mt19937 rng(seed);
  std::vector<ending> v(n);
  for (ending& e : v) {
    e.l = random_layout(rng, 5);
    e.trump = (int)(rng() % 5), e.leader = (int)(rng() % 4), e.declarer = (int)(rng() % 4);
    e.count = (int)(rng() % 4);
    play_random_cards(rng, e.l, e.leader, e.count, e.played);
  }
  return v;
}

// Per ending and candidate: the card and both sides' tricks.
std::vector<int> analyse_all(const std::vector<ending>& v) {
  std::vector<int> out;
  for (const ending& e : v) {
    analyse_open_ending_r(e.l, e.trump, e.declarer, e.leader, e.played, e.count);
    const possible_cards* cands = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      if (cands->entry[i].card == 255) continue;
      const search_result& r = row->slot[i].result;
      out.insert(out.end(), {cands->entry[i].card, r.sum_ns, r.sum_ew, r.score});
    }
  }
  return out;
}

TEST(TwoSessions, TwoThreadsGiveTheResultsOfOne) {
  const std::vector<ending> first = random_endings(11, 150), second = random_endings(12, 150);
  std::vector<int> first_alone, second_alone;
  {
    search_session alone;
    search_session_scope scope(alone);
    first_alone = analyse_all(first);
    second_alone = analyse_all(second);
  }
  std::vector<int> first_threaded, second_threaded;
  std::thread a([&] {
    search_session session;
    search_session_scope scope(session);
    first_threaded = analyse_all(first);
  });
  std::thread b([&] {
    search_session session;
    search_session_scope scope(session);
    second_threaded = analyse_all(second);
  });
  a.join();
  b.join();
  ASSERT_FALSE(first_alone.empty());
  EXPECT_EQ(first_alone, first_threaded);
  EXPECT_EQ(second_alone, second_threaded);
}

}  // namespace
