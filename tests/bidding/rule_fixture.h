// Test support for the rule language: a temporary rule folder, captured log
// lines and a small assembler for compiled rule texts.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_install.h"

// Bytes of compiled rule texts.
std::string D(int digit);         // one base-80 digit
std::string I(int value);         // INTC
std::string Id(int number);       // identifier
std::string T(int type);          // TYPEC
std::string B(int call_index);    // BIDC

// Builds a rule text with jump marks resolved by label.
class RuleAsm {
 public:
  RuleAsm& operator<<(const std::string& bytes);
  RuleAsm& mark(const std::string& label);   // 6-character mark to the label
  RuleAsm& at(const std::string& label);     // defines the label here
  RuleAsm& nl();                             // a line feed
  std::string text() const;

 private:
  std::string bytes_;
  int line_ = 1;
  std::map<std::string, std::pair<size_t, int>> labels_;
  std::vector<std::pair<size_t, std::string>> fixups_;
};

// Frees everything the rule language holds (trees, situations, memory,
// rule text and files) and detaches the log capture.
void free_rule_language_state();

class RuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the identifier list (one "k t name" line each) and loads it.
  void load_ids(const std::vector<std::string>& lines);
  void load_text(const std::string& bytes);
  int id(const char* name);
  std::string take_log();

  TempInstall install_;
};

// Identifier lines used by most tests; names are looked up with id().
extern const std::vector<std::string> kStandardIds;
