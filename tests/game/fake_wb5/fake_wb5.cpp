// A stand-in for the external engine library: answers each wb_dll call with
// the next entry of a script that the test sets through fake_wb5_script.
#include <cstring>
#include <vector>

#include "game/extern_engine.h"
#include "tests/game/fake_wb5/fake_wb5.h"

namespace {
std::vector<FakeWb5Answer> script;
Wb5Block last_block;
int call_count = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void wb_dll(Wb5Block* block) {
  // The copy is taken before the answer goes in, so a test sees the block as the caller sent it.
  memcpy(&last_block, block, sizeof last_block);
  call_count++;
  // A call past the end of the script is still copied and counted, but the block goes back
  // unchanged.
  if (script.empty()) return;
  FakeWb5Answer a = script.front();
  script.erase(script.begin());
  switch (a.kind) {
    case FAKE_WB5_CALL:
      block->calls[block->call_count++] = a.value;
      break;
    case FAKE_WB5_TWO_CARDS:
      // The fall-through writes the same rank and suit again, so one entry raises card_count by
      // two.
      block->card_ranks[block->card_count] = a.value;
      block->card_suits[block->card_count++] = a.suit;
      [[fallthrough]];
    case FAKE_WB5_CARD:
      block->card_ranks[block->card_count] = a.value;
      block->card_suits[block->card_count++] = a.suit;
      break;
    default:
      break;
  }
  // Set for a FAKE_WB5_NONE entry too, but not when the script has run out.
  block->wb_words[0] = 1;
  block->wb_words2[1] = 2;
}

__attribute__((visibility("default"))) void fake_wb5_script(const FakeWb5Answer* answers, int count) {
  // Drops what is left of the old script; call_count runs on.
  script.assign(answers, answers + count);
}

__attribute__((visibility("default"))) const Wb5Block* fake_wb5_last_block() { return &last_block; }

__attribute__((visibility("default"))) int fake_wb5_call_count() { return call_count; }
}
