/*
 * Checks the table of play parameters, in which a row has a name, a default and one value for each
 * of two sides. The tests change values by direct call or through a parameter file, then look at
 * the row, at the value read for the selected side, or at the printed list of changes. Messages
 * are looked up in the play log, so loops that expect one on each pass clear the log first.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "play/play_params.h"
#include "tests/play/play_fixture.h"

namespace {

class ParamsTest : public PlayTest {
 protected:
  // fclose has to come before the string is built, because a memory stream settles buffer and size
  // on a flush or close. The buffer is allocated by the stream and freed here once copied. Call
  // this before looking at lines, which it sets.
  std::string changed_params() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    lines = print_changed_params(file, '.');
    fclose(file);
    std::string text(buffer, size);
    free(buffer);
    return text;
  }
  int lines = 0;
};

TEST_F(ParamsTest, CompiledTableHasItsRowsInPlace) {
  struct Row {
    int id;
    const char* name;
    int value;
  } rows[] = {{0, "NUL", 0},          {1, "LD1_N", 1000},         {22, "TU3", 300},
              {23, "TU5", -400},      {36, "RU2", 1000},          {37, "J_TRUMP_01", 5},
              {73, "J_UNCLEAR_07", 10}, {74, "J_UNCLEAR_10", 7},  {118, "J_DISCARD_WRONG_SIGNAL", 10},
              {119, "NEW", 0}};
  for (const Row& r : rows) {
    const play_param* p = get_play_param_row(r.id);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, r.name);
    EXPECT_EQ(p->default_value, r.value) << r.name;
    EXPECT_EQ(p->value_ns, r.value);
    EXPECT_EQ(p->value_ew, r.value);
  }
  for (int id = 0; id < PLAY_PARAM_ROWS; id++) ASSERT_NE(get_play_param_row(id)->name, nullptr) << id;
  EXPECT_EQ(get_play_param_row(120), nullptr);
}

TEST_F(ParamsTest, ReadsFollowTheSelectedSide) {
  // Side 1 writes the EW value. Selecting 3 reads it back as 123, while 0 reads the untouched 4000
  // of NS.
  set_one_param_value(1, "TU0", 123);
  EXPECT_EQ(get_p_param(19), 4000);
  select_param_side(3);
  EXPECT_EQ(get_p_param(19), 123);
  set_one_param_value(0, "NEW", 2);
  EXPECT_EQ(get_p_param(PARAM_NEW), 0);
  EXPECT_STREQ(format_param_new(), " Rnew N2 E0");
  // Row 0 exists in the table, yet reading it is refused just like 120 and -1.
  for (int id : {0, 120, -1}) {
    play_log.clear();
    EXPECT_EQ(get_p_param(id), 0);
    EXPECT_TRUE(logged("p-param param " + std::to_string(id) + " invalid")) << play_log;
  }
  // Case counts here, unlike in a parameter file, where j_tt_01 finds its row.
  set_one_param_value(0, "tu0", 1);
  EXPECT_TRUE(logged("Unknown playparam <tu0>, ignored"));
  select_param_side(0);
  EXPECT_EQ(get_p_param(19), 4000);
}

TEST_F(ParamsTest, ParameterFileKeywordsAcrossLines) {
  // VALUENS 3 precedes the first NAME, so it is reported with an empty name. The bare NAME takes
  // its value from the next line. COMMENT drops the rest of its line, so NAME X is not tried.
  install.write("playrule/Weights.TXT",
                "# comment line\n"
                "* another\n"
                "VALUENS\t3\n"
                "NAME\n"
                "j_tt_01\tVALUENS\t5\tvalueew:-6\n"
                "{\"name\":\"j_trump_01\",\"valueNS\":\"7\"} COMMENT NAME X\n"
                "NAME\tJ_RUFF_01\tVALUENS: \"9\"\n");
  load_param_file("weights.txt");
  EXPECT_TRUE(logged("Unknown playparam <>, ignored")) << play_log;
  const play_param* tt = get_play_param_row(54);
  EXPECT_EQ(tt->value_ns, 5);
  EXPECT_EQ(tt->value_ew, -6);
  EXPECT_EQ(get_play_param_row(37)->value_ns, 7);
  EXPECT_EQ(get_play_param_row(37)->value_ew, 5);
  EXPECT_EQ(get_play_param_row(109)->value_ns, 0);  // the lone blank is the value
  EXPECT_FALSE(logged("<X>"));
}

TEST_F(ParamsTest, OnlyPlainNamesInsideTheFolderAreRead) {
  install.write("secret.txt", "NAME TU0 VALUENS 1\n");
  install.write("playrule/sub/x.txt", "NAME TU0 VALUENS 1\n");
  for (const char* name : {"../secret.txt", "..", "sub/x.txt", "sub\\x.txt", "/etc/passwd", "C:secret.txt", ""}) {
    play_log.clear();
    load_param_file(name);
    EXPECT_TRUE(logged("refused")) << name;
  }
  EXPECT_EQ(get_play_param_row(19)->value_ns, 4000);
  play_log.clear();
  // A plain name passes the name check and fails only when the file is opened.
  load_param_file("missing.txt");
  EXPECT_TRUE(logged("cannot open"));
}

TEST_F(ParamsTest, ChangedRowsPrintFourToALine) {
  EXPECT_EQ(changed_params(), "");
  EXPECT_EQ(lines, 0);
  set_one_param_value(1, "J_TT_01", 9);
  EXPECT_EQ(changed_params(), ".Params     : J_TT_01.EW=9\n");
  EXPECT_EQ(lines, 1);
  set_one_param_value(0, "LD1_N", 1);
  set_one_param_value(0, "TU1", 2);
  set_one_param_value(1, "TU1", 3);
  set_one_param_value(0, "J_RUFF_02", 4);
  set_one_param_value(0, "J_DISCARD_HOLD", 5);
  set_one_param_value(0, "NEW", 7);  // shown by its own text only
  // Rows come in table order, not in the order they were set, and TU1 counts once though both its
  // sides changed. Five rows therefore give a line of four and a line of one.
  EXPECT_EQ(changed_params(),
            ".Params     : LD1_N.NS=1 TU1.NS=2.EW=3 J_TT_01.EW=9 J_RUFF_02.NS=4\n"
            ".           : J_DISCARD_HOLD.NS=5\n");
  EXPECT_EQ(lines, 2);
}

TEST_F(ParamsTest, RuleListsSumValidEntries) {
  p_param_rule_list list = {3, {{1, 10}, {120, 99}, {30, -4}}};
  // Entry 120 is reported and skipped: 10 - 4 = 6.
  EXPECT_EQ(sum_p_param_rules(&list), 6);
  EXPECT_TRUE(logged("p-param (sum): invalid rule 120 (i 1)"));
  list.count = 1;
  log_p_param_rules(LOG_PLAY_GENER, &list);
  EXPECT_TRUE(logged("LD1_N 10 "));
}

}  // namespace
