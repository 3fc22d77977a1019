/*
 * Gives the rule language's built-in functions their names as one flat array in which position is
 * the whole link to the code. The name at index n belongs to the family-table row whose pos is n:
 * "level-of" stands at 5 and is answered by the row with pos 5. bind_builtins looks up only
 * "bidround" and "optim" by name and numbers the rows upwards from the first, so two names swapped
 * in between would run each other's handlers without any message. The number in each group comment
 * is the index of that group's first name.
 */
#include "bidding/builtin_names.h"

#include "bidding/builtins.h"

// The count stands as a literal in the array and its header, so this check stops the build when
// BUILTIN_COUNT, which sizes the row table, changes alone. It does not count the names: C++
// rejects a 260th initializer but fills a missing one at the end with a null pointer. A new
// function therefore needs its name, both literals and the constant changed together, and a name
// put in at index 57 moves every later pos in the family tables up by one. "optim" has to stay
// last, because its identifier is an upper bound in find_builtin.
static_assert(BUILTIN_COUNT == 259, "one name per built-in row");

// Names of the built-in functions, in the program's fixed table order.
const char* const kBuiltinNames[259] = {
    // 0: auction and seats
    "bidround", "bidround-after-passes", "rho-bidround-after-passes", "bidposition",
    "level-in-force", "level-of", "strain-of", "seat-number", "strain-in-force", "declarer",
    // 10: round calls (own, partner, lho, rho)
    "own-round-strain", "own-round-call", "own-previous-call",
    "partner-round-strain", "partner-round-call", "partner-previous-call",
    "lho-round-strain", "lho-round-call", "lho-previous-call",
    "rho-round-strain", "rho-round-call", "rho-previous-call",
    "opponent-round-strain", "opponent-round-call",
    // 24: call kinds
    "own-call-kind", "partner-call-kind", "lho-call-kind", "rho-call-kind", "opponent-call-kind",
    // 29
    "bid-before-partner", "own-has-bid", "partner-has-bid", "lho-has-bid", "rho-has-bid",
    "opponent-has-bid", "is-opener", "bid-since", "bid-since-no-doubles", "has-bid",
    "has-bid-no-doubles", "first-to-name",
    // 41: call sequences
    "sequence-000", "sequence-001", "sequence-010", "sequence-011", "sequence-100",
    "sequence-101",
    // 47: scoring and suit helpers
    "vulnerable", "scoring", "scores-game", "other-major", "other-minor", "suit-below",
    "suit-two-away", "suit-above", "suit-two-away-2", "between-cyclic",
    // 57: rule control
    "protocol-on", "rule-relation", "repeat-count", "current-strain", "current-level",
    "overwrite-on", "overwrite-off", "candidate-in-path", "candidate-here",
    "no-candidate-in-path", "no-candidate-here", "best-candidate-call",
    // 69: points and lengths of the evaluating seat
    "points", "set-points", "unshown-points", "add-points", "set-min-points", "set-max-points",
    "set-points-range", "min-points", "max-points", "suit-hcp", "suit-points", "set-suit-hcp",
    "unshown-suit-hcp", "add-suit-hcp", "strain-points", "set-strain-points",
    "unshown-strain-points", "add-strain-points", "set-min-strain-points",
    "set-max-strain-points", "set-strain-points-range", "min-strain-points",
    "max-strain-points", "no-nt-range", "no-2nt", "length", "set-length", "unshown-length",
    "add-length", "set-min-length", "set-max-length", "set-length-range",
    "rho-set-length-range", "partner-set-length-range", "lho-set-length-range", "min-length",
    "max-length", "set-any0", "set-any1", "shorter-major", "longer-major", "shorter-minor",
    "longer-minor",
    // 112: partner
    "partner-points", "partner-min-points", "partner-max-points", "partner-set-points-range",
    "partner-suit-hcp", "partner-strain-points", "partner-min-strain-points",
    "partner-max-strain-points", "partner-length", "partner-min-length", "partner-max-length",
    // 123: partnership
    "our-points", "set-our-points", "our-min-points", "our-max-points", "set-our-min-points",
    "set-our-max-points", "set-our-points-range", "our-suit-hcp", "set-our-suit-hcp",
    "our-strain-points", "set-our-strain-points", "our-min-strain-points",
    "our-max-strain-points", "set-our-min-strain-points", "set-our-max-strain-points",
    "set-our-strain-points-range", "our-length", "our-min-length", "our-max-length",
    "set-our-length", "set-our-min-length", "set-our-max-length", "set-our-length-range",
    // 146: left-hand and right-hand opponent
    "lho-points", "lho-min-points", "lho-max-points", "lho-suit-hcp", "lho-strain-points",
    "lho-length", "lho-min-length", "lho-max-length",
    "rho-points", "rho-min-points", "rho-max-points", "rho-suit-hcp", "rho-strain-points",
    "rho-length", "rho-min-length", "rho-max-length",
    // 162: suits and shape
    "longest-suit", "second-suit", "shortest-suit", "second-shortest-suit",
    "partner-longest-suit", "lho-longest-suit", "rho-longest-suit", "shape", "partner-shape",
    "lho-shape", "rho-shape", "set-shape", "pattern", "partner-pattern", "lho-pattern",
    "rho-pattern",
    // 178: tricks and losers
    "hand-tricks", "suit-tricks", "side-tricks", "side-suit-tricks", "losers",
    "partner-losers", "suit-losers", "partner-suit-losers", "side-losers", "side-suit-losers",
    // 188: cards and controls
    "card-prob", "partner-card-prob", "set-card-prob", "first-control", "set-first-control",
    "partner-first-control", "second-control", "set-second-control",
    "partner-second-control", "set-no-control", "cue-first-control",
    "set-cue-first-controls", "cue-second-control", "set-cue-second-controls",
    // 202: honours
    "top-cards", "set-honour-range", "rank-count", "partner-rank-count", "set-rank-count",
    "set-rank-count-range", "set-suit-rank-count", "set-suit-rank-count-range",
    "set-holding", "set-holding-range", "set-holding-2", "set-holding-range-2",
    "set-roman-12", "set-roman-11", "controls", "set-min-controls-a2k1",
    "set-max-controls-a2k1", "controls-with-shortness", "set-min-suit-controls",
    "set-stopper", "set-strict-flags",
    // 223: suit choice
    "better-suit", "best-suit", "best-higher-suit", "better-major", "better-minor",
    "our-better-suit", "our-best-suit", "our-best-higher-suit", "our-better-major",
    "our-better-minor",
    // 233: call tests
    "would-open", "would-overcall", "set-open-call", "set-overcall", "add-no-overcall",
    // 238: relation factors and the relation test
    "LEN", "MLEN", "TPS", "MSTOPS", "hcp-outside", "nr-ace", "nr-AK", "nr-AKQ", "nr-AKQJ",
    "nr-AKQJT", "nr-AKQJT9", "rel-test",
    // 250: arithmetic, bid construction, contract optimisation
    "max", "min", "max3", "min3", "choice", "jump-bid", "partner-steps", "set-call-mark",
    "optim"};
