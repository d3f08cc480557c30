package com.corvane.tavrinmox;

/** One event of a file's history. */
public class TMOXFileHistoryEvent {
    public String m_strVersion, m_strUser, m_strAction, m_strLabel, m_strComments;
    public long m_lTimestamp;
    public boolean m_fCanOperateOn;

    public TMOXFileHistoryEvent() {}
}
