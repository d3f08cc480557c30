package com.corvane.tavrinmox;

/** The answer of jniZazoFetchFileProperties. */
public class TMOXFilePropertiesResult extends TMOXCommandResult {
    public TMOXFileProperties m_properties;

    public TMOXFilePropertiesResult() {}
}
