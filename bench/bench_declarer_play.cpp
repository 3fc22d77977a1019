// Declarer play of the play driver against a reference declarer on fixed
// random deals. The contract is the one the program's own system bids on
// the deal (four computer seats, the bid simulation off, the dealer turning
// with the deal's number), so that the auction the play reads is one the
// program would have heard; a deal passed out is skipped. The defenders play
// double-dummy in both runs, or by the program itself. The reference declarer analyses, for every card, as many deals as the play driver
// generates at that trick, each dealt at random from the unseen cards with
// no inference beyond the show-outs (a suit a defender has shown out of is
// all his partner's), with the double-dummy solver, and plays the card with
// the most tricks in total. Reported per strength: mean tricks lost against the
// double-dummy result per deal and mean processor time per declarer card,
// for both players, and the two ratios; beside the tricks lost the net
// figure, the declaring side's tricks at the end against the double-dummy
// tricks of the deal before the lead (a defender's gift the declarer
// collects counts for him there).
// Arguments: number of deals (default 200), strength ("default",
// "strongest", "both" (the default) or a strength in its text form, e.g.
// "30.c4"), and "trace" for the time of every declarer card; "--from K"
// plays only the deals from the K-th (counting from 0) of the fixed set, so
// that shards of the set run as processes of their own. Every deal prints a
// line; "--merge FILE..." adds up the deal lines of such outputs.
// "--own-defence" lets the program defend (its own card play for both
// defenders) in place of the double-dummy defence, and counts what its
// defenders' cards lose as well (a line per deal, summed by "--merge";
// "--losses" prints their losing cards too);
// "--engine-only" skips the reference, "--reference-only" the engine (its
// figures stay 0; against the own defence the defence line counts the
// reference's run). The tricks lost are those the declaring side's cards lose by the
// double-dummy count (before against after each card), so that a defence's
// gifts do not hide them; "--losses" prints every such card with the
// position, the cards played before it and the solver's best cards;
// "--explain T" prints the play driver's trace of the engine's declarer cards
// at trick T (from 1; "all" every trick).
// "--checksum N" plays only the engine's first N declarer cards of each
// deal and prints per card a checksum of the decision (candidates, per-deal
// results, estimate sums, the card), to show that a faster search gives the
// same cards. "--ceiling" gives the engine the program's time budget per
// card (without it the engine takes every deal its strength asks for),
// "--card-budget MS" another budget per card, to weigh it in tricks;
// "--threads N" caps the threads of its analyses (default: every core).
// "--real-weight" weighs the real deal at every decision of the engine (and
// of its defenders with "--own-defence") with the play driver's own deal
// check, and counts the decisions that rule it out (weight 0) by the rule
// that did, with an example of each; the cards played stay the same.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include <dds/dll.h>

#include "app/config_tables.h"
#include "bench/bench_engine.h"
#include "bench/game_auction.h"
#include "bench/result_checksum.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "core/worker_pool.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/startup.h"
#include "play/config_services.h"
#include "play/deal_checks.h"
#include "play/hidden_hands.h"
#include "play/play_context.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "tests/fakes/fake_journal.h"
#include "tests/search/search_fixture.h"
#include "tests/support/temp_install.h"

namespace {

// Processor time of the whole process (the solver may use threads), so that
// the figures hold on a loaded machine and when shards run side by side.
double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Wall-clock time: what the player waits for a card (the analyses may run
// on several threads).
double wall_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The double-dummy tricks of the deal for every seat as declarer and strain.
ddTableResults double_dummy_table(const card_layout& l) {
  ddTableDeal d;
  memset(&d, 0, sizeof d);
  for (int c = 0; c < 52; c++) d.cards[l.holder[c]][3 - card_suit(c)] |= 1u << (card_rank(c) + 2);
  ddTableResults r;
  CalcDDtable(d, &r);
  return r;
}

int table_tricks(const ddTableResults& r, int seat, int strain) {
  return r.resTable[strain == 4 ? 4 : 3 - strain][seat];
}

// The present position as the solver's layout.
card_layout position_layout() {
  card_layout l;
  memset(l.holder, 255, sizeof l.holder);
  for (int c = 0; c < 52; c++)
    if (get_card_status(c) == 'H') l.holder[c] = (byte)get_card_owner(c);
  l.cards_per_hand = 13 - get_trick_number();
  return l;
}

int trick_cards(int* played) {
  int leader = get_trick_leader(), n = 0;
  for (int i = 0; i < 4; i++) {
    int card = get_current_trick_card((leader + i) & 3);
    if (card == 255) break;
    played[n++] = card;
  }
  return n;
}

// The best card by the solver's scores (lowest code among equals).
int best_scored(const int* score, int seat) {
  int card = 255, best = -1;
  for (int c = 0; c < 52; c++)
    if (score[c] > best && get_card_owner(c) == seat && get_card_status(c) == 'H') best = score[c], card = c;
  return card;
}

int double_dummy_card(int seat) {
  int played[4], n = trick_cards(played);
  dd_scores s = solve_position(position_layout(), get_contract_strain(), get_trick_leader(), played, n);
  return best_scored(s.score, seat);
}

// Deals per card as the play driver counts them at the trick.
int deals_at_trick(int deals, int trick) {
  int n = deals;
  if (trick > 1) {
    int u = std::max(1, (n + 5) / 10), a = (trick - 1) * u;
    n += a + (trick == 5 ? a / 2 : 0) + (trick >= 6 ? a : 0);
  }
  return std::min(n, 3 * deals);
}

int reference_card(int seat, int deals, std::mt19937& rng) {
  int dcl = get_declarer(), dummy = get_dummy();
  int played[4], n = trick_cards(played);
  card_layout base = position_layout();
  int unseen[26], k = 0, need[4] = {0, 0, 0, 0};
  for (int c = 0; c < 52; c++)
    if (base.holder[c] < 4 && base.holder[c] != dcl && base.holder[c] != dummy) {
      unseen[k++] = c;
      need[base.holder[c]]++;
    }
  // Only the cards the solver scored may be played: a card it never scored
  // stays below every playable one, also where each of those takes no trick.
  int total[52];
  std::fill(total, total + 52, -1);
  int samples = deals_at_trick(deals, get_trick_number());
  int d1 = (dcl + 1) & 3, d2 = (dcl + 3) & 3;
  // A card of a suit one defender has shown out of is the other's; the rest
  // are dealt at random to the places left, so every layout fits every
  // show-out.
  int free_cards[26], f = 0;
  card_layout fixed = base;
  for (int i = 0; i < k; i++) {
    int suit = card_suit(unseen[i]);
    int owner = is_seat_void(d1, suit) ? d2 : is_seat_void(d2, suit) ? d1 : 255;
    if (owner == 255) free_cards[f++] = unseen[i];
    else fixed.holder[unseen[i]] = (byte)owner, need[owner]--;
  }
  for (int s = 0; s < samples; s++) {
    card_layout l = fixed;
    std::shuffle(free_cards, free_cards + f, rng);
    for (int i = 0; i < f; i++) l.holder[free_cards[i]] = (byte)(i < need[d1] ? d1 : d2);
    dd_scores sc = solve_position(l, get_contract_strain(), get_trick_leader(), played, n);
    for (int c = 0; c < 52; c++)
      if (sc.score[c] >= 0) total[c] = std::max(total[c], 0) + sc.score[c];
  }
  return best_scored(total, seat);
}

void play_card_to_trick(int card) { play_card(card, false); }

bool g_trace = false;
int g_checksum_cards = 0;   // > 0: engine cards per deal in the checksum mode
bool g_own_defence = false;
bool g_engine_only = false;
bool g_reference_only = false;
bool g_losses = false;
int g_defence_lost = 0;    // the tricks the program's defenders' cards lost in the deal in hand
int g_lost_after_gift = 0; // of the declaring side's lost tricks, those after the defenders' first losing card
int g_explain_trick = 0;   // the engine's trace of its declarer cards at this trick (from 1), -1 all, 0 none

void print_trace_line(const char* text, bool) { fputs(text, stdout); }

// The play driver's trace (averages and plausibility corrections) on for the
// engine's cards at the asked trick, off elsewhere.
void explain_card(bool on) {
  set_log_monitor_sink(print_trace_line);
  for (int channel : {LOG_PLAY_GENER, LOG_PLAY_CHECK}) set_log_channel_flags(channel, on ? 2 : 0, on, false, false);
}

// --- the real deal weighed with the driver's deal check ---

bool g_real_weight = false;
const card_layout* g_real_deal = nullptr;  // the deal in hand
int g_real_number = 0;
bool g_real_due = false;  // the decision in hand has not weighed the real deal yet
const char* const ZERO_LINE = "zero deal %d trick %d viewer %s rule: %s\n";
// The decisions of a deal, and those that weighed the real deal above 0
// and below the lowest weight the driver analyses (it drops such a deal too).
const char* const WEIGHED_LINE = "weighed deal %d decisions %d dropped %d\n";
// A decision that weighed the real deal below the lowest analysed weight, with
// the lines of the checks that lowered it.
const char* const LOW_LINE = "low deal %d trick %d viewer %s weight %d:";
int g_real_decisions = 0, g_real_dropped = 0;  // in the deal in hand
int g_real_weighed = 0, g_real_dropped_all = 0;  // in the run
std::map<std::string, int> g_zeroed;  // decisions that ruled the real deal out, by rule

// A factor in parentheses, as the replay's lines give it: "unlikely (25)".
bool has_factor_in_parentheses(const std::string& text) {
  for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
    size_t digits = text.find_first_not_of("0123456789", open + 1);
    if (digits > open + 1 && digits != std::string::npos && text[digits] == ')') return true;
  }
  return false;
}

// The check against the auction that dropped the deal: its first trace line
// that rejects (a factor of 0, or a hard check without one; the replay's
// lines there carry their factor in parentheses) without the seat, the suit,
// the figures and the item, so that one rule counts as one.
std::string auction_rule(const char* trace) {
  for (const char* line = trace; line && *line;) {
    const char* end = line + strcspn(line, "\n");
    std::string text(line, end);
    line = *end ? end + 1 : end;
    size_t factor = text.find("= pb ");
    if (factor != std::string::npos ? atoi(text.c_str() + factor + 5) != 0 : has_factor_in_parentheses(text)) continue;
    size_t colon = text.find(": ");
    std::string rest = colon != std::string::npos ? text.substr(colon + 2) : text.substr(std::min<size_t>(4, text.size()));
    std::string name;
    int depth = 0;
    char word[64];
    int used = 0;
    for (const char* p = rest.c_str(); sscanf(p, "%63s%n", word, &used) == 1; p += used) {
      if (word[0] == '=' && depth == 0) break;
      if (word[0] == '(' || word[0] == '[') depth++;
      bool closes = strchr(word, ')') || strchr(word, ']');
      if (depth == 0 && !strpbrk(word, "0123456789") && strcmp(word, "-")) name += (name.empty() ? "" : " ") + std::string(word);
      if (closes && depth > 0) depth--;
    }
    return "auction: " + name;
  }
  return "auction";
}

// The rule that ruled the deal out: the trace line before the replay's
// "weight 0" mark without the seat and the cards; "auction: " and the check
// when the replay kept the deal and the checks against the auction (and the
// combinations the play denied) dropped it.
std::string zeroing_rule(const char* trace, int replay_weight, const char* auction_trace) {
  if (replay_weight > 0) return auction_rule(auction_trace);
  const char* mark = strstr(trace, "- weight 0 at");
  if (!mark) return "unnamed";
  const char* end = mark > trace ? mark - 1 : mark;
  const char* start = end;
  while (start > trace && start[-1] != '\n') start--;
  std::string line(start, end), rule;
  char word[64];
  int used = 0, index = 0;
  for (const char* p = line.c_str(); sscanf(p, "%63s%n", word, &used) == 1; p += used, index++) {
    if (index < 2 || (strlen(word) == 2 && parse_card_text(word) != NONE)) continue;
    rule += rule.empty() ? "" : " ";
    rule += word;
  }
  return rule;
}

// The driver's progress hook: at the first report of a decision the real
// deal is weighed as the driver weighs a generated one, from the deciding
// seat's view. The check's counts of failed items are put back, so the
// driver's own deals are weighed as without it.
bool weigh_real_deal() {
  if (!g_real_due) return false;
  g_real_due = false;
  g_real_decisions++, g_real_weighed++;
  int viewer = get_play_context()->me;
  hand_set full, rest;
  memset(&full, 0, sizeof full);
  memset(&rest, 0, sizeof rest);
  for (int c = 0; c < 52; c++) {
    hand_suit& f = full.suits[g_real_deal->holder[c]][card_suit(c)];
    f.held[card_rank(c)] = 1, f.length++;
    if (get_card_status(c) != 'H') continue;
    hand_suit& r = rest.suits[get_card_owner(c)][card_suit(c)];
    r.held[card_rank(c)] = 1, r.length++;
  }
  static constraint_item saved[CONSTRAINT_ITEMS];
  memcpy(saved, get_item_table(), sizeof saved);
  char text[4096] = "";
  deal_trace trace{text, 0, (int)sizeof text};
  int replay_weight = check_play_plausibility(&full, viewer, &trace);
  int tracing = get_generation_trace();
  set_generation_trace(1);
  const char* auction_trace = nullptr;
  int weight = PHE(&rest, &full, viewer, false, true, &auction_trace);
  set_generation_trace(tracing);
  std::string auction_text = auction_trace ? auction_trace : "";
  memcpy(get_item_table(), saved, sizeof saved);
  if (weight > 0) {
    if (weight < 25) {
      g_real_dropped++, g_real_dropped_all++;
      printf(LOW_LINE, g_real_number, get_trick_number() + 1, get_seat_name(viewer), weight);
      for (const char* line = auction_text.c_str(); *line;) {
        const char* end = line + strcspn(line, "\n");
        printf(" [%s]", std::string(line, end).c_str());
        line = *end ? end + 1 : end;
      }
      printf("\n");
    }
    return false;
  }
  std::string rule = zeroing_rule(text, replay_weight, auction_text.c_str());
  g_zeroed[rule]++;
  printf(ZERO_LINE, g_real_number, get_trick_number() + 1, get_seat_name(viewer), rule.c_str());
  static std::map<std::string, bool> shown;
  if (!shown[rule]) {
    shown[rule] = true;
    printf("  example: deal %d trick %d viewer %s, the deal: ", g_real_number, get_trick_number() + 1,
           get_seat_name(viewer));
    print_layout(*g_real_deal);
    printf("\n  tricks:");
    for (int t = 0; t <= get_trick_number() && t < 13; t++) {
      const TrickRecord* r = get_trick_record(t);
      if (!r || !valid_seat(r->leader)) break;
      printf(" %s", t ? "|" : "");
      for (int k = 0, s = r->leader; k < 4 && is_card_code(r->card[s]); k++, s = (s + 1) & 3)
        printf(" %s", get_card_text(r->card[s]));
    }
    printf("\n%s", text);
    if (replay_weight > 0) {
      printf("  auction:");
      for (int i = 0; i <= get_last_call_index(); i++)
        printf(" %c:%s", seat_letter(get_call_seat(i)), get_call_text(get_call(i), 'p'));
      printf("\n%s", auction_text.c_str());
    }
  }
  return false;
}

// The table of the rules that ruled the real deal out, from the lines of
// one run or of several.
void print_zero_table(const std::map<std::string, int>& zeroed, int decisions, int dropped) {
  int total = 0;
  for (const auto& z : zeroed) total += z.second;
  printf("real deal weighed at %d decisions, ruled out at %d, below 25 at %d more\n", decisions, total, dropped);
  for (const auto& z : zeroed) printf("  %5d  %s\n", z.second, z.first.c_str());
}

using checksum = result_checksum;

// The checksum of the decision just taken: candidate rows, the results of
// every deal slot, the estimate sums and the card played.
uint64_t decision_checksum(int card) {
  checksum c;
  const candidate_table* t = get_candidate_table();
  c.add(t->count);
  for (int i = 0; i < MAX_CANDIDATES; i++) {
    const candidate_row& r = t->row[i];
    for (int64_t v : {(int64_t)r.card, (int64_t)r.eq, (int64_t)r.sel, (int64_t)r.low, (int64_t)r.low_pct,
                      (int64_t)r.vari, (int64_t)r.goal, (int64_t)r.plausi[0], (int64_t)r.plausi[1],
                      (int64_t)r.loc_plausi[0], (int64_t)r.loc_plausi[1], (int64_t)r.plausi_score})
      c.add(v);
    for (int s = 0; s < 4; s++) c.add(r.win[s]), c.add(r.win_pct[s]);
    c.add(r.result);
  }
  for (int d = 0; d < get_deal_result_capacity(); d++) {
    const deal_result* r = get_deal_result(d);
    c.add(r->weight);
    for (int i = 0; i < MAX_CANDIDATES; i++) c.add(r->cand[i]);
  }
  const int16_t* sums = get_estimate_sums();
  for (int i = 0; i < ESTIMATE_COUNTERS; i++) c.add(sums[i]);
  const analysis_context* a = get_analysis_context();
  for (int64_t v : {(int64_t)a->pq_ops, (int64_t)a->r_ops, (int64_t)a->pq_deals, (int64_t)a->r_deals}) c.add(v);
  c.add(card);
  return c.h;
}

struct tally { double lost = 0, seconds = 0, wall = 0; int deals = 0, cards = 0, net = 0; };

// The closing lines of a strength from the tallies of both players.
void print_totals(const char* name, const tally& engine, const tally& reference) {
  int n = std::max(1, engine.deals);
  double el = engine.lost / n, rl = reference.lost / n;
  double et = 1000 * engine.seconds / std::max(1, engine.cards);
  double rt = 1000 * reference.seconds / std::max(1, reference.cards);
  double ew = 1000 * engine.wall / std::max(1, engine.cards);
  double rw = 1000 * reference.wall / std::max(1, reference.cards);
  printf("%-9s %d deals\n", name, engine.deals);
  printf("%-9s engine:    lost %.3f tricks/deal, net %+.3f, %.1f ms/card, wall %.1f ms/card\n", name, el,
         (double)engine.net / n, et, ew);
  printf("%-9s reference: lost %.3f tricks/deal, net %+.3f, %.1f ms/card, wall %.1f ms/card\n", name, rl,
         (double)reference.net / n, rt, rw);
  char lost_ratio[32];
  if (rl > 0) snprintf(lost_ratio, sizeof lost_ratio, "%.2f", el / rl);
  else snprintf(lost_ratio, sizeof lost_ratio, "- (reference lost none)");
  printf("%-9s ratios engine/reference: lost %s, time %.2f\n", name, lost_ratio, rt > 0 ? et / rt : 0.0);
  fflush(stdout);
}

// A deal's line: strength name, deal number, then per player the tricks
// lost, the declarer cards and their processor seconds; then per player the
// cards' wall-clock seconds, then per player the declaring side's tricks
// against the double-dummy tricks before the lead (both missing in the lines
// of older runs).
const char* const DEAL_LINE = "deal %63s %d engine %lf %d %lf reference %lf %d %lf";
const char* const WALL_PART = " wall %lf %lf%n";
const char* const NET_PART = " net %d %d";
// With the program's own defence, a line per deal after it: the tricks the
// defenders' cards lost by the double-dummy count, and of the tricks the
// declaring side lost those after the defenders' first losing card (the
// engine's run, or the reference's alone; the second figure is missing in the
// lines of older runs).
const char* const DEFENCE_LINE = "defence %s %d lost %d declarer after %d\n";

// Adds up the deal lines of the outputs per strength name (in the order met).
int merge_outputs(int files, char** paths) {
  struct named { std::string name; tally engine, reference; };
  std::vector<named> sums;
  int defence_lost = 0, defence_deals = 0, after_lost = 0, after_deals = 0, weighed = 0, dropped = 0;
  std::map<std::string, int> zeroed;
  for (int f = 0; f < files; f++) {
    FILE* in = fopen(paths[f], "r");
    if (!in) {
      fprintf(stderr, "cannot read %s\n", paths[f]);
      return 1;
    }
    char line[512], name[64];
    while (fgets(line, sizeof line, in)) {
      int deal, ec, rc, dl;
      double el, es, rl, rs;
      int after = 0;
      int fields = sscanf(line, "defence %63s %d lost %d declarer after %d", name, &deal, &dl, &after);
      if (fields >= 3) defence_lost += dl, defence_deals++;
      if (fields == 4) after_lost += after, after_deals++;
      int low = 0;
      if (sscanf(line, WEIGHED_LINE, &deal, &dl, &low) >= 2) weighed += dl, dropped += low;
      const char* rule = strstr(line, " rule: ");
      if (!strncmp(line, "zero deal ", 10) && rule) zeroed[std::string(rule + 7, strcspn(rule + 7, "\n"))]++;
      int used = 0;
      std::string format = std::string(DEAL_LINE) + "%n";
      if (sscanf(line, format.c_str(), name, &deal, &el, &ec, &es, &rl, &rc, &rs, &used) != 8) continue;
      double ew = 0, rw = 0;
      int wall_used = 0, en = 0, rn = 0;
      if (sscanf(line + used, WALL_PART, &ew, &rw, &wall_used) == 2) sscanf(line + used + wall_used, NET_PART, &en, &rn);
      auto it = std::find_if(sums.begin(), sums.end(), [&](const named& n) { return n.name == name; });
      if (it == sums.end()) it = sums.insert(sums.end(), named{name, {}, {}});
      it->engine.net += en, it->reference.net += rn;
      it->engine.lost += el, it->engine.cards += ec, it->engine.seconds += es, it->engine.wall += ew, it->engine.deals++;
      it->reference.lost += rl, it->reference.cards += rc, it->reference.seconds += rs, it->reference.wall += rw;
      it->reference.deals++;
    }
    fclose(in);
  }
  for (const named& n : sums) print_totals(n.name.c_str(), n.engine, n.reference);
  if (defence_deals)
    printf("defence   lost %.3f tricks/deal over %d deals\n", (double)defence_lost / defence_deals, defence_deals);
  if (after_deals)
    printf("declarer  lost %.3f tricks/deal after the defence's first losing card, over %d deals\n",
           (double)after_lost / after_deals, after_deals);
  if (weighed) print_zero_table(zeroed, weighed, dropped);
  return 0;
}

// A declarer card that loses tricks by the double-dummy count: the deal, the
// position before it (the cards of the deal so far, tricks apart), the card
// and the solver's best cards.
void print_loss(const char* player, int number, const dd_scores& before, int card, int loss,
                const std::vector<int>& history) {
  printf("loss %s deal %d trick %d seat %s card %s loses %d best", player, number, get_trick_number() + 1,
         get_seat_name(get_card_owner(card)), get_card_text(card), loss);
  for (int c = 0; c < 52; c++)
    if (before.score[c] == before.best) printf(" %s", get_card_text(c));
  printf("\n  strain %s, declarer %s, played:", get_strain_text(get_contract_strain()), get_seat_name(get_declarer()));
  for (size_t i = 0; i < history.size(); i++) printf("%s %s", i % 4 == 0 && i ? " |" : "", get_card_text(history[i]));
  printf("\n  ");
  card_layout l = position_layout();
  l.holder[card] = (byte)get_card_owner(card);
  print_layout(l);
  printf("\n");
}

// Bids the deal with four computer seats and plays it out; the declaring
// side by the engine or by the reference. Answers the tricks the declaring
// side's cards lost by the double-dummy count, or -1 when the deal is passed
// out; adds the side's tricks against the deal's double-dummy tricks in the
// contract's strain to the tally's net figure. `contract` receives the
// contract (level, strain, declarer) so that both runs can be compared.
int play_deal(const card_layout& deal, int dealer, const ddTableResults& table, bool engine, int deals, int number,
              tally* t, std::mt19937& rng, int* contract) {
  reset_deal(true, false, false);
  for (int c = 0; c < 52; c++) put_card_in_hand(deal.holder[c], c, true);
  for (int s = 0; s < 4; s++) check_hand(s, true);
  set_dealer_seat(dealer);
  set_gstat(GSTAT_DEAL_SHOWN);
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  if (!run_game_auction([](auto call) { call(); })) {
    end_bidding('N');
    return -1;
  }
  int declarer = get_declarer(), strain = get_contract_strain();
  *contract = 100 * get_contract_level() + 10 * strain + declarer;
  for (int s = 0; s < 4; s++)
    set_player_type(s, g_own_defence || (s & 1) == (declarer & 1) ? KIND_COMPUTER : KIND_HUMAN, 'I');
  end_bidding('Y');
  advance_trick_turn(false);
  int lost = 0;
  bool gifted = false;  // a defender's card has lost a trick
  std::vector<int> history;
  for (int n = 0; n < 52; n++) {
    int seat = get_seat_to_play();
    bool first = n == 0;
    if ((seat & 1) == (declarer & 1)) {
      int played[4], before_count = trick_cards(played);
      dd_scores before = solve_position(position_layout(), get_contract_strain(), get_trick_leader(), played,
                                        before_count);
      double start = cpu_seconds(), wall_start = wall_seconds();
      if (g_explain_trick) explain_card(engine && (g_explain_trick < 0 || get_trick_number() + 1 == g_explain_trick));
      g_real_due = engine && g_real_weight;
      if (engine) send_player_msg(seat, 41, "");
      else play_card_to_trick(reference_card(seat, deals, rng));
      double took = cpu_seconds() - start, waited = wall_seconds() - wall_start;
      int card = played[trick_cards(played) - 1];
      int loss = before.best - before.score[card];
      if (loss > 0 && g_losses) print_loss(engine ? "engine" : "reference", number, before, card, loss, history);
      lost += loss;
      if (gifted && (engine || g_reference_only)) g_lost_after_gift += loss;
      if (g_checksum_cards > 0) {
        int k = trick_cards(played);
        printf("card trick %d  checksum %016llx  ms %.0f\n", get_trick_number(),
               (unsigned long long)decision_checksum(played[k - 1]), 1000 * took);
        fflush(stdout);
        if (t->cards + 1 >= g_checksum_cards) {
          t->cards++;
          end_play();
          return 0;
        }
      }
      if (g_trace) fprintf(stderr, "%s trick %d card %d: %.0f ms\n", engine ? "engine" : "reference", get_trick_number(), n, 1000 * took);
      t->seconds += took;
      t->wall += waited;
      t->cards++;
    } else if (g_own_defence) {
      int played[4], before_count = trick_cards(played);
      dd_scores before = solve_position(position_layout(), get_contract_strain(), get_trick_leader(), played,
                                        before_count);
      g_real_due = engine && g_real_weight;
      send_player_msg(seat, 41, "");
      trick_cards(played);
      int card = played[before_count], loss = before.best - before.score[card];
      if (loss > 0 && g_losses) print_loss("defender", number, before, card, loss, history);
      if (engine || g_reference_only) g_defence_lost += loss;
      if (loss > 0) gifted = true;
    } else {
      play_card_to_trick(double_dummy_card(seat));
    }
    {
      int played[4];
      history.push_back(played[trick_cards(played) - 1]);
    }
    if (first) start_card_play();
    for (int s = 0; s < 4; s++)
      if (s != get_dummy()) send_player_msg(s, 43, "");
    if (is_trick_complete()) close_trick();
    if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(false);
  }
  t->net += count_declarer_tricks() - table_tricks(table, declarer, strain);
  end_play();
  g_real_due = false;
  return lost;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && !strcmp(argv[1], "--merge")) return merge_outputs(argc - 2, argv + 2);
  std::vector<const char*> args;
  int from = 0;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--from") && i + 1 < argc) from = std::max(0, atoi(argv[++i]));
    else if (!strcmp(argv[i], "--checksum") && i + 1 < argc) g_checksum_cards = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "--own-defence")) g_own_defence = true;
    else if (!strcmp(argv[i], "--engine-only")) g_engine_only = true;
    else if (!strcmp(argv[i], "--reference-only")) g_reference_only = true;
    else if (!strcmp(argv[i], "--losses")) g_losses = true;
    else if (!strcmp(argv[i], "--real-weight")) g_real_weight = true;
    else if (!strcmp(argv[i], "--explain") && i + 1 < argc) g_explain_trick = !strcmp(argv[++i], "all") ? -1 : std::max(1, atoi(argv[i]));
    else if (!strcmp(argv[i], "--ceiling")) set_think_budget(kShippedThinkBudget);
    else if (!strcmp(argv[i], "--card-budget") && i + 1 < argc) set_think_budget({atoi(argv[++i]), 0});
    else if (!strcmp(argv[i], "--threads") && i + 1 < argc) set_worker_cap(atoi(argv[++i]));
    else args.push_back(argv[i]);
  }
  int count = args.size() > 0 ? atoi(args[0]) : 200;
  std::string which = args.size() > 1 ? args[1] : "both";
  g_trace = args.size() > 2 && !strcmp(args[2], "trace");
  SetMaxThreads(1);
  TempInstall install;
  reset_log_state();
  reset_window_hooks();
  reset_game_state();
  reset_driver_state();
  reset_card_table_state();
  reset_auction_state();
  if (!start_bench_engine(install)) return 1;
  set_game_mode(0);
  set_play_delay(0, 'U');
  set_scoring_kind(SCORING_IMP, 'P');
  connect_game_services();
  connect_configuration();
  reset_fakes();
  if (g_real_weight) set_card_progress_hook(weigh_real_deal);
  // The named strengths, or one given in the text form of the play
  // strength ("30", "60.c6.q0.r0"): the search budget per deal (c) makes
  // most of the time of a card.
  struct level { const char* name; play_strength s; };
  const level named[] = {{"default", {60, -1, -1, -1, 1, 0}}, {"strongest", {200, -1, -1, -1, 1, 0}}};
  printf("deals %d from %d, %s defence\n", count, from, g_own_defence ? "the program's own" : "double-dummy");
  for (int pick = 0; pick < 3; pick++) {
    const char* name = pick < 2 ? named[pick].name : which.c_str();
    if (pick < 2 && which != "both" && which != name) continue;
    if (pick == 2 && (which == "both" || which == "default" || which == "strongest")) continue;
    for (int side = 0; side < 2; side++) {
      if (pick < 2) set_play_strength(side, &named[pick].s, 'P');
      else parse_play_strength(side, name, 1, 'P');
    }
    const play_strength* now = get_play_strength(0, 'C');
    char text[64];
    format_play_strength(text, now, 2, '.');
    printf("%-9s strength %s\n", name, text);
    fflush(stdout);
    int deals = now->deals;
    tally engine, reference;
    // The fixed set: the deals before the shard are dealt and passed over;
    // the reference's own random deals are seeded per deal.
    std::mt19937 deal_rng(1234);
    for (int i = 0; i < from + count; i++) {
      card_layout deal = random_layout(deal_rng, 13);
      if (i < from) continue;
      std::mt19937 ref_rng(99 + i);
      ddTableResults table = double_dummy_table(deal);
      tally e, r;
      g_defence_lost = 0, g_lost_after_gift = 0;
      g_real_deal = &deal, g_real_number = i, g_real_decisions = 0, g_real_dropped = 0;
      int contract = 0, reference_contract = 0;
      if (!g_reference_only) {
        e.lost = play_deal(deal, i & 3, table, true, deals, i, &e, ref_rng, &contract);
        if (e.lost < 0) {
          printf("passed %s %d\n", name, i);
          continue;
        }
        if (g_real_weight) printf(WEIGHED_LINE, i, g_real_decisions, g_real_dropped);
        if (g_checksum_cards > 0) continue;
      }
      if (!g_engine_only || g_reference_only) {
        r.lost = play_deal(deal, i & 3, table, false, deals, i, &r, ref_rng, &reference_contract);
        if (g_reference_only && r.lost < 0) {
          printf("passed %s %d\n", name, i);
          continue;
        }
        if (!g_reference_only && reference_contract != contract)
          fprintf(stderr, "deal %d: the second auction reached another contract\n", i);
      }
      printf("deal %s %d engine %.0f %d %.3f reference %.0f %d %.3f wall %.3f %.3f net %d %d\n", name, i, e.lost,
             e.cards, e.seconds, r.lost, r.cards, r.seconds, e.wall, r.wall, e.net, r.net);
      if (g_own_defence) printf(DEFENCE_LINE, name, i, g_defence_lost, g_lost_after_gift);
      fflush(stdout);
      engine.lost += e.lost, engine.cards += e.cards, engine.seconds += e.seconds, engine.wall += e.wall, engine.deals++;
      engine.net += e.net, reference.net += r.net;
      reference.lost += r.lost, reference.cards += r.cards, reference.seconds += r.seconds, reference.wall += r.wall;
      reference.deals++;
    }
    if (g_checksum_cards == 0) print_totals(name, engine, reference);
    if (g_real_weight) print_zero_table(g_zeroed, g_real_weighed, g_real_dropped_all);
  }
  return 0;
}
