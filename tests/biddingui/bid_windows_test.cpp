// The bid list, the simulation list and the call warning on screen, on the
// real bidding engine started from the compiled sample rules.
#include <gtest/gtest.h>

#include <string>

#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "game/call_grading.h"
#include "biddingui/bid_controls.h"
#include "biddingui/bid_info_window.h"
#include "biddingui/bid_list_box.h"
#include "biddingui/bid_list_window.h"
#include "biddingui/bid_warn_dialog.h"
#include "biddingui/bidding_box.h"
#include "biddingui/call_grading_hooks.h"
#include "biddingui/simul_list_box.h"
#include "biddingui/simul_list_window.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "tests/biddingui/bidding_engine_fixture.h"
#include "tests/platform/dialog_answerer.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "winkit/layout.h"

using namespace owl;

namespace {

const int PASS = 7;

// The owner of the box: takes the human's calls as the game controller does.
class Table : public TWindow {
 public:
  Table() : TWindow(nullptr, "table") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 20;
    Attr.Y = 20;
    Attr.W = 300;
    Attr.H = 200;
    OnCommand(CM_CALL_MADE, [this] { received++; });
  }
  int received = 0;
};

class BidWindowsTest : public BiddingEngineTest {
 protected:
  Table table_;

  void SetUp() override {
    platform_init_for_tests();
    compute_screen_values();
    for (const char* f : {"LIB/ENG/D35.xrc", "LIB/ENG/D38.xrc", "LIB/ENG/D66.xrc", "LIB/Z-BRIDGE/BIDBOX.xrc"})
      install_data_file(f);
    BiddingEngineTest::SetUp();
    call_grading_hooks = {check_user_bid, eval_bid};
    table_.Create();
  }
  void TearDown() override {
    close_bid_info_window();
    close_bid_list_window();
    close_simul_list_window();
    reset_pref_flags();
    BiddingEngineTest::TearDown();
  }
  // A call made as the game makes it, then shown in the bid information.
  static void call_shown(int code) {
    int seat = get_bidder();
    call(code);
    update_bid_info_window(seat);
  }
};

TEST_F(BidWindowsTest, TheBidListShowsEveryLegalCallWithItsMeaning) {
  show_bid_list_window(&table_);
  TBidListDlg* w = get_bid_list_window();
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->IsWindowVisible(); }, 3000));
  pump_for(300);
  ASSERT_EQ(21, w->List->GetCount());  // Pass, 1C .. 4NT
  EXPECT_EQ(PASS, w->List->Record(0)->call);
  EXPECT_EQ(bid(4, 4), w->List->Record(20)->call);
  int meant = 0;
  for (int i = 0; i < 21; i++) meant += has_bid_info_meaning(w->List->Record(i)) ? 1 : 0;
  EXPECT_GT(meant, 0) << "the sample system gives no call a meaning";
  save_screen_shot(*w, "bid_list.png", false);
  // A refill after an opponent's call lists what is legal then.
  add_call(1, 2, 0);  // South 1H ...
  add_call(2, 3, 0);  // ... West 2S; North to call
  show_bid_list_window(&table_);
  EXPECT_EQ(w, get_bid_list_window());
  EXPECT_EQ(PASS, w->List->Record(0)->call);
  EXPECT_EQ(5, w->List->Record(1)->call);  // Double
  close_bid_list_window();
  EXPECT_EQ(nullptr, get_bid_list_window());
}

TEST_F(BidWindowsTest, TheBidInformationWindowListsWhatEachCallShowed) {
  set_bid_info_parent(&table_);
  set_pref_flag(1, PF2_BIDINFO_ALL | PF2_BIDINFO_PASS_ALSO, true);
  // Each call interpreted by every seat as the game core has it, then shown.
  for (int code : {bid(1, 4), PASS, bid(2, 2), bid(3, 4)}) call_shown(code);
  TBidInfoDlg* w = get_bid_info_window();
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->IsWindowVisible(); }, 3000));
  pump_for(300);
  ASSERT_EQ(4, w->List->GetCount());
  EXPECT_EQ(bid(1, 4), w->List->Record(0)->call);
  EXPECT_EQ(SOUTH, w->List->Record(0)->seat);
  EXPECT_EQ(bid(3, 4), w->List->Record(3)->call);
  save_screen_shot(*w, "bid_info.png", false);
  close_bid_info_window();
  EXPECT_EQ(nullptr, get_bid_info_window());
}

TEST_F(BidWindowsTest, TheSimulationListBorrowsTheBoxAndGivesItBackWhenClosed) {
  TBiddingDlg* box = new TBiddingDlg(&table_);
  ASSERT_TRUE(box->Create());
  show_simul_list_window(&table_);
  TSimulListDlg* w = get_simul_list_window();
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->IsWindowVisible() && box->IsWindowVisible(); }, 3000));
  w->PostMessage(WM_COMMAND, IDC_SIMUL_ATTACH, 0);
  pump_for(100);
  ASSERT_EQ(w, box->CallTarget);
  // Two calls by typing, one of them twice: listed once; nothing reaches the game.
  for (const char* typed : {"1n", "1n", "pass"}) {
    box->CallText->SetText(typed);
    box->PostMessage(WM_COMMAND, IDC_BOX_OK, 0);
    pump_for(100);
  }
  EXPECT_EQ(0, table_.received);
  ASSERT_EQ(2, w->Candidates().count);
  ASSERT_EQ(2, w->List->GetCount());
  EXPECT_EQ(PASS, reinterpret_cast<const sim_candidate*>(w->List->GetItemData(0))->call);
  w->PostMessage(WM_COMMAND, IDC_SIMUL_RUN, 0);
  pump_for(300);
  EXPECT_EQ(nullptr, box->CallTarget);  // a run gives the box back
  EXPECT_EQ(-1, get_last_call_index());
  save_screen_shot(*w, "simulation_list.png", false);
  // Closed from outside while attached: the box calls for the game again.
  w->PostMessage(WM_COMMAND, IDC_SIMUL_ATTACH, 0);
  pump_for(100);
  ASSERT_EQ(w, box->CallTarget);
  close_simul_list_window();
  EXPECT_EQ(nullptr, box->CallTarget);
  box->CallText->SetText("pass");
  box->PostMessage(WM_COMMAND, IDC_BOX_OK, 0);
  pump_for(100);
  EXPECT_EQ(1, table_.received);
  box->SetClosable(true);
  box->Destroy();
  delete box;
}

TEST_F(BidWindowsTest, ADifferentCallIsWarnedAndTheRecommendedCallOffered) {
  set_pref_flag(1, PF2_WARN_DIFFERENT_BID, true);
  TBiddingDlg* box = new TBiddingDlg(&table_);
  ASSERT_TRUE(box->Create());
  ASSERT_TRUE(pump_until([&] { return box->IsWindowVisible(); }, 3000));
  // 7NT is never the engine's opening: the warning comes, and its third
  // button puts the engine's call into the field instead of making 7NT.
  DialogAnswerer answer;
  bool seen = false;
  answer.Answer<TBidWarn>(&table_, [&](TBidWarn& d) {
    seen = true;
    d.PostMessage(WM_COMMAND, IDC_BIDWARN_RECOMMENDED, 0);
  });
  box->CallText->SetText("7n");
  box->PostMessage(WM_COMMAND, IDC_BOX_OK, 0);
  ASSERT_TRUE(pump_until([&] { return seen; }, 5000));
  pump_for(200);
  EXPECT_EQ(0, table_.received);
  EXPECT_NE(bid(7, 4), box->GetCall());
  EXPECT_NE(255, box->GetCall());
  // Non-standard: no warning, the call goes.
  box->CallText->SetText("7n");
  box->ChildWithId(IDC_NON_STANDARD)->SendMessage(BM_SETCHECK, BF_CHECKED, 0);
  box->PostMessage(WM_COMMAND, IDC_BOX_OK, 0);
  pump_for(200);
  EXPECT_EQ(1, table_.received);
  box->SetClosable(true);
  box->Destroy();
  delete box;
}

}  // namespace
