package com.corvane.tavrinmox.api;

public class TMOXSearchFileResult extends TMOXResult {
    public TMOXFile[] files;
    public int numOfFiles;
}
