/*
 * Shows the hand display flags as check boxes and writes them back, together with the speed of
 * moved cards. The BITS table drives the constructor, SetupWindow and Apply alike, so one row per
 * flag keeps the three in step. Clicks leave a redraw kind in PendingRedraw, which Apply carries
 * out and clears once the flags are written.
 */
#include "dialogs/pref_hands_page.h"

#include <cstdio>

#include "core/preferences.h"
#include "table/card_flight.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "winkit/dialog_items.h"

namespace {
struct HandBit {
  PreferenceBit bit;
  int redraw;
};
// In the order in which Apply writes them.
const HandBit BITS[] = {{{102, 0, PF_SWITCH_NS_HANDS}, REDRAW_HAND_PLACES},
                        {{104, 0, PF_NORTH_TO_SOUTH}, REDRAW_HAND_PLACES},
                        {{106, 0, PF_SUIT_SEQ_SHCD}, REDRAW_SUIT_ORDER},
                        {{108, 0, PF_SUIT_SEQ_TRUMP_FIRST}, REDRAW_SUIT_ORDER},
                        {{110, 0, PF_DISPLAY_INV_CARDS}, REDRAW_PLAY_WINDOW},
                        {{114, 0, PF_DISPLAY_NS_HANDS_AS_ARC}, REDRAW_NS_LAYOUT},
                        {{116, 0, PF_SHOW_VULN}, REDRAW_PLAY_WINDOW_ERASE},
                        {{118, 0, PF_MOVED_CARDS}, REDRAW_NONE},
                        {{112, 0, PF_VERIFIED_DISPLAY}, REDRAW_NONE}};

// Carries out one redraw kind; REDRAW_NONE falls to the default and does nothing.
void redraw(int kind) {
  switch (kind) {
    case REDRAW_SUIT_ORDER:
      for (int seat = 0; seat < 4; seat++)
        if (TPlayer* hand = get_hand_window(seat)) hand->LayoutHand(seat != 0);
      break;
    case REDRAW_HAND_PLACES: rearrange_main_hand_windows(1); break;
    case REDRAW_NS_LAYOUT: update_main_ns_layout(); break;
    case REDRAW_PLAY_WINDOW: invalidate_main_play_window(false); break;
    case REDRAW_PLAY_WINDOW_ERASE: invalidate_main_play_window(true); break;
    default: break;
  }
}
}  // namespace

TPrefHDisplay::TPrefHDisplay(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 54, 186, "p-hand-display") {
  for (const HandBit& b : BITS) {
    wrap_check_boxes(this, {b.bit.id});
    int kind = b.redraw;
    OnNotify(b.bit.id, BN_CLICKED, [this, kind] {
      // Boxes 118 and 112 need no redraw and leave an earlier one pending: a click on 104 and then
      // on 118 still rearranges the hands.
      if (kind != REDRAW_NONE) PendingRedraw = kind;
      MarkChanged();
    });
  }
  wrap_edits(this, {IDC_CARD_SPEED});
}

void TPrefHDisplay::SetupWindow() {
  TPreferencePage::SetupWindow();
  for (const HandBit& b : BITS) ShowBits(&b.bit, 1);
  char text[16];
  snprintf(text, sizeof text, "%d", get_moved_cards_speed(false));
  set_item_text(this, IDC_CARD_SPEED, text);
}

bool TPrefHDisplay::Apply() {
  for (const HandBit& b : BITS) ApplyBits(&b.bit, 1);
  // Runs after the flags are stored, so the windows are drawn with the new settings. The reset
  // keeps a second Apply without further clicks from redrawing again.
  redraw(PendingRedraw);
  PendingRedraw = REDRAW_NONE;
  set_moved_cards_speed((int)leading_number(item_text(this, IDC_CARD_SPEED, 15).c_str()), 'U');
  return TPreferencePage::Apply();
}
