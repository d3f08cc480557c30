package com.corvane.tavrinmox.api;

/** The mainline result without its array of names, ahead of the real one on the class path. */
public class TMOXGetMainlinesResult extends TMOXResult {
    public int numOfMainlines;
}
