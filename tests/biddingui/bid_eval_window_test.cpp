// The bid evaluation dialog on screen, on the real bidding engine started
// from the compiled sample rules: what a call has shown, read without
// changing the engine, and the human's own explanation typed into the form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "game/call_grading.h"
#include "biddingui/bid_eval_dialog.h"
#include "biddingui/bid_list_fill.h"
#include "biddingui/call_grading_hooks.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "tests/biddingui/bidding_engine_fixture.h"
#include "tests/platform/step_driver.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "winkit/layout.h"

using namespace owl;

namespace {

// Searches the owner's children for a dialog that has a window and is visible, and gives null
// until then. The step scripts below poll it in their first step, so no later step touches a
// dialog that is still being built.
TBidEvalDlg* open_dialog(TWindow* owner) {
  for (TWindow* w : owner->Children())
    if (auto* d = dynamic_cast<TBidEvalDlg*>(w))
      if (d->IsWindow() && d->IsWindowVisible()) return d;
  return nullptr;
}

class BidEvalWindow : public BiddingEngineTest {
 protected:
  TWindow owner_{nullptr, "owner"};

  void SetUp() override {
    platform_init_for_tests();
    compute_screen_values();
    install_data_file("LIB/ENG/D11.xrc");
    // The data files go in before load_text_files runs further down.
    install_staged_file("LIB/STRINGS/ZT-S-E.INP");
    BiddingEngineTest::SetUp();
    call_grading_hooks = {check_user_bid, eval_bid};
    load_text_files();
    owner_.Attr.Style = WS_POPUP | WS_VISIBLE;
    owner_.Attr.W = owner_.Attr.H = 50;
    owner_.Create();
  }
};

TEST_F(BidEvalWindow, ShowsWhatACallHasShownAndLeavesTheEngineAsItWas) {
  call(bid(1, 3));  // South 1S
  call(7);          // West pass
  player_mem* meaning = nullptr;
  player_know* shown = nullptr;
  // North's view of South, the same pair and flag as given to the dialog below, so the expected
  // texts come from the record it shows.
  get_know_records(NORTH, SOUTH, false, &meaning, &shown);
  ASSERT_NE(nullptr, shown);
  // With no spade length shown, the comparison of field 210 below would prove nothing.
  ASSERT_GT(shown->suits[3].min_len, 0) << "the sample system's 1S shows no spades";
  // Taken after the calls and the lookup, so a difference at the end can only come from the
  // dialog's run.
  const engine_snapshot before = engine_snapshot::take();
  bid_eval_form seen{};
  std::string caption, ok_text;
  bool closed = false;
  StepDriver driver;
  // The script is handed over before the dialog opens, because open_bid_eval_dialog returns only
  // once the dialog is done. A step that returns false is tried again, one that returns true lets
  // the next one run.
  driver.Run({[&] { return open_dialog(&owner_) != nullptr; },
              [&] {
                TBidEvalDlg* d = open_dialog(&owner_);
                // Form, caption and button text are copied out here because the checks run after
                // the dialog has closed.
                d->ReadForm(&seen);
                caption = d->GetCaption();
                ok_text = d->GetDlgItemText(IDOK);
                save_screen_shot(*d, "bid_evaluation.png", false);
                return true;
              },
              [&] {
                // Posted, not sent: the step returns before the dialog handles OK and goes away.
                open_dialog(&owner_)->PostMessage(WM_COMMAND, IDOK, 0);
                closed = true;
                return true;
              }});
  open_bid_eval_dialog(&owner_, NORTH, SOUTH, false);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(before == engine_snapshot::take()) << "reading the records changed the engine";
  // The mirror record as North sees South: the spade length and the call.
  char spades[8];
  // Lengths are kept in tenths of a card and rounded to whole cards: 50 gives (50 + 5) / 10 = 5,
  // and 47 gives 5 too.
  snprintf(spades, sizeof spades, "%d", (shown->suits[3].min_len + 5) / 10);
  EXPECT_STREQ(spades, bid_eval_field(&seen, 210));
  EXPECT_STREQ(get_call_text(bid(1, 3), 'l'), bid_eval_field(&seen, IDC_BIDEVAL_CALL));
  // Trump values 0 to 3 are suits; anything above counts as strain 4, notrump.
  EXPECT_EQ(meaning->trump <= 3 ? meaning->trump : 4, seen.strain);
  EXPECT_NE(std::string::npos, caption.find(get_seat_name(SOUTH))) << caption;
  EXPECT_FALSE(ok_text.empty());
}

TEST_F(BidEvalWindow, TheHumansExplanationIsTypedIntoTheRecord) {
  call(bid(1, 4));  // South 1NT, the human's call
  // The record the explanation is typed into, as the core prepares it.
  ExtKnowHeader* header = get_ext_know_header();
  // Static storage is zeroed only once per process, so the memset clears the record again when the
  // test is repeated.
  static player_know user;
  memset(static_cast<void*>(&user), 0, sizeof user);
  *header = ExtKnowHeader{-1, 2, bid(1, 4), 0, 4, 0, 0, &user};
  const engine_snapshot before = engine_snapshot::take();
  // Unchanged: no difference to the standard explanation, nothing kept.
  StepDriver driver;
  driver.Run({[&] { return open_dialog(&owner_) != nullptr; },
              [&] {
                open_dialog(&owner_)->PostMessage(WM_COMMAND, IDOK, 0);
                return true;
              }});
  EXPECT_FALSE(edit_bidding_evaluation(&owner_, SOUTH, false));
  // Six spades typed in: different, kept.
  driver.Run({[&] { return open_dialog(&owner_) != nullptr; },
              [&] {
                TBidEvalDlg* d = open_dialog(&owner_);
                // The minimum length in the spade row: "6" is stored as 60 tenths. The points
                // "12.34" below become 123, the second decimal being dropped.
                d->SetDlgItemText(bid_eval_row(3) + 10, "6");
                d->SetDlgItemText(121, "12.34");
                save_screen_shot(*d, "bid_explanation.png", false);
                d->PostMessage(WM_COMMAND, IDOK, 0);
                return true;
              }});
  EXPECT_TRUE(edit_bidding_evaluation(&owner_, SOUTH, false));
  EXPECT_EQ(60, user.suits[3].min_len);
  EXPECT_EQ(123, user.dyn_points);
  // The snapshot predates both edits, so this covers the unchanged and the changed explanation.
  EXPECT_TRUE(before == engine_snapshot::take()) << "the explanation changed the engine";
  free_rel_items(&user.relations);
  // The header outlives this test, so it must not keep pointing at the test's record.
  header->record = nullptr;
}

}  // namespace
