// What a recordset's source names: a worksheet, written as Jet writes it
// ("[Sheet1$]", "Sheet1$", "'My sheet$'"), or "SELECT * FROM" such a name.
#pragma once

#include <string>

namespace jet {

enum class SourceProblem { None, NotASheet, UnsupportedStatement, StoredProcedure, UnsupportedKind };

// The sheet's name (without its '$') that `source`, opened with ADO command
// options `options`, names; or the problem that prevents it.
SourceProblem SheetOfSource(const std::wstring& source, long options, std::wstring& sheet);

}  // namespace jet
