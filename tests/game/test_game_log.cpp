/*
 * Exercises the game log from its file names to the text inside it. A test opens a log, sends
 * boards or single parts to it through the log calls, closes it, and then searches the file as
 * text or runs it through the deal reader and compares the result with what was dealt. The log,
 * the cards on the table, the instruction list, the work remarks and the scoring kind are
 * process-wide, so resets and call order matter. Many tests run the same steps twice, once in the
 * program's own format and once in PBN, with a reset of the log in between.
 */
#include <sys/file.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bidding/config_services.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "game/deal_run.h"
#include "game/game_driver.h"
#include "game/play_start.h"
#include "game/startup.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/score.h"
#include "files/deal_reader.h"
#include "files/deal_writer.h"
#include "files/game_log.h"
#include "files/lessons.h"
#include "play/config_services.h"
#include "play/play_services.h"
#include "tests/files/deals_fixture.h"

class GameLogTest : public DealsTest {
 protected:
  void SetUp() override {
    DealsTest::SetUp();
    reset_game_log();
    connect_game_services();
    // A ZTLOGDIR inherited from the shell, or left by a test that stopped at a failed ASSERT,
    // would move the logs away from DATA/LOG, where most of these tests look for them.
    unsetenv("ZTLOGDIR");
  }
  void TearDown() override { reset_game_log(); }

  // Deals on the shared table and copies the owner of each card into the returned deal, so the
  // current deal changes as well. Board 1 is dealt with number 42 and any other n with 0, which
  // goes on from the deal before: the third deal of such a series has 042-03 in its title. The
  // calls must therefore run in order, starting with 1.
  static full_deal numbered_deal(int n) {
    full_deal d;
    init_full_deal(&d);
    // No remark storage by default; a test that needs remarks attaches a list built in its own
    // buffer, which has to live as long as the deal is used.
    d.remarks = nullptr;
    deal_cards(n == 1 ? 42 : 0, false);
    snprintf(d.title, sizeof d.title, "%s", get_deal_title());
    d.dealer = 0;
    d.vulnerability = 0;
    for (int card = 0; card < 52; card++) add_card_to_deal_hand(&d, get_card_owner(card), card);
    return d;
  }

  // The instructions of a lesson file's deal.
  static instruction_item* read_lesson(const char* text) {
    // The context is given the text directly, so no file is opened. Only the instruction pointer
    // leaves the function, and callers go on using the list after the local deal is gone.
    filein_context ctx;
    init_filein_context(&ctx, READ_RUN, 4);
    ctx.text = text;
    full_deal lesson;
    lesson.remarks = nullptr;
    EXPECT_EQ(read_filein_deal(&ctx, 0, &lesson), 1) << text;
    return (instruction_item*)lesson.instructions;
  }
};

// The call is spelled 1NT here but the log writes it as 1nt, so a search in the log has to use the
// lower-case form or a part without the call.
const char* const kStartLesson = "Deal         :  1\nif bid-sequence = start\n    case 1NT ok\nend-if\n";

TEST_F(GameLogTest, NumbersRotationAndTheLogInUse) {
  ASSERT_TRUE(open_game_log(nullptr));
  EXPECT_EQ(get_log_number(), 1);
  EXPECT_TRUE(install.exists("DATA/LOG/log-001.bdl"));
  EXPECT_TRUE(install.exists("DATA/LOG/log-001.brr"));
  close_game_log();
  close_error_log();
  EXPECT_FALSE(install.exists("DATA/LOG/log-001.bdl"));  // nothing dealt

  // With every number taken, the next open has to start again from 1 and remove old logs. The
  // checks below sample both kinds of file: the .bdl of number 79 and the .brr of number 2 must be
  // gone.
  for (int n = 1; n <= GAME_LOG_NUMBERS; n++) {
    char name[32];
    snprintf(name, sizeof name, "DATA/LOG/log-%03d.bdl", n);
    install.write(name, "x\n");
    snprintf(name, sizeof name, "DATA/LOG/log-%03d.brr", n);
    install.write(name, "x\n");
  }
  // Log 5 is open in another instance.
  FILE* other = fopen((install.dir() + "/DATA/LOG/log-005.bdl").c_str(), "r");
  ASSERT_TRUE(other);
  // A flock belongs to the open file description, not to the process, so this second handle blocks
  // the log code just as another running program would. The lock lasts until fclose, which
  // therefore comes after the checks.
  ASSERT_EQ(flock(fileno(other), LOCK_EX), 0);
  ASSERT_TRUE(open_game_log(nullptr));
  EXPECT_EQ(get_log_number(), 1);
  EXPECT_FALSE(install.exists("DATA/LOG/log-079.bdl"));
  EXPECT_FALSE(install.exists("DATA/LOG/log-002.brr"));
  EXPECT_TRUE(install.exists("DATA/LOG/log-005.bdl"));
  EXPECT_TRUE(install.exists("DATA/LOG/log-005.brr"));  // its message log too
  fclose(other);
}

TEST_F(GameLogTest, LogFolderFromTheEnvironmentAndNamedLogs) {
  std::string folder = install.dir() + "/elsewhere";
  // The empty file is there only so that the folder exists before the log is opened in it.
  install.write("elsewhere/.keep", "");
  setenv("ZTLOGDIR", folder.c_str(), 1);
  ASSERT_TRUE(open_game_log(nullptr));
  char path[300];
  make_game_log_path(path);
  EXPECT_EQ(std::string(path), folder + "/log-001.bdl");
  // The same path with the file name in capitals still counts as the current log, so the
  // comparison must ignore case.
  EXPECT_TRUE(is_current_game_log((folder + "/LOG-001.BDL").c_str()));
  EXPECT_FALSE(install.exists("DATA/LOG"));
  // A bare name is placed in the log folder, while a name that brings its own path keeps it. The
  // flags choose the extension: both set give .cdl, both clear give .brr.
  make_log_file_path(path, "session", true, true);
  EXPECT_EQ(std::string(path), folder + "/session.cdl");
  make_log_file_path(path, "/tmp/x", false, false);
  EXPECT_STREQ(path, "/tmp/x.brr");
  unsetenv("ZTLOGDIR");
}

TEST_F(GameLogTest, LogLinesReachTheGameLogThroughTheSink) {
  ASSERT_TRUE(open_game_log(nullptr));
  // Of the three targets only the second is switched on, and that is the one that leads to the
  // game log. The file is read after closing because the log is buffered unless the unbuffered
  // preference is set.
  set_log_channel_flags(LOG_USER, 1, false, true, false);
  log_message(LOG_USER, "a line for the log\n");
  close_game_log();
  EXPECT_NE(install.read("DATA/LOG/log-001.bdl").find("a line for the log"), std::string::npos);
}

TEST_F(GameLogTest, SaveLastTenOfSeventyBoards) {
  for (bool pbn : {false, true}) {
    reset_game_log();
    // Both passes start from a fresh generator, so the second pass does not depend on how many
    // deals the first one took.
    reset_deal_generator();
    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log(pbn ? "pbnlog" : "ownlog"));
    std::vector<std::string> titles;
    for (int n = 1; n <= 70; n++) {
      full_deal d = numbered_deal(n);
      titles.push_back(d.title);
      log_full_deal(&d);
    }
    EXPECT_EQ(get_log_board_count(), 70);
    // Saving happens while the log is still open, so boards that were only just written must
    // already be included.
    ASSERT_TRUE(save_last_deals("DATA/last.txt", 10, "last ten", SAVE_ALL, true));
    std::vector<std::string> read;
    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    ASSERT_TRUE(open_filein_context(&ctx, "DATA/last.txt"));
    full_deal d;
    // Only titles are compared here, so the reader gets no place for remarks. The remark test
    // below passes a prepared list instead.
    d.remarks = nullptr;
    while (read_filein_deal(&ctx, 0, &d) == 1) read.push_back(d.title);
    close_filein_context(&ctx);
    ASSERT_EQ(read.size(), 10u) << install.read("DATA/last.txt");
    // titles counts from 0, so of 70 boards the last ten are entries 60 to 69: read[0] must be
    // board 61 and read[9] board 70.
    for (int i = 0; i < 10; i++) EXPECT_EQ(read[i], titles[60 + i]);
    close_game_log();
  }
}

TEST_F(GameLogTest, InstructionsAndRemarksCloseTheBoardAndReadBack) {
  const char* lesson =
      "Deal         :  1\n"
      "if bid-sequence = 1C\n    case 1H ok\n      \"Hearts.\nend-if\n";
  for (bool pbn : {false, true}) {
    reset_game_log();
    reset_lessons();
    full_deal d = numbered_deal(1);
    d.instructions = read_lesson(lesson);
    alignas(8) char buffer[2000];
    d.remarks = init_remark_list(buffer, sizeof buffer);
    add_remark_text(d.remarks, REMARK_DEALT, "Look at the shape.\nThen count.\n", false);
    add_remark_text(d.remarks, REMARK_PLAY_END, "Well played.\n", false);

    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log("notes"));
    log_full_deal(&d);
    // The same deal goes in twice, so saving one board has to cut between two boards that look
    // alike. Too early a cut would bring back a second board in the last read below.
    log_full_deal(&d);
    ASSERT_TRUE(save_last_deals("DATA/one.txt", 1, "one", SAVE_ALL, true));
    // Without the notes option only the board's header, hands and the parts
    // asked for are copied.
    ASSERT_TRUE(save_last_deals("DATA/bare.txt", 1, "bare", SAVE_AUCTION | SAVE_PLAY, false));
    close_game_log();
    std::string bare = install.read("DATA/bare.txt");
    EXPECT_NE(bare.find(d.title), std::string::npos) << bare;
    EXPECT_EQ(bare.find("bid-sequence"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("Well played"), std::string::npos) << bare;

    // Both instruction lists are turned into text by the same writer and compared as text. That
    // leaves out pointers and the spelling of the lesson source, and still catches a lost or
    // changed instruction.
    std::string expected;
    write_instruct_list(&expected, (const instruction_item*)d.instructions, pbn, pbn ? '%' : '.');
    filein_context ctx;
    init_filein_context(&ctx, READ_RUN, 4);
    ASSERT_TRUE(open_filein_context(&ctx, "DATA/one.txt"));
    full_deal back;
    // The remarks read back need their own storage; with the first buffer the test would compare
    // the original remarks with themselves.
    alignas(8) char back_buffer[2000];
    back.remarks = init_remark_list(back_buffer, sizeof back_buffer);
    ASSERT_EQ(read_filein_deal(&ctx, 0, &back), 1) << install.read("DATA/one.txt");
    std::string again;
    write_instruct_list(&again, (const instruction_item*)back.instructions, pbn, pbn ? '%' : '.');
    EXPECT_EQ(again, expected) << install.read("DATA/one.txt");
    const remark_entry* dealt = find_remark(REMARK_DEALT, back.remarks);
    const remark_entry* end = find_remark(REMARK_PLAY_END, back.remarks);
    ASSERT_TRUE(dealt && end) << install.read("DATA/one.txt");
    // PBN comment lines keep the blank that follows an inner line end.
    EXPECT_STREQ(dealt->text, pbn ? "Look at the shape.\n Then count.\n" : "Look at the shape.\nThen count.\n");
    EXPECT_STREQ(end->text, "Well played.\n");
    EXPECT_EQ(read_filein_deal(&ctx, 0, &back), 0);  // one board saved
    close_filein_context(&ctx);
  }
}

TEST_F(GameLogTest, ReopenRestartAndDealFileNames) {
  ASSERT_TRUE(open_game_log(nullptr));
  full_deal d = numbered_deal(1);
  log_full_deal(&d);
  char path[PATH_MAX_LEN];
  // Walks through the reopen flags. With the second argument true the log stays closed and a write
  // is refused; a later reopen makes it writable again. The two accepted lines must stand next to
  // each other in the file, which shows that reopening appends and that the refused line left no
  // trace.
  reopen_game_log(path, false, false);
  EXPECT_NE(std::string(path).find("/log-001.bdl"), std::string::npos);
  EXPECT_TRUE(write_to_game_log("after reopening\n"));
  reopen_game_log(path, true, false);
  EXPECT_FALSE(write_to_game_log("closed\n"));
  reopen_game_log(path, false, true);
  EXPECT_TRUE(write_to_game_log("open again\n"));

  restart_logs_and_state(nullptr);
  std::string first = install.read("DATA/LOG/log-001.bdl");
  EXPECT_NE(first.find(d.title), std::string::npos);
  EXPECT_NE(first.find("after reopening\nopen again\n"), std::string::npos) << first;
  EXPECT_EQ(get_log_number(), 2);
  EXPECT_EQ(get_log_board_count(), 0);
  EXPECT_EQ(get_last_log_scoring(), 9);
  log_full_deal(&d);
  close_game_log();
  std::string second = install.read("DATA/LOG/log-002.bdl");
  // The title stands at the same offset in both files only if the second log starts with a header
  // as long as that of the first.
  EXPECT_EQ(second.find(d.title), install.read("DATA/LOG/log-001.bdl").find(d.title));  // header again
  EXPECT_EQ(install.read("DATA/LOG/log-001.bdl"), first);

  // Three rules in one table: a missing extension becomes bde, a given one is added, and a name
  // that already has one keeps it, so lesson.txt with pbn stays lesson.txt. A null or empty folder
  // adds no backslash.
  struct Case {
    const char* folder;
    const char* name;
    const char* extension;
    const char* path;
  } cases[] = {{"DATA\\OWN", "lesson", nullptr, "DATA\\OWN\\lesson.bde"},
               {nullptr, "lesson", "pbn", "lesson.pbn"},
               {"", "lesson.txt", "pbn", "lesson.txt"}};
  for (const Case& c : cases) {
    char name[DEAL_FILE_NAME_SIZE];
    make_deal_file_name(name, c.folder, c.name, c.extension);
    EXPECT_STREQ(name, c.path);
  }
  EXPECT_STREQ(get_default_deal_ext(), "bde");
}

TEST_F(GameLogTest, RotationSkipsAFirstLogInUse) {
  for (int n = 1; n <= GAME_LOG_NUMBERS; n++) {
    char name[32];
    snprintf(name, sizeof name, "DATA/LOG/log-%03d.bdl", n);
    install.write(name, "x\n");
  }
  // Here the lock is on the very number the rotation would take first. Number 1 must be passed
  // over with its content unchanged, number 2 becomes the new log, and the clearing of old logs
  // still reaches number 3.
  FILE* other = fopen((install.dir() + "/DATA/LOG/log-001.bdl").c_str(), "r");
  ASSERT_TRUE(other);
  ASSERT_EQ(flock(fileno(other), LOCK_EX), 0);
  ASSERT_TRUE(open_game_log(nullptr));
  EXPECT_EQ(get_log_number(), 2);
  EXPECT_EQ(install.read("DATA/LOG/log-001.bdl"), "x\n");
  EXPECT_FALSE(install.exists("DATA/LOG/log-003.bdl"));
  fclose(other);
}

TEST_F(GameLogTest, TheDealInPlayIsClosedWithTheCurrentInstructions) {
  // The instructions come from the shared list and not from a deal record, because log_deal writes
  // the cards on the table. The list would outlast the test, hence the reset at its end.
  set_instruct_list(read_lesson(kStartLesson));
  ASSERT_TRUE(open_game_log(nullptr));
  deal_cards(42, false);
  log_deal();
  finish_log_deal();
  finish_log_deal();  // once per board
  close_game_log();
  std::string text = install.read("DATA/LOG/log-001.bdl");
  size_t instructions = text.find("if bid-sequence = start\n    case 1nt ok\nend-if\n");
  ASSERT_NE(instructions, std::string::npos) << text;
  // Searching from one character past the first hit finds a second copy if there is one, so npos
  // proves that the repeated finish wrote nothing more.
  EXPECT_EQ(text.find("if bid-sequence", instructions + 1), std::string::npos);
  EXPECT_NE(text.find(std::string(60, '*'), instructions), std::string::npos);  // separator after them
  reset_lessons();
}

// The parts a caller writes one by one: the header once per log, a scoring
// line per change of kind, a board header without hands, and instructions
// and remarks once per board, instructions first.
TEST_F(GameLogTest, ExportedPartsWriteOncePerBoardInOrder) {
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
  };
  for (bool pbn : {false, true}) {
    reset_game_log();
    reset_lessons();
    set_scoring_kind(SCORING_IMP, 'P');
    set_instruct_list(read_lesson(kStartLesson));
    full_deal d = numbered_deal(1);
    alignas(8) char buffer[500];
    remark_list* remarks = init_remark_list(buffer, sizeof buffer);
    add_remark_text(remarks, REMARK_PLAY_END, "Once only.\n", false);
    // log_remarks takes no argument and writes from this shared work list, so the list must be
    // stored before the call.
    store_work_remark_list(remarks);

    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log(pbn ? "parts-pbn" : "parts"));
    log_bidsys_lines();
    log_bidsys_lines();
    log_board_header();
    EXPECT_EQ(get_log_board_count(), 1);
    log_instructions();
    log_remarks();
    log_instructions();  // after the remarks: the board's notes are closed
    log_remarks();
    log_scoring_line();  // the kind has not changed
    set_scoring_kind(SCORING_MP, 'P');
    log_scoring_line();
    log_scoring_line();
    // Board 2 must find neither remarks nor instructions. Left in place, they would be written
    // again when it is closed, and the counts of one further down would become two.
    clear_remark_list();
    set_instruct_list(nullptr);
    log_board_header();  // board 2, closed with its bare separator
    EXPECT_EQ(get_log_board_count(), 2);
    close_game_log();

    std::string text = install.read(pbn ? "DATA/LOG/parts-pbn.bdl" : "DATA/LOG/parts.bdl");
    // The expected pieces come from the deal writer instead of being spelled out, so the test
    // checks how often and in what order they appear, not their wording.
    std::string header, imp, mp, hands, separator;
    write_deal_file_header(&header, nullptr, pbn);
    write_scoring_line(&imp, SCORING_IMP, pbn);
    write_scoring_line(&mp, SCORING_MP, pbn);
    write_deal_part(&hands, &d, 1, pbn, DEAL_PART_HANDS);
    write_deal_part(&separator, &d, 1, pbn, DEAL_PART_END);
    EXPECT_EQ(count(text, header.substr(0, 12)), 1) << text;
    EXPECT_EQ(count(text, imp), 1) << text;
    EXPECT_EQ(count(text, mp), 1) << text;
    EXPECT_EQ(count(text, d.title), 2) << text;  // the two board headers
    EXPECT_EQ(text.find(hands), std::string::npos) << text;
    EXPECT_EQ(count(text, "bid-sequence"), 1) << text;
    EXPECT_EQ(count(text, "Once only."), 1) << text;
    EXPECT_EQ(count(text, separator), 2) << text;
    // Both boards carry the same title, so rfind is what picks the header of board 2. The chain of
    // comparisons fixes the order: instructions, remark, separator, new scoring line, next board.
    size_t instructions = text.find("bid-sequence"), remark = text.find("Once only."), end = text.find(separator);
    EXPECT_LT(instructions, remark);
    EXPECT_LT(remark, end);
    EXPECT_LT(end, text.find(mp));
    EXPECT_LT(text.find(mp), text.rfind(d.title));
  }
  reset_lessons();
}

// A prepared position (West leads to 4S by South, one card on the table after
// three tricks) and one seat's hand reach the log and read back.
TEST_F(GameLogTest, PlayStartAndOneHandReadBack) {
  for (bool pbn : {false, true}) {
    reset_game_log();
    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log(pbn ? "prep-pbn" : "prep"));
    deal_cards(42, false);
    std::string dealt = owners();
    play_start p = {};
    p.contract = make_call(4, 3);
    p.double_state = 2;
    p.declarer = 2;
    p.tricks_won = 3;
    p.leader = 3;
    // The zeroed struct would name card 0 in each place, and 0 is a real card. Empty places have
    // to hold NONE.
    for (int seat = 0; seat < 4; seat++) p.trick_cards[seat] = NONE;
    // Stops at the first card West owns. It has to be West's because the leader is seat 3 and one
    // card is on the table.
    for (int card = 0; card < 52 && p.trick_cards[3] == NONE; card++)
      if (get_card_owner(card) == 3) p.trick_cards[3] = card;
    p.card_count = 1;
    set_play_start(&p, false);
    log_deal();
    log_play_start();
    log_auction();  // the position stands for the auction
    // The position is shared state and would otherwise still be set for the single hand and for
    // the next pass.
    clear_play_start();
    log_hand(2);
    close_game_log();

    std::string text = install.read(pbn ? "DATA/LOG/prep-pbn.bdl" : "DATA/LOG/prep.bdl");
    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    ctx.text = text.c_str();
    full_deal d;
    d.remarks = nullptr;
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << text;
    EXPECT_EQ(d.play_start, 1) << text;
    EXPECT_EQ(d.trick.leader, 3);
    EXPECT_EQ(d.trick.card_index, 1);
    EXPECT_EQ(d.trick.card[3], p.trick_cards[3]);
    EXPECT_EQ(d.contract, p.contract);
    EXPECT_EQ(d.double_state, 2);
    EXPECT_EQ(d.declarer, 2);
    EXPECT_EQ(d.tricks, 3) << text;
    // Builds one owner letter per card in card order, the layout owners() is compared in. A card
    // missing from all hands shortens the string and a card in two hands lengthens it, so equality
    // covers both mistakes.
    std::string read;
    for (int card = 0; card < 52; card++)
      for (int seat = 0; seat < 4; seat++)
        if (d.hands[seat][card_suit(card)][card_rank(card)]) read += seat_letter(seat);
    EXPECT_EQ(read, dealt);
    const char* contract = pbn ? "[Contract " : "Contract ";
    // Equal results from find and rfind mean that the text occurs at most once.
    EXPECT_EQ(text.find(contract), text.rfind(contract)) << text;  // no auction after the position

    // One hand: South's suits and nothing of the other seats.
    full_deal south;
    init_full_deal(&south);
    for (int card = 0; card < 52; card++)
      if (get_card_owner(card) == 2) add_card_to_deal_hand(&south, 2, card);
    std::string hand;
    write_deal_hand(&hand, &south, 2, pbn);
    size_t second = text.find(hand);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_GT(second, text.find("Trick-prep"));
    // The scoring and bidding-systems lines come once, before the first board.
    EXPECT_EQ(text.find(pbn ? "[Scoring " : "Scoring"), text.rfind(pbn ? "[Scoring " : "Scoring")) << text;
    EXPECT_LT(text.find(pbn ? "[Scoring " : "Scoring"), text.find(pbn ? "[Board " : "Deal ")) << text;
    EXPECT_EQ(text.find(pbn ? "%Bidding cnv" : ".Bidding cnv"), text.rfind(pbn ? "%Bidding cnv" : ".Bidding cnv"));
    // The call stores the new value and returns the old one. Setting 1 asks for the conventions
    // lines again, whatever the log made of the flag in this pass.
    swap_conv_log_flag(1);
  }
}

// EVENT and COMPETITION act only when a file is played: the event names the
// log's header, the competition clears the score tables and sets the
// comparison numbers.
TEST_F(GameLogTest, EventAndCompetitionOfAPlayedFile) {
  // Each row names an event and a competition in one format, with the header line the log should
  // then carry. The competition number is taken out of its text, so "round 12" gives 12, and the
  // PBN event keeps its escaped quotes on the way from file to log.
  struct Case {
    bool pbn;
    const char* file;
    const char* header;
  } cases[] = {
      {false, "Collection: Club night\nDeal: 1\nCompetition: round 12\n", ".description.eng = \"Club night\"\n"},
      {true, "[Event \"Club \\\"night\\\"\"]\n[Competition \"round 12\"]\n[Board \"1\"]\n",
       "[Event \"Club \\\"night\\\"\"]\n"},
  };
  for (const Case& c : cases) {
    for (int purpose : {READ_SINGLE, READ_RUN}) {
      reset_game_log();
      // The starting values differ from the results of a played file, 16 against 12 and 5 against
      // 0, so an untouched setting can be told from one that was set.
      set_comparison_params(16, 16);
      set_rubber_totals(5, 7);
      filein_context ctx;
      init_filein_context(&ctx, purpose, 4);
      ctx.text = c.file;
      full_deal d;
      d.remarks = nullptr;
      ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << c.file;
      // The number is read into the deal for either purpose; only its effect on the score tables
      // and comparison numbers depends on READ_RUN.
      EXPECT_EQ(d.competition, 12);
      int ns, ew;
      get_rubber_totals(&ns, &ew);
      bool run = purpose == READ_RUN;
      EXPECT_EQ(ns, run ? 0 : 5) << c.file;
      EXPECT_EQ(get_comparison_param(), run ? 12 : 16);
      EXPECT_EQ(get_comparison_param2(), run ? 12 : 16);

      set_pbn_logging(c.pbn);
      ASSERT_TRUE(open_game_log("event"));
      deal_cards(42, false);
      log_deal();
      close_game_log();
      std::string text = install.read("DATA/LOG/event.bdl");
      EXPECT_EQ(text.find(c.header) != std::string::npos, run) << text;
    }
  }
}

// The settings lines come before the first board, then only the groups whose
// flags were set again; a new log asks for all of them. The lines they add
// keep the board records right.
TEST_F(GameLogTest, SettingsLinesFollowTheirChangeFlags) {
  // The two parameters show up in different lines: NEW for side 0 as "Rnew N1 E0" at the end of
  // the strength line, J_TT_01 for side 1 as "J_TT_01.EW=9" in the Params line.
  set_one_param_value(0, "NEW", 1);
  set_one_param_value(1, "J_TT_01", 9);
  ASSERT_TRUE(open_game_log("settings"));
  deal_cards(42, false);
  log_deal();
  deal_cards(0, false);
  log_deal();
  // Only side 1 changes, so the sides no longer agree and the strength line splits: N/S keeps "Bs
  // auto" and E/W shows "Bs off". While they agree, one entry stands for both.
  set_bidsimul_mode(1, 1, 'U');
  set_analyse_cards(2);
  deal_cards(0, false);
  log_deal();
  swap_lead_conv_changed(1);  // changed during the deal: before its play
  log_play_result();
  close_game_log();
  std::string text = install.read("DATA/LOG/settings.bdl");

  char strength[200];
  // The memory model and the cheating name are asked for at run time, since this test does not set
  // them.
  snprintf(strength, sizeof strength, "Strength    :  60,c18,q6,r0,t1  Bs auto  E ZTR  Mm %d  Rnew N1 E0\n", get_memory_model());
  std::string all = std::string(".Lead cnv.   :  N/S.Suit   : -hiA-lo2-ln4-lwN-3cH-\n") +
                    ".            :  N/S.Notrump: -hiA-lo2-ln4-lwN-3cH-\n" +
                    ".            :  E/W.Suit   : -hiA-lo2-ln4-lwN-3cH-\n" +
                    ".            :  E/W.Notrump: -hiA-lo2-ln4-lwN-3cH-\n" +
                    ".Signal cnv. :  N/S: -ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-\n" +
                    ".            :  E/W: -ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-\n" + "." + strength +
                    ".Params     : J_TT_01.EW=9\n" + ".Cheating    :  " + get_cheating_name(get_cheating_mode()) + "\n";
  size_t first = text.find(all);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_LT(first, text.find("Deal ")) << text;
  // Reuses the buffer, which is possible because the string above already holds its own copy of
  // the first strength line.
  snprintf(strength, sizeof strength,
           ".Strength    :  N/S: 60,c18,q6,r0,t1  Bs auto  E ZTR  E/W: 60,c18,q6,r0,t1  Bs off  E ZTR  Mm %d  Rnew N1 E0\n"
           ".Params     : J_TT_01.EW=9\n.Protocol    :  bids=0 cards=2\n",
           get_memory_model());
  // Changed between the deals: written when the open deal is finished, before
  // the next board.
  size_t third = text.find(strength);
  ASSERT_NE(third, std::string::npos) << text;
  EXPECT_LT(third, text.find("042-03")) << text;
  // Nothing between: the second board has no settings lines.
  EXPECT_EQ(text.find(".Strength", first + all.size()), third) << text;
  size_t during = text.rfind(".Lead cnv.   :  N/S.Suit   : ");
  EXPECT_GT(during, third) << text;
  EXPECT_EQ(text.find(".Lead cnv.", first + 1), during) << text;
  EXPECT_EQ(text.find(".Cheating"), text.rfind(".Cheating"));

  set_pbn_logging(true);
  restart_logs_and_state("settings-pbn");
  deal_cards(42, false);
  log_deal();
  // Has to be read before the log is closed, while it still refers to the board just written.
  int board_line = get_log_board_line();
  close_game_log();
  text = install.read("DATA/LOG/settings-pbn.bdl");
  EXPECT_NE(text.find("%Lead cnv.   :  N/S.Suit   : "), std::string::npos) << text;
  EXPECT_NE(text.find("%Params     : J_TT_01.EW=9\n%Protocol    :  bids=0 cards=2\n%Cheating    :  "), std::string::npos)
      << text;
  size_t board = text.find("\n[Board ");
  ASSERT_NE(board, std::string::npos);
  // The newline found at board is left out of the count, and the 1 makes up for it, so the
  // expected value is the number of lines above the [Board line. With three lines above it, two
  // newlines are counted and 1 + 2 gives 3.
  EXPECT_EQ(board_line, 1 + (int)std::count(text.begin(), text.begin() + board, '\n')) << text;
}

// A tournament board: one hand when the deal is shown, the whole deal after
// the play, read back as one deal; a board broken off after its hand reads
// as that hand alone and is refused for play with a clear message.
TEST_F(GameLogTest, TournamentBoardsReadBack) {
  set_game_mode(1);
  for (bool pbn : {false, true}) {
    reset_game_log();
    set_pbn_logging(pbn);
    ASSERT_TRUE(open_game_log("tour"));
    deal_cards(42, false);
    std::string dealt = owners();
    // The single hand, the play result and the full deal all belong to one board. Together with
    // the broken-off second board the count must be 2, not one per call.
    log_hand(2);
    log_play_result();
    log_deal();
    deal_cards(0, false);
    std::string second = owners();
    log_hand(1);
    EXPECT_EQ(get_log_board_count(), 2);
    close_game_log();
    std::string text = install.read("DATA/LOG/tour.bdl");
    EXPECT_NE(text.find(pbn ? "[Deal \"S:" : "\nHand   South    :   "), std::string::npos) << text;

    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    ctx.text = text.c_str();
    full_deal d;
    d.remarks = nullptr;
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << text;
    std::string read;
    for (int card = 0; card < 52; card++)
      for (int seat = 0; seat < 4; seat++)
        if (d.hands[seat][card_suit(card)][card_rank(card)]) read += seat_letter(seat);
    EXPECT_EQ(read, dealt) << text;
    ASSERT_EQ(read_filein_deal(&ctx, 0, &d), 1) << text;
    read.clear();
    for (int card = 0; card < 52; card++) {
      // Cards of the unseen hands have no owner in the record. The dash keeps the string at one
      // character per card, so that positions still match.
      char owner = '-';
      for (int seat = 0; seat < 4; seat++)
        if (d.hands[seat][card_suit(card)][card_rank(card)]) owner = seat_letter(seat);
      read += owner;
    }
    std::string east = second;
    // Turns the real deal into what a reader who saw only East can know: a deal starting N E S E
    // becomes - E - E.
    for (char& c : east) c = c == 'E' ? 'E' : '-';
    EXPECT_EQ(read, east) << text;
    EXPECT_EQ(read_filein_deal(&ctx, 0, &d), 0);
    // Reading a lone hand for viewing raises no message; the refusal checked below comes from
    // read_deal_run, which takes a path and so needs the text in a file first.
    EXPECT_FALSE(logged("Filein")) << log_text;

    install.write("DATA/tour.bdl", text);
    ASSERT_EQ(read_deal_run((install.dir() + "/DATA/tour.bdl").c_str(), 2), 1);
    EXPECT_TRUE(logged("only the hand of East is known, it cannot be played")) << log_text;
    clear_filein_state();
    // Messages of this pass must not count in the checks of the next one, which expects no Filein
    // message.
    log_text.clear();
  }
}
