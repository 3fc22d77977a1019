// The one card a following player gets far from the end, against the
// double-dummy solver, reason by reason. Random endings of 5 to 10 cards a
// hand: the leader leads one of the solver's best cards, each follower in
// turn asks the follow (or ruff) choice for its card, and the trick goes on
// with one of the solver's best cards. Per reason of the choice (second,
// third or fourth hand; "other" for a void player's ruff): how often it was
// given, how often its card is not among the solver's best (wrong) and the
// tricks that costs in all (loss). Arguments: number of endings (default
// 20000), the random seed (default 11) and a reason whose wrong cards are
// listed with their positions (at most 20).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "core/letters.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

struct reason_count {
  int given = 0, wrong = 0, loss = 0;
};

void print_position(const card_layout& l, int trump, int leader, const int* played, int count, int card,
                    const dd_scores& d) {
  print_layout(l);
  printf("strain %s, %s leads:", get_strain_text(trump), get_seat_name(leader));
  for (int i = 0; i < count; i++) printf(" %s", card_text(played[i]));
  printf(" -> %s takes %d, the solver's best %d (", card_text(card), d.score[card], d.best);
  for (int c = 0; c < 52; c++)
    if (d.score[c] == d.best) printf(" %s", card_text(c));
  printf(" )\n");
}

// One of the solver's best cards, at random.
int pick_best(std::mt19937& rng, const dd_scores& d) {
  int best[52], n = 0;
  for (int c = 0; c < 52; c++)
    if (d.best >= 0 && d.score[c] == d.best) best[n++] = c;
  return n ? best[rng() % n] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int endings = argc > 1 ? atoi(argv[1]) : 20000;
  unsigned seed = argc > 2 ? (unsigned)atoi(argv[2]) : 11;
  const char* listed = argc > 3 ? argv[3] : nullptr;
  int shown = 0;
  if (endings <= 0) return 1;
  std::mt19937 rng(seed);
  std::map<std::string, reason_count> counts;
  const char* place[] = {"", "2nd ", "3rd ", "4th "};
  for (int it = 0; it < endings; it++) {
    card_layout l = random_layout(rng, 5 + it % 6);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    int played[4];
    played[0] = pick_best(rng, solve_position(l, trump, leader, nullptr, 0));
    if (played[0] < 0) continue;
    card_layout rest = l;
    rest.holder[played[0]] = 255;
    int suit = card_suit(played[0]);
    for (int pos = 1; pos < 4; pos++) {
      int seat = (leader + pos) & 3;
      char text[3][4];
      const char* trick[3];
      for (int i = 0; i < pos; i++) {
        snprintf(text[i], sizeof(text[i]), "%s", card_text(played[i]));
        trick[i] = text[i];
      }
      setup_follow_choices(trump, previous_seat(leader), 1, 0);
      push_with_trick(l, leader, trick, pos);
      bool follows = get_psuit_suit_state(peek_psuit(suit))->hold[seat].count > 0;
      byte cards[16];
      int n = choose(seat, suit, 1, cards);
      std::string reason = follows ? std::string(place[pos]) + last_choice_reason() + last_choice_extra() : "other";
      pop_deal();
      dd_scores d = solve_position(rest, trump, leader, played, pos);
      // A void player without a ruff choice discards elsewhere: not counted.
      if (n >= 1 && cards[0] < 52 && d.score[cards[0]] >= 0) {
        reason_count& r = counts[reason];
        r.given++;
        if (d.score[cards[0]] != d.best) {
          r.wrong++;
          r.loss += d.best - d.score[cards[0]];
          if (listed && reason == listed && shown++ < 20) print_position(l, trump, leader, played, pos, cards[0], d);
        }
      }
      played[pos] = pick_best(rng, d);
      rest.holder[played[pos]] = 255;
    }
  }
  std::vector<std::pair<std::string, reason_count>> rows(counts.begin(), counts.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.loss > b.second.loss; });
  reason_count all;
  printf("%-36s %7s %6s %7s %5s\n", "reason", "given", "wrong", "share", "loss");
  for (const auto& r : rows) {
    printf("%-36s %7d %6d %6.1f%% %5d\n", r.first.c_str(), r.second.given, r.second.wrong,
           100.0 * r.second.wrong / r.second.given, r.second.loss);
    all.given += r.second.given;
    all.wrong += r.second.wrong;
    all.loss += r.second.loss;
  }
  printf("%-36s %7d %6d %6.1f%% %5d\n", "all", all.given, all.wrong, 100.0 * all.wrong / (all.given ? all.given : 1),
         all.loss);
  return 0;
}
