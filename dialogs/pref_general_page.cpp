/*
 * Shows and applies the general preferences: play delay, logging, number step, autosave and
 * program hints. Most are flags handled through two tables; the others have their own setters.
 * Apply writes the flags first and then switches logging to match them.
 */
#include "dialogs/pref_general_page.h"

#include <cstdio>

#include "core/play_delay.h"
#include "core/preferences.h"
#include "files/config_record.h"
#include "files/deal_generator.h"
#include "files/game_log.h"
#include "winkit/dialog_items.h"

namespace {
const int IDC_NUMBER_STEP = 109;
// In the order in which Apply writes them (the number step comes between).
const PreferenceBit FIRST_BITS[] = {{117, 0, PF_NO_LOGGING}, {115, 0, PF_PBN_LOGGING}, {111, 1, PF2_SHOW_PROGRESS_BAR},
                                    {103, 0, PF_MAY_ASK},    {107, 0, PF_VERBOSE_NETWORK_MESSAGES}};
const PreferenceBit LAST_BITS[] = {{IDC_AUTOSAVE, 0, PF_AUTOSAVE_PREFS}, {IDC_AUTOSAVE_ASK, 0, PF_ASK_BEFORE_AUTOSAVE_PREFS}};
}  // namespace

TPrefGeneral::TPrefGeneral(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 53, 183, "p-further") {
  wrap_edits(this, {IDC_PLAY_DELAY});
  wrap_check_boxes(this, {103, 107, IDC_NUMBER_STEP, 111, IDC_AUTOSAVE_ASK, 115, 117, IDC_AUTOSAVE, IDC_PROG_HINTS});
  for (int id : {103, 111, 113, 115, 117, 119})
    OnNotify(id, BN_CLICKED, [this] {
      EnableAutosaveAsk();
      MarkChanged();
    });
  OnNotify(IDC_PLAY_DELAY, EN_CHANGE, [this] {
    // Compares with the delay last shown or applied, so text that yields the same number does not
    // mark the page changed.
    if (leading_number(item_text(this, IDC_PLAY_DELAY, 19).c_str()) != ShownDelay) MarkChanged();
  });
}

void TPrefGeneral::EnableAutosaveAsk() { enable_item(this, IDC_AUTOSAVE_ASK, is_checked(this, IDC_AUTOSAVE)); }

void TPrefGeneral::SetupWindow() {
  TPreferencePage::SetupWindow();
  // Set before the text, because filling the field may raise EN_CHANGE, whose handler compares
  // with this value.
  ShownDelay = get_play_delay(nullptr);
  char text[16];
  snprintf(text, sizeof text, "%d", ShownDelay);
  set_item_text(this, IDC_PLAY_DELAY, text);
  ShowBits(FIRST_BITS, 5);
  ShowBits(LAST_BITS, 2);
  set_checked(this, IDC_NUMBER_STEP, get_number_step() > 0);
  // Comes after ShowBits, since it reads the autosave box that was just set.
  EnableAutosaveAsk();
  set_checked(this, IDC_PROG_HINTS, get_prog_hint_nr() != -1);
}

bool TPrefGeneral::Apply() {
  int delay = (int)leading_number(item_text(this, IDC_PLAY_DELAY, 19).c_str());
  if (delay != ShownDelay) {
    set_play_delay(delay, 'U');
    ShownDelay = delay;
  }
  ApplyBits(FIRST_BITS, 5);
  set_number_step(is_checked(this, IDC_NUMBER_STEP) ? 1 : 0);
  ApplyBits(LAST_BITS, 2);
  // -1 stands for hints switched off. Switching them on starts at 0, but a number already in use
  // is kept: 7 stays 7.
  if (!is_checked(this, IDC_PROG_HINTS))
    set_prog_hint_nr(-1);
  else if (get_prog_hint_nr() == -1)
    set_prog_hint_nr(0);
  // Reads the flag that ApplyBits has just written, so this has to follow it. The flag is
  // negative: checking box 117 turns logging off.
  if (is_pref_flag(0, PF_NO_LOGGING))
    logging_off();
  else
    logging_on();
  set_pbn_logging(is_pref_flag(0, PF_PBN_LOGGING));
  return TPreferencePage::Apply();
}
