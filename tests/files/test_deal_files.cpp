/*
 * Tests reading and writing of deal files in the program's own form and in PBN: parsing, titles,
 * notes, round trips, listings and random damage. Cards are compared through strings of 52 seat
 * letters indexed by rank * 4 + suit, with suits from 0 for clubs to 3 for spades and ranks from 0
 * for the two to 12 for the ace. A filein context carries the position from deal to deal, so it is
 * set up once per text and then read repeatedly. The remarks field of a deal is null or points to
 * a list in a buffer the test owns.
 */
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "files/deal_reader.h"
#include "files/deal_writer.h"
#include "tests/files/deals_fixture.h"

namespace {

// The deal-file browser's lines: the title, a tab and the description, and a
// blank, the seat letter, ':' and the name per listed player.
std::vector<std::string> listed;
// Serves as the callback of list_dealfile_contents and only appends, so a test has to empty listed
// first.
void list_line(const DealListEntry& e) {
  std::string line = e.title;
  if (e.description[0]) line += std::string("\t") + e.description;
  for (int seat = 0; seat < 4; seat++)
    if (e.players[seat][0]) line += std::string(" ") + lang_seat_letter(seat) + ":" + e.players[seat];
  listed.push_back(line);
}

// Seat letter of each card code, from the record's hands.
std::string owners_of(const full_deal& d) {
  // A dash stays where no hand holds the card, so missing cards show up in a comparison too.
  std::string s(52, '-');
  // The rank loop stops at 12 because entry 13 of a suit is no card but the number of cards held
  // in it.
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++)
      for (int rank = 0; rank < 13; rank++)
        if (d.hands[seat][suit][rank]) s[rank * 4 + suit] = seat_letter(seat);
  return s;
}

// Owners from a PBN deal value "X:h h h h", parsed independently.
std::string owners_of_pbn(const std::string& value) {
  std::string s(52, '-');
  int seat = seat_letter_to_index(value[0]);
  // PBN names spades first, so the suit counts down from 3 at a dot and starts again at 3 with the
  // next hand.
  int suit = 3;
  for (size_t i = 2; i < value.size(); i++) {
    char c = value[i];
    if (c == ' ') {
      // Hands follow clockwise, and the mask wraps from West, 3, to North, 0.
      seat = (seat + 1) & 3;
      suit = 3;
    } else if (c == '.') {
      suit--;
    } else {
      // In N:AK the ace goes to index 12 * 4 + 3 = 51 and the king to 11 * 4 + 3 = 47, both marked
      // N.
      s[rank_letter_to_index(c) * 4 + suit] = seat_letter(seat);
    }
  }
  return s;
}

std::vector<std::string> deal_values(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = text.find("[Deal \"", at)) != std::string::npos) {
    // Skips the seven characters of the tag's opening, up to and including the quote, so the value
    // starts with the seat letter.
    at += 7;
    out.push_back(text.substr(at, text.find('"', at) - at));
  }
  return out;
}

// Returns what the command printed, or an empty string if it could not be started. The exit status
// is dropped, so callers have to judge the output.
std::string run_program(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Reads every deal of a file.
std::vector<full_deal> read_all(const std::string& path) {
  // A file that cannot be opened gives an empty list, and callers therefore check the number of
  // deals.
  std::vector<full_deal> deals;
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  if (!open_filein_context(&ctx, path.c_str())) return deals;
  full_deal d;
  // One record is reused and copied into the list. With a remark list attached, the copies would
  // share one buffer, so there is none.
  d.remarks = nullptr;
  while (read_filein_deal(&ctx, 0, &d) == 1) deals.push_back(d);
  close_filein_context(&ctx);
  return deals;
}

full_deal sample_deal() {
  full_deal d;
  init_full_deal(&d);
  EXPECT_TRUE(parse_deal_text("[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n", &d));
  d.remarks = nullptr;
  snprintf(d.title, sizeof d.title, "042-07");
  // The quotes inside the text make both writers escape them and the reader undo that.
  snprintf(d.description, sizeof d.description, "Slam \"try\"");
  d.dealer = 0;
  d.vulnerability = 2;
  // A bid is its level times 16 plus the suit, with 4 for notrump: 0x24 is 2NT and 0x43 is 4S. 7
  // is a pass and 5 a double.
  int calls[] = {0x24, 7, 0x34, 5, 0x43, 7, 7, 7};  // 2NT! P 3NT X 4S P P P
  for (int c : calls) d.calls[d.call_count++] = (int16_t)c;
  d.alerts[0] = 1;
  // The contract has fields of its own and is not worked out from the calls: it is doubled here
  // although the auction ends in 4S undoubled, so a round trip shows whether these fields are
  // used.
  d.contract_given = 1;
  d.contract = 0x43;
  d.double_state = 2;
  d.declarer = 0;
  snprintf(d.names[2], sizeof d.names[2], "Ann Lee");
  // Opening lead by East, then three cards; a second trick.
  int played[] = {2 * 4 + 0 /* c4 */, 3 * 4 + 0 /* c5 */, 12 * 4 + 0 /* cA (W) */, 0 /* c2 N */};
  // The seat that plays the first card, 1 for East; the cards that follow belong to the next seats
  // clockwise.
  d.play_order = 1;
  for (int c : played) d.played[d.played_count++] = (int16_t)c;
  d.result_given = 1;
  d.tricks = 11;
  d.score_given = 1;
  d.score = 790;
  return d;
}

}  // namespace

using DealFiles = DealsTest;

TEST_F(DealFiles, PbnDealFillsClockwiseFromTheFirstSeat) {
  full_deal d;
  init_full_deal(&d);
  const char* text =
      "% PBN 2.0\n[Board \"3\"]\n[Dealer \"S\"]\n[Vulnerable \"EW\"]\n"
      "[Deal \"W:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
      "[Declarer \"W\"]\n[Contract \"4SX\"]\n[Auction \"S\"]\n1S ! Pass 2C Pass\n4S Pass Pass X\nAP\n"
      "[Result \"10\"]\n[Score \"EW 790\"]\n[Play \"N\"]\nD5 H5 DA C2\n";
  ASSERT_TRUE(parse_deal_text(text, &d));
  // The value begins with W, so the first hand is West's and the second North's. Parsing it
  // separately keeps a mistake of the reader out of the expected string.
  EXPECT_EQ(owners_of(d), owners_of_pbn("W:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76"));
  EXPECT_EQ(d.hands[3][3][12], 1);  // West holds the ace of spades
  EXPECT_EQ(d.hands[0][3][9], 1);   // North the jack
  EXPECT_EQ(d.dealer, 2);
  EXPECT_EQ(d.vulnerability, 2);
  EXPECT_EQ(d.board, 3);
  // Eight calls are written out, and AP adds the three passes that end the auction, making eleven.
  // The exclamation mark is no call; it flags the one before it.
  ASSERT_EQ(d.call_count, 11);
  EXPECT_EQ(d.calls[0], 0x13);
  EXPECT_EQ(d.alerts[0], 1);
  EXPECT_EQ(d.alerts[1], 0);
  EXPECT_EQ(d.calls[4], 0x43);
  EXPECT_EQ(d.calls[7], 5);
  EXPECT_EQ(d.calls[10], 7);
  EXPECT_EQ(d.contract, 0x43);
  EXPECT_EQ(d.double_state, 2);
  EXPECT_EQ(d.declarer, 3);
  EXPECT_EQ(d.tricks, 10);
  EXPECT_EQ(d.score, 790);
  EXPECT_EQ(d.played_count, 4);
  EXPECT_EQ(d.played[0], 3 * 4 + 1);  // the five of diamonds
}

TEST_F(DealFiles, OwnFormatDiagramAndTricksKeyword) {
  // TRICKS in the own form is the play; in PBN it is the tricks won.
  std::string text =
      "DOCTYPE: BDL 17.1\n\nDeal         :   1a\nDealer       :   West\nVuln         :   ---\n"
      "Cards        :                  A K Q 3 2 \n"
      "             :                  A K 4 \n"
      "             :                  A K \n"
      "             :                  4 3 2 \n"
      "             :   5                            J T 9 \n"
      "             :   7 6 5                        Q J 3 2 \n"
      "             :   7 6 5 4 3                    Q J 2 \n"
      "             :   A K 7 6                      Q J 5 \n"
      "             :                  8 7 6 4 \n"
      "             :                  T 9 8 \n"
      "             :                  T 9 8 \n"
      "             :                  T 9 8 \n"
      "Tricks       :  1  E    sJ  s4  s2  s5    +\n";
  full_deal d;
  init_full_deal(&d);
  ASSERT_TRUE(parse_deal_text(text.c_str(), &d));
  // In the middle rows West and East share a line, so the cards have to be told apart by their
  // place: the lone 5 is West's spade and J T 9 are East's.
  EXPECT_EQ(owners_of(d), owners_of_pbn("N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76"));
  EXPECT_EQ(d.dealer, 3);
  EXPECT_EQ(d.vulnerability, 0);
  // The title 1a is not a plain number, so the deal has no board number and gets 0.
  EXPECT_EQ(d.board, 0);
  EXPECT_EQ(d.played_count, 4);
  EXPECT_EQ(d.play_order, 1);
  // The Tricks line filled the played cards and led to East as first seat, so no result may be
  // taken from it.
  EXPECT_EQ(d.result_given, 0);

  init_full_deal(&d);
  ASSERT_TRUE(parse_deal_text("[Board \"1\"]\n[Declarer \"N\"]\n[Tricks \"9\"]\n", &d));
  EXPECT_EQ(d.played_count, 0);
  EXPECT_EQ(d.tricks, 9);
}

TEST_F(DealFiles, BoardTitlesAndNumbers) {
  const char* text = "Deal: 042-07\nDeal: #\nDeal: 7\nDeal: 1a\nDeal: 123\n";
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  // Text set directly takes the place of an opened file, so this context is not closed at the end.
  ctx.text = text;
  full_deal d;
  d.remarks = nullptr;
  struct {
    const char* title;
    int board;
  } expected[] = {{"042-07", 42}, {"042-07", 42}, {"7", 7}, {"1a", 0}, {"123", 123}};
  // A title of # repeats the title and number of the deal before it. From 042-07 the digits before
  // the dash give board 42.
  for (const auto& e : expected) {
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1);
    EXPECT_STREQ(d.title, e.title);
    EXPECT_EQ(d.board, e.board) << e.title;
  }
  // The end of the text is answered with 0, which is what ends the reading loops elsewhere.
  EXPECT_EQ(read_filein_deal(&ctx, 0, &d), 0);
}

TEST_F(DealFiles, NthDealSkipsEarlierDealsAndUnknownWordsLogOnce) {
  // The odd word Foo stands in each of the three deals, so a reader that reported it per deal
  // would log it three times.
  install.write("DATA/three.bdl",
                "DOCTYPE: BDL\nDealer: East\nDeal: one\nDealer: North\nFoo: 1\nDeal: two\nDealer: South\n"
                "Foo: 2\nDeal: three\nDealer: West\nFoo: 3\n");
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  ASSERT_TRUE(open_filein_context(&ctx, "DATA/three.bdl"));
  full_deal d;
  d.remarks = nullptr;
  // The number asks for the third deal from the start, while 0 elsewhere asks for the next one.
  // West as dealer shows that the lines after the third title were read, not those of a skipped
  // deal.
  ASSERT_EQ(read_filein_deal(&ctx, 3, &d), 1);
  EXPECT_STREQ(d.title, "three");
  EXPECT_EQ(d.dealer, 3);
  close_filein_context(&ctx);
  size_t first = log_text.find("unknown word --FOO--");
  ASSERT_NE(first, std::string::npos) << log_text;
  // The second search starts one character past the first hit, so a repeat of the report would be
  // found.
  EXPECT_EQ(log_text.find("unknown word --FOO--", first + 1), std::string::npos) << log_text;
}

TEST_F(DealFiles, WritersRoundTripBothForms) {
  full_deal d = sample_deal();
  for (bool pbn : {false, true}) {
    std::string text;
    // The own form gets no title and must fall back on a description of its own; the PBN form gets
    // one with quotes, which have to be escaped in the Event tag.
    write_deal_file_header(&text, pbn ? "Club \"night\"" : nullptr, pbn);
    write_full_deal(&text, &d, 7, pbn);
    // Without a title the file is described by its date, as deals, not as a log.
    if (!pbn) EXPECT_NE(text.find(".description.eng = \"deals of "), std::string::npos) << text;
    full_deal back;
    init_full_deal(&back);
    ASSERT_TRUE(parse_deal_text(text.c_str(), &back)) << text;
    SCOPED_TRACE(text);
    EXPECT_EQ(owners_of(back), owners_of(d));
    // In PBN the 7 passed to the writer becomes the Board tag and the title goes into Dealid, so
    // on reading Dealid must win over Board as the title.
    EXPECT_STREQ(back.title, "042-07");
    EXPECT_STREQ(back.description, "Slam \"try\"");
    EXPECT_EQ(back.dealer, 0);
    EXPECT_EQ(back.vulnerability, 2);
    ASSERT_EQ(back.call_count, d.call_count);
    for (int i = 0; i < d.call_count; i++) {
      EXPECT_EQ(back.calls[i], d.calls[i]) << i;
      EXPECT_EQ(back.alerts[i], d.alerts[i]) << i;
    }
    EXPECT_EQ(back.contract, d.contract);
    EXPECT_EQ(back.double_state, 2);
    EXPECT_EQ(back.declarer, 0);
    EXPECT_STREQ(back.names[2], "Ann Lee");
    ASSERT_EQ(back.played_count, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(back.played[i], d.played[i]) << i;
    EXPECT_EQ(back.tricks, 11);
    EXPECT_EQ(back.score, 790);
    if (pbn) {
      EXPECT_NE(text.find("[Event \"Club \\\"night\\\"\"]"), std::string::npos);
      EXPECT_EQ(text.rfind("% PBN 2.0\n%\n[Event ", 0), 0u);
      // Tag order of the export: Board, Dealid, Dealer, Vulnerable, Description, Deal.
      EXPECT_NE(text.find("[Board \"7\"]\n[Dealid \"042-07\"]\n[Dealer \"N\"]\n[Vulnerable \"EW\"]\n"
                          "[Description \"Slam \\\"try\\\"\"]\n[Deal \"N:AKQ32.AK4.AK.432 "),
                std::string::npos);
      // Calls in PBN's English capitals.
      EXPECT_NE(text.find("[Contract \"4SX\"]\n[Auction \"N\"]\n\t2NT  ! Pass 3NT  X  \n\t4S  Pass Pass Pass"),
                std::string::npos);
    }
  }
}

// A play with cards missing (a card not recorded, a claim in the middle of a
// trick) keeps every later card at its seat when written and read back.
TEST_F(DealFiles, PbnPlayWithMissingCardsRoundTripsCardForCard) {
  const char* text =
      "[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
      "[Declarer \"N\"]\n[Contract \"4S\"]\n[Play \"E\"]\n"
      "H2 - H5 HA\nSA S9 - S4\nDA - D8 D3\nCK C2 - -\n*\n";
  full_deal d;
  init_full_deal(&d);
  ASSERT_TRUE(parse_deal_text(text, &d));
  // Four rows of four columns make 16 places, gaps included. A dash keeps its place as NONE; if it
  // were dropped, the cards after it would move to the wrong seats.
  ASSERT_EQ(d.played_count, 16);
  EXPECT_EQ(d.played[1], NONE);
  std::string written;
  write_full_deal(&written, &d, 1, true);
  full_deal back;
  init_full_deal(&back);
  ASSERT_TRUE(parse_deal_text(written.c_str(), &back)) << written;
  ASSERT_EQ(back.played_count, d.played_count) << written;
  // Compares place by place, since a lost gap would shift the later cards even where the cards
  // themselves are right.
  for (int i = 0; i < d.played_count; i++) EXPECT_EQ(back.played[i], d.played[i]) << i << "\n" << written;
}

// A file as large online bridge sites export it: Score before Declarer, notes
// that explain calls, notes of the play, empty scores, and the standard tags
// the reader has no use for (one with a table of data lines).
const char* const kSiteExport =
    "% PBN 2.1\n% EXPORT\n[Event \"Online club\"]\n[Site \"online\"]\n[Date \"2024.03.01\"]\n"
    "[Board \"1\"]\n[West \"w1\"]\n[North \"n1\"]\n[East \"e1\"]\n[South \"s1\"]\n[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
    "[Scoring \"MP\"]\n[Score \"NS -420\"]\n[Declarer \"E\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Time \"20:15\"]\n[UTCDate \"2024.03.01\"]\n[UTCTime \"19:15:00\"]\n[ScorePercentage \"NS 35.5\"]\n"
    "[Auction \"N\"]\n1C =1= 1S 2D =2= 2S\nPass 4S Pass Pass\nPass\n"
    "[Note \"1:could be short\"]\n[Note \"2: 5+ diamonds, \\\"forcing\\\"\"]\n"
    "[Play \"S\"]\nD8 C5 DA D2\n[Note \"1:count signal\"]\n"
    "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\nN NT 6\nN S 7\n"
    "\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
    "[Score \"\"]\n[Declarer \"W\"]\n[Contract \"2H\"]\n[Result \"\"]\n[Foo \"1\"]\n"
    "\n[Board \"3\"]\n[Dealer \"S\"]\n[Vulnerable \"EW\"]\n"
    "[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
    "[Score \"EW 100\"]\n[Declarer \"N\"]\n[Contract \"6N\"]\n[Result \"11\"]\n"
    "\n[Board \"4\"]\n[Dealer \"W\"]\n[Vulnerable \"All\"]\n"
    "[Deal \"N:AKQ32.AK4.AK.432 JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n"
    "[Declarer \"W\"]\n[Contract \"3D\"]\n[Score \"-50\"]\n";

TEST_F(DealFiles, SiteExportRoundTripKeepsNotesScoresAndDeclarers) {
  // PBN may give a score for a named side, and it has to be turned to the declarer's view: NS -420
  // with East declaring is 420, and EW 100 with North declaring is -100. A score without a side,
  // -50, is taken as it stands, and an empty one counts as not given.
  struct Board {
    int declarer;
    bool score_given;
    int score;  // the declaring side's
  } boards[] = {{1, true, 420}, {3, false, 0}, {0, true, -100}, {3, true, -50}};
  // Calls of board 1 and their explanations.
  const char* const notes[] = {"could be short", nullptr, "5+ diamonds, \"forcing\"", nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr};
  install.write("DATA/site.pbn", kSiteExport);
  std::vector<full_deal> deals = read_all(install.dir() + "/DATA/site.pbn");
  ASSERT_EQ(deals.size(), 4u);
  // Only the word outside the standard is reported.
  EXPECT_TRUE(logged("unknown word --FOO--")) << log_text;
  for (const char* quiet : {"TIME", "UTCDATE", "UTCTIME", "SCOREPERCENTAGE", "OPTIMUMRESULTTABLE", "???"})
    EXPECT_FALSE(logged(std::string("--") + quiet + "--")) << quiet << "\n" << log_text;

  std::string text;
  // The deals are written out and read again, so the loop below holds the reader's result and the
  // writer's output to the same table.
  write_deal_file_header(&text, "again", true);
  for (size_t i = 0; i < deals.size(); i++) write_full_deal(&text, &deals[i], (int)i + 1, true);
  install.write("DATA/again.pbn", text);
  std::vector<full_deal> again = read_all(install.dir() + "/DATA/again.pbn");
  ASSERT_EQ(again.size(), deals.size()) << text;
  EXPECT_NE(text.find("[Note \"2:5+ diamonds, \\\"forcing\\\"\"]"), std::string::npos) << text;
  for (const std::vector<full_deal>* round : {&deals, &again}) {
    for (size_t b = 0; b < 4; b++) {
      const full_deal& d = (*round)[b];
      SCOPED_TRACE(testing::Message() << (round == &deals ? "read" : "written") << " board " << b + 1 << "\n"
                                      << text);
      // The four boards carry the same Deal value, so the first one can serve as the standard for
      // the rest.
      EXPECT_EQ(owners_of(d), owners_of(deals[0]));
      EXPECT_EQ(d.declarer, boards[b].declarer);
      EXPECT_EQ(d.score_given != 0, boards[b].score_given);
      if (boards[b].score_given) {
        EXPECT_EQ(d.score, boards[b].score);
      }
    }
    const full_deal& first = (*round)[0];
    // The marks =1= and =2= are references to notes and not calls, which leaves nine: 1C 1S 2D 2S
    // Pass 4S and three passes. They tie the notes to calls 0 and 2.
    ASSERT_EQ(first.call_count, 9);
    for (int i = 0; i < first.call_count; i++) {
      EXPECT_EQ(first.calls[i], deals[0].calls[i]) << i;
      const char* note = get_deal_call_note(&first, i);
      EXPECT_STREQ(note ? note : "(none)", notes[i] ? notes[i] : "(none)") << i;
    }
    EXPECT_EQ(first.tricks, 10);
    // An empty Result tag means that no result is known, not that zero tricks were made.
    EXPECT_EQ((*round)[1].result_given, 0);
  }

  // Played, the notes of the auction are no remark; the play's note is one.
  filein_context ctx;
  init_filein_context(&ctx, READ_RUN, 4);
  ASSERT_TRUE(open_filein_context(&ctx, "DATA/site.pbn"));
  full_deal d;
  // The list is built inside these bytes, so the buffer needs the alignment and must last as long
  // as d.remarks is used.
  alignas(8) char buffer[2000];
  d.remarks = init_remark_list(buffer, sizeof buffer);
  ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1);
  close_filein_context(&ctx);
  std::string remarks;
  // Joins what is found for each phase from the deal to the end of play, so the check does not
  // depend on where the note was filed.
  for (int phase = REMARK_DEALT; phase <= REMARK_PLAY_END; phase++)
    if (const remark_entry* e = find_remark(phase, d.remarks)) remarks += e->text;
  // Two notes numbered 1 occur on this board. The one after the Play tag is a remark, while the
  // one after the Auction tag explains the first call and must stay out of the remarks.
  EXPECT_NE(remarks.find("count signal"), std::string::npos) << remarks;
  EXPECT_EQ(remarks.find("short"), std::string::npos) << remarks;
  EXPECT_STREQ(get_deal_call_note(&d, 0), "could be short");
}

// Words added to the keyword table read as the keyword whose code they
// take; the built-in words stay when a word is added before the first lookup.
TEST_F(DealFiles, AddedKeywordsReadLikeTheirKeyword) {
  // Puts the keyword table back to its state before the first lookup, the case in which an added
  // word might take the place of the built-in ones.
  reset_filein_state();
  const int remark = 70;  // the code of "Rem"
  ASSERT_TRUE(add_filein_keyword(remark, "Bemerkung"));
  struct {
    const char* word;
    int format;
    int code;
  } cases[] = {{"BEMERKUNG", DFF_OWN, remark}, {"REM", DFF_OWN, remark}, {"DEALER", DFF_PBN, 33},
               {"WHATEVER", DFF_OWN, 211}};
  // Lookup goes by the word in capitals, so Bemerkung is found as BEMERKUNG whatever its spelling
  // when it was added.
  for (const auto& c : cases) EXPECT_EQ(lookup_filein_keyword(c.word, c.format), c.code) << c.word;
  full_deal d;
  init_full_deal(&d);
  alignas(8) char buffer[500];
  d.remarks = init_remark_list(buffer, sizeof buffer);
  filein_context ctx;
  init_filein_context(&ctx, READ_RUN, 4);
  ctx.text = "Deal: one\nBemerkung: added word\n";
  ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1);
  // The file has no play, and its remark is filed under the end of play; the text comes back with
  // a newline added.
  ASSERT_NE(find_remark(REMARK_PLAY_END, d.remarks), nullptr);
  EXPECT_STREQ(find_remark(REMARK_PLAY_END, d.remarks)->text, "added word\n");
}

TEST_F(DealFiles, OwnFormVoidsAndLongWestHand) {
  full_deal d;
  init_full_deal(&d);
  d.remarks = nullptr;
  // Each seat holds one whole suit, North spades, East hearts, South diamonds and West clubs. That
  // gives three voids a hand and, for West, a row of thirteen cards in front of East's on the same
  // line.
  ASSERT_TRUE(parse_deal_text("[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n", &d));
  snprintf(d.title, sizeof d.title, "void");
  d.dealer = 1;
  std::string text;
  write_full_deal(&text, &d, 1, false);
  // A void is drawn as a dash, so that its row is not mistaken for a missing one.
  EXPECT_NE(text.find("- "), std::string::npos);
  full_deal back;
  init_full_deal(&back);
  ASSERT_TRUE(parse_deal_text(text.c_str(), &back)) << text;
  EXPECT_EQ(owners_of(back), owners_of(d)) << text;
}

TEST_F(DealFiles, PeerGeneratorsReadBackCardForCard) {
  struct Peer {
    const char* program;
    const char* command;
  } peers[] = {{"/usr/games/dealer", "printf 'produce 20\\naction printpbn\\n' | /usr/games/dealer -s 7"},
               {"/usr/games/deal", "cd /usr/share/deal && /usr/games/deal -s 7 -i format/pbn 20"}};
  int checked = 0;
  for (const Peer& p : peers) {
    // A generator that is not installed is passed over, and the other can still be checked.
    if (access(p.program, X_OK) != 0) continue;
    std::string output = run_program(std::string(p.command) + " 2>/dev/null");
    // The expected deals are picked out of the raw output by a simple search, so they do not
    // depend on the reader under test.
    std::vector<std::string> values = deal_values(output);
    ASSERT_EQ(values.size(), 20u) << p.program << output;
    install.write("DATA/peer.pbn", output);
    std::vector<full_deal> deals = read_all(install.dir() + "/DATA/peer.pbn");
    ASSERT_EQ(deals.size(), values.size()) << p.program;
    for (size_t i = 0; i < values.size(); i++) {
      EXPECT_EQ(owners_of(deals[i]), owners_of_pbn(values[i])) << p.program << " deal " << i;
      for (int seat = 0; seat < 4; seat++) {
        int count = 0;
        // Entry 13 holds the length of the suit, and the four lengths of a complete hand add up to
        // 13.
        for (int suit = 0; suit < 4; suit++) count += deals[i].hands[seat][suit][13];
        EXPECT_EQ(count, 13);
      }
    }
    checked++;
  }
  // With neither program there was nothing to compare, and the test is reported as skipped instead
  // of passed.
  if (checked == 0) GTEST_SKIP() << "neither dealer nor deal is installed";
}

TEST_F(DealFiles, NextFileOnlyAsAPlainName) {
  full_deal d;
  init_full_deal(&d);
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 4);
  ctx.text = "Deal: 1\nNextfile: ../../etc/passwd\n";
  // The deal itself is still read; only the name is refused, as it contains a path, and next_file
  // stays empty.
  ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1);
  EXPECT_STREQ(ctx.next_file, "");
  EXPECT_TRUE(logged("next file refused"));
  // Setting the context up again starts the second text from the beginning, free of what the first
  // one left.
  init_filein_context(&ctx, READ_SINGLE, 4);
  ctx.text = "Deal: 1\nNextfile: week2\n";
  ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1);
  EXPECT_STREQ(ctx.next_file, "week2");
}

TEST_F(DealFiles, ListAndDealAtLine) {
  listed.clear();
  install.write("DATA/list.pbn",
                "% PBN 2.0\n[Board \"1\"]\n[Description \"first\"]\n[Deal \"N:AKQ32.AK4.AK.432 "
                "JT9.QJ32.QJ2.QJ5 8764.T98.T98.T98 5.765.76543.AK76\"]\n\n[Board \"2\"]\n[South \"Ann\"]\n");
  set_file_read_mode(2);
  ASSERT_TRUE(list_dealfile_contents("DATA/list.pbn", list_line));
  ASSERT_EQ(listed.size(), 2u);
  // The first board has a description, which follows a tab; the second has none, so the South
  // player comes straight after the title.
  EXPECT_EQ(listed[0], "1\tfirst");
  EXPECT_EQ(listed[1], "2 S:Ann");
  int line = 1;
  full_deal d;
  d.remarks = nullptr;
  ASSERT_TRUE(read_deal_at_line("DATA/list.pbn", &line, &d));
  EXPECT_STREQ(d.title, "1");
  EXPECT_EQ(line, 6);
  ASSERT_TRUE(read_deal_at_line("DATA/list.pbn", &line, &d));
  EXPECT_STREQ(d.title, "2");
  EXPECT_FALSE(list_dealfile_contents("DATA/missing.pbn", list_line));
}

// Random mutations of valid files: the reader reports and goes on, never
// reading outside its record.
TEST_F(DealFiles, MutatedFilesNeverCrash) {
  full_deal d = sample_deal();
  // Both forms, and tournament boards: one hand, then the whole deal.
  std::string seeds[4];
  for (int pbn = 0; pbn < 2; pbn++) {
    write_deal_file_header(&seeds[pbn], "x", pbn);
    write_full_deal(&seeds[pbn], &d, 1, pbn);
    write_full_deal(&seeds[pbn], &d, 2, pbn);
    // Seeds 0 and 1 hold whole deals in the own form and in PBN, and seeds 2 and 3 the matching
    // tournament boards. The second board stops after one hand, which gives the reader an
    // incomplete deal to end on.
    std::string& tour = seeds[2 + pbn];
    write_deal_part(&tour, &d, 1, pbn, DEAL_PART_BOARD);
    write_deal_hand(&tour, &d, 2, pbn);
    write_deal_part(&tour, &d, 1, pbn, DEAL_PART_AUCTION);
    write_deal_part(&tour, &d, 1, pbn, DEAL_PART_HANDS);
    write_deal_part(&tour, &d, 2, pbn, DEAL_PART_BOARD);
    write_deal_hand(&tour, &d, 1, pbn);
  }
  // ZB_FUZZ_ROUNDS and ZB_FUZZ_SEED lengthen the run in development.
  const char* rounds_env = getenv("ZB_FUZZ_ROUNDS");
  const char* seed_env = getenv("ZB_FUZZ_SEED");
  int rounds = rounds_env ? atoi(rounds_env) : 1500;
  // The fixed default seed makes a failing round come up again, and the trace below names its
  // number.
  std::mt19937 random(seed_env ? (unsigned)atoi(seed_env) : 12345u);
  // Mostly characters with a meaning in the two forms, so that edits hit the structure and not
  // just the words. The draws leave out the closing zero of the array.
  const char alphabet[] = "[]\"{}/:.-!?*%+=xX \t\n\rNESWCDHSAKQJT98765432#";
  for (int round = 0; round < rounds; round++) {
    std::string text = seeds[round & 3];
    SCOPED_TRACE(round);
    int edits = 1 + random() % 12;
    for (int e = 0; e < edits; e++) {
      // The modulo needs a text that is not empty, which the refill at the end of this loop
      // ensures after an erase has taken everything.
      size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        case 1: text.erase(at, random() % 20); break;
        case 2: text.insert(at, std::string(random() % 300, alphabet[random() % (sizeof alphabet - 1)])); break;
        // May be a zero byte as well. The reader gets a C string, so the text then ends at that
        // place.
        default: text[at] = (char)(random() % 256); break;
      }
      if (text.empty()) text = "[";
    }
    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    // Points into text without copying it, so text must stay unchanged while deals are read.
    ctx.text = text.c_str();
    full_deal out;
    out.remarks = nullptr;
    // Stops after ten deals, so that one damaged text cannot hold up the run.
    for (int i = 0; i < 10 && read_filein_deal(&ctx, 0, &out) == 1; i++) {
      // Counts beyond these limits would mean that calls or cards were stored past the end of
      // their arrays.
      ASSERT_LE(out.call_count, DEAL_CALLS_MAX);
      ASSERT_LE(out.played_count, DEAL_CARDS_MAX);
      for (int seat = 0; seat < 4; seat++)
        for (int suit = 0; suit < 4; suit++) ASSERT_LE(out.hands[seat][suit][13], 13);
    }
  }
}
