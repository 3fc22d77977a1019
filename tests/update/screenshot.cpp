/*
 * Saves the part of the screen a window covers as a PNG file, after running the event loop for a
 * moment so that the window can draw. A missing window, an empty grab or a failed save gives an
 * empty string, so callers need to check only the path.
 */
#include "tests/update/screenshot.h"

#include <sys/stat.h>
#include <wx/image.h>
#include <wx/wx.h>

#include <vector>

#include "platform/application.h"
#include "platform/window.h"
#include "tests/platform/screen_grab.h"

std::string save_screenshot(owl::TWindow* window, const std::string& name) {
  if (!window || !window->GetWx()) return "";
  owl::pump_for(300);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxRect r = window->GetWx()->GetScreenRect();
  std::vector<unsigned char> rgb = grab_screen_rgb(r.x, r.y, r.width, r.height);
  if (rgb.empty()) return "";
  wxImage image(r.width, r.height);
  // wxImage keeps three bytes per pixel, so the grab must return exactly width * height * 3 bytes.
  memcpy(image.GetData(), rgb.data(), rgb.size());
  // Below the build folder, whatever the test's current folder.
  std::string build = ZB_ROOT_PATH;
  build = build.substr(0, build.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  std::string path = build + "/tests/screenshots/" + name;
  return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : "";
}
