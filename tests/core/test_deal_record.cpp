#include <cstring>
#include <string>

#include "core/deal_record.h"
#include "core/pools.h"
#include "tests/core/core_fixture.h"

namespace {

using DealRecordTest = CoreTest;

// The known deal of the fixture as a deal line.
const char* const KNOWN_LINE =
    "N None N:J73.Q84.K95.AT62 Q84.K95.AT62.J73 K95.AT62.J73.Q84 AT62.J73.Q84.K95";

void give(full_deal* deal, int seat, int card) {
  deal->hands[seat][card_suit(card)][card_rank(card)] = 1;
  deal->hands[seat][card_suit(card)][13]++;
}

TEST_F(DealRecordTest, DealLineRoundTripWithVoids) {
  full_deal deal, back, fresh;
  init_full_deal(&deal);
  init_full_deal(&fresh);
  EXPECT_TRUE(is_same_deal(&deal, &fresh));
  // Each seat holds one whole suit: three voids per hand.
  for (int rank = 0; rank < 13; rank++) {
    give(&deal, NORTH, card_code(rank, SPADES));
    give(&deal, EAST, card_code(rank, HEARTS));
    give(&deal, SOUTH, card_code(rank, DIAMONDS));
    give(&deal, WEST, card_code(rank, CLUBS));
  }
  deal.dealer = WEST;
  deal.vulnerability = 2;
  EXPECT_FALSE(is_same_deal(&deal, &fresh));
  set_language("DE", nullptr);  // the line is always in the file language
  end_file_language();
  char line[DEAL_LINE_SIZE];
  EXPECT_STREQ(format_deal_line(line, &deal),
               "W EW N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");
  EXPECT_EQ(get_language(), LANG_GERMAN);
  init_full_deal(&back);
  EXPECT_EQ(parse_deal_line(line, &back), DLE_OK);
  EXPECT_TRUE(is_same_deal(&deal, &back));
  EXPECT_EQ(get_language(), LANG_GERMAN);
}

TEST_F(DealRecordTest, DealLineIntoCardTableAndBack) {
  reset_cards(false, NONE);
  std::string text = KNOWN_LINE;
  text[0] = 'S';
  text.replace(2, 4, "All");
  EXPECT_EQ(parse_deal_line(text.c_str(), nullptr), DLE_OK);
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_owner(c), known_owner(c)) << c;
  EXPECT_EQ(get_dealer(), SOUTH);
  EXPECT_EQ(get_vulnerability(), 3);
  char line[DEAL_LINE_SIZE];
  EXPECT_EQ(format_deal_line(line, nullptr), text);
  // The hands may start at another seat; an empty vulnerability word is none.
  full_deal deal;
  init_full_deal(&deal);
  EXPECT_EQ(parse_deal_line("E  S:K95.AT62.J73.Q84 AT62.J73.Q84.K95 J73.Q84.K95.AT62 "
                            "Q84.K95.AT62.J73",
                            &deal),
            DLE_OK);
  EXPECT_EQ(deal.dealer, EAST);
  EXPECT_EQ(deal.vulnerability, 0);
  EXPECT_STREQ(format_deal_line(line, &deal),
               "E None N:J73.Q84.K95.AT62 Q84.K95.AT62.J73 K95.AT62.J73.Q84 AT62.J73.Q84.K95");
}

TEST_F(DealRecordTest, DealLineErrors) {
  struct Row { const char* text; int code; };
  const Row rows[] = {
      {"", DLE_EMPTY},
      {"X None N:AKQ...", DLE_DEALER},
      {"N None X:AKQ...", DLE_FIRST_SEAT},
      {"N None N AKQ...", DLE_COLON},
      {"N None N:AKQ....", DLE_SUITS},
      {"N None N:A... K... Q... J... T...", DLE_HANDS},
      {"N None N:AKZ...", DLE_RANK},
      {"N None N:AKY...", DLE_RANK},  // 'Y' names no card
      {"N None N:AK... A...", DLE_DUPLICATE},
      {"N None N:AKQJT98765432.A..", DLE_HAND_SIZE},
  };
  for (const Row& r : rows) {
    full_deal deal;
    init_full_deal(&deal);
    EXPECT_EQ(parse_deal_line(r.text, &deal), r.code) << r.text;
  }
  EXPECT_EQ(parse_deal_line(nullptr, nullptr), DLE_EMPTY);
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  // Into the card table every hand must hold 13 cards: East is one short.
  std::string text = KNOWN_LINE;
  text.erase(text.find("Q84.K95.AT62.J73") + 15, 1);
  EXPECT_EQ(parse_deal_line(text.c_str(), nullptr), DLE_NORTH_HAND + EAST);
  EXPECT_EQ(parse_deal_line("N None N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432.", nullptr),
            DLE_NORTH_HAND + WEST);
}

// The known deal with 4S by South and five tricks played: W leads cK (N wins
// with cA), N d5 (E dA), E h5 (S hA), S s5 (W sA), W c5 (S cQ).
const int LEADERS[5] = {WEST, NORTH, EAST, SOUTH, WEST};
const int PLAYED[20] = {
    card_code(11, CLUBS), card_code(12, CLUBS), card_code(1, CLUBS), card_code(2, CLUBS),
    card_code(3, DIAMONDS), card_code(12, DIAMONDS), card_code(1, DIAMONDS), card_code(2, DIAMONDS),
    card_code(3, HEARTS), card_code(12, HEARTS), card_code(1, HEARTS), card_code(2, HEARTS),
    card_code(3, SPADES), card_code(12, SPADES), card_code(1, SPADES), card_code(2, SPADES),
    card_code(3, CLUBS), card_code(0, CLUBS), card_code(5, CLUBS), card_code(10, CLUBS)};

full_deal played_deal(bool play_order) {
  full_deal deal;
  init_full_deal(&deal);
  for (int c = 0; c < 52; c++) give(&deal, known_owner(c), c);
  deal.declarer = SOUTH;
  deal.contract = make_call(4, SPADES);
  deal.play_order = play_order ? 1 : 0;
  deal.played_count = 20;
  for (int t = 0; t < 5; t++)
    for (int i = 0; i < 4; i++) {
      int seat = (LEADERS[t] + i) & 3;  // seat of the i-th card in play order
      int slot = play_order ? i : (seat - WEST + 4) & 3;
      deal.played[t * 4 + slot] = (int16_t)PLAYED[t * 4 + i];
    }
  return deal;
}

int state_of(const dsp_deal& dsp, int seat, int card) {
  for (const DspCard& e : dsp.rows[seat][card_suit(card)])
    if (e.card == card) return e.state;
  return -1;
}

TEST_F(DealRecordTest, DisplayRecordAtATrick) {
  for (bool order : {true, false}) {
    full_deal deal = played_deal(order);
    EXPECT_EQ(full_deal_to_dsp_deal(&deal, nullptr, 255), 3) << order;
    dsp_deal dsp;
    EXPECT_EQ(full_deal_to_dsp_deal(&deal, &dsp, 2), 3);
    // Before the third trick: N lost cA and d5; E's h5 is still there.
    EXPECT_EQ(state_of(dsp, NORTH, card_code(12, CLUBS)), -1);
    EXPECT_EQ(state_of(dsp, NORTH, card_code(3, DIAMONDS)), -1);
    EXPECT_EQ(state_of(dsp, EAST, card_code(3, HEARTS)), 2);
    EXPECT_EQ(state_of(dsp, SOUTH, card_code(12, HEARTS)), 2);
    EXPECT_EQ(dsp.trick_leader, EAST);
    EXPECT_EQ(dsp.trick_winner, SOUTH);
    EXPECT_EQ(dsp.trick_cards[WEST], card_code(1, HEARTS));
    // North's clubs row, highest first, ended by 255: T 6 2.
    EXPECT_EQ(dsp.rows[NORTH][CLUBS][0].card, card_code(8, CLUBS));
    EXPECT_EQ(dsp.rows[NORTH][CLUBS][2].card, card_code(0, CLUBS));
    EXPECT_EQ(dsp.rows[NORTH][CLUBS][3].card, NONE);
  }
  // 255: all cards in the hands, every winning card marked.
  full_deal deal = played_deal(true);
  dsp_deal dsp;
  full_deal_to_dsp_deal(&deal, &dsp, 255);
  EXPECT_EQ(state_of(dsp, NORTH, card_code(12, CLUBS)), 1);
  EXPECT_EQ(state_of(dsp, EAST, card_code(12, DIAMONDS)), 1);
  EXPECT_EQ(state_of(dsp, WEST, card_code(12, SPADES)), 1);
  EXPECT_EQ(state_of(dsp, SOUTH, card_code(10, CLUBS)), 1);
  EXPECT_EQ(state_of(dsp, WEST, card_code(11, CLUBS)), 0);
  EXPECT_EQ(dsp.trick_leader, NONE);
  // A missing card ends the walk.
  deal.played[9] = NONE;
  EXPECT_EQ(full_deal_to_dsp_deal(&deal, nullptr, 255), 1);
}

// --- remark lists ---

std::string texts_of(const remark_list* list) {
  std::string out;
  for (const remark_entry* e = list->first; e; e = e->next)
    out += std::to_string(e->phase) + "=" + e->text + ";";
  return out;
}

TEST_F(DealRecordTest, RemarkListAppendReplaceAndOrder) {
  alignas(8) char buffer[1024];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  EXPECT_TRUE(add_remark_text(list, 2, "end", false));
  EXPECT_TRUE(add_remark_text(list, 0, "dealt", false));
  EXPECT_TRUE(add_remark_text(list, 3, nullptr, false));
  EXPECT_EQ(texts_of(list), "2=end;0=dealt;3=;");
  EXPECT_TRUE(add_remark_text(list, 2, "end", false));  // same text: unchanged
  EXPECT_EQ(texts_of(list), "2=end;0=dealt;3=;");
  // Appending to the first entry must not overwrite the ones after it.
  EXPECT_TRUE(add_remark_text(list, 2, " of the bidding", true));
  EXPECT_EQ(texts_of(list), "2=end of the bidding;0=dealt;3=;");
  EXPECT_TRUE(add_remark_text(list, 0, "new deal", false));
  EXPECT_EQ(texts_of(list), "2=end of the bidding;0=new deal;3=;");
  EXPECT_TRUE(add_remark_text(list, 4, "play", true));  // append without an entry adds one
  EXPECT_EQ(texts_of(list), "2=end of the bidding;0=new deal;3=;4=play;");
  EXPECT_STREQ(find_remark(0, list)->text, "new deal");
  EXPECT_EQ(find_remark(5, list), nullptr);
}

TEST_F(DealRecordTest, RemarkListRefusesWhenFullAndKeepsShowplayBlock) {
  alignas(8) char buffer[400];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  showplay_block* block = get_remark_showplay_block(list);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(get_remark_showplay_block(list), block);
  EXPECT_LE((char*)block + sizeof *block, buffer + sizeof buffer);
  block->count = 52;
  for (int i = 0; i < 52; i++) block->cards[i] = (int16_t)i;
  showplay_block saved = *block;
  std::string text(60, 'x');
  int added = 0;
  while (add_remark_text(list, added, text.c_str(), false)) added++;
  EXPECT_GE(added, 1);
  EXPECT_LT(added, 6);
  std::string before = texts_of(list);
  // Neither a new entry, an append nor a longer replacement fits any more.
  EXPECT_FALSE(add_remark_text(list, 5, text.c_str(), false));
  EXPECT_FALSE(add_remark_text(list, 0, (text + text).c_str(), true));
  EXPECT_FALSE(add_remark_text(list, 0, (text + text + text).c_str(), false));
  EXPECT_EQ(texts_of(list), before);
  EXPECT_EQ(memcmp(&saved, block, sizeof saved), 0);
  // A shorter replacement always fits and keeps the block.
  EXPECT_TRUE(add_remark_text(list, 0, "short", false));
  EXPECT_STREQ(find_remark(0, list)->text, "short");
  EXPECT_EQ(list->showplay, block);
  EXPECT_EQ(memcmp(&saved, block, sizeof saved), 0);
  // A list whose entries fill the buffer has no room for a block.
  alignas(8) char small[200];
  remark_list* full = init_remark_list(small, sizeof small);
  EXPECT_TRUE(add_remark_text(full, 0, std::string(100, 'y').c_str(), false));
  EXPECT_EQ(get_remark_showplay_block(full), nullptr);
}

TEST_F(DealRecordTest, WorkRemarkListAndPhaseNames) {
  EXPECT_FALSE(has_work_remarks());
  alignas(8) char buffer[512];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  add_remark_text(list, 1, "bid", false);
  add_remark_text(list, 3, "lead", false);
  get_remark_showplay_block(list)->count = 7;
  store_work_remark_list(list);
  memset(buffer, 0, sizeof buffer);  // the work list is a copy
  EXPECT_TRUE(has_work_remarks());
  ASSERT_NE(find_remark(3, nullptr), nullptr);
  EXPECT_STREQ(find_remark(3, nullptr)->text, "lead");
  EXPECT_EQ(find_remark(1, nullptr)->next, find_remark(3, nullptr));
  ASSERT_NE(get_work_showplay_block(), nullptr);
  EXPECT_EQ(get_work_showplay_block()->count, 7);
  clear_remark_list();
  EXPECT_FALSE(has_work_remarks());
  EXPECT_EQ(get_work_showplay_block(), nullptr);

  // A stored play without any remark text is kept.
  list = init_remark_list(buffer, sizeof buffer);
  get_remark_showplay_block(list)->count = 5;
  store_work_remark_list(list);
  EXPECT_FALSE(has_work_remarks());
  ASSERT_NE(get_work_showplay_block(), nullptr);
  EXPECT_EQ(get_work_showplay_block()->count, 5);
  clear_remark_list();

  // Chains of any length go back whole (the sanitizer runs see a lost or
  // twice freed node).
  for (int length : {0, 1, 3}) {
    remark_entry* first = nullptr;
    for (int i = 0; i < length; i++) {
      auto* node = static_cast<remark_entry*>(mem_alloc(sizeof(remark_entry), "RML"));
      node->phase = i;
      node->text = nullptr;
      node->next = first;
      first = node;
    }
    free_linked_list(first);
  }

  EXPECT_STREQ(get_remark_phase_keyword(0), "after_dealing");
  EXPECT_STREQ(get_remark_phase_name(5), "showplay");
  EXPECT_STREQ(get_remark_phase_name(6), "?RQ?");
  EXPECT_EQ(parse_remark_phase_keyword("END_BIDDING"), 2);
  EXPECT_EQ(parse_remark_phase_keyword("whatever"), 4);
  EXPECT_EQ(parse_remark_phase_name("After Lead"), 3);
  EXPECT_EQ(parse_remark_phase_name("after_lead"), 4);
}

}  // namespace
