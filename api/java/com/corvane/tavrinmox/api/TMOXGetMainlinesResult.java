package com.corvane.tavrinmox.api;

public class TMOXGetMainlinesResult extends TMOXResult {
    public int numOfMainlines;
    public String[] Mainlines;
}
