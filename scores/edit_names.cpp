/*
 * Lets the user edit the eight player names of a match. SetupWindow fills the edits from the match
 * table, and OK reads them all back, trims them and hands both sides over in one call before the
 * score window is redrawn. Both directions find an edit through names_edit_id, so the numbering
 * lives in one place.
 */
#include "scores/edit_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "core/help.h"
#include "core/match_table.h"
#include "core/types.h"
#include "files/config_record.h"
#include "platform/controls.h"
#include "scores/score_child.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

// Side 1 lies four ids above side 0: side 1, seat 1 (E) gives 103 + 4 = 107. The mask wraps a seat
// above 3.
int names_edit_id(int side, int seat) {
  static const int ids[4] = {101, 103, 102, 104};  // N, E, S, W
  return ids[seat & 3] + 4 * side;
}

TScoreEditNames::TScoreEditNames(owl::TWindow* parent) : owl::TDialog(parent, 81, get_program_module()) {
  memset(names, 0, sizeof names);
  for (int side = 0; side < 2; side++)
    for (int seat = 0; seat < 4; seat++) new owl::TEdit(this, names_edit_id(side, seat), 24);
  OnCommand(IDOK, [this] {
    // Owns the trimmed texts; table only points into them, so kept must live until
    // set_match_player_names has returned.
    std::string kept[2][4];
    const char* table[2][4];
    for (int side = 0; side < 2; side++)
      for (int seat = 0; seat < 4; seat++) {
        char text[32];
        snprintf(text, sizeof text, "%.23s", GetDlgItemText(names_edit_id(side, seat)).c_str());
        kept[side][seat] = trim_blanks(text);
        table[side][seat] = kept[side][seat].c_str();
      }
    EndDialog(IDOK);
    set_match_player_names(table[0], table[1]);
    invalidate_score_window();
  });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic("score-edit-names", "");
  });
}

void TScoreEditNames::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  const MatchTable* t = get_match_table();
  for (int seat = 0; seat < 4; seat++)
    for (int side = 0; side < 2; side++) {
      char* buffer = names[side][seat];
      const char* name = t ? t->names[side][seat] : nullptr;
      snprintf(buffer, sizeof names[side][seat], "%s", name ? name : "");
      // The fallback depends on the seat alone, so both sides are offered the same name.
      if (!*buffer && is_player_name_set(seat))
        snprintf(buffer, sizeof names[side][seat], "%s", get_player_name(seat, false));
      SetDlgItemText(names_edit_id(side, seat), buffer);
    }
}

void run_edit_names(owl::TWindow* parent) {
  TScoreEditNames dialog(parent);
  dialog.Execute();
}
