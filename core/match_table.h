// The match table of team (IMP) and pair (MP) scoring: up to 64 boards with
// up to three results each and a list of pair results, IMPs, matchpoints,
// the ranking of the participants and the board reports of network games.
#pragma once
#include <cstdint>
#include "core/fileutil.h"
#include "core/types.h"

const int MATCH_BOARDS = 64;
const int MATCH_RESULTS_MAX = 128;
const int MATCH_PARTICIPANTS = 504;
const int MATCH_LOG_FILES = 4;
const int MATCH_PAIRS_PER_BOARD = 1000;

// Scores are from the N/S point of view.
struct MatchResult {
  const char* contract;  // "declarer strain level double tricks"; null = no result
  int16_t score;
  int16_t points_ns;
  int16_t points_ew;
  int16_t number;  // result number, 0 none
  int16_t compared;
  int16_t rank_ns;
  int16_t rank_ew;
  int32_t lead;      // card + 1, 0 unknown
  int16_t log_file;  // 1..4, 0 none
  int16_t log_line;
  const char* deal_log;  // log lines read from a score sheet
};

struct PairResult {
  const char* names[4];
  const char* contract;
  int16_t score;
  int16_t points_ns;
  int16_t points_ew;
  int16_t compared;
  PairResult* next;
};

struct MatchBoard {
  const char* key;  // deal title; null = empty board
  const char* deal_text;
  MatchResult result[3];  // this table, the other table, a repeated play
  PairResult* pairs;      // highest score first
};

struct Participant {
  const char* name1;
  const char* name2;
  int16_t points;
  int16_t compared;
};

struct MatchTable {
  MatchBoard boards[MATCH_BOARDS];
  int status;
  int board_count;
  int result_counter;
  int window_board;
  int leads_known;
  int participant_count;  // 0 = to be rebuilt
  Participant participants[MATCH_PARTICIPANTS];
  const char* pi_text;
  const char* po_text;
  const char* names[2][4];  // table 1 and table 2 by seat
  const char* deal_source;
  const char* log_files[MATCH_LOG_FILES];
};

// The match table of the current score table; null when none.
MatchTable* get_match_table();
// Created (zeroed) when missing.
MatchTable* make_match_table();
bool is_match_table_empty();
void free_match_table();

// What the game knows of a result it enters: where the deal came from (its
// deal source's reference, unless it came from the score table in memory),
// the game log and the line of the deal's board in it, whether it is a
// network game (the other table's names are not taken then) and the names
// of the players at the table by seat (empty where none is known).
struct ResultOrigin {
  bool from_score_table;
  char deal_source[256];
  char log_path[PATH_MAX_LEN];
  int log_line;
  bool net_game;
  char names[4][80];
};

// A board's report that is due to the network's clients after a result was
// entered on the server (mode 2 IMPs, 3 matchpoints, 4 matchpoints of the
// second result; 0 none).
struct BoardReport {
  int mode;
  char text[2048];
};

// Enters the finished deal's score (declarer's point of view) and the
// declaring side's tricks into the deal's board; without an origin nothing
// is known of the deal's source, log and players. The board's report, when
// one is due, goes to report.
void enter_match_result(int score, int tricks, const ResultOrigin* origin, BoardReport* report);

struct full_deal;
// The other table's result of a deal read from a deal file (or the closed
// room's log); the deal needs a dealer and a result.
void add_second_result(const full_deal* deal, const char* log_path);
// The result of a repeated play of a deal already in the table.
void store_repeated_deal_result(const full_deal* deal, const char* log_path);

int points_to_imps(int difference);
void calc_result_match_points(MatchBoard* board);
int get_match_rank(int participant, int* count);

// Board by key, or a new board for it (null when the table is full).
MatchBoard* find_match_board(const char* key, bool create);
// Answers 0 without change for a pair already listed or a full list.
int add_pair_result(const char* const names[4], int contract_call, int double_state, int declarer,
                    int lead, int tricks_over, int score);
// A board report received from the network; from must be the session's server.
// Answers false when the report was refused.
bool add_net_score_report(int mode, const char* text, bool from_server);
char* format_board_report(char* out, int size, const MatchBoard* board);
// "declarer strain level double tricks" of the deal, or of the current
// contract and the declaring side's tricks when the deal is null; a passed-out
// deal gives "255 7 0 1 0".
char* format_result_numbers(char* out, int size, const full_deal* deal);
bool parse_contract_result(int numbers[5], const char* contract);
const char* contract_result_text(const char* contract);
void store_log_file_ref(MatchResult* result, const char* path);
// Names of the players at table 1 or 2 by seat (null or empty: unchanged).
void store_table_player_names(int table, const char* const names[4]);
void set_match_player_names(const char* const table1[4], const char* const table2[4]);
bool has_match_player_names();
char* get_match_player_name(char* out, int size, int seat, int table, bool mark);
int swap_match_sides();
int swap_second_third_results(bool all);
void renumber_results_after_delete(int n);
int get_match_board_count();
int count_boards_first_result();
int count_boards_second_result();
bool last_board_has_second_result();
bool last_board_has_third_result();
const char* get_score_deal_source();
bool get_score_board_deal(char* deal_text, int deal_size, char* key, int key_size, int board);
void sort_indices_by_value(int count, int* indices, const int* values);
char* format_pair_result_row(char* out, int size, const MatchBoard* board, int result, int table,
                             bool html);
