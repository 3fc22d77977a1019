// The check options: which of the user's calls and cards the tutor warns
// about (bits of the second preference word).
#pragma once
#include <cstdint>
#include "platform/dialog.h"

enum : int { IDD_CHECK_OPTIONS = 65, IDC_CHECK_FIRST = 901, CHECK_BOXES = 7 };

// The second preference word with the boxes' bits (box i is control 901 + i)
// and the implied bits: a checked signal check implies the defence check, a
// weak-call check the wrong-call check.
uint32_t apply_check_boxes(uint32_t word, const bool boxes[CHECK_BOXES]);

class TCheckActions : public owl::TDialog {
 public:
  explicit TCheckActions(owl::TWindow* parent);
  ~TCheckActions() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "usercheck-cfg".
  void CmOk() override;

 private:
  void ResponseTable();
};

bool open_check_actions_dialog(owl::TWindow* parent);
