import com.corvane.tavrinmox.api.TMOXAPI;
import com.corvane.tavrinmox.api.TMOXBranch;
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

/**
 * The Java interface of libtmoxapi against the devserver ($TMOX_DEVSERVER).
 * Prints one line per failed check and "N passed, N failed" at the end.
 */
public final class TMOXAPIJavaTest {
    private static int passed;
    private static int failed;
    private static int port;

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
                "--line", "workdir ann Demo Demo " + work));
        ProcessBuilder builder = new ProcessBuilder(args);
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
                    TMOXContext context = new TMOXContext("Demo", null);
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
        checkEquals(0, TMOXAPI.checkout(context, "Demo", "a.txt", dir, "", null, 0).result, "checkout for the changelist");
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
            {"user", "bob", List.of("held.txt")},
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

    public static void main(String[] args) throws Exception {
        Path work = Files.createTempDirectory("tmoxapi-java");
        Process server = startServer(work);
        try {
            nullContextAndLastError();
            connectGuards();

            TMOXContext context = new TMOXContext("Demo", null);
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

            TMOXAPI.disconnect(context);
            checkEquals(-1, context.cookie, "disconnect: cookie");
            checkEquals("Demo", context.Mainline, "disconnect: mainline kept");

            // connectExt after the disconnect: a new session.
            TMOXConnectOptions options = new TMOXConnectOptions();
            options.host = "127.0.0.1";
            options.port = port;
            options.username = "bob";
            options.password = "pw";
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
