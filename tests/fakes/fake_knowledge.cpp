// Fake of the knowledge services of bidding/knowledge.h.
#include "bidding/knowledge.h"

#include <cstdio>

#include "tests/fakes/fake_knowledge.h"

struct know_player {
  int seat;
};

bool fake_simulation_running = false;
std::vector<fake_relation> fake_relations;
std::vector<int> fake_convention_steps;
static know_player records[2][4];

bool is_bid_simulation_running() { return fake_simulation_running; }

void get_active_know_records(int seat, know_player** first, know_player** second,
                             int* certainty, int* flag) {
  records[0][seat & 3].seat = records[1][seat & 3].seat = seat & 3;
  *first = &records[0][seat & 3];
  *second = &records[1][seat & 3];
  *certainty = 120;
  *flag = 0;
}

void add_rel_item(know_player*, int seat, set_relation* relation) {
  fake_relations.push_back({seat, relation});
}

void fake_free_relations() {
  for (auto& r : fake_relations) {
    free_ausdruck(r.relation->expr);
    rule_delete(r.relation);
  }
  fake_relations.clear();
}

void eval_konventionenvergleich(rule_value* out, int, const zustandsvergleich*) {
  *out = rule_value{0, T_BOOL, 10};
}

int symbol_value(int symbol) {
  switch (symbol) {
    case 0: return 50;
    case 30: return 0;
    case 32: return 20;
    case 34: return 30;
    case 36: return 70;
    case 38: return 80;
    case 40: return 100;
    case 44: return 190;
    default: return symbol >= 50 && symbol <= 115 ? symbol + 200 : 55;
  }
}

char* format_rel_factor(char* out, int factor) {
  sprintf(out, "rf%d ", factor);
  return out;
}

void add_convention_item(int id) { fake_convention_steps.push_back(id); }
void open_convention_level() { fake_convention_steps.push_back(-1); }
void close_convention_level() { fake_convention_steps.push_back(-2); }
