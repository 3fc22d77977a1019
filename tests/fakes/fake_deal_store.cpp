// Stand-in for the deal sources' store, the file read mode, the deal filter
// and the opening of the game log, as the configuration files use them.
#include <cstring>
#include <string>

#include "files/deal_filter.h"
#include "files/deal_reader.h"
#include "files/deal_source.h"
#include "files/game_log.h"
#include "tests/fakes/fake_journal.h"

namespace {
// Holds the deal sources' settings in memory, so that what a configuration reader sets can be read
// back by a writer. The five public set and get pairs are thin wrappers that share one array, each
// pair bound to a fixed index. Calls that would touch files, the filter or the game log only leave
// a journal line or do nothing.
struct Category {
  int number = 0;
  std::string file;
};
Category categories[5];
std::string prev_ref;
int series = 0, deal = 0, store_nr = 0, read_mode = 0, number_step = 0;

void set_category(int i, int number, const char* file) {
  categories[i].number = number;
  // A null file is stored as an empty name, which get_category then reports as not set.
  categories[i].file = file ? file : "";
}
bool get_category(int i, int* number, const char** file) {
  // Either output may be null when the caller wants only the other value or the return value.
  if (number) *number = categories[i].number;
  // The pointer leads into the stored string, so it holds only until the same category is set
  // again.
  if (file) *file = categories[i].file.c_str();
  // Whether a category is set depends on the file name alone: number 12 with an empty name still
  // returns false, though the number is written.
  return !categories[i].file.empty();
}
}  // namespace

int set_deal_bdl(const char* path, int number, int kind) {
  fake_note("set_deal_bdl %s %d %d", path, number, kind);
  return 1;
}
// The reference is assigned to a std::string, so it must not be null.
void set_prev_deal_ref(const char* reference) { prev_ref = reference; }
const char* get_prev_deal_ref() { return prev_ref.c_str(); }
void save_prev_deal_ref(bool) {}
void set_deal_number(int s, int n) {
  series = s;
  deal = n;
}
void get_deal_number(int* s, int* n) {
  *s = series;
  *n = deal;
}
// The index here must match the one in the getter of the same name: 0 pair, 1 team, 2 score
// reference, 3 own, 4 imported.
void set_deal_pair(int number, const char* file) { set_category(0, number, file); }
void set_deal_team(int number, const char* file) { set_category(1, number, file); }
void set_deal_score_ref(int number, const char* file) { set_category(2, number, file); }
void set_deal_own(int number, const char* file) { set_category(3, number, file); }
void set_deal_imported(int number, const char* file) { set_category(4, number, file); }
bool get_deal_pair(int* number, const char** file) { return get_category(0, number, file); }
bool get_deal_team(int* number, const char** file) { return get_category(1, number, file); }
bool get_deal_score_ref(int* number, const char** file) { return get_category(2, number, file); }
bool get_deal_own(int* number, const char** file) { return get_category(3, number, file); }
bool get_deal_imported(int* number, const char** file) { return get_category(4, number, file); }
void set_deal_file_store_nr(int n) { store_nr = n; }
int get_deal_file_store_nr() { return store_nr; }
void set_number_step(int step) { number_step = step; }
int get_number_step() { return number_step; }

void set_file_read_mode(int mode) { read_mode = mode; }
int get_file_read_mode() { return read_mode; }

int load_deal_filter(const char* name) {
  fake_note("load_deal_filter %s", name);
  return 1;
}
void reset_deal_filter() { fake_note("reset_deal_filter"); }
void save_current_filter(const char*, char*, int) {}

bool open_game_log(const char* name) {
  // A null name is journaled as "-", because %s needs a real string.
  fake_note("open_game_log %s", name ? name : "-");
  return true;
}
void close_game_log() { fake_note("close_game_log"); }
void set_log_number(int number) { fake_note("set_log_number %d", number); }
void set_pbn_logging(bool on) { fake_note("set_pbn_logging %d", on ? 1 : 0); }

// Reports no second result and leaves *line unchanged, so the journal shows the position the
// caller asked for.
bool read_second_result_deal(const char* path, int* line) {
  fake_note("read_second_result_deal %s %d", path, *line);
  return false;
}
