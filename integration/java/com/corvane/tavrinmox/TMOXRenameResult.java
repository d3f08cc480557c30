package com.corvane.tavrinmox;

/** The answer of jniZazoRename: the new full path. */
public class TMOXRenameResult extends TMOXFileStatusResult {
    public String m_strNewName;

    public TMOXRenameResult() {}
}
