// The wizard's single document (empty: the wizard keeps nothing in a file) and the view that
// hosts the four steps inside the main frame.
#pragma once
#include "classlib/Afx.h"

class CTarvosEmlConverterGuiDoc : public CDocument {
  DECLARE_DYNCREATE(CTarvosEmlConverterGuiDoc)

 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
  void Serialize(CArchive&) override {}
};

class CTarvosEmlConverterGuiView : public CView {
  DECLARE_DYNCREATE(CTarvosEmlConverterGuiView)

 public:
  // The steps cover the view; nothing of its own shows.
  void OnDraw(CDC*) override {}

 protected:
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  // The steps' controls report to the frame, which carries out what they ask for.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()
};
