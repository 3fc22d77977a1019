// The bid evaluation dialog on screen, on the real bidding engine started
// from the compiled sample rules: what a call has shown, read without
// changing the engine, and the human's own explanation typed into the form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/selection.h"
#include "biddingui/bid_eval_dialog.h"
#include "biddingui/bid_list_fill.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/pools.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "table/layout.h"
#include "tests/platform/step_driver.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/temp_install.h"
#include "tests/table/screenshots.h"

using namespace owl;

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int bid(int level, int strain) { return level * 16 + strain; }

void save_shot(TWindow& w, const char* name) {
  rgb_picture pic = screen_picture(w);
  if (pic.width) pic.SavePng(shot_dir() + "/" + name);
}

TBidEvalDlg* open_dialog(TWindow* owner) {
  for (TWindow* w : owner->Children())
    if (auto* d = dynamic_cast<TBidEvalDlg*>(w))
      if (d->IsWindow() && d->IsWindowVisible()) return d;
  return nullptr;
}

// The auction and every knowledge record and call meaning, byte for byte.
std::string engine_bytes() {
  std::string s;
  for (int i = 0; i <= get_last_call_index(); i++) s += std::to_string(get_call(i)) + ",";
  s += std::to_string(get_bidder()) + std::to_string(get_declarer());
  auto record = [&s](const player_know* k) {
    player_know copy;
    memcpy(static_cast<void*>(&copy), k, sizeof copy);
    int relations = 0;
    for (rel_item* r = copy.relations; r; r = r->next) relations++;
    copy.relations = nullptr;
    s += std::string(reinterpret_cast<const char*>(&copy), sizeof copy) + std::to_string(relations);
  };
  for (int v = 0; v < 4; v++)
    for (int p = 0; p < 4; p++) {
      record(get_best_know(v, p));
      record(get_mirr_record(v, p));
      const player_mem* m = get_player_mem(v, p, 0);
      s += std::string(reinterpret_cast<const char*>(m), sizeof *m);
    }
  return s;
}

class BidEvalWindow : public ::testing::Test {
 protected:
  TempInstall install_;
  TWindow owner_{nullptr, "owner"};

  void SetUp() override {
    platform_init_for_tests();
    compute_screen_values();
    for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
      install_.write(std::string("BIDRULE/CMP/") + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
    install_.write("LIB/ENG/D11.xrc", read_file(ZB_SOURCE_DIR_PATH "/data/LIB/ENG/D11.xrc"));
    install_.write("LIB/STRINGS/ZT-S-E.INP", read_file(std::string(ZB_ROOT_PATH) + "/LIB/STRINGS/ZT-S-E.INP"));
    set_install_dir(install_.dir().c_str());
    reset_language_state();
    load_text_files();
    reset_game_state();
    reset_auction_state();
    reset_builtin_binding();
    set_game_mode(0);
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    alloc_player_mem();
    for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 0, 'I');
    for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'P');
    init_card_state();
    for (int c = 0; c < 52; c++) put_card_in_hand((c * 7 + c / 13) % 4, c, false);
    for (int v = 0; v < 4; v++) fill_adv_know(v);
    set_dealer_seat(SOUTH);
    reset_auction();
    owner_.Attr.Style = WS_POPUP | WS_VISIBLE;
    owner_.Attr.W = owner_.Attr.H = 50;
    owner_.Create();
  }
  void TearDown() override {
    reset_player_messages_state();
    reset_candidates();
    free_know_blocks();
    stop_bidding_engine();
    reset_pool_state();
  }
  // A call of the seat to bid, interpreted by all four seats as the game does.
  static void call(int code) {
    int seat = get_bidder();
    ASSERT_TRUE(add_call(code >> 4, code & 15, 0));
    find_bid(seat, seat, 2, 255);
    for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  }
};

TEST_F(BidEvalWindow, ShowsWhatACallHasShownAndLeavesTheEngineAsItWas) {
  call(bid(1, 3));  // South 1S
  call(7);          // West pass
  player_mem* meaning = nullptr;
  player_know* shown = nullptr;
  get_know_records(NORTH, SOUTH, false, &meaning, &shown);
  ASSERT_NE(nullptr, shown);
  ASSERT_GT(shown->suits[3].min_len, 0) << "the sample system's 1S shows no spades";
  const std::string before = engine_bytes();
  bid_eval_form seen{};
  std::string caption, ok_text;
  bool closed = false;
  StepDriver driver;
  driver.Run({[&] { return open_dialog(&owner_) != nullptr; },
              [&] {
                TBidEvalDlg* d = open_dialog(&owner_);
                d->ReadForm(&seen);
                caption = d->GetCaption();
                ok_text = d->GetDlgItemText(IDOK);
                save_shot(*d, "bid_evaluation.png");
                return true;
              },
              [&] {
                open_dialog(&owner_)->PostMessage(WM_COMMAND, IDOK, 0);
                closed = true;
                return true;
              }});
  open_bid_eval_dialog(&owner_, NORTH, SOUTH, false);
  EXPECT_TRUE(closed);
  EXPECT_EQ(before, engine_bytes()) << "reading the records changed the engine";
  // The mirror record as North sees South: the spade length and the call.
  char spades[8];
  snprintf(spades, sizeof spades, "%d", (shown->suits[3].min_len + 5) / 10);
  EXPECT_STREQ(spades, bid_eval_field(&seen, 210));
  EXPECT_STREQ(get_call_text(bid(1, 3), 'l'), bid_eval_field(&seen, IDC_BIDEVAL_CALL));
  EXPECT_EQ(meaning->trump <= 3 ? meaning->trump : 4, seen.strain);
  EXPECT_NE(std::string::npos, caption.find(get_seat_name(SOUTH))) << caption;
  EXPECT_FALSE(ok_text.empty());
}

TEST_F(BidEvalWindow, TheHumansExplanationIsTypedIntoTheRecord) {
  call(bid(1, 4));  // South 1NT, the human's call
  // The record the explanation is typed into, as the core prepares it.
  ExtKnowHeader* header = get_ext_know_header();
  static player_know user;
  memset(static_cast<void*>(&user), 0, sizeof user);
  *header = ExtKnowHeader{-1, 2, bid(1, 4), 0, 4, 0, 0, &user};
  const std::string before = engine_bytes();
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
                d->SetDlgItemText(bid_eval_row(3) + 10, "6");
                d->SetDlgItemText(121, "12.34");
                save_shot(*d, "bid_explanation.png");
                d->PostMessage(WM_COMMAND, IDOK, 0);
                return true;
              }});
  EXPECT_TRUE(edit_bidding_evaluation(&owner_, SOUTH, false));
  EXPECT_EQ(60, user.suits[3].min_len);
  EXPECT_EQ(123, user.dyn_points);
  EXPECT_EQ(before, engine_bytes()) << "the explanation changed the engine";
  free_rel_items(&user.relations);
  header->record = nullptr;
}

}  // namespace
