// The deal as one formatted text (hands as a diagram, names, the auction
// with the tricks beside it, contract and score) in a text window of its
// own, and the two small builders the record window shares.
#pragma once
#include "core/deal_record.h"
#include "core/tricks.h"
#include "winkit/bounded_text.h"

const int DEAL_TEXT_SIZE = 3000;
const int DEAL_COLUMN_SIZE = 1000;

// The column tab of the auction and trick columns ("\7", or "\6" on the
// narrowest screens).
const char* column_tab();
// Appends the suit's cards from the 13 rank flags (red suits coloured);
// answers their number.
int append_suit_cards(BoundedText& text, const unsigned char* ranks, int suit);
// Appends one trick: the leader's letter and four cells from the leader.
void format_trick_line(BoundedText& text, const TrickRecord& trick, int declarer, bool narrow);
// The whole text of the deal and the window's title.
void build_deal_text(const full_deal& d, char* text, int size, char* title, int title_size);
// Builds the text and opens a new window with it (none is registered).
void open_deal_text_window(const full_deal& d);
// A new window of the main frame that shows the formatted text.
void open_text_child_window(const char* title, const char* text);
