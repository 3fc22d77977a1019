// Score sheet files: round trips, malformed sheets, summary and status.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/score_sheet.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/version.h"
#include "files/bidding_systems.h"
#include "tests/game/game_fixture.h"

namespace {

// Each test starts and ends with cleared score state, because the tables outlive a single test and
// a board left over would count in the next one. Sheets are written into the temporary
// installation, so save and load take bare file names.
class ScoreSheetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_score_state();
  }
  void TearDown() override { reset_score_state(); }

  std::string path_of(const std::string& name) const { return install.dir() + "/" + name; }

  bool save(const std::string& name) const { return save_score_sheet(path_of(name).c_str()); }

  // The sheet is read from a stream that this helper opens and closes itself, whether or not the
  // load succeeds. A file that cannot be opened also gives false, so a test that expects a refusal
  // has to check the error text too. Further down, mode 1 applies the sheet's convention lines and
  // mode 2 fills the second table.
  bool load(const std::string& name, int mode = 0) const {
    std::string path = path_of(name);
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return false;
    bool ok = retrieve_scoretab(f, path.c_str(), false, mode);
    fclose(f);
    return ok;
  }

  // Turns a null text into an empty string, so an entry without text compares equal to one with an
  // empty text.
  static std::string text(const char* t) { return t ? t : ""; }
};

TEST_F(ScoreSheetTest, RubberRoundTrip) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  // The deals give the sheet varied entries: 4 spades with ten tricks is worth 4 x 30 = 120 below
  // the line and 3 no-trump 100, both games. East's 2 hearts with seven tricks fails by one, and
  // each 1 club is worth 20.
  finish("r1", NORTH, 4, SPADES, 1, 10);
  finish("r2", EAST, 2, HEARTS, 2, 7);
  enter_rubber_score(1, 70);
  finish("r3", SOUTH, 3, NOTRUMP, 1, 10);
  for (int i = 0; i < 3; i++) finish("r4", WEST, 1, CLUBS, 1, 8);
  get_rubber_table()->rc_number = 7;
  set_rubber_totals(300, 40);
  // The struct copy keeps the numbers for comparison after the load. The texts are copied into
  // strings as well, so the comparison does not depend on the storage behind the entries' text
  // fields once the tables are replaced.
  const RubberTable before = *get_rubber_table();
  std::vector<std::string> texts;
  for (int s = 0; s < 2; s++) {
    for (const ScoreEntry& e : before.above[s]) texts.push_back(text(e.text));
    for (const ScoreEntry& e : before.below[s]) texts.push_back(text(e.text));
  }
  ASSERT_TRUE(save("rubber.zss"));

  // Another scoring kind is set before the load, so the rubber kind checked below can come only
  // from the sheet.
  set_scoring_kind(SCORING_IMP, 'P');
  ASSERT_TRUE(load("rubber.zss"));
  EXPECT_EQ(get_scoring_kind(), SCORING_RUBBER);
  EXPECT_STREQ(get_score_sheet_name(), "rubber");
  const RubberTable* r = get_rubber_table();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->row_count, before.row_count);
  EXPECT_EQ(r->rc_number, 7);
  EXPECT_EQ(r->finished, before.finished);
  EXPECT_EQ(r->game_won[0], before.game_won[0]);
  EXPECT_EQ(r->game_won[1], before.game_won[1]);
  EXPECT_EQ(r->total[0], before.total[0]);
  EXPECT_EQ(r->total[1], before.total[1]);
  EXPECT_EQ(memcmp(r->rows, before.rows, sizeof r->rows), 0);
  EXPECT_EQ(memcmp(r->game_start, before.game_start, sizeof r->game_start), 0);
  EXPECT_EQ(memcmp(r->game_collapsed, before.game_collapsed, sizeof r->game_collapsed), 0);
  // The index k walks the saved texts in the order they were collected: above then below for side
  // 0, then the same for side 1. Changing one loop without the other would compare texts of
  // different entries.
  size_t k = 0;
  for (int s = 0; s < 2; s++) {
    for (int i = 0; i < RUBBER_ABOVE_MAX; i++, k++) {
      EXPECT_EQ(r->above[s][i].points, before.above[s][i].points);
      EXPECT_EQ(text(r->above[s][i].text), texts[k]);
    }
    for (int i = 0; i < RUBBER_BELOW_MAX; i++, k++) {
      EXPECT_EQ(r->below[s][i].points, before.below[s][i].points);
      EXPECT_EQ(text(r->below[s][i].text), texts[k]);
    }
  }
  int ns, ew;
  get_rubber_totals(&ns, &ew);
  EXPECT_EQ(ns, 300);
  EXPECT_EQ(ew, 40);
  // Loading a rubber also sets the vulnerability in play, which must agree with the one that
  // follows from the restored games.
  EXPECT_EQ(get_vulnerability(), get_rubber_vulnerability());
}

TEST_F(ScoreSheetTest, MatchRoundTripKeepsEveryBoard) {
  set_scoring_kind(SCORING_MP, 'P');
  finish("b1", NORTH, 3, NOTRUMP, 1, 9);
  const char* const pair[4] = {"P n", "P e", "P s", "P w"};
  // A pair result with the same score as the table's own 400 makes board 1 a tie, which is what
  // the single point checked after the load rests on.
  add_pair_result(pair, make_call(3, NOTRUMP), 1, NORTH, NONE, 0, 400);
  finish("b2", NORTH, 2, SPADES, 1, 8);
  finish("b3", SOUTH, 2, HEARTS, 1, 8);
  MatchTable* m = get_match_table();
  // Board 2 holds only the other table's result: neither it nor the board
  // after it may be lost.
  m->boards[1].result[1] = m->boards[1].result[0];
  m->boards[1].result[0] = MatchResult();
  // The log has quotes and several lines, so it tests that saving splits the text and that loading
  // joins it again with its final line break.
  m->boards[0].result[0].deal_log = store_score_text("[Board \"b1\"]\n1S pass 4S\n");
  const char* const t1[4] = {"Ann", "Bob", "Cy", "Dee"};
  // Two names are null on purpose: a seat without a name must come back as null and not as an
  // empty string.
  const char* const t2[4] = {"Eve", nullptr, "Gus", nullptr};
  set_match_player_names(t1, t2);
  m->pi_text = store_score_text("Team one");
  m->status = 2;
  const int boards = m->board_count;
  ASSERT_EQ(boards, 3);
  ASSERT_TRUE(save("match.zss"));

  clear_score_tables();
  ASSERT_TRUE(load("match.zss"));
  // The table is fetched again, since the pointer taken before the clear need not be valid any
  // more.
  m = get_match_table();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->board_count, 3);
  EXPECT_EQ(m->status, 2);
  EXPECT_STREQ(m->pi_text, "Team one");
  EXPECT_EQ(m->po_text, nullptr);
  EXPECT_STREQ(m->names[0][0], "Ann");
  EXPECT_STREQ(m->names[1][2], "Gus");
  EXPECT_EQ(m->names[1][1], nullptr);
  EXPECT_STREQ(m->boards[0].key, "b1");
  // The stored contract reads declarer, strain, level, double state and tricks: North is 0,
  // no-trump 4, level 3, then 1 and nine tricks. Board 2's "0 3 2 1 8" is 2 spades by North with
  // eight tricks.
  EXPECT_STREQ(m->boards[0].result[0].contract, "0 4 3 1 9");
  EXPECT_EQ(m->boards[0].result[0].score, 400);
  EXPECT_STREQ(m->boards[0].result[0].deal_log, "[Board \"b1\"]\n1S pass 4S\n");
  ASSERT_NE(m->boards[0].pairs, nullptr);
  EXPECT_STREQ(m->boards[0].pairs->names[3], "P w");
  EXPECT_EQ(m->boards[0].pairs->score, 400);
  EXPECT_EQ(m->boards[0].result[0].points_ns, 1);
  // The slot emptied before saving has a null contract again, while its neighbour keeps the result
  // that was moved there.
  EXPECT_EQ(m->boards[1].result[0].contract, nullptr);
  EXPECT_STREQ(m->boards[1].result[1].contract, "0 3 2 1 8");
  EXPECT_STREQ(m->boards[2].key, "b3");
  EXPECT_EQ(m->boards[2].result[0].score, 110);
  // The counter is 3 for b1, b2 and b3; the pair result added to b1 does not raise it.
  EXPECT_EQ(m->result_counter, 3);
}

// A sheet carries the program's version like every other file; sheets that
// earlier builds wrote with "0.1" still read.
TEST_F(ScoreSheetTest, VersionLineOfNewAndOldSheets) {
  set_scoring_kind(SCORING_MP, 'P');
  finish("b1", NORTH, 3, NOTRUMP, 1, 9);
  ASSERT_TRUE(save("now.zss"));
  std::string now = install.read("now.zss");
  const std::string line = std::string(".version = ") + PROGRAM_VERSION + "\n";
  size_t at = now.find(line);
  ASSERT_NE(at, std::string::npos) << now;
  std::string old = now;
  // The old sheet differs from the new one in this line alone, so a failure to load it can be due
  // only to the version.
  old.replace(at, line.size(), ".version = 0.1\n");
  install.write("old.zss", old);
  for (const char* name : {"now.zss", "old.zss"}) {
    // Without the clear, the board from the first file could satisfy the checks for the second.
    clear_score_tables();
    ASSERT_TRUE(load(name)) << name;
    ASSERT_NE(get_match_table(), nullptr) << name;
    EXPECT_EQ(get_match_table()->board_count, 1) << name;
    EXPECT_EQ(get_match_table()->boards[0].result[0].score, 400) << name;
  }
}

// What a refused sheet must report. A line above 0 requires the complete message with file name
// and line number; 0 leaves the line number unchecked and looks for the error text only.
struct BadSheet {
  const char* content;
  int line;
  const char* error;
};

const char* const GOOD_BOARD =
    "ME 0\nDI \"b1\"\nDD \"\"\nC1 \"0 4 3 1 9\"\nC2 \"\"\nRE 400 0\nIM 0 0\nCN 1 0\nNC 0 0\n";

TEST_F(ScoreSheetTest, MalformedSheetsAreRefusedAndLeaveTheTablesEmpty) {
  const std::string match = "SM T\nMC 1 0\n";
  const std::string rubber = "SM R\nRS 0 0 0 0\nRC 0 1 0 0 0\nRH 0  0 0  1 0  0 0\n";
  const std::string games = "RG 0  0 0  0\nRG 1  0 0  0\nRG 2  0 0  0\n";
  // The cases follow the order of a sheet: start line, match header, board, pair entries, then the
  // rubber's rows, games and entries. Besides bad ranges they cover wrong order, such as PL naming
  // South before East, and sheets that end before the announced lines have come, as with RC
  // announcing 2 rows and one RH following.
  const std::vector<std::pair<std::string, BadSheet>> cases = {
      {"", {0, 0, "empty"}},
      {"# only a comment\n", {0, 1, "empty"}},
      {"XX 1\n", {0, 1, "no start"}},
      {"SM Q\n", {0, 1, "inv scoring"}},
      {"SM T\n", {0, 1, "data missing"}},
      {"SM T\nDS \nXX 1\n", {0, 3, "m-s: MC expected"}},
      {"SM T\nMC 65 0\n", {0, 2, "m-s: MC out of range"}},
      {match + "MU 500 0\n", {0, 3, "m-s: MU out of range"}},
      {match + "MS N\nDI \"b\"\n", {0, 4, "ME expected"}},
      {match + "ME -1\n", {0, 3, "ME nr unexpected"}},
      {match + "ME 64\n", {0, 3, "ME nr unexpected"}},
      {match + "ME 1\n", {0, 3, "ME nr unexpected"}},
      {match + "ME 0\nDI \"b\"\nC1 \"\"\n" + "ME 1\nDI \"c\"\nDD \"\"\nC1 \"\"\nC2 \"\"\nRE 0 0\n"
                   "IM 0 0\nCN 0 0\nNC 0 0\n",
       {0, 5, "m-e: DD expected"}},
      {match + "ME 0\nDI \"b\"\nDD \"\"\nC1 \"9 9 9 9 9\"\n", {0, 6, "m-e: C1 out of range"}},
      {match + "ME 0\nDI \"b\"\nDD \"\"\nC1 \"\"\nC2 \"\"\nRE 99999 0\n",
       {0, 8, "m-e: RE out of range"}},
      {match + "ME 0\nDI \"b\"\nDD \"\"\nC1 \"\"\nC2 \"\"\nRE 0 0\nIM 0 0\nCN 300 0\n",
       {0, 10, "m-e: CN out of range"}},
      {match + "ME 0\nDI \"b\"\nDD \"\"\nC1 \"\"\nC2 \"\"\nRE 0 0\nIM 0 0\nCN 0 0\nXX\n",
       {0, 11, "m-e: NC expected"}},
      {match + GOOD_BOARD + "FR 5 1 0 0\n", {0, 12, "m-e: FR out of range"}},
      {match + GOOD_BOARD + "PE 0\nPL N \"a\" S \"b\" E \"c\" W \"d\"\n",
       {0, 13, "p-e: pl not expected"}},
      {match + GOOD_BOARD + "PE 0\nCT \"x\"\n", {0, 13, "p-e: PL expected"}},
      {match + GOOD_BOARD + "PE 0\nPL N \"a\" E \"b\" S \"c\" W \"d\"\nCT \"x\"\nPR 1e9\n",
       {0, 15, "p-e: PR out of range"}},
      {"SM R\nRC 0 0 0 0 0\n", {0, 2, "r: RS expected"}},
      {"SM R\nRS 0 0 0 0\nRX\n", {0, 3, "r: RC expected"}},
      {"SM R\nRS 0 0 0 0\nRC 0 19 0 0 0\n", {0, 3, "r: RC out of range"}},
      {"SM R\nRS 0 0 0 0\nRC 0 -1 0 0 0\n", {0, 3, "r: RC out of range"}},
      {"SM R\nRS 0 0 0 0\nRC 0 2 0 0 0\nRH 1  0 0  0 0  0 0\n", {0, 4, "r: RH nr unexpected"}},
      {"SM R\nRS 0 0 0 0\nRC 0 1 0 0 0\nRH 0  19 0  0 0  0 0\n", {0, 4, "r: RH out of range"}},
      {"SM R\nRS 0 0 0 0\nRC 0 1 0 0 0\nRH 0  0 0  15 0  0 0\n", {0, 4, "r: RH out of range"}},
      {"SM R\nRS 0 0 0 0\nRC 0 2 0 0 0\nRH 0  0 0  0 0  0 0\n", {0, 0, "r: RH expected"}},
      {"SM R\nRS 0 0 0 0\nRC 0 2 0 0 0\nRH 0  5 0  0 0  0 0\nRH 1  4 0  0 0  0 0\n",
       {0, 5, "r: RH out of range"}},
      {rubber + "RG 1  0 0  0\n", {0, 5, "r: RG nr unexpected"}},
      {rubber + "RG 0  0 0  0\n", {0, 0, "r: RG expected"}},
      {rubber + "RG 0  20 0  0\n", {0, 5, "r: RG out of range"}},
      {rubber + games + "RA -1  100 \"x\"  0 \"\"\n", {0, 8, "r: RA nr unexpected"}},
      {rubber + games + "RA 18  100 \"x\"  0 \"\"\n", {0, 8, "r: RA nr unexpected"}},
      {rubber + games + "RB 14  100 \"x\"  0 \"\"\n", {0, 8, "r: RB nr unexpected"}},
      {rubber + games + "RB 0  -5 \"x\"  0 \"\"\n", {0, 8, "r: RB out of range"}},
  };
  for (const auto& [content, bad] : cases) {
    SCOPED_TRACE(content);
    set_scoring_kind(SCORING_IMP, 'P');
    // A board is entered before each load, since otherwise the tables would be empty anyway and
    // the checks at the end of the loop would prove nothing.
    finish("old", NORTH, 3, NOTRUMP, 1, 9);
    install.write("bad.zss", content);
    // Several cases expect the same error text, so messages of the previous case must not remain.
    error_lines.clear();
    EXPECT_FALSE(load("bad.zss"));
    if (bad.line > 0) {
      char expected[512];
      snprintf(expected, sizeof expected, "- scoretab: error in file %s line %d: %s\n",
               path_of("bad.zss").c_str(), bad.line, bad.error);
      EXPECT_TRUE(has_error(expected)) << expected;
    } else {
      // The leading colon and the closing line break tie the match to the whole error text and not
      // to a part of a longer one.
      EXPECT_TRUE(has_error(std::string(": ") + bad.error + "\n")) << bad.error;
    }
    EXPECT_TRUE(is_match_table_empty());
    EXPECT_TRUE(is_rubber_table_empty());
  }
}

TEST_F(ScoreSheetTest, OptionalLinesAndSkippedNames) {
  // PN counts tables from 1 and seats from 0: "PN 2 3 Wes" lands in names[1][3], while seat -1 and
  // table 3 are skipped without refusing the sheet. The status letter may be lower case, "a"
  // giving status 2 like "A".
  install.write("m.zss", std::string("# sheet\n.version = 1\nSM P\nMC 1 0\nMS a\nMP 3 4\n"
                                     "PN 1 -1 Nobody\nPN 3 0 Nobody\nPN 2 3 Wes\nFN log-001.bdl\n"
                                     "FN /etc/passwd\nFN DATA/LOG/../log-002.bdl\n") +
                             GOOD_BOARD + "FR 1 12 0 0\nD1 line one\nD1 \nD1 line three\n");
  ASSERT_TRUE(load("m.zss"));
  EXPECT_EQ(get_scoring_kind(), SCORING_MP);
  const MatchTable* m = get_match_table();
  EXPECT_EQ(m->status, 2);
  EXPECT_STREQ(m->names[1][3], "Wes");
  for (int s = 0; s < 3; s++) EXPECT_EQ(m->names[0][s], nullptr);
  EXPECT_STREQ(m->log_files[0], "log-001.bdl");
  EXPECT_EQ(m->log_files[1], nullptr);  // only game logs of this program
  EXPECT_TRUE(has_error("log file refused: /etc/passwd"));
  EXPECT_EQ(m->boards[0].result[0].log_file, 1);
  EXPECT_EQ(m->boards[0].result[0].log_line, 12);
  // Each D1 line adds one line to the log, and a D1 without text gives an empty line.
  EXPECT_STREQ(m->boards[0].result[0].deal_log, "line one\n\nline three\n");
}

TEST_F(ScoreSheetTest, ConventionLinesOnlyFromASheet) {
  // The CG line carries two settings, a bidding system for North/South and a data directory. Only
  // the first is a convention, and the second must be refused even when convention lines are
  // applied.
  install.write("cg.zss", std::string("SM T\nDS Fdeals.pbn\n"
                                      "CG conv.bidding.N/S = \"X\";directory.data = \"/tmp\";\n"
                                      "MC 1 0\n") +
                              GOOD_BOARD);
  install.write("CONFIG/BIDRULE/X.RCE", "x\n");
  // Mode 0 has to be tried first: once mode 1 has set the system to X, the check that it was left
  // alone could no longer succeed.
  ASSERT_TRUE(load("cg.zss", 0));
  EXPECT_STRNE(get_pair_bidsys_name(0), "X");
  EXPECT_STREQ(get_score_deal_source(), "Fdeals.pbn");
  ASSERT_TRUE(load("cg.zss", 1));
  EXPECT_STREQ(get_pair_bidsys_name(0), "X");  // the convention line was applied
  EXPECT_TRUE(has_error("configuration line refused"));
}

TEST_F(ScoreSheetTest, SecondTableLeavesTheMainOneAlone) {
  finish("main", NORTH, 3, NOTRUMP, 1, 9);
  install.write("other.zss", std::string("SM T\nMC 1 0\n") + GOOD_BOARD);
  ASSERT_TRUE(load("other.zss", 2));
  EXPECT_STREQ(get_match_table()->boards[0].key, "main");
  // The selection decides which table get_match_table returns. It must be switched back before the
  // last check, which is about the main table after a failed load in mode 2.
  select_second_score_table();
  EXPECT_STREQ(get_match_table()->boards[0].key, "b1");
  EXPECT_EQ(get_score_load_mode(), 2);
  select_main_score_table();
  install.write("broken.zss", "SM T\n");
  EXPECT_FALSE(load("broken.zss", 2));
  EXPECT_STREQ(get_match_table()->boards[0].key, "main");
}

TEST_F(ScoreSheetTest, SheetPaths) {
  char path[PATH_MAX_LEN];
  // The return value is the length of the path without the extension, so a caller can tell where
  // ".zss" begins. Building the path also creates the folder. A name with its own extension keeps
  // it, and of "../../evil" only the last part is used.
  int n = make_score_sheet_path(path, SHEETS_LOCAL, "m1");
  std::string expected = install.dir() + "/DATA/LOCAL-MATCHES/m1";
  std::string got = path;
  // Separators are unified first, because the path may contain backslashes.
  std::replace(got.begin(), got.end(), '\\', '/');
  EXPECT_EQ(got, expected + ".zss");
  EXPECT_EQ(n, (int)expected.size());
  EXPECT_TRUE(install.exists("DATA/LOCAL-MATCHES"));
  make_score_sheet_path(path, SHEETS_IMPORTED, "match1.txt");
  got = path;
  std::replace(got.begin(), got.end(), '\\', '/');
  EXPECT_EQ(got, install.dir() + "/DATA/IMPORTED-MATCHES/match1.txt");
  make_score_sheet_path(path, SHEETS_EXPORTED, "../../evil");
  got = path;
  std::replace(got.begin(), got.end(), '\\', '/');
  EXPECT_EQ(got, install.dir() + "/DATA/EXPORTED-MATCHES/evil.zss");
}

TEST_F(ScoreSheetTest, StatusUpdateSummaryAndLocalCopy) {
  // The sheet stops after ME 0, so it is no complete match; status update and summary get by with
  // the header lines.
  install.write("s.zss", "SM T\nMC 2 1\nMS N\nMP 10 -10\nPI Team one\nPO Team two\nME 0\n");
  std::string path = path_of("s.zss");
  update_scorefile(path.c_str(), 2);
  EXPECT_NE(install.read("s.zss").find("\nMS A\n"), std::string::npos);
  // The inode number would show a file replaced by a new one, even within the same second, where
  // the modification time might not differ.
  struct stat before, after;
  stat(path.c_str(), &before);
  update_scorefile(path.c_str(), 2);  // same letter: the file is not written
  stat(path.c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtime, after.st_mtime);

  ScoreFileInfo info;
  ASSERT_TRUE(scorefile_info(path.c_str(), &info));
  EXPECT_EQ(info.kind, SCORING_IMP);
  EXPECT_EQ(info.status, 2);
  EXPECT_EQ(info.boards_first, 2);
  EXPECT_EQ(info.boards_second, 1);
  EXPECT_EQ(info.sum_second, -10);
  EXPECT_STREQ(info.po_text, "Team two");
  char line[256];
  format_scorefile_info(line, sizeof line, &info);
  EXPECT_EQ(std::string(line).rfind(" IMPs  ", 0), 0u);
  // The sums are joined by a hyphen, so 10 and -10 read "10--10"; "2+1" are the boards of the two
  // tables.
  EXPECT_NE(std::string(line).find("# 2+1  P: 10--10  1: Team one  2: Team two"),
            std::string::npos);
  EXPECT_FALSE(scorefile_info(path_of("none.zss").c_str(), &info));

  FILE* in = fopen(path.c_str(), "r");
  FILE* out = fopen(path_of("copy.zss").c_str(), "w");
  copy_score_sheet_as_local(in, out);
  // Both streams belong to the caller, and the copy must be closed before it is read, or buffered
  // text could be absent from it.
  fclose(in);
  fclose(out);
  std::string copy = install.read("copy.zss");
  // The local copy goes back to status N, although the source was set to A above, and the second
  // team's line is left out.
  EXPECT_NE(copy.find("\nMS N\n"), std::string::npos);
  EXPECT_EQ(copy.find("PO "), std::string::npos);

  set_scoring_kind(SCORING_RUBBER, 'P');
  finish("r", NORTH, 4, SPADES, 1, 10);
  // This summary comes from the tables in memory and not from a file. Ten tricks in 4 spades give
  // 120 points below the line, enough for a game, hence one row, one game won and 120.
  fill_scorefile_info(&info);
  EXPECT_EQ(info.row_count, 1);
  EXPECT_EQ(info.game_won_ns, 1);
  EXPECT_EQ(info.current_ns, 120);
  format_scorefile_info(line, sizeof line, &info);
  EXPECT_EQ(std::string(line).rfind(" Rubber ", 0), 0u);
}

}  // namespace
