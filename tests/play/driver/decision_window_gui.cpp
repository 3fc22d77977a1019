// A computer's card decision in the window program's thread, with the
// program's progress hook: the windows repaint while the play driver analyses
// its deals, and Escape held cuts the decision short with the best card so
// far.
#include "core/window_hooks.h"
#include "game/engine_calls.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/ui_input.h"

namespace {

class PaintCounter : public owl::TWindow {
 public:
  PaintCounter() : TWindow(nullptr, "table") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 40;
    Attr.Y = 40;
    Attr.W = 200;
    Attr.H = 120;
  }
  void Paint(owl::TDC& dc, bool, owl::TRect&) override {
    paints++;
    dc.FillSolidRect(owl::TRect(10, 10, 60, 40), owl::TColor(0, 0, 255));
  }
  int paints = 0;
};

PaintCounter* table = nullptr;
int reports = 0;
int escape_at = 0;

class DecisionWindowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The real card play, the call choice stays a stand-in.
    reset_engine_calls();
    use_fake_call_choice();
    owl::platform_init_for_tests();
    // The repaint while the card play decides, as the program's wiring sets it.
    set_card_progress_hook(owl::RepaintDuringWork);
    const play_strength standard = {60, -1, -1, -1, 1, 0};
    for (int side = 0; side < 2; side++) set_play_strength(side, &standard, 'P');
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_HUMAN, 'I');
    bid_and_open({"P", "P", "1S", "P", "P", "P"});
    while (get_trick_number() < 2) play_one_card();
  }
  void TearDown() override {
    hold_escape(false);
    owl::pump_for(50);
    window_hooks.draw_progress_pane = nullptr;
    GameTest::TearDown();
  }
  // The card the seat on turn would play, with the progress display given.
  int propose(void (*pane)(int, int, int, bool)) {
    reports = 0;
    window_hooks.draw_progress_pane = pane;
    set_proposed_card(255);
    find_card(get_seat_to_play(), 1, 0);
    hold_escape(false);
    return get_proposed_card();
  }
};

TEST_F(DecisionWindowTest, WindowsRepaintAndEscapeCutsTheDecisionShort) {
  PaintCounter window;
  table = &window;
  ASSERT_TRUE(window.Create());
  ASSERT_TRUE(owl::pump_until([&] { return window.paints > 0; }, 3000));
  // The best card after three deals, asked for by the driver's own call.
  int best_so_far = propose([](int, int done, int, bool) {
    reports++;
    if (done == 3) cut_card_decision_short();
  });
  EXPECT_EQ(reports, 3);
  ASSERT_NE(best_so_far, 255);
  // The same decision in the program: the table is invalidated at every
  // deal and painted while the engine works; the user presses Escape at the
  // third deal.
  int painted = window.paints;
  escape_at = 3;
  int card = propose([](int, int done, int, bool) {
    reports++;
    table->Invalidate(true);
    if (done == escape_at) hold_escape(true);
  });
  EXPECT_EQ(reports, 3);
  EXPECT_GE(window.paints - painted, 2);
  EXPECT_EQ(card, best_so_far);
  table = nullptr;
}

}  // namespace
