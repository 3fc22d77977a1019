/*
 * Turns a grid of colour indices into the bytes of a GIF picture and writes them to a file.
 * encode_gif builds the whole picture in memory: header, colour table, image descriptor, then the
 * pixels through a CodeWriter, which packs the codes into sub-blocks. write_gif_file opens the
 * file only after that has succeeded, so a bad size leaves an existing file untouched.
 */
#include "files/gif_writer.h"
#include <cstdio>
#include "core/fileutil.h"
#include "core/log.h"

const uint8_t vga_colors[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

int nearest_vga_index(int red, int green, int blue) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; i++) {
    long dr = red - vga_colors[i][0], dg = green - vga_colors[i][1], db = blue - vga_colors[i][2];
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equals: grey 160,160,160 is 3072 away from both
    // entry 7 and entry 8, and 7 is returned.
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

namespace {

const int CODE_BITS = 5, CLEAR_CODE = 16, END_CODE = 17;
const int BLOCK_BYTES = 236;
// The decoder's table starts with 18 entries and gains one per code after
// the first; a clear code before it reaches 26 keeps every code at 5 bits.
const int CODES_AFTER_CLEAR = 18, CLEAR_AT = 26;

void put_word(std::vector<uint8_t>& out, int v) {
  out.push_back((uint8_t)(v & 0xff));
  out.push_back((uint8_t)((v >> 8) & 0xff));
}

// The image data as sub-blocks of at most 236 bytes, the last one holding
// the byte of the end code's last bits.
struct CodeWriter {
  std::vector<uint8_t>& out;
  uint8_t block[BLOCK_BYTES + 2] = {};
  int full = 0;  // complete bytes in block
  int bit = 0;   // bits used of block[full]
  int count = CODES_AFTER_CLEAR;

  // Codes are packed from the low bit up. With bit at 6, code 17 becomes 1088 (0x440): 0x40 joins
  // the current byte, 0x04 starts the next one and bit ends at 3.
  void emit(int code) {
    int value = code << bit;
    block[full] |= (uint8_t)(value & 0xff);
    bit += CODE_BITS;
    if (bit >= 8) {
      bit -= 8;
      full++;
      block[full] = (uint8_t)(value >> 8);
      if (full == BLOCK_BYTES) flush(false);
    }
  }
  void pixel(int index) {
    // The mask keeps a pixel value from going out as a control code: 17 is written as 1, not as
    // the end code.
    emit(index & 15);
    if (++count == CLEAR_AT) {
      emit(CLEAR_CODE);
      count = CODES_AFTER_CLEAR;
    }
  }
  void flush(bool last) {
    int n = last && bit > 0 ? full + 1 : full;
    if (n == 0) return;
    out.push_back((uint8_t)n);
    out.insert(out.end(), block, block + n);
    // A block can fill up in the middle of a code, so the byte already started moves to the front
    // of the next block and bit stays as it is.
    uint8_t carry = block[full];
    for (uint8_t& b : block) b = 0;
    block[0] = last ? 0 : carry;
    full = 0;
    if (last) bit = 0;
  }
};

}  // namespace

std::vector<uint8_t> encode_gif(int width, int height, const uint8_t* pixels) {
  std::vector<uint8_t> out;
  if (width < 1 || height < 1 || width > 65535 || height > 65535 || !pixels) return out;
  // Eight pixels cost nine 5-bit codes, which is 45/64 byte a pixel; 72 bytes come before the
  // codes.
  out.reserve(72 + (size_t)width * height * 45 / 64 + 16);
  for (const char* c = "GIF89a"; *c; c++) out.push_back((uint8_t)*c);
  put_word(out, width);
  put_word(out, height);
  out.push_back(0xB3);  // global table of 16 entries, colour resolution 3
  out.push_back(0);
  out.push_back(0);
  for (const auto& c : vga_colors) out.insert(out.end(), c, c + 3);
  out.push_back(',');
  put_word(out, 0);
  put_word(out, 0);
  put_word(out, width);
  put_word(out, height);
  out.push_back(0);
  out.push_back(4);  // LZW minimum code size
  CodeWriter w{out};
  w.emit(CLEAR_CODE);
  for (long i = 0; i < (long)width * height; i++) w.pixel(pixels[i]);
  w.emit(END_CODE);
  w.flush(true);
  out.push_back(0);
  out.push_back(';');
  return out;
}

bool write_gif_file(const char* path, int width, int height, const uint8_t* pixels) {
  std::vector<uint8_t> bytes = encode_gif(width, height, pixels);
  FILE* f = nullptr;
  if (bytes.empty() || !open_file(&f, path, "wb", false)) {
    log_message(LOG_SYSERR, "HTML : error writing GIF file \n");
    return false;
  }
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (fclose(f) != 0) ok = false;
  if (!ok) log_message(LOG_SYSERR, "HTML : error writing GIF file \n");
  return ok;
}
