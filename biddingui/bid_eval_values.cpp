#include "biddingui/bid_eval_values.h"

#include <cstdlib>
#include <cstring>

#include "bidding/call_grading.h"
#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_texts.h"
#include "bidding/know_types.h"
#include "bidding/rule_services.h"
#include "biddingui/bid_info.h"
#include "core/game/player_messages.h"
#include "core/log.h"

namespace {

const int FIELD_CHARS = 9;

bool read_field(const char* text, double* value) {
  char field[FIELD_CHARS + 1];
  snprintf(field, sizeof field, "%s", text ? text : "");
  if (!strpbrk(field, "0123456789")) return false;
  *value = atof(field);
  return true;
}

}  // namespace

int parse_tenths_field(const char* text) {
  double v;
  if (!read_field(text, &v)) return 0;
  int tenths = (int)(v * 10 + 0.5);
  return tenths < 1 ? 1 : tenths;
}

int parse_percent_field(const char* text) {
  double v;
  return read_field(text, &v) ? (int)(v + 0.5) : 0;
}

bool explanation_differs(int seat, int viewpoint, const player_mem* standard_meaning,
                         const player_know* standard_know) {
  player_know* partner = nullptr;
  get_know_records(viewpoint, (seat + 2) & 3, true, nullptr, &partner);
  set_bid_calc_mode(2);
  aktiv_adv_know(viewpoint);
  log_message(LOG_BID_PROT, "compare - trans:\n");
  apply_user_explanation(seat, viewpoint);
  log_message(LOG_BID_PROT, "compare - calc:\n");
  calc_adv_know(viewpoint);
  player_know* result = get_mirr_record(viewpoint, seat);
  const ExtKnowHeader* user = get_ext_know_header();
  log_message(LOG_BID_PROT, "compare - user:\n");
  log_player_know(LOG_BID_PROT, result);
  log_message(LOG_BID_PROT, "compare - stand:\n");
  log_bid_def(LOG_BID_PROT, standard_meaning);
  log_player_know(LOG_BID_PROT, standard_know);

  int raw = 0;
  int32_t suits[4] = {};
  int d = calc_call_distance(&raw, suits, standard_meaning, result, standard_know, partner, false, true, LOG_BID_PROT);
  int user_strain = user->four <= 3 ? user->four : 4;
  int standard_strain = standard_meaning->trump <= 3 ? standard_meaning->trump : 4;
  if (user_strain != standard_strain || (user->alert != 2 && user->alert != standard_meaning->kind) ||
      result->ace_response_cert > standard_know->ace_response_cert ||
      result->king_response_cert > standard_know->king_response_cert ||
      result->alt_value[0] != standard_know->alt_value[0] || result->alt_value[1] != standard_know->alt_value[1])
    d += 100;
  for (int s = 0; s < 4; s++)
    if (result->suits[s].min_len != standard_know->suits[s].min_len) d += 100;
  reset_bid_calc_mode(2);
  if (d > 99) return true;
  log_message(LOG_BID_EXPL, "_e! no diff to standard\n");
  return false;
}
