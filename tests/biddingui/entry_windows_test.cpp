// The entry and evaluation windows at the main play window: a deal entered
// card by card in the hand entry and played with the tutor's comment on a
// poor card, the card entry windows of seats played at the real table, the
// comment dialog's buttons and the card evaluation text. Screenshots go to
// the shot folder.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "biddingui/bid_controls.h"
#include "biddingui/card_entry_window.h"
#include "biddingui/card_evaluation.h"
#include "biddingui/card_judgement.h"
#include "biddingui/hand_entry_dialog.h"
#include "biddingui/hand_eval_dialog.h"
#include "biddingui/play_warn_dialog.h"
#include "biddingui/tutor_comment.h"
#include "core/texts.h"
#include "platform/system.h"
#include "play/views.h"
#include "table/card_choice.h"
#include "tests/platform/step_driver.h"
#include "tests/platform/window_pictures.h"
#include "tests/table/table_deal_fixture.h"

namespace {

template <class D>
D* open_child(owl::TWindow* parent) {
  for (owl::TWindow* w : parent->Children())
    if (auto* d = dynamic_cast<D*>(w))
      if (d->IsWindow()) return d;
  return nullptr;
}

std::vector<std::string> box_texts;
int record_box(const char* text, const char*, UINT) {
  box_texts.push_back(text);
  return IDOK;
}

// A button pressed while a modal dialog runs its own loop: the command
// reaches the dialog as a click's does.
bool press(owl::TWindow& dialog, int id) { return dialog.PostMessage(WM_COMMAND, id, 0); }

// West's club ace loses a trick and a quarter; every other card is fine.
void judge_west_ace(int, int card, card_judgement* out) {
  bool poor = card == parse_card_text("CA");
  *out = card_judgement{poor, 700, poor ? 125 : 0, 0};
}

struct EntryWindows : TableDeal {
  void SetUp() override {
    TableDeal::SetUp();
    load_text_files();
    set_message_box_hook(record_box);
    box_texts.clear();
  }
  void TearDown() override {
    set_message_box_hook(nullptr);
    set_card_choice_check(nullptr);
    set_card_judge(nullptr);
    close_card_entry_windows();
    delete driver;
    TableDeal::TearDown();
  }
  StepDriver* driver = new StepDriver;
};

int pool_index(int card) { return card_suit(card) * 13 + card_rank(card); }

TEST_F(EntryWindows, DealEnteredCardByCardIsPlayedWithTheTutorsCommentOnAPoorCard) {
  // The table's deal, kept to be entered again; the table starts empty.
  int owner[52];
  for (int c = 0; c < 52; c++) owner[c] = get_card_owner(c);
  reset_auction();
  reset_cards(false, 255);
  set_gstat(GSTAT_DEAL_SHOWN);

  THandEnterDlg* dlg = nullptr;
  std::vector<std::function<bool()>> steps;
  steps.push_back([&] { return (dlg = open_child<THandEnterDlg>(frame)) != nullptr; });
  steps.push_back([&] { return press(*dlg, IDOK); });  // nothing entered yet
  for (int seat = 0; seat < 4; seat++) {
    steps.push_back([&, seat] { return press(*dlg, IDC_ENTER_SEAT + seat); });
    for (int c = 51; c >= 0; c--)
      if (owner[c] == seat) steps.push_back([&, c] { return press(*dlg, dlg->Pool[pool_index(c)]->GetId()); });
    if (seat == 0) {
      // A fourteenth card for the full hand stays in the pool.
      int extra = 0;
      while (owner[extra] == 0) extra++;
      steps.push_back([&, extra] { return press(*dlg, dlg->Pool[pool_index(extra)]->GetId()); });
      steps.push_back([&, extra] {
        EXPECT_EQ(dlg->Cards.pool[pool_index(extra)], extra);
        EXPECT_EQ(hand_entry_count(dlg->Cards, 0), 13);
        return true;
      });
    }
  }
  steps.push_back([&] {
    save_screen_shot(*dlg, "hand-entry.png", false);
    dlg->SetDlgItemText(IDC_ENTER_TITLE, "Entered by hand");
    return press(*dlg, IDOK);
  });
  driver->Run(steps);
  ASSERT_TRUE(run_hand_entry(frame, false));
  ASSERT_TRUE(driver->Done());
  ASSERT_EQ(box_texts.size(), 1u);
  EXPECT_NE(box_texts[0].find("----"), std::string::npos) << box_texts[0];
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_owner(c), owner[c]) << get_card_text(c);
  EXPECT_STREQ(get_deal_title(), "Entered by hand");

  // The same auction as before; West leads with the tutor's check on.
  set_gstat(GSTAT_AUCTION);
  for (const char* c : {"P", "P", "4S", "P", "P", "P"}) {
    int level, strain, alert;
    parse_call_text(c, false, &level, &strain, &alert);
    add_call(level, strain, alert);
  }
  set_gstat(GSTAT_LEAD_DUE);
  set_first_leader(WEST);
  advance_trick_turn(false);
  redraw_all_hands(HOOK_TRICK_CURRENT, false);
  set_pref_flag(1, PF2_WARN_WEAK_CARD, true);
  set_card_judge(judge_west_ace);
  set_card_choice_check(show_tutor_comment);
  TPlayWarn* warn = nullptr;
  driver->Run({[&] { return (warn = open_child<TPlayWarn>(play)) != nullptr; },
               [&] {
                 save_screen_shot(*warn, "tutor-comment.png", false);
                 return press(*warn, IDC_WARN_BACK);
               }});
  Click(WEST, "CA");
  Click(WEST, "CA");  // the second click plays: the comment takes it back
  EXPECT_TRUE(driver->Done());
  EXPECT_TRUE(laid.empty());
  EXPECT_EQ(play->SelectedCard, 255);
  Click(WEST, "CK");
  Click(WEST, "CK");
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(laid[0], card_of("CK"));
  Click(NORTH, "C3");
  Click(NORTH, "C3");
  EXPECT_EQ(laid.size(), 2u);
  rgb_picture table = screen_picture(*frame);
  if (table.width) table.SavePng(shot_dir() + "/entered-deal-played.png");
}

// The entry closed by the window manager is a cancel: the auction under way,
// the cards, the dealer and the vulnerability stay as they were.
TEST_F(EntryWindows, HandEntryClosedByTheWindowManagerLeavesTheGameAlone) {
  int owner[52];
  for (int c = 0; c < 52; c++) owner[c] = get_card_owner(c);
  reset_auction();
  set_gstat(GSTAT_AUCTION);
  add_call(1, 0, 0);
  int dealer = get_dealer(), vulnerability = get_vulnerability();
  THandEnterDlg* dlg = nullptr;
  driver->Run({[&] { return (dlg = open_child<THandEnterDlg>(frame)) != nullptr; },
               [&] { return dlg->PostMessage(WM_CLOSE, 0, 0); }});
  EXPECT_FALSE(run_hand_entry(frame, false));
  EXPECT_TRUE(driver->Done());
  EXPECT_EQ(get_gstat(), GSTAT_AUCTION);
  EXPECT_EQ(get_last_call_index(), 0);
  EXPECT_EQ(get_dealer(), dealer);
  EXPECT_EQ(get_vulnerability(), vulnerability);
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_owner(c), owner[c]) << get_card_text(c);
  EXPECT_TRUE(box_texts.empty());
}

// Card entry: East and West are played at a real table; East sees its own
// and West's cards as candidates.
TEST_F(EntryWindows, CardEntryWindowsOfSeatsAtTheRealTable) {
  set_player_type(EAST, KIND_EXTERN, 'I');
  set_player_type(WEST, KIND_EXTERN, 'I');
  open_card_entry_window(frame, WEST);
  TCardEnterDlg* west = card_entry_window(WEST);
  ASSERT_TRUE(west && west->IsWindow());
  EXPECT_FALSE(west->TextOnly);
  std::set<int> ids;
  for (int i = 0; i < 52; i++)
    if (west->Buttons[i]) {
      EXPECT_TRUE(ids.insert(west->ButtonIds[i]).second);
    }
  EXPECT_EQ(ids.size(), 26u);
  owl::pump_for(200);
  save_screen_shot(*west, "card-entry-west.png", false);
  // West leads the club ace through its window: typed, then OK.
  west->CardText->SetText("CA");
  west->PlayEnteredCard();
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_FALSE(west->Buttons[pool_index(card_of("CA"))]->IsWindowEnabled());
  // A second card before West's next turn only asks the game to go on.
  west->CardText->SetText("CK");
  west->PlayEnteredCard();
  EXPECT_EQ(laid.size(), 1u);

  // With the declarer at the real table too, East has 39 candidates (dummy's
  // cards are no candidates): text only, and the window closes itself after
  // its card.
  Click(NORTH, "C3");
  Click(NORTH, "C3");
  ASSERT_EQ(laid.size(), 2u);
  set_player_type(SOUTH, KIND_EXTERN, 'I');
  open_card_entry_window(frame, EAST);
  TCardEnterDlg* east = card_entry_window(EAST);
  ASSERT_TRUE(east && east->TextOnly);
  east->CardText->SetText("C4");
  east->PlayEnteredCard();
  ASSERT_EQ(laid.size(), 3u);
  EXPECT_FALSE(east->IsWindow());
  EXPECT_EQ(card_entry_window(EAST), east);  // deleted at the next opening
  open_card_entry_window(frame, WEST);
  EXPECT_EQ(card_entry_window(EAST), nullptr);
}

// Closing all windows while a card play from one of them is on the stack
// ends them at once and deletes them afterwards, once.
TEST_F(EntryWindows, WindowsClosedDuringTheirOwnPlayAreDeletedLater) {
  set_player_type(WEST, KIND_EXTERN, 'I');
  open_card_entry_window(frame, WEST);
  TCardEnterDlg* west = card_entry_window(WEST);
  ASSERT_TRUE(west);
  bool closed_inside = false;
  window_hooks.call_do_follow_play = [](int card) {
    follow(card);
    close_card_entry_windows();
  };
  west->CardText->SetText("CA");
  west->PlayEnteredCard();
  closed_inside = card_entry_window(WEST) == west && !west->IsWindow();
  EXPECT_TRUE(closed_inside);
  close_card_entry_windows();
  EXPECT_EQ(card_entry_window(WEST), nullptr);
  close_card_entry_windows();
}

// The comment dialog: a wrong lesson card hides OK; the hint button takes
// the card back and asks the game's window for a hint.
TEST_F(EntryWindows, CommentDialogButtons) {
  std::vector<int> posted;
  frame->OnCommand(501, [&] { posted.push_back(501); });
  tutor_comment wrong;
  ASSERT_TRUE(make_lesson_comment(CLASS_WRONG, 0, card_of("CA"), "Lead a small club.\nKeep the ace.", &wrong));
  EXPECT_FALSE(wrong.ok_allowed);
  TPlayWarn* warn = nullptr;
  bool ok_shown = true;
  driver->Run({[&] { return (warn = open_child<TPlayWarn>(frame)) != nullptr; },
               [&] {
                 ok_shown = warn->ChildWithId(IDOK)->IsWindowVisible();
                 save_screen_shot(*warn, "tutor-comment-wrong.png", false);
                 return press(*warn, IDC_WARN_HINT);
               }});
  EXPECT_TRUE(run_tutor_comment(frame, wrong));
  EXPECT_FALSE(ok_shown);
  owl::pump_for(100);
  EXPECT_EQ(posted, std::vector<int>{501});

  tutor_comment warning;
  ASSERT_TRUE(make_lesson_comment(CLASS_WARNING, 0, card_of("CA"), "A doubtful lead.", &warning));
  driver->Run({[&] { return (warn = open_child<TPlayWarn>(frame)) != nullptr; },
               [&] {
                 ok_shown = warn->ChildWithId(IDOK)->IsWindowVisible();
                 return press(*warn, IDOK);
               }});
  EXPECT_FALSE(run_tutor_comment(frame, warning));
  EXPECT_TRUE(ok_shown);
}

// The evaluation of West's playable cards: every card once, values from the
// engine's judgement, never beyond the buffer.
void judge_for_evaluation(int seat, int card, card_judgement* out) {
  if (card == parse_card_text("CQ"))
    *out = card_judgement{false, 250, 40, 0};
  else
    judge_west_ace(seat, card, out);
}

TEST_F(EntryWindows, CardEvaluationText) {
  set_card_judge(judge_for_evaluation);
  uint32_t preferences = get_pref_flags(1);
  int cheating = get_cheating_mode();
  char text[CARD_EVALUATION_SIZE];
  memset(text, 'x', sizeof text);
  format_card_evaluation(WEST, 2, text);
  std::string t(text);
  EXPECT_LT(t.size(), size_t(CARD_EVALUATION_SIZE));
  EXPECT_NE(t.find("\\sCA\\p05\\cr\\fwl\\fn\\cn\\p09 5.75\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\\sCK\\p05\\cg\\fwl\\fn\\cn\\p09 7.00\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\\sCQ\\p05\\fwl\\fn\\p09 2.10\n"), std::string::npos) << t;
  int lines = 0;
  for (char c : t) lines += c == '\n';
  EXPECT_EQ(lines, 2 + 13);
  EXPECT_EQ(get_pref_flags(1), preferences);
  EXPECT_EQ(get_cheating_mode(), cheating);
  // The meanings: the engine is asked with the wrong-defence warning on only.
  format_card_evaluation(WEST, 1, text);
  EXPECT_EQ(std::string(text).rfind(get_text_by_id(545), 0), 0u);
  EXPECT_EQ(get_pref_flags(1), preferences);
}



// The comment's texts: which classifications show OK, the lines of a lesson
// comment, and the engine's weak-card warning.
TEST_F(EntryWindows, TutorCommentTexts) {
  struct Case {
    int classification, default_classification;
    bool dialog, ok;
  } cases[] = {
      {CLASS_OK, 0, false, false},        {CLASS_OK2, 0, false, false},
      {CLASS_WARNING, 0, true, true},     {CLASS_WRONG, 3, true, false},
      {CLASS_NOT_LISTED, 3, true, true},  {CLASS_NOT_LISTED, 0, true, false},
  };
  int card = card_of("HK");
  for (const Case& k : cases) {
    tutor_comment c;
    EXPECT_EQ(make_lesson_comment(k.classification, k.default_classification, card, "x", &c), k.dialog)
        << k.classification;
    if (k.dialog) {
      EXPECT_EQ(c.ok_allowed, k.ok) << k.classification << " " << k.default_classification;
    }
  }
  // Three lines at most; a long line keeps 127 characters.
  tutor_comment c;
  std::string long_line(200, 'a');
  ASSERT_TRUE(make_lesson_comment(CLASS_WRONG, 0, card, ("one\n" + long_line + "\nthree\nfour").c_str(), &c));
  EXPECT_EQ(std::string(c.heading), std::string("Comment of the tutor to \\s") + get_strain_text(2)[0] + "K :");
  EXPECT_STREQ(c.lines[0], "one");
  EXPECT_EQ(std::string(c.lines[1]), long_line.substr(0, 127));
  EXPECT_STREQ(c.lines[2], "three");
  ASSERT_TRUE(make_lesson_comment(CLASS_WRONG, 0, card, nullptr, &c));
  EXPECT_STREQ(c.lines[0], "(probably a bad card)");
  EXPECT_EQ(std::string(c.heading).rfind("No comment of the tutor to ", 0), 0u);

  // The engine: a loss of 1.25 tricks reads "1.3"; nothing without the preference.
  card_judgement weak{true, 700, 125, 0};
  EXPECT_FALSE(make_engine_comment(0, weak, card, &c));
  ASSERT_TRUE(make_engine_comment(PF2_WARN_WEAK_CARD, weak, card, &c));
  EXPECT_TRUE(c.ok_allowed);
  char expected[128];
  snprintf(expected, sizeof expected, get_text_by_id(287), 1, 3);
  EXPECT_STREQ(c.lines[0], expected);
  EXPECT_NE(std::string(c.heading).find("Zentor Bridge"), std::string::npos) << c.heading;
}

// West's picture of East's hand: points rounded, lengths, and the cards
// still out with their chances; dummy's and West's own cards get none.
TEST_F(EntryWindows, HandEvaluationOfAHiddenHand) {
  init_play_assumptions(WEST, 0);
  pb_view* view = get_active_view();
  ASSERT_NE(view, nullptr);
  int slot = get_hidden_slot(WEST, EAST);
  view->summary[slot].hcp_min = 84;
  view->summary[slot].hcp_exp = 123;
  view->summary[slot].hcp_max = 95;
  pb_suit& hearts = view->hidden[slot][HEARTS];
  hearts.min_len = 2;
  hearts.exp_len = 35;
  hearts.max_len = 6;
  hearts.prob[8] = 77;  // the ten
  std::map<int, std::string> texts;
  THandEvalDlg* dlg = nullptr;
  driver->Run({[&] { return (dlg = open_child<THandEvalDlg>(frame)) != nullptr; },
               [&] {
                 for (int id : {112, 113, 114, 301, 302, 303, 345, 365, 341, 241})
                   texts[id] = dlg->GetDlgItemText(id);
                 save_screen_shot(*dlg, "hand-evaluation.png", false);
                 return press(*dlg, IDOK);
               }});
  open_hand_eval_dialog(frame, WEST, EAST);
  EXPECT_TRUE(driver->Done());
  EXPECT_EQ(texts[112], "8");
  EXPECT_EQ(texts[113], "12.3");
  EXPECT_EQ(texts[114], "10");
  EXPECT_EQ(texts[301], "2");
  EXPECT_EQ(texts[302], "3.5");
  EXPECT_EQ(texts[303], "6");
  EXPECT_EQ(texts[345], "10");  // the heart ten, held by East
  EXPECT_EQ(texts[365], "77");
  EXPECT_EQ(texts[341], "");    // the heart ace lies with dummy
  EXPECT_EQ(texts[241], "");
}

}  // namespace
