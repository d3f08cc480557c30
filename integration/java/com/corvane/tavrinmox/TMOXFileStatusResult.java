package com.corvane.tavrinmox;

/** A result that also carries one status object per file of the command. */
public class TMOXFileStatusResult extends TMOXCommandResult {
    public ITMOXFileStatus[] m_afilestatus;

    public TMOXFileStatusResult() {}

    /** Makes room for the status objects of count files. */
    public void initializeResult(int count) {
        m_afilestatus = new ITMOXFileStatus[Math.max(count, 0)];
    }
}
