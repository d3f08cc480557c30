package com.corvane.tavrinmox;

/** The answer of jniZazoShowAdvancedCheckin: the check-in options as the dialog left them. */
public class TMOXAdvancedCheckinResult extends TMOXCommandResult {
    public boolean promptForCorvaneIntegration, replaceIfLabelExists, skipServerAutoMerge,
            updateVersionEvenIfNoChangeIsMade, makeFilesWritable, overwriteIfFoundRemoved,
            checkInUsingChangeList, changeState, showPendingChangeList;
    public String label = "";
    public int changeListId, newStateId;
    /** 1 get file after check in, 2 keep checked out, 3 leave local copy as is, 4 remove local copy. */
    public int localFileHandler;

    public TMOXAdvancedCheckinResult() {}
}
