// The table view on a deal driven by the game core: the auction, the play
// with a trick half played and dummy down, and the finished deal, at three
// screen sizes; pictures are saved and their pixels checked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "game/deal_source.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/network_hooks.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "table/game_box.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/player_box.h"
#include "table/player_edit.h"
#include "table/table_window.h"
#include "core/match_table.h"
#include "game/deal_source.h"
#include "platform/dialog.h"
#include "tests/fakes/fake_journal.h"
#include "tests/platform/dialog_answerer.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/screenshots.h"
#include "tests/table/table_state.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

// The deal source the deal box numbers by, and the server's slot states.
int shown_deal_source = 0;
int get_deal_source(char*, int) { return shown_deal_source; }
int server_get_player_status(int seat) { return seat == EAST ? 2 : 1; }
owl::TModule* get_language_module() {
  static owl::TModule library(ZB_ROOT_DIR "/LIB/ENG");
  return &library;
}

namespace {

bool light(owl::TColor c) { return c.Red() > 200 && c.Green() > 200 && c.Blue() > 200; }
bool near(owl::TColor a, COLORREF b, int tol = 24) {
  owl::TColor o(b);
  return abs(a.Red() - o.Red()) <= tol && abs(a.Green() - o.Green()) <= tol && abs(a.Blue() - o.Blue()) <= tol;
}

// Share of the rectangle's pixels that pass the test.
template <class Test>
double share(const rgb_picture& p, owl::TRect r, Test test) {
  int hit = 0, all = 0;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, p.height); y++)
    for (int x = std::max(r.left, 0); x < std::min(r.right, p.width); x++, all++)
      if (test(p.At(x, y))) hit++;
  return all ? double(hit) / all : 0;
}

owl::TRect in_play_window(owl::TWindow* w) {
  owl::TPoint at = w->GetPosition();
  owl::TRect c = w->GetClientRect();
  return owl::TRect(at.x, at.y, at.x + c.Width(), at.y + c.Height());
}

// A deal with long and short suits (spades.hearts.diamonds.clubs by seat).
const char* const DEAL[4] = {"AKJ52.Q84.K93.73", "Q3.KJ72.AJ84.Q84", "T9876.A9.752.KJ2", "4.T653.QT6.AT965"};

void deal_cards() {
  for (int seat = 0; seat < 4; seat++) {
    int suit = SPADES;
    for (const char* p = DEAL[seat]; *p; p++) {
      if (*p == '.') {
        suit--;
        continue;
      }
      static const char RANKS[] = "23456789TJQKA";
      int rank = int(strchr(RANKS, *p) - RANKS);
      put_card_in_hand(seat, card_code(rank, suit), true);
    }
  }
  for (int s = 0; s < 4; s++) check_hand(s, true);
}

void call(const char* text) {
  int level, strain, alert;
  parse_call_text(text, false, &level, &strain, &alert);
  add_call(level, strain, alert);
}

void play_next_card() {
  bool first = get_trick_number() == 0 && get_trick_position() == 0;
  play_card(pick_default_card(get_seat_to_play()), true);
  if (first) {
    set_gstat(GSTAT_PLAY);
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
  }
  if (is_trick_complete()) close_trick();
  if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(true);
}

struct TableView : ::testing::Test {
  void SetUp() override {
    reset_table_test_state();
    use_fake_network();
    network_hooks.server_player_status = server_get_player_status;
    for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'I');
    set_dealer_seat(NORTH);
    set_vulnerability(2);
    reset_auction();
    deal_cards();
    set_deal_title("Board 7", false);
  }
  void TearDown() override {
    delete frame;
    reset_window_hooks();
  }

  void OpenTable(int w, int h) {
    desktop_values d = measure_desktop();
    d.screen_w = w;
    d.screen_h = h;
    compute_screen_values_from(d);
    edit_screen_layout().main_frame_rect = frame_rect{0, 0, w, h - 60};
    frame = new owl::TFrameWindow(nullptr, "Table");
    play = create_main_play_window(frame);
    frame->Attr.W = play->StartWidth + 20;
    frame->Attr.H = play->StartHeight + 40;
    ASSERT_TRUE(frame->Create());
    frame->Show(SW_SHOWNORMAL);
    fill_table_window_hooks();
    set_gstat(GSTAT_DEAL_SHOWN);
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
    relayout_main_hands();
    refresh_main_boxes();
    owl::pump_for(100);
  }

  rgb_picture Shot(const std::string& name) {
    owl::pump_for(150);
    rgb_picture p = back_buffer_picture(*play);
    EXPECT_TRUE(p.SavePng(shot_dir() + "/" + name + ".png"));
    return p;
  }

  // Light card faces cover much of a shown hand's window.
  void ExpectCardsShown(const rgb_picture& p, int seat) {
    owl::TRect r = in_play_window(get_hand_window(seat));
    EXPECT_GT(share(p, r, light), 0.25) << "seat " << seat;
  }

  void Auction() {
    set_gstat(GSTAT_AUCTION);
    get_main_table()->DrawNewBid(-1);
    for (const char* c : {"P", "P", "1S", "P", "2S", "P"}) call(c);
  }
  void FinishAuction() {
    for (const char* c : {"4S", "P", "P", "P"}) call(c);
    update_known_hands();
    set_gstat(GSTAT_LEAD_DUE);
    set_first_leader(next_seat(get_declarer()));
    advance_trick_turn(false);
    refresh_main_contract_box();
    get_main_table()->UpdateResultText();
    arrange_main_trump_first();
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
  }

  owl::TFrameWindow* frame = nullptr;
  TPlayWindow* play = nullptr;
};

const struct {
  int w, h;
  const char* name;
} SIZES[] = {{800, 600, "800x600"}, {1280, 1024, "1280x1024"}, {1920, 1080, "1920x1080"}};

class TableViewAtSize : public TableView, public ::testing::WithParamInterface<int> {};

TEST_P(TableViewAtSize, AuctionPlayAndResult) {
  const auto& size = SIZES[GetParam()];
  OpenTable(size.w, size.h);
  TTable* table = get_main_table();
  const card_size& c = main_card_size();

  // The auction: South (human) to call after six calls shows a question mark.
  Auction();
  table->ShowTurnMark(get_bidder(), false);
  rgb_picture bid = Shot(std::string("table-auction-") + size.name);
  ExpectCardsShown(bid, SOUTH);
  owl::TRect t = in_play_window(table);
  owl::TRect cell;
  ASSERT_TRUE(table->CallCellRect(2, 0, cell));
  cell.Offset(t.left, t.top);
  EXPECT_GT(share(bid, cell, [](owl::TColor x) { return near(x, get_named_color(BG_TABLE_BID)); }), 0.4);
  EXPECT_EQ(table->turn_seat, SOUTH);
  // The hidden hands show card backs, not faces, in their windows.
  EXPECT_LT(share(bid, in_play_window(get_hand_window(EAST)), light), 0.25);

  // The play: West leads, North (dummy) follows; dummy is down.
  FinishAuction();
  play_next_card();
  play_next_card();
  enter_play_state();
  for (int s = 0; s < 4; s++) {
    int card = get_current_trick_card(s);
    table->SetTrickCard(s, is_card_code(card) ? card : 255, false);
  }
  set_main_result_trick(255);
  table->ShowTurnMark(get_seat_to_play(), false);
  rgb_picture mid = Shot(std::string("table-play-") + size.name);
  ExpectCardsShown(mid, NORTH);
  ExpectCardsShown(mid, SOUTH);
  for (int s : {WEST, NORTH}) {
    owl::TRect place = table->TrickPlaceRect(s);
    place.Offset(t.left, t.top);
    EXPECT_GT(share(mid, place, light), 0.4) << "trick card of seat " << s;
  }
  owl::TRect empty = table->TrickPlaceRect(SOUTH);
  empty.Offset(t.left, t.top);
  EXPECT_LT(share(mid, empty, light), 0.05);
  EXPECT_EQ(get_hand_window(NORTH)->CardCount(), 12);

  // The end: every card played, the result box in the middle of the table.
  for (int k = 2; k < 52; k++) play_next_card();
  set_gstat(GSTAT_OVER);
  table->ClearTrickCards();
  redraw_all_hands(255, false);
  set_main_result_trick(255);
  refresh_main_result();
  table->EndDealRefresh();
  rgb_picture end = Shot(std::string("table-result-") + size.name);
  ASSERT_GT(table->box_lines, 1);
  owl::TRect box(t.left + t.Width() / 2 - 10, t.top + table->box_top, t.left + t.Width() / 2 + 10,
                 t.top + table->box_top + table->box_lines * table->row_height);
  EXPECT_GT(share(end, box, [](owl::TColor x) { return near(x, get_named_color(BG_TABLE_BID)); }), 0.3);
  EXPECT_EQ(table->turn_seat, 255);
  (void)c;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableViewAtSize, ::testing::Values(0, 1, 2));

}  // namespace

namespace {

// The hands without the arc: a hand's strip is a plain rectangle.
struct HandRepaints : TableView {
  void SetUp() override {
    TableView::SetUp();
    set_pref_flag(0, PF_DISPLAY_NS_HANDS_AS_ARC, false);
    OpenTable(1280, 1024);
    owl::pump_for(50);
    set_hand_repaint_recorder(&repaints);
  }
  void TearDown() override {
    set_hand_repaint_recorder(nullptr);
    TableView::TearDown();
  }
  std::vector<card_entry> Row(TPlayer* h, int suit) { return std::vector<card_entry>(h->rows[suit], h->rows[suit] + 13); }
  // Where the repaints of one update went, and whether all came at once.
  owl::TRect Bounds() const {
    rect_region r;
    for (const hand_repaint& p : repaints) r.add(p.rect);
    return r.bounds();
  }
  bool AllNow() const {
    for (const hand_repaint& p : repaints)
      if (!p.now) return false;
    return !repaints.empty();
  }
  std::vector<hand_repaint> repaints;
};

TEST_F(HandRepaints, MarkChangesAndPlayedCards) {
  TPlayer* h = get_hand_window(SOUTH);
  ASSERT_EQ(h->GetSuitLength(SPADES), 5);
  // Four suits of thirteen cards, printed: 13 steps and four whole cards.
  EXPECT_EQ(h->GetTotalRowWidth(true), 13 * print_card_layout().step_ns + 4 * print_card_size().card_width);
  EXPECT_EQ(h->GetMaxRowWidth(true), 5 * print_card_layout().step_ns + print_card_size().card_width);
  int S = layout_main().card_step_ns, x = h->face_up_places[SPADES].x;
  // One changed mark: from the last card on, and that card's visible part.
  std::vector<card_entry> row = Row(h, SPADES);
  row[1].mark = 2;
  h->UpdateSuit(SPADES, row.data(), true);
  ASSERT_GE(repaints.size(), 2u);
  EXPECT_EQ(repaints[0].rect.left, x + 4 * S);
  EXPECT_TRUE(repaints[0].now && repaints[0].erase);
  EXPECT_EQ(repaints[1].rect.left, x + S);
  EXPECT_EQ(repaints[1].rect.right, x + 2 * S);
  EXPECT_FALSE(repaints[1].erase);
  // Two changed marks: the whole row (and the margin left of it), later.
  repaints.clear();
  row[1].mark = 0;
  row[3].mark = 1;
  h->UpdateSuit(SPADES, row.data(), true);
  ASSERT_FALSE(repaints.empty());
  EXPECT_EQ(repaints[0].rect.left, x);
  EXPECT_FALSE(repaints[0].now);
  // The third card of five played: from its place to the strip's end, at once.
  repaints.clear();
  row.erase(row.begin() + 2);
  row.push_back(card_entry{255, 0});
  h->UpdateSuit(SPADES, row.data(), true);
  EXPECT_EQ(Bounds().left, x + 2 * S);
  EXPECT_EQ(Bounds().right, h->face_up_places[h->GetRowSuit(2)].x);
  EXPECT_TRUE(AllNow());
  owl::TPoint p(-7, -7);
  EXPECT_FALSE(h->GetCardScreenPos(255, p));
  EXPECT_EQ(p, owl::TPoint(-7, -7));
  EXPECT_FALSE(h->GetCardScreenPos(card_code(12, CLUBS), p));  // North holds it
  EXPECT_EQ(p, client_to_screen(*h, owl::TPoint(0, 0)));
}

TEST_F(HandRepaints, HiddenHandsRepaintOneBackGroup) {
  // East (right) and West (left) hidden: 13 -> 12 repaints group 0, the
  // top line at the right, the bottom line at the left.
  for (int seat : {EAST, WEST}) {
    TPlayer* h = get_hand_window(seat);
    repaints.clear();
    std::vector<card_entry> row = Row(h, SPADES);
    row.erase(row.begin());
    row.push_back(card_entry{255, 0});
    h->UpdateSuit(SPADES, row.data(), true);
    EXPECT_EQ(Bounds().top, seat == EAST ? 0 : 3 * layout_main().spacing_ew) << seat;
    EXPECT_TRUE(AllNow());
  }
  owl::TPoint from;
  EXPECT_TRUE(get_hand_window(EAST)->GetCardScreenPos(card_code(0, CLUBS), from));  // its outermost back
  // North (top) hidden: 13 -> 12 group 0 (right), 12 -> 11 group 3 (left).
  TPlayer* n = get_hand_window(NORTH);
  int middle = n->hand_rect.Width() / 2;
  for (int k = 0; k < 2; k++) {
    repaints.clear();
    std::vector<card_entry> row = Row(n, SPADES);
    row.erase(row.begin());
    row.push_back(card_entry{255, 0});
    n->UpdateSuit(SPADES, row.data(), true);
    if (k == 0)
      EXPECT_GT(Bounds().left, middle);
    else
      EXPECT_LT(Bounds().right, middle);
  }
}

// Pixels of the window's picture, as its updates drew it, that differ from
// a fresh paint of the whole window (0: no leftover); the pair is saved under
// the name when they differ.
int leftover_pixels(owl::TWindow& w, const std::string& name) {
  w.UpdateWindow();
  rgb_picture drawn = back_buffer_picture(w);
  w.Invalidate(true);
  w.UpdateWindow();
  rgb_picture fresh = back_buffer_picture(w);
  int differ = 0;
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) differ += drawn.At(x, y) != fresh.At(x, y);
  if (differ) {
    drawn.SavePng(shot_dir() + "/" + name + "-drawn.png");
    fresh.SavePng(shot_dir() + "/" + name + "-fresh.png");
  }
  return differ;
}

// A hand's picture after each card leaves it, updated piece by piece, is the
// picture a fresh paint draws: hidden hands (backs in groups) and shown ones,
// from the deal's first card on.
void expect_each_card_leaves_a_fresh_picture(const char* what) {
  set_pref_flag(0, PF_DISPLAY_INV_CARDS, true);
  for (int seat : {NORTH, EAST, SOUTH, WEST}) {
    TPlayer* h = get_hand_window(seat);
    for (uint8_t& f : h->face_down_fresh) f = 1;  // as the window was made: no suit updated yet
    for (int left = h->CardCount(); left > 0; left--) {
      int suit = (left + seat) % 4;
      while (h->GetSuitLength(suit) == 0) suit = (suit + 1) % 4;
      std::vector<card_entry> row(h->rows[suit], h->rows[suit] + 13);
      row.erase(row.begin() + (left % h->GetSuitLength(suit)));
      row.push_back(card_entry{255, 0});
      h->UpdateSuit(suit, row.data(), true);
      std::string name = std::string("hand-") + what + "-" + std::to_string(seat) + "-" + std::to_string(left - 1);
      EXPECT_EQ(leftover_pixels(*h, name), 0) << what << ", seat " << seat << ", " << left - 1 << " cards left";
    }
  }
}

TEST_F(HandRepaints, EachCardLeavesThePictureAFreshPaintDraws) { expect_each_card_leaves_a_fresh_picture("flat"); }

// On the arc where the screen gives one, at a small, a middle and a large screen.
TEST_P(TableViewAtSize, EachCardLeavesThePictureAFreshPaintDraws) {
  OpenTable(SIZES[GetParam()].w, SIZES[GetParam()].h);
  expect_each_card_leaves_a_fresh_picture(SIZES[GetParam()].name);
}

TEST_F(TableView, TurnMarkAndWinningCard) {
  OpenTable(800, 600);
  TTable* t = get_main_table();
  set_gstat(GSTAT_AUCTION);
  t->ShowTurnMark(EAST, false);  // a computer seat gets no mark
  EXPECT_EQ(t->turn_seat, 255);
  t->ShowTurnMark(SOUTH, false);
  EXPECT_EQ(t->turn_seat, SOUTH);
  t->ShowTurnMark(EAST, false);  // the human's mark goes
  EXPECT_EQ(t->turn_seat, 255);
  t->ShowTurnMark(SOUTH, false);
  t->ShowTurnMark(255, false);  // kept
  EXPECT_EQ(t->turn_seat, SOUTH);
  t->ShowTurnMark(255, true);  // removed
  EXPECT_EQ(t->turn_seat, 255);
  set_gstat(GSTAT_OVER);
  t->ShowTurnMark(EAST, false);  // after the deal every seat
  EXPECT_EQ(t->turn_seat, EAST);

  set_gstat(GSTAT_PLAY);
  t->SetTrickCard(WEST, card_code(12, CLUBS), true);
  t->SetTrickCard(NORTH, card_code(1, CLUBS), false);
  EXPECT_EQ(t->trick_card[WEST].winning, 1);
  t->SetTrickCard(EAST, card_code(0, SPADES), true);
  EXPECT_EQ(t->trick_card[WEST].winning, 0);
  EXPECT_EQ(t->trick_card[EAST].winning, 1);
  t->SetTrickCard(4, 0, true);  // no such seat
  owl::TPoint p;
  t->GetTrickScreenPoint(255, p);
  EXPECT_EQ(p, client_to_screen(*t, owl::TPoint(0, 0)));
}

TEST_F(TableView, AlertMarksAndPresetContract) {
  set_pref_flag(0, PF_SHOW_ALERT, true);
  set_pref_flag(0, PF_SHOW_SELF_ALERT, false);
  set_player_type(NORTH, KIND_HUMAN, 'I');
  OpenTable(1280, 1024);
  TTable* t = get_main_table();
  set_gstat(GSTAT_AUCTION);
  add_call(1, CLUBS, 1);    // North, alerted; partner South human: hidden
  add_call(1, HEARTS, 1);   // East, alerted; partner West computer: shown
  add_call(0, STRAIN_PASS, 0);
  EXPECT_EQ(t->AlertMark(0), ' ');
  EXPECT_EQ(t->AlertMark(1), '~');
  EXPECT_EQ(t->AlertMark(2), ' ');
  t->review_active = 1;
  EXPECT_EQ(t->AlertMark(0), '~');
  t->review_active = 0;
  set_pref_flag(0, PF_SHOW_SELF_ALERT, true);
  EXPECT_EQ(t->AlertMark(0), '~');

  // A contract without calls: the preset text under the heading.
  reset_auction();
  set_declarer(SOUTH);
  set_contract_level(3);
  set_contract_strain(NOTRUMP);
  t->Invalidate(true);
  owl::pump_for(100);
  rgb_picture pic = back_buffer_picture(*t);
  owl::TRect line(t->column_x[0], t->heading_top + 2 * char_height(), t->column_x[3],
                  t->heading_top + 3 * char_height());
  EXPECT_GT(share(pic, line, [](owl::TColor c) { return c.Red() < 60 && c.Green() < 60 && c.Blue() < 60; }), 0.03);
}

TEST_F(TableView, PlayerLabelsAndDealBox) {
  OpenTable(800, 600);
  TPlayWindow* w = get_main_play_window();
  std::string label;
  EXPECT_EQ(w->PlayerBox[NORTH]->BuildLabel(label, NORTH), 2);
  EXPECT_EQ(label, "N: Zentor");
  EXPECT_EQ(w->PlayerBox[SOUTH]->BuildLabel(label, SOUTH), 0);
  EXPECT_EQ(label, "South");
  set_player_name(EAST, "Anna", 'U');
  w->PlayerBox[EAST]->BuildLabel(label, EAST);
  EXPECT_EQ(label, "E: Anna");
  set_player_name(EAST, "", 'U');
  set_declarer(SOUTH);
  set_gstat(GSTAT_LEAD_DUE);
  w->PlayerBox[NORTH]->BuildLabel(label, NORTH);  // no arc on this screen: the dummy's word
  EXPECT_EQ(label, "N: Dummy");

  set_gstat(GSTAT_DEAL_SHOWN);
  set_comparison(1, 'I');
  set_comparison_params(0, 8);
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 1 / 8");
  EXPECT_STREQ(w->GameBox->line2, "Board 7");
  set_deal_title("241215-A-07", false);
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line2, "241215-A");
  EXPECT_STREQ(w->GameBox->line1, "Var: 07");
}


TEST_F(TableView, RemoteSeatPicturesAndNameEdit) {
  OpenTable(1280, 1024);
  TPlayWindow* w = get_main_play_window();
  std::string label;
  set_player_type(EAST, KIND_EXTERN, 'I');
  set_player_type(WEST, KIND_EXTERN, 'I');
  EXPECT_EQ(w->PlayerBox[EAST]->BuildLabel(label, EAST), 4);
  set_net_server(1);  // as the server: East's slot is connected, West's is not
  EXPECT_EQ(w->PlayerBox[EAST]->BuildLabel(label, EAST), 6);
  EXPECT_EQ(w->PlayerBox[WEST]->BuildLabel(label, WEST), 4);
  set_net_server(0);

  // A computer seat cannot be renamed; a person's seat gets the dialog over
  // its box, and OK stores the name (cut to 23 characters).
  set_player_type(WEST, KIND_HUMAN, 'I');
  w->PlayerBox[NORTH]->EvLButtonUp(0, owl::TPoint(1, 1));
  EXPECT_FALSE(is_player_name_set(NORTH));
  DialogAnswerer answerer;
  TPlayerBox* box = w->PlayerBox[WEST];
  owl::TRect box_at = box->GetWindowRect(), at;
  std::string shown;
  answerer.Answer<TPlayerEdit>(box, [&](TPlayerEdit& d) {
    at = d.GetWindowRect();
    shown = d.GetDlgItemText(IDC_PE_NAME);
    d.SetDlgItemText(IDC_PE_NAME, "Bernadette-Marie Lindqvist");
    d.CmOk();
  });
  box->EvLButtonUp(0, owl::TPoint(1, 1));
  EXPECT_EQ(shown, "West");
  EXPECT_NEAR(at.left, box_at.left, 2);
  EXPECT_NEAR(at.top, box_at.top, 2);
  EXPECT_STREQ(get_player_name(WEST, false), "Bernadette-Marie Lindqv");
  box->BuildLabel(label, WEST);
  EXPECT_EQ(label, "W: Bernadette-Marie Lindqv");
}

TEST_F(TableView, DealBoxNumbersBySourceAndTeamLineOfEitherRoom) {
  OpenTable(1280, 1024);
  TPlayWindow* w = get_main_play_window();
  set_comparison(1, 'I');
  set_comparison_params(0, 8);
  MatchTable* m = make_match_table();
  m->board_count = 2;
  auto enter = [](MatchResult& r, int number) {
    r.contract = "S 4 S 0 10";
    r.number = int16_t(number);
  };
  m->boards[0].key = "Board 1";
  enter(m->boards[0].result[0], 1);
  m->boards[1].key = "Board 2";
  enter(m->boards[1].result[0], 2);
  m->boards[1].result[0].points_ew = 3;
  enter(m->boards[1].result[1], 3);
  m->result_counter = 3;

  // Replaying a score table counts the boards played a second time.
  shown_deal_source = DSRC_SCORE_TABLE;
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 2 / 2");
  shown_deal_source = DSRC_GENERATOR;
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 3 / 8");

  // The current deal was the board's second room: the line shows its IMPs
  // and the button the first room.
  set_scoring_kind(SCORING_IMP, 'P');
  m->boards[1].result[1].points_ns = 5;
  set_gstat(GSTAT_OVER);
  get_main_table()->UpdateResultText();
  EXPECT_EQ(get_main_table()->result_kind, 2);
  EXPECT_NE(std::string(get_main_table()->match_line).find("+5"), std::string::npos);
  m->result_counter = 2;  // the first room, the second not played yet: no line
  m->boards[1].result[1] = MatchResult{};
  get_main_table()->UpdateResultText();
  EXPECT_EQ(get_main_table()->result_kind, 0);
  EXPECT_STREQ(get_main_table()->match_line, "");
  free_match_table();
  // A deal file numbers by the deal's place in the file, also without a
  // comparison.
  shown_deal_source = DSRC_FILE;
  set_deal_file_place(2, 10);
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 2 / 10");
  set_comparison(2, 'I');
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 2 / 10");
  set_comparison(1, 'I');
  // A matchpoint deal file numbers by the deal's board.
  set_scoring_kind(SCORING_MP, 'P');
  set_deal_board_word(5);
  w->GameBox->UpdateBox();
  EXPECT_STREQ(w->GameBox->line1, " 5 / 8");
}

}  // namespace

namespace {

std::vector<int> sleeps;

// A vertical hand given whole suits (counts by suit, highest ranks first).
void give_hand(TPlayer* h, const int counts[4]) {
  for (int suit = 0; suit < 4; suit++) {
    card_entry row[13];
    for (int i = 0; i < 13; i++) row[i] = card_entry{int16_t(i < counts[suit] ? card_code(12 - i, suit) : 255), 0};
    h->UpdateSuit(suit, row, false);
  }
  h->LayoutHand(0);
}

TEST_F(TableView, LongSuitsOfAVerticalHandWrap) {
  OpenTable(1280, 1024);
  TPlayer* e = get_hand_window(EAST);
  int L = layout_main().spacing_ew, step = layout_main().card_step_ew;
  // 7-3-3-0 (spades long, clubs void): the clubs line comes under the spades
  // line and carries spades' seventh card at x = 0; six spades stay.
  const int seven[4] = {0, 3, 3, 7};
  give_hand(e, seven);
  EXPECT_EQ(e->split_suit, SPADES);
  EXPECT_EQ(e->face_up_places[SPADES].last, 5);
  EXPECT_EQ(e->face_up_places[CLUBS].y, e->face_up_places[SPADES].y + L);
  EXPECT_EQ(e->overflow_place.y, e->face_up_places[CLUBS].y);
  EXPECT_EQ(e->overflow_place.x, 0);
  EXPECT_EQ(e->overflow_place.first, 6);
  // 7-2-2-2 without a void: the seventh card goes after the next line's two.
  const int no_void[4] = {2, 2, 2, 7};
  give_hand(e, no_void);
  EXPECT_EQ(e->overflow_place.y, e->face_up_places[SPADES].y + L);
  EXPECT_EQ(e->overflow_place.x, 6 * step);
  // Thirteen clubs (the bottom line): clubs move up a line, six stay on it
  // and seven go to the line below.
  const int thirteen[4] = {13, 0, 0, 0};
  give_hand(e, thirteen);
  EXPECT_EQ(e->split_suit, CLUBS);
  EXPECT_EQ(e->face_up_places[CLUBS].y, 2 * L);
  EXPECT_EQ(e->overflow_place.y, 3 * L);
  EXPECT_EQ(e->GetSuitLength(CLUBS) - e->overflow_place.first, 7);
  // Without a long suit nothing wraps.
  const int even[4] = {4, 3, 3, 3};
  give_hand(e, even);
  EXPECT_EQ(e->split_suit, 255);
}

// A shown East whose spades grow from six to seven cards and back (the review
// stepping back and forth): the lines move, and the picture is the one a
// fresh paint draws each time.
TEST_F(TableView, AWrappingSuitRepaintsTheMovedLines) {
  OpenTable(1280, 1024);
  set_seat_view(EAST, VIEW_UP);
  TPlayer* e = get_hand_window(EAST);
  const int six[4] = {0, 3, 4, 6};
  give_hand(e, six);
  e->Invalidate(true);
  e->UpdateWindow();
  for (int n : {7, 6, 7, 6}) {
    card_entry row[13];
    for (int i = 0; i < 13; i++) row[i] = card_entry{int16_t(i < n ? card_code(12 - i, SPADES) : 255), 0};
    e->UpdateSuit(SPADES, row, true);
    EXPECT_EQ(leftover_pixels(*e, "east-spades-" + std::to_string(n)), 0) << n << " spades";
    EXPECT_EQ(e->split_suit, n > 6 ? SPADES : 255);
  }
}

// West shown, the last of four diamonds marked and then played (as the
// review shows a card): the part of it beside the three clubs of the line
// below goes with it.
TEST_F(TableView, ThePlayedLastCardOfALineLeavesNoPieceBesideTheLineBelow) {
  OpenTable(1280, 1024);
  set_seat_view(WEST, VIEW_UP);
  TPlayer* w = get_hand_window(WEST);
  const int hand[4] = {3, 4, 2, 4};
  give_hand(w, hand);
  w->Invalidate(true);
  w->UpdateWindow();
  for (bool played : {false, true}) {
    card_entry row[13];
    memcpy(row, w->rows[DIAMONDS], sizeof row);
    if (played)
      row[3] = card_entry{255, 0};
    else
      row[3].mark = 1;
    w->UpdateSuit(DIAMONDS, row, true);
    EXPECT_EQ(leftover_pixels(*w, played ? "west-played" : "west-marked"), 0) << (played ? "played" : "marked");
  }
}

// The review stepping back and forth through the play: each suit played
// out card by card down to a void, each card put back marked (the trick it
// goes to is shown) and taken again; after every step the hand's picture is
// the one a fresh paint draws. Vertical hands without a long suit, with one
// wrapped onto a void's line and one wrapped beside a suit; a horizontal hand.
TEST_F(TableView, ReviewStepsPutCardsBackAndTakeThemAgain) {
  const struct {
    int seat, shape[4];
  } CASES[] = {{WEST, {3, 4, 2, 4}}, {WEST, {0, 3, 3, 7}}, {EAST, {2, 2, 2, 7}}, {EAST, {1, 1, 4, 7}},
               {NORTH, {3, 4, 2, 4}}};
  OpenTable(1280, 1024);
  for (int seat = 0; seat < 4; seat++) set_seat_view(seat, VIEW_UP);
  for (const auto& c : CASES) {
    TPlayer* h = get_hand_window(c.seat);
    for (int suit = 0; suit < 4; suit++) {
      give_hand(h, c.shape);
      h->Invalidate(true);
      h->UpdateWindow();
      std::string name = "review-" + std::to_string(c.seat) + "-" + std::to_string(c.shape[suit]) + "-of-suit-" +
                         std::to_string(suit);
      auto show = [&](int n, int marked, const char* step) {
        card_entry row[13];
        for (int i = 0; i < 13; i++)
          row[i] = card_entry{int16_t(i < n ? card_code(12 - i, suit) : 255), int16_t(i == marked ? 2 : 0)};
        h->UpdateSuit(suit, row, true);
        EXPECT_EQ(leftover_pixels(*h, name), 0) << name << ": " << step << ", " << n << " cards";
      };
      for (int n = c.shape[suit]; n > 0; n--) {
        show(n - 1, -1, "played");
        show(n, n - 1, "put back");
        show(n - 1, -1, "taken again");
      }
    }
  }
}

TEST_F(TableView, OnlyCardCodesReachTheTable) {
  OpenTable(800, 600);
  TTable* t = get_main_table();
  set_gstat(GSTAT_PLAY);
  t->SetTrickCard(SOUTH, -4, false);
  t->SetTrickCard(NORTH, 52, false);
  owl::pump_for(50);
  rgb_picture pic = back_buffer_picture(*t);
  for (int s : {SOUTH, NORTH}) EXPECT_LT(share(pic, t->TrickPlaceRect(s), light), 0.02) << s;
}

// A trick place cleared while the auction is on the table (the seats'
// kinds changed, the trick redrawn) keeps the calls under it.
TEST_F(TableView, ClearingATrickPlaceKeepsTheAuctionUnderIt) {
  OpenTable(1280, 1024);
  TTable* t = get_main_table();
  set_gstat(GSTAT_AUCTION);
  for (const char* c : {"1H", "P", "1S", "P"}) call(c);
  t->Invalidate(true);
  t->UpdateWindow();
  rgb_picture before = back_buffer_picture(*t);
  for (int s = 0; s < 4; s++) t->SetTrickCard(s, 255, false);
  rgb_picture after = back_buffer_picture(*t);
  int differ = 0;
  for (int y = 0; y < before.height; y++)
    for (int x = 0; x < before.width; x++) differ += before.At(x, y) != after.At(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(TableView, StopSignAfterAJumpBidWaitsThroughTheSleep) {
  set_pref_flag(0, PF_SHOW_STOP, true);
  set_play_delay(10, 'U');
  OpenTable(800, 600);
  sleeps.clear();
  set_table_sleep([](int ms) { sleeps.push_back(ms); });
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  set_gstat(GSTAT_AUCTION);
  call("1H");
  EXPECT_TRUE(sleeps.empty());
  call("3S");  // East jumps
  EXPECT_EQ(sleeps, (std::vector<int>{700, 700, 1000}));
}

// Jumps of every level, by the computer and by the human (South): after each
// call the grid drawn call by call is the grid a fresh paint draws from the
// auction (the jump in its cell, the stop sign gone, the question mark only
// where South calls next).
TEST_F(TableView, GridDrawnCallByCallMatchesAFreshPaint) {
  const std::vector<const char*> AUCTIONS[] = {
      {"1C", "2S", "P", "P", "P"},
      {"P", "1D", "3H", "P", "4S", "P", "P", "P"},
      {"1H", "P", "4H", "P", "P", "5C", "P", "7H", "P", "P", "P"},
      {"P", "P", "1S", "P", "2S", "4S", "P", "P", "P"},
      {"1NT", "P", "5NT", "P", "6NT", "P", "P", "P"},
      {"2C", "P", "2D", "P", "2S", "P", "6S", "P", "P", "P"},
  };
  set_pref_flag(0, PF_SHOW_STOP, true);
  set_play_delay(10, 'U');
  OpenTable(800, 600);
  set_table_sleep([](int) {});
  TTable* t = get_main_table();
  owl::TRect grid(t->column_x[0], t->heading_top, t->column_x[3] + t->column_x[1] - t->column_x[0],
                  t->first_row_top + t->visible_rows * t->row_height);
  for (const auto& auction : AUCTIONS) {
    reset_auction();
    set_gstat(GSTAT_AUCTION);
    t->Invalidate(true);
    t->UpdateWindow();
    for (size_t i = 0; i < auction.size(); i++) {
      call(auction[i]);
      rgb_picture drawn = back_buffer_picture(*t);
      t->Invalidate(true);
      t->UpdateWindow();
      rgb_picture fresh = back_buffer_picture(*t);
      int differ = 0;
      for (int y = grid.top; y < grid.bottom; y++)
        for (int x = grid.left; x < grid.right; x++)
          if (drawn.At(x, y) != fresh.At(x, y)) differ++;
      EXPECT_EQ(differ, 0) << auction[0] << "... call " << i << " " << auction[i];
      if (differ) {
        drawn.SavePng(shot_dir() + "/grid-drawn.png");
        fresh.SavePng(shot_dir() + "/grid-fresh.png");
      }
    }
  }
}

}  // namespace
