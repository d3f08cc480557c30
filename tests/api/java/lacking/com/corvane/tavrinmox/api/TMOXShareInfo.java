package com.corvane.tavrinmox.api;

/** The share information without its array of files, ahead of the real one on the class path. */
public class TMOXShareInfo {
    public boolean bIsBase;
    public int numOfSharedFiles;
    public String baseShare;
}
