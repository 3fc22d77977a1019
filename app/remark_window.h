// TRemarkWindow: the remarks of the deal by phase (after dealing, start and
// end of the bidding, after the lead, after the play, showplay). The viewer
// follows the game; the editor edits a private copy of the remark list and
// stores it as the work remark list.
#pragma once
#include <cstddef>
#include <string>

#include "core/deal_record.h"
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/window.h"

class TMultiTextWindow;
class TPCLine;

enum RemarkWindowId : int { IDC_REMARK_EDIT = 880, CM_REMARK_STORE = 881, CM_REMARK_CLEAR = 882,
                            IDC_REMARK_PHASE = 884, CM_REMARK_HELP = 885 };
const int REMARK_PHASES = 6;
const int REMARK_EDIT_LIMIT = 4094;
const int REMARK_TEXT_SIZE = 4096;
// The editor's list holds every phase at the edit field's limit, with the
// entries' own records and the showplay block.
const size_t REMARK_BUFFER_SIZE =
    sizeof(remark_list) + REMARK_PHASES * (sizeof(remark_entry) + REMARK_TEXT_SIZE + 16) + sizeof(showplay_block) + 64;

// The phase a request for 255 shows: the highest with a text, else 4.
int choose_remark_phase(int phase, const remark_list* list);
// A remark for the edit field: line feeds as CR LF, cut to fit a buffer of
// REMARK_TEXT_SIZE with its terminator.
std::string remark_to_edit_text(const char* text);
// The edit field's text for the list: carriage returns removed.
std::string edit_text_to_remark(const std::string& text);

class TRemarkWindow : public owl::TWindow {
 public:
  TRemarkWindow(int phase, bool editor);
  ~TRemarkWindow() override;
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

  void LoadRemarks();
  void ShowPhaseText();
  // Response table: CM_REMARK_STORE, CM_REMARK_CLEAR, CM_REMARK_HELP, the
  // phase list's selection, WM_SIZE.
  void CmStore();
  void CmClear();
  void CmHelp();
  void PhaseChanged();
  void EvSize(UINT sizeType, const owl::TSize& size) override;

  int phase = 255;
  bool IsEditor() const { return control_line_ != nullptr; }
  owl::TEdit* edit_ = nullptr;
  owl::TComboBox* phase_list_ = nullptr;
  TMultiTextWindow* view_ = nullptr;
  remark_list* own_list_ = nullptr;

 private:
  void ResponseTable();
  // Puts the edit field's text into the own list for the phase; false (the
  // user is told and the text stays in the field) when it does not fit.
  bool KeepEditedText(int for_phase);
  TPCLine* control_line_ = nullptr;
  char* buffer_ = nullptr;
};

void open_view_remark(bool force, int phase);
void open_edit_remark(bool open);
void minimize_remark_viewer();
TRemarkWindow* get_remark_viewer();
TRemarkWindow* get_remark_editor();
// What the remark windows offer the core's window hooks: the viewer shows the
// phase's remark (phase 0 first minimises it), the editor reloads.
void show_phase_remark(int phase);
void reload_remark_editor();
