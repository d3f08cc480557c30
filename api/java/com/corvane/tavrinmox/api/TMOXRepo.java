package com.corvane.tavrinmox.api;

public class TMOXRepo {
    public int totalFiles;
    public int removedFiles;
    public int totalSubrepositories;
    public int removedSubrepositories;
    public String branch;
    public String repository;
    public String comment;
}
