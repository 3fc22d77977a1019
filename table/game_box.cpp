// The deal box: " %d / %d" of the match (of the deal file when the deals
// come from one) and the deal title; a generated title's counter after its
// second '-' shows as the variant in line 1.
#include "table/game_box.h"
#include <cstdio>
#include <cstring>
#include "core/deal_record.h"
#include "game/deal_source.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "table/draw_calls.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

// Chooses the deal box's texts and paints them. UpdateBox reads the game state and leaves finished
// strings in the line buffers; DrawBox only adds a label and places them, so a new deal, count or
// title shows only after UpdateBox has run again.
TGameBox::TGameBox(TPlayWindow* parent, full_deal* view) : TBox(parent, BOX_DEAL, view) {}

void TGameBox::UpdateBox() {
  line1[0] = line2[0] = line3[0] = 0;
  int state = get_gstat();
  int source = view ? DSRC_GENERATOR : get_deal_source(nullptr, 0);
  int file_deals = 0, file_number = get_deal_file_place(&file_deals);
  bool from_file = source == DSRC_FILE && file_number > 0;
  // A deal view and state 1 get no number; with comparison 2 there is one only for a deal with a
  // place in its file.
  if (!view && state != 1 && (get_comparison() != 2 || from_file)) {
    int number, total = get_comparison_param2();
    if (source == DSRC_SCORE_TABLE) {
      number = count_boards_second_result() + (state < 7 ? 1 : 0);
      total = count_boards_first_result();
    } else if (source == DSRC_FILE && get_scoring_kind() == SCORING_MP && get_deal_board_word() > 0) {
      number = get_deal_board_word();
    } else if (from_file) {
      number = file_number;
      total = file_deals;
    } else {
      // The current board is added to the counted ones while the state is below 7: after 3 counted
      // boards the number is 4, and from state 7 on it is 3.
      number = count_boards_first_result() + (state < 7 ? 1 : 0);
    }
    if (number > 0) snprintf(line1, sizeof line1, " %d / %d", number, total);
  }
  const char* title = view ? view->title : (state == 1 ? "" : get_deal_title());
  snprintf(line2, sizeof line2, "%s", title ? title : "");
  char* first = strchr(line2, '-');
  char* second = first ? strchr(first + 1, '-') : nullptr;
  if (second) {
    char label[32];
    box_label(label, sizeof label, 2);
    snprintf(line1, sizeof line1, "%s %s", label, second + 1);
    *second = 0;
  }
  Invalidate(true);
}

void TGameBox::DrawBox(owl::TDC& dc) {
  select_text_font(dc, 0, KIND_UNKNOWN);
  char label[32], text[96];
  box_label(label, sizeof label, 0);
  deal_box_line1(text, sizeof text, label, line1);
  int right = GetClientRect().right;
  draw_formatted_line(dc, 1, text, 0, 0, anchor[0].x, right, anchor[0].y);
  draw_formatted_line(dc, 1, line2, 0, 0, anchor[1].x, right, anchor[1].y);
  draw_formatted_line(dc, 1, line3, 0, 0, anchor[2].x, right, anchor[2].y);
}
