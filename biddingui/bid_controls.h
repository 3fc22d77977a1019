// The controls that the bidding and card dialogs place on their templates:
// owner-drawn buttons showing a call (or Mini-bridge points) or a card, and
// edit fields for a typed call or card with validators that refuse text
// which is no call or no card.
#pragma once
#include "platform/controls.h"

// 'L' large or 'S' small: the preference, else by screen class and the
// layout font size. Chooses the bidding box's template and button faces.
char get_bidbox_layout();

// An owner-drawn button that keeps its state and draws its face in it.
class TFaceButton : public owl::TButton {
 public:
  TFaceButton(owl::TWindow* parent, int id);
  int State = 0;  // 0 up, 1 pressed, 2 disabled

 protected:
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODASelect(owl::TDrawItem& di) override;
  virtual void DrawFace(owl::TDC& dc, const owl::TRect& r, int state) = 0;
};

class TBidButton : public TFaceButton {
 public:
  TBidButton(owl::TWindow* parent, int id, int code);
  int Code;  // call code, or a point code 192 + points

 protected:
  void DrawFace(owl::TDC& dc, const owl::TRect& r, int state) override;
};

class TCardButton : public TFaceButton {
 public:
  TCardButton(owl::TWindow* parent, int id, int card);
  // Repaints when the card changes and the window exists.
  void SetCard(int card);
  int Card;  // 255 = no card
  bool Created = false;
  void SetupWindow() override;

 protected:
  void DrawFace(owl::TDC& dc, const owl::TRect& r, int state) override;
};

class TBidTextValidator : public owl::TLookupValidator {
 public:
  bool Lookup(const char* text) override;
  void Error();
};

class TBidText : public owl::TEdit {
 public:
  TBidText(owl::TWindow* parent, int id);
  int GetCall();
  // True when the field already holds the call (nothing changes);
  // otherwise writes the call's name and answers false.
  bool SetCall(int call);
};

class TCardTextValidator : public owl::TLookupValidator {
 public:
  bool Lookup(const char* text) override;
  void Error();
};

class TCardText : public owl::TEdit {
 public:
  TCardText(owl::TWindow* parent, int id);
  int GetCard();
  bool SetCard(int card);
};
