// Hidden-hand generation as the play driver runs it: per attempt the view is
// saved, the unknown cards are dealt (each noted as played in the view under
// the silent state, with its consistency pass), the view is restored and the
// deal is checked for hand sizes. items_per_second counts the generated deals
// that fit (both hidden hands the right size); fit is their share of the
// attempts. Argument: unknown cards (26 at the opening lead as declarer sees
// it, 13 in the middle of the play with a card of the trick played).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/auction.h"
#include "core/log.h"
#include "core/tricks.h"
#include "play/hidden_hands.h"
#include "play/views.h"

namespace {

// The viewer South declares four spades; West and East are hidden.
std::vector<byte> set_up_view(int unknown_cards) {
  reset_log_state();
  set_declarer(SOUTH);
  set_contract_level(4);
  set_contract_strain(SPADES);
  int trick = unknown_cards > 13 ? 0 : 6;
  if (trick) preset_tricks(trick, 3, WEST);
  // Unknown: low cards and a few honours spread over the suits.
  static const int k26[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 19, 20, 22, 24, 26, 29, 31, 33, 36, 40, 43, 47};
  static const int k14[] = {0, 1, 2, 4, 5, 6, 9, 10, 13, 14, 18, 23, 41, 46};
  const int* list = trick ? k14 : k26;
  int n = trick ? 14 : 26;
  bool out[52] = {false};
  for (int i = 0; i < n; i++) out[list[i]] = true;
  init_play_assumptions(SOUTH, trick);
  set_active_player(SOUTH, trick);
  for (int card = 0; card < 52; card++)
    if (!out[card]) remove_unknown_card(card_suit(card), card_rank(card));
  init_view_even_split(SOUTH);
  // What the auction and the play told: East long in hearts, West short.
  set_pb_min_len(EAST, HEARTS, trick ? 2 : 3);
  set_pb_hcp(WEST, 40, 70, 80, 110);
  eval_card(0);
  std::vector<byte> unknown;
  if (trick) {
    note_card_played(WEST, HEARTS, 0);  // West's card in the trick under way
    eval_card(1);
    out[card_code(0, HEARTS)] = false;
  }
  for (int card = 0; card < 52; card++)
    if (out[card]) unknown.push_back((byte)card);
  return unknown;
}

int hand_size(const search_deal& d, int seat) {
  int n = 0;
  for (int suit = 0; suit < 4; suit++) n += d.row[seat][suit].len;
  return n;
}

void BM_GenerateHiddenHands(benchmark::State& state) {
  std::vector<byte> unknown = set_up_view((int)state.range(0));
  const pb_view* v = get_active_view();
  int west_cards = v->summary[0].cards, east_cards = v->summary[1].cards;
  search_deal known{}, deal{}, start_known{}, start_deal{};
  reset_deal_statistics();
  long attempts = 0, fits = 0;
  for (auto _ : state) {
    int a = (int)(attempts % 20000);
    if (a == 0) reset_deal_statistics();
    save_current_view();
    distr(a, unknown.data(), (int)unknown.size(), WEST, EAST, false, &known, &deal, &start_known, &start_deal,
          nullptr);
    restore_current_view();
    end_silent();
    attempts++;
    if (hand_size(deal, WEST) == west_cards && hand_size(deal, EAST) == east_cards) {
      fits++;
      add_deal_statistics(&deal, SOUTH);
    }
    benchmark::DoNotOptimize(deal);
  }
  state.SetItemsProcessed(fits);
  state.counters["fit"] = attempts ? (double)fits / (double)attempts : 0;
  state.counters["attempts_per_second"] = benchmark::Counter((double)attempts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateHiddenHands)->Arg(26)->Arg(13);

}  // namespace

BENCHMARK_MAIN();
