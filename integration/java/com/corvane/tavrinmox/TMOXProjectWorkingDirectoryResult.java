package com.corvane.tavrinmox;

/** The answer of jniZazoGetProjectWorkingDirectory. */
public class TMOXProjectWorkingDirectoryResult extends TMOXCommandResult {
    public String workingDirectory, branch, mainline, repository;
    public int fileStatus;

    public TMOXProjectWorkingDirectoryResult() {}
}
