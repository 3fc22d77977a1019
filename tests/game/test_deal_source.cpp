/*
 * Checks how deals are chosen, read and replayed when they come from files, the generator, hand
 * entry or the score table. A test typically names a source by a reference string or reads a file
 * directly, then steps through the deals and compares title, reference, card owners and game
 * state. The source must be set before the next deal is asked for, since that call deals from it.
 * Source, file reader, auction and players are global state shared by these calls, so the fixture
 * resets much of it, and tests that read a file again clear the reader, deal and auction in
 * between.
 */
#include <cstring>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/driver_state.h"
#include "game/deal_run.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/play_start.h"
#include "game/startup.h"
#include "core/match_table.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "files/config_record.h"
#include "files/deal_reader.h"
#include "files/deal_references.h"
#include "files/game_log.h"
#include "tests/files/deals_fixture.h"

namespace {

// North holds all spades (10 points) or, in the weak deals, no honour.
const char* const kStrong = "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";
// East and West are swapped against kStrong, so North's points stay the same while the deal as a
// whole is a different one.
const char* const kStrong2 = "N:AKQJT98765432... ...AKQJT98765432 ..AKQJT98765432. .AKQJT98765432..";
// North's highest card is a five, so this deal has 0 points for the filter below.
const char* const kWeak = "N:5432.5432.5432.2 AKQJ.AKQJ.AKQ.AK T987.T987.T987.Q 6.6.J6.JT9876543";
// This is kWeak with North and South swapped. North now has the queen of clubs, 2 points, which is
// still short of the ten the filter asks for.
const char* const kWeak2 = "N:T987.T987.T987.Q AKQJ.AKQJ.AKQ.AK 5432.5432.5432.2 6.6.J6.JT9876543";

// Builds one PBN game with North as dealer and nobody vulnerable. Tags in extra must end with
// their own newline, because the one added here makes the empty line that separates this game from
// the next.
std::string board(const char* title, const char* deal, const std::string& extra = "") {
  return std::string("[Board \"") + title + "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" + deal +
         "\"]\n" + extra + "\n";
}

// Puts two linked deal files in the install folder and wires up the game services, so that a test
// can begin with a reference to a.pbn and run on into b.pbn.
class DealSourceTest : public DealsTest {
 protected:
  void SetUp() override {
    DealsTest::SetUp();
    reset_game_driver_state();
    reset_driver_state();
    connect_game_services();
    reset_auction_state();
    reset_deal_source_state();
    clear_filein_state();
    // Without a delay the cards of a replayed file follow at once and the test does not wait.
    set_play_delay(0, 'P');
    // The game controller's part after a card: the play starts after the
    // opening lead, and the turn moves on.
    window_hooks.call_do_follow_play = [](int) {
      // The opening lead arrives while the state is still GSTAT_LEAD_DUE, so the play has to be
      // started before the turn can move on. Later cards skip this step.
      if (get_gstat() == GSTAT_LEAD_DUE) start_card_play();
      advance_trick_turn(false);
    };
    // The third deal names its next file as plain "b", without folder or extension; the tests
    // expect that to lead to DATA/deals/b.pbn.
    install.write("DATA/deals/a.pbn", board("a1", kStrong) + board("a2", kWeak) +
                                          board("a3", kStrong2, "[NextFile \"b\"]\n"));
    install.write("DATA/deals/b.pbn", board("b1", kWeak2) + board("b2", kStrong));
  }

  // The reference written into a buffer of exactly size bytes.
  static std::string reference(int size = 256) {
    // Filling the buffer with x means an empty result can only come from a terminator that
    // get_deal_source wrote itself.
    std::vector<char> ref(size, 'x');
    get_deal_source(ref.data(), size);
    return ref.data();
  }

  // Sets a filter of 10 to 40 points. The lower bound is inclusive: kStrong has exactly 4+3+2+1 =
  // 10 and passes. The upper bound shuts nothing out, since a whole pack has 40.
  static void north_needs_ten_points() {
    DealFilter f;
    clear_deal_filter(&f);
    f.join = 1;
    f.groups[0].join = 1;
    f.groups[0].bounds[FC_HCP][0] = 10;
    f.groups[0].bounds[FC_HCP][1] = 40;
    set_deal_filter(&f);
  }
};

// The reference is written whole or not at all: a cut one would name
// another file.
TEST_F(DealSourceTest, ReferenceFitsItsBufferOrStaysEmpty) {
  set_default_next_deal("F O 1 DATA/deals/a.pbn", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  const std::string whole = "F O 1 DATA/deals/a.pbn";
  // The text has 22 characters, so 23 bytes hold it with its terminator. At 22 bytes the
  // terminator no longer fits and the result must be empty.
  const int fits = (int)whole.size() + 1;
  struct {
    int size;
    std::string expect;
  } cases[] = {{fits, whole}, {fits - 1, ""}, {1, ""}};
  for (const auto& c : cases) EXPECT_EQ(reference(c.size), c.expect) << c.size;
  // With a null buffer of size 0 the call gives just the kind of source, which other tests here
  // rely on.
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_FILE);
}

TEST_F(DealSourceTest, FileDealsGoOnIntoTheNextFileSkippingRejectedDeals) {
  // With the second argument 0, the first call for a deal gives the deal named in the reference
  // itself, not the one after it.
  set_default_next_deal("F O 1 DATA/deals/a.pbn", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "a1");
  EXPECT_EQ(reference(), "F O 1 DATA/deals/a.pbn");
  // Going back from deal 1 reads deal 1 again.
  ASSERT_EQ(do_deal_prev(), 1);
  EXPECT_STREQ(get_deal_title(), "a1");
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "a2");
  EXPECT_EQ(reference(), "F O 2 DATA/deals/a.pbn");
  ASSERT_EQ(do_deal_prev(), 1);
  EXPECT_STREQ(get_deal_title(), "a1");

  // The filter comes in after a1 has been dealt, so it affects the search from a2 onwards. North's
  // points decide: a2 has 0, a3 has 10, b1 has 2 and b2 has 10.
  north_needs_ten_points();
  ASSERT_EQ(do_deal_next(), 1);  // a2 is rejected
  EXPECT_STREQ(get_deal_title(), "a3");
  ASSERT_EQ(do_deal_next(), 1);  // a ends and names b; b1 is rejected
  EXPECT_STREQ(get_deal_title(), "b2");
  // The number counts places in the file, so the rejected b1 still counts and b2 is deal 2. The
  // path has moved on to the new file.
  EXPECT_EQ(reference(), "F O 2 DATA/deals/b.pbn");
  // b.pbn names no next file, so the run ends here: the call returns 0 and no deal is left on the
  // table.
  EXPECT_EQ(do_deal_next(), 0);
  EXPECT_EQ(get_gstat(), GSTAT_NO_DEAL);
}

// The deal box counts by the deal's place in its file.
TEST_F(DealSourceTest, AFileDealKnowsItsPlaceInItsFile) {
  std::string text;
  // Strong and weak hands alternate, so no two neighbouring boards are the same deal.
  for (int i = 1; i <= 10; i++) text += board(("t" + std::to_string(i)).c_str(), i % 2 ? kStrong : kWeak);
  install.write("DATA/deals/t.pbn", text);
  set_default_next_deal("F O 2 DATA/deals/t.pbn", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "t2");
  int count = 0;
  // The count covers the whole file, although reading began at its second deal.
  EXPECT_EQ(get_deal_file_place(&count), 2);
  EXPECT_EQ(count, 10);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_EQ(get_deal_file_place(&count), 3);
  // The place belongs to the file reader's state. Once that is cleared, both the place and the
  // count are 0.
  clear_filein_state();
  EXPECT_EQ(get_deal_file_place(&count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(DealSourceTest, ARepeatedDealIsPlayedOnce) {
  // c2 has the same cards, dealer and vulnerability as c1 and differs in its title alone, which
  // does not save it from being skipped.
  install.write("DATA/deals/c.pbn", board("c1", kStrong) + board("c2", kStrong) + board("c3", kWeak));
  set_default_next_deal("F I 1 DATA/deals/c.pbn", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "c1");
  // The flag is already set with c1 in play, so c2 was met by reading ahead and not by the next
  // call for a deal.
  EXPECT_TRUE(was_same_deal_skipped());
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "c3");
  // The skipped board keeps its number in the file, so c3 is deal 3 although it is the second one
  // played.
  EXPECT_EQ(get_current_fdn(), 3);
  EXPECT_EQ(reference(), "F I 3 DATA/deals/c.pbn");
  EXPECT_EQ(do_deal_next(), 0);
}

// A generated deal is named by its number and its series, so "N 7 42" gives the title 042-07. The
// same pair must give the same cards again, which is what makes going back possible.
TEST_F(DealSourceTest, GeneratedDealsNextPreviousAndReference) {
  set_default_next_deal("N 7 42", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "042-07");
  // The dealer moves round with the number: (7 - 1) % 4 = 2, which is South.
  EXPECT_EQ(get_dealer(), 2);  // board 7 of the cycle
  EXPECT_EQ(reference(), "N 7 42");
  std::string seven = owners();
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "042-08");
  EXPECT_NE(owners(), seven);
  ASSERT_EQ(do_deal_prev(), 1);
  EXPECT_STREQ(get_deal_title(), "042-07");
  EXPECT_EQ(owners(), seven);
  // A saved reference continues after the deal it names.
  set_default_next_deal("N 7 42", 1, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "042-08");
  // At start-up the number step decides: the next block of 16.
  set_number_step(1);
  // Deal 18 lies in the block 17 to 32, so the next block starts at 33. Its dealer is (33 - 1) % 4
  // = 0, North.
  set_default_next_deal("N 18 42", 0, 1);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "042-33");
  EXPECT_EQ(get_dealer(), 0);
}

// A new deal's hands are placed for its suits' lengths once its rows are in.
TEST_F(DealSourceTest, NewDealPlacesTheHandsAfterTheirRows) {
  // The hooks below capture nothing, so the counters they share with the test have to be static.
  // They are set again on entry because statics outlive one run of the test.
  static int rows_in, rows_at_place;
  rows_in = 0, rows_at_place = -1;
  window_hooks.update_suit_row = [](int, int, const SuitRowEntry*, bool) { rows_in++; };
  window_hooks.place_hand_windows = [] { rows_at_place = rows_in; };
  set_default_next_deal("F O 1 DATA/deals/a.pbn", 0, 0);
  ASSERT_EQ(do_deal_next(), 1);
  // Four hands of four suits make 16 rows. The start value -1 would fail here if the hands were
  // never placed.
  EXPECT_GE(rows_at_place, 16);
  // Equal counts show that no row came in after the last placing, so the windows were placed for
  // the final suit lengths.
  EXPECT_EQ(rows_at_place, rows_in);
}

TEST_F(DealSourceTest, RearrangingKeepsNorthSouthAndCountsInTheTitle) {
  set_generated_deal_start(42, 7);
  ASSERT_EQ(do_deal_next(), 1);
  std::string before = owners();
  // The three rounds give one suffix with a count, NS3, and not three suffixes in a row.
  for (int i = 0; i < 3; i++) rearrange_deal(0, 2, 255, 255, 0, 255);
  EXPECT_STREQ(get_deal_title(), "042-07-NS3");
  std::string after = owners();
  int held[4] = {0, 0, 0, 0};
  for (int card = 0; card < 52; card++) {
    // Owners are compared card by card. A card of North or South must stay where it was, while one
    // of East or West may change sides.
    if (before[card] == 'N' || before[card] == 'S') {
      EXPECT_EQ(after[card], before[card]) << card;
    }
    held[seat_letter_to_index(after[card])]++;
  }
  // Thirteen cards in each hand show that East and West exchanged cards without losing or doubling
  // one.
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ(held[seat], 13);
  EXPECT_NE(after, before);
}

TEST_F(DealSourceTest, ReferencesOutsideTheDataFolderAreRefused) {
  for (const char* text : {"F O 1 ../a.pbn", "F O 1 CONFIG/B-AUTO.CFB", "F S 1 /etc/passwd",
                           "P 0 3 deals/a.pbn", "F O 1 DATA/../CONFIG/B-AUTO.CFB"}) {
    // A source left by the reference before would hide a wrong result, so each text starts from
    // the reset state. A refused text must then leave the generator as the source.
    reset_deal_source_state();
    set_default_next_deal(text, 0, 0);
    EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_GENERATOR) << text;
  }
  set_default_next_deal("F O 1 DATA/deals/a.pbn", 0, 0);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_FILE);
  // A start-parameter reference past its last deal falls back to the previous one.
  set_prev_deal_ref("N 7 42");
  // Three of three deals are already used up, so continuing would ask for a fourth. The source was
  // a file just before, so the change to the generator shows that the previous reference took
  // over.
  set_default_next_deal("P 3 3 DATA/deals/a.pbn", 1, 0);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_GENERATOR);
}

TEST_F(DealSourceTest, BidsModeSetsTheFileContractAndNames) {
  // The board has a contract and a declarer but no auction, so the contract must come straight
  // from the tags and the deal goes on to wait for the opening lead.
  install.write("DATA/deals/d.pbn", board("d1", kStrong, "[North \"Alice\"]\n[Declarer \"S\"]\n[Contract \"4S\"]\n"));
  set_file_read_mode(2);
  ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/d.pbn").c_str(), 1), 1);
  EXPECT_STREQ(get_deal_title(), "d1");
  EXPECT_EQ(get_gstat(), GSTAT_LEAD_DUE);
  EXPECT_EQ(get_contract_level(), 4);
  EXPECT_EQ(get_contract_strain(), 3);
  EXPECT_EQ(get_declarer(), 2);
  EXPECT_STREQ(get_player_name(0, false), "Alice");
  // An empty path and a missing file both give 0, so a caller can tell that no deal was read.
  EXPECT_EQ(read_deal_run("", 1), 0);
  EXPECT_EQ(read_deal_run((install.dir() + "/DATA/deals/none.pbn").c_str(), 1), 0);
}

TEST_F(DealSourceTest, PlayStartInsideTheThirdTrick) {
  // Two tricks played (the spade and heart honours are gone); South
  // declares 4S doubled, West has led the queen of diamonds.
  const char* const hands[4] = {"T98.T98.AK9.54", "765.765.876.AK", "432.432.54.QJT", "..QJT32.987632"};
  // The hands hold what is left after two tricks, 11 cards each. West's queen of diamonds is still
  // among them although it is already on the table.
  set_hands(hands);
  play_start p;
  memset(&p, 0, sizeof p);
  // The contract is packed as level times 16 plus strain, so 4S is 4 * 16 + 3 = 67.
  p.contract = 4 * 16 + 3;
  p.double_state = 2;
  p.declarer = 2;
  p.tricks_won = 2;
  // The slots go by seat, and 255 marks a seat that has not yet played to this trick. Zero would
  // not do, because it is the code of a real card, the two of clubs.
  for (int& c : p.trick_cards) c = 255;
  p.trick_cards[3] = card_code(10, 1);  // queen of diamonds
  p.leader = 3;
  p.card_count = 1;
  set_play_start(&p, true);
  EXPECT_TRUE(has_play_start());
  play_start stored;
  get_play_start(&stored);
  // The caller left tricks_played at 0, so set_play_start filled it in. Two agrees with the 11
  // cards left in each hand.
  EXPECT_EQ(stored.tricks_played, 2);
  EXPECT_EQ(get_contract_level(), 4);
  EXPECT_EQ(get_double_state(), 2);
  EXPECT_EQ(get_declarer(), 2);
  EXPECT_EQ(get_gstat(), GSTAT_PLAY);
  EXPECT_EQ(get_trick_number(), 2);
  EXPECT_EQ(get_card_status(card_code(10, 1)), 'P');
  // West led, so the turn is with the next seat round the table: (3 + 1) % 4 = 0, North.
  EXPECT_EQ(get_seat_to_play(), 0);
  EXPECT_EQ(count_declarer_tricks(), 2);
  EXPECT_TRUE(is_undo_allowed_by_play_start());
  // Without a position nothing is stored.
  memset(&p, 0, sizeof p);
  set_play_start(&p, false);
  EXPECT_FALSE(has_play_start());
  get_play_start(&stored);
  // Reading back after the position is gone gives zeros, not South from the earlier one.
  EXPECT_EQ(stored.declarer, 0);
}

TEST_F(DealSourceTest, ScoreDealWithoutBoardLeavesTheDeal) {
  set_generated_deal_start(42, 7);
  ASSERT_EQ(do_deal_next(), 1);
  std::string before = owners();
  set_score_deal_entry(5);
  // No score table board stands behind entry 5, so the call returns 0 and must leave cards and
  // title as they were.
  EXPECT_EQ(do_deal_score(), 0);
  EXPECT_EQ(owners(), before);
  EXPECT_STREQ(get_deal_title(), "042-07");
}

TEST_F(DealSourceTest, PairResultsOfAPlayedFileGoToTheMatchTable) {
  install.write("DATA/deals/p.bdl",
                "DOCTYPE BDL\nBOARD a1\n"
                "PAIR-RESULT Ann Bob Cid Dan 4S S HK +1 N 450\n"
                "PAIR-RESULT Eve Fay Gus Hal 2H X E = E 470\n"
                "PAIR-RESULT Ian Jo Kim Lou ? ? N 0\n"
                "BOARD a2\nPAIR-RESULT Ann Bob Cid Dan 3N N = N 400\n");
  set_scoring_kind(SCORING_MP, 'P');
  ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/p.bdl").c_str(), 1), 1);
  MatchBoard* board = find_match_board("a1", false);
  ASSERT_NE(board, nullptr);
  std::vector<int> scores;
  for (const PairResult* p = board->pairs; p; p = p->next) scores.push_back(p->score);
  // Scores are kept from North-South's side, so East's 470 becomes -470. The list runs from the
  // best score to the worst: in the file's own order the 0 would come last.
  EXPECT_EQ(scores, (std::vector<int>{450, 0, -470}));
  EXPECT_STREQ(board->pairs->names[0], "Ann");
  // The deal read ahead files its results but leaves the deal in play.
  EXPECT_STREQ(get_deal_title(), "a1");
  MatchBoard* next = find_match_board("a2", false);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->pairs, nullptr);
  EXPECT_EQ(next->pairs->score, 400);
}

}  // namespace

TEST_F(DealSourceTest, TricksModePlaysTheFileAndClaimsTheRest) {
  // East leads, so the columns of the play are East, South, West, North in both tricks. They stay
  // that way in the second trick, although North won the first with the ace of trumps and leads
  // the two.
  install.write("DATA/deals/e.pbn", board("e1", kStrong,
                                          "[Declarer \"N\"]\n[Contract \"4S\"]\n[Auction \"N\"]\n4S Pass Pass Pass\n"
                                          "[Play \"E\"]\nHA DA CA SA\nHK DK CK S2\n[Result \"10\"]\n"));
  // Bids mode leaves the calls to the players (they are the file's calls).
  struct Case {
    int mode;
    int last_call;
    int gstat;
    // Mode 2 enters no calls, which gives index -1. Mode 3 enters the four calls, so the last
    // index is 3, and has one card played, the opening lead. Mode 4 plays the file's cards and
    // then claims.
    int cards_played;
  } cases[] = {{2, -1, GSTAT_DEAL_SHOWN, 0}, {3, 3, GSTAT_PLAY, 1}, {4, 3, GSTAT_OVER, 52}};  // the claim closes all
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'I');
  for (const Case& c : cases) {
    // The three modes read the same first deal, so the reader, cards, auction and game state of
    // the round before have to go first.
    clear_filein_state();
    reset_deal(true, false, false);
    reset_auction();
    enter_gstat(GSTAT_NO_DEAL);
    set_file_read_mode(c.mode);
    ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/e.pbn").c_str(), 1), 1);
    EXPECT_EQ(get_last_call_index(), c.last_call) << c.mode;
    if (c.last_call >= 0) {
      EXPECT_EQ(get_declarer(), 0) << c.mode;
    }
    EXPECT_EQ(get_gstat(), c.gstat) << c.mode;
    int played = 0;
    // A played card can have either of two status letters, so both are counted.
    for (int card = 0; card < 52; card++) played += get_card_status(card) == 'P' || get_card_status(card) == 'T';
    EXPECT_EQ(played, c.cards_played) << c.mode;

    if (c.mode == 4) {
      // North won the two tricks in the file, so the claim adds eight of the other eleven to reach
      // the file's result of 10.
      EXPECT_EQ(count_declarer_tricks(), 10);
      ASSERT_NE(get_trick_record(1), nullptr);
      // Trick records count from 0, so this is the second trick. Its cards are stored by seat and
      // not in the order of the file's columns, where North's card stands last.
      EXPECT_EQ(get_trick_record(1)->card[0], card_code(0, 3));  // North's two of spades
      EXPECT_EQ(get_trick_record(1)->card[3], card_code(11, 0));  // West's king of clubs
    }
  }
}

// A played file's notes become the explanations of the calls they belong to,
// each call its own.
TEST_F(DealSourceTest, NotesOfAPlayedFileExplainTheirCalls) {
  install.write("DATA/deals/n.pbn",
                board("n1", kStrong,
                      "[Declarer \"N\"]\n[Contract \"4S\"]\n[Auction \"N\"]\n1S =1= Pass 4S =2= Pass\n"
                      "Pass Pass\n[Note \"1:five or more spades\"]\n[Note \"2:to play\"]\n"));
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'I');
  clear_filein_state();
  reset_deal(true, false, false);
  reset_auction();
  set_gstat(GSTAT_NO_DEAL);
  set_file_read_mode(3);
  ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/n.pbn").c_str(), 1), 1);
  ASSERT_EQ(get_last_call_index(), 5);
  // Reference =1= follows the first call and =2= the third, so the texts belong at indexes 0 and
  // 2. The passes must stay empty and not inherit the note before them.
  const char* const explained[] = {"five or more spades", "", "to play", "", "", ""};
  for (int i = 0; i <= 5; i++) EXPECT_STREQ(get_call_explanation(i), explained[i]) << i;
}

TEST_F(DealSourceTest, StartParameterReferenceCountsToItsLastDeal) {
  set_prev_deal_ref("N 7 42");
  // The two numbers are the last deal used and the last one allowed. With the second argument 1
  // the count goes on from 0, so a1 is dealt and the reference becomes "P 1 2".
  set_default_next_deal("P 0 2 DATA/deals/a.pbn", 1, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "a1");
  EXPECT_EQ(reference(), "P 1 2 DATA/deals/a.pbn");
  // The reference is handed back in as a saved one would be, so its text alone must carry the
  // count on to a2.
  set_default_next_deal(reference().c_str(), 1, 0);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "a2");
  // Past its last deal the previous reference takes over.
  set_default_next_deal(reference().c_str(), 1, 0);
  ASSERT_EQ(do_deal_next(), 1);
  // The previous reference is continued as well and not repeated: "N 7 42" goes on to deal 8.
  EXPECT_STREQ(get_deal_title(), "042-08");
}

TEST_F(DealSourceTest, EnteredDealIsCompletedAndRepeated) {
  // Only North and South are given, with all the spades and all the hearts. The 26 minor cards are
  // left for accept_entered_deal to share out.
  const char* const hands[4] = {"AKQJT98765432...", "", ".AKQJT98765432..", ""};
  set_hands(hands);
  set_deal_source_user();
  accept_entered_deal();
  EXPECT_EQ(reference(), "U");
  std::string dealt = owners();
  // A dash stands for a card without an owner, so finding none means that the deal is complete.
  EXPECT_EQ(dealt.find('-'), std::string::npos);
  for (int rank = 0; rank < 13; rank++) {
    EXPECT_EQ(dealt[card_code(rank, 3)], 'N');
    EXPECT_EQ(dealt[card_code(rank, 2)], 'S');
  }
  ASSERT_EQ(do_deal_next(), 1);  // the entered deal again
  // East's and West's cards were dealt out by the program, yet they come back the same, so the
  // completed deal is kept and not filled up anew.
  EXPECT_EQ(owners(), dealt);
}

TEST_F(DealSourceTest, ComputerPlaysAllUntilTheNextDeal) {
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'I');
  set_generated_deal_start(42, 7);
  ASSERT_EQ(do_deal_next(), 1);
  std::string dealt = owners();
  // The change holds for the current deal alone. South becomes a computer and all hands are shown,
  // until the next deal brings the human back and hides them again.
  let_computer_play_all(1);
  EXPECT_EQ(get_player_type(2), KIND_COMPUTER);
  EXPECT_TRUE(is_show_all_hands());
  EXPECT_EQ(owners(), dealt);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_EQ(get_player_type(2), KIND_HUMAN);
  EXPECT_FALSE(is_show_all_hands());
}

TEST_F(DealSourceTest, PlayedFilePassesDashLinesAndUnknownWordsToTheGameLog) {
  reset_game_log();
  // The log is read below from DATA/LOG in the install folder, so a folder set in the environment
  // must not come into play.
  unsetenv("ZTLOGDIR");
  ASSERT_TRUE(open_game_log(nullptr));
  install.write("DATA/deals/g.bdl", "DOCTYPE BDL\nBOARD g1\n-- a line for the log\nZORK 1\n");
  ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/g.bdl").c_str(), 1), 1);
  // The log is closed before it is read, so that its text is complete on disk.
  close_game_log();
  std::string log = install.read("DATA/LOG/log-001.bdl");
  EXPECT_NE(log.find("-- a line for the log\n"), std::string::npos);
  EXPECT_NE(log.find("unknown word --ZORK--"), std::string::npos);
  // The complaint about the unknown word belongs in the game log and must not turn up in the
  // program's own log as well.
  EXPECT_FALSE(logged("ZORK"));
  reset_game_log();
}

TEST_F(DealSourceTest, ScoreTableDealsItsBoardsInTurn) {
  set_scoring_kind(SCORING_IMP, 'P');
  make_match_table();
  // A board's text holds dealer, vulnerability and cards in that order. The second one names East,
  // which is the dealer checked further down.
  find_match_board("s1", true)->deal_text = store_score_text((std::string("N None ") + kStrong).c_str());
  find_match_board("s2", true)->deal_text = store_score_text((std::string("E NS ") + kWeak).c_str());
  // "###" takes the match table in memory as the source and not a sheet from a file.
  ASSERT_TRUE(set_deal_score("###", 1));
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_SCORE_TABLE);
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "s1");
  // The codes run through the four suits of a rank before the next rank, so the first four letters
  // are the owners of the twos.
  EXPECT_EQ(owners().substr(0, 4), "WSEN");  // the twos: clubs West .. spades North
  ASSERT_EQ(do_deal_next(), 1);
  EXPECT_STREQ(get_deal_title(), "s2");
  EXPECT_EQ(get_dealer(), 1);
  // After the last board the table does not begin again: the call returns 0 and no deal is in
  // play.
  EXPECT_EQ(do_deal_next(), 0);
  EXPECT_EQ(get_gstat(), GSTAT_NO_DEAL);
  // A sheet that cannot be read leaves the source.
  EXPECT_FALSE(set_deal_score((install.dir() + "/DATA/LOCAL-MATCHES/none.zss").c_str(), 1));
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_SCORE_TABLE);
}

// A deal played to its end reaches the game log with its players, contract,
// play, result and score; a passed-out deal with its own result line. Both
// read back.
TEST_F(DealSourceTest, PlayedDealsReachTheGameLogWhole) {
  install.write("DATA/deals/e.pbn",
                board("e1", kStrong,
                      "[Declarer \"N\"]\n[Contract \"4S\"]\n[Auction \"N\"]\n4S Pass Pass Pass\n"
                      "[Play \"E\"]\nHA DA CA SA\nHK DK CK S2\n[Result \"10\"]\n") +
                    board("e2", kWeak, "[Auction \"N\"]\nPass Pass Pass Pass\n"));
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'I');
  set_player_name(0, "Alice", 'U');
  set_play_delay(0, 'P');
  set_file_read_mode(4);
  // Both log formats must read back to the same values, so the same deals are played once for
  // each.
  for (bool pbn : {false, true}) {
    reset_game_log();
    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log("played"));
    clear_filein_state();
    reset_deal(true, false, false);
    reset_auction();
    enter_gstat(GSTAT_NO_DEAL);
    ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/e.pbn").c_str(), 1), 1);
    ASSERT_EQ(get_gstat(), GSTAT_OVER);
    reset_deal(true, false, false);
    reset_auction();
    // The last argument is 0 here, which reads on to the file's second deal. The reader's state is
    // therefore kept, while the cards and the auction are cleared.
    ASSERT_EQ(read_deal_run((install.dir() + "/DATA/deals/e.pbn").c_str(), 0), 1);
    close_game_log();
    std::string text = install.read("DATA/LOG/played.bdl");

    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    ctx.text = text.c_str();
    full_deal d;
    d.remarks = nullptr;
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << text;
    EXPECT_STREQ(d.names[0], "Alice") << text;
    // South has no name of its own and is logged as Human, whereas East, a computer, is left
    // without a name.
    EXPECT_STREQ(d.names[2], "Human") << text;
    EXPECT_EQ(d.names[1][0], 0);
    EXPECT_EQ(d.contract, make_call(4, 3));
    EXPECT_EQ(d.declarer, 0);
    EXPECT_EQ(d.call_count, 4);
    // The claimed tricks add no cards to the log, so 2 * 4 = 8 are read back, and the ten tricks
    // come from the logged result.
    EXPECT_EQ(d.played_count, 8) << text;  // two tricks, then the claim
    EXPECT_EQ(d.result_given, 1) << text;
    EXPECT_EQ(d.tricks, 10);
    EXPECT_EQ(d.score_given, 1) << text;
    // Four spades just made, not vulnerable, is 4 * 30 = 120 for the tricks plus 300 for game.
    EXPECT_EQ(d.score, 420) << text;
    // The same context reads on behind the first deal, so this is the passed-out one. It counts as
    // having a contract, with the value 7 for the pass.
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << text;
    EXPECT_EQ(d.contract_given, 1) << text;
    EXPECT_EQ(d.contract, 7) << text;
    EXPECT_NE(text.find(pbn ? "[Contract \"Pass\"]" : "Result       :  No Contract\n"), std::string::npos) << text;
  }
}
