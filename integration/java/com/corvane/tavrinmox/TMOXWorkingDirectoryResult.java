package com.corvane.tavrinmox;

/** The answer of jniZazoFetchWorkingDirectory. */
public class TMOXWorkingDirectoryResult extends TMOXCommandResult {
    public String m_strWorkingDir;
    public boolean m_fIsKnown;

    public TMOXWorkingDirectoryResult() {}
}
