package com.corvane.tavrinmox.api;

public class TMOXListRootRepoResult extends TMOXResult {
    public String rootRepo;
}
