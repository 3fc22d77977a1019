/*
 * Edits who plays each seat, which hands are shown, the players' names and the game mode. The
 * constructor copies the current settings, SetupWindow puts them on the controls, and clicks
 * change only the controls. CmOk reads everything back, checks the tournament seats and then
 * applies the differences, so Cancel leaves the game as it was.
 */
#include "scores/players_dialog.h"

#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "core/letters.h"
#include "files/config_record.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

const int kKindHumanIds[4] = {150, 153, 156, 159};
const int kKindComputerIds[4] = {151, 154, 157, 160};
const int kKindExternIds[4] = {152, 155, 158, 161};
const int kViewIds[4][4] = {{170, 171, 172, 173}, {174, 175, 176, 177}, {178, 179, 180, 181}, {182, 183, 184, 185}};
// Indexed by seat like the tables above, but the ids do not run in seat order: index 1 has 103 and
// index 2 has 102.
const int kNameIds[4] = {101, 103, 102, 104};

namespace {
const int TEXT_TOURNAMENT_SEATS = 66;
// The values in the order of the columns of kViewIds.
const int kViewValues[4] = {VIEW_UNSET, VIEW_UP, VIEW_DOWN, VIEW_WHEN_NEEDED};
const int kModeIds[3] = {IDC_MODE_PLAY, IDC_MODE_TOURNAMENT, IDC_MODE_MINI};
const int NAME_SIZE = 24;
}  // namespace

TPlayersDlg::TPlayersDlg(TWindow* parent) : TDialog(parent, IDD_PLAYERS, get_language_module()) {
  GameMode = ShownMode = get_game_mode();
  for (int s = 0; s < 4; s++) {
    Kind[s] = get_player_type(s);
    View[s] = get_seat_view(s);
    // One group per call: a seat's kinds and its views are separate choices.
    wrap_radio_buttons(this, {kKindHumanIds[s], kKindComputerIds[s], kKindExternIds[s]});
    wrap_radio_buttons(this, {kViewIds[s][0], kViewIds[s][1], kViewIds[s][2], kViewIds[s][3]});
    wrap_edits(this, {kNameIds[s]});
  }
  wrap_radio_buttons(this, {IDC_MODE_PLAY, IDC_MODE_TOURNAMENT, IDC_MODE_MINI});
  ResponseTable();
}

void TPlayersDlg::ResponseTable() {
  for (int mode = 0; mode < 3; mode++) OnCommand(kModeIds[mode], [this, mode] { CmMode(mode); });
  OnCommand(CM_DEFAULT_NAMES, [this] { CmDefaultNames(); });
  OnCommand(CM_PLAYERS_HELP, [this] { show_dialog_help(this, "cfg-players"); });
}

// Sets all three buttons, so the previous choice of the seat is cleared as well.
void TPlayersDlg::CheckKind(int seat, int kind) {
  set_checked(this, kKindHumanIds[seat], kind == KIND_HUMAN);
  set_checked(this, kKindComputerIds[seat], kind == KIND_COMPUTER);
  set_checked(this, kKindExternIds[seat], kind == KIND_EXTERN);
}

void TPlayersDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  for (int mode = 0; mode < 3; mode++) set_checked(this, kModeIds[mode], mode == GameMode);
  for (int s = 0; s < 4; s++) {
    CheckKind(s, Kind[s]);
    for (int v = 0; v < 4; v++) set_checked(this, kViewIds[s][v], View[s] == kViewValues[v]);
    set_item_text(this, kNameIds[s], get_player_name(s, false));
  }
}

// A new mode presets the kinds: Play and Mini three computers, Tournament
// three remote seats; South stays at this computer.
void TPlayersDlg::CmMode(int mode) {
  // A click on the mode already shown must not overwrite kinds that the user has set by hand
  // since.
  if (mode == ShownMode) return;
  int others = mode == 1 ? KIND_EXTERN : KIND_COMPUTER;
  for (int s = 0; s < 4; s++) CheckKind(s, s == SOUTH ? KIND_HUMAN : others);
  ShownMode = mode;
}

void TPlayersDlg::CmDefaultNames() {
  for (int s = 0; s < 4; s++) set_item_text(this, kNameIds[s], get_seat_name(s));
}

// Applies the dialog in a fixed order: mode, then kind and view of each seat, then names. The old
// values are kept aside so that kinds and views are set only where they changed.
void TPlayersDlg::CmOk() {
  int old_mode = GameMode, old_kind[4], old_view[4];
  for (int s = 0; s < 4; s++) old_kind[s] = Kind[s], old_view[s] = View[s];
  int mode = old_mode;
  if (is_checked(this, IDC_MODE_TOURNAMENT)) mode = 1;
  if (is_checked(this, IDC_MODE_PLAY)) mode = 0;
  if (is_checked(this, IDC_MODE_MINI)) mode = 2;
  // Tournament mode needs exactly three remote seats and one human or computer seat. Otherwise the
  // dialog stays open, and nothing has been applied yet.
  if (mode == 1) {
    int remote = 0, local = 0;
    for (int s = 0; s < 4; s++) {
      remote += is_checked(this, kKindExternIds[s]);
      local += is_checked(this, kKindHumanIds[s]) + is_checked(this, kKindComputerIds[s]);
    }
    if (remote != 3 || local != 1) {
      show_message_box(this, 3, MB_OK, TEXT_TOURNAMENT_SEATS);
      return;
    }
  }
  // A client in a net session does not set the mode. After a change to tournament old_kind is set
  // to remote, so the comparison below finds the three remote seats unchanged and only the local
  // one differs, for example South as human.
  if (mode != old_mode && !is_net_client_session()) {
    set_game_mode(mode);
    // Tournament mode has made every seat remote.
    if (mode == 1)
      for (int& k : old_kind) k = KIND_EXTERN;
  }
  GameMode = mode;
  for (int s = 0; s < 4; s++) {
    int kind = is_checked(this, kKindHumanIds[s])      ? KIND_HUMAN
               : is_checked(this, kKindComputerIds[s]) ? KIND_COMPUTER
               : is_checked(this, kKindExternIds[s])   ? KIND_EXTERN
                                                       : 255;
    int view = -1;
    // Counts down so that the first checked button decides; with none checked view stays -1.
    for (int v = 3; v >= 0; v--)
      if (is_checked(this, kViewIds[s][v])) view = kViewValues[v];
    Kind[s] = kind;
    View[s] = view;
    // The kind first: a new kind resets the view, and the chosen one follows.
    if (kind != old_kind[s] && !is_net_session()) set_player_type(s, kind, 'U');
    if (view != old_view[s]) set_seat_view(s, view);
  }
  const int name_order[4] = {NORTH, EAST, SOUTH, WEST};
  for (int s : name_order) {
    // Leaves room for the terminator in NAME_SIZE, so 23 characters are asked for.
    std::string name = item_text(this, kNameIds[s], NAME_SIZE - 1);
    set_player_name(s, name.c_str(), 'U');
  }
  TDialog::CmOk();
}

bool open_players_dialog(TWindow* parent) {
  TPlayersDlg dialog(parent);
  return dialog.Execute() == IDOK;
}
