package com.corvane.tavrinmox.api;

import java.util.Date;

/**
 * The Java interface of libtmoxapi. Every method calls one function of the C
 * interface; a failure is the code in the result's "result" field, whose text
 * getLastError gives. The enumerations list their constants in the order of
 * the C values, from 0.
 */
public final class TMOXAPI {
    static {
        System.loadLibrary("tmoxapi");
    }

    private TMOXAPI() {}

    /** How a retrieved file is dated. */
    public enum eTimestampType { CURRENT, MODIFICATION, CHECKIN }

    public enum eFileType {
        UNKNOWN, AUTODETECT, TEXT, BINARY, MAC_BINARY, UTF8_TEXT, UTF16_TEXT, SYMLINK,
        TEXT_CRLF, TEXT_LF, UTF8_TEXT_CRLF, UTF8_TEXT_LF
    }

    public enum eExpandKeywordsType { NONE }

    public enum eTMOXBranchType { WORKSPACE, BASELINE, SNAPSHOT, MAINLINE }

    public enum eCustomFieldType { NONE, TEXT, INTEGER, FLOAT, LIST, USER, DATETIME, CHECKBOX }

    /** History event kinds; ANY selects every event in a query. */
    /** History event kinds; ANY selects every event in a query. */
    public enum eFileAction {
        ANY, ADD, ADD_TO_BRANCH, ADD_FROM_BRANCH, CHECKIN, REBASE, REBASE_WITH_MERGE, PROMOTE, LABEL,
        ATTACH_TO_DEFECT, REMOVE, RESTORE, PROMOTE_TO_BRANCH, PROMOTE_FROM_BRANCH_WITH_MERGE,
        PROMOTE_FROM_BRANCH, SHARE, BREAK_SHARE, BRANCH_RENAMED, BRANCH_REMOVED, BRANCH_RESTORED,
        FILE_RENAMED, REPOSITORY_RENAMED, BRANCH_DESTROYED, FILE_DESTROYED, REPOSITORY_DESTROYED,
        BRANCH_TYPE_CHANGED, BRANCH_OWNER_CHANGED, ROLLBACK_REBASE, ROLLBACK_PROMOTE, ROLLBACK_FILE,
        CUSTOM_FIELD_CHANGED, STATE_CHANGED, UNLABEL, ATTACH_TO_TEST_CASE, ATTACH_TO_REQUIREMENT,
        DUPLICATE_CHANGES, FILE_MOVED, REPOSITORY_MOVED, ATTACH_TO_EXTERNAL, ROLLBACK_CHANGES,
        EXPORT_REPOSITORY_TO_MAINLINE, SHARE_REMOVED
    }

    public static native TMOXResult connect(String host, int port, String username, String password,
                                            TMOXContext context);

    public static native TMOXResult connectRSA(String host, int port, String rsaKeyFile, String username,
                                               String password, TMOXContext context);

    public static native TMOXResult connectExt(TMOXConnectOptions options, TMOXContext context);

    public static native String getLastError(int code);

    public static native void disconnect(TMOXContext context);

    public static native TMOXGetFileResult getFile(TMOXContext context, String repository, String fileName,
                                                   String localDirectory, eTimestampType timestampType,
                                                   int version, boolean makeWritable);

    public static native TMOXListRootRepoResult listRootRepo(TMOXContext context);
}
