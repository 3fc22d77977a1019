/*
 * Shows the monitor settings and writes them back on OK. One table ties each log channel to its
 * row of controls, and both the filling and the reading walk it. The seat and the deal are single
 * values beside the table, each with a special value for "all": 255 for the seat and -1 for the
 * deal.
 */
#include "dialogs/monitor_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/log.h"
#include "core/texts.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {

const int TEXT_WARNING = 542;
// Rows of the template: the channel and the id before its four controls
// (amount, Screen, Log, Error).
struct MonitorRow {
  int channel;
  int first_id;
};
// The row at 150 uses 151 for the amount and 152 to 154 for the check boxes. CmOk holds its values
// in an array of eight, so a new row needs that size and its loops changed too.
const MonitorRow ROWS[] = {{LOG_PLAY_CHECK, 150}, {LOG_PLAY_GENER, 250}, {LOG_PLAY_IDEA, 350},
                           {LOG_PLAY_KNOW, 450},  {LOG_BID_EXPL, 550},   {LOG_BID_PROT, 650},
                           {LOG_BID_KNOW, 750},   {LOG_DEBUG, 950}};

}  // namespace

int parse_monitor_deal(const char* text) {
  // Only the first character is tested, so "12a" gives 12, while an empty field, " 12" and "-5"
  // all give -1.
  if (!text || !isdigit((unsigned char)text[0])) return -1;
  return atoi(text);
}

TMonitorDlg::TMonitorDlg(TWindow* parent) : TDialog(parent, IDD_MONITOR, get_program_module()) {
  for (const MonitorRow& r : ROWS) {
    wrap_edits(this, {r.first_id + 1});
    wrap_check_boxes(this, {r.first_id + 2, r.first_id + 3, r.first_id + 4});
  }
  wrap_radio_buttons(this, {IDC_MONITOR_ALL, IDC_MONITOR_ALL + 1, IDC_MONITOR_ALL + 2, IDC_MONITOR_ALL + 3,
                            IDC_MONITOR_ALL + 4});
  wrap_edits(this, {IDC_MONITOR_DEAL});
  ResponseTable();
}

TMonitorDlg::~TMonitorDlg() = default;

void TMonitorDlg::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "monitor-cfg"); });
}

void TMonitorDlg::SetupWindow() {
  TDialog::SetupWindow();
  int seat = get_monitor_seat(), deal = get_monitor_deal();
  SetDlgItemText(IDC_MONITOR_WARNING, get_text_by_id(TEXT_WARNING));
  // The seat buttons follow the "all" button: seat 2 checks 90 + 1 + 2 = 93. A seat outside 0..3
  // shows as "all".
  set_checked(this, seat == 255 || seat < 0 || seat > 3 ? IDC_MONITOR_ALL : IDC_MONITOR_ALL + 1 + seat, true);
  char text[16];
  // With -1 the field stays empty, which parse_monitor_deal reads back as -1.
  if (deal != -1) {
    snprintf(text, sizeof text, "%02d", deal);
    set_item_text(this, IDC_MONITOR_DEAL, text);
  }
  for (const MonitorRow& r : ROWS) {
    int amount = 0;
    bool screen = false, log = false, error = false;
    get_log_channel_flags(r.channel, &amount, &screen, &log, &error);
    snprintf(text, sizeof text, "%d", amount);
    set_item_text(this, r.first_id + 1, text);
    set_checked(this, r.first_id + 2, screen);
    set_checked(this, r.first_id + 3, log);
    set_checked(this, r.first_id + 4, error);
  }
}

void TMonitorDlg::CmOk() {
  // Stays 255 when no seat button is checked, which covers the "all" button.
  int seat = 255;
  for (int s = 0; s < 4; s++)
    if (is_checked(this, IDC_MONITOR_ALL + 1 + s)) seat = s;
  int deal = parse_monitor_deal(item_text(this, IDC_MONITOR_DEAL, 15).c_str());
  struct {
    int amount;
    bool screen, log, error;
  } rows[8];
  // Everything is read from the controls before TDialog::CmOk ends the dialog; the settings are
  // written only afterwards.
  for (int i = 0; i < 8; i++) {
    int id = ROWS[i].first_id;
    rows[i] = {(int16_t)leading_number(item_text(this, id + 1, 15).c_str()), is_checked(this, id + 2),
               is_checked(this, id + 3), is_checked(this, id + 4)};
  }
  TDialog::CmOk();
  set_monitor_seat(seat);
  set_monitor_deal(deal);
  for (int i = 0; i < 8; i++)
    set_log_channel_flags(ROWS[i].channel, rows[i].amount, rows[i].screen, rows[i].log, rows[i].error);
}

void open_monitor_dialog(TWindow* parent) {
  TMonitorDlg dlg(parent);
  dlg.Execute();
}
