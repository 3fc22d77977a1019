// Rule texts found by fuzzing that once looped or crashed; each must end
// normally or with a rule error, quickly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bidding/candidates.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "tests/bidding/rule_fixture.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"

namespace {

int g_calls = 0;
bool ends_normally_or_with_rule_error(int status) {
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 9);
}
void hcp_handler() { fake_args.result = 140; }
void g_handler() { fake_args.result = ++g_calls % 3 == 0; }

class RegressionTest : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    // The fuzz target's identifiers: the standard names, all of type 0.
    std::vector<std::string> ids;
    for (const std::string& line : kStandardIds) ids.push_back("x 0 " + line.substr(4));
    for (int i = 0; i < 80; i++) ids.push_back("x 0 n" + std::to_string(i));
    load_ids(ids);
    fake_add_builtin(id("hcp"), hcp_handler, T_POINT);
    fake_add_builtin(id("g"), g_handler, T_BOOL);
  }
  void run(const std::string& text) {
    alarm(10);
    // Earlier texts of the fuzz run had declared these identifiers.
    for (const char* name : {"s", "sub1"}) {
      id_set_type(id(name), 2);
      declare_var(var_dekl{(int16_t)id(name), 'm', T_INT, 0});
      select_rule_slot(0, 0, 0, false);
      set_var_value(make_var_ref(id(name), 0), 0);
    }
    const int passes[2][5] = {{0, 0, 0, 0, 0}, {2, 0, 2, 2, 0x13}};
    for (auto& p : passes) {
      fake_reset_candidates();
      select_rule_slot(p[1], p[0], 0, true);
      set_rule_context(p[0], p[1], p[2], p[3], p[4]);
      load_rule_text_from("bas", text.data(), (long)text.size());
      do_sit(0, 0, 0);
    }
    exit(0);
  }
};

TEST_F(RegressionTest, FuzzFoundTextsEnd) {
  const std::string texts[] = {
      // A repeat loop ended, then a second loop test jumped back into it.
      std::string("@* 0\",7C\x0a@,C0$,7)@-a9\x0a" "C0&,0\"Wa#C0$,7)@-a)@-a9!$"),
      std::string("@* 0\",7C\x0a@,C0$,7)@-a8\x0a" "C0$,7)@-a9\x0a" "C0&,0\";\x00k;;;"
                  "\x00\x00\x00\x00\x00\x00\x00\x87(i Q0/)!!$", 63),
      // A situation mark pointing back to its own situation.
      "A" + D(0) + D(1) + D(0) + D(0) + D(0) + D(0) + "@A$",
  };
  for (const std::string& t : texts) {
    EXPECT_EXIT(run(t), ends_normally_or_with_rule_error, "");
  }
}

}  // namespace
