/*
 * Sets playing strength, memory, bidding simulation and cheating mode. SetupWindow fills the lists
 * from the current settings, and measuring the machine only selects entries in them, so nothing is
 * stored before OK. At a first run the dialog is reduced: there is no cancel or help, and most of
 * the choices are locked. The values shown are those of side 0, and OK gives them to both sides.
 */
#include "dialogs/strength_dialog.h"

#include <cstdio>

#include "bidding/config_services.h"
#include "core/fileutil.h"
#include "game/startup.h"
#include "core/game_state.h"
#include "core/pools.h"
#include "core/window_hooks.h"
#include "platform/controls.h"
#include "play/config_services.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int16_t STRENGTHS[12] = {24, 27, 30, 36, 42, 48, 54, 60, 72, 84, 96, 120};
// Cheating buttons by mode 0..6, and the order in which a later check wins.
const int CHEAT_BUTTONS[7] = {IDC_CHEAT_N, IDC_CHEAT_C, IDC_CHEAT_O, IDC_CHEAT_D,
                              IDC_CHEAT_S, IDC_CHEAT_W, IDC_CHEAT_A};
// The plain button is left out because mode 0 is the starting value. Since the last match counts,
// S wins over W, and A counts only when no other button in the list is checked.
const int CHEAT_READ_ORDER[6] = {IDC_CHEAT_A, IDC_CHEAT_C, IDC_CHEAT_O, IDC_CHEAT_D, IDC_CHEAT_W, IDC_CHEAT_S};
const int BIDSIMUL_BUTTONS[3] = {IDC_BIDSIMUL_AUTO, IDC_BIDSIMUL_OFF, IDC_BIDSIMUL_EXT};

unsigned long long machine_memory() { return get_physical_memory(); }

// The position in the table is the mode, so IDC_CHEAT_D gives 3; an id not in the table gives 0.
int cheat_mode_of(int id) {
  for (int m = 0; m < 7; m++)
    if (CHEAT_BUTTONS[m] == id) return m;
  return 0;
}

}  // namespace

// The clock and the memory query are held as members, and CmMeasure calls them through these.
TPlayingStr::TPlayingStr(TWindow* parent)
    : TDialog(parent, IDD_STRENGTH, get_language_module()), Clock(get_tick_ms), MachineMemory(machine_memory) {
  StrengthBox = new TComboBox(this, IDC_STRENGTH_BOX);
  MemoryBox = new TComboBox(this, IDC_MEMORY_BOX);
  wrap_check_boxes(this, {IDC_STRENGTH_T});
  wrap_push_buttons(this, {IDCANCEL, IDHELP});
  wrap_radio_buttons(this, {IDC_BIDSIMUL_AUTO, IDC_BIDSIMUL_OFF, IDC_BIDSIMUL_EXT});
  wrap_radio_buttons(this, {IDC_CHEAT_N, IDC_CHEAT_A, IDC_CHEAT_C, IDC_CHEAT_O, IDC_CHEAT_D, IDC_CHEAT_S, IDC_CHEAT_W});
  ResponseTable();
}

TPlayingStr::~TPlayingStr() = default;

void TPlayingStr::ResponseTable() {
  OnCommand(IDC_MEASURE, [this] { CmMeasure(); });
  OnCommand(IDHELP, [this] { show_dialog_help(this, "playing-mem-strength"); });
}

// Selects the first entry with exactly this text; without a match the old selection stays.
void TPlayingStr::SelectText(TComboBox* box, const char* text) {
  for (int i = 0; i < box->GetCount(); i++)
    if (box->GetString(i) == text) {
      box->SetSelIndex(i);
      return;
    }
}

void TPlayingStr::SetupWindow() {
  int model = get_memory_model(), bidsimul = get_bidsimul_mode(0), cheating = get_cheating_mode();
  const play_strength* strength = get_play_strength(0, 'U');
  TDialog::SetupWindow();
  set_dialog_texts(this);
  char current[64], text[32];
  format_play_strength(current, strength, 0, ',');
  bool listed = false;
  for (int16_t s : STRENGTHS) {
    snprintf(text, sizeof text, "%d", s);
    StrengthBox->AddString(text);
    listed = listed || std::string(text) == current;
  }
  // A current strength outside the fixed list is added at the end, as otherwise SelectText could
  // not find it and the box would not show it.
  if (!listed) StrengthBox->AddString(current);
  SelectText(StrengthBox, current);
  set_checked(this, IDC_STRENGTH_T, strength->t != 0);
  for (int m = 1; m <= 5; m++) {
    snprintf(text, sizeof text, "%d MB", memory_model_megabytes(m));
    MemoryBox->AddString(text);
  }
  // Models 1 to 5 were added in order, so model m is at index m - 1; another value leaves the box
  // without a selection.
  if (model >= 1 && model <= 5) MemoryBox->SetSelIndex(model - 1);
  int first_run = get_first_run_state();
  if (first_run != 0) {
    show_item(this, IDCANCEL, false);
    show_item(this, IDHELP, false);
    // Measuring selects by text and so must come after both lists are filled. State 1 hides the
    // buttons but does not start it.
    if (first_run != 1) CmMeasure();
  }
  if (bidsimul >= 0 && bidsimul < 3) set_checked(this, BIDSIMUL_BUTTONS[bidsimul], true);
  if (cheating >= 0 && cheating < 7) set_checked(this, CHEAT_BUTTONS[cheating], true);
  if (first_run != 0) {
    // The check marks set above remain on the locked buttons, so CmOk still reads and stores those
    // modes.
    for (int id : BIDSIMUL_BUTTONS) enable_item(this, id, false);
    for (int id : CHEAT_BUTTONS)
      if (id != IDC_CHEAT_N) enable_item(this, id, false);
  }
}

void TPlayingStr::CmMeasure() {
  benchmark_result r = run_machine_benchmark(Clock);
  char text[32];
  snprintf(text, sizeof text, "%d", r.strength);
  SelectText(StrengthBox, text);
  // The text must have the same form as the entries added in SetupWindow, or nothing is selected.
  // A measured strength that is not in the list likewise leaves its box alone.
  snprintf(text, sizeof text, "%d MB", memory_model_megabytes(memory_model_for_machine(MachineMemory())));
  SelectText(MemoryBox, text);
}

void TPlayingStr::CmOk() {
  std::string memory = item_text(this, IDC_MEMORY_BOX, 15), strength = item_text(this, IDC_STRENGTH_BOX, 63);
  bool t = is_checked(this, IDC_STRENGTH_T);
  // The numbers match the positions in BIDSIMUL_BUTTONS; with neither of these two checked,
  // automatic is taken.
  int bidsimul = is_checked(this, IDC_BIDSIMUL_EXT) ? 2 : is_checked(this, IDC_BIDSIMUL_OFF) ? 1 : 0;
  int cheating = 0;
  for (int id : CHEAT_READ_ORDER)
    if (is_checked(this, id)) cheating = cheat_mode_of(id);
  TDialog::CmOk();
  // Only the number at the start of the entry counts, so "16 MB" is passed on as 16. The controls
  // have all been read by now, before the dialog closed.
  set_memory_model(memory_model_for_megabytes((int)leading_number(memory.c_str())), 'U');
  for (int side = 0; side < 2; side++) parse_play_strength(side, strength.c_str(), t ? 1 : 0, 'U');
  for (int side = 0; side < 2; side++) set_bidsimul_mode(side, bidsimul, 'U');
  set_cheating_mode(cheating, 'U');
  // Comes after all the setters, so that the status bar shows the new values.
  update_status_bar();
}

void open_playing_strength_dialog(TWindow* parent) {
  TPlayingStr dlg(parent);
  dlg.Execute();
}
