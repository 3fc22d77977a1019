// Suit relations of the auction evaluated on a concrete hand: the chance
// (0..100) that a relation holds, the values of its functions and terms.
#pragma once
#include <cstdint>

#include "bidding/hand_eval.h"
#include "bidding/know_types.h"

struct faktor;
struct ausdruck;

// A value of a relation's left side: an interval with a spread.
struct relation_value {
  int16_t lo, hi, spread, kind;
};

int eval_suit_relation(const hand_suit* hand, hand_eval* eval, const rel_item* item);
// The same for a relation's condition with the partner's lengths (tenths)
// that the total points in a suit are judged by.
int eval_relation_condition(const hand_suit* hand, hand_eval* eval, const ausdruck* condition,
                            const byte partner_min[4], const byte partner_max[4]);
// A hand built from a knowledge record's card probabilities and lengths;
// true when the relation fails there (25 or less).
bool check_suit_relation(const hand_suit* probable_hand, int expected_hcp, const rel_item* item);
int prob_rel_boolfaktor(const faktor* fak);
relation_value calc_rel_arithausdr(const ausdruck* list);
relation_value calc_rel_funktion(const faktor* fak);

