// A deal at the main play window for the table's interaction tests: the
// game core driven directly, every seat played by a person, South declares
// 4S and West is on lead; the cards laid, the message boxes shown and the
// commands sent are recorded.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "platform/application.h"
#include "platform/frame.h"
#include "table/card_flight.h"
#include "table/control_line.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "tests/support/screenshots.h"
#include "tests/table/table_state.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

// West holds the clubs, East a single club.
inline const char* const DEAL[4] = {"AKQJ.AKQJ.AKQ.32", "T987.T987.JT98.4", "65.65.765.T98765", "432.432.432.AKQJ"};

// Inline, so every source file that includes this header shares one copy. The lists outlive a
// test, so SetUp clears them.
inline std::vector<int> laid, boxes, commands;

inline int card_of(const char* t) { return parse_card_text(t); }

// Carries the deal on after a card. The card must already have been played in the core, because
// the complete trick is recognised from it: the fourth card closes the trick, an earlier one
// passes the turn on.
inline void follow(int card) {
  laid.push_back(card);
  if (is_trick_complete()) close_trick();
  else advance_trick_turn(true);
}

struct TableDeal : ::testing::Test {
  void SetUp() override {
    reset_table_test_state();
    set_pref_flag(0, PF_SC_ALL, false);
    set_pref_flag(0, PF_SC_FORCED, true);
    set_pref_flag(0, PF_TAKE_FORCED, false);
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_HUMAN, 'I');
    set_dealer_seat(NORTH);
    reset_auction();
    for (int seat = 0; seat < 4; seat++) {
      // A hand is written from spades down, and each dot moves to the next lower suit.
      // "AKQJ.AKQJ.AKQ.32" therefore ends with two clubs.
      int suit = SPADES;
      for (const char* p = DEAL[seat]; *p; p++) {
        if (*p == '.') { suit--; continue; }
        static const char RANKS[] = "23456789TJQKA";
        // The rank is the position in RANKS: '2' gives 0, 'T' 8 and 'A' 12. A character outside
        // that list would make strchr return null, so DEAL must keep to these letters.
        put_card_in_hand(seat, card_code(int(strchr(RANKS, *p) - RANKS), suit), true);
      }
    }
    for (int s = 0; s < 4; s++) check_hand(s, true);
    laid.clear();
    boxes.clear();
    commands.clear();

    app = new owl::TApplication("test");
    compute_screen_values_from(measure_desktop());
    frame = new owl::TFrameWindow(nullptr, "Table");
    for (int id : {281, 283, 1401, 288})
      frame->OnCommand(id, [id] { commands.push_back(id); });
    app->SetMainWindow(frame);
    play = create_main_play_window(frame);
    // The frame's size has to be set before Create, which uses it; the play window's own start
    // size leaves some room around it.
    frame->Attr.W = play->StartWidth + 20;
    frame->Attr.H = play->StartHeight + 40;
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    fill_table_window_hooks();
    // Replaced after the general fill, which would otherwise put the program's own handlers back
    // over these two.
    window_hooks.call_do_follow_play = follow;
    window_hooks.ask_message_box = [](int, int, int id, const char*) {
      boxes.push_back(id);
      return true;
    };
    // The auction: South declares 4S, West leads.
    set_gstat(GSTAT_AUCTION);
    // North deals, so the third call, 4S, is South's, and the three passes after it end the
    // auction.
    for (const char* c : {"P", "P", "4S", "P", "P", "P"}) {
      int level, strain, alert;
      parse_call_text(c, false, &level, &strain, &alert);
      add_call(level, strain, alert);
    }
    update_known_hands();
    set_gstat(GSTAT_LEAD_DUE);
    set_first_leader(next_seat(get_declarer()));
    advance_trick_turn(false);
    show_all_hands(false);
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
    relayout_main_hands();
    // Runs the message loop so that the windows are laid out and painted before a test asks for
    // card positions.
    owl::pump_for(100);
  }
  void TearDown() override {
    // The frame goes while the application still exists. The application's pointer to it is then
    // cleared before the application itself is deleted.
    delete frame;
    app->SetMainWindow(nullptr);
    delete app;
    reset_window_hooks();
  }

  // A point on the card in its hand window.
  owl::TPoint At(int seat, int card) {
    TPlayer* h = play->Hand[seat];
    owl::TPoint p;
    EXPECT_TRUE(h->GetCardScreenPos(card, p)) << get_card_text(card);
    // The card's position is in screen coordinates, while mouse messages carry client ones, so the
    // window's origin is subtracted. The 3 moves the point off the card's edge: a card at 210, 340
    // in a window at 200, 300 gives 13, 43.
    owl::TPoint o = client_to_screen(*h, owl::TPoint(0, 0));
    return owl::TPoint(p.x - o.x + 3, p.y - o.y + 3);
  }
  void Press(int seat, owl::TPoint p) {
    // Sent straight to the hand window and handled before the call returns; the real mouse pointer
    // is not involved. Press and Release are separate so that a test can let go at another point.
    play->Hand[seat]->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
  }
  void Release(int seat, owl::TPoint p) {
    play->Hand[seat]->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  void Click(int seat, const char* card) {
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // card has moved by then.
    owl::TPoint p = At(seat, card_of(card));
    Press(seat, p);
    Release(seat, p);
    owl::pump_for(20);
  }
  void Key(UINT key) {
    play->SendMessage(WM_KEYDOWN, key, 0);
    play->SendMessage(WM_KEYUP, key, 0);
  }

  owl::TApplication* app = nullptr;
  owl::TFrameWindow* frame = nullptr;
  // Created as a child of the frame, so TearDown does not delete it separately.
  TPlayWindow* play = nullptr;
};

