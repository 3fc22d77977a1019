/*
 * Lets the user choose how the current deal is repeated, and returns the choice as a set of option
 * bits. The game state is first gathered into a context, which decides the opening flags and
 * whether a second result is barred. The dialog then shows one check box per bit, and a click on a
 * scoring box goes through the interlock, which works on plain arrays rather than on controls. On
 * OK the boxes are gathered back into bits, and the caller's flags change only then.
 */
#include "dialogs/repeat_dialog.h"

#include "game/deal_source.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/play_start.h"
#include "core/score.h"
#include "dialogs/deal_folders.h"
#include "dialogs/dialog_kit.h"
#include "net/net_services.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int BOXES = 8;
// Bit n and box 181 + n must stay in step: bit 5, REPEAT_SCORE, gives 186, which is IDC_RP_SCORE.
int box_id(int bit_index) { return IDC_RP_FIRST + bit_index; }
int score_index(int id) { return id - IDC_RP_SCORE; }
}  // namespace

RepeatContext current_repeat_context() {
  RepeatContext ctx;
  ctx.rubber = get_scoring_kind() == SCORING_RUBBER;
  ctx.last_has_second = last_board_has_second_result();
  ctx.comparison = get_comparison();
  ctx.play_start = has_play_start();
  char reference[256];
  // Comparison 1 leaves the scoring free only when the deal came from a file and the deal file
  // kind is DEAL_FOLDER_PAIR; comparison 0 never does. The reference text is fetched only because
  // the call needs a buffer.
  ctx.free_comparison = ctx.comparison == 2 || (ctx.comparison == 1 && get_deal_source(reference, sizeof reference) ==
                                                                            DSRC_FILE &&
                                                get_deal_file_kind() == DEAL_FOLDER_PAIR);
  return ctx;
}

// A repetition's result can be kept as the board's second result only
// while the last board has none yet.
int prepare_repeat_flags(int flags, const RepeatContext& ctx, bool* second_barred) {
  *second_barred = ctx.rubber || ctx.last_has_second || ctx.comparison == 0;
  // This bit goes before the test for zero, so flags holding nothing but a barred REPEAT_SECOND
  // also get the defaults: 0x80 becomes 0 and is then filled in below.
  if (*second_barred) flags &= ~REPEAT_SECOND;
  if (flags == 0) {
    // With a play start, no rubber and free comparison, the defaults come to 0x02 + 0x10 + 0x20 =
    // 0x32.
    flags = (ctx.play_start ? REPEAT_PLAY : REPEAT_AUCTION) | REPEAT_AUTO_PLAY;
    if (!ctx.rubber && ctx.free_comparison) flags |= REPEAT_SCORE;
  }
  if ((flags & REPEAT_SCORE) && !(flags & REPEAT_REPLACE) && !ctx.free_comparison) flags &= ~REPEAT_SCORE;
  return flags;
}

// Keeps replace and second result exclusive while both are available, and lets the score box stand
// alone only under free comparison. Without free comparison, a score entry needs one of the two
// others, so clearing the last of them clears the score box as well.
void repeat_interlock(RepeatScoreBoxes* b, int id, bool free_comparison, bool second_barred) {
  bool* checked = b->checked;
  bool* enabled = b->enabled;
  const int SCORE = 0, REPLACE = 1, SECOND = 2;
  bool now = checked[score_index(id)];
  if (id == IDC_RP_SCORE) {
    if (now) {
      enabled[REPLACE] = true;
      // Without free comparison the entry must go somewhere at once, so replace is preselected;
      // the user can still move to the second result if it is not barred.
      if (!free_comparison) checked[REPLACE] = true;
      if (!second_barred) enabled[SECOND] = true;
    } else {
      checked[REPLACE] = checked[SECOND] = false;
      enabled[REPLACE] = enabled[SECOND] = false;
    }
  } else if (id == IDC_RP_REPLACE) {
    if (now) {
      if (!second_barred) checked[SECOND] = false;
    } else if (!second_barred) {
      // With both choices open, clearing one selects the other: unticking replace ticks second
      // result.
      checked[SECOND] = true;
    } else if (!free_comparison) {
      // The second result is barred here, so no alternative is left and the score entry is
      // withdrawn. Under free comparison this branch is skipped and the score box stays checked
      // alone.
      checked[SCORE] = false;
      enabled[REPLACE] = false;
    }
  } else if (id == IDC_RP_SECOND) {
    if (now) {
      checked[REPLACE] = false;
    } else if (free_comparison) {
      checked[REPLACE] = true;
    } else {
      checked[SCORE] = false;
      enabled[REPLACE] = enabled[SECOND] = false;
    }
  }
}

// The flags pointer is kept, not copied, so the caller's variable must outlive the dialog. CmOk
// writes through it.
TRepeatDlg::TRepeatDlg(owl::TWindow* parent, int* flags, bool second_barred, const RepeatContext& ctx)
    : TDialog(parent, IDD_REPEAT, get_language_module()), flags_(flags), second_barred_(second_barred), ctx_(ctx) {
  for (int i = 0; i < BOXES; i++) {
    int id = box_id(i);
    add_check_boxes(this, &id, 1);
  }
  // The id is captured by value, so each of the three handlers keeps its own box number after the
  // loop has moved on.
  for (int id = IDC_RP_SCORE; id <= IDC_RP_SECOND; id++) OnCommand(id, [this, id] { CmScoreBox(id); });
  OnCommand(IDC_RP_HELP, [this] { show_dialog_help(this, "repeat-w"); });
}

void TRepeatDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  int f = *flags_;
  // Copies one flag bit to its box. With f = 0x32, bits 1, 4 and 5 are set, which are the boxes
  // 182, 185 and 186.
  auto set = [this, f](int bit_index) { set_checked(this, box_id(bit_index), (f >> bit_index) & 1); };
  if (ctx_.play_start)
    enable_item(this, box_id(0), false);
  else
    set(0);
  // Up to state 5 the play box is disabled and the stored play bit is not shown.
  if (get_gstat() <= 5)
    enable_item(this, box_id(1), false);
  else
    set(1);
  set(2);
  // In a net game the scoring boxes are fixed: score entry follows free comparison and all three
  // are disabled, so the interlock has nothing to do. CmOk still reads them, because it looks at
  // the check marks and not at the enabled state.
  if (is_net_game()) {
    if (is_online_active()) {
      enable_item(this, box_id(3), false);
      enable_item(this, box_id(4), false);
      set_checked(this, box_id(2), true);
    } else if (is_local_net_active()) {
      set(3);
      set(4);
    }
    set_checked(this, IDC_RP_SCORE, ctx_.free_comparison);
    for (int id = IDC_RP_SCORE; id <= IDC_RP_SECOND; id++) enable_item(this, id, false);
    return;
  }
  set(3);
  set(4);
  if (f & REPEAT_SCORE) {
    set_checked(this, IDC_RP_SCORE, true);
    set(6);
    set(7);
    // Only the second result needs disabling here; replace stays available whenever score entry is
    // on.
    if (second_barred_) enable_item(this, IDC_RP_SECOND, false);
  } else {
    enable_item(this, IDC_RP_REPLACE, false);
    enable_item(this, IDC_RP_SECOND, false);
  }
}

// Takes a snapshot of the three boxes, lets repeat_interlock change it, and writes back all of it,
// since one click can alter the check marks and enabled states of the others.
void TRepeatDlg::CmScoreBox(int id) {
  RepeatScoreBoxes boxes;
  for (int i = 0; i < 3; i++) {
    boxes.checked[i] = is_checked(this, IDC_RP_SCORE + i);
    boxes.enabled[i] = is_item_enabled(this, IDC_RP_SCORE + i);
  }
  repeat_interlock(&boxes, id, ctx_.free_comparison, second_barred_);
  for (int i = 0; i < 3; i++) {
    set_checked(this, IDC_RP_SCORE + i, boxes.checked[i]);
    enable_item(this, IDC_RP_SCORE + i, boxes.enabled[i]);
  }
}

// Rebuilds the flags from nothing, so a bit whose box was not shown as checked is lost. Boxes 182
// and 185 alone give 0x02 + 0x10 = 0x12.
void TRepeatDlg::CmOk() {
  int flags = 0;
  for (int i = 0; i < BOXES; i++)
    if (is_checked(this, box_id(i))) flags |= 1 << i;
  *flags_ = flags;
  TDialog::CmOk();
}

bool open_repeat_dialog(owl::TWindow* parent, int* flags) {
  RepeatContext ctx = current_repeat_context();
  bool barred = false;
  // The dialog edits this prepared copy, so on cancel the defaults and removed bits are dropped
  // together with the user's clicks.
  int local = prepare_repeat_flags(*flags, ctx, &barred);
  TRepeatDlg dialog(parent, &local, barred, ctx);
  if (dialog.Execute() != IDOK) return false;
  *flags = local;
  return true;
}
