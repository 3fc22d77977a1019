/*
 * Gives the preference pages their common behaviour: texts, help, change marks, and the copying of
 * flags between check boxes and preference words.
 */
#include "dialogs/preference_page.h"

#include "core/preferences.h"
#include "core/texts.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

// Only the pointer to the help topic is kept, so the string must outlive the page; a string
// literal does.
TPreferencePage::TPreferencePage(TPropertySheet* sheet, int template_id, int title_text, const char* help_topic)
    : TPropertyPage(sheet, template_id, get_text_by_id(title_text), 0, get_language_module()),
      help_topic_(help_topic) {
  // A Win32 property sheet enables its Help button only for pages that carry this flag.
  Flags |= PSP_HASHELP;
}

void TPreferencePage::SetupWindow() {
  TPropertyPage::SetupWindow();
  set_dialog_texts_by_id(GetResId(), this);
}

void TPreferencePage::Help() { show_dialog_help(this, help_topic_); }

void TPreferencePage::MarkChanged() { GetSheet()->PageChanged(*this); }

void TPreferencePage::MarkChangedOnClick(std::initializer_list<int> ids) {
  for (int id : ids) OnNotify(id, BN_CLICKED, [this] { MarkChanged(); });
}

void TPreferencePage::ShowBits(const PreferenceBit* bits, int count) {
  for (int i = 0; i < count; i++) set_checked(this, bits[i].id, is_pref_flag(bits[i].word, bits[i].bit));
}

void TPreferencePage::ApplyBits(const PreferenceBit* bits, int count) {
  for (int i = 0; i < count; i++) set_pref_flag(bits[i].word, bits[i].bit, is_checked(this, bits[i].id));
}
