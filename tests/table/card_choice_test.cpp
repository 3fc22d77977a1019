// The card choice at the screen: presses, drags and double clicks in the
// hand windows, keys in the play window, and the control line's rows, on a
// deal driven by the game core with every seat played by a person.
#include "table/card_flight.h"
#include "tests/fakes/fake_journal.h"
#include "tests/platform/window_pictures.h"
#include "tests/table/table_deal_fixture.h"
#include "winkit/cards.h"

namespace {

struct CardChoice : TableDeal {};

TEST_F(CardChoice, ClicksSelectPlayRefuseAndForcedCards) {
  Click(WEST, "CA");
  EXPECT_EQ(play->SelectedCard, card_of("CA"));  // the lead needs a second click
  EXPECT_TRUE(laid.empty());
  Click(WEST, "CA");
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(get_gstat(), GSTAT_PLAY);
  // North holds clubs: an off-suit card shows nothing the first time, the message the second.
  Click(NORTH, "SA");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(play->SelectedCard, 255);
  Click(NORTH, "SA");
  EXPECT_EQ(boxes, std::vector<int>{82});
  EXPECT_EQ(laid.size(), 1u);
  // Two cards of the suit led: select, then play.
  Click(NORTH, "C3");
  Click(NORTH, "C3");
  ASSERT_EQ(laid.size(), 2u);
  // East's single club plays at the first click.
  Click(EAST, "C4");
  ASSERT_EQ(laid.size(), 3u);
  EXPECT_EQ(laid[2], card_of("C4"));
  // A rank letter picks South's club; Enter plays it.
  Key('9');
  EXPECT_EQ(play->SelectedCard, card_of("C9"));
  owl::pump_for(150);
  rgb_picture picture = back_buffer_picture(*play);
  EXPECT_TRUE(picture.SavePng(shot_dir() + "/card_choice_selected.png"));
  // The selected card, overlapped by the next one, shows the selection frame.
  owl::TPoint card, origin = client_to_screen(*play, owl::TPoint(0, 0));
  ASSERT_TRUE(play->Hand[SOUTH]->GetCardScreenPos(card_of("C9"), card));
  EXPECT_EQ(picture.At(card.x - origin.x + 1, card.y - origin.y + 40), owl::TColor(get_named_color(FRAME_SEL_BLACK)));
  EXPECT_NE(picture.At(card.x - origin.x + 1 + SELECTION_FRAME_WIDTH, card.y - origin.y + 40),
            owl::TColor(get_named_color(FRAME_SEL_BLACK)));
  Key(VK_RETURN);
  ASSERT_EQ(laid.size(), 4u);
  EXPECT_EQ(play->SelectedCard, 255);
  // West won: with one click for every card a press in West's hand leads at once.
  set_pref_flag(0, PF_SC_ALL, true);
  owl::TPoint p = At(WEST, card_of("CK"));
  Press(WEST, p);
  Release(WEST, p);
  ASSERT_EQ(laid.size(), 5u);
  EXPECT_EQ(laid[4], card_of("CK"));
}

TEST_F(CardChoice, NetworkGameLaysNoRemoteSeatsCard) {
  // In a network game a remote seat's card comes from its program, never
  // from a click here; the server's own people play as before.
  use_fake_network();
  fake_net_game = true;
  set_player_type(WEST, KIND_EXTERN, 'I');
  Click(WEST, "CA");
  Click(WEST, "CA");
  EXPECT_TRUE(laid.empty());
  set_player_type(WEST, KIND_HUMAN, 'I');
  Click(WEST, "CA");
  EXPECT_EQ(laid.size(), 1u);
  fake_net_game = false;
}

TEST_F(CardChoice, DragDoubleClickAndPressOutOfTurn) {
  // West's hand is left of the table: a drag to the right plays from 21 pixels.
  owl::TPoint p = At(WEST, card_of("CA"));
  Press(WEST, p);
  EXPECT_EQ(play->SelectedCard, card_of("CA"));
  play->Hand[WEST]->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(p.x + 20, p.y));
  owl::pump_for(20);
  EXPECT_TRUE(laid.empty());
  play->Hand[WEST]->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(p.x + 21, p.y));
  play->Hand[WEST]->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(p.x + 40, p.y));
  owl::pump_for(20);
  Release(WEST, p);
  EXPECT_EQ(laid, std::vector<int>{card_of("CA")});
  // A press on a hand not on turn asks the game to go on.
  Click(EAST, "C4");
  EXPECT_EQ(commands, std::vector<int>{281});
  EXPECT_EQ(laid.size(), 1u);
  // A double click is two clicks.
  owl::TPoint q = At(NORTH, card_of("C2"));
  Press(NORTH, q);
  Release(NORTH, q);
  play->Hand[NORTH]->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(q.x, q.y));
  owl::pump_for(50);
  EXPECT_EQ(laid.size(), 2u);
}

TEST_F(CardChoice, ControlLineRowsAndKeys) {
  TPCLine* line = play->ControlLine;
  line->MakeControlLine(true);
  EXPECT_EQ(line->Commands(), (std::vector<int>{281, 501, 503, 285, 507, 286, 287}));
  // The same state again is not rebuilt.
  line->Slots[0].command = 999;
  line->MakeControlLine(false);
  EXPECT_EQ(line->Slot(0).command, 999);
  line->MakeControlLine(true);
  // Ctrl with a button's mnemonic sends its command.
  line->SetButtonText(281, "&Next card");
  play->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
  play->SendMessage(WM_KEYDOWN, 'N', 0);
  EXPECT_EQ(commands, std::vector<int>{281});
  // Tab moves the selection; Enter sends the selected button's command on release.
  commands.clear();
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(line->Selected, 2);
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_RETURN);
  EXPECT_EQ(commands, std::vector<int>{281});
  // A finished deal: next deal first, help last, at the right end.
  set_gstat(GSTAT_OVER);
  line->MakeControlLine(false);
  std::vector<int> row = line->Commands();
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.front(), 1401);
  EXPECT_EQ(row.back(), 287);
  // The review row.
  get_main_table()->review_active = 1;
  line->MakeControlLine(false);
  EXPECT_EQ(line->Commands(), (std::vector<int>{509, 511, 519, 517, 513, 0, 521, 515, 287}));
  // Compact buttons: the spacing shrinks to two thirds, the step to the button's width.
  int a = line->ButtonSpacing * 2 / 3, w = line->ButtonWidth - 5 * char_width();
  for (int i = 0; i < 5; i++) EXPECT_EQ(line->Slot(i).x, a + i * (a + w)) << i;
  // A call during a rebuild is dropped; hiding all buttons waits for the row.
  line->Rebuilding = true;
  set_gstat(GSTAT_LEAD_DUE);
  line->MakeControlLine(true);
  EXPECT_EQ(line->Slot(0).command, 509);
  line->DeActivate(0, 7);
  EXPECT_TRUE(line->PendingDeactivate);
  line->Rebuilding = false;
  line->MakeControlLine(true);
  EXPECT_EQ(line->Slot(0).command, 281);
  EXPECT_EQ(line->Slot(0).hidden_by, 1);  // the delayed request keeps only "some tag"
  EXPECT_FALSE(line->PendingDeactivate);
  line->ReActivate(0, 7);
  EXPECT_EQ(line->Slot(0).hidden_by, 1);
  line->ReActivate(0, 1);
  EXPECT_EQ(line->Slot(0).hidden_by, 0);
  get_main_table()->review_active = 0;
}

// The flight's pace from the pause granularity and the speed.
long fake_now = 0, granularity = 10;
std::vector<long> pauses;
long fake_clock() { return fake_now; }
void fake_pause(long ms) {
  pauses.push_back(ms);
  fake_now += ms < granularity ? granularity : ms;
}

TEST(CardFlight, CalibrationByGranularityAndSpeed) {
  set_card_flight_clock(fake_clock, fake_pause);
  const struct { long granularity; int speed, step, pause; } CASES[] = {
      {10, 50, 6, 10}, {10, 100, 8, 10}, {10, 0, 3, 10}, {3, 25, 5, 10}, {3, 40, 4, 5}, {3, 30, 3, 5}, {3, 85, 6, 5}};
  for (const auto& c : CASES) {
    granularity = c.granularity;
    set_moved_cards_speed(c.speed, 'C');
    calibrate_card_animation();
    EXPECT_EQ(get_animation_step(), c.step) << c.granularity << " " << c.speed;
    EXPECT_EQ(get_animation_pause(), c.pause) << c.granularity << " " << c.speed;
  }
  set_card_flight_clock(nullptr, nullptr);
}

TEST_F(CardChoice, PlayedCardFliesOnlyWithMovedCards) {
  set_card_flight_clock(fake_clock, fake_pause);
  granularity = 10;
  for (bool moved : {false, true}) {
    set_pref_flag(0, PF_MOVED_CARDS, moved);
    pauses.clear();
    note_card_flight_start(WEST, card_of(moved ? "CK" : "CA"));
    fly_played_card(WEST, card_of(moved ? "CK" : "CA"));
    if (moved)
      EXPECT_GT(pauses.size(), 5u);  // frames of 10 ms
    else
      EXPECT_TRUE(pauses.empty());
  }
  set_card_flight_clock(nullptr, nullptr);
}

}  // namespace
