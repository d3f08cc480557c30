package com.corvane.tavrinmox;

/** One check-out of a file (made by the library without a constructor). */
public class TMOXFileCheckoutInfo {
    public String m_strUser, m_strCheckOutTime, m_strCheckOutLoc, m_strCheckOutComp, m_strVersion,
            m_strExclusive, m_strComments;

    public TMOXFileCheckoutInfo() {}
}
