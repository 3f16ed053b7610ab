/*
 * Collects the failed mailboxes of a batch run for its closing line. A mailbox passes through
 * BeginMailbox, possibly Fail, then EndMailbox; m_open marks that span, and outside it Fail and
 * EndMailbox do nothing.
 */
#include "BatchOutcomes.h"

namespace pipeline {

std::wstring BatchMailboxName(int number, const CBatchMailbox& mailbox) {
  std::wstring name;
  // The order is the preference: the first field not blank once its empty marker is removed gives
  // the name. If all are blank, only the number remains.
  for (const std::wstring* field : {&mailbox.userId, &mailbox.remotePath, &mailbox.cachingPath, &mailbox.commandLine}) {
    name = EmptyMarkerToBlank(*field);
    if (!name.empty()) break;
  }
  return std::to_wstring(number) + L". " + name;
}

void CBatchOutcomes::BeginMailbox(int number, const CBatchMailbox& mailbox, const CLossCounts& counts) {
  m_current = BatchMailboxName(number, mailbox);
  m_why.clear();
  m_atStart = counts;
  m_open = true;
}

void CBatchOutcomes::Fail(const std::wstring& why) {
  if (m_open && m_why.empty()) m_why = why;
}

void CBatchOutcomes::EndMailbox(const CLossCounts& counts) {
  if (!m_open) return;
  m_open = false;
  std::wstring why = m_why;
  // The counts run on across mailboxes, so only growth since BeginMailbox matters: 2 at the start
  // and 3 now fails this one. A reason from Fail takes precedence.
  if (why.empty() && counts.foldersFailed > m_atStart.foldersFailed) why = L"a folder could not be migrated";
  if (why.empty() && (counts.itemsFailed > m_atStart.itemsFailed ||
                      counts.itemsNotAttempted > m_atStart.itemsNotAttempted))
    why = L"some items were not saved";
  if (!why.empty()) m_failed.push_back({m_current, why});
}

std::wstring CBatchOutcomes::Summary(size_t mailboxes) const {
  std::wstring text = std::to_wstring(m_failed.size()) + L" of " + std::to_wstring(mailboxes) +
                      (mailboxes == 1 ? L" mailbox failed: " : L" mailboxes failed: ");
  for (size_t i = 0; i < m_failed.size(); ++i)
    text += (i ? L"; " : L"") + m_failed[i].name + L" (" + m_failed[i].why + L")";
  return text;
}

}  // namespace pipeline
