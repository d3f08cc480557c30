/*
 * Builds small source trees in temporary folders, runs the layer checks over them and compares the
 * complete lists of messages, wording and order included. The trees for the floor table and the
 * header bans are judged by the product's real tables, so an edit to those tables can change the
 * expected strings here. The inner floors are instead tried on a small table made in the test, and
 * the real desktop table is read directly for the order of its folders. Table-driven tests name
 * the failing row through a scoped trace and give each row a tree of its own.
 */
#include "architecture/LayerCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

using tmoxlayers::CheckTree;
using tmoxlayers::ProductFloors;
using tmoxtest::TempDir;

namespace {

// Runs the whole-tree check with the product's table and keeps only the printable text, dropping
// the separate file and line fields. The order of the findings is kept, and callers depend on it
// when they compare by index or as a whole list.
std::vector<std::string> Messages(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& v : CheckTree(root, ProductFloors())) out.push_back(v.message);
    return out;
}

// One tree and its outcome. A row can hold a single message at most, so a case that yields two,
// such as floors including each other, needs a test of its own.
struct Row {
    const char* what;
    // Paths are relative to the temporary root, so their first folder decides which floor a file
    // stands on. Included headers are mostly written too, often empty, because an include is
    // matched to a floor through the tree: "zlib.h" in quotes, with no such file, counts as a
    // library header.
    std::vector<std::pair<const char*, const char*>> files;  // path, contents
    // The allowed floors in a message follow the order of a std::set of strings, which compares
    // bytes. That is why "Qt" comes before "comms" in the gui/ row, and why a floor newly allowed
    // to gui/ has to be put into this text at its sorted place.
    const char* expected;  // the one message, or nullptr for none
};

}  // namespace

TEST(LayerCheck, IncludesAgainstTheFloors) {
    // Relative includes are resolved from the including file's folder. From records/sub/R.cpp,
    // "../../protocol/P.h" climbs to the root and lands in protocol/, a floor above. From
    // records/R.cpp, "../../elsewhere/E.h" climbs one step past the root and gets the
    // outside-the-tree message instead. Either way the message quotes the include as it was
    // written, not as resolved. Line numbers count from 1, so a directive after one comment line
    // is reported at 2.
    const std::vector<Row> rows = {
        {"downward include",
         {{"records/R.h", "#include \"foundation/wire/CZQReqBuffer.h\"\n"},
          {"foundation/wire/CZQReqBuffer.h", ""}},
         nullptr},
        {"own floor, by path and beside the file",
         {{"protocol/M.cpp", "#include \"protocol/M.h\"\n#include \"M.h\"\n"},
          {"protocol/M.h", ""}},
         nullptr},
        {"angle brackets and library headers in quotes are not floors",
         {{"foundation/Z.cpp", "#include <openssl/evp.h>\n#include \"zlib.h\"\n"}},
         nullptr},
        {"record includes the request framework",
         {{"records/R.cpp", "// a record\n#include \"protocol/CZQRequest.h\"\n"},
          {"protocol/CZQRequest.h", ""}},
         "records/R.cpp:2: includes \"protocol/CZQRequest.h\" of protocol/, but records/ may use "
         "only foundation, platform"},
        {"spaces inside the directive",
         {{"foundation/F.h", "  #  include   \"records/R.h\"\n"}, {"records/R.h", ""}},
         "foundation/F.h:1: includes \"records/R.h\" of records/, but foundation/ may use only "
         "platform"},
        {"relative path up a floor",
         {{"records/sub/R.cpp", "#include \"../../protocol/P.h\"\n"}, {"protocol/P.h", ""}},
         "records/sub/R.cpp:1: includes \"../../protocol/P.h\" of protocol/, but records/ may use "
         "only foundation, platform"},
        {"the product includes the devserver",
         {{"cli/C.cpp", "#include \"devserver/DevModel.h\"\n"}, {"devserver/DevModel.h", ""}},
         "cli/C.cpp:1: includes \"devserver/DevModel.h\" of devserver/, but cli/ may use only "
         "comms, foundation, platform, protocol, records, reports"},
        {"the product includes a test",
         {{"protocol/P.cpp", "#include \"tests/support/TestSupport.h\"\n"},
          {"tests/support/TestSupport.h", ""}},
         "protocol/P.cpp:1: includes \"tests/support/TestSupport.h\" of tests/, but protocol/ may "
         "use only foundation, platform, records"},
        {"the desktop client skips the command layer",
         {{"gui/main/W.cpp", "#include \"cli/CMOXCLIBase.h\"\n"}, {"cli/CMOXCLIBase.h", ""}},
         "gui/main/W.cpp:1: includes \"cli/CMOXCLIBase.h\" of cli/, but gui/ may use only Qt, comms, "
         "foundation, platform, platform/qt, protocol, records, reports"},
        {"the Qt floors include Qt and the Qt stand-ins",
         {{"gui/app/W.cpp",
           "#include <QMainWindow>\n#include <QtWidgets/qwidget.h>\n#include \"platform/qt/S.h\"\n"},
          {"platform/qt/S.h", "#include <QObject>\n#include \"platform/CpuId.h\"\n"},
          {"platform/CpuId.h", ""},
          {"integration/I.cpp", "#include <QtCore>\n#include \"platform/qt/S.h\"\n"}},
         nullptr},
        {"standard headers that start with q are not Qt",
         {{"foundation/F.cpp", "#include <queue>\n#include <quadmath.h>\n"}},
         nullptr},
        {"platform below its Qt stand-ins",
         {{"platform/P.cpp", "#include \"platform/qt/S.h\"\n"}, {"platform/qt/S.h", ""}},
         "platform/P.cpp:1: includes \"platform/qt/S.h\" of platform/qt/, but platform/ may use only "
         "nothing but itself"},
        {"the core may not reach the Qt stand-ins",
         {{"records/R.cpp", "#include \"platform/qt/S.h\"\n"}, {"platform/qt/S.h", ""}},
         "records/R.cpp:1: includes \"platform/qt/S.h\" of platform/qt/, but records/ may use only "
         "foundation, platform"},
        {"the devserver stands on protocol and records",
         {{"devserver/D.cpp", "#include \"protocol/P.h\"\n#include \"records/R.h\"\n"},
          {"protocol/P.h", ""},
          {"records/R.h", ""}},
         nullptr},
        {"tests, benchmarks and fuzz targets include anything",
         {{"tests/x/T_test.cpp", "#include \"devserver/D.h\"\n"},
          {"bench/bench_x.cpp", "#include \"cli/C.h\"\n"},
          {"fuzz/fuzz_x.cpp", "#include \"cli/C.h\"\n"}},
         nullptr},
        {"a source folder on no floor",
         {{"util/U.cpp", "#include \"foundation/F.h\"\n"}, {"foundation/F.h", ""}},
         "util/: folder is on no floor; add it to the floor table"},
        {"a path out of the tree",
         {{"records/R.cpp", "#include \"../../elsewhere/E.h\"\n"}},
         "records/R.cpp:1: includes \"../../elsewhere/E.h\" from outside the tree"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Created inside the loop so that no file of an earlier row remains. A leftover folder
        // could add findings or make an include resolve that should not.
        TempDir root;
        for (const auto& [path, text] : row.files) root.write(path, text);
        // Comparing whole vectors also catches surplus messages. A row with nullptr leaves this
        // empty and so demands that the tree yields no finding at all, not merely that one message
        // is absent.
        std::vector<std::string> expected;
        if (row.expected) expected.push_back(row.expected);
        EXPECT_EQ(Messages(root.path()), expected);
    }
}

// Every floor without Qt fails on each form of a Qt header.
TEST(LayerCheck, QtHeadersOnlyInTheQtFloors) {
    // Written out by hand, not derived from the floor table, so a new floor without Qt is covered
    // here only once it is added. Eight floors times five forms gives 40 separate trees.
    const char* noQt[] = {"platform", "foundation", "records", "protocol",
                          "comms",    "reports",    "cli",     "api"};
    // The forms differ in what marks them as Qt: a bare class name, a module folder with a class,
    // a module folder with a lowercase file name, a module header, and a class in quotes. In
    // <QtCore/qstring.h> only the folder gives it away, since a lowercase q alone must not count:
    // <queue> is accepted in the test above.
    const char* forms[] = {"<QString>", "<QtCore/QString>", "<QtCore/qstring.h>", "<QtWidgets>",
                           "\"QDate\""};
    for (const char* floor : noQt) {
        for (const char* form : forms) {
            SCOPED_TRACE(std::string(floor) + " " + form);
            TempDir root;
            root.write(std::string(floor) + "/X.cpp", std::string("// x\n#include ") + form + "\n");
            std::vector<std::string> got = Messages(root.path());
            // Must be an ASSERT, because got[0] is read below and would be out of bounds on an
            // empty list. A failure ends the whole test, so the remaining combinations are not
            // tried.
            ASSERT_EQ(got.size(), 1u);
            // Stops before the list of allowed floors, which differs from floor to floor. For
            // platform and <QString> it reads "platform/X.cpp:2: includes <QString> of Qt, but
            // platform/ may use only ", and what follows is left unchecked.
            std::string head = std::string(floor) + "/X.cpp:2: includes " + form + " of Qt, but " +
                               floor + "/ may use only ";
            // substr cuts at the end of the string when the message is shorter than the head, so a
            // short message shows up as a mismatch and does not throw.
            EXPECT_EQ(got[0].substr(0, head.size()), head);
        }
    }
}

// Only one direction is forbidden here: reports/ may include comms/, so reports/R.h earns no
// message of its own. The second finding is about the pair and cites one include from each side,
// so that a reader can see both ends of the circle.
TEST(LayerCheck, NamesTwoFloorsThatIncludeEachOther) {
    TempDir root;
    root.write("comms/C.cpp", "#include \"reports/R.h\"\n");
    root.write("reports/R.h", "#include \"comms/C.h\"\n");
    root.write("comms/C.h", "");
    std::vector<std::string> got = Messages(root.path());
    // Guards the two index accesses below. It also fixes the order: the finding for the single
    // include comes first, the one for the pair of floors after it.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0],
              "comms/C.cpp:1: includes \"reports/R.h\" of reports/, but comms/ may use only "
              "foundation, platform, protocol, records");
    EXPECT_EQ(got[1], "floors comms/ and reports/ include each other (comms/C.cpp:1 and "
                      "reports/R.h:1)");
}

// Four files are written and two are counted. notes.txt is no source and gen.cpp lies under
// build/, a folder left out of the check. Both hold includes that would break the floors if they
// were read, so the empty result shows they were skipped and not just left uncounted.
TEST(LayerCheck, CountsTheSourcesItChecked) {
    TempDir root;
    root.write("foundation/A.h", "");
    root.write("foundation/A.cpp", "#include \"foundation/A.h\"\n");
    root.write("foundation/notes.txt", "#include \"cli/C.h\"\n");
    root.write("build/asan/gen.cpp", "#include \"devserver/D.h\"\n");
    size_t checked = 0;
    // An EXPECT, so the count below is still compared when unexpected findings turn up.
    EXPECT_TRUE(CheckTree(root.path(), ProductFloors(), &checked).empty());
    EXPECT_EQ(checked, 2u);
}

// The table names direct floors only; every floor may still use all it stands on.
TEST(LayerCheck, FloorsReachEverythingBeneathThem) {
    // A question put straight to the table, with no tree on disk. The second name need not be a
    // top-level folder: "Qt" stands for the library's headers, and "platform/qt" is an entry apart
    // from "platform".
    struct Reach {
        const char* floor;
        const char* other;
        bool allowed;
    };
    const std::vector<Reach> rows = {
        {"cli", "platform", true},       {"cli", "records", true},
        {"api", "foundation", true},     {"gui", "protocol", true},
        {"gui", "Qt", true},             {"integration", "platform/qt", true},
        {"integration", "Qt", true},     {"devserver", "records", true},
        {"devserver", "comms", false},   {"records", "protocol", false},
        {"comms", "reports", false},     {"cli", "Qt", false},
        {"adapters", "foundation", false}, {"platform", "foundation", false},
        {"installer", "Qt", false},
    };
    const auto& floors = ProductFloors();
    for (const auto& r : rows) {
        // at() throws std::out_of_range for a missing key, so a renamed or removed floor is
        // stopped here with its name in the output.
        ASSERT_TRUE(floors.count(r.floor)) << r.floor;
        // Looks in the floor's own set and does not walk from floor to floor. The set that
        // ProductFloors() returns must therefore already hold everything reachable: cli ->
        // platform passes only if "platform" itself is in the set for cli.
        EXPECT_EQ(floors.at(r.floor).count(r.other) != 0, r.allowed) << r.floor << " -> " << r.other;
    }
}

// The desktop client and the integration library may not include a request
// header, although they stand on protocol/; the desktop operations include
// nothing of gui/ but gui/framework/.
TEST(LayerCheck, BannedHeaders) {
    // Unlike the rows of the first test, a row here may expect several messages, listed in the
    // order of the includes within the file. An empty list means that no ban applies.
    struct BanRow {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::string> expected;
    };
    // Among the protocol/ headers in these rows, those starting with CMOXReq are reported and
    // those starting with CZQ pass, even CZQRequestFactory.h. A ban looks at the including folder
    // and its direct includes: gui/ops/D.cpp may include comms/CMOXComms.h although that header
    // includes a request header itself. For gui/run/R.cpp, "../workdirs/W.h" resolves to
    // gui/workdirs/W.h and is caught just like a full path.
    const std::vector<BanRow> rows = {
        {"a request header in the desktop client",
         {{"gui/ops/D.cpp", "// d\n#include \"protocol/CMOXRequestProperty.h\"\n"},
          {"protocol/CMOXRequestProperty.h", ""}},
         {"gui/ops/D.cpp:2: includes \"protocol/CMOXRequestProperty.h\", a request header; ask comms/ for "
          "the values instead"}},
        {"other protocol headers, and comms, may",
         {{"gui/ops/D.cpp", "#include \"protocol/CZQRequest.h\"\n#include \"comms/CMOXComms.h\"\n"},
          {"comms/CMOXComms.h", "#include \"protocol/CMOXReqFiles.h\"\n"},
          {"integration/I.cpp", "#include \"protocol/CZQRequest.h\"\n"},
          {"cli/C.cpp", "#include \"protocol/CZQSocket.h\"\n#include \"comms/CMOXComms.h\"\n"}},
         {}},
        {"a request header in the command line",
         {{"cli/C.cpp", "#include \"protocol/CMOXReqFiles.h\"\n"}, {"protocol/CMOXReqFiles.h", ""}},
         {"cli/C.cpp:1: includes \"protocol/CMOXReqFiles.h\", a request header; ask comms/ for the values "
          "instead"}},
        {"a request header in the integration library",
         {{"integration/operations/O.cpp", "#include \"protocol/CMOXRequestGetFileHistory.h\"\n"},
          {"protocol/CMOXRequestGetFileHistory.h", ""}},
         {"integration/operations/O.cpp:1: includes \"protocol/CMOXRequestGetFileHistory.h\", a request "
          "header; ask "
          "comms/ for the values instead"}},
        {"a request header in the C interface",
         {{"api/A.cpp",
           "#include \"protocol/CMOXRequestGetFileHistory.h\"\n#include \"protocol/CZQRequestFactory.h\"\n"},
          {"protocol/CMOXRequestGetFileHistory.h", ""},
          {"protocol/CZQRequestFactory.h", ""}},
         {"api/A.cpp:1: includes \"protocol/CMOXRequestGetFileHistory.h\", a request header; ask comms/ for "
          "the "
          "values instead"}},
        {"the desktop operations include a dialog's header, by path and relative",
         {{"gui/run/R.cpp", "#include \"gui/operations/CMOXCheckInDlg.h\"\n#include \"../workdirs/W.h\"\n"},
          {"gui/operations/CMOXCheckInDlg.h", ""},
          {"gui/workdirs/W.h", ""}},
         {"gui/run/R.cpp:1: includes \"gui/operations/CMOXCheckInDlg.h\", a header above the desktop "
          "operations; "
          "gui/run/ stands on gui/framework/ only",
          "gui/run/R.cpp:2: includes \"../workdirs/W.h\", a header above the desktop operations; gui/run/ "
          "stands on "
          "gui/framework/ only"}},
        {"the desktop operations stand on the framework, themselves and the core",
         {{"gui/run/R.cpp",
           "#include \"gui/framework/document/CMOXClientDoc.h\"\n#include \"gui/run/R.h\"\n#include \"R.h\"\n"
           "#include \"comms/CMOXCheckinRun.h\"\n"},
          {"gui/framework/document/CMOXClientDoc.h", ""},
          {"gui/run/R.h", ""},
          {"comms/CMOXCheckinRun.h", ""}},
         {}},
        {"a dialog may include the desktop operations",
         {{"gui/operations/D.cpp", "#include \"gui/run/CMOXDesktopCheckin.h\"\n"},
          {"gui/run/CMOXDesktopCheckin.h", ""}},
         {}},
    };
    for (const BanRow& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir root;
        for (const auto& [path, text] : row.files) root.write(path, text);
        std::vector<std::string> got;
        // This check receives the bans and no floor table, so the trees need to satisfy the bans
        // alone. Violations of the floors would not appear in these results.
        for (const auto& v : tmoxlayers::CheckHeaderBans(root.path(), tmoxlayers::ProductHeaderBans()))
            got.push_back(v.message);
        EXPECT_EQ(got, row.expected);
    }
}

// gui/'s folders on floors of their own: a small table of three floors.
TEST(LayerCheck, InnerFloors) {
    using Known = std::set<std::pair<std::string, std::string>>;
    // Files carry full paths below the root, while the known pairs name bare subfolders:
    // {"framework", "admin"} covers an include from gui/framework/ into gui/admin/.
    struct InnerRow {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        Known known;
        std::vector<std::string> expected;
    };
    const std::vector<InnerRow> rows = {
        {"down a floor, by path and relative, and one way on a floor",
         {{"gui/admin/A.cpp", "#include \"gui/browse/B.h\"\n#include \"../framework/F.h\"\n"},
          {"gui/browse/B.h", "#include \"gui/panes/P.h\"\n#include \"gui/framework/F.h\"\n"},
          {"gui/panes/P.h", ""},
          {"gui/framework/F.h", ""}},
         {},
         {}},
        {"the bottom floor includes a dialog",
         {{"gui/framework/F.cpp", "// f\n#include \"gui/admin/A.h\"\n"}, {"gui/admin/A.h", ""}},
         {},
         {"gui/framework/F.cpp:2: includes \"gui/admin/A.h\" of gui/admin/ on the dialogs floor, but gui/framework/ is "
          "on the framework floor, which may use only its own floor"}},
        {"a view includes a dialog through a relative path",
         {{"gui/browse/sub/B.cpp", "#include \"../../admin/A.h\"\n"}, {"gui/admin/A.h", ""}},
         {},
         {"gui/browse/sub/B.cpp:1: includes \"../../admin/A.h\" of gui/admin/ on the dialogs floor, but gui/browse/ is "
          "on the views floor, which may use only framework and its own floor"}},
        {"two folders of one floor include each other",
         {{"gui/browse/B.cpp", "#include \"gui/panes/P.h\"\n"}, {"gui/panes/P.cpp", "\n#include \"gui/browse/B.h\"\n"},
          {"gui/panes/P.h", ""}, {"gui/browse/B.h", ""}},
         {},
         {"gui/browse/ -> gui/panes/ -> gui/browse/ are on the views floor and use each other in a circle "
          "(gui/browse/B.cpp:1, gui/panes/P.cpp:2); folders of one floor may use each other, never round a circle"}},
        {"three folders of one floor in a circle, told once; a fourth that only uses them is not in it",
         {{"gui/browse/B.cpp", "#include \"gui/panes/P.h\"\n"},
          {"gui/panes/P.cpp", "#include \"gui/models/M.h\"\n"},
          {"gui/models/M.cpp", "\n\n#include \"gui/browse/B.h\"\n"},
          {"gui/views/V.cpp", "#include \"gui/browse/B.h\"\n"},
          {"gui/panes/P.h", ""}, {"gui/browse/B.h", ""}, {"gui/models/M.h", ""}},
         {},
         {"gui/browse/ -> gui/panes/ -> gui/models/ -> gui/browse/ are on the views floor and use each other in a "
          "circle (gui/browse/B.cpp:1, gui/panes/P.cpp:1, gui/models/M.cpp:3); folders of one floor may use each "
          "other, never round a circle"}},
        {"one way along a chain of three is no circle",
         {{"gui/browse/B.cpp", "#include \"gui/panes/P.h\"\n"},
          {"gui/panes/P.cpp", "#include \"gui/models/M.h\"\n"},
          {"gui/panes/P.h", ""}, {"gui/models/M.h", ""}},
         {},
         {}},
        {"a folder on no floor",
         {{"gui/extra/E.cpp", "#include \"gui/admin/A.h\"\n"}, {"gui/extra/E.h", ""}, {"gui/admin/A.h", ""}},
         {},
         {"gui/extra/: folder is on no floor of gui/; add it to gui/'s floor table"}},
        {"sources beside the folders, angle brackets and other floors are not checked",
         {{"gui/Top.cpp", "#include \"gui/admin/A.h\"\n"},
          {"gui/framework/F.cpp", "#include <gui/admin/A.h>\n#include \"gui/Top.h\"\n#include \"comms/C.h\"\n"},
          {"tests/gui/framework/F_test.cpp", "#include \"gui/admin/A.h\"\n"},
          {"gui/admin/A.h", ""}, {"gui/Top.h", ""}, {"comms/C.h", ""}},
         {},
         {}},
        {"known uses: an include against the floors and the second way of a pair",
         {{"gui/framework/F.cpp", "#include \"gui/admin/A.h\"\n"},
          {"gui/browse/B.cpp", "#include \"gui/panes/P.h\"\n"},
          {"gui/panes/P.cpp", "#include \"gui/browse/B.h\"\n"},
          {"gui/admin/A.h", ""}, {"gui/panes/P.h", ""}, {"gui/browse/B.h", ""}},
         {{"framework", "admin"}, {"panes", "browse"}},
         {}},
        {"known uses no include needs any more: gone, now allowed, one way on a floor",
         {{"gui/admin/A.cpp", "#include \"gui/framework/F.h\"\n"},
          {"gui/browse/B.cpp", "#include \"gui/panes/P.h\"\n"},
          {"gui/framework/F.h", ""}, {"gui/panes/P.h", ""}},
         {{"framework", "admin"}, {"admin", "framework"}, {"browse", "panes"}},
         {"gui/admin/ -> gui/framework/ is on the list of known uses against the floors, but no include needs it any "
          "more; take it off the list",
          "gui/browse/ -> gui/panes/ is on the list of known uses against the floors, but no include needs it any "
          "more; take it off the list",
          "gui/framework/ -> gui/admin/ is on the list of known uses against the floors, but no include needs it any "
          "more; take it off the list"}},
    };
    for (const InnerRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Built anew for each row because the known list differs. The names "framework", "views"
        // and "dialogs" appear word for word in the expected messages, so renaming one here means
        // changing those strings as well. The order is bottom up, which lets admin use browse but
        // not the reverse.
        const tmoxlayers::InnerFloors floors = {
            "gui",
            {{"framework", {"framework"}}, {"views", {"browse", "panes", "models", "views"}}, {"dialogs", {"admin"}}},
            row.known};
        TempDir root;
        for (const auto& [path, text] : row.files) root.write(path, text);
        std::vector<std::string> got;
        for (const auto& v : tmoxlayers::CheckInnerFloors(root.path(), floors)) got.push_back(v.message);
        EXPECT_EQ(got, row.expected);
    }
}

// The desktop's own floors: the framework at the bottom, the desktop
// operations on it, models, views and panes, then the dialogs and windows,
// the main window and its commands at the top.
TEST(LayerCheck, TheDesktopFloors) {
    const tmoxlayers::InnerFloors& gui = tmoxlayers::GuiFloors();
    EXPECT_EQ(gui.parent, "gui");
    // Gives the index of the floor that holds a folder, 0 being the bottom one, or -1 if no floor
    // lists it. The cast to int is what lets -1 and the indexes share one signed type for the
    // comparisons below.
    auto floorOf = [&](const std::string& folder) {
        for (size_t i = 0; i < gui.floors.size(); ++i)
            for (const auto& f : gui.floors[i].folders)
                if (f == folder) return static_cast<int>(i);
        return -1;
    };
    struct Use {
        const char* from;
        const char* to;
        bool allowed;
    };
    // The rows marked false carry the strict order: framework below run, panes below operations,
    // operations below mainframe, review below commands. A row marked true also holds when both
    // folders share a floor, so on its own it does not prove that one lies beneath the other.
    const std::vector<Use> rows = {
        {"run", "framework", true},         {"framework", "run", false},
        {"models", "run", true},            {"browse", "models", true},
        {"panes", "models", true},          {"operations", "panes", true},
        {"panes", "operations", false},     {"admin", "browse", true},
        {"mainframe", "operations", true},  {"commands", "review", true},
        {"operations", "mainframe", false}, {"review", "commands", false},
        {"app", "mainframe", true},
    };
    for (const Use& r : rows) {
        // Both lookups have to succeed before they are compared. A missing target would give -1,
        // which is below any index, and a row marked true would pass without testing anything; a
        // missing source would do the same for a row marked false.
        ASSERT_NE(floorOf(r.from), -1) << r.from;
        ASSERT_NE(floorOf(r.to), -1) << r.to;
        // Less-or-equal, since folders of one floor may use each other one way. This compares
        // positions only; circles within a floor are a matter for CheckInnerFloors.
        EXPECT_EQ(floorOf(r.to) <= floorOf(r.from), r.allowed) << r.from << " -> " << r.to;
    }
    // front() on an empty vector is undefined behaviour, so the test has to stop here if there are
    // no floors.
    ASSERT_FALSE(gui.floors.empty());
    // Compares the complete folder list, so adding a second folder to the bottom floor fails here
    // even if every use listed above still holds.
    EXPECT_EQ(gui.floors.front().folders, std::vector<std::string>{"framework"});
}
