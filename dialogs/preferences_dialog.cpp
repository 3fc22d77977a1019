/*
 * Builds the preferences sheet from its pages and can open it on a chosen one.
 * set_preferences_start_page leaves an index in start_page; the next SetupWindow uses and clears
 * it, so it counts for one sheet only. The switch itself goes through a message to the handler set
 * in the constructor.
 */
#include "dialogs/preferences_dialog.h"

#include "core/texts.h"
#include "dialogs/pref_bidding_page.h"
#include "dialogs/pref_color_page.h"
#include "dialogs/pref_editors_page.h"
#include "dialogs/pref_general_page.h"
#include "dialogs/pref_hands_page.h"
#include "dialogs/pref_mouse_page.h"
#include "dialogs/pref_screen_page.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {
int start_page = -1;
const int TEXT_CAPTION = 182;
}  // namespace

// An index outside 0 to 6 drops any earlier choice and goes back to -1.
void set_preferences_start_page(int page) { start_page = page >= 0 && page < PREF_PAGES ? page : -1; }

TPreferencesDlg::TPreferencesDlg(TWindow* parent, const char* caption)
    : TPropertySheet(parent, caption, 0, false, 0, get_language_module()) {
  new TPrefMouse(this);
  new TPrefBDisplay(this);
  new TPrefHDisplay(this);
  new TPrefColor(this);
  new TPrefScreen(this);
  new TPrefEditors(this);
  new TPrefGeneral(this);
  OnMessage(MSG_SELECT_PAGE, [this](WPARAM wp, LPARAM) -> LRESULT {
    SelectPage((int)wp);
    return 0;
  });
}

TPreferencesDlg::~TPreferencesDlg() = default;

void TPreferencesDlg::SetupWindow() {
  TPropertySheet::SetupWindow();
  if (start_page != -1) {
    // Posted rather than sent, so SelectPage runs from the message loop after SetupWindow has
    // returned.
    PostMessage(MSG_SELECT_PAGE, start_page, 0);
    start_page = -1;
  }
}

void open_preferences_dialog(TWindow* parent) {
  TPreferencesDlg sheet(parent, strip_first_ampersand(get_text_by_id(TEXT_CAPTION)));
  sheet.Execute();
}
