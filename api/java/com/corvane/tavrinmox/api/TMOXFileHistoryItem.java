package com.corvane.tavrinmox.api;

import java.util.Date;

/** One history event of a file. */
public class TMOXFileHistoryItem {
    /** The other branch's version of a branch event; 1 for an add to branch; else 0. */
    public int actionVersion;
    public int version;
    /** The other branch of a branch event; else null. */
    public String actionBranch;
    public String comment;
    public String username;
    public Date date;
    public TMOXAPI.eFileAction action;
}
