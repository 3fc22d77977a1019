// Analysis replay: the recorded calls and cards of a finished deal are made
// again step by step, silently, through the normal player messages, while the
// engines grade the calls and cards of the seats the user marked.
#pragma once
#include <cstdint>

enum ReplayStepState { REPLAY_NOTHING = 0, REPLAY_ANNOUNCED = 1, REPLAY_DONE = 2, REPLAY_FINISHED = 3 };
enum ReplayStepKind { REPLAY_CALL = 1, REPLAY_CARD = 2, REPLAY_CLAIM = 3 };

const int REPLAY_TEXT_SIZE = 320;
// Pauses (milliseconds) before the next step.
const int REPLAY_PAUSE_ANNOUNCED = 200;
const int REPLAY_PAUSE_STEP = 600;

struct ReplayStep {
  int16_t state;
  int16_t kind;
  int16_t index;  // call or card index in the recorded order
  int16_t value;  // call code, card code, or the recorded tricks of a claim
  int32_t grade;  // 0 when not checked, -1 not graded (no analysis of the position)
  char text[REPLAY_TEXT_SIZE];
};

bool is_replay_active();
// Copies the calls and the played cards of the deal and starts the silent
// replay from the beginning of the deal.
void start_replay_steps(bool calls_checked, bool cards_checked, const bool seats_checked[4]);
// Performs (or announces) the next step; answers the pause before the next
// one, 0 when the replay is over.
int next_replay_step(bool fast, ReplayStep* step);
// The step's line for the analysis list; out holds size bytes.
char* format_replay_step(char* out, int size, const ReplayStep* step, bool with_state);

// Back to the start state (tests).
void reset_replay_state();
