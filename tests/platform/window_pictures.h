// Pictures of windows for the window tests: a window's back buffer with
// those of its children, and what the X server shows of a window.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"

struct rgb_picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // RGB triples, row by row
  owl::TColor At(int x, int y) const;
  bool SavePng(const std::string& path) const;
};

// The window's back buffer (its client size) with the back buffers of its
// visible child windows (and theirs) drawn at their places.
rgb_picture back_buffer_picture(const owl::TWindow& w);
// What the X server shows of the window's drawing area; empty without a display.
rgb_picture screen_picture(const owl::TWindow& w);
// Saves what the X server shows of the window as `name` in the folder of the
// tests' pictures; `settle` first lets pending drawing happen (never inside a
// modal answer callback, where pumping would nest a loop).
void save_screen_shot(const owl::TWindow& w, const std::string& name, bool settle = true);
