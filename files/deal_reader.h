// What the game core calls of the deal-file reader.
#pragma once

// Reads the one deal that begins at *line of the file into a fresh deal
// record, advancing *line, and enters it as the other table's result of the
// match. False when no deal could be read (nothing entered).
bool read_second_result_deal(const char* path, int* line);
// How deal files are read: 0 auto, 1 cards, 2 bids, 3 lead, 4 tricks.
void set_file_read_mode(int mode);
int get_file_read_mode();
