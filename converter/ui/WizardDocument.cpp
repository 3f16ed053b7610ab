#include "WizardDocument.h"

IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiDoc, CDocument)
IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiView, CView)

BEGIN_MESSAGE_MAP(CTarvosEmlConverterGuiView, CView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CTarvosEmlConverterGuiView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CFrameWnd* frame = GetParentFrame()) {
    frame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CView::OnCommand(wParam, lParam);
}

BOOL CTarvosEmlConverterGuiView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CFrameWnd* frame = GetParentFrame()) {
    *result = frame->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
  }
  return CView::OnNotify(wParam, lParam, result);
}
