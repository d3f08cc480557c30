package com.corvane.tavrinmox;

/** The answer of jniZazoFetchFileRevisionHistory. */
public class TMOXRevisionHistoryResult extends TMOXCommandResult {
    public TMOXFileHistoryEvent[] m_events = new TMOXFileHistoryEvent[0];
    public String m_strLocalVersion = "";

    public TMOXRevisionHistoryResult() {}

    public void initializeResult(int count) {
        m_events = new TMOXFileHistoryEvent[Math.max(count, 0)];
    }

    public void setLocalVersion(String version) { m_strLocalVersion = version; }

    public void addHistoryEvent(TMOXFileHistoryEvent event, int index) {
        if (index >= 0 && index < m_events.length) m_events[index] = event;
    }
}
