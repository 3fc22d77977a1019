// Choice of the best final call among candidate contracts whose tricks the
// bidding engine has estimated: bid an own contract, or pass or double one of
// the opponents'.
#pragma once
#include <cstdint>

const int OPTIM_CANDIDATES_MAX = 8;

struct OptimCandidate {
  int32_t side;    // 1: the seat declares; otherwise its left-hand opponent
  int32_t call;    // level and strain of the contract
  int32_t tricks;  // expected tricks of the declarer, in tenths (0..130)
  int32_t spread;  // uncertainty of the estimate, in tenths
};

// The call of the best own candidate, 5 (double) or 7 (pass); 7 for no
// candidates. Candidates beyond OPTIM_CANDIDATES_MAX are not looked at.
int optim_contract(int seat, int count, const OptimCandidate* candidates);

// The weights (sum 300) of 0..13 tricks for an estimate and its spread.
void optim_trick_weights(int tricks, int spread, int weights[14]);
