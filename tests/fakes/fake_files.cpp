// Stand-in for the configuration writers, the deal-file reader and the
// start-up options.
#include "files/config_writer.h"
#include "files/deal_reader.h"
#include "core/game/startup_services.h"
#include "tests/fakes/fake_journal.h"

// Answers for the configuration writers, the result reader and the preferences without touching a
// file. Saving and loading calls leave a journal line and report success where they return a
// value; the preference flags are real state that lasts between tests unless set back.
int save_match_state(char letter) {
  fake_note("save_match_state %c", letter);
  return 1;
}

bool save_closed_room_config() {
  fake_note("save_closed_room_config");
  return true;
}

bool read_second_result_deal(const char* path, int* line) {
  fake_note("read_second_result_deal %s %d", path, *line);
  *line += 10;
  return true;
}

int get_call_text_flags() { return fake_call_text_flags; }

// Configuration values and texts used by the scoring.
#include "files/config_services.h"

const char* get_player_name(int seat, bool) {
  static const char* const names[4] = {"North", "East", "South", "West"};
  return seat >= 0 && seat < 4 ? names[seat] : "??";
}
bool is_player_name_set(int) { return false; }
const char* get_exchange_fullname() { return ""; }
void apply_config_text(const char* text) { fake_note("apply_config_text %s", text); }
void build_conv_config_text(char* out, int size, bool) {
  snprintf(out, size, "conv.bidding.ns = \"STD\"\nconv.lead.ns = 1\n");
}

namespace {
uint32_t pref_words[2] = {0x1233b4e0, 0x00002112};
}  // namespace

// Masking with 1 keeps the index within the two words, so word 2 means word 0. A flag with several
// bits counts as set when one of them is.
bool is_pref_flag(int word, uint32_t flag) { return (pref_words[word & 1] & flag) != 0; }
void set_pref_flag(int word, uint32_t flag, bool on) {
  if (on)
    pref_words[word & 1] |= flag;
  else
    pref_words[word & 1] &= ~flag;
}
void load_default_bidding_systems(bool force) { fake_note("load_default_bidding_systems %d", force); }
