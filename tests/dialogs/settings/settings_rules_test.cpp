// The settings dialogs' rules without a screen: implied check bits, the
// machine measurement's proposals, the monitor's deal field, when a rule
// choice is stored, and the prepared-actions editor's card ranges and order.
#include <gtest/gtest.h>

#include <vector>

#include "core/letters.h"
#include "core/preferences.h"
#include "dialogs/check_options_dialog.h"
#include "dialogs/machine_benchmark.h"
#include "dialogs/monitor_dialog.h"
#include "dialogs/prepared_actions.h"
#include "dialogs/rule_selection_dialog.h"

namespace {

TEST(CheckOptions, ImpliedBitsFollowTheirChecks) {
  // Each case checks one box on an empty word. Box 902 has index 1 and bit 0x10 << 1 = 0x20, and
  // brings the 0x10 of box 901 with it; 907 has index 6 and bit 0x400, and brings 0x100.
  struct Case {
    int box;
    uint32_t word;
  } cases[] = {{907, 0x400 | 0x100}, {902, 0x20 | 0x10}};
  for (const Case& c : cases) {
    bool boxes[CHECK_BOXES] = {};
    boxes[c.box - IDC_CHECK_FIRST] = true;
    EXPECT_EQ(apply_check_boxes(0, boxes), c.word) << c.box;
  }
  // Unchecking 901 while 902 stays checked still keeps 0x10; other bits stay.
  bool boxes[CHECK_BOXES] = {false, true};
  EXPECT_EQ(apply_check_boxes(0x10 | 0x2, boxes), 0x30u | 0x2u);
  bool none[CHECK_BOXES] = {};
  // 0x7f0 covers the seven bits from 0x10 to 0x400. With no box checked they are all cleared,
  // while 0x1000 outside them survives.
  EXPECT_EQ(apply_check_boxes(0x7f0 | 0x1000, none), 0x1000u);
}

// Script of clock readings. Set ticks and put tick_at back to 0 before each measurement, otherwise
// reading goes on where the last run stopped. Past the end the clock gives 0.
std::vector<long> ticks;
size_t tick_at = 0;
long scripted_clock() { return tick_at < ticks.size() ? ticks[tick_at++] : 0; }

TEST(MachineBenchmark, ProposalsFromInjectedClock) {
  // A slow first loop proposes 24 and skips the second loop.
  ticks = {1000, 1150};
  tick_at = 0;
  benchmark_result slow = run_machine_benchmark(scripted_clock);
  // 1150 - 1000 = 150 is already too slow, while the 149 used below still lets the second loop
  // run. The -1 in t2 marks a loop that was not timed.
  EXPECT_EQ(slow.t1, 150);
  EXPECT_EQ(slow.t2, -1);
  EXPECT_EQ(slow.strength, 24);
  EXPECT_EQ(tick_at, 2u);
  ticks = {0, 149, 200, 259};
  tick_at = 0;
  benchmark_result fast = run_machine_benchmark(scripted_clock);
  EXPECT_EQ(fast.t2, 59);
  EXPECT_EQ(fast.strength, 96);

  // Pairs of loop time and strength on both sides of each step: 1200 gives 24 and 1199 gives 27,
  // so a limit belongs to the slower band.
  const long bands[][2] = {{1200, 24}, {1199, 27}, {900, 27}, {899, 30}, {600, 30}, {599, 36}, {400, 36},
                           {399, 42},  {300, 42},  {299, 48}, {200, 48}, {199, 54}, {150, 54}, {149, 60},
                           {110, 60},  {109, 72},  {80, 72},  {79, 84},  {60, 84},  {59, 96},  {0, 96}};
  for (const auto& b : bands) EXPECT_EQ(strength_for_loop_time(b[0]), b[1]) << b[0];
}

TEST(MachineBenchmark, MemoryModelFromPhysicalMemory) {
  const unsigned long long MB = 1048576ULL;
  EXPECT_EQ(memory_model_for_machine(64 * MB), 3);
  EXPECT_EQ(memory_model_for_machine(40 * MB), 2);
  EXPECT_EQ(memory_model_for_machine(39 * MB), 1);
  EXPECT_EQ(memory_model_for_machine(120 * MB), 4);
  // One byte short of 250 MB stays at 4. MB is unsigned long long because 16384 * MB is 2^34, more
  // than 32 bits hold.
  EXPECT_EQ(memory_model_for_machine(250 * MB - 1), 4);
  EXPECT_EQ(memory_model_for_machine(16384 * MB), 5);
}

TEST(MonitorDialog, DealField) {
  // Reading starts at the first character and stops at a letter after the digits. A leading blank
  // or letter, or an empty field, gives -1.
  EXPECT_EQ(parse_monitor_deal(""), -1);
  EXPECT_EQ(parse_monitor_deal("07"), 7);
  EXPECT_EQ(parse_monitor_deal("x7"), -1);
  EXPECT_EQ(parse_monitor_deal(" 7"), -1);
  EXPECT_EQ(parse_monitor_deal("12ab"), 12);
}

TEST(RuleSelection, OnlyAChangeIsStored) {
  std::string suffix;
  // Unchanged System, Adapted, User: nothing.
  for (int id : {IDC_RULES_SYSTEM, IDC_RULES_ADAPTED, IDC_RULES_USER})
    EXPECT_FALSE(rule_suffix_to_store(id, id, "", "", &suffix)) << id;
  // The chosen button comes first, the previous one second. The return value tells whether to
  // store; the suffix cannot, since System is stored as an empty one.
  EXPECT_TRUE(rule_suffix_to_store(IDC_RULES_ADAPTED, IDC_RULES_SYSTEM, "", "", &suffix));
  EXPECT_EQ(suffix, "adp");
  EXPECT_TRUE(rule_suffix_to_store(IDC_RULES_SYSTEM, IDC_RULES_USER, "", "", &suffix));
  EXPECT_EQ(suffix, "");
  // A long test suffix is shown whole, and an unchanged one is not cut down.
  EXPECT_EQ(rule_button_for_suffix(false, "test12"), IDC_RULES_TEST);
  EXPECT_FALSE(rule_suffix_to_store(IDC_RULES_TEST, IDC_RULES_TEST, "test12", "test12", &suffix));
  EXPECT_TRUE(rule_suffix_to_store(IDC_RULES_TEST, IDC_RULES_TEST, "test13", "test12", &suffix));
  EXPECT_EQ(suffix, "test13");
  EXPECT_TRUE(rule_suffix_to_store(IDC_RULES_TEST, IDC_RULES_USER, "usr2", "", &suffix));
  EXPECT_EQ(rule_button_for_suffix(true, ""), IDC_RULES_SYSTEM);
  EXPECT_EQ(rule_button_for_suffix(false, "usr"), IDC_RULES_USER);
}

TEST(PreparedActions, CardRangeField) {
  // Ranks count from 0 for the two, so 5 is 3, T is 8, Q is 10 and A is 12; "h2-5" gives 0 to 3. A
  // failure leaves suit 255. "h55" fails because the second rank must be higher, "h10" because 1
  // is no rank.
  struct Case {
    const char* text;
    int error;
    int suit, low, high;
  } cases[] = {
      {"x", RANGE_OK, 4, 0, 0},           {"x5", RANGE_INVALID_CARD, 255, 0, 0},
      {"hQ", RANGE_OK, 2, 10, 10},        {"h2-5", RANGE_OK, 2, 0, 3},
      {"h25", RANGE_OK, 2, 0, 3},         {"h[2-5]", RANGE_OK, 2, 0, 3},
      {"h[25]", RANGE_OK, 2, 0, 3},       {"h2-5]", RANGE_OK, 2, 0, 3},
      {"h[2-5]xyz", RANGE_OK, 2, 0, 3},   {"sTA", RANGE_OK, 3, 8, 12},
      {"h", RANGE_NO_VALUE, 255, 0, 0},   {"h[5", RANGE_NO_BRACKET, 255, 0, 0},
      {"h[2-5", RANGE_NO_BRACKET, 255, 0, 0}, {"h[5]", RANGE_NO_HIGHER, 255, 0, 0},
      {"h5]", RANGE_NO_HIGHER, 255, 0, 0}, {"h55", RANGE_NOT_HIGHER, 255, 0, 0},
      {"h5-2", RANGE_NOT_HIGHER, 255, 0, 0}, {"", RANGE_NO_SUIT, 255, 0, 0},
      {"N5", RANGE_NO_SUIT, 255, 0, 0},    {"h10", RANGE_NO_VALUE, 255, 0, 0},
      {"hAY", RANGE_OK, 2, 12, 13}};
  for (const Case& c : cases) {
    card_range r{};
    EXPECT_EQ(parse_action_card_range(c.text, &r), c.error) << c.text;
    EXPECT_EQ(r.suit, c.suit) << c.text;
    // Ranks are compared just for valid ranges in suits 0 to 3; the zeros in the other rows are
    // fillers.
    if (c.error == RANGE_OK && c.suit < 4) {
      EXPECT_EQ(r.low_rank, c.low) << c.text;
      EXPECT_EQ(r.high_rank, c.high) << c.text;
    }
  }
  EXPECT_STREQ(card_range_error_text(RANGE_NOT_HIGHER, 0), "right val must be higher");
  EXPECT_STREQ(card_range_error_text(RANGE_NO_VALUE, 1), "Karte ohne Wert");
}

TEST(PreparedActions, VerdictOrderAndShownRows) {
  instruction_case a[3] = {};
  a[0].verdict = 3;
  a[1].verdict = 1;
  a[2].verdict = 3;
  instruction_case* head = nullptr;
  // The list links the array elements themselves. Entries go in by rising verdict, and equal ones
  // keep their order of insertion: a[1] with 1, then a[0] and a[2] with 3.
  for (instruction_case& c : a) insert_action(&head, &c);
  ASSERT_EQ(head, &a[1]);
  EXPECT_EQ(head->next, &a[0]);
  EXPECT_EQ(head->next->next, &a[2]);
  // Positions count from 0, so 1 is a[0] here and a[2] moves up. Two entries are left, so position
  // 5 is refused.
  EXPECT_TRUE(remove_action(&head, 1));
  EXPECT_EQ(head->next, &a[2]);
  EXPECT_FALSE(remove_action(&head, 5));

  instruction_case many[25] = {};
  instruction_case* list = nullptr;
  for (instruction_case& c : many) {
    c.verdict = 1;
    insert_action(&list, &c);
  }
  action_entry rows[ACTION_ROWS];
  EXPECT_EQ(collect_action_rows(list, rows), 20);
  EXPECT_EQ(rows[19].action, &many[19]);
  EXPECT_EQ(rows[19].position, 19);
}

}  // namespace
