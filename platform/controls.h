// Controls. A control is either made in code (parent, id, text, x, y, w, h)
// or stands for a control of the parent dialog's template (parent, id).
// Notifications reach the parent as WM_COMMAND with the id and the code
// (BN_CLICKED, LBN_SELCHANGE, LBN_DBLCLK, CBN_SELCHANGE, EN_CHANGE).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/window.h"

namespace owl {

class TDC;

class TControl : public TWindow {
 public:
  // Made in code.
  TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  // A control of the parent's template.
  TControl(TWindow* parent, int resId);
  bool IsFromTemplate() const { return from_template_; }
  void SetText(const char* text);
  std::string GetText() const;
  int GetTextLen() const { return (int)GetText().size(); }
  // A control made in code that takes its own mouse buttons: WM_LBUTTONDOWN,
  // WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP (and the double clicks) reach
  // its HandleMessage, and so its EvLButtonUp, EvRButtonUp ..., before the
  // native control acts on the click (which it still does). Call before
  // Create.
  void EnableMouseMessages() { mouse_messages_ = true; }
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  // Makes the native control of a control made in code.
  virtual wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) = 0;
 private:
  bool from_template_;
  bool mouse_messages_ = false;
};

// Owner drawing of buttons. BS_OWNERDRAW in Attr.Style (set before Create)
// makes a button that the program draws; WM_DRAWITEM carries the control
// id in wParam and a TDrawItem* in lParam.
enum : uint32_t { BS_OWNERDRAW = 0xB };
enum : UINT { WM_DRAWITEM = 0x002B };
enum : UINT { ODT_LISTBOX = 2, ODT_BUTTON = 4 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10 };

struct TDrawItem;

// A push button. An owner-drawn one is a window with a back buffer: on
// paint and on every state change (press, release, focus, enable) it sends
// WM_DRAWITEM to its parent; when the parent does not handle it (returns
// 0) the button draws itself through DrawItem. A click reaches the parent
// as a posted WM_COMMAND (id, BN_CLICKED), as a native button's does.
class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
          bool isDefault = false);
  TButton(TWindow* parent, int resId) : TControl(parent, resId) {}
  bool IsOwnerDraw() const { return (Attr.Style & 0xF) == BS_OWNERDRAW; }
  // Redraws an owner-drawn button in its new state.
  void EnableWindow(bool on);
  // Item state of an owner-drawn button (ODS_...).
  UINT GetItemState() const;

  // Self-drawing: DrawItem calls ODADrawEntire, ODASelect or ODAFocus by
  // the record's itemAction; the three draw nothing here.
  virtual void DrawItem(TDrawItem& di);
  virtual void ODADrawEntire(TDrawItem& di);
  virtual void ODAFocus(TDrawItem& di);
  virtual void ODASelect(TDrawItem& di);

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonDown(UINT keys, const TPoint& p) override;
  void EvLButtonUp(UINT keys, const TPoint& p) override;
  // The toolkit turns a quick second press into a double click only: the
  // button takes it as a press, so that two quick clicks are two clicks.
  void EvLButtonDblClk(UINT keys, const TPoint& p) override;
  void EvMouseMove(UINT keys, const TPoint& p) override;
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeat, UINT flags) override;
  // The native window's focus changed.
  void FocusChanged(bool focused);
  // Lets go of the mouse and shows the button up.
  void EndTracking();
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  wxWindow* MakeOwnerDrawn(wxWindow* parentWx, const wxPoint& pos, const wxSize& size);
  // Sends the record to the parent, or draws itself, into dc.
  void DrawOwner(TDC& dc, UINT action);
  // Draws the new state into the back buffer and shows it.
  void Redraw(UINT action);
  void SetPressed(bool on);
  void Click();
  bool default_ = false;
  bool pressed_ = false;   // drawn pressed
  bool tracking_ = false;  // the mouse holds the button
  bool focused_ = false;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TCheckBox(TWindow* parent, int resId) : TControl(parent, resId) {}
  virtual UINT GetCheck() const;
  virtual void SetCheck(UINT state);
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;  // BM_GETCHECK, BM_SETCHECK
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
};

// A radio button of a group (the template's wxRB_GROUP starts one). Every
// group may have none of its buttons checked: SetCheck(BF_UNCHECKED) on the
// checked one leaves the group empty.
class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
               bool groupStart = false);
  TRadioButton(TWindow* parent, int resId) : TCheckBox(parent, resId) {}
  UINT GetCheck() const override;
  void SetCheck(UINT state) override;
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  bool group_start_ = false;
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TGroupBox(TWindow* parent, int resId) : TControl(parent, resId) {}
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TStatic(TWindow* parent, int resId) : TControl(parent, resId) {}
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
};

// Accepts a text only when Lookup finds it.
class TLookupValidator {
 public:
  virtual ~TLookupValidator() = default;
  virtual bool Lookup(const char* text) = 0;
  bool IsValid(const char* text) { return Lookup(text); }
};
class TStringLookupValidator : public TLookupValidator {
 public:
  explicit TStringLookupValidator(std::vector<std::string> strings) : strings_(std::move(strings)) {}
  bool Lookup(const char* text) override;
 private:
  std::vector<std::string> strings_;
};

class TEdit : public TControl {
 public:
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
        int textLimit = 0, bool multiline = false);
  TEdit(TWindow* parent, int resId, int textLimit = 0) : TControl(parent, resId), limit_(textLimit) {}
  void SetValidator(TLookupValidator* v) { validator_.reset(v); }
  // The text passes the validator (or there is none).
  bool IsValid();
  void SetReadOnly(bool on);
  // Enter in a single-line field posts WM_COMMAND (id, BN_CLICKED) to the
  // parent instead of going to the field (call before Create).
  void SetEnterCommand(int id) { enter_command_ = id; }
  void SetupWindow() override;
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  int enter_command_ = 0;
  int limit_ = 0;
  bool multiline_ = false;
  std::unique_ptr<TLookupValidator> validator_;
};

// Owner-draw records of a list box.
struct TMeasureItem {
  int itemID;
  LPARAM itemData;
  int itemHeight;  // set by MeasureItem
};
// The draw record of a list item or an owner-drawn button; a button's
// record has itemID 0 and its state in itemState (selected: pressed).
struct TDrawItem {
  int itemID;
  LPARAM itemData;
  TDC* dc;
  TRect rcItem;
  bool selected;
  bool focused;
  UINT CtlType = ODT_LISTBOX;
  int CtlID = 0;
  UINT itemAction = ODA_DRAWENTIRE;
  UINT itemState = 0;
  TWindow* item = nullptr;  // the control
};
struct TCompareItem {
  int itemID1;
  LPARAM itemData1;
  int itemID2;
  LPARAM itemData2;
};

enum : uint32_t { LBS_SORT = 0x2 };

// A list box drawn by the layer: items of variable height (MeasureItem, asked
// once when the item is added), texts in columns at tab stops, and owner
// drawing by overriding DrawItem or ODADrawEntire/ODAFocus. With LBS_SORT
// new items go where CompareItem puts them. A template's list box is
// replaced by this one in the same place.
class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int id, int x, int y, int w, int h);
  TListBox(TWindow* parent, int resId) : TControl(parent, resId) {}
  int AddString(const char* text);
  // An item that is only data (owner-drawn lists without texts).
  int AddItem(LPARAM data, const char* text = "");
  int InsertString(const char* text, int index);
  int DeleteString(int index);
  void ClearList();
  int GetCount() const { return (int)items_.size(); }
  int GetSelIndex() const;  // -1 none
  int SetSelIndex(int index);
  std::string GetString(int index) const;
  int GetStringLen(int index) const { return (int)GetString(index).size(); }
  void SetItemData(int index, LPARAM data);
  LPARAM GetItemData(int index) const;
  int GetItemHeight(int index) const;
  // Scrolls so that the item is visible (a later item ends at the bottom).
  void EnsureVisible(int index);
  // Tab stops in dialog units (4 per average character width).
  void SetTabStops(const std::vector<int>& stops);

  virtual void MeasureItem(TMeasureItem& mi);
  virtual void DrawItem(TDrawItem& di);
  virtual void ODADrawEntire(TDrawItem& di);
  virtual void ODAFocus(TDrawItem& di);
  virtual int CompareItem(TCompareItem& ci);

 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;

 private:
  struct Item {
    std::string text;
    LPARAM data;
    int height;
  };
  int Insert(Item item, int index);
  void Sync();
  std::vector<int> tab_stops_;
  std::vector<Item> items_;
  std::string adding_text_;
  friend class ZbList;
};

class TComboBox : public TControl {
 public:
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, bool dropDownList = true);
  TComboBox(TWindow* parent, int resId) : TControl(parent, resId) {}
  int AddString(const char* text);
  void ClearList();
  int GetCount() const;
  int GetSelIndex() const;
  int SetSelIndex(int index);
  std::string GetString(int index) const;
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  bool drop_down_list_ = true;
};

enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1 };

}  // namespace owl
