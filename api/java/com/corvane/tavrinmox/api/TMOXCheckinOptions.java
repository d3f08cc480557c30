package com.corvane.tavrinmox.api;

/** The options of TMOXAPI.checkin. */
public class TMOXCheckinOptions {
    public boolean bForceWithoutMerge;
    public boolean bKeepCheckedOut;
    public boolean bUpdateVersionIfNoChanges;
    public String label;
    public String state;
}
