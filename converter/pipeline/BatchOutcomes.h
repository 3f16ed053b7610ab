// What became of each mailbox of a batch run, so that the run's closing line can name those
// that did not migrate whole (the log says it under each mailbox, long before the end).
#pragma once
#include <string>
#include <vector>

#include "LogHeader.h"

namespace pipeline {

// The run's counts of what was lost, as they stand when a mailbox begins and ends.
struct CLossCounts {
  int foldersFailed = 0;
  int itemsFailed = 0;
  int itemsNotAttempted = 0;
};

class CBatchOutcomes {
 public:
  void Clear() {
    m_failed.clear();
    m_open = false;
  }
  void BeginMailbox(int number, const CBatchMailbox& mailbox, const CLossCounts& counts);
  // Why the current mailbox failed; the first reason given stands.
  void Fail(const std::wstring& why);
  // The mailbox ends: it failed when given a reason, or when folders or items were lost meanwhile.
  void EndMailbox(const CLossCounts& counts);
  bool AnyFailed() const { return !m_failed.empty(); }
  // "1 of 2 mailboxes failed: 1. jdoe (could not be logged in to)".
  std::wstring Summary(size_t mailboxes) const;

 private:
  struct CFailed {
    std::wstring name, why;
  };
  std::vector<CFailed> m_failed;
  std::wstring m_current, m_why;
  CLossCounts m_atStart;
  bool m_open = false;
};

// How a mailbox of a batch file is named to the operator: its number, then its user id or,
// for the modes without one, the path or command line it is reached by.
std::wstring BatchMailboxName(int number, const CBatchMailbox& mailbox);

}  // namespace pipeline
