package com.corvane.tavrinmox;

/** A repository file's properties. */
public class TMOXFileProperties {
    public String m_strBranch, m_strRepository, m_strLocal, m_strComments, m_strSize, m_strType,
            m_strKeywordExpansion, m_strLatestVersion, m_strLastCheckin, m_strLastModified, m_strState;
    public boolean m_blnSharedBase;
    public String[] m_strShares;
    public TMOXFileCheckoutInfo[] m_fileCheckoutInfo;

    public TMOXFileProperties() {}
}
