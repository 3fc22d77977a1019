// Reads a byte string as a deal file every way the reader is used: as a text
// deal by deal for a run, and as a file for the browser list and for one deal
// further on. Shared by the fuzz target and the corpus regression test.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/deal_record.h"
#include "files/deal_reader.h"
#include "files/lessons.h"

// Answers the deals read; aborts when the reader answers more deals than the
// input has lines (it would never end).
inline int read_deal_input(const char* data, size_t size) {
  reset_lessons();
  reset_filein_state();
  std::string text(data, size);
  long lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  alignas(8) static char remarks[4000];
  full_deal deal;
  int deals = 0;

  filein_context ctx;
  init_filein_context(&ctx, READ_RUN, 4);
  ctx.text = text.c_str();
  for (;;) {
    deal.remarks = init_remark_list(remarks, sizeof remarks);
    if (read_filein_deal(&ctx, 0, &deal) != 1) break;
    set_instruct_list((instruction_item*)deal.instructions);
    if (++deals > lines) abort();
  }
  set_instruct_list(nullptr);

  for (int purpose : {READ_LIST, READ_RUN}) {
    FILE* file = size ? fmemopen((void*)data, size, "r") : nullptr;
    if (!file) break;
    init_filein_context(&ctx, purpose, purpose == READ_LIST ? 0 : 2);
    ctx.file = file;
    int n = purpose == READ_LIST ? 0 : 2;
    long read = 0;
    deal.remarks = purpose == READ_LIST ? nullptr : init_remark_list(remarks, sizeof remarks);
    while (read_filein_deal(&ctx, n, &deal) == 1) {
      if (++read > lines) abort();
      if (n) break;
    }
    close_filein_context(&ctx);
  }
  reset_lessons();
  return deals;
}
