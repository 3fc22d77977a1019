// Text windows: one window class for every read-only formatted text (help,
// records, deal texts, card evaluations, the Monitor, text panels), with
// choice buttons made from the text's "\q" escapes.
#pragma once
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "winkit/choice_button.h"
#include "winkit/context_menu.h"

enum TextWindowKind { TW_HELP = 0, TW_HELP_DIALOG = 1, TW_RECORD = 2, TW_DEAL_TEXT = 3,
                      TW_CARD_EVAL = 5, TW_MONITOR = 6, TW_PANEL = 7 };
const int MAX_CHOICE_BUTTONS = 12;
// Command ids: the print button, then the choice buttons in text order.
enum : int { CM_TEXT_PRINT = 1200, CM_CHOICE_FIRST = 1201 };

class TMultiTextWindow : public owl::TWindow {
 public:
  TMultiTextWindow(owl::TWindow* parent, int kind, bool print_button, const char* text);
  ~TMultiTextWindow() override;

  void SetText(const char* text, bool keep);
  int PlaceButton(int index, int x, int y);
  void AddChoiceButton(const char* text);
  void PaintNow();
  // Draws the text; for a printer (not null) with the title on top and page
  // breaks for the page size.
  void PaintText(owl::TDC& dc, owl::TPrintDC* printer, const owl::TSize& page);
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  void SetupWindow() override;
  // Help windows remember their place.
  void Destroy(int retVal = 0) override;

  // Response table: CM_TEXT_PRINT, the choice buttons' commands (logged),
  // WM_RBUTTONUP, WM_SIZE, WM_KEYDOWN.
  //
  // Prints the text after the print dialog.
  void CmPrint();
  // The context menu with its print entry.
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  // The scroll range follows the height; the print button stays top right.
  void EvSize(UINT sizeType, const owl::TSize& size) override;
  // The keyboard scrolls by lines and pages.
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;

  int GetKind() const { return Kind; }
  const char* GetText() const { return Text; }
  int GetChoiceButtonCount() const { return ChoiceButtonCount; }
  TChoiceButton* GetChoiceButton(int i) const { return i < ChoiceButtonCount ? ChoiceButtons[i] : nullptr; }
  owl::TFrameWindow* GetFrame() const { return Frame; }
  // Height of the text in tenths of a line.
  static int TextUnits(const char* text);

  char Title[80];
  owl::TFrameWindow* Frame = nullptr;  // the frame of the framed kinds (it owns the window)

 private:
  // Registers the commands above (called once, by the constructor).
  void ResponseTable();
  char* Text = nullptr;
  bool OwnsText = false;
  int Kind;
  int LineHeight;
  int PrintButtonWidth, PrintButtonHeight;
  owl::TButton* PrintButton = nullptr;
  TChoiceButton* ChoiceButtons[MAX_CHOICE_BUTTONS] = {};
  int ChoiceButtonCount = 0;
  context_menu_record ContextMenu;
};

// Makes a window of kinds 0, 1, 2, 3, 5 or 6; framed kinds are shown at once,
// kinds 2, 3 and 5 are returned uncreated for an MDI child.
TMultiTextWindow* create_text_window(int kind, bool print_button, const char* title, const char* text);
// Deletes a text window, with its frame for the framed kinds.
void delete_text_window(TMultiTextWindow* w);
int get_text_line_height();
void set_help_dialog(owl::TWindow* dialog);
void set_text_window_parent(owl::TWindow* window);
void close_all_text_windows();

// The record window (null while it is not open; a closed window leaves it by
// itself).
TMultiTextWindow* get_record_window();
void set_record_window(TMultiTextWindow* w);
// The Monitor log window (null while it is not open; a closed window leaves
// it by itself).
TMultiTextWindow* get_monitor_window();
void set_monitor_window(TMultiTextWindow* w);
// The card evaluation windows: up to 32 open at once, all closed together by
// close_all_text_windows. create_card_eval_window answers null when all are
// open.
bool card_eval_window_slot_free();
TMultiTextWindow* create_card_eval_window();
int count_card_eval_windows();
