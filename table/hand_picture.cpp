/*
 * Turns a seat's hand window into pixels and then into a GIF. write_hand_picture calls
 * capture_hand_picture, which sizes its bitmap with get_hand_picture_size, lets the window paint
 * and reads the pixels back. The exporting flag, set only around Paint, makes the window show its
 * cards face up at the print places and without the arc.
 */
#include "table/hand_picture.h"
#include "core/log.h"
#include "files/gif_writer.h"
#include "platform/dc.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"

bool get_hand_picture_size(int seat, int* width, int* height) {
  TPlayer* hand = get_hand_window(seat);
  if (!hand) return false;
  if (seat & 1) {
    *width = hand->GetMaxRowWidth(true) + 2;
    *height = print_card_size().card_height / 2 * 5;
  } else {
    *width = hand->GetTotalRowWidth(true) + 3 * print_card_layout().step_ns + 1;
    *height = print_card_size().card_height;
  }
  return *width > 0 && *height > 0;
}

bool capture_hand_picture(int seat, int* width, int* height, std::vector<uint8_t>* indices) {
  int w, h;
  if (!get_hand_picture_size(seat, &w, &h)) return false;
  owl::TBitmap bitmap(w, h);
  {
    owl::TMemoryDC dc(bitmap);
    const owl::TColor grey(192, 192, 192);
    // Paint draws the cards only, so the ground must be filled before it.
    dc.FillSolidRect(owl::TRect(0, 0, w, h), grey);
    set_exporting_bitmap(true);
    owl::TRect all(0, 0, w, h);
    get_hand_window(seat)->Paint(dc, false, all);
    set_exporting_bitmap(false);
    indices->resize((size_t)w * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        owl::TColor c = dc.GetPixel(x, y);
        (*indices)[(size_t)y * w + x] = (uint8_t)nearest_vga_index(c.Red(), c.Green(), c.Blue());
      }
  }
  *width = w;
  *height = h;
  return true;
}

bool write_hand_picture(int seat, const char* gif_path) {
  int w, h;
  std::vector<uint8_t> indices;
  if (!capture_hand_picture(seat, &w, &h, &indices)) {
    log_message(LOG_SYSERR, "HTML : bitmap export failed\n");
    return false;
  }
  return write_gif_file(gif_path, w, h, indices.data());
}
