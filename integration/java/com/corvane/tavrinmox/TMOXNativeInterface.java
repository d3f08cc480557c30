package com.corvane.tavrinmox;

/**
 * The native methods of the integration library (libTavrinMOXSCCI), which
 * the Java development environments' plug-ins call to drive the client. The
 * host loads the library itself (System.load with its path) before the
 * first call, and calls jniZazoInitialize before any other native.
 *
 * Every native but jniSetReadOnly takes first the name of the class it
 * answers with (slash form, such as "com/corvane/tavrinmox/TMOXCommandResult";
 * it needs a constructor without arguments) and returns an object of it, or
 * null when that class cannot be made. A file list is a count and an array
 * of at least that many paths. The natives that report file status take the
 * status class (such as "com/corvane/tavrinmox/TMOXFileStatus") last; an
 * empty name leaves the status out.
 */
public final class TMOXNativeInterface {
    private TMOXNativeInterface() {}

    /** Makes the file read-only, or writable for its owner; always 0. */
    public static native int jniSetReadOnly(String path, boolean readOnly);

    public static native Object jniZazoGetPackageSpecVersion(String resultClass, String packageName);

    public static native Object jniZazoInitialize(String resultClass, String ideName, boolean flag1, boolean flag2);

    public static native Object jniZazoUninitialize(String resultClass);

    public static native Object jniZazoOpenProject(String resultClass, String hostWindowTitle, String projectName, String localProjectFolder);

    public static native Object jniZazoCloseProject(String resultClass);

    public static native Object jniZazoPostProject(String resultClass, int count, String[] files, boolean getAfterAdd, boolean makeWritable, boolean checkOutAfterAdd, boolean exclusiveCheckOut, boolean overwrite, String comment, ITMOXCallbackListener listener);

    public static native Object jniZazoPullProject(String resultClass, String localFolder, boolean forceFetch, boolean makeWritable, int fileDate, int writableFileOperation, ITMOXCallbackListener listener);

    public static native Object jniZazoPullProject(String resultClass, String localFolder, ITMOXCallbackListener listener);

    public static native Object jniZazoOpenConnection(String resultClass);

    public static native Object jniZazoCloseConnection(String resultClass);

    public static native Object jniZazoTestConnection(String resultClass);

    public static native Object jniZazoGet(String resultClass, int count, String[] files, boolean prompt, String statusClass);

    public static native Object jniZazoGet(String resultClass, String filePath, String version, boolean prompt, String statusClass);

    public static native Object jniZazoGetProject(String resultClass, String projectFolder, String statusClass);

    public static native Object jniZazoCheckout(String resultClass, int count, String[] files, boolean prompt, String statusClass);

    public static native Object jniZazoCheckoutLocalVersion(String resultClass, int count, String[] files, boolean local, String statusClass);

    public static native Object jniZazoUncheckout(String resultClass, int count, String[] files, boolean prompt, String statusClass);

    public static native Object jniZazoCheckin(String resultClass, int count, String[] files, String comment, boolean prompt, String statusClass);

    public static native Object jniZazoCheckinProject(String resultClass, String projectPath, String statusClass);

    public static native Object jniZazoGetAddOptions(String resultClass);

    public static native Object jniZazoGetGetOptions(String resultClass);

    public static native Object jniZazoFetchProjectContext(String resultClass, String localPath);

    public static native Object jniZazoFetchConnectionDetails(String resultClass);

    public static native Object jniZazoCreateRepository(String resultClass, String localFolder, String comment, boolean prompt);

    public static native Object jniZazoAdd(String resultClass, int count, String[] files, String comment, boolean prompt, String statusClass);

    public static native Object jniZazoGetProjectWorkingDirectory(String resultClass, String hostName);

    public static native Object jniZazoRemoveFiles(String resultClass, int count, String[] files, String comment, boolean prompt, String statusClass);

    public static native Object jniZazoRemoveRepository(String resultClass, String repositoryPath, String ignored);

    public static native Object jniZazoRemoveFolder(String resultClass, String folderPath, String comment, boolean prompt);

    public static native Object jniZazoRename(String resultClass, String oldPath, String newName, String text, boolean folder);

    public static native Object jniZazoHistory(String resultClass, int count, String[] files, String statusClass);

    public static native Object jniZazoProperties(String resultClass, int count, String[] files);

    public static native Object jniZazoChangelists(String resultClass, String path);

    public static native Object jniZazoChangelistsV2(String resultClass, String path, String statusClass);

    public static native Object jniZazoFetchFileProperties(String resultClass, String localPath);

    public static native Object jniZazoDifferences(String resultClass, int count, String[] files, boolean flag);

    public static native Object jniZazoDifferences(String resultClass, String file, String secondText, String thirdText);

    public static native Object jniZazoFetchFileStatus(String resultClass, int count, String[] files, String statusClass);

    public static native Object jniZazoFetchFileSource(String resultClass, String filePath, String version);

    public static native Object jniZazoFetchFileRevisionHistory(String resultClass, String filePath);

    public static native Object jniZazoFetchWorkingDirectory(String resultClass, String path);

    public static native Object jniZazoStartTavrinMOX(String resultClass);

    public static native Object jniZazoGetRepositories(String resultClass, int count, String[] repositories, boolean prompt, String statusClass);

    public static native Object jniZazoCheckoutRepositories(String resultClass, int count, String[] repositories, boolean prompt, String statusClass);

    public static native Object jniZazoUncheckoutRepositories(String resultClass, int count, String[] repositories, boolean prompt, String statusClass);

    public static native Object jniZazoCheckinRepositories(String resultClass, int count, String[] repositories, String comment, boolean prompt, String statusClass);

    public static native Object jniZazoShowAdvancedCheckin(String resultClass, String filePath, boolean useGivenOptions, String optionsText);

    public static native Object jniZazoCommitChanges(String resultClass, int addCount, String[] filesToAdd, int checkinCount, String[] filesToCheckIn, String comment, String optionsText, String statusClass);

    public static native Object jniZazoAnnotate(String resultClass, String filePath);
}
