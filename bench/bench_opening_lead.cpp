// The opening lead against the double-dummy best: random deals bid by the
// program's own system with four computer seats (the bid simulation off),
// the opening lead chosen by the play driver at the program's start strength
// with its lead simulation, and beside it a standard lead from the leader's
// hand and partner's bid suits alone (partner's suit, top of a sequence,
// fourth best). The solver gives the defenders' tricks for every card the
// leader holds; a lead's cost is the best count less the lead's.
// Passed-out deals are skipped. Every lead prints a line
//   lead <deal> <contract> <leader> program <card> <cost> <kind> standard <card> <cost> <kind> ms <cpu> | <auction>
// (cpu: the processor time of the program's lead) and the closing lines
// give, per player, the mean cost per lead, the share that cost nothing and
// the leads that cost two or more, the program's time per lead, then the
// costs per kind of lead. ZB_LEAD_TRACE=1 writes the lead's reasoning and
// the double-dummy cost of every card to the error output; ZB_LEAD_REAL=<budget level>
// the lead simulation's search of every card on the real deal beside the
// solver.
// Arguments: deals (500 by default), seed (2027), first deal (0), so that
// shards run as processes of their own; `--merge FILE...` adds up the lead
// lines of their outputs into the closing lines.
#include <dds/dll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "app/config_tables.h"
#include "bench/bench_engine.h"
#include "bench/game_auction.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "game/bid_simulation.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/startup.h"
#include "play/config_services.h"
#include "play/opening_lead.h"
#include "play/strength.h"
#include "search/search.h"
#include "tests/bidding/auction_driver.h"
#include "tests/fakes/fake_journal.h"

namespace ad = auction_driver;

namespace {

const char* const kStartStrength = "40";
const char* const kSeats = "NESW";
const char* const kSuits = "CDHS";
const char* const kRanks = "23456789TJQKA";

// What kind of lead a card is, in the order the first that fits names it.
enum lead_kind { TRUMP, PARTNERS, THEIRS, BARE_ACE, FROM_KING, OTHER, KINDS };
const char* const kKindNames[KINDS] = {"trump", "partner's suit", "their suit", "unsupported ace",
                                       "away from a king", "other"};
const char* const kKindTags[KINDS] = {"trump", "partner", "theirs", "ace", "king", "other"};

struct hand {
  bool held[4][13] = {};
  int length(int s) const {
    int n = 0;
    for (bool h : held[s]) n += h;
    return n;
  }
  int top(int s) const {
    for (int r = 12; r >= 0; r--)
      if (held[s][r]) return r;
    return -1;
  }
  // The k-th highest card of the suit (k from 1).
  int nth(int s, int k) const {
    for (int r = 12; r >= 0; r--)
      if (held[s][r] && --k == 0) return r;
    return -1;
  }
  int lowest(int s) const {
    for (int r = 0; r < 13; r++)
      if (held[s][r]) return r;
    return -1;
  }
};

// The suits each seat named with a bid that showed three cards or more
// there (its own record of what it showed; an asking or transfer bid
// shows none).
struct auction_suits {
  bool named[4][4] = {};
  std::string text;
};

auction_suits read_auction() {
  auction_suits a;
  for (int i = 0; i <= get_last_call_index(); i++) {
    int call = get_call(i);
    a.text += (a.text.empty() ? "" : " ") + ad::call_text(call);
    int level = call / 16, strain = call % 16;
    int seat = get_call_seat(i);
    if (level >= 1 && level <= 7 && strain < 4 && get_mirr_record(seat, seat)->suits[strain].min_len >= 30)
      a.named[seat][strain] = true;
  }
  return a;
}

// Top of a sequence of at least two touching cards headed by a ten or
// higher, a third card at most one below (KQT, QJ9); -1 when there is none.
int sequence_top(const hand& h, int s) {
  for (int r = 12; r >= 8; r--) {
    if (!h.held[s][r]) continue;
    bool touching = h.held[s][r - 1];
    bool three = touching && (h.held[s][r - 2] || (r >= 3 && h.held[s][r - 3]));
    if (three || (touching && h.length(s) <= 2) || (touching && r == 12)) return r;
    return -1;
  }
  return -1;
}

// The card of a chosen suit: top of a sequence, top of a doubleton or of
// three small, fourth best from four or more, the lowest from three with an
// honour.
int card_in_suit(const hand& h, int s) {
  int seq = sequence_top(h, s);
  if (seq >= 0) return card_code(seq, s);
  int n = h.length(s);
  if (n <= 2) return card_code(h.top(s), s);
  if (n >= 4) return card_code(h.nth(s, 4), s);
  return card_code(h.top(s) >= 9 ? h.lowest(s) : h.top(s), s);
}

// The standard lead from the leader's hand and partner's bid suits alone:
// partner's suit; at notrump the longest suit (the stronger on a tie); in a
// suit contract the best sequence outside trumps, else the longest side
// suit not headed by the ace.
int standard_lead(const hand& h, const auction_suits& a, int leader, int strain) {
  int partner = (leader + 2) & 3;
  for (int s = 3; s >= 0; s--)
    if (a.named[partner][s] && s != strain && h.length(s)) return card_in_suit(h, s);
  int best = -1, best_value = -1;
  for (int s = 3; s >= 0; s--) {
    if (!h.length(s) || (s == strain && h.length(s) < 13)) continue;
    int value;
    if (strain == NOTRUMP) {
      value = h.length(s) * 100 + h.top(s) * 5 + (sequence_top(h, s) >= 0 ? 1 : 0);
    } else {
      int seq = sequence_top(h, s);
      value = seq >= 9 ? 1000 + seq : (h.top(s) == 12 ? 1 : 10 + h.length(s) * 10 - h.top(s) / 4);
    }
    if (value > best_value) {
      best = s;
      best_value = value;
    }
  }
  return card_in_suit(h, best);
}

lead_kind kind_of(int card, const hand& h, const auction_suits& a, int leader, int strain) {
  int s = card_suit(card), r = card_rank(card);
  if (s == strain) return TRUMP;
  if (a.named[(leader + 2) & 3][s]) return PARTNERS;
  if (a.named[(leader + 1) & 3][s] || a.named[(leader + 3) & 3][s]) return THEIRS;
  if (r == 12 && !h.held[s][11]) return BARE_ACE;
  if (h.top(s) == 11 && r < 11 && !h.held[s][10]) return FROM_KING;
  return OTHER;
}

// The defenders' tricks after each card of the leader's hand.
void solve_leads(const hand hands[4], int leader, int strain, int tricks[52]) {
  deal dl{};
  dl.trump = strain == NOTRUMP ? 4 : 3 - strain;
  dl.first = leader;
  for (int seat = 0; seat < 4; seat++)
    for (int s = 0; s < 4; s++)
      for (int r = 0; r < 13; r++)
        if (hands[seat].held[s][r]) dl.remainCards[seat][3 - s] |= 1u << (r + 2);
  futureTricks fut{};
  SolveBoard(dl, -1, 3, 0, &fut, 0);
  for (int i = 0; i < 52; i++) tricks[i] = -1;
  for (int i = 0; i < fut.cards; i++) {
    int s = 3 - fut.suit[i];
    tricks[card_code(fut.rank[i] - 2, s)] = fut.score[i];
    for (int r = 0; r < 13; r++)
      if (fut.equals[i] & (1u << (r + 2))) tricks[card_code(r, s)] = fut.score[i];
  }
}

struct tally {
  int leads = 0, free = 0, two_or_more = 0;
  long cost = 0;
  void add(int c) {
    leads++;
    cost += c;
    free += c == 0;
    two_or_more += c >= 2;
  }
  void print(const char* what) const {
    printf("%s: leads %d, mean cost %.3f tricks, cost nothing %.1f%%, cost two or more %d\n", what, leads,
           leads ? (double)cost / leads : 0.0, leads ? 100.0 * free / leads : 0.0, two_or_more);
  }
};

double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

struct results {
  tally player[2];
  tally kinds[2][KINDS];
  double cpu_sum = 0, cpu_worst = 0;
  int timed = 0;
  void add_time(double ms) {
    cpu_sum += ms;
    cpu_worst = ms > cpu_worst ? ms : cpu_worst;
    timed++;
  }
  void add(int who, int kind, int cost) {
    player[who].add(cost);
    kinds[who][kind].add(cost);
  }
  void print() const {
    const char* names[2] = {"program", "standard"};
    for (int who = 0; who < 2; who++) player[who].print(names[who]);
    printf("program lead time: mean %.0f ms, worst %.0f ms processor time\n", timed ? cpu_sum / timed : 0.0,
           cpu_worst);
    for (int who = 0; who < 2; who++)
      for (int k = 0; k < KINDS; k++) {
        std::string what = std::string(names[who]) + " " + kKindNames[k];
        kinds[who][k].print(what.c_str());
      }
  }
};

int kind_by_tag(const char* tag) {
  for (int k = 0; k < KINDS; k++)
    if (!strcmp(tag, kKindTags[k])) return k;
  return OTHER;
}

std::string card_name(int card) { return std::string(1, kSuits[card_suit(card)]) + kRanks[card_rank(card)]; }

void deal_cards(std::mt19937& rng, int dealer, hand hands[4], bool place) {
  std::vector<int> cards(52);
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards.begin(), cards.end(), rng);
  if (!place) return;
  reset_deal(true, false, false);
  for (int i = 0; i < 52; i++) {
    put_card_in_hand(i / 13, cards[i], true);
    hands[i / 13].held[card_suit(cards[i])][card_rank(cards[i])] = true;
  }
  for (int s = 0; s < 4; s++) check_hand(s, true);
  set_dealer_seat(dealer);
  set_gstat(GSTAT_DEAL_SHOWN);
}

// The auction as the game runs it; false when the deal is passed out.
bool bid_deal(auction_suits* a) {
  bool contract = run_game_auction([](auto call) { call(); });
  *a = read_auction();
  end_bidding(contract ? 'Y' : 'N');
  return contract;
}

// The search the lead simulation runs on each of its deals, here on the real
// deal at the given budget level, beside the solver: "card search/solver"
// in declarer's tricks.
void print_search_on_real_deal(const hand hands[4], int leader, int strain, int budget) {
  int dd[52];
  solve_leads(hands, leader, strain, dd);
  hand_set real{};
  for (int p = 0; p < 4; p++)
    for (int s = 0; s < 4; s++) {
      for (int r = 0; r < 13; r++) real.suits[p][s].held[r] = hands[p].held[s][r];
      real.suits[p][s].length = (byte)hands[p].length(s);
    }
  init_position_tables();
  setup_group_analysis(255, nullptr, 0);
  int n = 0, cards[13];
  for (int c = 51; c >= 0; c--)
    if (hands[leader].held[card_suit(c)][card_rank(c)]) cards[n++] = c;
  for (int m = 0; m < 13; m++) set_lead_slot_card(m, cards[m]);
  set_analysis_budget(side_of(leader), 0, budget, 0, 0);
  bool ok = analyse_lead_slots(&real, 100);
  fprintf(stderr, "real deal%s:", ok ? "" : " (search failed)");
  for (int m = 0; m < 13; m++)
    fprintf(stderr, " %s %d/%d", card_name(cards[m]).c_str(), get_lead_slot_tricks(m, 1 - side_of(leader)),
            13 - dd[cards[m]]);
  fprintf(stderr, "\n");
  close_position_tables(0);
}

// The contract, the leader's picture of the four hands and the cost of
// every card of the leader.
void print_picture_and_costs(int leader, int strain, const int tricks[52], int best) {
  fprintf(stderr, "contract %d%c by %c\n", get_contract_level(), "CDHSN"[strain], kSeats[get_declarer()]);
  for (int q = 0; q < 4; q++) {
    const player_know* k = get_best_know(leader, q);
    fprintf(stderr, "leader's picture of %c: points %d", kSeats[q], k->points);
    for (int s = 3; s >= 0; s--)
      fprintf(stderr, " %c min %d exp %d hcp %d", kSuits[s], k->suits[s].min_len, k->suits[s].exp_len,
              k->suits[s].suit_points);
    fprintf(stderr, "\n");
  }
  fprintf(stderr, "double-dummy cost:");
  for (int c = 51; c >= 0; c--)
    if (tricks[c] >= 0) fprintf(stderr, " %s=%d", card_name(c).c_str(), best - tricks[c]);
  fprintf(stderr, "\n");
}

void run_deals(int count, unsigned seed, int first, results& res) {
  std::mt19937 rng(seed);
  for (int d = 0; d < first + count; d++) {
    hand hands[4];
    deal_cards(rng, d & 3, hands, d >= first);
    auction_suits a;
    if (d < first || !bid_deal(&a)) continue;
    int strain = get_contract_strain(), leader = (get_declarer() + 1) & 3;
    advance_trick_turn(false);
    if (getenv("ZB_LEAD_REAL")) print_search_on_real_deal(hands, leader, strain, atoi(getenv("ZB_LEAD_REAL")));
    double cpu = cpu_ms();
    send_player_msg(leader, MSG_CHOOSE_CARD, "");
    cpu = cpu_ms() - cpu;
    int program = get_current_trick_card(leader);
    int standard = standard_lead(hands[leader], a, leader, strain);
    int tricks[52];
    solve_leads(hands, leader, strain, tricks);
    int best = 0;
    for (int t : tricks) best = t > best ? t : best;
    if (getenv("ZB_LEAD_TRACE")) print_picture_and_costs(leader, strain, tricks, best);
    int cards[2] = {program, standard};
    std::string line = "lead " + std::to_string(d + 1) + " " + std::to_string(get_contract_level()) +
                       (strain == NOTRUMP ? "NT" : std::string(1, kSuits[strain])) +
                       (get_double_state() == 2 ? "X" : get_double_state() == 4 ? "XX" : "") + " " +
                       kSeats[leader];
    for (int who = 0; who < 2; who++) {
      int card = cards[who];
      if (card < 0 || card >= 52 || tricks[card] < 0) {
        fprintf(stderr, "deal %d: no lead of the %s\n", d + 1, who ? "standard" : "program");
        exit(1);
      }
      int kind = kind_of(card, hands[leader], a, leader, strain);
      int cost = best - tricks[card];
      res.add(who, kind, cost);
      line += std::string(who ? " standard " : " program ") + card_name(card) + " " + std::to_string(cost) + " " +
              kKindTags[kind];
    }
    res.add_time(cpu);
    printf("%s ms %.0f | %s\n", line.c_str(), cpu, a.text.c_str());
    fflush(stdout);
    end_play();
  }
}

// The lead lines of earlier outputs.
int merge(int argc, char** argv, results& res) {
  for (int i = 2; i < argc; i++) {
    FILE* f = fopen(argv[i], "r");
    if (!f) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    char line[1024];
    while (fgets(line, sizeof line, f)) {
      char card[2][4], kind[2][16];
      int deal_no, cost[2];
      if (sscanf(line, "lead %d %*s %*s program %3s %d %15s standard %3s %d %15s", &deal_no, card[0], &cost[0],
                 kind[0], card[1], &cost[1], kind[1]) != 7)
        continue;
      for (int who = 0; who < 2; who++) res.add(who, kind_by_tag(kind[who]), cost[who]);
      const char* ms = strstr(line, " ms ");
      if (ms) res.add_time(atof(ms + 4));
    }
    fclose(f);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  results res;
  if (argc > 1 && !strcmp(argv[1], "--merge")) {
    int rc = merge(argc, argv, res);
    res.print();
    return rc;
  }
  int count = argc > 1 ? atoi(argv[1]) : 500;
  unsigned seed = argc > 2 ? (unsigned)atoi(argv[2]) : 2027;
  int first = argc > 3 ? atoi(argv[3]) : 0;
  SetMaxThreads(1);
  TempInstall install;
  if (!start_bench_engine(install)) return 1;
  set_game_mode(0);
  set_play_delay(0, 'U');
  set_scoring_kind(SCORING_IMP, 'P');
  connect_game_services();
  connect_configuration();
  reset_fakes();
  set_lead_simulation(do_simul_first_lead);
  if (getenv("ZB_LEAD_TRACE")) {
    set_log_channel_flags(LOG_PLAY_CHECK, 1, true, false, false);
    set_log_monitor_sink([](const char* text, bool) { fputs(text, stderr); });
  }
  for (int side = 0; side < 2; side++) parse_play_strength(side, kStartStrength, 9, 'I');
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  run_deals(count, seed, first, res);
  res.print();
  ad::stop_engine();
  return 0;
}
