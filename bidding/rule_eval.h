// Evaluation of rule expressions, bid expressions and definition lists for a
// seat, and the frozen copies of relations.
#pragma once
#include "bidding/rule_tree.h"

rule_value eval_arithausdr(int seat, ausdruck* tree);
rule_value eval_arithterm(int seat, term* first);
rule_value eval_arithfaktor(int seat, faktor* fak);
rule_value eval_boolfaktor(int seat, faktor* fak);
rule_value eval_normvergleich(int seat, normvergleich* nv);
rule_value eval_vergleich(int seat, vergleich* vg);
rule_value eval_boolausdr(int seat, ausdruck* tree);
int eval_bid_expression(int seat, ausdruck* tree, int given_call, int out[5]);
void make_def(int seat, deflist* list);

faktor eval_rel_boolfaktor(int seat, const faktor* fak);
ausdruck* eval_rel_arithterm(int seat, const ausdruck* tree);
faktor eval_rel_arithfaktor(int seat, const faktor* fak);
// The relation record of a set-relation definition (a deep copy).
set_relation* copy_set_relation(int seat, const set_relation* source);
