// Appending formatted pieces to a fixed text buffer: what does not fit is
// cut, nothing is written beyond the buffer, the text stays terminated.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>

struct BoundedText {
  char* out;
  int size;
  int used;
  BoundedText(char* buffer, int buffer_size, bool keep = false)
      : out(buffer), size(buffer_size), used(keep ? (int)strnlen(buffer, buffer_size - 1) : 0) {
    if (size > 0) out[used] = 0;
  }
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (used >= size - 1) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out + used, size - used, format, args);
    va_end(args);
    if (n > 0) used = used + n >= size ? size - 1 : used + n;
  }
  void put(const char* text) { add("%s", text); }
  // Back to the first n characters.
  void cut(int n) {
    if (n >= 0 && n < used) {
      used = n;
      out[n] = 0;
    }
  }
  bool ends_with_newline() const { return used > 0 && out[used - 1] == '\n'; }
};
