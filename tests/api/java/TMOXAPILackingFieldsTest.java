import com.corvane.tavrinmox.api.TMOXAPI;
import com.corvane.tavrinmox.api.TMOXContext;
import com.corvane.tavrinmox.api.TMOXFileShareInfoResult;
import com.corvane.tavrinmox.api.TMOXGetMainlinesResult;
import com.corvane.tavrinmox.api.TMOXResult;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Objects;

/**
 * The Java interface with result classes that lack their string arrays
 * (stand-ins ahead of the real classes on the class path): the mainline
 * result and the share information still come back, with their counts,
 * as a class without the array field is no failure of the array.
 * Prints one line per failed check and "N passed, N failed" at the end.
 */
public final class TMOXAPILackingFieldsTest {
    private static int passed;
    private static int failed;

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

    public static void main(String[] args) throws Exception {
        String program = System.getenv("TMOX_DEVSERVER");
        if (program == null || program.isEmpty()) throw new IllegalStateException("TMOX_DEVSERVER is not set");
        ProcessBuilder builder = new ProcessBuilder(List.of(program, "--port", "0", "--user", "ann:pw", "--line",
                "mainline Demo", "--line", "file Demo/a.txt text 1 0 one\\n"));
        builder.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process server = builder.start();
        try {
            BufferedReader out =
                    new BufferedReader(new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8));
            String line = out.readLine();
            if (line == null || !line.startsWith("port ")) throw new IllegalStateException("no port line: " + line);
            int port = Integer.parseInt(line.substring(5).trim());
            TMOXContext context = new TMOXContext("Demo", "Demo");
            TMOXResult r = TMOXAPI.connect("127.0.0.1", port, "ann", "pw", context);
            checkEquals(0, r.result, "connect: " + TMOXAPI.getLastError(r.result));

            TMOXGetMainlinesResult mainlines = TMOXAPI.getMainlines(context);
            check(mainlines != null, "getMainlines gives a result without its array field");
            if (mainlines != null) {
                checkEquals(0, mainlines.result, "getMainlines: result");
                checkEquals(1, mainlines.numOfMainlines, "getMainlines: count");
            }
            TMOXFileShareInfoResult share = TMOXAPI.fileShareInfo(context, "Demo", "a.txt");
            check(share != null, "fileShareInfo gives a result");
            if (share != null) {
                checkEquals(0, share.result, "fileShareInfo: result");
                check(share.shareInfo != null, "fileShareInfo: the share object without its array field");
                if (share.shareInfo != null) checkEquals(0, share.shareInfo.numOfSharedFiles, "share: count");
            }
            TMOXAPI.disconnect(context);
        } finally {
            server.destroy();
            server.waitFor();
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
