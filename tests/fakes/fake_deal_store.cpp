// Stand-in for the deal references and the opening of the game log, as the
// configuration files use them.
#include <string>

#include "files/deal_source.h"
#include "files/game_log.h"
#include "tests/fakes/fake_journal.h"

namespace {
std::string prev_ref;
}  // namespace

int set_deal_bdl(const char* path, int number, int kind) {
  fake_note("set_deal_bdl %s %d %d", path, number, kind);
  return 1;
}
void set_prev_deal_ref(const char* reference) { prev_ref = reference; }
const char* get_prev_deal_ref() { return prev_ref.c_str(); }
void save_prev_deal_ref(bool) {}

bool open_game_log(const char* name) {
  fake_note("open_game_log %s", name ? name : "-");
  return true;
}
void close_game_log() { fake_note("close_game_log"); }
void set_log_number(int number) { fake_note("set_log_number %d", number); }
void set_pbn_logging(bool on) { fake_note("set_pbn_logging %d", on ? 1 : 0); }
