// The score tables, the score of a contract and the rubber table.
#include "core/score.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/window_hooks.h"

// Header in front of each stored text; the characters start right behind it, at b + 1. The next
// link chains all blocks of a table for freeing, while same_slot serves only the search for equal
// texts.
struct ScoreTextBlock {
  ScoreTextBlock* next;
  ScoreTextBlock* same_slot;  // next stored text of the hash slot
};

namespace {

ScoreTable tables[2];
ScoreTable* current = &tables[0];
bool initialised = false;
// The score of the last entered deal, which enter_to_match_table answers again when it is asked
// twice. This and kind_fixed are shared by both tables.
int kept_score = 0;
bool kind_fixed = false;

const int TEXT_SLOTS = 1021;
const size_t DEAL_REFERENCE_SIZE = 256;

// 32-bit FNV-1a over the bytes. The cast to unsigned char keeps characters above 127 from being
// sign-extended into the hash.
uint32_t text_hash(const char* text) {
  uint32_t h = 2166136261u;
  for (const char* p = text; *p; p++) h = (h ^ (unsigned char)*p) * 16777619u;
  return h;
}

// Runs on first use through table(), so no explicit start call is needed. It also makes the first
// table the current one.
void init_tables() {
  if (initialised) return;
  for (ScoreTable& t : tables) {
    t = ScoreTable();
    t.kind = SCORING_IMP;
    t.initial_kind = SCORING_IMP;
  }
  current = &tables[0];
  initialised = true;
}

ScoreTable* table() {
  init_tables();
  return current;
}

// Frees every stored text at once, so pointers handed out by store_score_text end here; callers
// must also clear the entries and the sheet name that refer to them. The deal reference is itself
// a block of the list and only needs its pointer cleared.
void free_score_texts(ScoreTable* t) {
  for (ScoreTextBlock* b = t->texts; b;) {
    ScoreTextBlock* next = b->next;
    mem_free(b);
    b = next;
  }
  t->texts = nullptr;
  if (t->text_slots) mem_free(t->text_slots);
  t->text_slots = nullptr;
  t->deal_reference = nullptr;
  t->text_count = 0;
}

// Bonuses by variant and vulnerability.
const int small_slam_bonus[3][2] = {{500, 750}, {400, 600}, {360, 540}};
const int grand_slam_bonus[3][2] = {{1000, 1500}, {700, 1050}, {640, 960}};
const int game_bonus[3][2] = {{300, 500}, {240, 400}, {220, 370}};
// Penalty of the first, second, third and each further undertrick by
// variant, vulnerability and doubled (redoubled is twice doubled).
const int undertrick_penalty[3][2][2][4] = {
    {{{50, 50, 50, 50}, {100, 200, 200, 300}}, {{100, 100, 100, 100}, {200, 300, 300, 300}}},
    {{{50, 50, 50, 50}, {100, 150, 150, 200}}, {{100, 70, 70, 70}, {200, 200, 200, 200}}},
    {{{50, 50, 50, 50}, {100, 140, 140, 180}}, {{100, 60, 60, 60}, {200, 180, 180, 180}}},
};

int clamp_variant(int v) { return v >= 0 && v <= 2 ? v : 0; }

// The last row holds the current entry counts of both sides; null means there is no row yet, and
// the callers that can meet an empty table test for it.
RubberRow* last_row(const RubberTable* r) {
  return r && r->row_count > 0 ? const_cast<RubberRow*>(&r->rows[r->row_count - 1]) : nullptr;
}

int games_won(const RubberTable* r) { return r->game_won[0] + r->game_won[1]; }

// Stores the entry at the position given by the last row's count and then raises that count.
// Earlier rows keep their lower counts, which is what lets a row be taken back simply by dropping
// it. Without a row nothing is entered, and a full column is logged and skipped.
void add_rubber_entry(RubberTable* r, int side, bool above, int points, const char* text) {
  RubberRow* row = last_row(r);
  if (!row) return;
  int16_t& count = above ? row->above_count[side] : row->below_count[side];
  int capacity = above ? RUBBER_ABOVE_MAX : RUBBER_BELOW_MAX;
  if (count < 0 || count >= capacity) {
    log_message(LOG_SYSERR, "- rubber table: no room for entry %s\n", text);
    return;
  }
  ScoreEntry& e = above ? r->above[side][count] : r->below[side][count];
  e.points = (int16_t)points;
  e.text = store_score_text(text);
  count++;
}

// Appends a row with the counts of the previous one; false when full.
bool append_rubber_row(RubberTable* r) {
  if (r->row_count >= RUBBER_ROWS_MAX) {
    log_message(LOG_SYSERR, "- rubber table: no more rows\n");
    return false;
  }
  RubberRow row = r->row_count > 0 ? r->rows[r->row_count - 1] : RubberRow();
  // The marks tell in which row a side won its game, so they must not be carried over with the
  // copied counts.
  row.game_mark[0] = row.game_mark[1] = 0;
  r->rows[r->row_count++] = row;
  return true;
}

// Expects the below-line sum of the current game with the new score already added. The first game
// of a side marks the row and starts the next game at the current below counts of both sides,
// which ends the partscores of both. A second game of the same side ends the rubber with 500
// points if the opponents have a game and 700 if not.
void check_rubber_game(RubberTable* r, int side, int game_total) {
  if (game_total < 100) return;
  RubberRow* row = last_row(r);
  if (!r->game_won[side]) {
    int n = games_won(r);
    r->game_won[side] = 1;
    row->game_mark[side] = 1;
    if (n + 1 < 3) {
      for (int s = 0; s < 2; s++) r->game_start[s][n + 1] = row->below_count[s];
    }
    return;
  }
  add_rubber_entry(r, side, true, r->game_won[side ^ 1] ? 500 : 700, get_fixed_text(80));
  r->finished = 1;
}

// After an entry: totals, compaction and, at the end of a rubber, the
// earlier-rubber total of the winner.
void add_rubber_result(const RubberTable* r, int sign) {
  ScoreTable* t = table();
  int diff = r->total[0] - r->total[1];
  if (diff > 0) t->rubber_total_ns += sign * diff;
  if (diff < 0) t->rubber_total_ew -= sign * diff;
}

// The totals come first because the rubber result is computed from them. Compaction merges entries
// into their sum and so leaves the totals valid.
void finish_rubber_entry(RubberTable* r) {
  update_rubber_points();
  compact_rubber_table();
  if (r->finished) add_rubber_result(r, 1);
}

// Takes back the last row (a repeated deal replaces its entry).
void take_back_rubber_row(RubberTable* r) {
  // Must come before the row is removed and the totals are recomputed, so that exactly the amount
  // credited earlier is taken off.
  if (r->finished) add_rubber_result(r, -1);
  r->finished = 0;
  if (r->row_count > 0) {
    r->row_count--;
    const RubberRow& removed = r->rows[r->row_count];
    for (int s = 0; s < 2; s++) {
      // A game won in the removed row is no longer won. The row that ends a rubber carries no
      // mark, so the winner's earlier game stays.
      if (removed.game_mark[s]) r->game_won[s] = 0;
    }
  }
  // With no rows left, the game starts and collapse marks go as well.
  if (r->row_count == 0) *r = RubberTable();
  update_rubber_points();
}

// Rubber: the table is zeroed when the rubber is over and gets a new row.
RubberTable* start_rubber_row() {
  RubberTable* r = make_rubber_table();
  if (r->finished) *r = RubberTable();
  return append_rubber_row(r) ? r : nullptr;
}

// Enters 150 points above the line for four aces in one hand at notrump, or for all five top
// trumps; four of the five give 100. All four seats are examined, so defenders can score honours
// too, and the points go to the side of the holder.
void enter_honours(RubberTable* r, int strain, const char* label) {
  char text[96];
  for (int seat = 0; seat < 4; seat++) {
    if (strain == NOTRUMP) {
      int aces = 0;
      for (int suit = 0; suit < 4; suit++) aces += get_card_owner(card_code(12, suit)) == seat;
      if (aces == 4) {
        snprintf(text, sizeof text, "%s: %s", label, get_fixed_text(57));
        add_rubber_entry(r, side_of(seat), true, 150, text);
      }
    } else {
      int honours = 0;
      for (int rank = 8; rank <= 12; rank++) honours += get_card_owner(card_code(rank, strain)) == seat;
      if (honours >= 4) {
        snprintf(text, sizeof text, "%s: %d %s", label, honours, get_fixed_text(58));
        add_rubber_entry(r, side_of(seat), true, honours == 5 ? 150 : 100, text);
      }
    }
  }
}

// Enters a finished deal into the rubber; answers the kept score.
int enter_rubber_deal(int declarer, int level, int strain, int double_state, int tricks,
                      const ContractScore& cs, const ResultOrigin* origin) {
  ScoreTable* t = table();
  // The kept score leaves out the insult and slam bonuses, although they are entered in the table
  // below.
  int kept = declarer == NONE ? 0 : cs.made ? cs.trick_points + cs.overtricks : -cs.penalty;
  if (t->no_entry_count > 0) return kept;
  RubberTable* r = make_rubber_table();
  // Has to precede start_rubber_row, which would zero a finished rubber and with it the row to be
  // replaced.
  if (t->replace_count > 0) take_back_rubber_row(r);
  r = start_rubber_row();
  if (!r) return kept;
  if (origin && !origin->from_score_table) r->deal_ref = store_deal_reference(origin->deal_source);
  // A passed-out deal still gets its row, without entries, so that a later replacement has a row
  // to take back.
  if (declarer == NONE) {
    finish_rubber_entry(r);
    return 0;
  }
  char label[64];
  snprintf(label, sizeof label, "%c %s%s", lang_seat_letter(declarer),
           get_call_text(make_call(level, strain), 'f'),
           double_state == 4 ? " xx" : double_state == 2 ? " x" : "");
  enter_honours(r, strain, label);
  int side = side_of(declarer);
  char text[128];
  if (!cs.made) {
    // A contract at level 4 needs 10 tricks, so 8 tricks are 2 down. The penalty goes above the
    // line of the other side.
    int down = 6 + level - tricks;
    if (down == 1)
      snprintf(text, sizeof text, "%s: %s %s", label, get_fixed_text(64), get_fixed_text(75));
    else
      snprintf(text, sizeof text, "%s: %d %s", label, down, get_fixed_text(77));
    add_rubber_entry(r, side ^ 1, true, cs.penalty, text);
  } else {
    // Read before the new entry is added, because get_partscore sums the entries below the line
    // and would otherwise count these points twice.
    int game_total = get_partscore(side) + cs.trick_points;
    if (game_total >= 100)
      snprintf(text, sizeof text, side == 0 ? "* %s" : "%s *", label);
    else
      snprintf(text, sizeof text, "%s", label);
    add_rubber_entry(r, side, false, cs.trick_points, text);
    int over = tricks - 6 - level;
    if (over > 0) {
      if (over == 1)
        snprintf(text, sizeof text, "%s: %s %s", label, get_fixed_text(64), get_fixed_text(70));
      else
        snprintf(text, sizeof text, "%s: %d %s", label, over, get_fixed_text(71));
      add_rubber_entry(r, side, true, cs.overtricks, text);
    }
    if (cs.slam_bonus > 0) {
      snprintf(text, sizeof text, "%s: %s", label, get_fixed_text(79));
      add_rubber_entry(r, side, true, cs.slam_bonus, text);
    }
    if (cs.insult > 0) {
      snprintf(text, sizeof text, "%s: %s", label, get_fixed_text(double_state == 4 ? 82 : 81));
      add_rubber_entry(r, side, true, cs.insult, text);
    }
    // Comes after the other entries so that the rubber bonus stands last and the next game starts
    // behind this deal's below-line entry.
    check_rubber_game(r, side, game_total);
  }
  finish_rubber_entry(r);
  return kept;
}

// Drops the first row and merges the above entries that the new first row
// holds of a side into one.
void drop_first_rubber_row(RubberTable* r) {
  memmove(&r->rows[0], &r->rows[1], sizeof(RubberRow) * (r->row_count - 1));
  r->row_count--;
  for (int s = 0; s < 2; s++) {
    int k = r->rows[0].above_count[s];
    if (k < 2) continue;
    int sum = 0;
    for (int i = 0; i < k; i++) sum += r->above[s][i].points;
    int total = r->rows[r->row_count - 1].above_count[s];
    r->above[s][0].points = (int16_t)sum;
    r->above[s][0].text = store_score_text(get_fixed_text(83));
    // With k = 3 merged entries out of total = 5, entries 3 and 4 move to 1 and 2, slots 3 and 4
    // are cleared, and each row's count falls by 2, so that 5 becomes 3.
    for (int i = k; i < total; i++) r->above[s][i - k + 1] = r->above[s][i];
    for (int i = total - k + 1; i < total; i++) r->above[s][i] = ScoreEntry();
    for (int j = 0; j < r->row_count; j++) r->rows[j].above_count[s] -= (int16_t)(k - 1);
  }
}

}  // namespace

// --- tables and kind ---

ScoreTable* get_score_table() { return table(); }

void select_main_score_table() {
  init_tables();
  current = &tables[0];
}

void select_second_score_table() {
  init_tables();
  current = &tables[1];
}

// The answer points behind the header, and store_score_text steps back from it to find the header
// again. The block lives until the texts of the table are freed.
void* alloc_score_text(size_t bytes) {
  ScoreTable* t = table();
  ScoreTextBlock* b = (ScoreTextBlock*)mem_alloc(sizeof(ScoreTextBlock) + bytes, "expl_bufs");
  b->next = t->texts;
  t->texts = b;
  t->text_count++;
  return b + 1;
}

// Equal texts share one copy, so the result must not be changed or freed by the caller. The copy
// belongs to the table that is current at the time of the call.
const char* store_score_text(const char* text) {
  if (!text) return nullptr;
  ScoreTable* t = table();
  if (!t->text_slots)
    t->text_slots = (ScoreTextBlock**)mem_alloc(sizeof(ScoreTextBlock*) * TEXT_SLOTS, "score_text_slots");
  // A reference to the slot, so that the assignment at the end puts the new block at the front of
  // its chain.
  ScoreTextBlock*& slot = t->text_slots[text_hash(text) % TEXT_SLOTS];
  for (ScoreTextBlock* b = slot; b; b = b->same_slot)
    if (strcmp((const char*)(b + 1), text) == 0) return (const char*)(b + 1);
  size_t n = strlen(text) + 1;
  char* copy = (char*)alloc_score_text(n);
  memcpy(copy, text, n);
  ScoreTextBlock* b = (ScoreTextBlock*)copy - 1;
  b->same_slot = slot;
  slot = b;
  return copy;
}

const char* store_deal_reference(const char* reference) {
  ScoreTable* t = table();
  // One buffer per table, overwritten by each call, so pointers returned earlier show the newest
  // reference. It is kept out of the hash slots because its content changes; longer references are
  // cut to 255 characters.
  if (!t->deal_reference) t->deal_reference = (char*)alloc_score_text(DEAL_REFERENCE_SIZE);
  snprintf(t->deal_reference, DEAL_REFERENCE_SIZE, "%s", reference ? reference : "");
  return t->deal_reference;
}

int count_score_texts() { return table()->text_count; }

RubberTable* get_rubber_table() { return table()->rubber; }

RubberTable* make_rubber_table() {
  ScoreTable* t = table();
  if (!t->rubber) t->rubber = (RubberTable*)mem_alloc(sizeof(RubberTable), "rubber_table");
  return t->rubber;
}

static void free_tables(ScoreTable* t) {
  if (t->rubber) mem_free(t->rubber);
  t->rubber = nullptr;
  free_match_table();
  free_score_texts(t);
}

// Empties the current table but keeps its scoring kind and deal counters. The rubber and match
// blocks are zeroed in place, not freed, so pointers to them stay valid.
void clear_score_tables() {
  ScoreTable* t = table();
  if (t->rubber) *t->rubber = RubberTable();
  if (t->match) *t->match = MatchTable();
  free_score_texts(t);
  t->rubber_total_ns = t->rubber_total_ew = 0;
  t->sides_swapped = 0;
  t->sheet_name = nullptr;
}

void set_scoring_kind(int kind, char origin) {
  ScoreTable* t = table();
  // Kind 9 is accepted silently as "no change"; other values outside 0 to 2 are logged.
  if (kind == 9) return;
  if (kind < 0 || kind > 2) {
    log_message(LOG_SYSERR, "- invalid scoring kind %d\n", kind);
    return;
  }
  // Asking for the kind already in use keeps all scores and only updates whether it counts as
  // fixed.
  if (kind == t->kind) {
    kind_fixed = origin == 'C';
    return;
  }
  if (kind == SCORING_RUBBER && get_game_mode() == 2) return;
  free_tables(t);
  // A kind fixed by origin 'C' withstands one request of origin 'U': that request lifts the fix
  // and leaves the kind as it was.
  if (origin == 'U' && kind_fixed) {
    kind_fixed = false;
  } else {
    t->kind = kind;
    kind_fixed = origin == 'C';
    if (origin == 'I') t->initial_kind = kind;
  }
  t->rubber_total_ns = t->rubber_total_ew = 0;
  t->sides_swapped = 0;
  t->sheet_name = nullptr;
}

int get_scoring_kind() { return table()->kind; }
int get_initial_scoring_kind() { return table()->initial_kind; }
int get_score_load_mode() { return table()->load_mode; }
void set_score_load_mode(int mode) { table()->load_mode = mode; }
const char* get_score_sheet_name() { return table()->sheet_name; }
void set_score_sheet_name(const char* name) { table()->sheet_name = store_score_text(name); }
bool get_sides_swapped() { return table()->sides_swapped != 0; }
bool get_score_for_ew() { return table()->score_for_ew != 0; }
void set_score_for_ew(bool flag) { table()->score_for_ew = flag; }
void toggle_score_for_ew() { table()->score_for_ew = !table()->score_for_ew; }

void get_rubber_totals(int* ns, int* ew) {
  *ns = table()->rubber_total_ns;
  *ew = table()->rubber_total_ew;
}

void set_rubber_totals(int ns, int ew) {
  table()->rubber_total_ns = ns;
  table()->rubber_total_ew = ew;
}

void set_sim_scoring(int variant) { table()->sim_variant = variant; }

bool is_rubber_table_empty() {
  const RubberTable* r = table()->rubber;
  return !r || r->row_count == 0;
}

// --- contract score ---

int get_trick_score(int tricks, int strain, int multiplier) {
  return multiplier * (tricks * (strain <= DIAMONDS ? 20 : 30) + (strain == NOTRUMP ? 10 : 0));
}

// Adds up the steps, with the fourth step repeated for all further undertricks. Five down doubled,
// not vulnerable, in variant 0 costs 100 + 200 + 200 + 300 + 300 = 1100, and redoubled 2200. Zero
// undertricks give 0.
int get_undertrick_penalty(int undertricks, int double_state, bool vulnerable, int variant) {
  const int* steps = undertrick_penalty[clamp_variant(variant)][vulnerable][double_state > 1];
  int sum = 0;
  for (int i = 0; i < undertricks; i++) sum += steps[i < 3 ? i : 3];
  return double_state == 4 ? 2 * sum : sum;
}

// Answers the parts separately and leaves game and partscore bonuses to the caller, since these
// depend on the kind of scoring. An impossible level or strain gives an all-zero score that is not
// made.
ContractScore compute_contract_score(int level, int strain, int double_state, int tricks,
                                     bool vulnerable, int variant, bool slams_count) {
  ContractScore cs = ContractScore();
  if (level < 1 || level > 7 || strain < 0 || strain > NOTRUMP) return cs;
  if (double_state != 2 && double_state != 4) double_state = 1;
  variant = clamp_variant(variant);
  int d = tricks - 6 - level;
  if (d < 0) {
    cs.penalty = get_undertrick_penalty(-d, double_state, vulnerable, variant);
    return cs;
  }
  cs.made = true;
  cs.trick_points = get_trick_score(level, strain, double_state);
  // Undoubled overtricks count like tricks of the strain, without the extra 10 at notrump. Doubled
  // and vulnerable each is worth 100 * 2 = 200, redoubled 400, whatever the strain.
  int per_trick = double_state == 1 ? (strain <= DIAMONDS ? 20 : 30)
                                    : (vulnerable ? 100 : 50) * double_state;
  cs.overtricks = d * per_trick;
  cs.insult = double_state == 1 ? 0 : 25 * double_state;
  if (slams_count && level == 6) cs.slam_bonus = small_slam_bonus[variant][vulnerable];
  if (slams_count && level == 7) cs.slam_bonus = grand_slam_bonus[variant][vulnerable];
  return cs;
}

// Computes the score of the current contract and, when the deal is over and evaluate_only is off,
// enters it into the rubber or match table. In the other cases it answers a score without entering
// anything, so it can be called during play.
int enter_to_match_table(byte vulnerable, int tricks, bool evaluate_only, const ResultOrigin* origin,
                         BoardReport* report) {
  if (report) report->mode = 0;
  ScoreTable* t = table();
  int state = get_gstat();
  bool deal_over = state == 7 || state == 8;
  bool entering = deal_over && !evaluate_only;
  // Keeps a deal from being entered twice; clear_score_entered opens the way for the next one.
  if (entering && t->entered) return kept_score;
  int declarer = get_declarer();
  int level = get_contract_level();
  int strain = get_contract_strain();
  int double_state = get_double_state();
  bool passed_out = declarer == NONE || strain > NOTRUMP || level < 1;
  // Gives the three forms of "no contract" one value, which the rubber entry then tests alone.
  if (passed_out) declarer = NONE;
  bool vul = vulnerable != 0;
  if (t->kind == SCORING_RUBBER) {
    RubberTable* r = make_rubber_table();
    // In a rubber the vulnerability follows from the games won and the argument is ignored. After
    // a finished rubber nobody is vulnerable, because the next entry starts a new one.
    vul = !passed_out && !r->finished && r->game_won[side_of(declarer)];
  }
  ContractScore cs = ContractScore();
  if (!passed_out)
    cs = compute_contract_score(level, strain, double_state, tricks, vul, t->sim_variant,
                                get_game_mode() != 2);
  int sum = cs.trick_points + cs.overtricks + cs.insult + cs.slam_bonus - cs.penalty;
  // Outside a rubber a made contract gets its bonus at once: level 4 at 30 a trick gives 120 and,
  // not vulnerable in variant 0, 300 more, so 420. Below 100 trick points the bonus is 50.
  if (t->kind != SCORING_RUBBER) {
    if (cs.made && cs.trick_points >= 100)
      sum += game_bonus[clamp_variant(t->sim_variant)][vul];
    else if (cs.made)
      sum += 50;
  } else if (!entering && cs.made) {
    // A mere evaluation adds an estimate for completing a game, counting the partscore already
    // there. An entered deal does not get this, as the rubber table books its own bonus when the
    // rubber ends.
    if (get_partscore(side_of(declarer)) + cs.trick_points >= 100)
      sum += t->sim_variant == 0 ? 400 : 300;
  }
  if (!entering) return sum;
  if (t->kind == SCORING_RUBBER)
    sum = enter_rubber_deal(declarer, level, strain, double_state, tricks, cs, origin);
  else
    enter_match_result(sum, tricks, origin, report);
  kept_score = sum;
  t->entered = 1;
  return sum;
}

// --- rubber ---

void enter_rubber_score(int side, int score) {
  log_message(LOG_DEBUG, "- enter_rubber_score tm:%s, score:%d\n", get_side_name(side), score);
  if (table()->kind != SCORING_RUBBER || side < 0 || side > 1) return;
  RubberTable* r = start_rubber_row();
  if (!r) return;
  if (score >= 0) {
    int game_total = get_partscore(side) + score;
    add_rubber_entry(r, side, false, score, get_fixed_text(59));
    check_rubber_game(r, side, game_total);
  } else {
    add_rubber_entry(r, side ^ 1, true, -score, get_fixed_text(59));
  }
  finish_rubber_entry(r);
  set_vulnerability(get_rubber_vulnerability());
  redraw_score_windows();
}

// Recomputes both totals from the entries the last row counts, so it has to run after rows or
// entries change. Without rows both totals become 0.
void update_rubber_points() {
  RubberTable* r = table()->rubber;
  if (!r) return;
  const RubberRow* row = last_row(r);
  for (int s = 0; s < 2; s++) {
    int sum = 0;
    if (row) {
      for (int i = 0; i < row->above_count[s]; i++) sum += r->above[s][i].points;
      for (int i = 0; i < row->below_count[s]; i++) sum += r->below[s][i].points;
    }
    r->total[s] = sum;
  }
}

int get_rubber_points(int side) {
  const RubberTable* r = table()->rubber;
  if (!r || r->row_count == 0 || side < 0 || side > 1) return 0;
  return r->total[side];
}

// Sums only the below entries since the start of the current game. After entries of 60 and 40 the
// game is won and the next one starts at index 2, so a following 30 gives a partscore of 30. A
// finished rubber has none.
int get_partscore(int side) {
  const RubberTable* r = table()->rubber;
  if (!r || r->row_count == 0 || r->finished || side < 0 || side > 1) return 0;
  int w = games_won(r);
  int from = w < 3 ? r->game_start[side][w] : 0;
  int sum = 0;
  for (int i = from; i < last_row(r)->below_count[side] && i < RUBBER_BELOW_MAX; i++)
    sum += r->below[side][i].points;
  return sum;
}

int get_rubber_vulnerability() {
  const RubberTable* r = table()->rubber;
  if (!r || r->row_count == 0 || r->finished) return 0;
  // Bit 0 stands for side 0 and bit 1 for side 1, so 3 means both are vulnerable.
  return 2 * (r->game_won[1] != 0) + (r->game_won[0] != 0);
}

// Counts the below-line lines of each game per side and how many lines the longer side needs. Won
// games run from their start to the next one's, or take one line when collapsed; the current game
// runs to the last row's count, and later games have none. The answer is at least 4, even for an
// empty table.
int count_rubber_sheet_lines(int ns[3], int ew[3], int larger[3]) {
  const RubberTable* r = table()->rubber;
  int* counts[2] = {ns, ew};
  int w = r ? games_won(r) : 0;
  const RubberRow* row = r ? last_row(r) : nullptr;
  int sum = 0;
  for (int i = 0; i < 3; i++) {
    for (int s = 0; s < 2; s++) {
      int n = 0;
      if (r && i < w)
        n = r->game_collapsed[i] ? 1 : r->game_start[s][i + 1] - r->game_start[s][i];
      else if (r && i == w)
        n = (row ? row->below_count[s] : 0) - r->game_start[s][i];
      counts[s][i] = n;
    }
    larger[i] = ns[i] > ew[i] ? ns[i] : ew[i];
    sum += larger[i];
  }
  return sum < 4 ? 4 : sum;
}

// Shortens the table until it has at most 13 lines, 12 above entries per side and 16 rows, or a
// single row is left. Won games are collapsed first, which changes only how many lines they take;
// dropping the oldest rows and merging their above entries comes after that.
void compact_rubber_table() {
  RubberTable* r = table()->rubber;
  if (!r) return;
  for (int round = 0; round < RUBBER_ROWS_MAX && r->row_count > 0; round++) {
    const RubberRow* row = last_row(r);
    int a = row->above_count[0] > row->above_count[1] ? row->above_count[0] : row->above_count[1];
    int ns[3], ew[3], larger[3];
    int b = count_rubber_sheet_lines(ns, ew, larger);
    int w = games_won(r);
    if (b >= 7 && b + a >= 14 && w > 0) {
      // Stops as soon as the lines fit, so later games keep their detail. With 7 lines below and 7
      // above, collapsing a game of 3 lines leaves 5 + 7 = 12.
      for (int i = 0; i < w && b + a >= 14; i++) {
        if (r->game_collapsed[i] || larger[i] < 2) continue;
        r->game_collapsed[i] = 1;
        b = count_rubber_sheet_lines(ns, ew, larger);
      }
    }
    if ((b + a > 13 || r->row_count > 16 || a > 12) && r->row_count > 1)
      drop_first_rubber_row(r);
    else
      break;
  }
}

// --- deal counters ---

void set_no_score_entry() { table()->no_entry_count = 2; }
void set_replace_score_entry() { table()->replace_count = 2; }
void set_keep_result_number() { table()->keep_number_count = 2; }
int get_no_score_entry() { return table()->no_entry_count; }

void count_down_deal_counters() {
  ScoreTable* t = table();
  if (t->no_entry_count > 0) t->no_entry_count--;
  if (t->replace_count > 0) t->replace_count--;
  if (t->keep_number_count > 0) t->keep_number_count--;
}

void clear_score_entered() { table()->entered = 0; }

void reset_score_state() {
  init_tables();
  for (ScoreTable& t : tables) {
    // free_match_table takes no argument, so each table is made the current one before its parts
    // are freed.
    current = &t;
    free_tables(&t);
  }
  // Forces init_tables to rewrite both tables, which also clears the pointers and counters that
  // free_tables leaves, and to select the first table again.
  initialised = false;
  init_tables();
  kept_score = 0;
  kind_fixed = false;
}
