// The bidding box on screen: a whole auction made by the human at South with
// the mouse and the keyboard, the buttons that the auction allows, the
// Mini-bridge phases and a second confirmation that must not reach the
// next bidder.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "bidding/bid_services.h"
#include "biddingui/bid_controls.h"
#include "biddingui/bidding_box.h"
#include "biddingui/call_entry.h"
#include "biddingui/call_grading_hooks.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/types.h"
#include "game/call_grading.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/temp_install.h"
#include <fstream>
#include <sstream>

using namespace owl;

namespace {

// The box's owner, as the game controller: takes the human's call and lets
// the computers call from a script until the human is on turn again.
class Table : public TWindow {
 public:
  Table() : TWindow(nullptr, "table") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 400;
    Attr.Y = 100;
    Attr.W = 300;
    Attr.H = 200;
    OnCommand(CM_CALL_MADE, [this] { CallMade(); });
  }
  void CallMade() {
    received++;
    if (get_bidder() != SOUTH || !box) return;
    int c = box->GetCall();
    if (!add_call(c >> 4, c & 15, 0)) return;
    made.push_back(c);
    RunComputers();
  }
  void RunComputers() {
    while (!is_bidding_complete() && get_bidder() != SOUTH && !script.empty()) {
      int c = script.front();
      script.pop_front();
      add_call(c >> 4, c & 15, 0);
    }
    if (!is_bidding_complete() && box) box->NextBidder();
  }
  TBiddingDlg* box = nullptr;
  std::deque<int> script;
  std::vector<int> made;
  int received = 0;
};

const int P = 7, X = 5, XX = 6;

int button_of(int call) {
  int level = call >> 4, strain = call & 15;
  return IDC_BID_FIRST + strain * 7 + (7 - level);
}

TWindow* item(TBiddingDlg& box, int id) {
  if (id >= IDC_BID_FIRST && id < IDC_BID_FIRST + 35) return (TWindow*)box.BidButtons[id - IDC_BID_FIRST];
  if (id >= IDC_PASS && id <= IDC_REDOUBLE) return (TWindow*)box.CallButtons[id - IDC_PASS];
  return box.ChildWithId(id);
}
bool enabled(TBiddingDlg& box, int id) { return item(box, id)->IsWindowEnabled(); }
bool shown(TBiddingDlg& box, int id) { return item(box, id)->IsWindowVisible(); }

class BiddingBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    call_grading_hooks.check_user_bid = check_user_bid;
    std::ifstream in(ZB_SOURCE_DIR_PATH "/data/LIB/Z-BRIDGE/BIDBOX.xrc");
    std::stringstream xrc;
    xrc << in.rdbuf();
    install.write("LIB/Z-BRIDGE/BIDBOX.xrc", xrc.str());
    set_install_dir(install.dir().c_str());
    reset_language_state();
    reset_game_state();
    reset_auction_state();
    for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'P');
    // The calls here go without the engine's warning.
    set_pref_flag(1, PF2_WARN_WRONG_BID | PF2_WARN_DIFFERENT_BID, false);
  }
  void Open(int dealer, std::deque<int> script) {
    set_dealer_seat(dealer);
    reset_auction();
    table.Create();
    table.script = std::move(script);
    table.RunComputers();
    box = new TBiddingDlg(&table);
    table.box = box;
    ASSERT_TRUE(box->Create());
    ASSERT_TRUE(pump_until([&] { return box->IsWindowVisible(); }, 3000));
    pump_for(200);
  }
  TempInstall install;
  Table table;
  TBiddingDlg* box = nullptr;
};

TEST_F(BiddingBoxTest, HumanMakesAWholeAuctionByClickAndByTyping) {
  // West 1S, North and East pass; South to call.
  Open(WEST, {0x13, P, P, P, P, X, P, P, P});
  EXPECT_TRUE(enabled(*box, IDC_DOUBLE));
  EXPECT_FALSE(enabled(*box, IDC_REDOUBLE));
  EXPECT_FALSE(enabled(*box, button_of(0x13)));
  EXPECT_TRUE(enabled(*box, button_of(0x14)));
  EXPECT_TRUE(enabled(*box, IDC_PASS));
  save_screen_shot(*box, "bidbox-after-1S.png", false);

  // One click shows the call in the field; the second makes it.
  ASSERT_TRUE(click_window(*box, button_of(0x14)));
  EXPECT_EQ(box->GetCall(), 0x14);
  EXPECT_TRUE(table.made.empty());
  pump_for(50);  // quick enough for the toolkit to see a double click
  ASSERT_TRUE(click_window(*box, button_of(0x14)));
  ASSERT_TRUE(pump_until([&] { return !table.made.empty(); }, 3000));
  EXPECT_EQ(table.made[0], 0x14);
  // West, North pass, East doubles: South's side may redouble now.
  pump_for(100);
  EXPECT_EQ(get_bidder(), SOUTH);
  EXPECT_TRUE(enabled(*box, IDC_REDOUBLE));
  EXPECT_FALSE(enabled(*box, IDC_DOUBLE));
  EXPECT_EQ(box->GetDlgItemText(IDC_CALL_TEXT), "");

  // Typed into the field, Enter makes it.
  box->CallText->SetFocus();
  pump_for(100);
  type_text("redouble", true);
  ASSERT_TRUE(pump_until([&] { return table.made.size() == 2; }, 3000));
  EXPECT_EQ(table.made[1], XX);
  EXPECT_TRUE(is_bidding_complete());
  save_screen_shot(*box, "bidbox-end.png", false);
  box->SetClosable(true);
  box->Destroy();
  delete box;
}

TEST_F(BiddingBoxTest, SecondConfirmationDoesNotReachTheNextBidder) {
  Open(SOUTH, {P, P, P});
  box->ProposeCall(0x11);
  box->SendMessage(WM_COMMAND, IDC_BOX_OK, 0);
  set_player_type(WEST, KIND_HUMAN, 'P');  // West would take a stray call
  box->SendMessage(WM_COMMAND, IDC_BOX_OK, 0);
  pump_for(200);
  EXPECT_EQ(table.received, 1);
  EXPECT_EQ(get_last_call_index(), 3);
  box->SetClosable(true);
  box->Destroy();
  delete box;
}

TEST_F(BiddingBoxTest, MiniBridgePhases) {
  set_game_mode(2);
  Open(SOUTH, {});
  EXPECT_EQ(box->BidButtons[6]->Code, points_to_call_code(1));
  EXPECT_EQ(box->GetDlgItemText(IDC_PASS), "0");
  EXPECT_FALSE(shown(*box, IDC_NON_STANDARD));
  box->CallText->SetText("12");
  EXPECT_EQ(box->GetCall(), 204);
  save_screen_shot(*box, "bidbox-mini-points.png", false);
  // Round two: contracts, of them only those Mini bridge offers.
  for (int i = 0; i < 4; i++) add_call(points_to_call_code(10) >> 4, points_to_call_code(10) & 15, 0);
  box->NextBidder();
  pump_for(100);
  for (int i = 0; i < 35; i++) {
    int c = box->BidButtons[i]->Code;
    EXPECT_EQ(shown(*box, IDC_BID_FIRST + i), is_mini_contract_call(c)) << c;
  }
  EXPECT_FALSE(shown(*box, IDC_PASS));
  save_screen_shot(*box, "bidbox-mini-contract.png", false);
  box->SetClosable(true);
  box->Destroy();
  delete box;
}

}  // namespace
