// Stand-in for the deal references as the configuration files use them.
#include <string>

#include "files/deal_source.h"
#include "tests/fakes/fake_journal.h"

namespace {
std::string prev_ref;
}  // namespace

int set_deal_bdl(const char* path, int number, int kind) {
  fake_note("set_deal_bdl %s %d %d", path, number, kind);
  return 1;
}
void set_prev_deal_ref(const char* reference) { prev_ref = reference; }
const char* get_prev_deal_ref() { return prev_ref.c_str(); }
void save_prev_deal_ref(bool) {}
