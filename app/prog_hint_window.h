// TProgHintWindow: one short hint about the program at start, from the
// language's hint file; a button steps to the next hint and a check box
// keeps the hints from showing at start.
#pragma once
#include <cstdio>
#include <string>

#include "platform/controls.h"
#include "platform/window.h"

class TMultiTextWindow;
class TPCLine;

enum ProgHintId : int { IDC_HINT_NO_START = 892, CM_HINT_NEXT = 893, CM_HINT_HELP = 894, CM_HINT_CLOSE = 895 };
const int HINT_TEXT_LIMIT = 2047;

// The hint number of a header line (after its dot): the first run of
// digits, at most 30 of them read, the value held at INT_MAX; -1 when the
// line has no digit.
int parse_hint_number(const char* header);
// Chooses from the hint file the first hint numbered above current, else
// the first of the file; false when the file has no header at all.
bool choose_hint(FILE* file, int current, int* number, std::string* text);

class TProgHintWindow : public owl::TWindow {
 public:
  explicit TProgHintWindow(const char* path);
  ~TProgHintWindow() override;
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

  // Response table: IDC_HINT_NO_START, CM_HINT_NEXT, CM_HINT_HELP,
  // CM_HINT_CLOSE, WM_SIZE.
  void CmNoHintAtStart();
  void ShowNextHint();
  void CmHelp();
  void CmClose();
  void EvSize(UINT sizeType, const owl::TSize& size) override;

  TMultiTextWindow* view_ = nullptr;
  owl::TCheckBox* no_start_ = nullptr;

 private:
  void ResponseTable();
  std::string path_;
  TPCLine* control_line_ = nullptr;
};

void open_prog_hint_window();
TProgHintWindow* get_prog_hint_window();
