package com.corvane.tavrinmox.api;

public class TMOXGetBranchesResult extends TMOXResult {
    public int numOfBranches;
    public TMOXBranch[] branches;
}
