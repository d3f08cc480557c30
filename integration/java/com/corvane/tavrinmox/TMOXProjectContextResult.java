package com.corvane.tavrinmox;

/** The answer of jniZazoFetchProjectContext. */
public class TMOXProjectContextResult extends TMOXCommandResult {
    public String m_strServerAddress, m_strServerPort, m_strUsername, m_strBranch, m_strRepository;

    public TMOXProjectContextResult() {}
}
