// Playing strength, memory size, bid simulation and cheating mode, with the
// machine measurement that proposes a strength and a memory size.
#pragma once
#include "dialogs/machine_benchmark.h"
#include "platform/dialog.h"

namespace owl {
class TComboBox;
}

enum : int {
  IDD_STRENGTH = 25, IDC_MEASURE = 102, IDC_STRENGTH_BOX = 103, IDC_MEMORY_BOX = 104, IDC_STRENGTH_T = 110,
  IDC_BIDSIMUL_AUTO = 116, IDC_BIDSIMUL_OFF = 117, IDC_BIDSIMUL_EXT = 118,
  IDC_CHEAT_N = 130, IDC_CHEAT_A = 131, IDC_CHEAT_C = 132, IDC_CHEAT_O = 133, IDC_CHEAT_D = 134,
  IDC_CHEAT_S = 135, IDC_CHEAT_W = 136
};

class TPlayingStr : public owl::TDialog {
 public:
  explicit TPlayingStr(owl::TWindow* parent);
  ~TPlayingStr() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, 102 CmMeasure, IDHELP help "playing-mem-strength".
  void CmOk() override;
  void CmMeasure();

  owl::TComboBox* StrengthBox;
  owl::TComboBox* MemoryBox;
  // The measurement's clock and the machine's memory (tests replace them).
  benchmark_clock Clock;
  unsigned long long (*MachineMemory)();

 private:
  void ResponseTable();
  void SelectText(owl::TComboBox* box, const char* text);
};

void open_playing_strength_dialog(owl::TWindow* parent);
