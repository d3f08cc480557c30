package com.corvane.tavrinmox.api;

public class TMOXGetFileResult extends TMOXResult {
    /** The version retrieved. */
    public int version;
}
