// Turns byte counts of a stream into percentages for an event sink and
// carries an abort request back to the stream.
#pragma once
#include <cstdint>

class ProgressEventSink {
public:
    virtual ~ProgressEventSink() {}
    // The monitor passes abort as false; a sink sets it to true to ask the stream to stop.
    virtual void percentDone(int percent, bool& abort) = 0;
    virtual void heartbeat(bool& abort) = 0;
};

class ProgressMonitor {
public:
    // Zero for heartbeatMs means no heartbeats. The sink may be null, and the destructor does not
    // delete it, so it must outlive the monitor's use of it.
    explicit ProgressMonitor(ProgressEventSink* sink = nullptr, uint32_t heartbeatMs = 0);
    virtual ~ProgressMonitor();

    void begin(unsigned total);
    static uint32_t percentOf(int64_t done, int64_t total);
    void consumed(int64_t n, bool& abort);
    uint32_t setDone(int64_t done, bool& abort);
    void addDone(int64_t n);
    void finish();

    bool wasAborted() const { return m_aborted; }
    int64_t getDone() const { return m_done; }
    int64_t getTotal() const { return m_total; }
    uint32_t getLastPercent() const { return m_lastPercent; }
    void setNoPercentages(bool b) { m_noPercentages = b; }
    void setHoldBack100(bool b) { m_holdBack100 = b; }
    void setHeartbeatsOff(bool b) { m_heartbeatsOff = b; }

private:
    int64_t m_total;
    int64_t m_done;
    // Changes only with a new rise or in begin(), so a step back through setDone() does not lower
    // it.
    uint32_t m_lastPercent;
    ProgressEventSink* m_sink;
    bool m_aborted;
    uint32_t m_lastEventTime;
    uint32_t m_heartbeatInterval;
    bool m_heartbeatsOff;
    uint32_t m_lastHeartbeatTime;
    bool m_noPercentages;
    bool m_holdBack100;
};
