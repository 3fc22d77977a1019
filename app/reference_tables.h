// The reference tables of the View menu: the IMP scale and the chances of
// the suit splits, each as a formatted text and in a window of its own.
#pragma once

const int REFERENCE_TABLE_SIZE = 3000;

// The IMP scale: each IMP count with its range of point differences.
void build_imp_table_text(char* text, int size);
// For 2 to 8 cards missing in a suit, the chance of each split between the
// two unseen hands of 13 cards, in percent with one decimal.
void build_probability_table_text(char* text, int size);
// The chance in percent that k missing cards split a against k - a (either
// hand holding the a cards when the split is uneven).
double split_chance(int k, int a);
void open_imp_table_window();
void open_probability_table_window();
