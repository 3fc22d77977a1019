// The analysis windows at the main play window: a played deal replayed step
// by step from the control window, the judged calls and cards collected in
// the list (at most 40), the entries of the reviewed position marked, and
// the replay ended when the control window closes. The engines' judgements
// come from their stand-ins.
#include <string>

#include "biddingui/analysis_windows.h"
#include "game/game_driver.h"
#include "game/replay_steps.h"
#include "core/texts.h"
#include "tests/fakes/fake_journal.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/temp_install.h"
#include "tests/table/table_deal_fixture.h"

using namespace owl;

namespace {

ReplayStep step_of(int kind, int index) {
  ReplayStep s{};
  s.kind = (int16_t)kind;
  s.index = (int16_t)index;
  s.grade = 1;
  return s;
}

struct AnalysisWindows : TableDeal {
  void SetUp() override {
    TableDeal::SetUp();
    // The replay grades against the engines' stand-ins.
    use_fake_call_choice();
    use_fake_card_play();
    // The end of the play saves the match state: into a copy, not the staged tree.
    scratch.copy_staged("LIB");
    scratch.copy_staged("CONFIG");
    set_install_dir(scratch.dir().c_str());
    load_text_files();
    reset_replay_state();
    // The whole deal played: each seat its first legal card.
    for (int i = 0; i < 52; i++) {
      int card = pick_default_card(get_seat_to_play());
      play_card(card, false);
      if (i == 0) start_card_play();
      if (is_trick_complete()) close_trick();
      if (i < 51) advance_trick_turn(true);
    }
    end_play();
    ASSERT_EQ(GSTAT_OVER, get_gstat());
  }
  void TearDown() override {
    close_analysis_windows();
    reset_replay_state();
    TableDeal::TearDown();
  }
  TempInstall scratch;
  TAnalysControl* Open(std::initializer_list<int> seats) {
    open_analysis_control(frame);
    TAnalysControl* c = get_analysis_control();
    if (!c) return nullptr;
    owl::pump_until([&] { return c->IsWindowVisible(); }, 3000);
    for (int s = 0; s < 4; s++) c->ChildWithId(IDC_ANALYSIS_SEAT + s)->SendMessage(BM_SETCHECK, BF_UNCHECKED, 0);
    for (int s : seats) c->ChildWithId(IDC_ANALYSIS_SEAT + s)->SendMessage(BM_SETCHECK, BF_CHECKED, 0);
    return c;
  }
  // The rest of the replay without waiting for the timer.
  static void Finish(TAnalysControl* c) {
    for (int guard = 0; guard < 200 && is_replay_active(); guard++) c->RunAnalys(false);
  }
};

TEST_F(AnalysisWindows, TheReplayListsTheJudgedStepsOfTheChosenSeats) {
  TAnalysControl* c = Open({SOUTH});
  ASSERT_NE(nullptr, c);
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  // The timer paces the steps: the first judged one opens the list.
  ASSERT_TRUE(owl::pump_until([] { return get_analysis_list() != nullptr; }, 5000));
  EXPECT_TRUE(is_silent_replay());
  EXPECT_FALSE(c->ChildWithId(IDC_ANALYSIS_START)->IsWindowEnabled());
  Finish(c);
  owl::pump_for(100);
  TAnalysShow* list = get_analysis_list();
  ASSERT_NE(nullptr, list);
  // South's one call and the cards of South and dummy North before the
  // last trick (whose cards are not judged).
  EXPECT_EQ(25, list->Count);
  ASSERT_EQ(25, list->List->GetCount());
  for (int i = 1; i < 25; i++) {
    const ReplayStep* s = list->List->StepAt(i);
    EXPECT_EQ(REPLAY_CARD, s->kind);
    EXPECT_EQ(0, side_of(get_card_owner(s->value))) << get_card_text(s->value);
  }
  EXPECT_EQ(REPLAY_CALL, list->List->StepAt(0)->kind);
  EXPECT_EQ(GSTAT_OVER, get_gstat());
  EXPECT_TRUE(c->ChildWithId(IDC_ANALYSIS_START)->IsWindowEnabled());
  EXPECT_FALSE(c->ChildWithId(IDC_ANALYSIS_STOP)->IsWindowEnabled());
  save_screen_shot(*list, "analysis_list.png", false);
  // All four seats: more than 40 judged steps, 40 listed.
  c = Open({NORTH, EAST, SOUTH, WEST});
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  owl::pump_for(50);
  Finish(c);
  EXPECT_EQ(40, get_analysis_list()->List->GetCount());
}

TEST_F(AnalysisWindows, NothingToAnalyseSaysSoAndStartsNothing) {
  TAnalysControl* c = Open({});
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  owl::pump_for(50);
  EXPECT_FALSE(is_replay_active());
  EXPECT_EQ("Please choose at least one seat.", std::string(c->StatusText()));
  c->ChildWithId(IDC_ANALYSIS_SEAT + SOUTH)->SendMessage(BM_SETCHECK, BF_CHECKED, 0);
  for (int id : {IDC_ANALYSIS_CALLS, IDC_ANALYSIS_CARDS}) c->ChildWithId(id)->SendMessage(BM_SETCHECK, BF_UNCHECKED, 0);
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  owl::pump_for(50);
  EXPECT_FALSE(is_replay_active());
  EXPECT_EQ(std::string(get_text_by_id(252)), c->StatusText());
  owl::pump_for(100);
  save_screen_shot(*c, "analysis_control.png", false);
  EXPECT_EQ(nullptr, get_analysis_list());
}

TEST_F(AnalysisWindows, ClosingTheControlDuringTheReplayEndsIt) {
  TAnalysControl* c = Open({SOUTH});
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  ASSERT_TRUE(owl::pump_until([] { return get_analysis_list() != nullptr; }, 5000));
  ASSERT_TRUE(is_replay_active());
  c->PostMessage(WM_CLOSE, 0, 0);
  owl::pump_for(100);
  EXPECT_EQ(nullptr, get_analysis_control());
  EXPECT_FALSE(is_replay_active());
  EXPECT_FALSE(is_silent_replay());
  EXPECT_EQ(GSTAT_OVER, get_gstat());
  EXPECT_NE(nullptr, get_analysis_list()) << "the list stays until the user closes it";
}

TEST_F(AnalysisWindows, AGameThatLeftTheReplayIsNotReplayedInto) {
  TAnalysControl* c = Open({SOUTH});
  c->PostMessage(WM_COMMAND, IDC_ANALYSIS_START, 0);
  ASSERT_TRUE(owl::pump_until([] { return get_analysis_list() != nullptr; }, 5000));
  // As a new deal does: the silent replay ends, then the game windows close.
  end_silent_replay();
  int calls = get_last_call_index(), trick = get_trick_number(), status = get_gstat();
  close_analysis_windows();
  EXPECT_EQ(nullptr, get_analysis_control());
  EXPECT_EQ(calls, get_last_call_index());
  EXPECT_EQ(trick, get_trick_number());
  EXPECT_EQ(status, get_gstat());
}

TEST(AnalysisMarks, EntriesOfTheShownPosition) {
  struct Case {
    int kind, index, trick, step;
    bool match;
  } cases[] = {
      {REPLAY_CALL, 3, -1, 0, true},  {REPLAY_CALL, 3, 0, 0, true},   {REPLAY_CALL, 3, 0, 1, false},
      {REPLAY_CARD, 12, 3, 2, true},  {REPLAY_CARD, 14, 3, 2, true},  {REPLAY_CARD, 15, 3, 2, false},
      {REPLAY_CARD, 11, 3, 2, false}, {REPLAY_CARD, 15, 3, 7, true},  {REPLAY_CARD, 0, -1, 0, false},
      {REPLAY_CLAIM, 14, 3, 2, true}, {REPLAY_CLAIM, 15, 3, 2, false}, {9, 0, -1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, analysis_step_matches(step_of(c.kind, c.index), c.trick, c.step))
        << c.kind << " " << c.index << " " << c.trick << " " << c.step;
  EXPECT_EQ(1, analysis_text_lines(""));
  EXPECT_EQ(1, analysis_text_lines("one"));
  EXPECT_EQ(3, analysis_text_lines("a\nb\nc"));
  EXPECT_EQ(2, analysis_text_lines("a\nb\n"));
}

}  // namespace
