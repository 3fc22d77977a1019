// Deal-file writers: a deal record in the own keyword form or as PBN tags,
// and the file header of both forms.
#pragma once
#include <cstdio>
#include <string>

#include "core/deal_record.h"

// The file header; text none: the own form names the file by the date.
void write_deal_file_header(std::string* out, const char* text, bool pbn);
// Parts of a board in the order a game log writes them.
enum DealPart { DEAL_PART_HEAD = 0, DEAL_PART_AUCTION = 1, DEAL_PART_PLAY = 2, DEAL_PART_END = 3,
                DEAL_PART_BOARD = 4, DEAL_PART_PLAY_START = 5, DEAL_PART_HANDS = 6 };
// Head: board header and hands; auction: players, calls and contract; play:
// the tricks and the result; end: the board separator; board: the header
// alone; hands: the four hands alone; play start: the trick in progress (deal->trick), the contract and
// the declaring side's tricks.
void write_deal_part(std::string* out, const full_deal* deal, int board, bool pbn, int part);
// One seat's hand (the other three unknown).
void write_deal_hand(std::string* out, const full_deal* deal, int seat, bool pbn);
// The scoring line of a scoring kind.
void write_scoring_line(std::string* out, int kind, bool pbn);
// One board: header, hands, players, auction and contract, play and result.
void write_full_deal(std::string* out, const full_deal* deal, int board, bool pbn);
// A PBN tag line with the value quoted (quotes and backslashes escaped).
void add_pbn_tag(std::string* out, const char* tag, const char* value);
// Writes the text to path through a temporary file and a rename.
bool save_deal_text(const char* path, const std::string& text);
