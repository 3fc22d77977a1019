/*
 * Swaps the core's window hooks for recorders, drives deals through the core and checks what it
 * asks the windows to do. SetUp installs the recorders before a test acts: card rows go to one
 * global list, the other requests go as text lines to a second one, in the order they arrive. The
 * tests then compare both lists with the cards, messages and repaints that the position calls for.
 * They empty the lists between steps, so that a check sees what the last step produced.
 */
#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/core/core_fixture.h"

namespace {

// One call of the row hook: the seat, the suit and a copy of the cards passed, without the NONE
// entry that ends a short row.
struct Row {
  int seat, suit;
  std::vector<SuitRowEntry> entries;
};

// These lists live outside the fixture because the hook lambdas capture nothing and so have no
// access to its members.
std::vector<Row> rows;
std::vector<std::string> calls;

class WindowHooksTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    reset_texts_state();
    rows.clear();
    calls.clear();
    // The row has no length of its own. A NONE card ends it early, and the bound of 13 is tested
    // first, so a suit of thirteen cards is not read past its last entry.
    window_hooks.update_suit_row = [](int seat, int suit, const SuitRowEntry* row, bool) {
      Row r{seat, suit, {}};
      for (int i = 0; i < 13 && row[i].card != NONE; i++) r.entries.push_back(row[i]);
      rows.push_back(r);
    };
    window_hooks.redraw_seat_hook = [](int seat) { calls.push_back("seat " + std::to_string(seat)); };
    window_hooks.repaint_hand_window = [](int seat) { calls.push_back("repaint " + std::to_string(seat)); };
    window_hooks.update_control_line = [](bool) { calls.push_back("control line"); };
    // The answer is true, so a question such as ask_continue_count(250) comes back as a yes
    // whenever it reaches the box.
    window_hooks.ask_message_box = [](int kind, int buttons, int id, const char* text) {
      calls.push_back("box " + std::to_string(kind) + " " + std::to_string(buttons) + " " +
                      std::to_string(id) + " " + text);
      return true;
    };
  }

  // Adds up the comparison results as 0 or 1 over all recorded rows, so rows left from an earlier
  // redraw would count too; clear the list first.
  int count_state(int state) {
    int n = 0;
    for (const Row& r : rows)
      for (const SuitRowEntry& e : r.entries) n += e.state == state;
    return n;
  }
  size_t count_cards() {
    size_t n = 0;
    for (const Row& r : rows) n += r.entries.size();
    return n;
  }
};

TEST_F(WindowHooksTest, HandRowsBeforeDuringAndAfterThePlay) {
  redraw_all_hands(-1, false);
  // Four seats with four suits each give 16 rows, and before the play they hold all 52 cards.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(count_cards(), 52u);
  EXPECT_EQ(rows[0].suit, SPADES);  // spades first; rows highest card first
  // Ranks count from 0 for the two, so rank 9 is the jack.
  EXPECT_EQ(rows[0].entries[0].card, card_code(9, SPADES));  // North's jack
  EXPECT_EQ(calls[0], "seat 0");

  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  play_cards(8);
  rows.clear();
  // Eight cards are two full tricks, so West has 13 - 2 = 11 cards left.
  redraw_hand(HOOK_TRICK_CURRENT, WEST, false);
  EXPECT_EQ(count_cards(), 11u);
  play_cards(44);
  // The other 44 cards complete the 52; the state is then set by hand, and the redraws below show
  // a finished deal.
  set_gstat(GSTAT_OVER);
  // At the end: every played card, each winning card marked.
  rows.clear();
  redraw_all_hands(255, false);
  EXPECT_EQ(count_cards(), 52u);
  // Thirteen tricks have one winner each, hence 13 cards in state 1. No trick was asked for, so
  // state 2 does not occur.
  EXPECT_EQ(count_state(1), 13);
  EXPECT_EQ(count_state(2), 0);
  // A trick number at the end: the hands before it, the seat's card of that
  // trick marked when asked.
  rows.clear();
  redraw_all_hands(3, true);
  // Tricks count from 0: before trick 3, three tricks of four cards are gone, and 52 - 12 = 40
  // remain. One card per seat is marked with state 2.
  EXPECT_EQ(count_cards(), 40u);
  EXPECT_EQ(count_state(2), 4);
  for (int seat = 0; seat < 4; seat++) {
    int card = get_trick_record(3)->card[seat];
    // Stays false when the card is missing from its seat's rows, so the check catches a lost card
    // as well as a wrong mark.
    bool found = false;
    for (const Row& r : rows)
      for (const SuitRowEntry& e : r.entries)
        if (r.seat == seat && e.card == card) found = e.state == 2;
    EXPECT_TRUE(found) << seat;
  }
}

TEST_F(WindowHooksTest, DummyRevealsTheDeclarerFaceDownUntilNeeded) {
  // Text 172 is supplied by the test so that the exact message, with the seat name in place of %s,
  // can be compared below.
  install.write("LIB/STRINGS/ZT-S-E.INP", "172,\"The hand of %s is now shown face up.\"\n");
  load_text_files();
  set_seat_view(SOUTH, VIEW_WHEN_NEEDED);
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), SOUTH);
  // One card, the opening lead, brings the turn to the dummy; South's hand is still in its
  // when-needed view at that point.
  play_cards(1);
  ASSERT_EQ(get_hand_display(SOUTH), VIEW_WHEN_NEEDED);
  calls.clear();
  rows.clear();
  reveal_hand(HOOK_TRICK_CURRENT, NORTH);  // the dummy asks
  EXPECT_EQ(get_revealed_seat(), SOUTH);
  EXPECT_EQ(get_hand_display(SOUTH), VIEW_UP);
  // The message is the single request in this list; the redrawn cards go to the other one, as the
  // four suit rows of South.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::string("box 1 0 172 The hand of ") + get_seat_name(SOUTH) +
                          " is now shown face up.");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].seat, SOUTH);
  calls.clear();
  // The dummy's seat is passed again, yet the hand hidden is South's, so the repaint names seat 2.
  hide_revealed_hand(NORTH);
  EXPECT_EQ(get_revealed_seat(), NONE);
  EXPECT_EQ(calls, std::vector<std::string>{"repaint 2"});
  // A hand shown face up is not revealed again.
  calls.clear();
  reveal_hand(HOOK_TRICK_CURRENT, EAST);
  EXPECT_EQ(get_revealed_seat(), NONE);
  EXPECT_TRUE(calls.empty());
}

// The hands are placed for their suits' lengths after the rows are in, for
// a new deal and for the hands shown at the end alike: the rows go in
// without repainting each, the placing repaints them whole.
TEST_F(WindowHooksTest, RefreshPlacesTheHandsAfterTheirRows) {
  // Static, so that the lambda below can set it without a capture.
  static bool redrawing_at_place;
  window_hooks.place_hand_windows = [] {
    // The row count is taken at the moment of placing: "place 16" proves that all rows were in by
    // then.
    calls.push_back("place " + std::to_string(rows.size()));
    redrawing_at_place = is_hands_redrawing();
  };
  window_hooks.reset_result_and_boxes = [] { calls.push_back("boxes"); };
  window_hooks.refresh_player_boxes = [] { calls.push_back("players"); };
  for (bool full : {false, true}) {
    rows.clear();
    calls.clear();
    refresh_hand_windows(full);
    EXPECT_EQ(rows.size(), 16u);
    // The argument changes the last step alone: true refreshes the player boxes, false resets the
    // result and boxes.
    EXPECT_EQ(calls, (std::vector<std::string>{"seat 0", "seat 1", "seat 2", "seat 3", "place 16",
                                               full ? "players" : "boxes"}));
    // The redrawing flag must still be up while the hands are placed and down again once the
    // refresh returns.
    EXPECT_TRUE(redrawing_at_place);
    EXPECT_FALSE(is_hands_redrawing());
  }
}

TEST_F(WindowHooksTest, ClosedRoomHooksChangeNothing) {
  set_seat_view(SOUTH, VIEW_WHEN_NEEDED);
  set_closed_room_mode();
  // Read after the switch to closed room mode, so the later comparison covers the hook calls and
  // not the switch itself.
  int gstat = get_gstat();
  reveal_hand(HOOK_TRICK_CURRENT, SOUTH);
  hide_revealed_hand(SOUTH);
  redraw_all_hands(HOOK_TRICK_CURRENT, true);
  refresh_hand_windows(true);
  repaint_hand_window(NORTH);
  update_control_line(true);
  // The recorder would have answered yes, so false means that no box was asked; a "box" line would
  // also fail the loop below.
  EXPECT_FALSE(ask_continue_count(100));
  EXPECT_EQ(get_revealed_seat(), NONE);
  EXPECT_EQ(get_gstat(), gstat);
  EXPECT_TRUE(rows.empty());
  // Only the seat boxes, which the closed room does not have either.
  for (const std::string& c : calls) EXPECT_EQ(c.rfind("seat", 0), 0u) << c;
  EXPECT_FALSE(is_hands_redrawing());
}

TEST_F(WindowHooksTest, MessageBoxTextsAndProgress) {
  // Take every text, so that one with other conversions than its caller's
  // reaches the box.
  set_text_format_check([](int, const char*) { return true; });
  // Text 93 fits its caller's number. Text 95 wants a string where report_count has a number, so
  // its %s must appear as it stands. Text 99 takes the number first and then the seat name.
  install.write("LIB/STRINGS/ZT-S-E.INP",
                "93,\"%d deals did not match. Go on?\"\n"
                "95,\"%s is no number\"\n"
                "99,\"%d cards for %s\"\n");
  load_text_files();
  EXPECT_TRUE(ask_continue_count(250));
  report_count(7);  // a text with other conversions is shown unformatted
  report_hand_count(EAST, 12);
  report_cannot_open("/x/y.cfg");
  EXPECT_EQ(calls, (std::vector<std::string>{"box 2 1 93 250 deals did not match. Go on?",
                                             "box 0 0 95 %s is no number",
                                             std::string("box 3 0 99 12 cards for ") + get_seat_name(EAST),
                                             "box 4 0 77 cannot open the file /x/y.cfg"}));
  static std::vector<std::string> progress;
  window_hooks.show_progress_pane = [](bool open) { progress.push_back(open ? "open" : "close"); };
  window_hooks.draw_progress_pane = [](int p, int a, int b, bool counts) {
    progress.push_back(std::to_string(p) + " " + std::to_string(a) + " " + std::to_string(b) +
                       (counts ? " counts" : " stars"));
  };
  start_progress();
  set_progress(40, 3, 9);
  // Switching to counts draws nothing by itself: the expected list has no entry between the two
  // set_progress calls, and the new mode shows in the next one.
  set_progress_counts_on(true);
  EXPECT_TRUE(is_progress_counts_on());
  set_progress(60, 4, 9);
  EXPECT_EQ(get_progress_value(), 60);
  // Ending closes the pane and puts the value back from 60 to 0.
  end_progress();
  EXPECT_EQ(get_progress_value(), 0);
  EXPECT_EQ(progress, (std::vector<std::string>{"open", "40 3 9 stars", "60 4 9 counts", "close"}));
}

}  // namespace
