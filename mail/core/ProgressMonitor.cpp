/*
 * Adds up processed bytes against a total and tells a sink when the whole percentage rises, or
 * sends it a heartbeat when consumed() has had no event for a while. begin() sets the total, then
 * consumed(), setDone() or addDone() move the count, and finish() tops it up. They share
 * m_lastPercent, which lets them skip a percentage that is not above the last one.
 */
#include "core/ProgressMonitor.h"

#include "core/SystemCalls.h"

ProgressMonitor::ProgressMonitor(ProgressEventSink* sink, uint32_t heartbeatMs)
    : m_total(0), m_done(0), m_lastPercent(0), m_sink(sink), m_aborted(false), m_lastEventTime(sys::tickCount()),
      m_heartbeatInterval(heartbeatMs), m_heartbeatsOff(false), m_lastHeartbeatTime(m_lastEventTime),
      m_noPercentages(false), m_holdBack100(false) {}

ProgressMonitor::~ProgressMonitor() {}

void ProgressMonitor::begin(unsigned total) {
    m_total = total;
    m_done = 0;
    m_lastPercent = 0;
    m_aborted = false;
}

uint32_t ProgressMonitor::percentOf(int64_t done, int64_t total) {
    if (total <= 0) return 100;
    // Scaling both numbers keeps done * 100 small at the cost of a little precision: 1,500,000 of
    // 3,000,000 becomes 150,000 of 300,000, still 50.
    while (total > 1000000) {
        done /= 10;
        total /= 10;
    }
    return static_cast<uint32_t>(done * 100 / total);
}

void ProgressMonitor::consumed(int64_t n, bool& abort) {
    abort = false;
    // With percentages off both values are 0, which sends control to the heartbeat branch.
    uint32_t before = m_noPercentages ? 0 : percentOf(m_done, m_total);
    m_done += n;
    if (m_done > m_total) m_done = m_total;
    uint32_t after = m_noPercentages ? 0 : percentOf(m_done, m_total);
    if (!m_noPercentages && after > before && after > m_lastPercent) {
        m_lastEventTime = sys::tickCount();
        if (!(m_holdBack100 && after == 100)) {
            m_lastPercent = after;
            if (m_sink) m_sink->percentDone(static_cast<int>(after), abort);
        }
    } else if (!m_heartbeatsOff && m_heartbeatInterval != 0) {
        uint32_t now = sys::tickCount();
        // The unsigned difference stays right when the tick counter wraps: 0x10 - 0xFFFFFFF0 is
        // 0x20, so 32 ms.
        if (now - m_lastEventTime > m_heartbeatInterval) {
            m_lastEventTime = m_lastHeartbeatTime = now;
            if (m_sink) m_sink->heartbeat(abort);
        }
    }
    if (abort) m_aborted = true;
}

uint32_t ProgressMonitor::setDone(int64_t done, bool& abort) {
    abort = false;
    uint32_t before = percentOf(m_done, m_total);
    m_done = done > m_total ? m_total : done;
    uint32_t after = percentOf(m_done, m_total);
    if (after > before && after > m_lastPercent && !(m_holdBack100 && after == 100)) {
        m_lastPercent = after;
        if (m_sink) m_sink->percentDone(static_cast<int>(after), abort);
        if (abort) m_aborted = true;
    }
    return after;
}

void ProgressMonitor::addDone(int64_t n) {
    if (m_noPercentages) return;
    uint32_t before = percentOf(m_done, m_total);
    m_done += n;
    if (m_done > m_total) m_done = m_total;
    uint32_t after = percentOf(m_done, m_total);
    if (after > before && after > m_lastPercent && !(m_holdBack100 && after == 100)) {
        m_lastPercent = after;
        bool abort = false;
        if (m_sink) m_sink->percentDone(static_cast<int>(after), abort);
    }
}

void ProgressMonitor::finish() {
    if (m_total > m_done) addDone(m_total - m_done);
    // addDone() has withheld the 100 in this mode, so it is sent here once the count is full.
    if (m_holdBack100 && m_sink) {
        bool abort = false;
        m_sink->percentDone(100, abort);
    }
}
