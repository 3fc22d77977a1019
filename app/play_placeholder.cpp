/*
 * Shows the current deal as lines of text in a window. describe_current_deal reads the core's game
 * state afresh at each paint, so the window keeps no copy that could become outdated.
 * create_play_client points the core's window hooks at small functions that merely invalidate the
 * window; the next paint then shows the new state.
 */
#include "app/play_placeholder.h"

#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "platform/dc.h"

namespace {
TPlayPlaceholder* play_client = nullptr;

void redraw() { invalidate_play_client(); }
// The hooks differ in their parameters, so each form needs its own function; the arguments are
// dropped because the whole text is redrawn.
void redraw_seat(int) { invalidate_play_client(); }
void redraw_call(int, bool) { invalidate_play_client(); }
void redraw_card(int, int, bool, bool) { invalidate_play_client(); }

bool hand_shown(int seat) {
  if (is_show_all_hands() || seat == SOUTH || get_gstat() == GSTAT_OVER) return true;
  // Dummy is shown only from the play state on, so its cards stay hidden until the opening lead is
  // made.
  return get_gstat() == GSTAT_PLAY && seat == get_dummy();
}

std::string hand_text(int seat) {
  std::string text;
  int count = 0;
  for (int suit = 3; suit >= 0; suit--) {
    std::string row;
    for (int rank = 12; rank >= 0; rank--) {
      // Card codes run through the suits within each rank: rank 12 and suit 3 give 51, printed in
      // the spade row. Only cards with status H are listed, so played cards drop out.
      int card = rank * 4 + suit;
      if (get_card_owner(card) != seat || get_card_status(card) != 'H') continue;
      count++;
      const char* t = get_card_text(card);
      row += t[0] ? t + 1 : t;  // the rank after the suit letter
    }
    text += std::string(" ") + "CDHS"[suit] + ":" + (row.empty() ? "-" : row);
  }
  // A hidden hand gives only its number of cards, for example (10) after three full tricks.
  if (!hand_shown(seat)) return " (" + std::to_string(count) + ")";
  return text;
}
}  // namespace

std::vector<std::string> describe_current_deal() {
  std::vector<std::string> lines;
  int g = get_gstat();
  if (g <= GSTAT_NO_DEAL) {
    lines.push_back("No deal: F2 deals the next one.");
    return lines;
  }
  lines.push_back(std::string(get_deal_title()) + "   Dealer " + get_seat_name(get_dealer()));
  for (int seat = 0; seat < 4; seat++) lines.push_back(std::string(get_seat_name_padded(seat)) + hand_text(seat));
  std::string calls;
  for (int i = 0; i <= get_last_call_index(); i++) calls += std::string(get_call_text(get_call(i), 's')) + " ";
  lines.push_back("Auction: " + calls);
  if (g == GSTAT_AUCTION && valid_seat(get_bidder()))
    lines.push_back(std::string(get_seat_name(get_bidder())) + " to call");
  // The declarer must be a real seat, 0 to 3, before a name is looked up.
  if (g >= GSTAT_LEAD_DUE && get_declarer() <= 3) {
    lines.push_back(std::string("Declarer ") + get_seat_name(get_declarer()) + ", tricks " +
                    std::to_string(count_declarer_tricks()) + " : " + std::to_string(count_defender_tricks()));
    if (g != GSTAT_OVER && valid_seat(get_seat_to_play()))
      lines.push_back(std::string(get_seat_name(get_seat_to_play())) + " to play");
  }
  if (g == GSTAT_OVER) lines.push_back("The deal is over: F2 deals the next one.");
  return lines;
}

TPlayPlaceholder::TPlayPlaceholder() : owl::TWindow(nullptr) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  SetBkgndColor(owl::TColor(0, 96, 48));
}

TPlayPlaceholder::~TPlayPlaceholder() {
  // A newer window may have taken over the pointer and must keep it.
  if (play_client == this) play_client = nullptr;
}

void TPlayPlaceholder::Paint(owl::TDC& dc, bool, owl::TRect&) {
  dc.SetBkMode(owl::TRANSPARENT);
  dc.SetTextColor(owl::TColor(255, 255, 255));
  int y = 16;
  for (const std::string& line : describe_current_deal()) {
    dc.TextOut(16, y, line.c_str());
    y += dc.GetTextExtent("Xg").cy + 6;
  }
}

owl::TWindow* create_play_client() {
  play_client = new TPlayPlaceholder;
  // The hooks stay installed when the window is destroyed; they then do nothing, because
  // invalidate_play_client tests the pointer.
  window_hooks.repaint_table = redraw;
  window_hooks.refresh_play_window = redraw;
  window_hooks.refresh_all_windows = redraw;
  window_hooks.update_result_display = redraw;
  window_hooks.update_trick_counts = redraw;
  window_hooks.redraw_table_trick = redraw_seat;
  window_hooks.repaint_hand_window = redraw_seat;
  window_hooks.show_new_call = redraw_call;
  window_hooks.show_played_card = redraw_card;
  return play_client;
}

owl::TWindow* get_play_client() { return play_client; }

void invalidate_play_client() {
  if (play_client && play_client->IsWindow()) play_client->Invalidate();
}
