// The bidding engine's grading as the bidding windows use it: a human's call
// judged against the engine's (the bidding box's warning) and the grades of
// the bid list. The program fills the record at start-up with the engine's
// functions, tests with theirs; null: calls are not graded.
#pragma once

struct bid_eval;

struct CallGradingHooks {
  // The grade of the user's call (its text and the engine's call through the
  // pointers), as bidding/bid_services.h answers it.
  int (*check_user_bid)(int user_call, int base_grade, bool evaluate, int* engine_call, char* text);
  // The engine's grade of the call in the record, as bidding/call_grading.h
  // computes it.
  void (*eval_bid)(bid_eval* r, int mode, bool strict, int text_mode);
};
extern CallGradingHooks call_grading_hooks;
