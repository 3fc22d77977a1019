/*
 * Tests lessons written into deal files: blocks that say, for an auction or a sequence of cards,
 * which calls or cards are right and what the tutor says. Text is read into an instruction list in
 * a shared store, the list is made current, and the auction or play is then set up so that the
 * list can be asked for a call or card or can judge one. When no block fits, the calls of a deal
 * file serve instead. Further tests cover refused blocks, a full store and the editor's separate
 * store, whose items are copied into the list.
 */
#include <cstring>
#include <string>

#include "core/auction.h"
#include "core/tricks.h"
#include "files/deal_reader.h"
#include "files/lessons.h"
#include "tests/files/deals_fixture.h"

// What the deal file's calls are taken from; null means that there is no such deal. Tests point it
// at a local deal, so SetUp clears it before each test.
static const full_deal* file_deal = nullptr;
static const full_deal* test_file_deal() { return file_deal; }

namespace {

// Ranks count from 0 for the two up to 12 for the ace.
const int TWO = 0, FIVE = 3, NINE = 7, KING = 11, ACE = 12;

// Five blocks in file order. The first two share the auction 1C but differ on 1H, which shows that
// the first match decides; the third has just an ok-2 case. In the last one HK stands before X, so
// the king is judged by its own case and other cards by X.
const char* const kLesson =
    "Deal         :  1\n"
    "if bid-sequence = 1C\n"
    "    case 1H  ok\n"
    "      \"Show your hearts.\n"
    "      \"Four or more.\n"
    "    case 1S  wrong\n"
    "    before\n"
    "      \"Think first.\n"
    "end-if\n"
    "if bid-sequence = 1C\n"
    "    case 1H  warning\n"
    "end-if\n"
    "if bid-sequence = 1C,1H\n"
    "    case 1S  ok-2\n"
    "end-if\n"
    "if card-sequence = lead (4S X North)\n"
    "    case H[2-9] ok\n"
    "      \"Low from nothing.\n"
    "    case SA  wrong\n"
    "end-if\n"
    "if card-sequence = H5,X\n"
    "    case HK  ok\n"
    "    case X   warning\n"
    "end-if\n";

// The current list, the auction and the tricks are global, so each test starts by resetting them.
// The helpers put the game into the position that a block describes.
class LessonsTest : public DealsTest {
 protected:
  full_deal deal;

  void SetUp() override {
    DealsTest::SetUp();
    reset_lessons();
    reset_auction();
    clear_tricks();
    file_deal = nullptr;
    set_dealfile_bids_source(test_file_deal);
  }
  void TearDown() override {
    reset_lessons();
    set_dealfile_bids_source(nullptr);
  }

  // Reads the one deal of the text as a deal that is run.
  instruction_item* read_lesson(const std::string& text) {
    filein_context ctx;
    init_filein_context(&ctx, READ_RUN, 4);
    // The deal is read from memory, not from a file. The context keeps just the pointer, so the
    // string must last until the read is done.
    ctx.text = text.c_str();
    deal.remarks = nullptr;
    EXPECT_EQ(read_filein_deal(&ctx, 0, &deal), 1);
    // The list lies in the instruction store, not in deal, so it ends with reset_lessons. It can
    // be null when no block was accepted.
    return (instruction_item*)deal.instructions;
  }

  static int count(const instruction_item* list) {
    int n = 0;
    for (; list; list = list->next) n++;
    return n;
  }

  static void bid(std::initializer_list<int> calls) {
    // Each use replaces the whole auction, so a list of calls is the complete sequence from the
    // dealer on.
    reset_auction();
    for (int call : calls) add_call(call_level(call), call_strain(call), 0);
  }

  static void start_play(int declarer, int level, int strain, int double_state) {
    clear_tricks();
    set_declarer(declarer);
    set_contract_level(level);
    set_contract_strain(strain);
    set_double_state(double_state);
    // The seat after the declarer leads; contract and leader are set before the turn is advanced,
    // as the lead position is matched against them.
    set_first_leader(next_seat(declarer));
    advance_trick_turn(false);
  }
  static void play(int card) {
    // The card goes to the seat on turn, so cards must be given in playing order.
    put_card_in_trick(card, false);
    advance_trick_turn(false);
  }
};

// Small letters are accepted, the brackets are optional and X means any card, kept as suit 4 with
// ranks 0 to 12. The first error found is the one reported: S[Z fails on its rank, not on the
// missing bracket.
TEST_F(LessonsTest, CardRanges) {
  struct Case {
    const char* text;
    const char* reason;  // null: read
    card_range range;
    const char* written;
  } cases[] = {
      {"S[2-9]", nullptr, {SPADES, TWO, NINE}, "S[2-9]"},
      {"SA", nullptr, {SPADES, ACE, ACE}, "SA"},
      {"h5-k", nullptr, {HEARTS, FIVE, KING}, "H[5-K]"},
      {"X", nullptr, {4, 0, 12}, "X"},
      {"S[9-2]", "right val must be higher", {}, nullptr},
      {"SKA9", "wrong syntax", {}, nullptr},
      {"XA", "wrong syntax", {}, nullptr},
      {"Z5", "card range suit", {}, nullptr},
      {"S", "card range v1", {}, nullptr},
      {"S[Z", "card range v1", {}, nullptr},
      {"S5-Z", "card range v2", {}, nullptr},
      {"S[5", "expecting ']'", {}, nullptr},
      {"S[5-9", "expecting ']'", {}, nullptr},
  };
  for (const Case& c : cases) {
    card_range r;
    const char* reason = parse_card_range(c.text, &r);
    if (c.reason) {
      EXPECT_STREQ(reason, c.reason) << c.text;
      // A refused text still sets the suit, to NONE, so the caller does not go on with an old
      // range.
      EXPECT_EQ(r.suit, NONE) << c.text;
      continue;
    }
    ASSERT_EQ(reason, nullptr) << c.text << ": " << reason;
    EXPECT_EQ(r.suit, c.range.suit) << c.text;
    EXPECT_EQ(r.low_rank, c.range.low_rank) << c.text;
    EXPECT_EQ(r.high_rank, c.range.high_rank) << c.text;
    // Writing gives one fixed form: h5-k comes back as H[5-K], and a range of one rank loses its
    // brackets.
    EXPECT_STREQ(card_range_text(r), c.written);
  }
  EXPECT_STREQ(classification_text(VERDICT_OK2), "ok-2");
  EXPECT_STREQ(classification_text(VERDICT_WRONG), "wrong");
  EXPECT_STREQ(classification_text(VERDICT_NOT_COVERED), "??");
}

TEST_F(LessonsTest, BlocksReadInFileOrderAndWrittenBackTheSame) {
  instruction_item* list = read_lesson(kLesson);
  ASSERT_EQ(count(list), 5);
  EXPECT_EQ(list->kind, INSTRUCT_BIDS);
  auto* bids = (bid_sequence_detail*)list->detail;
  ASSERT_EQ(bids->count, 1);
  EXPECT_EQ(bids->calls[0], make_call(1, CLUBS));
  ASSERT_TRUE(bids->cases && bids->cases->next && bids->cases->next->next);
  // The two quoted lines are joined into one text, each closed by a newline.
  EXPECT_STREQ(bids->cases->text, "Show your hearts.\nFour or more.\n");
  EXPECT_EQ(bids->cases->next->verdict, VERDICT_WRONG);
  EXPECT_EQ(bids->cases->next->next->verdict, VERDICT_BEFORE);
  const instruction_item* lead = list->next->next->next;
  ASSERT_EQ(lead->kind, INSTRUCT_LEAD);
  auto* position = (lead_position_detail*)lead->detail;
  EXPECT_EQ(position->declarer, NORTH);
  EXPECT_EQ(position->level, 4);
  EXPECT_EQ(position->strain, SPADES);
  // The X in the lead's contract is stored as 2, not 1.
  EXPECT_EQ(position->double_state, 2);
  ASSERT_EQ(lead->next->kind, INSTRUCT_CARDS);
  EXPECT_EQ(((card_sequence_detail*)lead->next->detail)->count, 2);

  // The list is written, read and written again, and the two texts must agree. This catches
  // whatever is lost on the way without comparing the structures field by field.
  for (bool pbn : {false, true}) {
    std::string written;
    write_instruct_list(&written, list, pbn, pbn ? '%' : '.');
    std::string head = pbn ? "[Board \"1\"]\n" : "Deal         :  1\n";
    // This gives up the store that list points into; written is a copy of its own and stays good.
    reset_lessons();
    instruction_item* again = read_lesson(head + written);
    std::string rewritten;
    write_instruct_list(&rewritten, again, pbn, pbn ? '%' : '.');
    EXPECT_EQ(rewritten, written);
    EXPECT_EQ(count(again), 5);
    if (!pbn) {
      EXPECT_NE(written.find("if card-sequence = lead (4S x North)\n    case H[2-9] ok\n"), std::string::npos)
          << written;
    }
    // The old list went with the reset, so the next form has to be written from the new one.
    list = again;
  }
}

TEST_F(LessonsTest, AnErrorDropsOnlyItsBlockWithFileAndLine) {
  struct Case {
    const char* block;
    const char* logged;
  } cases[] = {
      {"if colour = 1C\n", "Filein unexpected condition COLOUR at line 2"},
      {"if bid-sequence 1C\n", "Filein = needed 1C at line 2"},
      {"if bid-sequence = 1C\n    case 1H maybe\n", "Filein unknown classification maybe at line 3"},
      {"if bid-sequence = 1C\n    \"no case yet\n", "Filein isolated text no case yet at line 3"},
      {"if bid-sequence = 1C\n    instead 1H ok\n", "Filein unexpected instead at line 3"},
      {"if card-sequence = H5,SZ\n", "Filein card range v1 SZ at line 2"},
      {"if card-sequence = lead (9S North)\n", "Filein contract 9S at line 2"},
  };
  for (const Case& c : cases) {
    reset_lessons();
    // Emptied so that a message from an earlier case cannot satisfy this one.
    log_text.clear();
    std::string text = std::string("Deal         :  1\n") + c.block +
                       "    case 1S ok\nend-if\nif bid-sequence = 1D\n    case 1S ok\nend-if\n";
    instruction_item* list = read_lesson(text);
    ASSERT_EQ(count(list), 1) << c.block;
    EXPECT_EQ(((bid_sequence_detail*)list->detail)->calls[0], make_call(1, DIAMONDS));
    EXPECT_TRUE(logged(c.logged)) << c.block << log_text;
  }
}

TEST_F(LessonsTest, CallsAskedAndJudged) {
  set_instruct_list(read_lesson(kLesson));
  bid({make_call(1, CLUBS)});
  // The arguments go both ways. With call NONE the list is asked for a call and verdict says which
  // class is wanted; with a call given, verdict receives the judgement.
  int call = NONE, verdict = VERDICT_OK;
  const char* text = nullptr;
  ASSERT_TRUE(get_instruct_bid(&call, &verdict, &text));
  EXPECT_EQ(call, make_call(1, HEARTS));
  EXPECT_STREQ(text, "Show your hearts.\nFour or more.\n");
  // Judged by the first matching item; a call no case names is not covered.
  struct Judged {
    int call;
    int verdict;
  } judged[] = {{make_call(1, HEARTS), VERDICT_OK}, {make_call(1, SPADES), VERDICT_WRONG},
                {make_call(2, CLUBS), VERDICT_NOT_COVERED}};
  for (const Judged& j : judged) {
    call = j.call;
    EXPECT_TRUE(get_instruct_bid(&call, &verdict, &text));
    EXPECT_EQ(verdict, j.verdict) << j.call;
  }
  // The last call judged was 2C, which no case names, so no tutor's text may be left over from the
  // one before.
  EXPECT_EQ(text, nullptr);
  bid({make_call(1, CLUBS), make_call(1, HEARTS)});
  call = NONE;
  verdict = VERDICT_OK;
  // Asked for VERDICT_OK, the block is found, hence true, but it has no case of that class and
  // call stays NONE. Asking for VERDICT_OK2 brings out 1S.
  EXPECT_TRUE(get_instruct_bid(&call, &verdict, nullptr));
  EXPECT_EQ(call, NONE);  // only an ok-2 case
  verdict = VERDICT_OK2;
  EXPECT_TRUE(get_instruct_bid(&call, &verdict, nullptr));
  EXPECT_EQ(call, make_call(1, SPADES));

  // No item: the deal file's calls judge, while they go on past the auction.
  full_deal file;
  init_full_deal(&file);
  file.remarks = nullptr;
  int file_calls[] = {make_call(1, DIAMONDS), make_call(1, SPADES), make_call(2, SPADES)};
  for (int c : file_calls) file.calls[file.call_count++] = (int16_t)c;
  bid({make_call(1, DIAMONDS)});
  call = NONE;
  // No block starts with 1D and file_deal is still null, so there is nothing to answer from.
  EXPECT_FALSE(get_instruct_bid(&call, &verdict, nullptr));
  // The auction 1D is the beginning of the file's 1D, 1S, 2S, so the next call there, 1S, is the
  // answer.
  file_deal = &file;
  EXPECT_TRUE(get_instruct_bid(&call, &verdict, nullptr));
  EXPECT_EQ(call, make_call(1, SPADES));
  for (int c : {make_call(1, SPADES), make_call(2, CLUBS)}) {
    call = c;
    EXPECT_TRUE(get_instruct_bid(&call, &verdict, &text));
    // A call that departs from the file's is only different, not wrong: the file gives no verdict
    // of its own.
    EXPECT_EQ(verdict, c == make_call(1, SPADES) ? VERDICT_OK : VERDICT_DIFFERENT);
  }
  // All three file calls have been made, so none is left to suggest.
  bid({make_call(1, DIAMONDS), make_call(1, SPADES), make_call(2, SPADES)});
  call = NONE;
  EXPECT_FALSE(get_instruct_bid(&call, &verdict, nullptr));
  // 1H is not how the file's auction begins, so its calls do not apply.
  bid({make_call(1, HEARTS)});
  EXPECT_FALSE(get_instruct_bid(&call, &verdict, nullptr));
}

TEST_F(LessonsTest, CardsAskedAndJudgedByLeadAndSequence) {
  set_instruct_list(read_lesson(kLesson));
  // Matches the block's lead (4S X North): same declarer, level and strain, and doubled as 2.
  start_play(NORTH, 4, SPADES, 2);
  int card = NONE, verdict = VERDICT_OK;
  const char* text = nullptr;
  ASSERT_EQ(is_instruct_play(&card, &verdict, &text), 1);
  // The answer is the lowest card of the range H[2-9].
  EXPECT_EQ(card, card_code(TWO, HEARTS));
  EXPECT_STREQ(text, "Low from nothing.\n");
  struct Judged {
    int card;
    int verdict;
  } before_lead[] = {{card_code(NINE, HEARTS), VERDICT_OK}, {card_code(ACE, SPADES), VERDICT_WRONG},
                     {card_code(KING, HEARTS), VERDICT_NOT_COVERED}};
  for (const Judged& j : before_lead) {
    card = j.card;
    EXPECT_EQ(is_instruct_play(&card, &verdict, &text), 1);
    EXPECT_EQ(verdict, j.verdict) << j.card;
  }
  // Another contract, or a card already led: the lead position is passed over.
  start_play(NORTH, 4, SPADES, 1);
  card = NONE;
  EXPECT_EQ(is_instruct_play(&card, &verdict, &text), 0);
  start_play(NORTH, 4, SPADES, 2);
  // One card is on the table: too late for the lead block and too early for H5,X, which needs two.
  play(card_code(FIVE, HEARTS));
  card = NONE;
  EXPECT_EQ(is_instruct_play(&card, &verdict, &text), 0);
  // The two of spades fits the X of the sequence, so the fifth block now applies.
  play(card_code(TWO, SPADES));
  struct Judged after[] = {{card_code(KING, HEARTS), VERDICT_OK}, {card_code(TWO, CLUBS), VERDICT_WARNING}};
  for (const Judged& j : after) {
    card = j.card;
    EXPECT_EQ(is_instruct_play(&card, &verdict, &text), 1);
    EXPECT_EQ(verdict, j.verdict) << j.card;
  }
  // A sequence must match the cards played in full; with a third card down, H5,X no longer fits.
  play(card_code(TWO, DIAMONDS));
  EXPECT_EQ(is_instruct_play(&card, &verdict, &text), 0);
}

// Deal n with one instruction and a long tutor's text.
std::string long_lesson(int n) {
  // The letter changes with n, so text written over by another lesson would be noticed. Two lines
  // of 150 letters use the store up quickly.
  std::string line(150, 'a' + n % 26);
  return "Deal         :  " + std::to_string(n) + "\nif bid-sequence = 1C\n    case 1H ok\n      \"" + line +
         "\n      \"" + line + "\nend-if\n";
}

TEST_F(LessonsTest, AFullStoreRefusesAndNeverOverwritesTheCurrentList) {
  instruction_item* current = read_lesson(long_lesson(0));
  ASSERT_TRUE(current);
  set_instruct_list(current);
  // A copy outside the store, to compare with after the store has been filled.
  std::string text = ((bid_sequence_detail*)current->detail)->cases->text;
  instruction_item* last = nullptr;
  int read = 0;
  // Ends at the first refusal; 200 is only a limit in case the store never reports itself full.
  for (int n = 1; n < 200 && !logged("instruction store full"); n++) {
    instruction_item* list = read_lesson(long_lesson(n));
    // A refused lesson gives null, so last stays on the newest list that was read whole.
    if (list) last = list, read++;
  }
  EXPECT_TRUE(logged("instruction store full"));
  EXPECT_GT(read, 40);
  EXPECT_EQ(((bid_sequence_detail*)current->detail)->cases->text, text);
  EXPECT_TRUE(logged("Filein store full"));

  // Once a later list is current, the older space is given out again, and
  // the new current list stays whole.
  ASSERT_TRUE(last);
  // Making a later list current releases the space before it, which the reads below depend on.
  set_instruct_list(last);
  std::string last_text = ((bid_sequence_detail*)last->detail)->cases->text;
  for (int n = 200; n < 400; n++) {
    log_text.clear();
    instruction_item* list = read_lesson(long_lesson(n));
    ASSERT_TRUE(list) << n << log_text;
    // The current list moves on at 200, 250, 300 and 350. The one from 350 must then survive 49
    // more reads, checked after the loop.
    if (n % 50 == 0) set_instruct_list(list), last = list, last_text = ((bid_sequence_detail*)list->detail)->cases->text;
  }
  EXPECT_EQ(((bid_sequence_detail*)last->detail)->cases->text, last_text);
  bid({make_call(1, CLUBS)});
  int call = NONE, verdict = VERDICT_OK;
  EXPECT_TRUE(get_instruct_bid(&call, &verdict, nullptr));
  EXPECT_EQ(call, make_call(1, HEARTS));
}

// An item built in the editor's store: one range, one case.
instruction_item editor_cards(card_range range, int verdict) {
  instruction_item item{INSTRUCT_CARDS, nullptr, nullptr};
  // Detail, ranges and case lie in the editor's store. The item is returned by value but still
  // points there, so it is good only until that store is cleared.
  auto* d = (card_sequence_detail*)alloc_instr_space(sizeof(card_sequence_detail));
  d->ranges = (card_range*)alloc_instr_space(sizeof(card_range));
  d->ranges[0] = range;
  d->count = 1;
  d->cases = (instruction_case*)alloc_instr_space(sizeof(instruction_case));
  d->cases->verdict = verdict;
  d->cases->range = range;
  item.detail = d;
  return item;
}

TEST_F(LessonsTest, EditorCopiesFindAndInsertByKindAndLength) {
  set_instruct_list(read_lesson(kLesson));
  EXPECT_EQ(alloc_instr_space(-1), nullptr);

  // The listed sequence H5,X holds H5 then D2..DA; found, a copy is loaded.
  instruction_item record{INSTRUCT_CARDS, nullptr, nullptr};
  // The record carries only the sequence to look for and no cases; these come with the copy when
  // the item is found.
  auto* d = (card_sequence_detail*)alloc_instr_space(sizeof(card_sequence_detail));
  d->ranges = (card_range*)alloc_instr_space(2 * sizeof(card_range));
  d->ranges[0] = card_range{HEARTS, FIVE, FIVE};
  d->ranges[1] = card_range{4, 0, 12};
  d->count = 2;
  record.detail = d;
  instruction_item* listed = find_instruct_item(&record);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->kind, INSTRUCT_CARDS);
  // The search replaces record.detail by a copy, so edits to it do not reach the listed item. d
  // still points to the detail built above and can be used again.
  EXPECT_NE(record.detail, listed->detail);
  ASSERT_TRUE(((card_sequence_detail*)record.detail)->cases);
  EXPECT_EQ(((card_sequence_detail*)record.detail)->cases->verdict, VERDICT_OK);
  // Ranges must be equal, not merely overlap: H[5-K] contains H5 but does not find it.
  d->ranges[0] = card_range{HEARTS, FIVE, KING};  // wider than the listed one
  record.detail = d;
  EXPECT_EQ(find_instruct_item(&record), nullptr);

  // A tutor's text copied for the editor is the editor's own.
  instruction_item lead_copy{};
  const instruction_item* lead = listed;
  for (lead = get_instruct_list(); lead->kind != INSTRUCT_LEAD; lead = lead->next) {
  }
  ASSERT_TRUE(copy_instruct_content(lead, &lead_copy, true));
  char* copied = ((lead_position_detail*)lead_copy.detail)->cases->text;
  // Changing one letter shows whether the text itself was copied or only its pointer.
  copied[0] = 'X';
  EXPECT_STREQ(((lead_position_detail*)lead->detail)->cases->text, "Low from nothing.\n");

  // Inserted by kind and, within a kind, after those of the same length.
  instruction_item one_card = editor_cards(card_range{CLUBS, TWO, TWO}, VERDICT_OK);
  ASSERT_TRUE(add_instruct_item(&one_card));
  ASSERT_TRUE(add_instruct_item(&lead_copy));
  // Cleared before the list is examined: the added items must have been copied into the
  // instruction store, or they would now point at space given up.
  clear_instruct_editor_store();
  std::string order;
  for (const instruction_item* item = get_instruct_list(); item; item = item->next) {
    order += std::to_string(item->kind);
    // Each item adds its kind and, except for a lead, its length. 31 is the new one-card sequence,
    // placed before the listed 32, and the second 2 is the added lead.
    if (item->kind != INSTRUCT_LEAD) order += std::to_string(item->kind == INSTRUCT_BIDS
                                                                ? ((bid_sequence_detail*)item->detail)->count
                                                                : ((card_sequence_detail*)item->detail)->count);
    order += " ";
  }
  EXPECT_EQ(order, "11 11 12 2 2 31 32 ");
  // The added lead item kept its text in the instruction store.
  const instruction_item* added = get_instruct_list()->next->next->next->next;
  // Xow shows that this is the edited copy, placed after the original lead.
  EXPECT_STREQ(((lead_position_detail*)added->detail)->cases->text, "Xow from nothing.\n");
}

}  // namespace
