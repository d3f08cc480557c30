package com.corvane.tavrinmox.api;

public class TMOXBranchPropertiesResult extends TMOXResult {
    public TMOXBranch branch;
}
