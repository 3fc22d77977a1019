// The rule language's stand-ins (built-ins, candidates, conventions, bid
// context, selection): their controls are in fake_builtins.h,
// fake_candidates.h and fake_knowledge.h.
#pragma once

// Puts the stand-ins into the record of bidding/rule_calls.h;
// reset_rule_calls() takes them out again.
void use_fake_rule_calls();
