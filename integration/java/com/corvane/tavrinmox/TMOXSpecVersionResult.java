package com.corvane.tavrinmox;

/** The answer of jniZazoGetPackageSpecVersion. */
public class TMOXSpecVersionResult extends TMOXCommandResult {
    public String m_strSpecVersion;

    public TMOXSpecVersionResult() {}
}
