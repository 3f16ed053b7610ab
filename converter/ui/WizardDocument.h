// The wizard's single document: empty, the wizard keeps nothing in a file.
#pragma once
#include "classlib/Afx.h"

#include "HostView.h"

class CTarvosEmlConverterGuiDoc : public CDocument {
  DECLARE_DYNCREATE(CTarvosEmlConverterGuiDoc)

 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
  void Serialize(CArchive&) override {}
};
