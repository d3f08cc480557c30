/*
 * Checks the tree of labeled files and the text report written from it. Tree builds a sample that
 * one test sends through a request buffer and others hand to the formatter, while Body cuts the
 * header off so that the listing can be compared exactly. The formatter returns its open file
 * through the pointer it was given, and the caller then owns it. When formatting fails, that
 * pointer stays null and the error text tells why.
 */
#include "reports/CMOXLabeledFilesReportFormatter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "records/CLabelReportItem.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Main (no files) with Main/sub (a.c version 2, b.c renamed to c.c) and
// Main/sub/deep (no files).
std::unique_ptr<CLabelReportRepoItem> Tree() {
    // Only the root is owned here; the items below it are made by their parent and reached through
    // plain pointers that the test must not delete.
    std::unique_ptr<CLabelReportRepoItem> root(new CLabelReportRepoItem());
    root->m_repository = "Main";
    CLabelReportRepoItem* sub = root->CreateRepoItem();
    sub->m_repository = "Main/sub";
    CLabelReportFileItem* a = sub->CreateFileItem();
    a->m_name = "a.c";
    a->m_version = "2";
    CLabelReportFileItem* b = sub->CreateFileItem();
    b->m_name = "b.c";
    b->m_version = "1";
    // Only this file gets a current name, so only its line in the report carries the "(renamed"
    // note.
    b->m_currentName = "c.c";
    sub->CreateRepoItem()->m_repository = "Main/sub/deep";
    return root;
}

// The report body after the header.
std::string Body(const std::string& report) {
    // "Recursive: " starts the last header line, so the body begins after that line's end. A
    // report without it is returned whole, which makes the comparison fail with the full text on
    // view.
    const size_t at = report.find("Recursive: ");
    return at == std::string::npos ? report : report.substr(report.find('\n', at) + 1);
}

}  // namespace

TEST(LabelReportTree, ReadsBackWithParentsAndReplacesOnASecondRead) {
    std::unique_ptr<CLabelReportRepoItem> tree = Tree();
    CZQReqBuffer b;
    tree->WriteToReqBuffer(b);
    b.ResetCursor();
    CLabelReportRepoItem back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    // The second read goes into the same object from the start of the buffer. It must replace the
    // first result, so one repository is expected below and not two.
    b.ResetCursor();
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(0u, back.m_files.GetCount());
    ASSERT_EQ(1u, back.m_repositories.GetCount());
    const CLabelReportRepoItem* sub = back.m_repositories.FetchRepoItemAt(1);
    EXPECT_EQ(&back, sub->m_parent);
    ASSERT_EQ(2u, sub->m_files.GetCount());
    EXPECT_EQ(sub, sub->m_files.FetchFileItemAt(2)->m_parent);
    EXPECT_EQ("c.c", Text(sub->m_files.FetchFileItemAt(2)->m_currentName));
    // Positions start at 1, so 3 is one past the two files and gives null.
    EXPECT_EQ(nullptr, sub->m_files.FetchFileItemAt(3));
}

TEST(LabelReportTree, NestingBeyondTheLimitIsRefused) {
    CZQReqBuffer b;
    // Writes kMaxDepth + 2 nested repositories, each announcing one child, and then a leaf without
    // any. The data is complete to its end, so the read is refused for its depth and not because
    // the buffer runs out.
    for (int i = 0; i <= CLabelReportRepoItem::kMaxDepth + 1; ++i) {
        b += CZQString("r");
        b += 0u;  // files
        b += 1u;  // one child
    }
    b += CZQString("leaf");
    b += 0u;
    b += 0u;
    b.ResetCursor();
    CLabelReportRepoItem item;
    EXPECT_FALSE(item.ReadFromReqBuffer(b));
}

TEST(LabeledFilesReportFormatter, WritesTheTreeDepthFirstAndHidesEmptyRepositoriesOnRequest) {
    tmoxtest::TempDir dir;
    std::unique_ptr<CLabelReportRepoItem> tree = Tree();
    CVRDateTime when;
    when.SetDateTimeFromSeconds(1000000000);
    struct Row {
        // Hiding leaves out repositories without files of their own, but not what lies below them:
        // "Main" goes, and "Main/sub" is still listed.
        bool hideEmpty;
        const char* body;
    } rows[] = {
        {false,
         "\nMain/\n\nMain/sub/\na.c version 2\nb.c version 1 (renamed: current name "
         "c.c)\n\nMain/sub/deep/\n"},
        {true, "\nMain/sub/\na.c version 2\nb.c version 1 (renamed: current name c.c)\n"},
    };
    for (const Row& row : rows) {
        // The old contents must be gone afterwards, which the title found at position 0 confirms.
        const std::string path = dir.write("report.txt", "old");
        CZQFile* file = nullptr;
        CMOXLabeledFilesReportFormatter formatter(tree.get(), when, CZQString("Dev"), CZQString("Rel"), true,
                                                  row.hideEmpty, file, kEOLTypeLF, CZQString(path.c_str()));
        ASSERT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
        std::unique_ptr<CZQFile> owned(file);
        ASSERT_NE(nullptr, file);
        const std::string report = tmoxtest::TempDir::read(path);
        // The check stops after "Date: " because the date's text can depend on the local time
        // zone.
        EXPECT_EQ(0u, report.find(std::string(23, ' ') + "Tavrin MOX Labeled Files Report\n\nDate: "))
            << report;
        EXPECT_NE(std::string::npos,
                  report.find("\nBranch: Dev\nRepository: Main\nLabel: Rel\nRecursive: Yes\n"));
        EXPECT_EQ(row.body, Body(report));
    }
}

TEST(LabeledFilesReportFormatter, ATemporaryFileWhenNoPathIsGivenAndFailuresLeaveNoFile) {
    CLabelReportRepoItem root;
    root.m_repository = "Main";
    CVRDateTime when;
    when.SetWithCurrentDateTime();
    CZQFile* file = nullptr;
    CMOXLabeledFilesReportFormatter temporary(&root, when, CZQString("Main"), CZQString("L"), false, false,
                                              file, kEOLTypeCRLF, CZQString());
    ASSERT_TRUE(temporary.FormatReport());
    ASSERT_NE(nullptr, file);
    std::unique_ptr<CZQFile> owned(file);
    const std::string report = tmoxtest::TempDir::read(Text(file->GetFileName()));
    EXPECT_NE(std::string::npos, report.find("Recursive: No\r\n\r\nMain/\r\n")) << report;
    // Nothing else removes the temporary file, since it lies outside any TempDir. The object
    // itself is still freed by its owner.
    file->Remove();

    tmoxtest::TempDir dir;
    CZQFile* none = nullptr;
    CMOXLabeledFilesReportFormatter failing(&root, when, CZQString("Main"), CZQString("L"), false, false,
                                            none, kEOLTypeLF,
                                            CZQString((dir.path() + "/missing/report.txt").c_str()));
    EXPECT_FALSE(failing.FormatReport());
    EXPECT_EQ("Failed to open file.", Text(failing.GetErrorText()));
    EXPECT_EQ(nullptr, none);
}

TEST(LabeledFilesReportFormatter, AFailedWriteFailsTheReportAndRemovesTheFile) {
    tmoxtest::TempDir dir;
    std::unique_ptr<CLabelReportRepoItem> tree = Tree();
    CVRDateTime when;
    when.SetWithCurrentDateTime();
    const std::string path = dir.file("cut.txt");
    CZQFile* file = nullptr;
    CMOXLabeledFilesReportFormatter formatter(tree.get(), when, CZQString("Dev"), CZQString("Rel"), true,
                                              false, file, kEOLTypeLF, CZQString(path.c_str()));
    // Files may grow to 40 bytes while the report is written (a full disk).
    struct rlimit before;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the formatter can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again. The title line alone is 54 characters, so 40 bytes cannot hold the report.
    small.rlim_cur = 40;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked only after the limit and the signal handler are restored,
    // since both apply to the whole process, including the test program's own output files.
    const bool ok = formatter.FormatReport();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ("Failed to write file.", Text(formatter.GetErrorText()));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ("", tmoxtest::TempDir::read(path));
    // An empty text would also come from an empty file, so this checks that no file is left at
    // all.
    EXPECT_NE(0, access(path.c_str(), F_OK));
}
