package com.corvane.tavrinmox.api;

import java.util.Date;

/** A changelist with its actions in order. */
public class TMOXChangelist {
    public int numOfFiles;
    public int changeListID;
    public String name;
    public String branchName;
    public String user;
    public String computer;
    public Date createdTimestamp;
    public TMOXChangelistFile[] files;
}
