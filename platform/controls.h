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
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  // Makes the native control of a control made in code.
  virtual wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) = 0;
 private:
  bool from_template_;
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
          bool isDefault = false);
  TButton(TWindow* parent, int resId) : TControl(parent, resId) {}
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  bool default_ = false;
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
  void SetupWindow() override;
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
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
struct TDrawItem {
  int itemID;
  LPARAM itemData;
  TDC* dc;
  TRect rcItem;
  bool selected;
  bool focused;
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
