// The game log's settings lines: lead and signal conventions, play strength
// with bid simulation, engine and memory model, the changed play parameters
// and the cheating mode, each group written when its change flag was set.
#include "game/log_settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bidding/config_services.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/pools.h"
#include "core/texts.h"
#include "play/config_services.h"
#include "play/play_services.h"

namespace {

// The play parameters that differ from their defaults, as the engine prints
// them to a file.
std::string changed_params(char comment) {
  // The buffer and size are only final after fclose, so the text is copied after it and before the
  // free. If the stream cannot be opened, the text is empty.
  char* buffer = nullptr;
  size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  if (!file) return "";
  print_changed_params(file, comment);
  fclose(file);
  std::string text(buffer ? buffer : "", size);
  free(buffer);
  return text;
}

// Two missing records count as equal, and one missing record as different. Otherwise all four
// fields must agree.
bool same_strength(const play_strength* a, const play_strength* b) {
  if (!a || !b) return a == b;
  return a->deals == b->deals && a->c == b->c && a->q == b->q && a->t == b->t;
}

// Strength text, bid-simulation mode and engine of one side.
void add_side_strength(std::string* out, int side) {
  char strength[PLAY_TEXT_SIZE] = "";
  // Without a record the strength text stays empty, but the simulation mode and engine are still
  // written.
  const play_strength* record = get_play_strength(side, 'C');
  if (record) format_play_strength(strength, record, 2, ',');
  append_format(out, "%s  Bs %s  E %s", strength, get_bidsimul_mode_name(get_bidsimul_mode(side)),
      get_engine_tag(get_engine_playing(side)));
}

void add_strength_lines(std::string* out, char comment) {
  append_format(out, "%c%s:  ", comment, get_fixed_text_padded(42, 12));
  // One entry serves both sides only if strength, engine and simulation mode all agree. A single
  // difference writes both sides in full, each after its name.
  bool agree = same_strength(get_play_strength(0, 'C'), get_play_strength(1, 'C')) &&
               get_engine_playing(0) == get_engine_playing(1) && get_bidsimul_mode(0) == get_bidsimul_mode(1);
  if (agree) {
    add_side_strength(out, 0);
  } else {
    append_format(out, "%s: ", get_side_name(0));
    add_side_strength(out, 0);
    append_format(out, "  %s: ", get_side_name(1));
    add_side_strength(out, 1);
  }
  append_format(out, "  Mm %d %s\n", get_memory_model(), format_param_new());
  *out += changed_params(comment);
  int bids = get_analyse_bids_in_mode(), cards = get_analyse_cards_in_mode();
  // Left out only when both values are 0; with one of them set, both are shown.
  if (bids || cards) append_format(out, "%cProtocol    :  bids=%d cards=%d\n", comment, bids, cards);
}

}  // namespace

// Appends to out and uses up the flags, so a second call with no change in between adds nothing.
// Lines start with '%' for PBN and '.' otherwise.
void write_settings_lines(std::string* out, bool pbn) {
  char comment = pbn ? '%' : '.';
  // Every flag is taken and cleared, whatever the others say.
  bool params = swap_params_log_flag(0) != 0;
  bool lead = swap_lead_conv_changed(0) != 0;
  bool signal = swap_signal_conv_changed(0) != 0;
  bool strength = swap_strength_changed(0) != 0;
  bool bidsimul = swap_bidsimul_changed(0) != 0;
  bool memory = set_memory_model_flag(false);
  // Only PBN output uses the file language, so the switch back at the end must stay under the same
  // condition.
  if (pbn) begin_file_language();
  char text[PLAY_TEXT_SIZE];
  // The first two lines are for side 0 and the last two for side 1. One text buffer is enough,
  // because each line is appended before the next call fills it again.
  if (lead) {
    append_format(out, "%c%s:  %s\n", comment, get_fixed_text_padded(40, 12), format_lead_conv(0, 0, text, 0));
    append_format(out, "%c            :  %s\n", comment, format_lead_conv(0, 1, text, 0));
    append_format(out, "%c            :  %s\n", comment, format_lead_conv(1, 0, text, 0));
    append_format(out, "%c            :  %s\n", comment, format_lead_conv(1, 1, text, 0));
  }
  if (signal) {
    append_format(out, "%c%s:  %s\n", comment, get_fixed_text_padded(41, 12), format_signal_conv(0, text, 0));
    append_format(out, "%c            :  %s\n", comment, format_signal_conv(1, text, 0));
  }
  // These four flags share one group of lines, so a change in any of them repeats strength,
  // engine, memory model and changed parameters together.
  if (strength || bidsimul || memory || params) add_strength_lines(out, comment);
  // The cheating mode has no flag of its own here and follows the one for the parameters.
  if (params) append_format(out, "%c%s:  %s\n", comment, get_fixed_text_padded(43, 12), get_cheating_name(get_cheating_mode()));
  if (pbn) end_file_language();
}

// Sets the same six flags that write_settings_lines takes, so its next call writes every group. A
// new flag must be added in both functions, or a new log would start without its lines.
void ask_for_all_settings_lines() {
  swap_params_log_flag(1);
  swap_lead_conv_changed(1);
  swap_signal_conv_changed(1);
  swap_strength_changed(1);
  swap_bidsimul_changed(1);
  set_memory_model_flag(true);
}
