#include "WizardDocument.h"

#include "ForwardToWindow.h"

IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiDoc, CDocument)
IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiView, CView)

BEGIN_MESSAGE_MAP(CTarvosEmlConverterGuiView, CView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CTarvosEmlConverterGuiView::OnCommand(WPARAM wParam, LPARAM lParam) {
  return ForwardCommand(GetParentFrame(), wParam, lParam) ? TRUE : CView::OnCommand(wParam, lParam);
}

BOOL CTarvosEmlConverterGuiView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ForwardNotify(GetParentFrame(), wParam, lParam, result) ? TRUE : CView::OnNotify(wParam, lParam, result);
}
