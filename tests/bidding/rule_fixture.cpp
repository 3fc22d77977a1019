/*
 * Sets up and tears down the rule language for each test and builds the byte texts the tests feed
 * to it. The small encoders write operands in base-80 digits, and RuleAsm joins them and fills in
 * jump marks once the positions of all labels are known. A test loads an identifier list before it
 * asks for ids or loads rule text. Log output goes to one shared string, which take_log hands over
 * and empties.
 */
#include "tests/bidding/rule_fixture.h"

#include <cstring>

#include "bidding/call_meaning.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "core/pools.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"
#include "tests/fakes/fake_knowledge.h"
#include "tests/fakes/fake_rule_calls.h"

namespace {
std::string captured;
void capture(const char* text, bool) { captured += text; if (getenv("ZB_LOG_STDERR")) fputs(text, stderr); }
}  // namespace

std::string D(int digit) { return std::string(1, (char)(32 + digit)); }
// Values below 80 take one digit and larger ones two with another lead byte: 200 becomes "2",
// digit 2, digit 40.
std::string I(int value) {
  if (value < 80) return "0" + D(value);
  return "2" + D(value / 80) + D(value % 80);
}
// The first character counts in steps of 80, so 85 gives 'b' and digit 5.
std::string Id(int number) { return std::string(1, (char)('a' + number / 80)) + D(number % 80); }
std::string T(int type) { return "6" + D(type); }
std::string B(int call_index) { return "7" + D(call_index); }

RuleAsm& RuleAsm::operator<<(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}
// Six blanks hold the place. As the final mark has the same length, filling it in moves no later
// position.
RuleAsm& RuleAsm::mark(const std::string& label) {
  fixups_.push_back({bytes_.size(), label});
  bytes_ += "      ";
  return *this;
}
RuleAsm& RuleAsm::at(const std::string& label) {
  labels_[label] = {bytes_.size(), line_};
  return *this;
}
RuleAsm& RuleAsm::nl() {
  bytes_ += "\n";
  line_++;
  return *this;
}
std::string RuleAsm::text() const {
  std::string out = bytes_;
  for (auto& f : fixups_) {
    auto it = labels_.find(f.second);
    if (it == labels_.end()) ADD_FAILURE() << "undefined label " << f.second;
    size_t pos = it == labels_.end() ? 0 : it->second.first;
    int line = it == labels_.end() ? 1 : it->second.second;
    std::string m = D(line / 80) + D(line % 80) + D((int)(pos / 512000)) +
                    D((int)(pos / 6400 % 80)) + D((int)(pos / 80 % 80)) + D((int)(pos % 80));
    out.replace(f.first, 6, m);
  }
  return out;
}

const std::vector<std::string> kStandardIds = {
    "x 0 hcp",          "x 2 v",         "x 2 w",           "x 2 s",      "x 2 t",
    "x 0 arr",          "x 0 strong",    "x 0 f",           "x 0 st",     "x 0 sub1",
    "x 0 sub2",         "x 0 other",     "x 0 forcing",     "x 0 game",   "x 0 limit",
    "x 0 memo-forcing", "x 0 trump_agreed", "x 0 trump-suit", "x 0 minimum-contract",
    "x 0 p1",           "x 0 p2",        "x 0 p3",          "x 0 sym",    "x 0 opening",
    "x 0 LEN",          "x 0 g",         "x 0 q",           "x 0 k",      "a 1 conv",
};

// The captured text outlives a single test, so it is emptied before the sink is attached.
void RuleTest::SetUp() {
  captured.clear();
  set_log_monitor_sink(capture);
  set_install_dir(install_.dir().c_str());
  fake_reset_builtins();
  use_fake_rule_calls();
  alloc_know_blocks();
}

void RuleTest::TearDown() { free_rule_language_state(); }

// The sink is detached last, so messages logged while the engine stops still reach it.
void free_rule_language_state() {
  stop_bidding_engine();
  fake_reset_candidates();
  set_log_monitor_sink(nullptr);
}

// The list must be on disk before load_id_table reads it, and include table, situations and
// variables are set up afresh after it.
void RuleTest::load_ids(const std::vector<std::string>& lines) {
  std::string text;
  for (auto& l : lines) text += l + "\n";
  install_.write("BIDRULE/CMP/bas.idx", text);
  ASSERT_EQ(1, load_id_table(1));
  reset_include_table();
  init_sits();
  alloc_rule_vars();
}

void RuleTest::load_text(const std::string& bytes) {
  load_rule_text_from("bas", bytes.data(), (long)bytes.size());
}

int RuleTest::id(const char* name) { return find_id_by_name(nullptr, nullptr, name); }

std::string RuleTest::take_log() {
  std::string s = captured;
  captured.clear();
  return s;
}
