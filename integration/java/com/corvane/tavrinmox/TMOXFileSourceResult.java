package com.corvane.tavrinmox;

/** The answer of jniZazoFetchFileSource: the file's bytes. */
public class TMOXFileSourceResult extends TMOXCommandResult {
    public byte[] m_abyteSource = new byte[0];

    public TMOXFileSourceResult() {}

    public void initializeResult(int length) {
        m_abyteSource = new byte[Math.max(length, 0)];
    }
}
