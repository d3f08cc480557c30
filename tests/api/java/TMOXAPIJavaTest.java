import com.corvane.tavrinmox.api.TMOXAPI;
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
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
