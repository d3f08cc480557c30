package com.corvane.tavrinmox.api;

public class TMOXGetChangelistsResult extends TMOXResult {
    public TMOXChangelist[] list;
    public int numOfChangelists;
}
