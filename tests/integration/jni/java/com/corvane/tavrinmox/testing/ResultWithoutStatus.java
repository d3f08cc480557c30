package com.corvane.tavrinmox.testing;

/** A result class a host got wrong: it has no m_iCmdStatus. */
public class ResultWithoutStatus {
    public boolean m_fSuccess;
    public String[] m_astrResults;

    public ResultWithoutStatus() {}
}
