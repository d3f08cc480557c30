package com.corvane.tavrinmox.api;

public class TMOXBranch {
    public boolean bIsMainline;
    public boolean bActive;
    public boolean bCacheOnDemand;
    public boolean bFrozen;
    public boolean bHidden;
    public boolean bIsRemoved;
    public String name;
    /** The owner of a workspace branch; null for the other types. */
    public String owner;
    public String comment;
    public TMOXAPI.eTMOXBranchType branchType;
}
