// A Gantt task added to a storage, for the Gantt tests.
#pragma once

#include "officeui/planner/DARAGanttItemStorage.h"

inline CDARAGanttItem* AddGanttTask(CDARAGanttItemStorageBase* storage, const COleDateTime& start,
                                    const COleDateTime& finish, double progress = 0.0)
{
    auto* item = new CDARAGanttItem;
    item->m_dtStart = start;
    item->m_dtFinish = finish;
    item->m_dProgress = progress;
    item->m_pStorage = storage;
    storage->AddItem(item);
    return item;
}
