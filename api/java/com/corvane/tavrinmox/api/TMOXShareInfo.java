package com.corvane.tavrinmox.api;

public class TMOXShareInfo {
    public boolean bIsBase;
    public int numOfSharedFiles;
    /** The base file's path; null for the base itself. */
    public String baseShare;
    /** Every file of the share, the base first. */
    public String[] sharedFiles;
}
