package com.corvane.tavrinmox;

/** The answer of jniZazoFetchConnectionDetails. */
public class TMOXConnectionDetailsResult extends TMOXCommandResult {
    public String m_strServerAddress, m_strServerPort, m_strUsername;

    public TMOXConnectionDetailsResult() {}
}
