package com.corvane.tavrinmox;

/** The status class the hosts name for the natives' file status results. */
public class TMOXFileStatus implements ITMOXFileStatus {
    private String m_strFilename = "";
    private int m_iStatus;

    public TMOXFileStatus() {}

    public void setFilename(String filename) { m_strFilename = filename; }

    public void setStatus(int status) { m_iStatus = status; }

    public String getFilename() { return m_strFilename; }

    public int getStatus() { return m_iStatus; }
}
