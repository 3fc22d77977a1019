// Deal filter: the values of a deal per seat and side, the test, and the
// filter files of CONFIG/FILTER.
#include "files/deal_filter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "core/version.h"
#include "core/window_hooks.h"
#include "files/config_reader.h"

namespace {

// Decides whether the hands on the card table meet a set of conditions, and moves such sets to and
// from text files. A test collects points and suit lengths per seat, derives the values of each
// used group and joins the group results by the filter's own join. One active filter is shared by
// the module: set_deal_filter copies it in, load_deal_filter does so from a file,
// check_deal_filter tests against it and counts rejects in a row. The active filter is saved under
// a fixed name, so that another configuration file can refer to it.
const char* const CURRENT_NAME = "ZCURRENT";

DealFilter active;
bool enabled = false;
// True while the active filter came from the ZCURRENT file itself, so save_current_filter need not
// write that file again.
bool from_current = false;
int rejected = 0;

// File order of the suit conditions: spades first.
const int kSuitOrder[4] = {FC_SPADES, FC_HEARTS, FC_DIAMONDS, FC_CLUBS};

// One given end is enough: {15, 255} is a set condition with no upper limit.
bool is_set(const uint8_t bounds[2]) { return bounds[0] != FILTER_UNSET || bounds[1] != FILTER_UNSET; }

bool group_has_bounds(const FilterGroupRecord& g) {
  for (const auto& b : g.bounds)
    if (is_set(b)) return true;
  return false;
}

const char* group_name(int group) {
  return group < 4 ? get_seat_name(group) : get_side_name(group - 4);
}

// Points for one hand's suit: void 2, singleton 1, and one for each card above four, so a
// seven-card suit gives 3.
int distribution_bonus(int length) {
  if (length == 0) return 2;
  if (length == 1) return 1;
  return length >= 5 ? length - 4 : 0;
}

// Partners' lengths are judged together. A fit of eight gives 2, of nine 4. Below eight only a
// singleton or void counts, less the partner's cards above four: 1 and 5 give 2 - 1 = 1, while 2
// and 5 give 0.
int side_suit_bonus(int a, int b) {
  if (a + b >= 8) return 2 * (a + b) - 14;
  int shorter = a < b ? a : b, longer = a < b ? b : a;
  if (shorter > 1) return 0;
  int bonus = 2 * (2 - shorter);
  if (longer >= 5) bonus -= longer - 4;
  return bonus;
}

// Fills FC_S1 to FC_S4 with the four lengths, longest first, so S1 is the longest suit whichever
// suit that is. The suit values must be in place before the call.
void sort_lengths(int values[FC_COUNT]) {
  int s[4] = {values[FC_CLUBS], values[FC_DIAMONDS], values[FC_HEARTS], values[FC_SPADES]};
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++)
      if (s[j] > s[i]) std::swap(s[i], s[j]);
  for (int i = 0; i < 4; i++) values[FC_S1 + i] = s[i];
}

// High-card points by rank (a table: no branch on the rank).
const int kRankPoints[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};

// Per seat: points and suit lengths from the card owners.
void seat_counts(int points[4], int lengths[4][4]) {
  // The sizes are spelled out because array parameters are pointers here, and sizeof would give
  // the size of a pointer.
  memset(points, 0, 4 * sizeof(int));
  memset(lengths, 0, 16 * sizeof(int));
  for (int card = 0; card < 52; card++) {
    int owner = get_card_owner(card);
    // A card without a seat as owner is left out, so an incomplete deal gives lower counts instead
    // of a write outside the arrays.
    if (owner < 0 || owner > 3) continue;
    lengths[owner][card_suit(card)]++;
    points[owner] += kRankPoints[card_rank(card)];
  }
}

// The values of a group; the total and the sorted lengths only when asked
// for (the test of a deal skips those its bounds do not use).
void group_values(int group, const int points[4], const int lengths[4][4], int values[FC_COUNT],
                  bool total = true, bool sorted = true) {
  if (group < 4) {
    // The total starts from the points and the suit loop adds to it. Without the total flag it
    // stays equal to the points.
    values[FC_HCP] = values[FC_TOTAL] = points[group];
    for (int suit = 0; suit < 4; suit++) {
      values[FC_CLUBS + suit] = lengths[group][suit];
      if (total) values[FC_TOTAL] += distribution_bonus(lengths[group][suit]);
    }
  } else {
    // Group 4 joins seats 0 and 2, group 5 seats 1 and 3.
    int a = group - 4, b = a + 2;
    values[FC_HCP] = values[FC_TOTAL] = points[a] + points[b];
    for (int suit = 0; suit < 4; suit++) {
      values[FC_CLUBS + suit] = lengths[a][suit] + lengths[b][suit];
      if (total) values[FC_TOTAL] += side_suit_bonus(lengths[a][suit], lengths[b][suit]);
    }
  }
  if (sorted) sort_lengths(values);
}

// Both ends are inclusive, and conditions without bounds are passed over, so values that
// group_values left unfilled are not read. Join 1 stops at the first failure, join 2 at the first
// success. With no bounds at all, join 1 accepts and join 2 rejects.
bool group_accepts(const FilterGroupRecord& g, const int values[FC_COUNT]) {
  for (int c = 0; c < FC_COUNT; c++) {
    const uint8_t* b = g.bounds[c];
    if (!is_set(b)) continue;
    bool holds = (b[0] == FILTER_UNSET || b[0] <= values[c]) && (b[1] == FILTER_UNSET || values[c] <= b[1]);
    if (g.join == 1 && !holds) return false;
    if (g.join == 2 && holds) return true;
  }
  return g.join == 1;
}

int test_filter() {
  int points[4], lengths[4][4];
  seat_counts(points, lengths);
  // The answer when no group is in use: accepted for join 1, rejected for join 2.
  bool result = active.join == 1;
  for (int group = 0; group < FILTER_GROUPS; group++) {
    const FilterGroupRecord& g = active.groups[group];
    // Bounds count only when their group has a join; without one the group is ignored.
    if (g.join == 0) continue;
    int values[FC_COUNT];
    // One bound on any sorted length requires all four to be sorted, since the sort fills them
    // together.
    bool sorted = is_set(g.bounds[FC_S1]) || is_set(g.bounds[FC_S2]) || is_set(g.bounds[FC_S3]) ||
                  is_set(g.bounds[FC_S4]);
    group_values(group, points, lengths, values, is_set(g.bounds[FC_TOTAL]), sorted);
    result = group_accepts(g, values);
    if (active.join == 1 && !result) return 0;
    if (active.join == 2 && result) return 1;
  }
  return result ? 1 : 0;
}

// Writes "min.max" with a star for an open end: {15, 255} becomes "15.*". apply_filter_line takes
// the two parts back as value1 and value2.
void write_bound(char* out, int size, const uint8_t b[2]) {
  char min[8] = "*", max[8] = "*";
  if (b[0] != FILTER_UNSET) snprintf(min, sizeof min, "%d", b[0]);
  if (b[1] != FILTER_UNSET) snprintf(max, sizeof max, "%d", b[1]);
  snprintf(out, size, "%s.%s", min, max);
}

uint8_t parse_bound(const char* value) {
  if (value[0] == '*' || value[0] == 0) return FILTER_UNSET;
  char* end;
  long v = strtol(value, &end, 10);
  // 255 is excluded because it is the mark for an open end. Text after the digits, negative
  // numbers and larger ones also leave the end open.
  if (*end != 0 || v < 0 || v > 254) return FILTER_UNSET;
  return (uint8_t)v;
}

int parse_join(const char* value) {
  if (value[0] == 'A') return 1;
  if (value[0] == 'O') return 2;
  return 0;
}

int find_group(const char* name) {
  for (int g = 0; g < FILTER_GROUPS; g++)
    if (strcmp(name, group_name(g)) == 0) return g;
  return -1;
}

int find_condition(const char* key) {
  if (strcmp(key, "hcp") == 0) return FC_HCP;
  if (strcmp(key, "total") == 0) return FC_TOTAL;
  for (int suit = 0; suit < 4; suit++)
    if (strcmp(key, get_strain_name(suit)) == 0) return FC_CLUBS + suit;
  // The digit picks the place: "S3" gives 6 + 2 = 8, which is FC_S3.
  if ((key[0] == 's' || key[0] == 'S') && key[1] >= '1' && key[1] <= '4' && key[2] == 0) return FC_S1 + key[1] - '1';
  return -1;
}

// One line of a filter file; false when it is no filter line. The splitter
// keeps the equals sign as a key of its own.
bool apply_filter_line(const ConfigLine& l, DealFilter* out) {
  // The position of the equals sign tells the two line forms apart: as key[1] it is a filter-wide
  // line such as "join = A", as key[2] a group line such as "<group>.hcp = 15.*". An empty first
  // value is refused for both.
  if (l.value1[0] == 0) return false;
  if (strcmp(l.key[1], "=") == 0) {
    if (strcmp(l.key[0], "join") == 0) {
      out->join = parse_join(l.value1);
      return out->join != 0;
    }
    if (strcmp(l.key[0], "search") == 0) {
      // Text that is no number gives 0, which check_deal_filter replaces by the default.
      out->search = atoi(l.value1);
      return true;
    }
    return false;
  }
  int group = find_group(l.key[0]);
  if (group < 0 || strcmp(l.key[2], "=") != 0) return false;
  FilterGroupRecord& g = out->groups[group];
  if (strcmp(l.key[1], "join") == 0) {
    g.join = parse_join(l.value1);
    return g.join != 0;
  }
  int c = find_condition(l.key[1]);
  if (c < 0) return false;
  g.bounds[c][0] = parse_bound(l.value1);
  g.bounds[c][1] = parse_bound(l.value2);
  return true;
}

}  // namespace

bool make_filter_path(char* out, int size, const char* name) {
  out[0] = 0;
  if (!accept_outside_path(nullptr, 0, "", name, OUTSIDE_NAME)) {
    log_message(LOG_SYSERR, "deal filter name refused: %s\n", name ? name : "");
    return false;
  }
  // Any dot in the name suppresses the ending: "weak" becomes "weak.flt", while "weak.old" stays
  // as it is.
  const char* ext = strchr(name, '.') ? "" : ".flt";
  int n = snprintf(out, size, "/CONFIG/FILTER/%s%s", name, ext);
  if (n < 0 || n >= size) {
    out[0] = 0;
    return false;
  }
  return true;
}

const char* get_current_filter_name() { return CURRENT_NAME; }

void clear_deal_filter(DealFilter* filter) {
  memset(filter, 0, sizeof *filter);
  // Zero is a valid bound (a void, for example), so the bounds must be filled with 255 after the
  // general clearing.
  for (FilterGroupRecord& g : filter->groups) memset(g.bounds, FILTER_UNSET, sizeof g.bounds);
  filter->search = FILTER_DEFAULT_SEARCH;
}

// Switches off groups that have a join but no bounds. Left on, such a group would accept every
// deal under join 1 and none under join 2, and so distort the result of the whole filter. When no
// group has bounds, the filter itself goes off.
void prune_deal_filter(DealFilter* filter) {
  bool any = false;
  for (FilterGroupRecord& g : filter->groups) {
    if (!group_has_bounds(g))
      g.join = 0;
    else
      any = true;
  }
  if (!any) filter->join = 0;
}

bool is_deal_filter_active() { return enabled && active.join != 0; }

// Copies the filter, so the caller's record may change or go afterwards. A filter with join 0
// switches filtering off. Either way the count of rejects starts again.
void set_deal_filter(const DealFilter* filter) {
  from_current = false;
  rejected = 0;
  if (filter->join == 0) {
    reset_deal_filter();
    return;
  }
  active = *filter;
  enabled = true;
}

void reset_deal_filter() {
  clear_deal_filter(&active);
  enabled = false;
  from_current = false;
  rejected = 0;
}

void get_deal_filter(DealFilter* out) { *out = active; }

bool write_deal_filter_file(FILE* file, const DealFilter* f, const char* description) {
  begin_file_language();
  fprintf(file, "# %s deal filter\n\n", PRODUCT_NAME);
  fprintf(file, ".version = %s\n", PROGRAM_VERSION);
  std::string quoted;
  // Quotes and line ends are dropped so that the description stays one quoted string on one line.
  for (const char* p = description ? description : ""; *p; p++)
    if (*p != '"' && *p != '\n' && *p != '\r') quoted += *p;
  end_file_language();
  // The description is keyed by the language in force outside the file-language section, hence the
  // section is closed before this line and opened again after it.
  fprintf(file, ".description.%s = \"%s\"\n\n", get_language_key(get_language()), quoted.c_str());
  begin_file_language();
  if (f->join != 0) {
    fprintf(file, "join = %s\n", f->join == 1 ? "A" : "O");
    fprintf(file, "search = %d\n", f->search);
  }
  char value[16];
  for (int group = 0; group < FILTER_GROUPS; group++) {
    const FilterGroupRecord& g = f->groups[group];
    // Bounds of a group without a join are not written and so are lost on reading back.
    if (g.join == 0) continue;
    char name[16];
    snprintf(name, sizeof name, "%s", group_name(group));
    fprintf(file, "%s.join = %s\n", name, g.join == 1 ? "A" : "O");
    if (is_set(g.bounds[FC_HCP])) write_bound(value, sizeof value, g.bounds[FC_HCP]), fprintf(file, "%s.hcp = %s\n", name, value);
    if (is_set(g.bounds[FC_TOTAL])) write_bound(value, sizeof value, g.bounds[FC_TOTAL]), fprintf(file, "%s.total = %s\n", name, value);
    for (int c : kSuitOrder)
      if (is_set(g.bounds[c])) {
        write_bound(value, sizeof value, g.bounds[c]);
        fprintf(file, "%s.%s = %s\n", name, get_strain_name(c - FC_CLUBS), value);
      }
    for (int i = 0; i < 4; i++)
      if (is_set(g.bounds[FC_S1 + i])) {
        write_bound(value, sizeof value, g.bounds[FC_S1 + i]);
        fprintf(file, "%s.S%d = %s\n", name, i + 1, value);
      }
  }
  end_file_language();
  return !ferror(file);
}

bool read_deal_filter_file(FILE* file, const char* path, DealFilter* out) {
  begin_file_language();
  clear_deal_filter(out);
  char line[130];
  int number = 0;
  while (fgets(line, sizeof line, file)) {
    number++;
    size_t len = strlen(line);
    // A full buffer without a line end means a longer line. Its rest is read away here, otherwise
    // it would be parsed as a line of its own.
    if (len == sizeof line - 1 && line[len - 1] != '\n') {
      int c;
      while ((c = fgetc(file)) != EOF && c != '\n') {
      }
    }
    // Lines starting with a dot, such as the version and description, are skipped along with
    // comments and blank lines.
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == '.' || line[0] == 0) continue;
    ConfigLine l;
    // A bad line is logged and skipped; the remaining lines still count and the function still
    // answers true.
    if (!split_config_line(line, &l) || !apply_filter_line(l, out)) {
      log_message(LOG_SYSERR, "error in deal filter file %s\nline %d:", path, number);
      log_message(LOG_SYSERR, "%s", line);
    }
  }
  end_file_language();
  return true;
}

// When the name is refused or the file does not open, the active filter stays as it was. A file
// without a filter-wide join switches filtering off, yet answers 1.
int load_deal_filter(const char* name) {
  char path[300];
  if (!make_filter_path(path, sizeof path, name)) return 0;
  FILE* file;
  if (!open_file(&file, path, "r", true)) return 0;
  DealFilter f;
  read_deal_filter_file(file, path, &f);
  fclose(file);
  set_deal_filter(&f);
  // Must follow set_deal_filter, which clears this flag.
  from_current = strcmp(name, CURRENT_NAME) == 0;
  return 1;
}

void save_current_filter(const char* key, char* out, int size) {
  if (!is_deal_filter_active()) return;
  if (!from_current) {
    char path[300];
    make_filter_path(path, sizeof path, CURRENT_NAME);
    make_dirs("/CONFIG");
    make_dirs("/CONFIG/FILTER");
    char* text = nullptr;
    size_t length = 0;
    // The text is built in memory first, so the atomic write gets it whole. The buffer is complete
    // only after fclose and belongs to this function, which frees it.
    FILE* memory = open_memstream(&text, &length);
    if (!memory) return;
    write_deal_filter_file(memory, &active, "last used filter");
    fclose(memory);
    bool written = write_file_atomic(path, text, length);
    free(text);
    if (!written) {
      log_message(LOG_SYSERR, "deal filter not saved: %s\n", path);
      // Leaves without adding the key, so the configuration does not name a filter that was not
      // saved.
      return;
    }
  }
  size_t used = strlen(out);
  // Appends after the text already in out. When no room is left the size passed is 0 and nothing
  // is written.
  snprintf(out + used, size > (int)used ? size - used : 0, "%s = %s\n", key, CURRENT_NAME);
}

int check_deal_filter() {
  if (!enabled || active.join == 0) return 1;
  int result = test_filter();
  if (result == 1) {
    rejected = 0;
    return 1;
  }
  int search = active.search < 1 ? FILTER_DEFAULT_SEARCH : active.search;
  // With a search of 900, the first 899 rejects in a row answer 0 and the 900th leads to the
  // question. The count then starts again, so continuing allows another 900.
  if (++rejected < search) return 0;
  rejected = 0;
  // A closed-room instance stops at the limit without asking.
  if (is_closed_room_instance()) return 9;
  return ask_continue_count(search) ? 0 : 9;
}

void reset_deal_filter_search() { rejected = 0; }

// Uses the defaults of group_values, so the total and the sorted lengths are filled too.
void get_filter_values(int group, int values[FC_COUNT]) {
  int points[4], lengths[4][4];
  seat_counts(points, lengths);
  group_values(group, points, lengths, values);
}
