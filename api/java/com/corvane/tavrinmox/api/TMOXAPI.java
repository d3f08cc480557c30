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

    /** A user's e-mail address type; the ordinal is the number of the user records (1 Internet, 3 other). */
    public enum eEmailType { NONE, INTERNET, MAPI, OTHER }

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

    public static native TMOXGetBranchesResult getBranches(TMOXContext context, boolean allBranches);

    public static native TMOXResult addFile(TMOXContext context, String repository, String localFile, String comment,
                                            TMOXAddOptions options, int changelistId);

    public static native TMOXResult addDirectory(TMOXContext context, String repository, String localDirectory,
                                                 String comment, boolean recursive, int changelistId);

    public static native TMOXResult checkin(TMOXContext context, String repository, String localFilePath,
                                            String comment, TMOXCheckinOptions options, int changelistId);

    public static native TMOXResult checkout(TMOXContext context, String repository, String fileName,
                                             String localDirectory, String comment, TMOXCheckoutOptions options,
                                             int changelistId);

    public static native TMOXResult undoCheckout(TMOXContext context, String repository, String fileName,
                                                 TMOXUndoCheckoutOptions options);

    public static native TMOXResult setState(TMOXContext context, String repository, String fileName,
                                             String comment, String state);

    public static native TMOXResult createBranch(TMOXContext context, String repository, String newBranchName,
                                                 String comment, eTMOXBranchType branchType,
                                                 boolean copyCustomFields);

    public static native TMOXResult createBranchFromTimestamp(TMOXContext context, String repository,
                                                              String newBranchName, Date timestamp,
                                                              boolean includeRemoved, String comment,
                                                              eTMOXBranchType branchType, boolean copyCustomFields);

    public static native TMOXResult createBranchFromLabel(TMOXContext context, String repository,
                                                          String newBranchName, String label, boolean includeRemoved,
                                                          String comment, eTMOXBranchType branchType,
                                                          boolean copyCustomFields);

    public static native TMOXResult renameBranch(TMOXContext context, String newBranchName, String comment);

    public static native TMOXResult removeBranch(TMOXContext context, String comment, boolean destroy,
                                                 String ownerUserName);

    public static native TMOXResult restoreBranch(TMOXContext context, String comment, String ownerUserName);

    public static native TMOXCreateChangelistResult createChangelist(TMOXContext context, String changelistName);

    public static native TMOXResult commitChangelist(TMOXContext context, int changelistId);

    public static native TMOXFileCheckoutInfoResult fileCheckoutInfo(TMOXContext context, String repository,
                                                                     String fileName);

    public static native TMOXFilePropertiesResult fileProperties(TMOXContext context, String repository,
                                                                 String fileName);

    public static native TMOXFileShareInfoResult fileShareInfo(TMOXContext context, String repository,
                                                               String fileName);

    public static native TMOXRepoPropertiesResult repoProperties(TMOXContext context, String repository);

    public static native TMOXGetMainlinesResult getMainlines(TMOXContext context);

    public static native TMOXSearchFileResult listFilesInRepo(TMOXContext context, String repository);

    public static native TMOXRepoListResult listSubrepos(TMOXContext context, String repository);

    public static native TMOXSearchFileResult searchFilesByName(TMOXContext context, String pattern);

    public static native TMOXSearchFileResult searchFilesByRegex(TMOXContext context, String expression);

    public static native TMOXSearchFileResult searchFilesByCheckoutUser(TMOXContext context, String userName);

    public static native TMOXSearchFileResult searchFilesByLabel(TMOXContext context, String label);

    public static native TMOXFileHistoryResult fileHistory(TMOXContext context, String repository, String fileName,
                                                           boolean includeStateChanges,
                                                           boolean includeCustomFieldChanges, eFileAction action);

    public static native TMOXFileHistoryResult fileHistoryByDaterange(TMOXContext context, String repository,
                                                                      String fileName, boolean includeStateChanges,
                                                                      boolean includeCustomFieldChanges,
                                                                      eFileAction action, Date from, Date to);

    public static native TMOXFileHistoryResult fileHistoryByVersion(TMOXContext context, String repository,
                                                                    String fileName, boolean includeStateChanges,
                                                                    boolean includeCustomFieldChanges,
                                                                    eFileAction action, int fromVersion, int toVersion);

    public static native TMOXResult restoreFile(TMOXContext context, String repository, String fileName,
                                                String comment);

    public static native TMOXResult renameFile(TMOXContext context, String repository, String oldName, String newName,
                                               String comment, int changelistId);

    public static native TMOXResult moveFile(TMOXContext context, String sourceRepository, String fileName,
                                             String destinationRepository, String comment, int changelistId);

    /** A repository's move takes no changelist: changelistId is not used. */
    public static native TMOXResult moveRepo(TMOXContext context, String repositoryPath, String destinationRepository,
                                             String comment, int changelistId);

    public static native TMOXResult rollbackFile(TMOXContext context, String repository, String fileName,
                                                 String comment, int version);

    public static native TMOXResult deleteFile(TMOXContext context, String repository, String fileName,
                                               String comment, boolean destroy, int changelistId);

    public static native TMOXResult shareFile(TMOXContext context, String sourceRepository, String fileName,
                                              String destinationRepository, String comment);

    public static native TMOXResult shareRepository(TMOXContext context, String sourceRepository,
                                                    String destinationRepository, String comment, boolean recursive);

    public static native TMOXResult breakShare(TMOXContext context, String repository, String fileName,
                                               String comment);

    public static native TMOXResult breakShareByRepo(TMOXContext context, String repository, String comment,
                                                     boolean recursive);

    public static native TMOXGetFileResult getFileByTimestamp(TMOXContext context, String repository,
                                                              String fileName, String localDirectory, Date timestamp,
                                                              eTimestampType timestampType, boolean makeWritable);

    public static native TMOXGetFileResult getFileByLabel(TMOXContext context, String repository, String fileName,
                                                          String localDirectory, eTimestampType timestampType,
                                                          String label, boolean makeWritable);

    public static native TMOXResult getRepo(TMOXContext context, String repository, String localDirectory,
                                            boolean recursive, eTimestampType timestampType, boolean makeWritable);

    public static native TMOXResult getRepoByLabel(TMOXContext context, String repository, String localDirectory,
                                                   eTimestampType timestampType, String label, boolean recursive,
                                                   boolean makeWritable);

    public static native TMOXResult getRepoByTimestamp(TMOXContext context, String repository, String localDirectory,
                                                       Date timestamp, boolean recursive, eTimestampType timestampType,
                                                       boolean makeWritable, boolean includeRemoved);

    public static native TMOXGetLabelsResult getLabels(TMOXContext context, boolean includeHidden, String ownerName,
                                                       boolean onlyGlobal);

    public static native TMOXResult createlabel(TMOXContext context, String labelName, String description,
                                                boolean global, boolean hidden);

    public static native TMOXResult renameLabel(TMOXContext context, String oldName, String newName);

    public static native TMOXResult deleteLabel(TMOXContext context, String labelName);

    public static native TMOXResult addFileToLabel(TMOXContext context, String repository, String fileName,
                                                   String label, String comment, int version);

    public static native TMOXResult addRepoToLabel(TMOXContext context, String repository, String label,
                                                   String comment, boolean recursive);

    public static native TMOXResult removeFileFromLabel(TMOXContext context, String repository, String fileName,
                                                        String label, String comment);

    public static native TMOXResult removeRepoFromLabel(TMOXContext context, String repository, String label,
                                                        String comment, boolean recursive);

    public static native TMOXGetChangelistsResult getCommittedChangelists(TMOXContext context, int page);

    public static native TMOXGetChangelistsResult getCommitedChangelistsForUser(TMOXContext context, String userName,
                                                                               int page);

    public static native TMOXGetChangelistsResult getPendingChangelists(TMOXContext context);

    public static native TMOXGetChangelistsResult getPendingChangelistsForUser(TMOXContext context, String userName);

    public static native TMOXResult promoteBranch(TMOXContext context, String labelToApply, String comment,
                                                  boolean skipAutoMerge, boolean ignoreBrokenShare);

    public static native TMOXResult promoteFile(TMOXContext context, String repository, String fileName,
                                                String labelToApply, String comment, boolean skipAutoMerge,
                                                boolean ignoreBrokenShare);

    public static native TMOXResult promoteRepository(TMOXContext context, String repository, String labelToApply,
                                                      String comment, boolean recursive, boolean skipAutoMerge,
                                                      boolean ignoreBrokenShare);

    public static native TMOXResult rebaseBranch(TMOXContext context, String comment, String labelToApply,
                                                 boolean skipAutoMerge, boolean ignoreBrokenShare);

    public static native TMOXResult rebaseBranchFromTimestamp(TMOXContext context, Date timestamp, String comment,
                                                              String labelToApply, boolean skipAutoMerge,
                                                              boolean ignoreBrokenShare);

    public static native TMOXResult rebaseBranchFromlabel(TMOXContext context, String labelSearch, String comment,
                                                          String labelToApply, boolean skipAutoMerge,
                                                          boolean ignoreBrokenShare);

    public static native TMOXResult rebaseBranchFromSnapshot(TMOXContext context, String snapshotBranch,
                                                             String comment, String labelToApply,
                                                             boolean skipAutoMerge, boolean ignoreBrokenShare);

    public static native TMOXResult rebaseFile(TMOXContext context, String repository, String fileName,
                                               String comment, boolean skipAutoMerge, boolean ignoreBrokenShare,
                                               String labelToApply);

    public static native TMOXResult rebaseFileFromTimestamp(TMOXContext context, String repository, String fileName,
                                                            Date timestamp, String comment, boolean skipAutoMerge,
                                                            boolean ignoreBrokenShare, String labelToApply);

    public static native TMOXResult rebaseFileFromLabel(TMOXContext context, String repository, String fileName,
                                                        String labelSearch, String comment, boolean skipAutoMerge,
                                                        boolean ignoreBrokenShare, String labelToApply);

    public static native TMOXResult rebaseFileFromSnapshot(TMOXContext context, String repository, String fileName,
                                                           String snapshotBranch, String comment,
                                                           boolean skipAutoMerge, boolean ignoreBrokenShare,
                                                           String labelToApply);

    public static native TMOXResult createRepo(TMOXContext context, String parentRepository,
                                               String newRepositoryName, String comment, int changelistId);

    public static native TMOXResult restoreRepo(TMOXContext context, String repositoryPath, String comment,
                                                boolean recursive);

    public static native TMOXResult renameRepo(TMOXContext context, String repositoryPath, String newName,
                                               String comment, int changelistId);

    public static native TMOXResult deleteRepo(TMOXContext context, String repositoryPath, String comment,
                                               boolean destroy, boolean force, int changelistId);

    public static native TMOXResult addUser(TMOXContext context, String userName, String password, String firstName,
                                            String lastName, String initials, String companyName,
                                            eEmailType emailType, String emailAddress, String phoneNumber,
                                            String companyAddress, String note);

    public static native TMOXResult retrieveUser(TMOXContext context, String userName);

    public static native TMOXBranchPropertiesResult branchProperties(TMOXContext context);

    public static native TMOXResult setBranchActive(TMOXContext context, boolean active);

    public static native TMOXResult setBranchCacheOnDemand(TMOXContext context, boolean cacheOnDemand);

    public static native TMOXResult setBranchFrozen(TMOXContext context, boolean frozen);

    public static native TMOXResult setBranchHidden(TMOXContext context, boolean hidden);

    public static native TMOXResult setBranchComment(TMOXContext context, String comment);

    public static native TMOXResult changeBranchType(TMOXContext context, eTMOXBranchType newType,
                                                     String currentOwner, String newBranchName, String comment);

    public static native TMOXResult changeWorkspaceOwner(TMOXContext context, String currentOwner, String newOwner,
                                                         String newBranchName, String comment);

    public static native TMOXGetStatesResult getStates(TMOXContext context);

    public static native TMOXGetCustomFieldsResult getCustomFields(TMOXContext context);

    public static native TMOXResult setCustomFieldText(TMOXContext context, String repository, String fileName,
                                                       String fieldName, String value);

    public static native TMOXResult setCustomFieldInt(TMOXContext context, String repository, String fileName,
                                                      String fieldName, int value);

    public static native TMOXResult setCustomFieldFloat(TMOXContext context, String repository, String fileName,
                                                        String fieldName, double value);

    public static native TMOXResult setCustomFieldDateTime(TMOXContext context, String repository, String fileName,
                                                           String fieldName, Date value);

    public static native TMOXResult setCustomFieldBool(TMOXContext context, String repository, String fileName,
                                                       String fieldName, boolean value);
}
