// Deal files read the same whatever the interface language: a whole deal
// written under each of the six languages and read back under each of them,
// from the file, from its line (the header passed over) and as a deal text
// without a header; and the installation's sample files in every language.
#include <algorithm>
#include <string>
#include <vector>

#include "files/deal_reader.h"
#include "files/deal_writer.h"
#include "tests/files/deals_fixture.h"
#include "tests/files/played_deal.h"
#include "tests/support/file_text.h"

namespace {

// The interface language as the user's configuration sets it.
void use_language(int language) {
  set_language(get_language_code(language), nullptr);
  end_file_language();
  ASSERT_EQ(get_language(), language);
}

// 3NT doubled by North after an alerted 1C, played out: each seat follows
// with its lowest card of the suit led, else discards its lowest card.
full_deal whole_deal() {
  full_deal d;
  init_full_deal(&d);
  d.remarks = nullptr;
  std::string hands = "N:";
  for (int seat = 0; seat < 4; seat++) hands += std::string(seat ? " " : "") + played_deal::HANDS[seat];
  EXPECT_TRUE(split_pbn_deal(&d, hands.c_str()));
  bool held[4][52] = {};
  for (int seat = 0; seat < 4; seat++)
    for (int card = 0; card < 52; card++) held[seat][card] = d.hands[seat][card_suit(card)][card_rank(card)];
  snprintf(d.title, sizeof d.title, "L-07");
  snprintf(d.names[0], sizeof d.names[0], "Ann");
  snprintf(d.names[2], sizeof d.names[2], "Bob");
  d.dealer = EAST;
  d.vulnerability = 3;
  int calls[] = {7, 0x10, 7, 0x14, 7, 0x34, 5, 7, 7, 7};  // P 1C! P 1NT P 3NT X P P P
  for (int c : calls) d.calls[d.call_count++] = (int16_t)c;
  d.alerts[1] = 1;
  d.contract_given = 1;
  d.contract = 0x34;
  d.double_state = 2;
  d.declarer = NORTH;
  d.play_order = 1;
  int leader = EAST, tricks = 0;
  for (int trick = 0; trick < 13; trick++) {
    int cards[4];
    for (int k = 0; k < 4; k++) {
      int seat = (leader + k) & 3, pick = NONE;
      for (int card = 0; card < 52 && pick == NONE; card++)
        if (held[seat][card] && (k == 0 || card_suit(card) == card_suit(cards[leader]))) pick = card;
      for (int card = 0; card < 52 && pick == NONE; card++)
        if (held[seat][card]) pick = card;
      held[seat][pick] = false;
      cards[seat] = pick;
      d.played[d.played_count++] = (int16_t)pick;
    }
    leader = stored_trick_winner(cards, leader, NONE);
    if (side_of(leader) == side_of(NORTH)) tricks++;
  }
  d.result_given = 1;
  d.tricks = tricks;
  d.score_given = 1;
  d.score = tricks >= 9 ? 750 : -200 * (9 - tricks);
  return d;
}

// What a reader must give back, as one comparable text.
std::string contents(const full_deal& d) {
  std::string s;
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++) {
      s += "|";
      for (int rank = 12; rank >= 0; rank--)
        if (d.hands[seat][suit][rank]) s += rank_letter(rank);
    }
  s += " dealer " + std::to_string(d.dealer) + " vul " + std::to_string(d.vulnerability) + " calls";
  for (int i = 0; i < d.call_count; i++) s += " " + std::to_string(d.calls[i]) + (d.alerts[i] ? "!" : "");
  s += " contract " + std::to_string(d.contract) + "x" + std::to_string(d.double_state) + " by " +
       std::to_string(d.declarer) + " tricks of";
  // PBN keeps a trick's cards by seat, the own form in the order played.
  for (int i = 0; i + 4 <= d.played_count; i += 4) {
    std::vector<int> trick(d.played + i, d.played + i + 4);
    std::sort(trick.begin(), trick.end());
    s += " (";
    for (int card : trick) s += " " + std::to_string(card);
    s += " )";
  }
  s += " tricks " + std::to_string(d.tricks) + " score " + std::to_string(d.score);
  for (int seat = 0; seat < 4; seat++) s += std::string(" ") + d.names[seat];
  return s;
}

struct Pair {
  int writer, reader;
};

class DealLanguages : public DealsTest, public ::testing::WithParamInterface<Pair> {
 protected:
  void TearDown() override {
    reset_language_state();
    reset_filein_state();
    DealsTest::TearDown();
  }
};

TEST_P(DealLanguages, ReadBackCardForCardInBothForms) {
  const full_deal original = whole_deal();
  const std::string expected = contents(original);
  ASSERT_EQ(original.played_count, 52);
  for (bool pbn : {false, true}) {
    SCOPED_TRACE(pbn ? "PBN" : "own form");
    use_language(GetParam().writer);
    std::string header, deal;
    write_deal_file_header(&header, "Languages", pbn);
    write_full_deal(&deal, &original, 7, pbn);
    std::string path = install.dir() + (pbn ? "/deal.pbn" : "/deal.bdl");
    ASSERT_TRUE(save_deal_text(path.c_str(), header + deal));

    use_language(GetParam().reader);
    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    ASSERT_TRUE(open_filein_context(&ctx, path.c_str()));
    full_deal read;
    read.remarks = nullptr;
    ASSERT_EQ(read_filein_deal(&ctx, 0, &read), 1);
    close_filein_context(&ctx);
    EXPECT_EQ(contents(read), expected) << "from the file";

    int line = 1 + (int)std::count(header.begin(), header.end(), '\n') + 1;  // the deal's first line
    ASSERT_TRUE(read_deal_at_line(path.c_str(), &line, &read));
    EXPECT_EQ(contents(read), expected) << "from its line";

    ASSERT_TRUE(parse_deal_text(deal.c_str(), &read));
    EXPECT_EQ(contents(read), expected) << "as a deal text";
    EXPECT_EQ(get_language(), GetParam().reader) << "the reader's language stays";
  }
}

std::vector<Pair> all_pairs() {
  std::vector<Pair> pairs;
  for (int writer = 0; writer < LANGUAGE_COUNT; writer++)
    for (int reader = 0; reader < LANGUAGE_COUNT; reader++) pairs.push_back({writer, reader});
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(SixBySix, DealLanguages, ::testing::ValuesIn(all_pairs()),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           return std::string(get_language_code(info.param.writer)) + "_read_in_" +
                                  get_language_code(info.param.reader);
                         });

// The sample match, the sample tournament and the lesson of the installation
// (written in English) in every interface language: all their deals, every
// hand of 13 cards.
TEST_F(DealsTest, InstalledSampleFilesReadInEveryLanguage) {
  for (const char* file : {"DATA/PAIR-TOURN/PAIR-TOURN.bdl", "DATA/TEAM-TOURN/TEAM-TOURN.bdl", "DATA/LESSON/OPENING.bdd"}) {
    install.write(file, read_file(std::string(ZB_ROOT_PATH) + "/" + file));
    for (int language = 0; language < LANGUAGE_COUNT; language++) {
      use_language(language);
      reset_filein_state();
      filein_context ctx;
      init_filein_context(&ctx, READ_SINGLE, 4);
      ASSERT_TRUE(open_filein_context(&ctx, (install.dir() + "/" + file).c_str()));
      full_deal d;
      d.remarks = nullptr;
      int deals = 0;
      while (read_filein_deal(&ctx, 0, &d) == 1) {
        deals++;
        for (int seat = 0; seat < 4; seat++)
          EXPECT_EQ(d.hands[seat][0][13] + d.hands[seat][1][13] + d.hands[seat][2][13] + d.hands[seat][3][13], 13)
              << file << " deal " << d.title << " seat " << seat << " in " << get_language_code(language);
      }
      close_filein_context(&ctx);
      EXPECT_GE(deals, 2) << file << " in " << get_language_code(language);
    }
  }
  reset_language_state();
}

}  // namespace
