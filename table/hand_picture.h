// The picture of a seat's hand for the HTML export: the hand window paints
// itself into an off-screen bitmap on light grey, whose pixels become the
// nearest of the 16 VGA colours and are written as a GIF file.
#pragma once
#include <cstdint>
#include <vector>

// The picture's size: East and West the widest suit row plus 2 by five half
// card heights; North and South the row of all suits plus three card steps
// plus 1 by one card height (the print card set).
bool get_hand_picture_size(int seat, int* width, int* height);
// The colour indices of the picture, rows from the top; false without the
// seat's hand window.
bool capture_hand_picture(int seat, int* width, int* height, std::vector<uint8_t>* indices);
// Captures and writes the picture (the HTML export's picture writer).
bool write_hand_picture(int seat, const char* gif_path);
