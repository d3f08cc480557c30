package com.corvane.tavrinmox;

/** The answer of jniZazoGetGetOptions. */
public class TMOXGetOptionsResult extends TMOXCommandResult {
    public String[] m_astrFileDateEnum = new String[0];
    public String[] m_astrWritableFileOperationEnum = new String[0];
    public boolean forceFetch, makeWritable;
    public int fileDate, writableFileOperation;

    public TMOXGetOptionsResult() {}

    public void initializeGetEnums(int fileDates, int writableFileOperations) {
        m_astrFileDateEnum = new String[Math.max(fileDates, 0)];
        m_astrWritableFileOperationEnum = new String[Math.max(writableFileOperations, 0)];
    }

    public void setGetOptions(boolean forceFetch, boolean makeWritable, int fileDate, int writableFileOperation) {
        this.forceFetch = forceFetch;
        this.makeWritable = makeWritable;
        this.fileDate = fileDate;
        this.writableFileOperation = writableFileOperation;
    }
}
