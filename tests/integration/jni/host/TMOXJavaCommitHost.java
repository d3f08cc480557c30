import com.corvane.tavrinmox.ITMOXFileStatus;
import com.corvane.tavrinmox.TMOXAdvancedCheckinResult;
import com.corvane.tavrinmox.TMOXCommandResult;
import com.corvane.tavrinmox.TMOXFileStatusResult;
import com.corvane.tavrinmox.TMOXNativeInterface;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;

/**
 * A stand-in Java development environment's commit window: commits change
 * sets (adds and check-ins in one step) and asks for check-in options, with
 * the dialogs the library shows answered by the dialog driver from its
 * script. Arguments: the scenario, the library, the driver starter library
 * (loaded first), the working folder, the host name. Prints "FAIL ..." per
 * failed check and ends with "DONE" and exit code 0 when every check held.
 */
public final class TMOXJavaCommitHost {
    private static final String RC = "com/corvane/tavrinmox/TMOXCommandResult";
    private static final String FSR = "com/corvane/tavrinmox/TMOXFileStatusResult";
    private static final String SC = "com/corvane/tavrinmox/TMOXFileStatus";
    private static final String ACR = "com/corvane/tavrinmox/TMOXAdvancedCheckinResult";
    // The advanced option text: prompt to link, update label, skip merge,
    // update if unchanged, make writable, overwrite if removed, change state,
    // use a changelist, view pending changelists, local file (1: get), label.
    private static final String PLAIN = "0;0;0;0;0;0;0;0;0;1;;";
    private static final String LINK = "1;0;0;0;0;0;0;0;0;1;;";
    private static final String VIEW_PENDING = "0;0;0;0;0;0;0;0;1;1;;";
    private static int failures = 0;

    /** The modal steps of the driver's script not used yet. */
    private static native int driverStepsLeft();

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL " + what);
        }
    }

    private static String text(TMOXCommandResult r) {
        return r == null ? "null" : "status " + r.m_iCmdStatus + " success " + r.m_fSuccess + " "
            + Arrays.toString(r.m_astrResults);
    }

    private static String lines(TMOXCommandResult r) {
        return r == null || r.m_astrResults == null ? "" : String.join("\n", r.m_astrResults);
    }

    private static void want(TMOXCommandResult r, int status, String what) {
        System.err.println("STEP " + what);
        check(r != null && r.m_iCmdStatus == status && r.m_fSuccess == (status == 0),
              what + ": want " + status + ", got " + text(r));
    }

    private static int serverStatus(String path) {
        TMOXFileStatusResult r = (TMOXFileStatusResult) TMOXNativeInterface.jniZazoFetchFileStatus(
            FSR, 1, new String[] {path}, SC);
        if (r == null || r.m_iCmdStatus != 0 || r.m_afilestatus == null || r.m_afilestatus.length != 1
            || r.m_afilestatus[0] == null) {
            check(false, "status of " + path + ": " + text(r));
            return 0;
        }
        return r.m_afilestatus[0].getStatus();
    }

    private static boolean controlled(String path) {
        return (serverStatus(path) & ITMOXFileStatus.SccStatus_Controlled) != 0;
    }

    private static boolean checkedOutByMe(String path) {
        return (serverStatus(path) & ITMOXFileStatus.SccStatus_CheckedOutByUser) != 0;
    }

    private static void write(String path, String contents) throws Exception {
        Files.write(Paths.get(path), contents.getBytes(StandardCharsets.UTF_8));
    }

    private static String read(String path) throws Exception {
        return new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
    }

    private static void open(String host, Path folder) {
        want((TMOXCommandResult) TMOXNativeInterface.jniZazoInitialize(RC, host, false, false), 0, "initialise");
        want((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenConnection(RC), 0, "connect");
        want((TMOXCommandResult) TMOXNativeInterface.jniZazoOpenProject(RC, host, "Demo", folder.toString()), 0,
             "open project");
    }

    /** a.txt checked out and edited. */
    private static String editedA(Path folder) throws Exception {
        String a = folder.resolve("a.txt").toString();
        want((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckout(RC, 1, new String[] {a}, false, ""), 0,
             "check out a.txt");
        write(a, "edited a\n");
        return a;
    }

    private static TMOXCommandResult commit(String[] adds, String[] checkins, String options) {
        return (TMOXCommandResult) TMOXNativeInterface.jniZazoCommitChanges(
            RC, adds.length, adds, checkins.length, checkins, "the commit", options, "");
    }

    // Three new files added, one of them in a new folder (whose repository
    // the commit makes), and an edited one checked in: each on the server,
    // the check-in's new version told to the host.
    private static void commitChanges(Path folder) throws Exception {
        String a = editedA(folder);
        String one = folder.resolve("new one.txt").toString();
        String two = folder.resolve("new \u4e8c.txt").toString();
        Files.createDirectories(folder.resolve("lib"));
        String three = folder.resolve("lib").resolve("three.txt").toString();
        write(one, "1\n");
        write(two, "2\n");
        write(three, "3\n");
        TMOXCommandResult r = commit(new String[] {one, two, three}, new String[] {a}, PLAIN);
        want(r, 0, "commit");
        check(lines(r).contains("New Version=2"), "the new version is told: " + lines(r));
        check(controlled(one) && controlled(two), "both new files are on the server");
        check(controlled(three), "the file of the new folder is on the server: " + lines(r));
        check(controlled(a) && !checkedOutByMe(a), "a.txt is checked in");
        // Nothing to commit: nothing asked, nothing said.
        TMOXCommandResult none = commit(new String[0], new String[0], PLAIN);
        want(none, 0, "an empty commit");
        check(lines(none).isEmpty(), "an empty commit says nothing: " + lines(none));
    }

    // The user links the commit to a defect before it runs.
    private static void commitWithLink(Path folder) throws Exception {
        String a = editedA(folder);
        String one = folder.resolve("new one.txt").toString();
        write(one, "1\n");
        want(commit(new String[] {one}, new String[] {a}, LINK), 0, "a linked commit");
        check(controlled(one), "the new file is on the server");
        check(controlled(a) && !checkedOutByMe(a), "a.txt is checked in");
    }

    // The attach dialog ended with "Cancel Check In": nothing happens.
    private static void cancelledCommit(Path folder) throws Exception {
        String a = editedA(folder);
        String one = folder.resolve("new one.txt").toString();
        write(one, "1\n");
        want(commit(new String[] {one}, new String[] {a}, LINK), 76, "a cancelled commit");
        check(!controlled(one), "the new file is not added");
        check(checkedOutByMe(a), "a.txt stays checked out");
        check(read(a).equals("edited a\n") && read(one).equals("1\n"), "the local work stays");
    }

    // The server refuses the check-in of b.txt: it is reported and the
    // commit fails, the rest of the commit goes through, b.txt's edit stays,
    // and no changelists are shown.
    private static void refusedFile(Path folder) throws Exception {
        String a = editedA(folder);
        String b = folder.resolve("b.txt").toString();
        want((TMOXCommandResult) TMOXNativeInterface.jniZazoCheckout(RC, 1, new String[] {b}, false, ""), 0,
             "check out b.txt");
        write(b, "edited b\n");
        String one = folder.resolve("new one.txt").toString();
        write(one, "1\n");
        TMOXCommandResult r = commit(new String[] {one}, new String[] {a, b}, VIEW_PENDING);
        System.err.println("refused: " + text(r));
        check(r != null && r.m_iCmdStatus != 0 && !r.m_fSuccess, "a commit with a refused file fails: " + text(r));
        check(lines(r).contains("Demo/src/b.txt"), "the refused file is named: " + lines(r));
        check(!lines(r).contains("Demo/src/a.txt"), "a.txt is not reported: " + lines(r));
        check(controlled(one), "the new file is on the server");
        check(controlled(a) && !checkedOutByMe(a), "a.txt is checked in");
        check(checkedOutByMe(b), "b.txt stays checked out");
        check(read(b).equals("edited b\n"), "the edit of b.txt stays");
        check(driverStepsLeft() == 1, "no changelists after a failed commit");
    }

    // The server refuses the add of the last of the new files (one alone,
    // or the second of two) as one that exists: its question comes above
    // the add's progress dialog, and Skip passes the file over. The files
    // before it are added, the refused one is named and stays as it was.
    private static void refusedAdd(Path folder, boolean alone) throws Exception {
        String one = folder.resolve("new one.txt").toString();
        String two = folder.resolve("new two.txt").toString();
        write(one, "1\n");
        write(two, "2\n");
        String[] adds = alone ? new String[] {two} : new String[] {one, two};
        TMOXCommandResult r = commit(adds, new String[0], PLAIN);
        System.err.println("refused add: " + text(r));
        want(r, 0, "a commit with a skipped add");
        check(driverStepsLeft() == 0, "the question was answered");
        check(lines(r).equals("Error on Add with file \"" + two + "\": Fault switch: error reply for "
                              + (alone ? "request" : "member") + " type 1556."),
              "only the refused file is named: " + lines(r));
        check(alone || controlled(one), "the first file is on the server");
        check(!controlled(two), "the refused file is not added");
        check(read(two).equals("2\n"), "the refused file stays");
    }

    // A file another user holds is skipped: reported, and the commit goes on.
    private static void skippedFile(Path folder) throws Exception {
        String a = editedA(folder);
        String b = folder.resolve("b.txt").toString();
        write(b, "edited b\n");
        TMOXCommandResult r = commit(new String[0], new String[] {a, b}, PLAIN);
        want(r, 0, "a commit with a skipped file");
        check(lines(r).contains("Error on Check In with file \"Demo/src/b.txt\": File skipped."),
              "the skipped file is named: " + lines(r));
        check(controlled(a) && !checkedOutByMe(a), "a.txt is checked in");
        check(read(b).equals("edited b\n"), "the edit of b.txt stays");
    }

    // A commit that goes through shows the pending changelists when asked.
    private static void pendingChangelists(Path folder) throws Exception {
        String one = folder.resolve("new one.txt").toString();
        write(one, "1\n");
        want(commit(new String[] {one}, new String[0], VIEW_PENDING), 0, "a commit showing changelists");
        check(controlled(one), "the new file is on the server");
        check(driverStepsLeft() == 0, "the changelists were shown");
    }

    // The check-in dialog of the host's commit window, shown with the
    // server's files of the repository, answers the listing's status; a
    // repository the server does not hold still shows the dialog.
    private static void advancedCheckin(Path folder) throws Exception {
        String a = folder.resolve("a.txt").toString();
        TMOXAdvancedCheckinResult r = (TMOXAdvancedCheckinResult) TMOXNativeInterface.jniZazoShowAdvancedCheckin(
            ACR, a, false, "");
        want(r, 0, "advanced check-in");
        String gone = folder.resolve("gone").resolve("x.txt").toString();
        write(gone, "x\n");
        TMOXAdvancedCheckinResult missing = (TMOXAdvancedCheckinResult)
            TMOXNativeInterface.jniZazoShowAdvancedCheckin(ACR, gone, false, "");
        System.err.println("missing repository: " + text(missing));
        check(missing != null && missing.m_iCmdStatus != 0 && !missing.m_fSuccess,
              "a listing the server refuses: " + text(missing));
        check(driverStepsLeft() == 0, "both dialogs were shown");
    }

    public static void main(String[] args) throws Exception {
        String scenario = args[0];
        System.load(args[2]);
        System.load(args[1]);
        Path folder = Paths.get(args[3]);
        String host = args.length > 4 ? args[4] : "IntelliJ IDEA";
        open(host, folder);
        switch (scenario) {
            case "commit": commitChanges(folder); break;
            case "link": commitWithLink(folder); break;
            case "cancel": cancelledCommit(folder); break;
            case "refused": refusedFile(folder); break;
            case "skipped": skippedFile(folder); break;
            case "refusedAdd": refusedAdd(folder, false); break;
            case "refusedSoleAdd": refusedAdd(folder, true); break;
            case "changelists": pendingChangelists(folder); break;
            case "advanced": advancedCheckin(folder); break;
            default: check(false, "unknown scenario " + scenario);
        }
        System.out.println(failures == 0 ? "DONE" : "FAILED " + failures);
        System.out.flush();
        Runtime.getRuntime().halt(failures == 0 ? 0 : 1);
    }
}
