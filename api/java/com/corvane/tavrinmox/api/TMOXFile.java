package com.corvane.tavrinmox.api;

import java.util.Date;

public class TMOXFile {
    public String branch;
    public String repository;
    public String name;
    /** The workflow state's name. */
    public String state;
    public int version;
    public long size;
    public boolean bIsShared;
    public Date lastModified;
    public Date lastCheckedIn;
    public TMOXAPI.eFileType fileType;
    public TMOXAPI.eExpandKeywordsType expandKeywords;
    public int numOfCustomFields;
    public TMOXCustomField[] customFields;
}
