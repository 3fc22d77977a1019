/*
 * Copies a rectangle of the root window over a short-lived X connection and unpacks it into bytes,
 * giving an empty vector when no display opens or no image comes back.
 */
#include "screen_grab.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<unsigned char> grab_screen_rgb(int x, int y, int w, int h) {
  std::vector<unsigned char> rgb;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return rgb;
  XImage* im = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
  if (im) {
    rgb.reserve(3 * w * h);
    for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++) {
        unsigned long px = XGetPixel(im, i, j);
        // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFF8000 gives
        // 255, 128, 0.
        rgb.push_back((px >> 16) & 255);
        rgb.push_back((px >> 8) & 255);
        rgb.push_back(px & 255);
      }
    XDestroyImage(im);
  }
  XCloseDisplay(d);
  return rgb;
}
