// Stand-in for the bidding engine's knowledge as the play assumptions reach
// it: the hand-over calls are noted (through the play's record of
// knowledge_handover.h), the record texts are plain numbers (weak: where the
// real bidding knowledge is linked, its own ones win).
#include <cstdio>
#include <cstring>

#include "bidding/know_handover.h"
#include "play/knowledge_handover.h"
#include "tests/fakes/fake_journal.h"

namespace {
void note_adv_fill_base(int viewer) { fake_note("adv_fill_base %d", viewer); }
void note_fill_bidding_shown(int viewer) { fake_note("fill_bidding_shown %d", viewer); }
}  // namespace

void use_fake_knowledge_handover() { get_knowledge_handover() = {note_fill_bidding_shown, note_adv_fill_base}; }

__attribute__((weak)) const char* format_graded_value(int grade) {
  static char text[4][8];
  static int next = 0;
  next = (next + 1) % 4;
  snprintf(text[next], sizeof text[next], "g%d", grade);
  return text[next];
}
__attribute__((weak)) const char* get_stopper_text(int grade) { return grade ? "stp" : "---"; }
__attribute__((weak)) const char* format_range_flags(int flags) { return flags ? "f" : ""; }
__attribute__((weak)) void reset_open_ovc_info(int16_t* record) { memset(record, 0xff, OPEN_OVC_VALUES * sizeof *record); }
__attribute__((weak)) void log_open_ovc_info(int, const int16_t*) {}
__attribute__((weak)) void log_penalty_scene(int, int32_t) {}
__attribute__((weak)) const penalty_scene* get_penalty_scene(int32_t) { return nullptr; }
__attribute__((weak)) void log_suit_relations(int, const char*, const rel_item*, int) {}
