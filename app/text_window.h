// Text windows: one window class for every read-only formatted text (help,
// records, deal texts, card evaluations, the Monitor, text panels), with
// choice buttons made from the text's "\q" escapes.
#pragma once
#include <memory>
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "table/context_menu.h"

enum TextWindowKind { TW_HELP = 0, TW_HELP_DIALOG = 1, TW_RECORD = 2, TW_DEAL_TEXT = 3,
                      TW_CARD_EVAL = 5, TW_MONITOR = 6, TW_PANEL = 7 };
const int MAX_CHOICE_BUTTONS = 12;
const int CM_TEXT_PRINT = 1200, CM_CHOICE_FIRST = 1201;

// A small owner-drawn push button inside a text; a click sends WM_COMMAND
// 1201 + its number to the text window.
class TChoiceButton : public owl::TButton {
 public:
  TChoiceButton(owl::TWindow* parent, int id, const char* label, int colour_style, int x, int y,
                int w, int h);
  int ColourStyle;  // 0 plain, 1 red, 2 green
  const char* GetLabel() const { return Label.c_str(); }
  void ODADrawEntire(owl::TDrawItem& di) override;
 private:
  std::string Label;
};

// Options and label of a choice-button escape; text points at the 'q'.
struct choice_button_spec {
  int colour_style;
  char label[128];
  int width_chars;
};
void parse_choice_button(const char* text, choice_button_spec* out);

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
  // Prints the text after the print dialog.
  void CmPrint();
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  void EvSize(UINT sizeType, const owl::TSize& size) override;
  void SetupWindow() override;
  // Help windows remember their place.
  void Destroy(int retVal = 0) override;

  int GetKind() const { return Kind; }
  const char* GetText() const { return Text; }
  int GetChoiceButtonCount() const { return ChoiceButtonCount; }
  TChoiceButton* GetChoiceButton(int i) const { return i < ChoiceButtonCount ? ChoiceButtons[i] : nullptr; }
  // The keyboard scrolls by lines and pages.
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  owl::TFrameWindow* GetFrame() const { return Frame; }
  // Height of the text in tenths of a line.
  static int TextUnits(const char* text);

  char Title[80];
  owl::TFrameWindow* Frame = nullptr;  // the frame of the framed kinds (it owns the window)

 private:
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

extern TMultiTextWindow* record_window;
extern owl::TWindow* record_child;
extern TMultiTextWindow* card_eval_windows[32];
extern TMultiTextWindow* monitor_window;
