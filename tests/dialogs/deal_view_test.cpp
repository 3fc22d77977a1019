// The deal view on a real main frame: a stored deal stepped through in its
// own play window, independent views, the copy freed on close; and the
// current deal's record that the game's "show the play" command opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "app/current_deal.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/texts.h"
#include "dialogs/deal_view.h"
#include "files/deal_reader.h"
#include "platform/application.h"
#include "platform/frame.h"
#include "table/control_line.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "tests/platform/mdi_test_frame.h"
#include "tests/platform/window_pictures.h"
#include "tests/table/table_state.h"
#include "winkit/layout.h"

namespace {

// West declares 4S doubled; two tricks are stored.
const char* const STORED =
    "[Board \"3\"]\n[Dealer \"S\"]\n[Vulnerable \"EW\"]\n"
    "[Deal \"W:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
    "[Declarer \"W\"]\n[Contract \"4SX\"]\n[Auction \"S\"]\n1S Pass 2C Pass\n4S Pass Pass X\nAP\n"
    "[Play \"N\"]\nDQ DT D3 DA\nS9 S4 S5 SA\n";

bool shown(TPCLine* line, int command) {
  for (int i = 0; i <= line->LastSlot; i++)
    if (line->Slot(i).command == command) return line->Slot(i).hidden_by == 0;
  return false;
}

class DealViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_table_test_state();
    // The program's pictures are found from its installation folder.
    ASSERT_EQ(chdir(ZB_ROOT_DIR), 0);
    compute_screen_values_from(measure_desktop());
    // The first child holds the main play window; views float beside it.
    ASSERT_TRUE(open_mdi_test_frame(app, client, frame));
    init_full_deal(&deal);
    ASSERT_TRUE(parse_deal_text(STORED, &deal));
    snprintf(deal.title, sizeof deal.title, "Board 3");
    owl::pump_for(100);
  }
  void TearDown() override {
    delete frame;
    app.SetMainWindow(nullptr);
  }
  void Command(TDealViewMDIChild* v, int id) {
    v->SendMessage(WM_COMMAND, id, 0);
    owl::pump_for(50);
  }
  TTable& T(TDealViewMDIChild* v) { return *v->PlayWindow->Table; }

  owl::TApplication app{"test"};
  owl::TMDIClient* client = nullptr;
  owl::TDecoratedMDIFrame* frame = nullptr;
  full_deal deal;
};

TEST_F(DealViewTest, ReviewStepsThroughItsOwnCopyOfTheDeal) {
  open_deal_view(&deal, false, false, 0);
  owl::pump_for(200);
  ASSERT_EQ(count_open_deal_views(), 1);
  TDealViewMDIChild* v = get_open_deal_view(0);
  EXPECT_EQ(v->GetCaption(), std::string(strip_first_ampersand(get_text_by_id(35))) + " Board 3");
  // Its own copy: a later change to the caller's record does not reach it.
  EXPECT_NE(v->Deal, &deal);
  deal.call_count = 0;
  EXPECT_EQ(v->Deal->call_count, 11);
  TPCLine* line = v->PlayWindow->ControlLine;
  EXPECT_EQ(line->Commands(), (std::vector<int>{288, 509, 511, 519, 517, 513, 515, 287}));
  // Only the start and help work before the review; the hands are complete.
  for (int id : {509, 511, 519, 517, 513, 515}) EXPECT_FALSE(shown(line, id)) << id;
  EXPECT_TRUE(shown(line, 288));
  EXPECT_EQ(v->PlayWindow->Hand[WEST]->CardCount(), 13);
  EXPECT_FALSE(T(v).review_active);

  Command(v, 288);
  EXPECT_EQ(T(v).review_active, 1);
  EXPECT_EQ(T(v).review_trick, -1);
  EXPECT_EQ(T(v).review_step, 11);  // the whole auction
  EXPECT_FALSE(shown(line, 288));
  for (int id : {509, 511, 519, 517, 513, 515}) EXPECT_TRUE(shown(line, id)) << id;
  Command(v, 509);  // the first trick
  EXPECT_EQ(T(v).review_trick, 0);
  EXPECT_EQ(v->PlayWindow->Hand[WEST]->CardCount(), 12);
  Command(v, 509);  // the second trick
  EXPECT_EQ(T(v).review_trick, 1);
  EXPECT_EQ(v->PlayWindow->Hand[WEST]->CardCount(), 11);
  save_screen_shot(*v, "deal-view-review.png");
  Command(v, 519);  // one card back
  EXPECT_EQ(T(v).review_step, 2);
  Command(v, 517);  // one trick back
  EXPECT_EQ(T(v).review_trick, 0);
  Command(v, 513);  // the start of the play: the whole auction, full hands
  EXPECT_EQ(T(v).review_trick, -1);
  EXPECT_EQ(v->PlayWindow->Hand[WEST]->CardCount(), 13);
  Command(v, 515);
  EXPECT_EQ(T(v).review_active, 0);
  EXPECT_TRUE(shown(line, 288));
  EXPECT_FALSE(shown(line, 509));
}

TEST_F(DealViewTest, ViewsAreIndependentAndAClosedOneGivesItsDealBack) {
  open_deal_view(&deal, true, false, 0);
  open_deal_view(&deal, true, false, 0);
  owl::pump_for(200);
  ASSERT_EQ(count_open_deal_views(), 2);
  TDealViewMDIChild* a = get_open_deal_view(0);
  TDealViewMDIChild* b = get_open_deal_view(1);
  // Opened for review at once: its title says so and the review runs.
  EXPECT_EQ(a->GetCaption(), std::string(strip_first_ampersand(get_text_by_id(54))) + " Board 3");
  EXPECT_EQ(T(a).review_active, 1);
  EXPECT_EQ(T(a).review_trick, -1);
  EXPECT_EQ(T(a).review_step, 11);
  Command(b, 515);
  EXPECT_EQ(T(b).review_active, 0);
  EXPECT_EQ(T(a).review_active, 1);

  b->CloseWindow(0);
  owl::pump_for(100);
  EXPECT_EQ(b->Deal, nullptr);
  EXPECT_EQ(count_open_deal_views(), 1);
  // A view that opens at a stored trick shows that trick.
  open_deal_view(&deal, false, false, 2);
  owl::pump_for(200);
  ASSERT_EQ(count_open_deal_views(), 2);
  TDealViewMDIChild* c = get_open_deal_view(1);
  EXPECT_EQ(T(c).review_active, 1);
  EXPECT_EQ(T(c).review_trick, 1);
  EXPECT_EQ(T(c).review_step, 4);  // the second trick shown whole
  EXPECT_EQ(c->PlayWindow->Hand[WEST]->CardCount(), 11);
  // A start trick outside 1..12 is no start trick.
  open_deal_view(&deal, false, false, 13);
  owl::pump_for(200);
  EXPECT_EQ(T(get_open_deal_view(2)).review_active, 0);
}

// The record of the current deal: nothing without a stored play or a
// different file auction; with a stored play, the auction bid here and the
// stored cards.
TEST_F(DealViewTest, CurrentDealRecordCarriesTheStoredPlay) {
  full_deal d;
  clear_remark_list();
  EXPECT_FALSE(build_current_deal_record(&d));
  ASSERT_EQ(parse_deal_line("W - W:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76", nullptr),
            DLE_OK);
  set_deal_title("Stored", false);
  set_gstat(GSTAT_AUCTION);
  for (const char* c : {"1S", "P", "4S", "P", "P", "P"}) {
    int level, strain, alert;
    parse_call_text(c, false, &level, &strain, &alert);
    add_call(level, strain, alert);
  }
  char buffer[2048];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  ASSERT_TRUE(add_remark_text(list, REMARK_PLAY_END, "As played by the experts.\n", false));
  showplay_block* block = get_remark_showplay_block(list);
  ASSERT_NE(block, nullptr);
  const int cards[] = {card_code(10, 1), card_code(8, 1), card_code(1, 1), card_code(12, 1)};
  for (int c : cards) block->cards[block->count++] = (int16_t)c;
  store_work_remark_list(list);

  ASSERT_TRUE(build_current_deal_record(&d));
  EXPECT_EQ(d.dealer, WEST);
  EXPECT_STREQ(d.title, "Stored");
  EXPECT_EQ(d.hands[WEST][SPADES][12], 1);
  EXPECT_EQ(d.hands[WEST][SPADES][13], 5);
  EXPECT_EQ(d.call_count, 6);
  EXPECT_EQ(d.declarer, WEST);
  EXPECT_EQ(d.contract, 4 * 16 + SPADES);
  EXPECT_EQ(d.played_count, 4);
  EXPECT_EQ(d.played[3], card_code(12, 1));
  clear_remark_list();
}

}  // namespace
