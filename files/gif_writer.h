// The GIF writer of the hand pictures: GIF89a with a global table of the 16
// VGA colours and LZW data made only of literal 5-bit codes, with a clear
// code after every 8 pixel codes so that the code width never grows.
#pragma once
#include <cstdint>
#include <vector>

// The 16 VGA colours (red, green, blue) in their usual order: black, maroon,
// green, olive, navy, purple, teal, silver, grey, red, lime, yellow, blue,
// fuchsia, aqua, white.
extern const uint8_t vga_colors[16][3];
// Index of the nearest VGA colour (squared distance; the first of equals).
int nearest_vga_index(int red, int green, int blue);

// The file's bytes for width x height colour indices 0..15, rows from top to
// bottom. Empty when the size is not 1..65535 in each direction.
std::vector<uint8_t> encode_gif(int width, int height, const uint8_t* pixels);
// Writes the picture; false (logged on channel 2) when the file cannot be
// created or written.
bool write_gif_file(const char* path, int width, int height, const uint8_t* pixels);
