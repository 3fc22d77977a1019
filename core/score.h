// Scoring state: the score tables (main and second), the score of a contract
// and the rubber table with its entries above and below the line.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/types.h"

enum ScoringKind { SCORING_RUBBER = 0, SCORING_IMP = 1, SCORING_MP = 2 };

const int RUBBER_ABOVE_MAX = 18;
const int RUBBER_BELOW_MAX = 14;
const int RUBBER_ROWS_MAX = 18;

struct ScoreEntry {
  int16_t points;
  const char* text;
};

// Counts are cumulative: entries of each side's lists up to this row.
struct RubberRow {
  int16_t above_count[2];
  int16_t below_count[2];
  int16_t game_mark[2];  // this row completed a game of the side
};

// Side 0 N/S, side 1 E/W.
struct RubberTable {
  ScoreEntry above[2][RUBBER_ABOVE_MAX];
  ScoreEntry below[2][RUBBER_BELOW_MAX];
  int16_t game_collapsed[3];
  int16_t game_start[2][3];  // first below entry of each game
  byte game_won[2];
  byte finished;
  RubberRow rows[RUBBER_ROWS_MAX];
  int row_count;
  int rc_number;
  int total[2];
  const char* deal_ref;
};

struct MatchTable;
struct ScoreTextBlock;
struct ResultOrigin;
struct BoardReport;

struct ScoreTable {
  int kind;
  int initial_kind;
  int load_mode;
  byte score_for_ew;
  byte sides_swapped;
  byte entered;
  int sim_variant;
  int no_entry_count;
  int replace_count;
  int keep_number_count;
  RubberTable* rubber;
  MatchTable* match;
  int rubber_total_ns;
  int rubber_total_ew;
  const char* sheet_name;
  ScoreTextBlock* texts;  // every text of the table, each in its own block
  ScoreTextBlock** text_slots;  // the stored texts by hash, for sharing
  char* deal_reference;         // the latest deal's reference, written over
  int text_count;               // blocks in texts
};

// The parts of a contract's score.
struct ContractScore {
  bool made;
  int trick_points;
  int overtricks;
  int insult;
  int slam_bonus;
  int penalty;
};

// --- tables and kind ---
ScoreTable* get_score_table();
void select_main_score_table();
void select_second_score_table();
void set_scoring_kind(int kind, char origin);
int get_scoring_kind();
int get_initial_scoring_kind();
int get_score_load_mode();
void set_score_load_mode(int mode);
const char* get_score_sheet_name();
void set_score_sheet_name(const char* name);
bool get_sides_swapped();
bool get_score_for_ew();
void set_score_for_ew(bool flag);
void toggle_score_for_ew();
RubberTable* get_rubber_table();
// The rubber table, created (zeroed) when missing.
RubberTable* make_rubber_table();
void get_rubber_totals(int* ns, int* ew);
void set_rubber_totals(int ns, int ew);
void set_sim_scoring(int variant);
bool is_rubber_table_empty();
// Zeroes both tables, the rubber totals, sides_swapped and the sheet name.
void clear_score_tables();
// A copy of the text owned by the current score table (null stays null).
// Equal texts share one copy, so a text stored again takes no room; stored
// texts are never written over.
const char* store_score_text(const char* text);
// The reference of the latest deal (its source): one block of the current
// table, written over at every deal, so the references of a session do not
// pile up. Every holder sees the latest.
const char* store_deal_reference(const char* reference);
// A zeroed block (a text or a pair-result node) owned by the current score
// table; each block has its own storage and lives until the table's texts
// are dropped (clear_score_tables, a kind change, reading a sheet).
void* alloc_score_text(size_t bytes);
int count_score_texts();   // blocks of the current table (tests)

// --- contract score ---
int get_trick_score(int tricks, int strain, int multiplier);
// The parts of the score of level/strain/double state (1, 2, 4) with the
// declaring side's tricks under the scale variant; slam bonuses only when
// slams count (not in mini bridge).
ContractScore compute_contract_score(int level, int strain, int double_state, int tricks,
                                     bool vulnerable, int variant, bool slams_count);
// Penalty for the undertricks (positive).
int get_undertrick_penalty(int undertricks, int double_state, bool vulnerable, int variant);
// Score of the current contract with the declaring side's tricks, from its
// point of view; enters it into the sheet at the end of the deal, with what
// the game knows of the deal's origin (match_table.h) when it is given. A
// board report due to the network's clients is handed back in report (its
// mode 0 when none is due); the caller sends it.
int enter_to_match_table(byte vulnerable, int tricks, bool evaluate_only,
                         const ResultOrigin* origin = nullptr, BoardReport* report = nullptr);

// --- rubber ---
void enter_rubber_score(int side, int score);
void update_rubber_points();
int get_rubber_points(int side);
int get_partscore(int side);
int get_rubber_vulnerability();
int count_rubber_sheet_lines(int ns[3], int ew[3], int larger[3]);
void compact_rubber_table();

// --- deal counters ---
void set_no_score_entry();
void set_replace_score_entry();
void set_keep_result_number();
int get_no_score_entry();
// One deal less for each counter (the game's count_new_deal also opens the
// closed room when it is due).
void count_down_deal_counters();
void clear_score_entered();

// Both score tables freed, main current, kind IMP (tests).
void reset_score_state();
