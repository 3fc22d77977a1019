// Stand-in for the deal-file browser's list: the lines are kept for tests.
#include <string>
#include <vector>

#include "core/letters.h"
#include "dialogs/deal_list.h"
#include "tests/fakes/fake_journal.h"

std::vector<std::string> fake_deal_list;

void add_dealfile_list_line(const char* text) { fake_deal_list.push_back(text); }
void append_dealfile_list_player(int seat, const char* name) {
  if (fake_deal_list.empty()) return;
  fake_deal_list.back() += std::string(" ") + lang_seat_letter(seat) + ":" + name;
}
void append_dealfile_list_text(const char* text) {
  if (fake_deal_list.empty()) return;
  fake_deal_list.back() += std::string("\t") + text;
}
