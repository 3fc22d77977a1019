// The match table: boards, results, IMPs, matchpoints, ranking and reports.
#include "core/match_table.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/auction.h"
#include "core/deal_record.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/tricks.h"

namespace {

// Bounds for scores in a network report; values within them also fit the 16-bit score fields.
const int MAX_REPORT_SCORE = 7600;  // no contract scores more
// A comparison gives at most two matchpoints, hence the factor 2.
const int MAX_REPORT_POINTS = 2 * MATCH_RESULTS_MAX;

// Upper limits of the IMP scale; above the last limit 24 IMPs.
const int imp_limits[] = {10,  40,  80,  120, 160,  210,  260,  310,  360,  420,  490,  590,
                          740, 890, 1090, 1290, 1490, 1740, 1990, 2240, 2490, 2990, 3490, 3990};
const int IMP_STEPS = sizeof imp_limits / sizeof imp_limits[0];

// The contract text doubles as the mark of a used slot; a passed-out deal has a text too, so it
// counts as a result.
bool has_result(const MatchResult& r) { return r.contract != nullptr; }

bool same_text(const char* a, const char* b) {
  return a && b ? strcmp(a, b) == 0 : a == b;
}

// Writes declarer, strain, level, double state and tricks as five numbers, the form
// parse_contract_result reads back. A missing call is treated as a pass, so call_strain is not
// asked about NONE, and a deal without declarer or contract gets one fixed text.
void result_numbers(char* out, int size, int declarer, int call, int double_state, int tricks) {
  int strain = call == NONE ? CALL_PASS : call_strain(call);
  if (declarer == NONE || strain == CALL_PASS)
    snprintf(out, size, "255 7 0 1 0");
  else
    snprintf(out, size, "%d %d %d %d %d", declarer, strain, call_level(call), double_state, tricks);
}

void current_result_numbers(char* out, int size, int tricks) {
  int call = make_call(get_contract_level(), get_contract_strain());
  result_numbers(out, size, get_declarer(), call, get_double_state(), tricks);
}

int first_lead() {
  const TrickRecord* t = get_trick_record(0);
  if (!t || t->leader < 0 || t->leader > 3) return NONE;
  // Cards of a trick are stored by seat, so the leader's seat picks the lead.
  int card = t->card[t->leader];
  return is_card_code(card) ? card : NONE;
}

// Writes the current deal into a result slot.
void fill_result(MatchResult* r, int score, int tricks, int lead) {
  char numbers[64];
  current_result_numbers(numbers, sizeof numbers, tricks);
  r->contract = store_score_text(numbers);
  // The score comes in from declarer's side and is stored from the N/S view: 420 made by East or
  // West becomes -420. All comparisons below rely on this sign.
  r->score = (int16_t)(get_declarer() != NONE && side_of(get_declarer()) ? -score : score);
  // The lead is stored one higher so that 0 can mean no lead; format_pair_result_row subtracts the
  // one again.
  r->lead = lead == NONE ? 0 : lead + 1;
}

void store_log_position(MatchResult* r, const ResultOrigin* origin) {
  r->log_file = 0;  // never keep the index of a replaced result's log
  r->log_line = 0;
  if (!origin) return;
  store_log_file_ref(r, origin->log_path);
  r->log_line = (int16_t)origin->log_line;
}

// The contract text of a pair result.
void pair_contract_text(char* out, int size, int call, int double_state, int declarer, int lead,
                        int tricks_over) {
  // A missing call and a call without declarer are separate cases with their own fixed texts, and
  // neither shows a lead or tricks.
  if (call == NONE) {
    snprintf(out, size, "%s", get_fixed_text(56));
    return;
  }
  if (declarer == NONE) {
    snprintf(out, size, "%s", get_fixed_text(61));
    return;
  }
  char lead_text[16];
  if (is_card_code(lead))
    snprintf(lead_text, sizeof lead_text, " %s ", get_card_text(lead));
  else
    snprintf(lead_text, sizeof lead_text, " ?  ");
  char over[16];
  // Both forms are three characters wide for a single digit, so " +1" and "  =" line up in a
  // column.
  if (tricks_over)
    snprintf(over, sizeof over, " %+d", tricks_over);
  else
    snprintf(over, sizeof over, "  =");
  char call_text[32];
  // The call text lives in a static buffer that the next get_call_text overwrites, so it is copied
  // before the line is put together.
  snprintf(call_text, sizeof call_text, "%s", get_call_text(call, 'p'));
  char mark[8];
  snprintf(mark, sizeof mark, "%s", get_double_mark(double_state));
  snprintf(out, size, "%s %s %s%s%s", call_text, mark, get_seat_name_padded(declarer), lead_text,
           over);
}

// The mode tells the receiver how to apply the report: 2 for IMPs, 3 for matchpoints in the first
// slot and 4 in the second. add_net_score_report refuses modes outside 2 to 4.
int report_mode(int kind, bool into_second) {
  if (kind == SCORING_IMP) return 2;
  return into_second ? 4 : 3;
}

bool in_range(long v, long low, long high) { return v >= low && v <= high; }

// The names of the players at the table that the result comes from.
void store_origin_names(int table, const ResultOrigin* origin) {
  if (!origin) return;
  const char* names[4];
  for (int seat = 0; seat < 4; seat++) names[seat] = origin->names[seat];
  store_table_player_names(table, names);
}

}  // namespace

MatchTable* get_match_table() { return get_score_table()->match; }

// Creates the table on first use and afterwards answers the same one, so callers that only read
// should use get_match_table, which may answer null.
MatchTable* make_match_table() {
  ScoreTable* t = get_score_table();
  if (!t->match) t->match = (MatchTable*)mem_alloc(sizeof(MatchTable), "match_table");
  return t->match;
}

bool is_match_table_empty() {
  const MatchTable* m = get_match_table();
  return !m || m->board_count == 0;
}

// Releases the table structure only; the texts it points to are not freed here.
void free_match_table() {
  ScoreTable* t = get_score_table();
  if (t->match) mem_free(t->match);
  t->match = nullptr;
}

// Boards are matched by exact key. The result points into the table's own array, so it is valid
// only as long as the table. With create set, a new board is added at the end; null comes back for
// a null key or when all MATCH_BOARDS places are taken.
MatchBoard* find_match_board(const char* key, bool create) {
  MatchTable* m = create ? make_match_table() : get_match_table();
  if (!m || !key) return nullptr;
  for (int i = 0; i < m->board_count; i++) {
    if (m->boards[i].key && strcmp(m->boards[i].key, key) == 0) return &m->boards[i];
  }
  if (!create || m->board_count >= MATCH_BOARDS) return nullptr;
  MatchBoard* b = &m->boards[m->board_count++];
  *b = MatchBoard();
  b->key = store_score_text(key);
  return b;
}

// Enters the finished deal under its title. A free first slot is filled first; otherwise the
// replace and keep-number counts decide whether the result replaces the first, goes to the second
// slot or is dropped. Points are then recomputed if the board was there before, and a server
// session may get a report text. A report mode of 0 tells the caller that there is nothing to
// send.
void enter_match_result(int score, int tricks, const ResultOrigin* origin, BoardReport* report) {
  if (report) report->mode = 0;
  ScoreTable* t = get_score_table();
  MatchTable* m = make_match_table();
  // A full result counter or an active no-entry count ends the call with nothing entered, though
  // the table itself now exists.
  if (m->result_counter > MATCH_RESULTS_MAX - 1 || t->no_entry_count > 0) return;
  int lead = first_lead();
  const char* title = get_deal_title();
  if (!title) title = "";
  MatchBoard* board = find_match_board(title, false);
  bool existed = board != nullptr;
  if (!board) {
    board = find_match_board(title, true);
    if (!board) return;
  }
  // slot 0 result 1, 1 result 2, -1 dropped
  int slot = 0;
  bool into_other = false;
  // With both results numbered and no number to keep, a further result is dropped unless it
  // replaces the first. For example, replace_count 0 gives slot -1, while replace_count 1 gives
  // slot 0.
  if (existed && has_result(board->result[0])) {
    if (board->result[1].number && t->keep_number_count == 0)
      slot = t->replace_count > 0 ? 0 : -1;
    else
      slot = t->replace_count > 0 ? 0 : 1;
    into_other = slot != -1;
  }
  bool reported = false;
  if (slot == -1) {
    // already two numbered results: only the board is recomputed
  } else if (!into_other) {
    MatchResult* r = &board->result[0];
    // The deal line is stored once per board, since later results belong to the same deal.
    if (!board->deal_text || !*board->deal_text) {
      char line[256];
      board->deal_text = store_score_text(format_deal_line(line, nullptr));
    }
    fill_result(r, score, tricks, lead);
    store_origin_names(1, origin);
    r->number = (int16_t)++m->result_counter;
    store_log_position(r, origin);
    if (origin && !origin->from_score_table) m->deal_source = store_deal_reference(origin->deal_source);
  } else {
    MatchResult* r = &board->result[slot];
    fill_result(r, score, tricks, lead);
    // A replacement belongs to table 1. For a new second result, table 2 takes the names, except
    // in a net game, where they are left as they are.
    if (t->replace_count > 0)
      store_origin_names(1, origin);
    else if (!origin || !origin->net_game)
      store_origin_names(2, origin);
    // Replacing or keeping a number must not advance the counter, or the numbering would gain a
    // gap.
    if (t->replace_count == 0 && t->keep_number_count == 0)
      r->number = (int16_t)++m->result_counter;
    store_log_position(r, origin);
    reported = true;
  }
  // A net client at matchpoints does not compute here; add_net_score_report can bring it the
  // points and comparison counts. A board just created has nothing to compare with yet.
  if (existed && !(is_net_client_session() && t->kind == SCORING_MP)) {
    calc_result_match_points(board);
    if (board->result[0].compared > 0) reported = true;
  }
  // A new board is not reported, even though its result has been stored.
  if (!existed) reported = false;
  if (is_net_server() || get_net_session() == 2) {
    log_message(LOG_DEBUG, "-- enter_to_match_table, do %d\n", reported);
    if (reported && report) {
      format_board_report(report->text, sizeof report->text, board);
      report->mode = report_mode(t->kind, slot == 1 && t->replace_count == 0);
    }
  }
}

namespace {

bool is_match_kind() {
  int kind = get_scoring_kind();
  return kind == SCORING_IMP || kind == SCORING_MP;
}

bool has_deal_result(const full_deal* deal) {
  return deal && deal->dealer != NONE && deal->result_given;
}

// Does for a deal record what fill_result does for the current deal, with the same N/S sign. The
// lead field is left untouched.
void fill_deal_result(MatchResult* r, const full_deal* deal, const char* log_path) {
  char numbers[64];
  format_result_numbers(numbers, sizeof numbers, deal);
  r->contract = store_score_text(numbers);
  bool ew = deal->declarer != NONE && side_of(deal->declarer);
  r->score = (int16_t)(ew ? -deal->score : deal->score);
  // Cleared first because store_log_file_ref leaves the field alone for an empty path or a full
  // file list.
  r->log_file = 0;
  store_log_file_ref(r, log_path);
  r->log_line = (int16_t)deal->line;
}

}  // namespace

// Puts a deal read from a log into the second slot of its board, creating the board if needed.
// Only IMP and matchpoint scoring take it, and only when the deal has a result.
void add_second_result(const full_deal* deal, const char* log_path) {
  log_message(LOG_DEBUG, "-- add_second_result\n");
  if (!is_match_kind() || !has_deal_result(deal)) return;
  MatchTable* m = make_match_table();
  if (m->result_counter > MATCH_RESULTS_MAX - 1) return;
  const char* title = deal->title;
  MatchBoard* board = find_match_board(title, false);
  bool existed = board != nullptr;
  if (!board) board = find_match_board(title, true);
  if (!board) return;
  fill_deal_result(&board->result[1], deal, log_path);
  int number = ++m->result_counter;
  // The second result takes over the first one's number and the first gets the new one. If the
  // first had 3 and the counter goes to 8, the second becomes 3 and the first 8.
  if (existed && has_result(board->result[0])) {
    board->result[1].number = board->result[0].number;
    board->result[0].number = (int16_t)number;
  } else {
    board->result[1].number = (int16_t)number;
  }
  if (existed) calc_result_match_points(board);
}

// Keeps the result of a repeated deal in the third slot of a board that must already exist. It
// shares the second result's number, so the counter does not move.
void store_repeated_deal_result(const full_deal* deal, const char* log_path) {
  if (!is_match_kind() || !has_deal_result(deal)) return;
  MatchBoard* board = find_match_board(deal->title, false);
  if (!board) return;
  fill_deal_result(&board->result[2], deal, log_path);
  board->result[2].number = board->result[1].number;
  // While the sides are swapped, the second and third slots have changed places, so the new result
  // must move to the second one and the points be worked out again.
  if (get_sides_swapped()) {
    MatchResult r = board->result[1];
    board->result[1] = board->result[2];
    board->result[2] = r;
    calc_result_match_points(board);
  }
}

// The index of the first limit not below the difference is the number of IMPs: 30 is above 10 but
// not above 40, which gives 1, and 430 gives 10. Negative differences mirror the positive ones.
int points_to_imps(int difference) {
  long d = difference;
  // INT_MIN has no positive counterpart in an int, so INT_MAX stands in for it; both are far above
  // the last limit.
  if (d < 0) return -points_to_imps(d == INT_MIN ? INT_MAX : (int)-d);
  for (int i = 0; i < IMP_STEPS; i++) {
    if (d <= imp_limits[i]) return i;
  }
  return IMP_STEPS;
}

// Recomputes the points of one board from its stored scores. At IMPs the two results are compared
// with each other; at matchpoints each result and each listed pair is compared with all the
// others. Points are cleared first, so repeated calls do not add up.
void calc_result_match_points(MatchBoard* board) {
  log_message(LOG_DEBUG, "-- calc_result_match_points\n");
  for (int i = 0; i < 2; i++) {
    MatchResult& r = board->result[i];
    r.points_ns = r.points_ew = r.compared = 0;
  }
  MatchResult& r1 = board->result[0];
  MatchResult& r2 = board->result[1];
  int kind = get_scoring_kind();
  if (kind == SCORING_IMP && has_result(r1) && has_result(r2)) {
    r1.compared = r2.compared = 1;
    // Both scores are from the N/S view, so 620 against -100 is a difference of 720: 12 IMPs for
    // N/S of the first result and for E/W of the second.
    int imps = points_to_imps(r1.score - r2.score);
    if (imps > 0) r1.points_ns = r2.points_ew = (int16_t)imps;
    if (imps < 0) r2.points_ns = r1.points_ew = (int16_t)-imps;
  } else if (kind == SCORING_MP) {
    // Entries point straight at the fields of results and pairs, so the loops below write into the
    // board itself.
    struct Entry {
      int16_t score;
      int16_t* ns;
      int16_t* ew;
      int16_t* compared;
    };
    Entry entries[2 + MATCH_PAIRS_PER_BOARD];
    int n = 0;
    for (int i = 0; i < 2; i++) {
      MatchResult& r = board->result[i];
      if (has_result(r)) entries[n++] = {r.score, &r.points_ns, &r.points_ew, &r.compared};
    }
    for (PairResult* p = board->pairs; p && n < (int)(sizeof entries / sizeof entries[0]);
         p = p->next) {
      p->points_ns = p->points_ew = p->compared = 0;
      entries[n++] = {p->score, &p->points_ns, &p->points_ew, &p->compared};
    }
    // Two points for each score beaten and one for each tie. With scores 450, 420 and 420, N/S get
    // 4, 1 and 1, and E/W get 0, 3 and 3; the two sides of an entry add up to twice its
    // comparisons.
    for (int a = 0; a < n; a++) {
      for (int b = 0; b < n; b++) {
        if (a == b) continue;
        int sa = entries[a].score, sb = entries[b].score;
        *entries[a].ns += sa > sb ? 2 : sa == sb ? 1 : 0;
        *entries[a].ew += sa < sb ? 2 : sa == sb ? 1 : 0;
        (*entries[a].compared)++;
      }
    }
    for (int i = 0; i < 2; i++) {
      MatchResult& r = board->result[i];
      if (!has_result(r)) continue;
      int rank_ns = 1, rank_ew = 1;
      // The rank is one more than the number of entries with more points, so equal results share a
      // rank. Comparing the address of the points field skips the result itself.
      for (int e = 0; e < n; e++) {
        if (entries[e].ns == &r.points_ns) continue;
        rank_ns += *entries[e].ns > r.points_ns;
        rank_ew += *entries[e].ew > r.points_ew;
      }
      r.rank_ns = (int16_t)rank_ns;
      r.rank_ew = (int16_t)rank_ew;
    }
  }
  MatchTable* m = get_match_table();
  // A count of 0 marks the participant list as outdated; get_match_rank builds it again on demand.
  if (m) m->participant_count = 0;
}

namespace {

void add_participant(MatchTable* m, const char* a, const char* b, int points, int compared) {
  // The first four places belong to the two tables and are not matched by name, so a listed pair
  // with the same names gets its own entry.
  for (int i = 4; i < m->participant_count; i++) {
    Participant& p = m->participants[i];
    if (same_text(p.name1, a) && same_text(p.name2, b)) {
      p.points = (int16_t)(p.points + points);
      p.compared = (int16_t)(p.compared + compared);
      return;
    }
  }
  if (m->participant_count >= MATCH_PARTICIPANTS) return;
  m->participants[m->participant_count++] = {a, b, (int16_t)points, (int16_t)compared};
}

// Sums the points of all boards per pair. Places 0 and 1 are N/S and E/W of table 1, 2 and 3 those
// of table 2, and the listed pairs follow. Slots 0 to 3 have to be filled before add_participant
// appends after them.
void build_participants(MatchTable* m) {
  for (int i = 0; i < 4; i++) m->participants[i] = Participant();
  for (int i = 0; i < 2; i++) {
    m->participants[2 * i].name1 = m->names[i][0];
    m->participants[2 * i].name2 = m->names[i][2];
    m->participants[2 * i + 1].name1 = m->names[i][1];
    m->participants[2 * i + 1].name2 = m->names[i][3];
  }
  m->participant_count = 4;
  for (int b = 0; b < m->board_count; b++) {
    const MatchBoard& board = m->boards[b];
    for (int i = 0; i < 2; i++) {
      const MatchResult& r = board.result[i];
      if (!has_result(r)) continue;
      m->participants[2 * i].points += r.points_ns;
      m->participants[2 * i].compared += r.compared;
      m->participants[2 * i + 1].points += r.points_ew;
      m->participants[2 * i + 1].compared += r.compared;
    }
  }
  for (int b = 0; b < m->board_count; b++) {
    for (const PairResult* p = m->boards[b].pairs; p; p = p->next) {
      add_participant(m, p->names[0], p->names[2], p->points_ns, p->compared);
      add_participant(m, p->names[1], p->names[3], p->points_ew, p->compared);
    }
  }
}

// Scales points so that pairs with different numbers of comparisons can be ranked. At matchpoints
// the maximum is two per comparison, so 10000 is a full score: 3 points from 2 comparisons give
// 7500, or 75 percent.
long participant_value(const Participant& p) {
  return p.compared > 0 ? (long)p.points * 5000 / p.compared : 0;
}

}  // namespace

// Answers the rank of one participant and, through count, how many have comparisons. Participants
// 0 to 2 are names for a table, turned into a place by the side being scored; higher numbers are
// used as places directly. Without a table or for a place outside the list the answer is 0.
int get_match_rank(int participant, int* count) {
  MatchTable* m = get_match_table();
  if (count) *count = 0;
  if (!m) return 0;
  if (m->participant_count == 0) build_participants(m);
  int ew = get_score_for_ew() ? 1 : 0;
  int index = participant;
  if (participant == 0) {
    // Participant 0 follows the last board: its second result makes it table 2, otherwise table 1.
    bool second = last_board_has_second_result();
    index = (second ? 2 : 0) + ew;
  } else if (participant == 1) {
    index = ew;
  } else if (participant == 2) {
    index = 2 + ew;
  }
  if (index < 0 || index >= m->participant_count) return 0;
  long value = participant_value(m->participants[index]);
  int rank = 1, n = 0;
  for (int i = 0; i < m->participant_count; i++) {
    const Participant& p = m->participants[i];
    // Those without comparisons neither count nor push others down.
    if (p.compared <= 0) continue;
    n++;
    if (i != index && participant_value(p) > value) rank++;
  }
  if (count) *count = n;
  return rank;
}

// Adds the result of another pair to the current deal's board and recomputes its points. Answers 1
// when added, and 0 for other scoring kinds, a full board list, a full pair list or four names
// already listed.
int add_pair_result(const char* const names[4], int contract_call, int double_state, int declarer,
                    int lead, int tricks_over, int score) {
  int kind = get_scoring_kind();
  if (kind != SCORING_IMP && kind != SCORING_MP) return 0;
  const char* title = get_deal_title();
  MatchBoard* board = find_match_board(title ? title : "", true);
  if (!board) return 0;
  int listed = 0;
  for (PairResult* p = board->pairs; p; p = p->next, listed++) {
    bool same = true;
    for (int s = 0; s < 4; s++) same = same && same_text(p->names[s], names[s]);
    if (same) return 0;
  }
  if (listed >= MATCH_PAIRS_PER_BOARD) return 0;
  PairResult* node = (PairResult*)alloc_score_text(sizeof(PairResult));
  for (int s = 0; s < 4; s++) node->names[s] = store_score_text(names[s] ? names[s] : "");
  char text[128];
  pair_contract_text(text, sizeof text, contract_call, double_state, declarer, lead, tricks_over);
  // Once set, this lets the result rows show leads as well.
  if (contract_call != NONE && declarer != NONE && is_card_code(lead))
    get_match_table()->leads_known = 1;
  node->contract = store_score_text(text);
  node->score = (int16_t)score;
  // Pairs are kept from the highest score to the lowest; a new one goes after those with an equal
  // score.
  PairResult** at = &board->pairs;
  while (*at && (*at)->score >= score) at = &(*at)->next;
  node->next = *at;
  *at = node;
  calc_result_match_points(board);
  return 1;
}

namespace {

// Reads the quoted text after the tag; false without quotes.
bool read_quoted(const char* line, char* out, int size) {
  const char* start = strchr(line, '"');
  if (!start) return false;
  start++;
  const char* end = strrchr(start, '"');
  if (!end) end = start + strlen(start);
  int n = (int)(end - start);
  if (n >= size) n = size - 1;
  memcpy(out, start, n);
  out[n] = 0;
  return true;
}

bool read_two(const char* line, long* a, long* b) {
  char* end;
  *a = strtol(line, &end, 10);
  // strtol leaves end at its start when it finds no digits, which is how a missing number is told
  // from a 0.
  if (end == line) return false;
  const char* second = end;
  *b = strtol(second, &end, 10);
  return end != second;
}

}  // namespace

// Applies a score report in the form written by format_board_report. The text is read and checked
// in full before the table is touched, so a refused report changes nothing. Lines with other tags,
// such as DD, C1 and CN, are skipped.
bool add_net_score_report(int mode, const char* text, bool from_server) {
  int kind = get_scoring_kind();
  if (kind != SCORING_IMP && kind != SCORING_MP) return false;
  if (!from_server || mode < 2 || mode > 4 || !text) {
    log_message(LOG_SYSERR, "- score report refused (mode %d)\n", mode);
    return false;
  }
  char key[256] = "", contract2[64] = "";
  bool have_key = false, have_c2 = false, have_re = false, have_im = false, have_nc = false;
  long scores[2] = {0, 0}, points[2] = {0, 0}, compared[2] = {0, 0};
  bool bad = false;
  const char* p = text;
  while (*p) {
    const char* end = strchr(p, '\n');
    int n = end ? (int)(end - p) : (int)strlen(p);
    char line[512];
    // An overlong line is cut in the buffer only; the next line still starts after the real line
    // end.
    if (n >= (int)sizeof line) n = sizeof line - 1;
    memcpy(line, p, n);
    line[n] = 0;
    p = end ? end + 1 : p + strlen(p);
    if (strncmp(line, "DI ", 3) == 0) {
      have_key = read_quoted(line, key, sizeof key);
    } else if (strncmp(line, "C2 ", 3) == 0) {
      have_c2 = read_quoted(line, contract2, sizeof contract2) && contract2[0];
    } else if (strncmp(line, "RE ", 3) == 0) {
      have_re = read_two(line + 3, &scores[0], &scores[1]);
      bad |= !have_re;
    } else if (strncmp(line, "IM ", 3) == 0) {
      have_im = read_two(line + 3, &points[0], &points[1]);
      bad |= !have_im;
    } else if (strncmp(line, "NC ", 3) == 0) {
      have_nc = read_two(line + 3, &compared[0], &compared[1]);
      bad |= !have_nc;
    }
  }
  int numbers[5];
  for (int i = 0; i < 2; i++) {
    // Tags that did not appear keep zeros and pass these checks.
    bad |= !in_range(scores[i], -MAX_REPORT_SCORE, MAX_REPORT_SCORE);
    bad |= !in_range(points[i], -MAX_REPORT_POINTS, MAX_REPORT_POINTS);
    bad |= !in_range(compared[i], 0, MAX_REPORT_POINTS);
  }
  if (have_c2) bad |= !parse_contract_result(numbers, contract2);
  MatchBoard* board = have_key ? find_match_board(key, false) : nullptr;
  // The board must already be in the table, and the RE line is required; the other lines may be
  // absent.
  if (bad || !board || !have_re) {
    log_message(LOG_SYSERR, "- score report refused: board <%s>\n", key);
    return false;
  }
  MatchTable* m = get_match_table();
  bool entered = false;
  // Mode 2 brings the other table's result. It is entered only into an empty second slot, so a
  // repeated report does not overwrite it or use up a number.
  if (mode == 2 && !has_result(board->result[1]) && have_c2 &&
      m->result_counter < MATCH_RESULTS_MAX) {
    board->result[1].contract = store_score_text(contract2);
    board->result[1].score = (int16_t)scores[1];
    int number = ++m->result_counter;
    // Numbers are exchanged as in add_second_result: the existing first result gets the new
    // number.
    if (has_result(board->result[0])) {
      board->result[1].number = board->result[0].number;
      board->result[0].number = (int16_t)number;
    } else {
      board->result[1].number = (int16_t)number;
    }
    if (kind == SCORING_IMP) calc_result_match_points(board);
    entered = true;
  }
  // At matchpoints the sender's scores and points are taken as they are. At IMPs they were
  // computed above from the two scores.
  if (mode == 3 || mode == 4 || (mode == 2 && kind == SCORING_MP && entered)) {
    for (int i = 0; i < 2; i++) {
      MatchResult& r = board->result[i];
      if (!has_result(r)) continue;
      r.score = (int16_t)scores[i];
      if (have_im) r.points_ns = (int16_t)points[i];
      if (have_nc) r.compared = (int16_t)compared[i];
    }
    // with two results each pair's E/W points are the other pair's N/S points
    if (have_im) {
      board->result[0].points_ew = (int16_t)points[1];
      board->result[1].points_ew = (int16_t)points[0];
    }
    m->participant_count = 0;
  }
  return true;
}

// Writes one tagged line per item, two values each for the pairs of numbers, with the first result
// in front. Missing texts become empty quotes.
char* format_board_report(char* out, int size, const MatchBoard* board) {
  auto or_empty = [](const char* t) { return t ? t : ""; };
  const MatchResult& r1 = board->result[0];
  const MatchResult& r2 = board->result[1];
  snprintf(out, size,
           "DI \"%s\"\nDD \"%s\"\nC1 \"%s\"\nC2 \"%s\"\nRE %d %d\nIM %d %d\nCN %d %d\nNC %d %d\n",
           or_empty(board->key), or_empty(board->deal_text), or_empty(r1.contract), or_empty(r2.contract),
           r1.score, r2.score, r1.points_ns, r2.points_ns, r1.number, r2.number, r1.compared,
           r2.compared);
  return out;
}

// A null deal means the one being played, with declarer's tricks counted now.
char* format_result_numbers(char* out, int size, const full_deal* deal) {
  if (!deal)
    current_result_numbers(out, size, count_declarer_tricks());
  else
    result_numbers(out, size, deal->declarer, deal->contract, deal->double_state, deal->tricks);
  return out;
}

// Accepts the five numbers only if they form a possible contract, and fills the output only then.
// A passed deal is known by its first two numbers, and its other three are not checked.
bool parse_contract_result(int numbers[5], const char* contract) {
  if (!contract) return false;
  int n[5];
  if (sscanf(contract, "%d %d %d %d %d", &n[0], &n[1], &n[2], &n[3], &n[4]) != 5) return false;
  bool passed = n[0] == NONE && n[1] == CALL_PASS;
  bool valid = passed || (n[0] >= 0 && n[0] <= 3 && n[1] >= 0 && n[1] <= NOTRUMP && n[2] >= 1 &&
                          n[2] <= 7 && (n[3] == 1 || n[3] == 2 || n[3] == 4) && n[4] >= 0 &&
                          n[4] <= 13);
  if (!valid) return false;
  memcpy(numbers, n, sizeof n);
  return true;
}

const char* contract_result_text(const char* contract) {
  int n[5];
  if (!parse_contract_result(n, contract)) return "";
  ContractResult r = {n[0], n[1], n[2], n[3], n[4]};
  return format_contract_text(5, &r);
}

// Stores each path once and gives the result its place plus one, so 0 can mean no log. With all
// MATCH_LOG_FILES places taken the result is left unchanged.
void store_log_file_ref(MatchResult* result, const char* path) {
  MatchTable* m = make_match_table();
  if (!path || !*path) return;
  for (int i = 0; i < MATCH_LOG_FILES; i++) {
    if (m->log_files[i] && strcmp(m->log_files[i], path) == 0) {
      result->log_file = (int16_t)(i + 1);
      return;
    }
  }
  for (int i = 0; i < MATCH_LOG_FILES; i++) {
    if (!m->log_files[i]) {
      m->log_files[i] = store_score_text(path);
      result->log_file = (int16_t)(i + 1);
      return;
    }
  }
}

// Only names that are given and differ are stored, so an empty name does not erase a known one;
// set_match_player_names does erase.
void store_table_player_names(int table, const char* const names[4]) {
  MatchTable* m = make_match_table();
  if (table < 1 || table > 2) return;
  for (int seat = 0; seat < 4; seat++) {
    const char* name = names[seat];
    if (name && *name && !same_text(name, m->names[table - 1][seat]))
      m->names[table - 1][seat] = store_score_text(name);
  }
}

void set_match_player_names(const char* const table1[4], const char* const table2[4]) {
  MatchTable* m = make_match_table();
  for (int seat = 0; seat < 4; seat++) {
    m->names[0][seat] = table1 && table1[seat] && *table1[seat] ? store_score_text(table1[seat]) : nullptr;
    m->names[1][seat] = table2 && table2[seat] && *table2[seat] ? store_score_text(table2[seat]) : nullptr;
  }
}

bool has_match_player_names() {
  const MatchTable* m = get_match_table();
  if (!m) return false;
  for (int t = 0; t < 2; t++) {
    for (int s = 0; s < 4; s++) {
      if (m->names[t][s]) return true;
    }
  }
  return false;
}

// Falls back to the seat name and table number when no name is stored, so the output is usable
// without a match table.
char* get_match_player_name(char* out, int size, int seat, int table, bool mark) {
  const MatchTable* m = get_match_table();
  const char* name = m && seat >= 0 && seat < 4 && table >= 1 && table <= 2
                         ? m->names[table - 1][seat]
                         : nullptr;
  const char* prefix = mark ? "**** " : "";
  if (name)
    snprintf(out, size, "%s%s", prefix, name);
  else
    snprintf(out, size, "%s%s %d", prefix, get_seat_name(seat), table);
  return out;
}

// Exchanges the two tables on all boards, names included, so results stay with their players.
// Points move along with their result and need no new calculation, but the participant totals do.
int swap_match_sides() {
  MatchTable* m = get_match_table();
  if (!m) return 0;
  for (int b = 0; b < m->board_count; b++) {
    MatchResult r = m->boards[b].result[0];
    m->boards[b].result[0] = m->boards[b].result[1];
    m->boards[b].result[1] = r;
  }
  for (int s = 0; s < 4; s++) {
    const char* n = m->names[0][s];
    m->names[0][s] = m->names[1][s];
    m->names[1][s] = n;
  }
  m->participant_count = 0;
  return m->board_count;
}

// Exchanges the second and third results and recomputes each board changed. The flag flips even
// without a table, because store_repeated_deal_result consults it later. Without all, boards
// lacking a third result are passed over.
int swap_second_third_results(bool all) {
  ScoreTable* t = get_score_table();
  MatchTable* m = t->match;
  t->sides_swapped = !t->sides_swapped;
  if (!m) return 0;
  int changed = 0;
  for (int b = 0; b < m->board_count; b++) {
    MatchBoard& board = m->boards[b];
    if (!all && !has_result(board.result[2])) continue;
    MatchResult r = board.result[1];
    board.result[1] = board.result[2];
    board.result[2] = r;
    calc_result_match_points(&board);
    changed++;
  }
  return changed;
}

// Closes the gap left by number n: after deleting 4, number 5 becomes 4 and 3 stays.
void renumber_results_after_delete(int n) {
  MatchTable* m = get_match_table();
  if (!m) return;
  for (int b = 0; b < m->board_count; b++) {
    for (int i = 0; i < 2; i++) {
      if (m->boards[b].result[i].number > n) m->boards[b].result[i].number--;
    }
  }
  if (m->result_counter > 0) m->result_counter--;
}

int get_match_board_count() {
  const MatchTable* m = get_match_table();
  return m ? m->board_count : 0;
}

static int count_boards_with(int slot) {
  const MatchTable* m = get_match_table();
  int n = 0;
  for (int b = 0; m && b < m->board_count; b++) n += has_result(m->boards[b].result[slot]);
  return n;
}

int count_boards_first_result() { return count_boards_with(0); }
int count_boards_second_result() { return count_boards_with(1); }

bool last_board_has_second_result() {
  const MatchTable* m = get_match_table();
  return m && m->board_count > 0 && has_result(m->boards[m->board_count - 1].result[1]);
}

bool last_board_has_third_result() {
  const MatchTable* m = get_match_table();
  return m && m->board_count > 0 && has_result(m->boards[m->board_count - 1].result[2]);
}

// A rubber reference comes before the match table's; an empty text means that neither is known.
const char* get_score_deal_source() {
  const RubberTable* r = get_rubber_table();
  if (r && r->deal_ref) return r->deal_ref;
  const MatchTable* m = get_match_table();
  if (m && m->deal_source) return m->deal_source;
  return "";
}

// The two output buffers are written only when the answer is true; a board without a stored deal
// line counts as having none.
bool get_score_board_deal(char* deal_text, int deal_size, char* key, int key_size, int board) {
  const MatchTable* m = get_match_table();
  if (get_scoring_kind() == SCORING_RUBBER || !m || board < 0 || board >= m->board_count)
    return false;
  const MatchBoard& b = m->boards[board];
  if (!b.deal_text || !*b.deal_text) return false;
  snprintf(deal_text, deal_size, "%s", b.deal_text);
  snprintf(key, key_size, "%s", b.key ? b.key : "");
  return true;
}

// Orders the indices by falling value and leaves the values alone: values 3, 9, 5 turn indices 0,
// 1, 2 into 1, 2, 0. Only a strictly smaller value moves back, so equal ones keep their order.
void sort_indices_by_value(int count, int* indices, const int* values) {
  for (int i = 0; i < count - 1; i++) {
    for (int j = 0; j < count - 1 - i; j++) {
      if (values[indices[j]] < values[indices[j + 1]]) {
        int k = indices[j];
        indices[j] = indices[j + 1];
        indices[j + 1] = k;
      }
    }
  }
}

char* format_pair_result_row(char* out, int size, const MatchBoard* board, int result, int table,
                             bool html) {
  const MatchTable* m = get_match_table();
  // A result number outside 0 to 2 is taken as the first result.
  const MatchResult& r = board->result[result < 0 || result > 2 ? 0 : result];
  char north[96], south[96], east[96], west[96];
  get_match_player_name(north, sizeof north, NORTH, table, true);
  get_match_player_name(south, sizeof south, SOUTH, table, false);
  get_match_player_name(east, sizeof east, EAST, table, false);
  get_match_player_name(west, sizeof west, WEST, table, false);
  char ns[200], ew[200];
  snprintf(ns, sizeof ns, "%s & %s", north, south);
  snprintf(ew, sizeof ew, "%s & %s", east, west);
  char contract[128] = "";
  int n[5];
  if (parse_contract_result(n, r.contract)) {
    bool passed = n[0] == NONE;
    // Tricks over are counted from six plus the level: level 4 with 10 tricks gives 0, with 9
    // tricks -1.
    int over = passed ? 0 : n[4] - 6 - n[2];
    int lead = m && m->leads_known && r.lead > 0 ? r.lead - 1 : NONE;
    pair_contract_text(contract, sizeof contract, passed ? make_call(0, CALL_PASS) : make_call(n[2], n[1]),
                       n[3], passed ? NONE : n[0], lead, over);
  }
  // The last column shows N/S points out of the matchpoint maximum, two per comparison. The HTML
  // form neither opens its first cell nor closes its last; that is left to the caller.
  snprintf(out, size,
           html ? "%s - %s</td><td>%20s</td><td>%+4d</td><td>%2d/%2d"
                : "%s - %s\t%20s\t%+4d\t%2d/%2d",
           ns, ew, contract, r.score, r.points_ns, 2 * r.compared);
  return out;
}
