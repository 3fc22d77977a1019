#include "biddingui/bid_eval_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>


namespace {

const int FIELD_CHARS = 9;

bool read_field(const char* text, double* value) {
  char field[FIELD_CHARS + 1];
  snprintf(field, sizeof field, "%s", text ? text : "");
  if (!strpbrk(field, "0123456789")) return false;
  *value = atof(field);
  return true;
}

}  // namespace

int parse_tenths_field(const char* text) {
  double v;
  if (!read_field(text, &v)) return 0;
  int tenths = (int)(v * 10 + 0.5);
  return tenths < 1 ? 1 : tenths;
}

int parse_percent_field(const char* text) {
  double v;
  return read_field(text, &v) ? (int)(v + 0.5) : 0;
}
