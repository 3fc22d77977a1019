// TBidList: the owner-drawn list of bid information records (one call per
// line, variable heights) that the bid list and the bid information window
// share. Each line's data points at a record the owning dialog keeps.
#pragma once
#include "platform/controls.h"

struct bid_info_entry;

class TBidList : public owl::TListBox {
 public:
  TBidList(owl::TWindow* parent, int resId);
  // Adds the record's line; the record must live as long as the line.
  int AddRecord(const bid_info_entry* record);
  const bid_info_entry* Record(int index) const;

  void MeasureItem(owl::TMeasureItem& mi) override;
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODAFocus(owl::TDrawItem& di) override;
  int CompareItem(owl::TCompareItem& ci) override;
};

// Column stops and start of a description line (from the line's left edge,
// in pixels), for the character width unit u.
struct bid_line_columns {
  int c1, c2, c3, c4, c5;
};
bid_line_columns bid_line_stops(bool with_seat, int u);
int bid_line_start(const bid_line_columns& c, int width_in_letters, int u);
// The forcing mark of a record (with the row widened when it names the limit).
void format_forcing_mark(const bid_info_entry& r, char* out, int size, bool* widened);
// The frame of the focused line of an owner-drawn list.
void draw_focus_frame(owl::TDC& dc, const owl::TRect& r);
// Line height of a record for the line height h.
int bid_line_height(const bid_info_entry& r, int h);
