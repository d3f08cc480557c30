import com.corvane.tavrinmox.ITMOXCallbackListener;
import com.corvane.tavrinmox.ITMOXFileStatus;
import com.corvane.tavrinmox.TMOXCommandResult;
import com.corvane.tavrinmox.TMOXRevisionHistoryResult;
import com.corvane.tavrinmox.TMOXFileSourceResult;
import com.corvane.tavrinmox.TMOXFilePropertiesResult;
import com.corvane.tavrinmox.TMOXAnnotateResult;
import com.corvane.tavrinmox.TMOXConnectionDetailsResult;
import com.corvane.tavrinmox.TMOXProjectContextResult;
import com.corvane.tavrinmox.TMOXProjectWorkingDirectoryResult;
import com.corvane.tavrinmox.TMOXRenameResult;
import com.corvane.tavrinmox.TMOXFileStatusResult;
import com.corvane.tavrinmox.TMOXNativeInterface;
import com.corvane.tavrinmox.TMOXSpecVersionResult;
import com.corvane.tavrinmox.TMOXWorkingDirectoryResult;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * A stand-in Java development environment: loads the integration library by
 * path and drives it through TMOXNativeInterface, as an IDE plug-in does.
 * Arguments: the scenario, the library, the dialog closer library (loaded
 * first, so that every dialog the library shows is answered), the working
 * folder. Prints one line per failed check ("FAIL ...") and ends with
 * "DONE" and exit code 0 when every check held.
 */
public final class TMOXJavaHost {
    private static final String RC = "com/corvane/tavrinmox/TMOXCommandResult";
    private static final String FSR = "com/corvane/tavrinmox/TMOXFileStatusResult";
    private static final String SC = "com/corvane/tavrinmox/TMOXFileStatus";
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL " + what);
        }
    }

    private static String describe(TMOXCommandResult r) {
        return r == null ? "null" : "status " + r.m_iCmdStatus + " success " + r.m_fSuccess + " "
            + Arrays.toString(r.m_astrResults);
    }

    private static void expect(TMOXCommandResult r, int status, String what) {
        System.err.println("STEP " + what);
        check(r != null && r.m_iCmdStatus == status && r.m_fSuccess == (status == 0),
              what + ": want " + status + ", got " + describe(r));
    }

    private static int statusOf(String path) {
        TMOXFileStatusResult r = (TMOXFileStatusResult) TMOXNativeInterface.jniZazoFetchFileStatus(
            FSR, 1, new String[] {path}, SC);
        if (r == null || r.m_iCmdStatus != 0 || r.m_afilestatus == null || r.m_afilestatus.length != 1
            || r.m_afilestatus[0] == null) {
            check(false, "status of " + path + ": " + describe(r));
            return 0;
        }
        return r.m_afilestatus[0].getStatus();
    }

    /** Records each text and the thread it arrived on. */
    private static final class Listener implements ITMOXCallbackListener {
        final List<String> texts = new ArrayList<>();
        final List<String> threads = new ArrayList<>();

        @Override
        public void zazoCallback(String text, boolean flag) {
            texts.add(text);
            threads.add(Thread.currentThread().getName());
        }
    }

    private static void uninitialised() {
        // Before initialisation every native answers 71 with the message.
        List<TMOXCommandResult> results = new ArrayList<>();
        results.add((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenConnection(RC));
        results.add((TMOXCommandResult) TMOXNativeInterface.jniZazoCloseProject(RC));
        results.add((TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {"/x"}, false, SC));
        results.add((TMOXCommandResult) TMOXNativeInterface.jniZazoGetAddOptions(RC));
        results.add((TMOXCommandResult) TMOXNativeInterface.jniZazoCommitChanges(RC, 0, new String[0], 0,
                                                                                 new String[0], "", "", SC));
        for (TMOXCommandResult r : results) {
            check(r != null && r.m_iCmdStatus == 71 && !r.m_fSuccess && r.m_astrResults != null
                      && r.m_astrResults.length == 1
                      && r.m_astrResults[0].equals("Tavrin MOX Zazo library plug-in has not been initialized"),
                  "not initialised: " + describe(r));
        }
        check(TMOXNativeInterface.jniZazoOpenConnection("com/corvane/tavrinmox/NoSuchResult") == null,
              "an unknown result class gives null");
        TMOXSpecVersionResult v = (TMOXSpecVersionResult) TMOXNativeInterface.jniZazoGetPackageSpecVersion(
            "com/corvane/tavrinmox/TMOXSpecVersionResult", "com.corvane.tavrinmox.idea");
        check(v != null && "3.0".equals(v.m_strSpecVersion) && v.m_fSuccess, "idea spec version");
        v = (TMOXSpecVersionResult) TMOXNativeInterface.jniZazoGetPackageSpecVersion(
            "com/corvane/tavrinmox/TMOXSpecVersionResult", "COM.CORVANE.TAVRINMOX.IDEA");
        check(v != null && "".equals(v.m_strSpecVersion) && v.m_fSuccess && v.m_iCmdStatus == 0
                  && v.m_astrResults != null && v.m_astrResults[0].equals("Unkown package - COM.CORVANE.TAVRINMOX.IDEA"),
              "unknown package: " + describe(v));
        check(TMOXNativeInterface.jniSetReadOnly("", true) == 0, "jniSetReadOnly");
    }

    private static void commands(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenConnection(RC), 0, "connect");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo", folder.toString()), 0,
               "open project");
        String a = folder.resolve("a.txt").toString();
        String b = folder.resolve("b.txt").toString();

        // Get brings the server's text.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoGet(FSR, 1, new String[] {a}, false, SC), 0, "get");
        check(new String(Files.readAllBytes(Paths.get(a)), StandardCharsets.UTF_8).equals("one\n"), "got a.txt");

        // Check-out: the server records it for this user.
        TMOXFileStatusResult out = (TMOXFileStatusResult) TMOXNativeInterface.jniZazoCheckout(
            FSR, 1, new String[] {a}, false, SC);
        expect(out, 0, "check out");
        check(out != null && out.m_afilestatus != null && out.m_afilestatus.length >= 1
                  && (out.m_afilestatus[0].getStatus() & ITMOXFileStatus.SccStatus_CheckedOutByUser) != 0,
              "check-out status result");
        check((statusOf(a) & ITMOXFileStatus.SccStatus_CheckedOutByUser) != 0, "checked out on the server");

        // Check-in of an edit: no longer checked out.
        Files.write(Paths.get(a), "edited\n".getBytes(StandardCharsets.UTF_8));
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckin(RC, 1, new String[] {a}, "edit", false, SC),
               0, "check in");
        int after = statusOf(a);
        check((after & ITMOXFileStatus.SccStatus_CheckedOut) == 0
                  && (after & ITMOXFileStatus.SccStatus_Controlled) != 0, "checked in: " + after);

        // What the host's own views read of the file: an old version's bytes,
        // the server record, the history (the local copy is version 2) and
        // the annotation (one block, the edit's).
        TMOXFileSourceResult source = (TMOXFileSourceResult) TMOXNativeInterface.jniZazoFetchFileSource(
            "com/corvane/tavrinmox/TMOXFileSourceResult", a, "1");
        expect(source, 0, "file source");
        check(source != null && new String(source.m_abyteSource, StandardCharsets.UTF_8).equals("one\n"),
              "version 1's bytes");
        String stray = folder.getParent().resolve("stray.txt").toString();
        TMOXFileSourceResult straySource = (TMOXFileSourceResult) TMOXNativeInterface.jniZazoFetchFileSource(
            "com/corvane/tavrinmox/TMOXFileSourceResult", stray, "1");
        expect(straySource, 0, "file source outside every working directory");
        check(straySource != null && straySource.m_abyteSource.length == 0, "no bytes outside");
        TMOXFilePropertiesResult props = (TMOXFilePropertiesResult) TMOXNativeInterface.jniZazoFetchFileProperties(
            "com/corvane/tavrinmox/TMOXFilePropertiesResult", a);
        expect(props, 0, "file properties");
        check(props != null && props.m_properties != null && "Demo".equals(props.m_properties.m_strBranch)
                  && "Demo/src".equals(props.m_properties.m_strRepository) && a.equals(props.m_properties.m_strLocal)
                  && "7".equals(props.m_properties.m_strSize) && "2".equals(props.m_properties.m_strLatestVersion),
              "file properties members");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoFetchFileProperties(
                   "com/corvane/tavrinmox/TMOXFilePropertiesResult", stray), 80, "file properties outside");
        TMOXRevisionHistoryResult history = (TMOXRevisionHistoryResult)
            TMOXNativeInterface.jniZazoFetchFileRevisionHistory("com/corvane/tavrinmox/TMOXRevisionHistoryResult", a);
        expect(history, 0, "revision history");
        boolean versions = history != null && history.m_events.length >= 2 && "2".equals(history.m_strLocalVersion);
        if (versions)
            for (int i = 0; i < history.m_events.length; i++) versions &= history.m_events[i] != null;
        check(versions, "revision history members: " + (history == null ? "" : history.m_events.length + " "
                  + history.m_strLocalVersion));
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoFetchFileRevisionHistory(
                   "com/corvane/tavrinmox/TMOXRevisionHistoryResult", stray), 80, "revision history outside");
        TMOXAnnotateResult annotated = (TMOXAnnotateResult) TMOXNativeInterface.jniZazoAnnotate(
            "com/corvane/tavrinmox/TMOXAnnotateResult", a);
        expect(annotated, 0, "annotate");
        check(annotated != null && annotated.m_blocks.size() == 1 && annotated.m_blocks.get(0).revision == 2
                  && annotated.m_blocks.get(0).startLine == 0 && annotated.m_blocks.get(0).endLine == 1
                  && annotated.m_events.containsKey("2"),
              "annotate members: " + (annotated == null ? "" : annotated.m_blocks.size() + " " + annotated.m_events.keySet()));
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoAnnotate("com/corvane/tavrinmox/TMOXAnnotateResult",
                                                                      stray), 80, "annotate outside");

        // Undo check-out.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckout(RC, 1, new String[] {a}, false, ""), 0,
               "check out again");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoUncheckout(RC, 1, new String[] {a}, false, ""), 0,
               "undo check-out");
        check((statusOf(a) & ITMOXFileStatus.SccStatus_CheckedOut) == 0, "undone on the server");

        // Remove: the server no longer holds the file.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoRemoveFiles(RC, 1, new String[] {b}, "gone", false, ""),
               0, "remove");
        check((statusOf(b) & ITMOXFileStatus.SccStatus_Controlled) == 0, "removed on the server");

        // Names beyond ASCII: accents, Japanese, a character outside the basic plane.
        String[] names = {"caf\u00e9 r\u00e9sum\u00e9.txt", "\u65e5\u672c\u8a9e.txt", "clef \ud834\udd1e.txt"};
        String[] paths = new String[names.length];
        for (int i = 0; i < names.length; i++) {
            paths[i] = folder.resolve(names[i]).toString();
            Files.write(Paths.get(paths[i]), ("text " + i + "\n").getBytes(StandardCharsets.UTF_8));
        }
        TMOXFileStatusResult added = (TMOXFileStatusResult) TMOXNativeInterface.jniZazoAdd(
            FSR, paths.length, paths, "na\u00efve \ud834\udd1e", false, SC);
        expect(added, 0, "add named files");
        for (String p : paths) check((statusOf(p) & ITMOXFileStatus.SccStatus_Controlled) != 0, "added " + p);
        if (added != null && added.m_afilestatus != null)
            for (int i = 0; i < paths.length; i++)
                check(added.m_afilestatus[i] != null && added.m_afilestatus[i].getFilename().equals(paths[i]),
                      "status name " + paths[i]);

        // A project transfer: the listener hears the add's texts, on the
        // thread of the hosted application (never the caller's).
        String posted = folder.resolve("posted.txt").toString();
        Files.write(Paths.get(posted), "posted\n".getBytes(StandardCharsets.UTF_8));
        Listener listener = new Listener();
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoPostProject(
                   RC, 1, new String[] {posted}, true, false, false, false, false, "post", listener),
               0, "post project");
        check((statusOf(posted) & ITMOXFileStatus.SccStatus_Controlled) != 0, "posted on the server");
        // A file outside every working directory: its report reaches the listener too.
        Path outside = folder.getParent().resolve("outside.txt");
        Files.write(outside, "outside\n".getBytes(StandardCharsets.UTF_8));
        String outsidePath = outside.toString();
        TMOXCommandResult lost = (TMOXCommandResult) TMOXNativeInterface.jniZazoPostProject(
            RC, 1, new String[] {outsidePath}, true, false, false, false, false, "post", listener);
        check(String.join("\n", listener.texts).contains(outsidePath),
              "the listener heard: " + listener.texts + " of " + describe(lost));
        String caller = Thread.currentThread().getName();
        for (String t : listener.threads) check(!t.equals(caller), "a listener call on the caller's thread");
        System.out.println("THREAD " + host + ": " + (listener.threads.isEmpty() ? "none" : listener.threads.get(0)));
        Listener empty = new Listener();
        TMOXCommandResult none = (TMOXCommandResult) TMOXNativeInterface.jniZazoPostProject(
            RC, 0, new String[0], true, false, false, false, false, "", empty);
        expect(none, 0, "post nothing");
        check(none != null && none.m_astrResults != null && none.m_astrResults.length == 1
                  && none.m_astrResults[0].equals("There are no files to process") && empty.texts.isEmpty(),
              "an empty post: " + describe(none));

        // The connection and the project's place on the server.
        TMOXConnectionDetailsResult details = (TMOXConnectionDetailsResult)
            TMOXNativeInterface.jniZazoFetchConnectionDetails("com/corvane/tavrinmox/TMOXConnectionDetailsResult");
        expect(details, 0, "connection details");
        check(details != null && "127.0.0.1".equals(details.m_strServerAddress) && "ann".equals(details.m_strUsername)
                  && details.m_strServerPort != null && details.m_strServerPort.matches("[0-9]+"),
              "connection details members");
        TMOXProjectContextResult context = (TMOXProjectContextResult) TMOXNativeInterface.jniZazoFetchProjectContext(
            "com/corvane/tavrinmox/TMOXProjectContextResult", folder.toString());
        expect(context, 0, "project context");
        check(context != null && "Demo".equals(context.m_strBranch) && "Demo/src".equals(context.m_strRepository),
              "project context members: " + (context == null ? "" : context.m_strBranch + " " + context.m_strRepository));
        String nowhere = folder.getParent().toString();
        TMOXProjectContextResult outsideContext = (TMOXProjectContextResult) TMOXNativeInterface.jniZazoFetchProjectContext(
            "com/corvane/tavrinmox/TMOXProjectContextResult", nowhere);
        expect(outsideContext, 80, "project context outside every working directory");
        check(outsideContext != null && outsideContext.m_strBranch == null && outsideContext.m_astrResults != null
                  && outsideContext.m_astrResults[0].equals("Unable to determine a repository for " + nowhere
                                                  + " because of missing hidden file."),
              "the resolution message: " + describe(outsideContext));

        // The working directory the server keeps for the folder's repository.
        String WDR = "com/corvane/tavrinmox/TMOXWorkingDirectoryResult";
        TMOXWorkingDirectoryResult dir = (TMOXWorkingDirectoryResult) TMOXNativeInterface.jniZazoFetchWorkingDirectory(
            WDR, folder.toString());
        expect(dir, 0, "working directory");
        check(dir != null && dir.m_fIsKnown && folder.toString().equals(dir.m_strWorkingDir),
              "working directory members: " + (dir == null ? "" : dir.m_fIsKnown + " " + dir.m_strWorkingDir));
        TMOXWorkingDirectoryResult noDir = (TMOXWorkingDirectoryResult) TMOXNativeInterface.jniZazoFetchWorkingDirectory(
            WDR, nowhere);
        expect(noDir, 80, "working directory outside every working directory");
        check(noDir != null && !noDir.m_fIsKnown && noDir.m_strWorkingDir == null && noDir.m_astrResults != null
                  && noDir.m_astrResults[0].equals("Unable to determine a repository for " + nowhere
                                                   + " because of missing hidden file."),
              "working directory resolution message: " + describe(noDir));

        // The repository browser of an import, closed: the choice comes back
        // empty with an unknown project file, the status cancelled.
        TMOXProjectWorkingDirectoryResult chosen = (TMOXProjectWorkingDirectoryResult)
            TMOXNativeInterface.jniZazoGetProjectWorkingDirectory(
                "com/corvane/tavrinmox/TMOXProjectWorkingDirectoryResult", host);
        expect(chosen, 76, "a cancelled repository browser");
        check(chosen != null && "".equals(chosen.workingDirectory) && "".equals(chosen.branch)
                  && "".equals(chosen.mainline) && "".equals(chosen.repository)
                  && chosen.fileStatus == ITMOXFileStatus.SccStatus_Unknown,
              "cancelled browser members");

        // A repository for a new folder of the project: made on the server,
        // the folder gets its metadata file; made again, an Eclipse host
        // hears that it exists, the others take it as done.
        Path made = folder.resolve("made \u00e9");
        Files.createDirectories(made);
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCreateRepository(RC, made.toString(), "new", false), 0,
               "create repository");
        check(Files.exists(made.resolve(".MyMOXServerInfo")), "the new repository's metadata file");
        TMOXWorkingDirectoryResult madeDir = (TMOXWorkingDirectoryResult)
            TMOXNativeInterface.jniZazoFetchWorkingDirectory(WDR, made.toString());
        expect(madeDir, 0, "the new repository on the server");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCreateRepository(RC, made.toString(), "again", false),
               host.toLowerCase().startsWith("eclipse") ? 59 : 0, "create the repository again");
        // Asked for a comment, the dialog closed: nothing is made.
        Path asked = folder.resolve("asked");
        Files.createDirectories(asked);
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCreateRepository(RC, asked.toString(), "", true), 76,
               "a cancelled create repository comment");
        check(!Files.exists(asked.resolve(".MyMOXServerInfo")), "no metadata file for a cancelled repository");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCreateRepository(RC, nowhere, "x", false), 80,
               "create repository outside every working directory");

        // Empty lists where a file is needed.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoHistory(RC, 0, new String[0], SC), 11, "empty history");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoProperties(RC, 0, new String[0]), 11,
               "empty properties");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoDifferences(RC, 0, new String[0], false), 11,
               "empty differences");

        // Rename: the server file takes the new name (the host moves its own
        // file), which comes back as a full path; the get below fetches it.
        TMOXRenameResult renamed = (TMOXRenameResult) TMOXNativeInterface.jniZazoRename(
            "com/corvane/tavrinmox/TMOXRenameResult", a, "renamed \u00e9.txt", "rename", false);
        expect(renamed, 0, "rename");
        String target = folder.resolve("renamed \u00e9.txt").toString();
        check(renamed != null && target.equals(renamed.m_strNewName), "renamed to " + (renamed == null ? "" : renamed.m_strNewName));
        check((statusOf(target) & ITMOXFileStatus.SccStatus_Controlled) != 0, "renamed on the server");

        // The host check-in dialog, cancelled: nothing is checked in.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckin(RC, 1, new String[] {target}, "", true, ""),
               76, "a cancelled check-in dialog");
        // The advanced check-in of a host's own commit window: the dialog's
        // choices come back whatever the dialog's end.
        TMOXCommandResult advanced = (TMOXCommandResult) TMOXNativeInterface.jniZazoShowAdvancedCheckin(
            "com/corvane/tavrinmox/TMOXAdvancedCheckinResult", target, false, "");
        expect(advanced, 0, "advanced check-in");

        // A count past the array is refused as an exception.
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoFetchFileStatus(RC, -1, new String[] {target}, SC), 255,
               "negative count");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 2, new String[] {target}, false, ""), 255,
               "count past the array");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {target}, false, ""), 0,
               "count at the array's length");

        TMOXCommandResult un = (TMOXCommandResult) TMOXNativeInterface.jniZazoUninitialize(RC);
        check(un != null && un.m_fSuccess, "uninitialise");
        TMOXCommandResult late = (TMOXCommandResult) TMOXNativeInterface.jniZazoOpenConnection(RC);
        check(late != null && late.m_iCmdStatus == 71, "after uninitialise: " + describe(late));
    }

    private static void offlineCommit(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        String one = folder.resolve("new one.txt").toString();
        String two = folder.resolve("new \u65b0.txt").toString();
        Files.write(Paths.get(one), "1\n".getBytes(StandardCharsets.UTF_8));
        Files.write(Paths.get(two), "2\n".getBytes(StandardCharsets.UTF_8));
        TMOXCommandResult r = (TMOXCommandResult) TMOXNativeInterface.jniZazoCommitChanges(
            RC, 2, new String[] {one, two}, 0, new String[0], "two new files", "", "");
        check(r != null && r.m_iCmdStatus != 0 && !r.m_fSuccess, "a commit without the server fails: " + describe(r));
        String all = r == null || r.m_astrResults == null ? "" : String.join("\n", r.m_astrResults);
        // The failed connect is the commit's failure: it writes no line of
        // its own about the files it left.
        check(!all.contains("Not added"), "no line of the commit's own: " + all);
        check(Files.exists(Paths.get(one)) && Files.exists(Paths.get(two)), "the new files stay");
    }

    /** A commit of a file the server holds already, with a status class: its result is printed. */
    private static void tracedCommit(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo", folder.toString()), 0,
               "open project");
        String a = folder.resolve("a.txt").toString();
        Files.write(Paths.get(a), "mine\n".getBytes(StandardCharsets.UTF_8));
        TMOXCommandResult r = (TMOXCommandResult) TMOXNativeInterface.jniZazoCommitChanges(
            RC, 1, new String[] {a}, 0, new String[0], "again", "", SC);
        System.out.println("COMMIT " + describe(r));
    }

    /**
     * Two calls that fail inside the library: a file status and a project post, each given a count past its
     * list.
     */
    private static void tracedExceptions(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0,
            "initialise");
        expect(
            (TMOXCommandResult) TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo", folder.toString()),
            0, "open project");
        String a = folder.resolve("a.txt").toString();
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoFetchFileStatus(FSR, 2, new String[] {a}, SC),
            255, "file status past its list");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoPostProject(
                   RC, 2, new String[] {a}, false, false, false, false, false, "post", new Listener()),
            255, "post project past its list");
    }

    // The thread probe of the dialog closer library (host/ThreadProbe.cpp).
    private static native long probeCurrentThread();
    private static native long probeApplicationThread();
    private static native long[] probeTakeSeen();
    private static native long probeContextThread();
    private static final List<String> callLines = new ArrayList<>();

    /** Where the library did the work since the last look, for a call made on the caller thread. */
    private static String where(long caller) {
        long[] seen = probeTakeSeen();
        long application = probeApplicationThread();
        if (seen.length == 0) return "none";
        if (seen.length == 1 && seen[0] == application && application != caller) return "application";
        if (seen.length == 1 && seen[0] == caller) return "caller";
        return "threads " + Arrays.toString(seen) + " (application " + application + ", caller " + caller + ")";
    }

    /** Runs one call on this thread and prints where its work was done. */
    private static void traced(String name, java.util.function.Supplier<Object> call, int status) {
        long caller = probeCurrentThread();
        probeTakeSeen();
        expect((TMOXCommandResult) call.get(), status, name);
        callLines.add("CALL " + name + ": " + where(caller));
    }

    /** Records the native thread of each text and whether its caller still waited in the call. */
    private static final class ThreadListener implements ITMOXCallbackListener {
        volatile boolean inCall = false;
        final List<Long> threads = new ArrayList<>();
        final List<Boolean> callerWaiting = new ArrayList<>();

        @Override
        public void zazoCallback(String text, boolean flag) {
            threads.add(probeCurrentThread());
            callerWaiting.add(inCall);
        }

        String describe(long caller) {
            if (threads.isEmpty()) return "none";
            long application = probeApplicationThread();
            boolean there = true;
            for (long t : threads) there &= t == application && t != caller;
            return (there ? "application" : "threads " + threads + " (application " + application + ")")
                + (callerWaiting.contains(false) ? ", caller returned" : ", caller waiting");
        }
    }

    /** A transfer with a listener on this thread; a status below 0 is not checked. */
    private static void transfer(String name, int status, java.util.function.Function<ThreadListener, Object> call) {
        long caller = probeCurrentThread();
        ThreadListener listener = new ThreadListener();
        listener.inCall = true;
        TMOXCommandResult r = (TMOXCommandResult) call.apply(listener);
        listener.inCall = false;
        if (status >= 0) expect(r, status, name);
        probeTakeSeen();
        callLines.add("CALLBACKS " + name + ": " + listener.describe(caller));
    }

    /**
     * The threads of a host's calls: initialisation on the main thread, the
     * commands and a transfer with a listener on a second Java thread,
     * another transfer on the main thread, then two threads at once, each
     * asking about its own file.
     */
    private static void threads(String host, Path folder) throws Exception {
        // An initialisation sends its new context no event: where it ran is
        // where the context lives, seen at the context's first event.
        long main = probeCurrentThread();
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        String a = folder.resolve("a.txt").toString();
        String outside = folder.getParent().resolve("outside.txt").toString();
        Files.write(Paths.get(outside), "outside\n".getBytes(StandardCharsets.UTF_8));
        Throwable[] failed = new Throwable[1];
        Thread worker = new Thread(() -> {
            try {
                traced("connect", () -> TMOXNativeInterface.jniZazoOpenConnection(RC), 0);
                traced("open project", () -> TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo",
                                                                                    folder.toString()), 0);
                traced("get", () -> TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {a}, false, ""), 0);
                traced("get with its dialog", () -> TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {a}, true, ""),
                       76);
                traced("check out", () -> TMOXNativeInterface.jniZazoCheckout(RC, 1, new String[] {a}, false, ""), 0);
                traced("undo check-out",
                       () -> TMOXNativeInterface.jniZazoUncheckout(RC, 1, new String[] {a}, false, ""), 0);
                traced("file status", () -> TMOXNativeInterface.jniZazoFetchFileStatus(FSR, 1, new String[] {a}, SC),
                       0);
                traced("file source", () -> TMOXNativeInterface.jniZazoFetchFileSource(
                                              "com/corvane/tavrinmox/TMOXFileSourceResult", a, "1"), 0);
                // A file outside every working directory: its report is a text for the listener.
                transfer("post project", -1, l -> TMOXNativeInterface.jniZazoPostProject(
                                                     RC, 1, new String[] {outside}, true, false, false, false, false,
                                                     "post", l));
            } catch (Throwable t) {
                failed[0] = t;
            }
        }, "host worker");
        worker.start();
        worker.join();
        check(failed[0] == null, "the worker thread: " + failed[0]);
        transfer("post project from the main thread", -1, l -> TMOXNativeInterface.jniZazoPostProject(
                                                              RC, 1, new String[] {outside}, true, false, false,
                                                              false, false, "post", l));
        long context = probeContextThread();
        long application = probeApplicationThread();
        callLines.add(0, "CALL initialise: " + (context == application && context != main ? "application"
                                                : context == main ? "caller" : "thread " + context));
        for (String line : callLines) System.out.println(line);

        // Two threads at once: each result is the one its own call asked for.
        String[] files = {a, folder.resolve("nowhere.txt").toString()};
        boolean[] controlled = {true, false};
        int[] wrong = new int[2];
        Thread[] callers = new Thread[2];
        for (int t = 0; t < 2; t++) {
            final int mine = t;
            callers[t] = new Thread(() -> {
                for (int i = 0; i < 20; i++) {
                    TMOXFileStatusResult r = (TMOXFileStatusResult) TMOXNativeInterface.jniZazoFetchFileStatus(
                        FSR, 1, new String[] {files[mine]}, SC);
                    boolean ok = r != null && r.m_iCmdStatus == 0 && r.m_afilestatus != null
                        && r.m_afilestatus.length == 1 && files[mine].equals(r.m_afilestatus[0].getFilename())
                        && ((r.m_afilestatus[0].getStatus() & ITMOXFileStatus.SccStatus_Controlled) != 0)
                               == controlled[mine];
                    if (!ok) wrong[mine]++;
                }
            }, "host caller " + t);
            callers[t].start();
        }
        for (Thread c : callers) c.join();
        check(wrong[0] == 0 && wrong[1] == 0, "results of two threads at once: " + wrong[0] + " " + wrong[1] + " wrong");
        check(((TMOXCommandResult) TMOXNativeInterface.jniZazoUninitialize(RC)).m_fSuccess, "uninitialise");
    }

    /**
     * The host's own views of a file while the server is gone: each answers
     * the failed connect (the login dialog closed), and hands back nothing
     * of the file.
     */
    private static void offlineViews(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        String a = folder.resolve("a.txt").toString();
        TMOXWorkingDirectoryResult dir = (TMOXWorkingDirectoryResult) TMOXNativeInterface.jniZazoFetchWorkingDirectory(
            "com/corvane/tavrinmox/TMOXWorkingDirectoryResult", folder.toString());
        List<String> lines = new ArrayList<>();
        lines.add("working directory " + describe(dir) + " known " + (dir != null && dir.m_fIsKnown) + " "
                  + (dir == null ? "" : dir.m_strWorkingDir));
        TMOXFileSourceResult source = (TMOXFileSourceResult) TMOXNativeInterface.jniZazoFetchFileSource(
            "com/corvane/tavrinmox/TMOXFileSourceResult", a, "1");
        lines.add("file source " + describe(source) + " bytes " + (source == null ? -1 : source.m_abyteSource.length));
        TMOXFilePropertiesResult props = (TMOXFilePropertiesResult) TMOXNativeInterface.jniZazoFetchFileProperties(
            "com/corvane/tavrinmox/TMOXFilePropertiesResult", a);
        lines.add("file properties " + describe(props) + " " + (props == null ? "" : props.m_properties));
        TMOXRevisionHistoryResult history = (TMOXRevisionHistoryResult)
            TMOXNativeInterface.jniZazoFetchFileRevisionHistory("com/corvane/tavrinmox/TMOXRevisionHistoryResult", a);
        lines.add("revision history " + describe(history) + " events "
                  + (history == null || history.m_events == null ? "none" : history.m_events.length));
        TMOXAnnotateResult annotated = (TMOXAnnotateResult) TMOXNativeInterface.jniZazoAnnotate(
            "com/corvane/tavrinmox/TMOXAnnotateResult", a);
        lines.add("annotate " + describe(annotated) + " blocks "
                  + (annotated == null || annotated.m_blocks == null ? "none" : annotated.m_blocks.size()));
        for (String line : lines) System.out.println("OFFLINE " + line);
    }

    /** Whether a result's texts hold the text (null results hold none). */
    private static boolean tells(TMOXCommandResult r, String text) {
        if (r == null || r.m_astrResults == null) return false;
        for (String line : r.m_astrResults)
            if (line != null && line.contains(text)) return true;
        return false;
    }

    /**
     * Natives whose operations the server refuses, each refusal with its own
     * text: each result tells its own call's refusal and no earlier one, and
     * a later call that succeeds tells no failure at all.
     */
    private static void refusals(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo", folder.toString()), 0,
               "open project");
        String a = folder.resolve("a.txt").toString();
        String b = folder.resolve("b.txt").toString();
        String archived = "Archived offline.", held = "The build holds it.";

        TMOXCommandResult got = (TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {a}, false, "");
        check(got != null && got.m_iCmdStatus != 0 && !got.m_fSuccess, "refused get: " + describe(got));
        check(tells(got, archived), "the refused get tells its own text: " + describe(got));

        TMOXCommandResult fine = (TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {b}, false, "");
        expect(fine, 0, "get after the refusal");
        check(!tells(fine, archived), "no failure after the refusal: " + describe(fine));

        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckout(RC, 1, new String[] {b}, false, ""), 0,
               "check out");
        TMOXCommandResult undo = (TMOXCommandResult) TMOXNativeInterface.jniZazoUncheckout(
            RC, 1, new String[] {b}, false, "");
        check(undo != null && undo.m_iCmdStatus != 0 && !undo.m_fSuccess, "refused undo: " + describe(undo));
        check(tells(undo, held) && !tells(undo, archived), "the refused undo tells its own text: " + describe(undo));

        TMOXCommandResult after = (TMOXCommandResult) TMOXNativeInterface.jniZazoGet(RC, 1, new String[] {b}, false,
                                                                                   "");
        expect(after, 0, "get after the refused undo");
        check(!tells(after, held) && !tells(after, archived), "no failure after the refused undo: " + describe(after));
        check(((TMOXCommandResult) TMOXNativeInterface.jniZazoUninitialize(RC)).m_fSuccess, "uninitialise");
    }

    /** One version's bytes larger than the host's memory can hold. */
    private static void bigSource(String host, Path folder) throws Exception {
        expect((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        String big = folder.resolve("big.bin").toString();
        TMOXFileSourceResult source = (TMOXFileSourceResult) TMOXNativeInterface.jniZazoFetchFileSource(
            "com/corvane/tavrinmox/TMOXFileSourceResult", big, "1");
        System.out.println("BIG " + describe(source) + " bytes " + (source == null ? -1 : source.m_abyteSource.length));
    }

    public static void main(String[] args) throws Exception {
        String scenario = args[0];
        System.load(args[2]);
        System.load(args[1]);
        Path folder = Paths.get(args[3]);
        String host = args.length > 4 ? args[4] : "IntelliJ IDEA";
        switch (scenario) {
            case "uninitialised": uninitialised(); break;
            case "commands": commands(host, folder); break;
            case "offline-commit": offlineCommit(host, folder); break;
            case "threads": threads(host, folder); break;
            case "offline-views": offlineViews(host, folder); break;
            case "big-source": bigSource(host, folder); break;
            case "refusals": refusals(host, folder); break;
            case "traced-commit": tracedCommit(host, folder); break;
            case "traced-exceptions":
                tracedExceptions(host, folder);
                break;
            default: check(false, "unknown scenario " + scenario);
        }
        System.out.println(failures == 0 ? "DONE" : "FAILED " + failures);
        System.out.flush();
        Runtime.getRuntime().halt(failures == 0 ? 0 : 1);
    }
}
