import com.corvane.tavrinmox.api.TMOXAPI;
import com.corvane.tavrinmox.api.TMOXAddOptions;
import com.corvane.tavrinmox.api.TMOXBranch;
import com.corvane.tavrinmox.api.TMOXBranchPropertiesResult;
import com.corvane.tavrinmox.api.TMOXCustomField;
import com.corvane.tavrinmox.api.TMOXGetCustomFieldsResult;
import com.corvane.tavrinmox.api.TMOXGetStatesResult;
import com.corvane.tavrinmox.api.TMOXState;
import com.corvane.tavrinmox.api.TMOXChangelist;
import com.corvane.tavrinmox.api.TMOXFileHistoryItem;
import com.corvane.tavrinmox.api.TMOXFileHistoryResult;
import com.corvane.tavrinmox.api.TMOXGetChangelistsResult;
import com.corvane.tavrinmox.api.TMOXGetLabelsResult;
import com.corvane.tavrinmox.api.TMOXLabel;
import com.corvane.tavrinmox.api.TMOXCheckinOptions;
import com.corvane.tavrinmox.api.TMOXCheckoutOptions;
import com.corvane.tavrinmox.api.TMOXCreateChangelistResult;
import com.corvane.tavrinmox.api.TMOXFileCheckoutInfoResult;
import com.corvane.tavrinmox.api.TMOXFilePropertiesResult;
import com.corvane.tavrinmox.api.TMOXFileShareInfoResult;
import com.corvane.tavrinmox.api.TMOXRepoPropertiesResult;
import com.corvane.tavrinmox.api.TMOXFile;
import com.corvane.tavrinmox.api.TMOXGetBranchesResult;
import com.corvane.tavrinmox.api.TMOXGetMainlinesResult;
import com.corvane.tavrinmox.api.TMOXRepo;
import com.corvane.tavrinmox.api.TMOXRepoListResult;
import com.corvane.tavrinmox.api.TMOXSearchFileResult;
import com.corvane.tavrinmox.api.TMOXUndoCheckoutOptions;
import com.corvane.tavrinmox.api.TMOXConnectOptions;
import com.corvane.tavrinmox.api.TMOXContext;
import com.corvane.tavrinmox.api.TMOXGetFileResult;
import com.corvane.tavrinmox.api.TMOXListRootRepoResult;
import com.corvane.tavrinmox.api.TMOXResult;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Date;
import java.util.List;
import java.util.Objects;
import java.util.function.Supplier;

/**
 * The Java interface of libtmoxapi against the devserver ($TMOX_DEVSERVER).
 * Prints one line per failed check and "N passed, N failed" at the end.
 */
public final class TMOXAPIJavaTest {
    private static int passed;
    private static int failed;
    private static int port;
    // Past the JNI's default local-reference capacity of 16 per call.
    private static final int MANY = 120;

    private static void check(boolean ok, String what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(Objects.equals(expected, actual), what + ": expected <" + expected + "> got <" + actual + ">");
    }

    private static Process startServer(Path work) throws Exception {
        String program = System.getenv("TMOX_DEVSERVER");
        if (program == null || program.isEmpty()) throw new IllegalStateException("TMOX_DEVSERVER is not set");
        List<String> args = new ArrayList<>(List.of(program, "--port", "0", "--user", "ann:pw", "--user", "bob:pw",
                "--line", "mainline Demo",
                "--line", "file Demo/a.txt text 1 0 one\\n",
                "--line", "file Demo/b.txt text 1 0 bee\\n",
                "--line", "file Demo/held.txt text 1 1700000000 held\\n",
                "--line", "file Demo/src/b.c text 1 0 b\\n",
                "--line", "file Demo/src/c.c text 1 0 c\\n",
                "--line", "remove Demo/src/c.c",
                "--line", "repo Demo/src/sub",
                "--line", "checkout bob Demo Demo/held.txt exclusive /tmp/bobwork",
                "--line", "branch Dev Demo",
                "--line", "workdir ann Demo Demo " + work,
                "--line", "file Demo/ops/h.log text 1 1600000000 1\\n",
                "--line", "file Demo/ops/h.log text 2 1650000000 2\\n",
                "--line", "file Demo/ops/h.log text 3 1700000000 3\\n",
                "--line", "file Demo/ops/m.dat text 1 0 m\\n",
                "--line", "file Demo/ops/s.dat text 1 0 s\\n",
                "--line", "file Demo/ops/lib/l.dat text 1 0 l\\n",
                "--line", "repo Demo/ops/dest",
                "--line", "repo Demo/ops/far",
                "--line", "file Demo/pr/p.dat text 1 1000 main\\n",
                "--line", "file Demo/pr/q.dat text 1 1000 q\\n",
                "--line", "file Demo/pr/r.dat text 1 1000 r\\n",
                "--line", "branchfile Dev Demo/pr/p.dat dev\\n",
                "--line", "branchfile Dev Demo/pr/q.dat devq\\n",
                "--line", "branchfile Dev Demo/pr/r.dat devr\\n",
                "--line", "checkout bob Demo Demo/pr/r.dat exclusive /tmp/bob",
                "--line", "customfield 1 1 3 NOTES Notes",
                "--line", "customfield 2 2 1 EST Estimate",
                "--line", "customfield 3 3 2 COST Cost",
                "--line", "customfield 6 6 4 DUE Due",
                "--line", "customfield 8 7 5 DONE Done",
                "--line", "customfield 9 1 0 OLD Old deleted"));
        for (int v = 1; v <= MANY; ++v) {
            args.add("--line");
            args.add("file Demo/ops/big.log text " + v + " " + (1600000000 + v) + " " + v + "\\n");
        }
        Path states = work.resolve("states.txt");
        Files.writeString(states, "state 1 - New\nstate 2 deleted Old\nstate 3 - Done\ndescription 3 All finished\n");
        ProcessBuilder builder = new ProcessBuilder(args);
        builder.environment().put("TMOX_DEVSERVER_STATES", states.toString());
        builder.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process server = builder.start();
        BufferedReader out = new BufferedReader(new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8));
        String line = out.readLine();
        if (line == null || !line.startsWith("port ")) {
            server.destroy();
            throw new IllegalStateException("no port line from the devserver: " + line);
        }
        port = Integer.parseInt(line.substring(5).trim());
        return server;
    }

    // Calls without a context object, and the texts of the codes.
    private static void nullContextAndLastError() {
        checkEquals(-101, TMOXAPI.connect("127.0.0.1", port, "ann", "pw", null).result, "connect, null context");
        TMOXGetFileResult got = TMOXAPI.getFile(null, "Demo", "a.txt", "/tmp", TMOXAPI.eTimestampType.CURRENT, 5, false);
        checkEquals(-101, got.result, "getFile, null context");
        checkEquals(0, got.version, "getFile, null context: version");
        checkEquals(-101, TMOXAPI.listRootRepo(null).result, "listRootRepo, null context");
        checkEquals(-100, TMOXAPI.connectExt(null, new TMOXContext()).result, "connectExt, null options");
        TMOXAPI.disconnect(null);
        checkEquals(null, TMOXAPI.getLastError(0), "getLastError(0) without a detail");
        checkEquals("Context not intialized.", TMOXAPI.getLastError(-101), "getLastError(-101)");
    }

    // The connect guards: the port at its limits and just past them.
    private static void connectGuards() {
        Object[][] rows = {
            {"127.0.0.1", 0, "ann", -100, "Invalid parameter. : [Invalid port.]"},
            {"127.0.0.1", 65536, "ann", -100, "Invalid parameter. : [Invalid port.]"},
            {"", port, "ann", -100, "Invalid parameter. : [Invalid hostname.]"},
            {"127.0.0.1", port, "", -100, "Invalid parameter. : [Invalid username.]"},
            {null, port, "ann", -100, "Invalid parameter. : [Invalid hostname.]"},
        };
        for (Object[] row : rows) {
            TMOXContext context = new TMOXContext("Demo", null);
            TMOXResult r = TMOXAPI.connect((String) row[0], (Integer) row[1], (String) row[2], "pw", context);
            String what = "connect " + row[0] + ":" + row[1] + " as " + row[2];
            checkEquals(row[3], r.result, what);
            checkEquals(row[4], TMOXAPI.getLastError(r.result), what + ": text");
            checkEquals(0, context.cookie, what + ": cookie");
            checkEquals("Demo", context.Mainline, what + ": mainline");
        }
        TMOXContext context = new TMOXContext();
        checkEquals(-100, TMOXAPI.connectExt(new TMOXConnectOptions(), context).result, "connectExt, empty options");
    }

    // Names beyond ASCII: outside the basic plane, accented, and with U+0000,
    // written back to the context exactly as given.
    private static void namesRoundTrip(int cookie) {
        String[] names = {"D\u00e9mo", "\ud83d\ude00 smile", "\u65e5\u672c", "A\u0000B", ""};
        for (String name : names) {
            TMOXContext context = new TMOXContext(name, name);
            context.cookie = cookie;
            TMOXListRootRepoResult r = TMOXAPI.listRootRepo(context);
            check(r.result != 0, "listRootRepo of unknown mainline " + name + " fails");
            checkEquals(name, context.Mainline, "mainline written back");
            checkEquals(name, context.Branch, "branch written back");
            checkEquals(cookie, context.cookie, "cookie written back");
        }
        // The server's answer carries the UTF-8 of a name outside the basic
        // plane back as the same characters.
        TMOXContext context = new TMOXContext("Demo", "Dev");
        context.cookie = cookie;
        TMOXListRootRepoResult r = TMOXAPI.listRootRepo(context);
        checkEquals(0, r.result, "listRootRepo of Dev");
        checkEquals("Demo", r.rootRepo, "root repository of Dev");
        TMOXGetFileResult got = TMOXAPI.getFile(context, "Demo", "\ud83d\ude00.txt", "/tmp", TMOXAPI.eTimestampType.CURRENT, 0, false);
        check(got.result != 0, "getFile of a missing file fails");
        String text = TMOXAPI.getLastError(got.result);
        check(text != null && text.contains("\ud83d\ude00.txt"), "the detail names the file: " + text);
    }

    private static void getFile(TMOXContext context, Path work) throws Exception {
        TMOXGetFileResult got = TMOXAPI.getFile(context, "Demo", "a.txt", work.toString(),
                                                TMOXAPI.eTimestampType.CURRENT, 0, false);
        checkEquals(0, got.result, "getFile a.txt: " + TMOXAPI.getLastError(got.result));
        checkEquals(1, got.version, "getFile a.txt: version");
        checkEquals("one\n", Files.readString(work.resolve("a.txt")), "getFile a.txt: content");
        checkEquals("Demo", context.Mainline, "getFile: mainline kept");
        // Every timestamp type crosses as its ordinal.
        for (TMOXAPI.eTimestampType type : TMOXAPI.eTimestampType.values()) {
            got = TMOXAPI.getFile(context, "Demo", "b.txt", work.toString(), type, 0, false);
            checkEquals(0, got.result, "getFile b.txt with " + type);
        }
        // A null timestamp type is refused before the call.
        got = TMOXAPI.getFile(context, "Demo", "a.txt", work.toString(), null, 5, false);
        checkEquals(-100, got.result, "getFile, null timestamp type");
        checkEquals(0, got.version, "getFile, null timestamp type: version");
        checkEquals("Demo", context.Mainline, "getFile, null timestamp type: mainline kept");
        // A stale cookie.
        TMOXContext stale = new TMOXContext("Demo", null);
        stale.cookie = context.cookie + 1;
        checkEquals(-104, TMOXAPI.getFile(stale, "Demo", "a.txt", work.toString(), TMOXAPI.eTimestampType.CURRENT, 0, false).result,
                    "getFile, stale cookie");
    }

    // Threads each with their own context copy: every get succeeds.
    private static void concurrentThreads(int cookie, Path work) throws Exception {
        final int threads = 6;
        final int rounds = 5;
        int[] codes = new int[threads * rounds];
        List<Thread> list = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int index = t;
            Thread thread = new Thread(() -> {
                Path folder = work.resolve("t" + index);
                folder.toFile().mkdirs();
                for (int i = 0; i < rounds; ++i) {
                    TMOXContext context = new TMOXContext("Demo", "Demo");
                    context.cookie = cookie;
                    codes[index * rounds + i] = TMOXAPI.getFile(context, "Demo", "b.txt", folder.toString(),
                                                                TMOXAPI.eTimestampType.CURRENT, 0, false).result;
                }
            });
            list.add(thread);
            thread.start();
        }
        for (Thread thread : list) thread.join();
        int ok = 0;
        for (int code : codes) if (code == 0) ++ok;
        checkEquals(threads * rounds, ok, "concurrent gets that succeeded");
    }

    private static TMOXContext at(int cookie, String mainline, String branch) {
        TMOXContext context = new TMOXContext(mainline, branch);
        context.cookie = cookie;
        return context;
    }

    // Check out, change and check in, undo a check-out, and a changelist
    // that takes a check-in; the options objects cross field by field.
    private static void checkoutAndCheckin(int cookie, Path work) throws Exception {
        TMOXContext context = at(cookie, "Demo", "Demo");
        String dir = work.toString();
        TMOXCheckoutOptions exclusive = new TMOXCheckoutOptions();
        exclusive.bExclusive = true;
        checkEquals(0, TMOXAPI.checkout(context, "Demo", "a.txt", dir, "for the test", exclusive, 0).result,
                    "checkout a.txt");
        checkEquals(52, TMOXAPI.checkout(context, "Demo", "a.txt", dir, "", exclusive, 0).result,
                    "checkout a.txt again");
        Files.writeString(work.resolve("a.txt"), "two\n");
        TMOXCheckinOptions keep = new TMOXCheckinOptions();
        TMOXResult r = TMOXAPI.checkin(context, "Demo", dir + "/a.txt", "changed", keep, 0);
        checkEquals(0, r.result, "checkin a.txt: " + TMOXAPI.getLastError(r.result));
        Path again = work.resolve("again");
        again.toFile().mkdirs();
        TMOXGetFileResult got = TMOXAPI.getFile(context, "Demo", "a.txt", again.toString(),
                                                TMOXAPI.eTimestampType.CURRENT, 0, false);
        checkEquals(2, got.version, "the checked-in version");
        checkEquals("two\n", Files.readString(again.resolve("a.txt")), "the checked-in text");
        got = TMOXAPI.getFile(context, "Demo", "a.txt", again.toString(), TMOXAPI.eTimestampType.CURRENT, 1, true);
        checkEquals(0, got.result, "getFile version 1");
        checkEquals("one\n", Files.readString(again.resolve("a.txt")), "getFile version 1: text");

        // A check-out without options, undone: the server's text is back.
        checkEquals(0, TMOXAPI.checkout(context, "Demo", "b.txt", dir, "", null, 0).result, "checkout b.txt");
        Files.writeString(work.resolve("b.txt"), "edited\n");
        checkEquals(0, TMOXAPI.undoCheckout(context, "Demo", "b.txt", new TMOXUndoCheckoutOptions()).result,
                    "undoCheckout b.txt");
        checkEquals("bee\n", Files.readString(work.resolve("b.txt")), "undoCheckout b.txt: text");

        TMOXCreateChangelistResult cl = TMOXAPI.createChangelist(context, "java changes");
        checkEquals(0, cl.result, "createChangelist");
        check(cl.changeListID != 0 && cl.changeListID != -1, "changelist id " + cl.changeListID);
        int coCode = TMOXAPI.checkout(context, "Demo", "a.txt", dir, "", null, 0).result;
        checkEquals(0, coCode, "checkout for the changelist: " + TMOXAPI.getLastError(coCode));
        Files.writeString(work.resolve("a.txt"), "three\n");
        checkEquals(0, TMOXAPI.checkin(context, "Demo", dir + "/a.txt", "in a changelist", null, cl.changeListID).result,
                    "checkin into the changelist");
        TMOXUndoCheckoutOptions remove = new TMOXUndoCheckoutOptions();
        checkEquals(214, TMOXAPI.undoCheckout(context, "Demo", "a.txt", remove).result, "undo of a pending file");
        checkEquals(0, TMOXAPI.commitChangelist(context, cl.changeListID).result,
                    "commitChangelist: " + TMOXAPI.getLastError(1));
        checkEquals(-100, TMOXAPI.createChangelist(context, null).result, "createChangelist without a name");
    }

    private static void checkBranch(TMOXBranch b, String name, boolean mainline, TMOXAPI.eTMOXBranchType type,
                                    String owner, String comment) {
        check(b != null, "branch " + name + " present");
        if (b == null) return;
        checkEquals(name, b.name, "branch name");
        checkEquals(mainline, b.bIsMainline, name + ": mainline flag");
        checkEquals(type, b.branchType, name + ": type");
        checkEquals(owner, b.owner, name + ": owner");
        checkEquals(comment, b.comment, name + ": comment");
        check(b.bActive && !b.bIsRemoved, name + ": active, not removed");
    }

    // Branch types and dates cross as ordinals and seconds; the branches
    // come back as objects with their enumeration constants; a long list
    // crosses whole.
    private static void branches(int cookie) {
        TMOXContext mainline = at(cookie, "Demo", null);
        TMOXGetBranchesResult list = TMOXAPI.getBranches(mainline, false);
        checkEquals(0, list.result, "getBranches of the mainline");
        checkEquals(1, list.numOfBranches, "getBranches of the mainline: count");
        if (list.branches != null && list.branches.length == 1)
            checkBranch(list.branches[0], "Demo", true, TMOXAPI.eTMOXBranchType.MAINLINE, null, "");

        checkEquals(-100, TMOXAPI.createBranch(mainline, "Demo", "X", "", null, false).result,
                    "createBranch, null branch type");
        checkEquals(-100, TMOXAPI.createBranchFromTimestamp(mainline, "Demo", "X", null, false, "",
                                                            TMOXAPI.eTMOXBranchType.BASELINE, false).result,
                    "createBranchFromTimestamp, null date");
        checkEquals(0, TMOXAPI.createBranch(mainline, "Demo", "Base", "a baseline", TMOXAPI.eTMOXBranchType.BASELINE,
                                            false).result, "createBranch Base: " + TMOXAPI.getLastError(1));
        String mine = "Mine \ud83d\ude00 \u00e9";
        checkEquals(0, TMOXAPI.createBranch(mainline, "Demo", mine, "", TMOXAPI.eTMOXBranchType.WORKSPACE, true).result,
                    "createBranch " + mine + ": " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.createBranchFromTimestamp(mainline, "Demo", "Then", new Date(1700000000999L), true, "",
                                                         TMOXAPI.eTMOXBranchType.BASELINE, false).result,
                    "createBranchFromTimestamp: " + TMOXAPI.getLastError(1));

        TMOXContext below = at(cookie, "Demo", "Demo");
        list = TMOXAPI.getBranches(below, false);
        checkEquals(0, list.result, "getBranches below Demo");
        List<String> names = new ArrayList<>();
        if (list.branches != null) for (TMOXBranch b : list.branches) names.add(b == null ? null : b.name);
        checkEquals(List.of("Base", mine, "Then"), names, "branches below Demo");
        checkEquals(names.size(), list.numOfBranches, "getBranches below Demo: count");
        if (names.size() == 3) {
            checkBranch(list.branches[0], "Base", false, TMOXAPI.eTMOXBranchType.BASELINE, null, "a baseline");
            checkBranch(list.branches[1], mine, false, TMOXAPI.eTMOXBranchType.WORKSPACE, "ann", "");
        }

        // A list far past the JNI's default local-reference capacity.
        final int many = 120;
        int created = 0;
        for (int i = 0; i < many; ++i)
            if (TMOXAPI.createBranch(mainline, "Demo", "B" + i, "", TMOXAPI.eTMOXBranchType.SNAPSHOT, false).result == 0)
                ++created;
        checkEquals(many, created, "branches created");
        list = TMOXAPI.getBranches(below, false);
        checkEquals(0, list.result, "getBranches of many");
        checkEquals(many + 3, list.numOfBranches, "getBranches of many: count");
        int snapshots = 0;
        if (list.branches != null)
            for (TMOXBranch b : list.branches)
                if (b != null && b.branchType == TMOXAPI.eTMOXBranchType.SNAPSHOT) ++snapshots;
        checkEquals(many, snapshots, "snapshot branches listed");

        // A failed list: the code, an empty array and count 0.
        list = TMOXAPI.getBranches(at(cookie + 1, "Demo", "Demo"), false);
        checkEquals(-104, list.result, "getBranches, stale cookie");
        checkEquals(0, list.numOfBranches, "getBranches, stale cookie: count");
        check(list.branches != null && list.branches.length == 0, "getBranches, stale cookie: empty array");
        checkEquals(-101, TMOXAPI.getBranches(null, false).result, "getBranches, null context");
    }

    // The query results as objects: texts, numbers, dates and enumeration
    // constants; a failed query still answers its object.
    private static void queries(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        TMOXFilePropertiesResult props = TMOXAPI.fileProperties(context, "Demo", "held.txt");
        checkEquals(0, props.result, "fileProperties: " + TMOXAPI.getLastError(props.result));
        check(props.Props != null, "fileProperties: the file object");
        if (props.Props != null) {
            checkEquals("held.txt", props.Props.name, "file name");
            checkEquals("Demo", props.Props.repository, "file repository");
            checkEquals(1, props.Props.version, "file version");
            checkEquals(TMOXAPI.eFileType.TEXT, props.Props.fileType, "file type");
            checkEquals(TMOXAPI.eExpandKeywordsType.NONE, props.Props.expandKeywords, "keyword expansion");
            checkEquals(new Date(1700000000000L), props.Props.lastCheckedIn, "file check-in date");
            checkEquals(5L, props.Props.size, "file size");
            check(props.Props.customFields != null
                      && props.Props.customFields.length == props.Props.numOfCustomFields,
                  "custom fields array");
        }
        TMOXFileCheckoutInfoResult checkouts = TMOXAPI.fileCheckoutInfo(context, "Demo", "held.txt");
        checkEquals(0, checkouts.result, "fileCheckoutInfo");
        checkEquals(1, checkouts.numOfCheckouts, "fileCheckoutInfo: count");
        if (checkouts.checkoutInfo != null && checkouts.checkoutInfo.length == 1) {
            checkEquals("bob", checkouts.checkoutInfo[0].username, "check-out user");
            checkEquals("/tmp/bobwork", checkouts.checkoutInfo[0].location, "check-out location");
            check(checkouts.checkoutInfo[0].bExclusive, "check-out exclusive");
            check(checkouts.checkoutInfo[0].checkoutTime != null, "check-out time");
        } else {
            check(false, "one check-out object");
        }
        TMOXFileShareInfoResult share = TMOXAPI.fileShareInfo(context, "Demo", "held.txt");
        checkEquals(0, share.result, "fileShareInfo");
        check(share.shareInfo != null && !share.shareInfo.bIsBase && share.shareInfo.numOfSharedFiles == 0
                  && share.shareInfo.sharedFiles != null && share.shareInfo.sharedFiles.length == 0,
              "an unshared file's share object");
        TMOXRepoPropertiesResult repo = TMOXAPI.repoProperties(context, "Demo/src");
        checkEquals(0, repo.result, "repoProperties");
        if (repo.props != null) {
            checkEquals("Demo/src", repo.props.repository, "repository name");
            checkEquals(2, repo.props.totalFiles, "repository files");
            checkEquals(1, repo.props.removedFiles, "repository removed files");
            checkEquals(1, repo.props.totalSubrepositories, "repository subrepositories");
            checkEquals(null, repo.props.comment, "repository comment");
        } else {
            check(false, "the repository object");
        }

        // Failures: the code with the object of the cleared record.
        props = TMOXAPI.fileProperties(context, "Demo", "missing.txt");
        check(props.result != 0, "fileProperties of a missing file fails");
        check(props.Props != null && props.Props.name == null && props.Props.version == 0
                  && new Date(0).equals(props.Props.lastModified)
                  && props.Props.fileType == TMOXAPI.eFileType.UNKNOWN,
              "fileProperties failure: the cleared record's object");
        checkouts = TMOXAPI.fileCheckoutInfo(at(cookie + 1, "Demo", "Demo"), "Demo", "held.txt");
        checkEquals(-104, checkouts.result, "fileCheckoutInfo, stale cookie");
        check(checkouts.checkoutInfo != null && checkouts.checkoutInfo.length == 0 && checkouts.numOfCheckouts == 0,
              "fileCheckoutInfo, stale cookie: empty");
        checkEquals(-101, TMOXAPI.repoProperties(null, "Demo").result, "repoProperties, null context");
    }

    // A Java exception raised inside a native call is described and cleared
    // there: the caller gets the code, the thread can go on calling.
    private static void exceptionsStayInside(int cookie) {
        TMOXContext context = at(cookie, "Demo", null);
        Date throwing = new Date() {
            @Override
            public long getTime() {
                throw new IllegalStateException("getTime refused");
            }
        };
        TMOXResult r = null;
        try {
            r = TMOXAPI.createBranchFromTimestamp(context, "Demo", "Never", throwing, false, "",
                                                  TMOXAPI.eTMOXBranchType.BASELINE, false);
        } catch (Throwable t) {
            check(false, "an exception left the native method: " + t);
        }
        checkEquals(-100, r == null ? null : r.result, "a date whose getTime throws");
        checkEquals(cookie, context.cookie, "the context written back after the exception");
        checkEquals(0, TMOXAPI.listRootRepo(at(cookie, "Demo", "Dev")).result, "a call after the exception");
    }

    private static List<String> fileNames(TMOXSearchFileResult r) {
        List<String> names = new ArrayList<>();
        if (r.files != null) for (TMOXFile f : r.files) names.add(f == null ? null : f.name);
        java.util.Collections.sort(names);
        return names;
    }

    // The list queries: mainline names, a repository's files and
    // subrepositories, and the searches, each array with its count.
    private static void lists(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        TMOXGetMainlinesResult mainlines = TMOXAPI.getMainlines(context);
        checkEquals(0, mainlines.result, "getMainlines");
        checkEquals(1, mainlines.numOfMainlines, "getMainlines: count");
        checkEquals(List.of("Demo"), mainlines.Mainlines == null ? null : List.of(mainlines.Mainlines), "mainlines");
        checkEquals(cookie, context.cookie, "getMainlines writes the cookie back");

        TMOXSearchFileResult files = TMOXAPI.listFilesInRepo(context, "Demo");
        checkEquals(0, files.result, "listFilesInRepo: " + TMOXAPI.getLastError(files.result));
        checkEquals(List.of("a.txt", "b.txt", "held.txt"), fileNames(files), "files of Demo");
        checkEquals(3, files.numOfFiles, "files of Demo: count");
        TMOXRepoListResult repos = TMOXAPI.listSubrepos(context, "Demo/src");
        checkEquals(0, repos.result, "listSubrepos: " + TMOXAPI.getLastError(repos.result));
        List<String> repoNames = new ArrayList<>();
        if (repos.repos != null) for (TMOXRepo r : repos.repos) repoNames.add(r == null ? null : r.repository);
        checkEquals(repoNames.size(), repos.numOfRepos, "subrepositories of Demo/src: count");

        Object[][] searches = {
            {"name", "b.c", List.of("b.c")},
            {"regex", ".*\\.txt", List.of("a.txt", "b.txt", "held.txt")},
            {"user", "bob", List.of("held.txt", "r.dat")},
        };
        for (Object[] row : searches) {
            String kind = (String) row[0];
            String text = (String) row[1];
            TMOXSearchFileResult r = kind.equals("name") ? TMOXAPI.searchFilesByName(context, text)
                                   : kind.equals("regex") ? TMOXAPI.searchFilesByRegex(context, text)
                                   : TMOXAPI.searchFilesByCheckoutUser(context, text);
            checkEquals(0, r.result, "search by " + kind + ": " + TMOXAPI.getLastError(r.result));
            checkEquals(row[2], fileNames(r), "search by " + kind + " " + text);
        }
        TMOXSearchFileResult none = TMOXAPI.searchFilesByLabel(at(cookie + 1, "Demo", "Demo"), "L");
        checkEquals(-104, none.result, "searchFilesByLabel, stale cookie");
        check(none.files != null && none.files.length == 0 && none.numOfFiles == 0, "a failed search: empty");
        TMOXGetMainlinesResult noMainlines = TMOXAPI.getMainlines(null);
        checkEquals(-101, noMainlines.result, "getMainlines, null context");
        check(noMainlines.Mainlines != null && noMainlines.Mainlines.length == 0, "getMainlines failed: empty");
    }

    // "ACTION@version" of each history item, in order.
    private static List<String> events(TMOXFileHistoryResult r) {
        List<String> out = new ArrayList<>();
        if (r.historyItems != null)
            for (TMOXFileHistoryItem item : r.historyItems) out.add(item == null ? null : item.action + "@" + item.version);
        return out;
    }

    // The three history forms: actions cross as ordinals, dates as whole
    // seconds (-1 s, an open end, from a date just before 1970); a long
    // history crosses whole; a null action or date is refused before the
    // call.
    private static void history(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        TMOXAPI.eFileAction any = TMOXAPI.eFileAction.ANY;
        TMOXFileHistoryResult r = TMOXAPI.fileHistory(context, "Demo/ops", "h.log", false, false, any);
        checkEquals(0, r.result, "fileHistory: " + TMOXAPI.getLastError(r.result));
        checkEquals(List.of("ADD@1", "CHECKIN@2", "CHECKIN@3"), events(r), "fileHistory events");
        checkEquals(3, r.numOfHistoryItems, "fileHistory: count");
        if (r.historyItems != null && r.historyItems.length == 3) {
            checkEquals(new Date(1650000000000L), r.historyItems[1].date, "history item date");
            checkEquals(null, r.historyItems[1].actionBranch, "history item without a branch");
        }
        checkEquals(cookie, context.cookie, "fileHistory writes the cookie back");
        // a.txt's version 2 is the test's own check-in.
        r = TMOXAPI.fileHistory(context, "Demo", "a.txt", false, false, TMOXAPI.eFileAction.CHECKIN);
        check(r.historyItems != null && r.historyItems.length >= 1 && "ann".equals(r.historyItems[0].username)
                  && "changed".equals(r.historyItems[0].comment),
              "a check-in's user and comment");
        r = TMOXAPI.fileHistory(context, "Demo/ops", "h.log", true, true, TMOXAPI.eFileAction.CHECKIN);
        checkEquals(List.of("CHECKIN@2", "CHECKIN@3"), events(r), "fileHistory of check-ins");
        r = TMOXAPI.fileHistoryByVersion(context, "Demo/ops", "h.log", false, false, any, 2, 3);
        checkEquals(List.of("CHECKIN@2", "CHECKIN@3"), events(r), "fileHistoryByVersion 2 to 3");
        r = TMOXAPI.fileHistoryByVersion(context, "Demo/ops", "h.log", false, false, any, 3, -1);
        checkEquals(List.of("CHECKIN@3"), events(r), "fileHistoryByVersion from 3");
        r = TMOXAPI.fileHistoryByDaterange(context, "Demo/ops", "h.log", false, false, any,
                                           new Date(1640000000000L), new Date(1710000000000L));
        checkEquals(List.of("CHECKIN@2", "CHECKIN@3"), events(r), "fileHistoryByDaterange");
        r = TMOXAPI.fileHistoryByDaterange(context, "Demo/ops", "h.log", false, false, any,
                                           new Date(1660000000999L), new Date(-1000));
        checkEquals(List.of("CHECKIN@3"), events(r), "fileHistoryByDaterange to an open end");

        r = TMOXAPI.fileHistory(context, "Demo/ops", "big.log", false, false, any);
        checkEquals(0, r.result, "fileHistory of a long history");
        checkEquals(MANY, r.numOfHistoryItems, "long history: count");
        checkEquals(MANY, r.historyItems == null ? null : r.historyItems.length, "long history: items");

        Object[][] refused = {
            {"null action", TMOXAPI.fileHistory(context, "Demo/ops", "h.log", false, false, null), -100},
            {"null date", TMOXAPI.fileHistoryByDaterange(context, "Demo/ops", "h.log", false, false, any, null,
                                                         new Date(0)), -100},
            {"null action by version", TMOXAPI.fileHistoryByVersion(context, "Demo/ops", "h.log", false, false, null,
                                                                    1, 2), -100},
            {"null file name", TMOXAPI.fileHistory(context, "Demo/ops", null, false, false, any), -100},
            {"stale cookie", TMOXAPI.fileHistory(at(cookie + 1, "Demo", "Demo"), "Demo/ops", "h.log", false, false,
                                                 any), -104},
            {"null context", TMOXAPI.fileHistory(null, "Demo/ops", "h.log", false, false, any), -101},
        };
        for (Object[] row : refused) {
            TMOXFileHistoryResult f = (TMOXFileHistoryResult) row[1];
            checkEquals(row[2], f.result, "fileHistory, " + row[0]);
            check(f.historyItems != null && f.historyItems.length == 0 && f.numOfHistoryItems == 0,
                  "fileHistory, " + row[0] + ": empty");
        }
        checkEquals(cookie, context.cookie, "refused history calls write the cookie back");
        r = TMOXAPI.fileHistory(context, "Demo/ops", null, false, false, any);
        String text = TMOXAPI.getLastError(r.result);
        check(text != null && text.contains("File name not defined."), "the C call's own detail: " + text);
    }

    private static List<String> labelNames(TMOXGetLabelsResult r) {
        List<String> names = new ArrayList<>();
        if (r.labels != null) for (TMOXLabel l : r.labels) names.add(l == null ? null : l.name);
        java.util.Collections.sort(names);
        return names;
    }

    // Labels made, listed with their flags, put on a file and a repository
    // (and got through them), taken off, renamed and deleted; a long list.
    private static void labels(int cookie, Path work) throws Exception {
        TMOXContext context = at(cookie, "Demo", "Demo");
        String secret = "Secret \ud83d\ude00";
        checkEquals(0, TMOXAPI.createlabel(context, "Rel", "for all", true, false).result,
                    "createlabel Rel: " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.createlabel(context, secret, "", false, true).result,
                    "createlabel " + secret + ": " + TMOXAPI.getLastError(1));
        TMOXGetLabelsResult r = TMOXAPI.getLabels(context, false, "", false);
        checkEquals(0, r.result, "getLabels: " + TMOXAPI.getLastError(r.result));
        checkEquals(List.of("Rel"), labelNames(r), "visible labels");
        checkEquals(1, r.numOfLabels, "visible labels: count");
        if (r.labels != null && r.labels.length == 1) {
            TMOXLabel rel = r.labels[0];
            check(rel.bIsGlobal && !rel.bIsHidden, "Rel: global, not hidden");
            checkEquals("for all", rel.description, "Rel: description");
            checkEquals("Global for mainline Demo", rel.branchName, "Rel: branch");
            check(rel.datetimeCreated != null, "Rel: creation date");
        }
        r = TMOXAPI.getLabels(context, true, null, false);
        checkEquals(List.of("Rel", secret), labelNames(r), "labels with the hidden ones");
        r = TMOXAPI.getLabels(context, true, "", true);
        checkEquals(List.of("Rel"), labelNames(r), "global labels");

        checkEquals(0, TMOXAPI.addFileToLabel(context, "Demo/ops", "h.log", "Rel", "second", 2).result,
                    "addFileToLabel: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("h.log"), fileNames(TMOXAPI.searchFilesByLabel(context, "Rel")), "files labelled Rel");
        Path byLabel = work.resolve("bylabel");
        byLabel.toFile().mkdirs();
        TMOXGetFileResult got = TMOXAPI.getFileByLabel(context, "Demo/ops", "h.log", byLabel.toString(),
                                                       TMOXAPI.eTimestampType.CURRENT, "Rel", false);
        checkEquals(0, got.result, "getFileByLabel: " + TMOXAPI.getLastError(got.result));
        checkEquals(2, got.version, "getFileByLabel: version");
        checkEquals("2\n", Files.readString(byLabel.resolve("h.log")), "getFileByLabel: text");
        got = TMOXAPI.getFileByLabel(context, "Demo/ops", "h.log", byLabel.toString(), null, "Rel", false);
        checkEquals(-100, got.result, "getFileByLabel, null timestamp type");
        checkEquals(0, got.version, "getFileByLabel, null timestamp type: version");
        checkEquals(0, TMOXAPI.removeFileFromLabel(context, "Demo/ops", "h.log", "Rel", "").result,
                    "removeFileFromLabel: " + TMOXAPI.getLastError(1));
        checkEquals(List.of(), fileNames(TMOXAPI.searchFilesByLabel(context, "Rel")), "no file labelled Rel");

        checkEquals(0, TMOXAPI.addRepoToLabel(context, "Demo/ops/lib", "Rel", "", true).result,
                    "addRepoToLabel: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("l.dat"), fileNames(TMOXAPI.searchFilesByLabel(context, "Rel")), "repository labelled");
        Path repoByLabel = work.resolve("repobylabel");
        repoByLabel.toFile().mkdirs();
        TMOXResult done = TMOXAPI.getRepoByLabel(context, "Demo/ops/lib", repoByLabel.toString(),
                                                 TMOXAPI.eTimestampType.CHECKIN, "Rel", false, false);
        checkEquals(0, done.result, "getRepoByLabel: " + TMOXAPI.getLastError(done.result));
        checkEquals("l\n", Files.readString(repoByLabel.resolve("l.dat")), "getRepoByLabel: text");
        checkEquals(0, TMOXAPI.removeRepoFromLabel(context, "Demo/ops/lib", "Rel", "", true).result,
                    "removeRepoFromLabel: " + TMOXAPI.getLastError(1));
        checkEquals(List.of(), fileNames(TMOXAPI.searchFilesByLabel(context, "Rel")), "repository unlabelled");

        // A global label is renamed without a branch in the context.
        checkEquals(0, TMOXAPI.renameLabel(at(cookie, "Demo", null), "Rel", "Release").result,
                    "renameLabel: " + TMOXAPI.getLastError(16));
        checkEquals(0, TMOXAPI.deleteLabel(context, secret).result, "deleteLabel");
        checkEquals(List.of("Release"), labelNames(TMOXAPI.getLabels(context, true, "", false)),
                    "labels after rename and delete");
        int code = TMOXAPI.deleteLabel(context, secret).result;
        check(code > 0, "deleteLabel of a deleted label: the server's status " + code);
        checkEquals(-100, TMOXAPI.createlabel(context, null, "", false, false).result, "createlabel without a name");
        checkEquals(-100, TMOXAPI.addFileToLabel(context, "Demo/ops", "h.log", null, "", 1).result,
                    "addFileToLabel without a label");
        checkEquals(-101, TMOXAPI.renameLabel(null, "A", "B").result, "renameLabel, null context");

        int created = 0;
        for (int i = 0; i < MANY; ++i)
            if (TMOXAPI.createlabel(context, "L" + i, "", false, false).result == 0) ++created;
        checkEquals(MANY, created, "labels created");
        r = TMOXAPI.getLabels(context, false, "", false);
        checkEquals(MANY + 1, r.numOfLabels, "a long label list: count");
        checkEquals(MANY + 1, r.labels == null ? null : r.labels.length, "a long label list: labels");
        r = TMOXAPI.getLabels(at(cookie + 1, "Demo", "Demo"), false, "", false);
        checkEquals(-104, r.result, "getLabels, stale cookie");
        check(r.labels != null && r.labels.length == 0 && r.numOfLabels == 0, "getLabels, stale cookie: empty");
    }

    private static List<String> changelistNames(TMOXGetChangelistsResult r) {
        List<String> names = new ArrayList<>();
        if (r.list != null) for (TMOXChangelist c : r.list) names.add(c == null ? null : c.name + " by " + c.user);
        return names;
    }

    // The pending and committed listings with the changelists' actions.
    private static void changelists(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        TMOXCreateChangelistResult cl = TMOXAPI.createChangelist(context, "pending ops");
        checkEquals(0, cl.result, "createChangelist pending ops");
        checkEquals(0, TMOXAPI.renameFile(context, "Demo/ops", "s.dat", "t.dat", "in a changelist",
                                          cl.changeListID).result, "renameFile into the changelist");
        TMOXGetChangelistsResult r = TMOXAPI.getPendingChangelists(context);
        checkEquals(0, r.result, "getPendingChangelists: " + TMOXAPI.getLastError(r.result));
        checkEquals(List.of("pending ops by ann"), changelistNames(r), "pending changelists");
        checkEquals(1, r.numOfChangelists, "pending changelists: count");
        if (r.list != null && r.list.length == 1) {
            TMOXChangelist c = r.list[0];
            checkEquals(cl.changeListID, c.changeListID, "pending changelist id");
            checkEquals(1, c.numOfFiles, "pending changelist: actions");
            check(c.files != null && c.files.length == 1 && "s.dat".equals(c.files[0].name)
                      && "Demo/ops".equals(c.files[0].repository) && c.files[0].action != null,
                  "pending changelist: the rename");
            check(c.createdTimestamp != null, "pending changelist: creation date");
        }
        checkEquals(List.of("pending ops by ann"), changelistNames(TMOXAPI.getPendingChangelistsForUser(context, "ann")),
                    "ann's pending changelists");
        checkEquals(List.of(), changelistNames(TMOXAPI.getPendingChangelistsForUser(context, "carl")),
                    "carl's pending changelists");
        checkEquals(0, TMOXAPI.commitChangelist(context, cl.changeListID).result, "commit pending ops");
        checkEquals(List.of(), changelistNames(TMOXAPI.getPendingChangelists(context)), "nothing pending");
        List<String> committed = changelistNames(TMOXAPI.getCommittedChangelists(context, 0));
        check(committed.contains("pending ops by ann") && committed.contains("java changes by ann"),
              "committed changelists: " + committed);
        checkEquals(committed, changelistNames(TMOXAPI.getCommitedChangelistsForUser(context, "ann", 0)),
                    "ann's committed changelists");
        checkEquals(List.of(), changelistNames(TMOXAPI.getCommitedChangelistsForUser(context, "carl", 0)),
                    "carl's committed changelists");
        checkEquals(List.of("t.dat"), fileNames(TMOXAPI.searchFilesByName(context, "t.dat")), "the rename committed");

        r = TMOXAPI.getPendingChangelistsForUser(context, null);
        checkEquals(-100, r.result, "getPendingChangelistsForUser without a user");
        checkEquals("Invalid parameter. : [Username parameter not defined.]", TMOXAPI.getLastError(-100),
                    "getPendingChangelistsForUser without a user: text");
        check(r.list != null && r.list.length == 0 && r.numOfChangelists == 0, "a refused listing: empty");
        checkEquals(-104, TMOXAPI.getCommittedChangelists(at(cookie + 1, "Demo", "Demo"), 0).result,
                    "getCommittedChangelists, stale cookie");
        checkEquals(-101, TMOXAPI.getCommitedChangelistsForUser(null, "ann", 0).result,
                    "getCommitedChangelistsForUser, null context");
    }

    private static List<String> filesIn(TMOXContext context, String repository) {
        return fileNames(TMOXAPI.listFilesInRepo(context, repository));
    }

    // Remove, restore, rename, move, roll back, share and break the share,
    // and the gets as of a time and of a whole repository.
    private static void fileOperations(int cookie, Path work) throws Exception {
        TMOXContext context = at(cookie, "Demo", "Demo");
        checkEquals(0, TMOXAPI.deleteFile(context, "Demo/ops", "m.dat", "gone", false, 0).result,
                    "deleteFile: " + TMOXAPI.getLastError(1));
        check(!filesIn(context, "Demo/ops").contains("m.dat"), "m.dat removed");
        checkEquals(0, TMOXAPI.restoreFile(context, "Demo/ops", "m.dat", "back").result,
                    "restoreFile: " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.renameFile(context, "Demo/ops", "m.dat", "n.dat", "", 0).result,
                    "renameFile: " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.moveFile(context, "Demo/ops", "n.dat", "Demo/ops/dest", "", 0).result,
                    "moveFile: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("n.dat"), filesIn(context, "Demo/ops/dest"), "files of Demo/ops/dest");
        checkEquals(0, TMOXAPI.rollbackFile(context, "Demo/ops", "h.log", "undo", 1).result,
                    "rollbackFile: " + TMOXAPI.getLastError(1));
        Path rolled = work.resolve("rolled");
        rolled.toFile().mkdirs();
        TMOXGetFileResult got = TMOXAPI.getFile(context, "Demo/ops", "h.log", rolled.toString(),
                                                TMOXAPI.eTimestampType.CURRENT, 0, false);
        checkEquals("1\n", Files.readString(rolled.resolve("h.log")), "rolled back to version 1's text");

        checkEquals(0, TMOXAPI.shareFile(context, "Demo/ops", "t.dat", "Demo/ops/dest", "").result,
                    "shareFile: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("n.dat", "t.dat"), filesIn(context, "Demo/ops/dest"), "t.dat shared");
        checkEquals(0, TMOXAPI.breakShare(context, "Demo/ops/dest", "t.dat", "").result,
                    "breakShare: " + TMOXAPI.getLastError(1));
        int code = TMOXAPI.breakShare(context, "Demo/ops/dest", "t.dat", "").result;
        check(code != 0, "breakShare of an unshared file refused: " + code);
        checkEquals(0, TMOXAPI.shareRepository(context, "Demo/ops/lib", "Demo/ops/dest", "", false).result,
                    "shareRepository: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("l.dat"), filesIn(context, "Demo/ops/dest/lib"), "the shared repository's files");
        checkEquals(0, TMOXAPI.breakShareByRepo(context, "Demo/ops/dest/lib", "", false).result,
                    "breakShareByRepo: " + TMOXAPI.getLastError(1));
        code = TMOXAPI.breakShareByRepo(context, "Demo/ops/dest/lib", "", false).result;
        check(code != 0, "breakShareByRepo of unshared files refused: " + code);
        checkEquals(0, TMOXAPI.moveRepo(context, "Demo/ops/lib", "Demo/ops/far", "", 0).result,
                    "moveRepo: " + TMOXAPI.getLastError(1));
        checkEquals(List.of("l.dat"), filesIn(context, "Demo/ops/far/lib"), "the moved repository's files");

        Path then = work.resolve("then");
        then.toFile().mkdirs();
        got = TMOXAPI.getFileByTimestamp(context, "Demo/ops", "h.log", then.toString(), new Date(1660000000999L),
                                         TMOXAPI.eTimestampType.CURRENT, false);
        checkEquals(0, got.result, "getFileByTimestamp: " + TMOXAPI.getLastError(got.result));
        checkEquals(2, got.version, "getFileByTimestamp: version");
        checkEquals("2\n", Files.readString(then.resolve("h.log")), "getFileByTimestamp: text");
        Path whole = work.resolve("whole");
        whole.toFile().mkdirs();
        TMOXResult r = TMOXAPI.getRepo(context, "Demo/ops/dest", whole.toString(), true,
                                       TMOXAPI.eTimestampType.MODIFICATION, false);
        checkEquals(0, r.result, "getRepo: " + TMOXAPI.getLastError(r.result));
        check(whole.resolve("n.dat").toFile().isFile(), "getRepo: n.dat");
        Path old = work.resolve("old");
        old.toFile().mkdirs();
        r = TMOXAPI.getRepoByTimestamp(context, "Demo/ops", old.toString(), new Date(1660000000000L), false,
                                       TMOXAPI.eTimestampType.CURRENT, false, false);
        checkEquals(0, r.result, "getRepoByTimestamp: " + TMOXAPI.getLastError(r.result));
        checkEquals("2\n", Files.readString(old.resolve("h.log")), "getRepoByTimestamp: h.log as of then");

        checkEquals(0, TMOXAPI.deleteFile(context, "Demo/ops/dest", "n.dat", "", true, 0).result, "deleteFile, destroy");
        code = TMOXAPI.restoreFile(context, "Demo/ops/dest", "n.dat", "").result;
        check(code != 0, "a destroyed file is not restored: " + code);

        Object[][] refused = {
            {"restoreFile without a name", TMOXAPI.restoreFile(context, "Demo/ops", null, ""), -100},
            {"moveRepo without a destination", TMOXAPI.moveRepo(context, "Demo/ops/far", null, "", 0), -100},
            {"shareFile without a destination", TMOXAPI.shareFile(context, "Demo/ops", "h.log", null, ""), -100},
            {"getFileByTimestamp, null date", TMOXAPI.getFileByTimestamp(context, "Demo/ops", "h.log",
                                                                         then.toString(), null,
                                                                         TMOXAPI.eTimestampType.CURRENT, false), -100},
            {"getRepo, null timestamp type", TMOXAPI.getRepo(context, "Demo/ops", whole.toString(), false, null,
                                                             false), -100},
            {"getRepoByTimestamp, null date", TMOXAPI.getRepoByTimestamp(context, "Demo/ops", whole.toString(), null,
                                                                         false, TMOXAPI.eTimestampType.CURRENT,
                                                                         false, false), -100},
            {"deleteFile, null context", TMOXAPI.deleteFile(null, "Demo/ops", "h.log", "", false, 0), -101},
            {"breakShareByRepo, stale cookie", TMOXAPI.breakShareByRepo(at(cookie + 1, "Demo", "Demo"), "Demo/ops",
                                                                        "", false), -104},
        };
        for (Object[] row : refused) {
            checkEquals(row[2], ((TMOXResult) row[1]).result, (String) row[0]);
        }
        code = TMOXAPI.renameFile(context, "Demo/ops", "missing.dat", "x.dat", "", 0).result;
        check(code > 0, "renameFile of a missing file: the server's status " + code);
        checkEquals(cookie, context.cookie, "the file operations write the cookie back");
        checkEquals(1, TMOXAPI.eEmailType.INTERNET.ordinal(), "e-mail type Internet");
        checkEquals(3, TMOXAPI.eEmailType.OTHER.ordinal(), "e-mail type other");
    }

    // The text of the file as the branch sees it.
    private static String content(int cookie, String branch, String repository, String file, Path work)
            throws Exception {
        Path folder = Files.createTempDirectory(work, "content");
        TMOXGetFileResult got = TMOXAPI.getFile(at(cookie, "Demo", branch), repository, file, folder.toString(),
                                                TMOXAPI.eTimestampType.CURRENT, 0, false);
        if (got.result != 0) return "(failed: " + TMOXAPI.getLastError(got.result) + ")";
        return Files.readString(folder.resolve(file));
    }

    // Dev's changes carried to the mainline and the mainline's back, every
    // form once; a file checked out in the parent is the -102 whose detail
    // names it; a null date or an empty label refused first.
    private static void promoteAndRebase(int cookie, Path work) throws Exception {
        TMOXContext dev = at(cookie, "Demo", "Dev");
        checkEquals(0, TMOXAPI.promoteFile(dev, "Demo/pr", "p.dat", "", "fix", false, false).result,
                    "promoteFile: " + TMOXAPI.getLastError(-102));
        checkEquals("dev\n", content(cookie, "Demo", "Demo/pr", "p.dat", work), "promoted p.dat");
        checkEquals(-102, TMOXAPI.promoteFile(dev, "Demo/pr", "r.dat", "", "", false, false).result,
                    "promoteFile of a file checked out in the parent");
        String text = TMOXAPI.getLastError(-102);
        check(text != null && text.startsWith("Promote error. : [Demo/pr/r.dat: Could not promote")
                  && text.contains("File checked out"),
              "the row that needs attention: " + text);
        checkEquals(-102, TMOXAPI.promoteRepository(dev, "Demo/pr", "", "", true, false, false).result,
                    "promoteRepository with r.dat checked out");
        checkEquals("devq\n", content(cookie, "Demo", "Demo/pr", "q.dat", work), "promoted q.dat");
        checkEquals(-102, TMOXAPI.promoteBranch(dev, "", "rest", true, true).result, "promoteBranch");
        checkEquals("r\n", content(cookie, "Demo", "Demo/pr", "r.dat", work), "r.dat stays");

        Object[][] rebases = {
            {"rebaseBranch", TMOXAPI.rebaseBranch(dev, "down", "", false, false)},
            {"rebaseBranchFromTimestamp", TMOXAPI.rebaseBranchFromTimestamp(dev, new Date(), "", "", false, false)},
            {"rebaseBranchFromlabel", TMOXAPI.rebaseBranchFromlabel(dev, "Release", "", "", false, false)},
            {"rebaseFile", TMOXAPI.rebaseFile(dev, "Demo/pr", "p.dat", "", false, false, "")},
            {"rebaseFileFromTimestamp", TMOXAPI.rebaseFileFromTimestamp(dev, "Demo/pr", "p.dat", new Date(), "",
                                                                        false, false, "")},
            {"rebaseFileFromLabel", TMOXAPI.rebaseFileFromLabel(dev, "Demo/pr", "p.dat", "Release", "", false, false,
                                                                "")},
        };
        for (Object[] row : rebases) {
            int code = ((TMOXResult) row[1]).result;
            checkEquals(0, code, row[0] + ": " + TMOXAPI.getLastError(code));
        }
        checkEquals("dev\n", content(cookie, "Dev", "Demo/pr", "p.dat", work), "p.dat on Dev after the rebases");

        Object[][] refused = {
            {"rebaseBranchFromTimestamp, null date",
             TMOXAPI.rebaseBranchFromTimestamp(dev, null, "", "", false, false), -100},
            {"rebaseFileFromTimestamp, null date",
             TMOXAPI.rebaseFileFromTimestamp(dev, "Demo/pr", "p.dat", null, "", false, false, ""), -100},
            {"rebaseBranchFromlabel, empty label", TMOXAPI.rebaseBranchFromlabel(dev, "", "", "", false, false), -100},
            {"rebaseBranchFromSnapshot, null snapshot",
             TMOXAPI.rebaseBranchFromSnapshot(dev, null, "", "", false, false), -100},
            {"rebaseFileFromSnapshot, empty snapshot",
             TMOXAPI.rebaseFileFromSnapshot(dev, "Demo/pr", "p.dat", "", "", false, false, ""), -100},
            {"rebaseFileFromLabel, null label",
             TMOXAPI.rebaseFileFromLabel(dev, "Demo/pr", "p.dat", null, "", false, false, ""), -100},
            {"promoteFile, null file name", TMOXAPI.promoteFile(dev, "Demo/pr", null, "", "", false, false), -100},
            {"promoteBranch, null context", TMOXAPI.promoteBranch(null, "", "", false, false), -101},
            {"rebaseBranch, stale cookie", TMOXAPI.rebaseBranch(at(cookie + 1, "Demo", "Dev"), "", "", false, false),
             -104},
        };
        for (Object[] row : refused) checkEquals(row[2], ((TMOXResult) row[1]).result, (String) row[0]);
        checkEquals(cookie, dev.cookie, "promote and rebase write the cookie back");
    }

    // "subrepositories/removed ones" of the repository's properties.
    private static String subrepoCounts(TMOXContext context, String repository) {
        TMOXRepoPropertiesResult r = TMOXAPI.repoProperties(context, repository);
        if (r.result != 0 || r.props == null) return "(failed: " + TMOXAPI.getLastError(r.result) + ")";
        return r.props.totalSubrepositories + "/" + r.props.removedSubrepositories;
    }

    // Repositories made, renamed, removed, restored and destroyed; users
    // added (the e-mail type as its ordinal) and taken over.
    private static void repositoriesAndUsers(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        checkEquals(0, TMOXAPI.createRepo(context, "Demo/ops", "docs", "new", 0).result,
                    "createRepo: " + TMOXAPI.getLastError(1));
        checkEquals("3/0", subrepoCounts(context, "Demo/ops"), "docs created beside dest and far");
        checkEquals(0, TMOXAPI.repoProperties(context, "Demo/ops/docs").result, "docs created");
        int code = TMOXAPI.createRepo(context, "Demo/ops", "docs", "", 0).result;
        check(code > 0, "createRepo of an existing repository: the server's status " + code);
        checkEquals(0, TMOXAPI.renameRepo(context, "Demo/ops/docs", "manual", "", 0).result,
                    "renameRepo: " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.repoProperties(context, "Demo/ops/manual").result, "docs renamed to manual");
        check(TMOXAPI.repoProperties(context, "Demo/ops/docs").result != 0, "docs gone after the rename");
        checkEquals(0, TMOXAPI.deleteRepo(context, "Demo/ops/manual", "gone", false, true, 0).result,
                    "deleteRepo: " + TMOXAPI.getLastError(1));
        check(TMOXAPI.repoProperties(context, "Demo/ops/manual").result != 0, "manual removed");
        checkEquals(0, TMOXAPI.restoreRepo(context, "Demo/ops/manual", "back", true).result,
                    "restoreRepo: " + TMOXAPI.getLastError(1));
        checkEquals("3/0", subrepoCounts(context, "Demo/ops"), "manual restored");
        checkEquals(0, TMOXAPI.deleteRepo(context, "Demo/ops/manual", "", true, true, 0).result, "deleteRepo, destroy");
        check(TMOXAPI.restoreRepo(context, "Demo/ops/manual", "", false).result != 0, "a destroyed repository stays");

        checkEquals(0, TMOXAPI.addUser(context, "zoe", "secret", "Zoe", "Park", "Q", "Acme", TMOXAPI.eEmailType.OTHER,
                                       "zoe@example.com", "555-0100", "1 Main St", "new hire").result,
                    "addUser: " + TMOXAPI.getLastError(1));
        checkEquals(0, TMOXAPI.addUser(context, "yan", "pw2", "Yan", "Li", null, null, TMOXAPI.eEmailType.INTERNET,
                                       null, null, null, null).result, "addUser with the optional texts null");
        code = TMOXAPI.addUser(context, "zoe", "pw", "Z", "P", "", "", TMOXAPI.eEmailType.INTERNET, "", "", "", "").result;
        checkEquals(86, code, "addUser of an existing user");
        text(TMOXAPI.getLastError(code), "User zoe already exists.", "addUser of an existing user: text");
        checkEquals(0, TMOXAPI.retrieveUser(context, "Gina").result, "retrieveUser Gina");
        code = TMOXAPI.retrieveUser(context, "Nobody").result;
        checkEquals(16, code, "retrieveUser of nobody");
        text(TMOXAPI.getLastError(code), "Global user Nobody not found.", "retrieveUser of nobody: text");

        Object[][] refused = {
            {"addUser, null e-mail type", TMOXAPI.addUser(context, "x", "pw", "F", "L", "", "", null, "", "", "", ""),
             -100},
            {"addUser, null user name", TMOXAPI.addUser(context, null, "pw", "F", "L", "", "",
                                                        TMOXAPI.eEmailType.INTERNET, "", "", "", ""), -100},
            {"createRepo, null name", TMOXAPI.createRepo(context, "Demo/ops", null, "", 0), -100},
            {"retrieveUser, null context", TMOXAPI.retrieveUser(null, "Gina"), -101},
            {"deleteRepo, stale cookie", TMOXAPI.deleteRepo(at(cookie + 1, "Demo", "Demo"), "Demo/ops/far", "", true,
                                                            true, 0), -104},
        };
        for (Object[] row : refused) checkEquals(row[2], ((TMOXResult) row[1]).result, (String) row[0]);
        checkEquals(cookie, context.cookie, "repositories and users write the cookie back");
    }

    private static void text(String actual, String part, String what) {
        check(actual != null && actual.contains(part), what + ": " + actual);
    }

    // "name active cached frozen hidden type owner [comment]" of the
    // context's branch.
    private static String properties(TMOXContext context) {
        TMOXBranchPropertiesResult r = TMOXAPI.branchProperties(context);
        if (r.result != 0) return "(failed: " + TMOXAPI.getLastError(r.result) + ")";
        if (r.branch == null) return "(no branch object)";
        TMOXBranch b = r.branch;
        return b.name + " " + (b.bActive ? 1 : 0) + (b.bCacheOnDemand ? 1 : 0) + (b.bFrozen ? 1 : 0)
            + (b.bHidden ? 1 : 0) + " " + b.branchType + " " + b.owner + " [" + b.comment + "]";
    }

    // Each branch attribute set and read back; a workspace branch's owner
    // and type changed; the server's refusal; a null branch type.
    private static void branchAttributes(int cookie) {
        TMOXContext dev = at(cookie, "Demo", "Dev");
        checkEquals("Dev 1000 BASELINE null []", properties(dev), "Dev's properties");
        // Each row's call runs when the row is reached.
        Object[][] rows = {
            {"frozen", (Supplier<TMOXResult>) () -> TMOXAPI.setBranchFrozen(dev, true), "Dev 1010 BASELINE null []"},
            {"hidden", (Supplier<TMOXResult>) () -> TMOXAPI.setBranchHidden(dev, true), "Dev 1011 BASELINE null []"},
            {"inactive", (Supplier<TMOXResult>) () -> TMOXAPI.setBranchActive(dev, false), "Dev 0011 BASELINE null []"},
            {"cached", (Supplier<TMOXResult>) () -> TMOXAPI.setBranchCacheOnDemand(dev, true),
             "Dev 0111 BASELINE null []"},
            {"comment", (Supplier<TMOXResult>) () -> TMOXAPI.setBranchComment(dev, "release \ud83d\ude00"),
             "Dev 0111 BASELINE null [release \ud83d\ude00]"},
        };
        for (Object[] row : rows) {
            @SuppressWarnings("unchecked")
            TMOXResult r = ((Supplier<TMOXResult>) row[1]).get();
            checkEquals(0, r.result, "setBranch " + row[0] + ": " + TMOXAPI.getLastError(1));
            checkEquals(row[2], properties(dev), "Dev " + row[0]);
        }
        TMOXAPI.setBranchFrozen(dev, false);
        TMOXAPI.setBranchHidden(dev, false);
        TMOXAPI.setBranchActive(dev, true);
        TMOXAPI.setBranchCacheOnDemand(dev, false);
        checkEquals(0, TMOXAPI.setBranchComment(dev, null).result, "setBranchComment, no comment");
        checkEquals("Dev 1000 BASELINE null []", properties(dev), "Dev as before");
        checkEquals(cookie, dev.cookie, "the branch attributes write the cookie back");

        checkEquals(0, TMOXAPI.createBranch(at(cookie, "Demo", null), "Demo", "Ws", "my work",
                                            TMOXAPI.eTMOXBranchType.WORKSPACE, false).result, "createBranch Ws");
        TMOXContext ws = at(cookie, "Demo", "Ws");
        checkEquals("Ws 1000 WORKSPACE ann [my work]", properties(ws), "a workspace branch's properties");
        checkEquals(0, TMOXAPI.changeWorkspaceOwner(ws, "", null, "", "").result,
                    "changeWorkspaceOwner to the session user: " + TMOXAPI.getLastError(1));
        int code = TMOXAPI.changeWorkspaceOwner(ws, "ann", "nobody", "", "").result;
        checkEquals(3, code, "changeWorkspaceOwner to an unknown user");
        text(TMOXAPI.getLastError(code), "Unknown user.", "changeWorkspaceOwner to an unknown user: text");
        checkEquals(-100, TMOXAPI.changeBranchType(ws, null, "", "", "").result, "changeBranchType, null type");
        checkEquals(0, TMOXAPI.changeBranchType(ws, TMOXAPI.eTMOXBranchType.BASELINE, null, "", "settled").result,
                    "changeBranchType: " + TMOXAPI.getLastError(1));
        checkEquals("Ws 1000 BASELINE null [my work]", properties(ws), "Ws made a baseline");
        code = TMOXAPI.changeBranchType(ws, TMOXAPI.eTMOXBranchType.BASELINE, "ann", "", "").result;
        checkEquals(16, code, "changeBranchType of a baseline");
        text(TMOXAPI.getLastError(code), "The branch is not a workspace branch.", "changeBranchType of a baseline: text");

        TMOXBranchPropertiesResult failed = TMOXAPI.branchProperties(at(cookie + 1, "Demo", "Dev"));
        checkEquals(-104, failed.result, "branchProperties, stale cookie");
        check(failed.branch != null && failed.branch.name == null && failed.branch.branchType == TMOXAPI.eTMOXBranchType.WORKSPACE,
              "branchProperties, stale cookie: the cleared record's object");
        checkEquals(-101, TMOXAPI.setBranchHidden(null, true).result, "setBranchHidden, null context");
    }

    // The states and custom field definitions in their order, the deleted
    // ones left out; every value type set on a file and read back; a field
    // of another type, an unknown field and a null date refused.
    private static void statesAndCustomFields(int cookie) {
        TMOXContext context = at(cookie, "Demo", "Demo");
        TMOXGetStatesResult states = TMOXAPI.getStates(context);
        checkEquals(0, states.result, "getStates: " + TMOXAPI.getLastError(states.result));
        List<String> got = new ArrayList<>();
        if (states.states != null)
            for (TMOXState st : states.states) got.add(st.stateID + " " + st.name + " [" + st.description + "]");
        checkEquals(List.of("1 New []", "3 Done [All finished]"), got, "the states");
        checkEquals(2, states.numOfStates, "the states: count");

        TMOXGetCustomFieldsResult fields = TMOXAPI.getCustomFields(context);
        checkEquals(0, fields.result, "getCustomFields: " + TMOXAPI.getLastError(fields.result));
        got = new ArrayList<>();
        if (fields.customFields != null)
            for (TMOXCustomField f : fields.customFields) got.add(f.fieldID + " " + f.fieldName + " " + f.fieldType);
        checkEquals(List.of("2 Estimate INTEGER", "3 Cost FLOAT", "1 Notes TEXT", "6 Due DATETIME", "8 Done CHECKBOX"),
                    got, "the custom field definitions");
        checkEquals(5, fields.numOfCustomFields, "the custom field definitions: count");

        String notes = "hello \ud83d\ude00";
        Date due = new Date(1700000000000L);
        Object[][] rows = {
            {"text", TMOXAPI.setCustomFieldText(context, "Demo/pr", "q.dat", "Notes", notes), 0},
            {"integer", TMOXAPI.setCustomFieldInt(context, "Demo/pr", "q.dat", "Estimate", -42), 0},
            {"decimal", TMOXAPI.setCustomFieldFloat(context, "Demo/pr", "q.dat", "Cost", 2.5), 0},
            {"date", TMOXAPI.setCustomFieldDateTime(context, "Demo/pr", "q.dat", "Due", due), 0},
            {"check box", TMOXAPI.setCustomFieldBool(context, "Demo/pr", "q.dat", "Done", true), 0},
            {"integer into a text field", TMOXAPI.setCustomFieldInt(context, "Demo/pr", "q.dat", "Notes", 1), -108},
            {"check box into a date field", TMOXAPI.setCustomFieldBool(context, "Demo/pr", "q.dat", "Due", true), -108},
            {"unknown field", TMOXAPI.setCustomFieldInt(context, "Demo/pr", "q.dat", "Nope", 1), -100},
            {"null date", TMOXAPI.setCustomFieldDateTime(context, "Demo/pr", "q.dat", "Due", null), -100},
            {"null field name", TMOXAPI.setCustomFieldText(context, "Demo/pr", "q.dat", null, "x"), -100},
            {"null context", TMOXAPI.setCustomFieldFloat(null, "Demo/pr", "q.dat", "Cost", 1.0), -101},
        };
        for (Object[] row : rows) {
            int code = ((TMOXResult) row[1]).result;
            checkEquals(row[2], code, "setCustomField " + row[0] + ": " + TMOXAPI.getLastError(code));
        }
        checkEquals(cookie, context.cookie, "a refused date still writes the context back");
        TMOXFilePropertiesResult props = TMOXAPI.fileProperties(context, "Demo/pr", "q.dat");
        java.util.Map<String, TMOXCustomField> values = new java.util.HashMap<>();
        if (props.Props != null && props.Props.customFields != null)
            for (TMOXCustomField f : props.Props.customFields) values.put(f.fieldName, f);
        check(values.size() == 5, "the file's custom fields: " + values.keySet());
        if (values.size() == 5) {
            checkEquals(notes, values.get("Notes").fieldValue_Text, "Notes read back");
            checkEquals(-42, values.get("Estimate").fieldValue_Int, "Estimate read back");
            checkEquals(2.5, values.get("Cost").fieldValue_Float, "Cost read back");
            check(values.get("Due").fieldValue_DateTime != null, "Due read back as a date");
            check(values.get("Done").fieldValue_Boolean, "Done read back");
        }
        TMOXGetStatesResult stale = TMOXAPI.getStates(at(cookie + 1, "Demo", "Demo"));
        checkEquals(-104, stale.result, "getStates, stale cookie");
        check(stale.states != null && stale.states.length == 0 && stale.numOfStates == 0, "getStates failed: empty");
        TMOXGetCustomFieldsResult none = TMOXAPI.getCustomFields(null);
        checkEquals(-101, none.result, "getCustomFields, null context");
        check(none.customFields != null && none.customFields.length == 0, "getCustomFields failed: empty");
    }

    // An added file takes the type its options name: each constant reaches
    // the server as its own type, and detection finds a text file's.
    private static void addWithFileTypes(int cookie, Path work) throws Exception {
        TMOXContext context = at(cookie, "Demo", "Demo");
        Path folder = work.resolve("typed");
        folder.toFile().mkdirs();
        TMOXAPI.eFileType[][] rows = {
            {TMOXAPI.eFileType.TEXT, TMOXAPI.eFileType.TEXT},
            {TMOXAPI.eFileType.BINARY, TMOXAPI.eFileType.BINARY},
            {TMOXAPI.eFileType.UTF8_TEXT, TMOXAPI.eFileType.UTF8_TEXT},
            {TMOXAPI.eFileType.TEXT_CRLF, TMOXAPI.eFileType.TEXT_CRLF},
            {TMOXAPI.eFileType.UTF8_TEXT_LF, TMOXAPI.eFileType.UTF8_TEXT_LF},
            {TMOXAPI.eFileType.AUTODETECT, TMOXAPI.eFileType.TEXT},
        };
        for (TMOXAPI.eFileType[] row : rows) {
            String name = "typed-" + row[0].name() + ".txt";
            Path file = folder.resolve(name);
            Files.writeString(file, "plain text\n");
            TMOXAddOptions options = new TMOXAddOptions();
            options.fileType = row[0];
            TMOXResult r = TMOXAPI.addFile(context, "Demo", file.toString(), "typed", options, 0);
            checkEquals(0, r.result, "addFile as " + row[0] + ": " + TMOXAPI.getLastError(r.result));
            TMOXFilePropertiesResult props = TMOXAPI.fileProperties(context, "Demo", name);
            checkEquals(0, props.result, "fileProperties of " + name + ": " + TMOXAPI.getLastError(props.result));
            checkEquals(row[1], props.Props == null ? null : props.Props.fileType, "type of the file added as " + row[0]);
        }
        // A type the options name that cannot be read fails the call and
        // adds nothing (it was added as text): null, and a constant whose
        // ordinal is one past the last file type, as a newer class than the
        // library's would hold (a constant of another enumeration stands in
        // for it, stored past the field's declared type). The last type,
        // UTF8_TEXT_LF, is taken above.
        Object pastTheLast = TMOXAPI.eFileAction.values()[TMOXAPI.eFileType.values().length];
        Object[][] refused = {{"a null type", null}, {"a type past the last", pastTheLast}};
        Class<?> unsafeClass = Class.forName("sun.misc.Unsafe");
        java.lang.reflect.Field theUnsafe = unsafeClass.getDeclaredField("theUnsafe");
        theUnsafe.setAccessible(true);
        Object unsafe = theUnsafe.get(null);
        long typeField = (Long) unsafeClass.getMethod("objectFieldOffset", java.lang.reflect.Field.class)
                                     .invoke(unsafe, TMOXAddOptions.class.getField("fileType"));
        java.lang.reflect.Method putObject =
                unsafeClass.getMethod("putObject", Object.class, long.class, Object.class);
        for (int i = 0; i < refused.length; ++i) {
            String name = "refused-" + i + ".txt";
            Path file = folder.resolve(name);
            Files.writeString(file, "plain text\n");
            TMOXAddOptions options = new TMOXAddOptions();
            putObject.invoke(unsafe, options, typeField, refused[i][1]);
            TMOXResult r = TMOXAPI.addFile(context, "Demo", file.toString(), "typed", options, 0);
            checkEquals(-100, r.result, "addFile with " + refused[i][0]);
            checkEquals("Invalid parameter. : [The add options name no file type this library knows.]",
                        TMOXAPI.getLastError(r.result), "addFile with " + refused[i][0] + ": the text");
            check(TMOXAPI.fileProperties(context, "Demo", name).result != 0,
                  "addFile with " + refused[i][0] + ": not added");
        }
        // The call after it carries no trace of that text.
        TMOXResult again = TMOXAPI.addFile(context, "Demo", folder.resolve("refused-0.txt").toString(), "typed",
                                           new TMOXAddOptions(), 0);
        checkEquals(0, again.result, "addFile with the default type: " + TMOXAPI.getLastError(again.result));
        TMOXFilePropertiesResult props = TMOXAPI.fileProperties(context, "Demo", "refused-0.txt");
        checkEquals(TMOXAPI.eFileType.TEXT, props.Props == null ? null : props.Props.fileType,
                    "type of the file added with the default type");
    }

    public static void main(String[] args) throws Exception {
        Path work = Files.createTempDirectory("tmoxapi-java");
        Process server = startServer(work);
        try {
            nullContextAndLastError();
            connectGuards();

            // The gets take the context's branch as it is: the mainline's.
            TMOXContext context = new TMOXContext("Demo", "Demo");
            TMOXResult r = TMOXAPI.connect("127.0.0.1", port, "ann", "pw", context);
            checkEquals(0, r.result, "connect: " + TMOXAPI.getLastError(r.result));
            check(context.cookie != 0 && context.cookie != -1, "connect: the session cookie " + context.cookie);
            TMOXContext second = new TMOXContext("Demo", null);
            second.cookie = 77;
            checkEquals(-107, TMOXAPI.connect("127.0.0.1", port, "ann", "pw", second).result, "second connect");
            checkEquals(0, second.cookie, "second connect: cookie");

            getFile(context, work);
            namesRoundTrip(context.cookie);
            concurrentThreads(context.cookie, work);
            checkoutAndCheckin(context.cookie, work);
            branches(context.cookie);
            queries(context.cookie);
            exceptionsStayInside(context.cookie);
            lists(context.cookie);
            history(context.cookie);
            labels(context.cookie, work);
            changelists(context.cookie);
            fileOperations(context.cookie, work);
            promoteAndRebase(context.cookie, work);
            repositoriesAndUsers(context.cookie);
            branchAttributes(context.cookie);
            statesAndCustomFields(context.cookie);
            addWithFileTypes(context.cookie, work);

            TMOXAPI.disconnect(context);
            checkEquals(-1, context.cookie, "disconnect: cookie");
            checkEquals("Demo", context.Mainline, "disconnect: mainline kept");

            // connectExt after the disconnect: a new session, as the user
            // the test added.
            TMOXConnectOptions options = new TMOXConnectOptions();
            options.host = "127.0.0.1";
            options.port = port;
            options.username = "zoe";
            options.password = "secret";
            TMOXContext ext = new TMOXContext("Demo", null);
            r = TMOXAPI.connectExt(options, ext);
            checkEquals(0, r.result, "connectExt: " + TMOXAPI.getLastError(r.result));
            check(ext.cookie > 0, "connectExt: cookie " + ext.cookie);
            TMOXAPI.disconnect(ext);
            checkEquals(-1, ext.cookie, "disconnect after connectExt");
        } finally {
            server.destroy();
            server.waitFor();
            try (java.util.stream.Stream<Path> paths = Files.walk(work)) {
                paths.sorted(java.util.Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
