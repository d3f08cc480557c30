// The review file pane through the devserver: a review file opens with its
// default pair of versions (5 and 8 give 4 to 8, a completed 6 gives 6 to 8,
// a binary file 1 to 3 on the not-supported page; the page by the file's
// type on the branch), its version boxes list
// the versions, its comments show as cards and as markers in the text
// views (the texts escaped), a picked pair survives a refresh of the
// review, Previous and Next wrap, and Mark Addressed reaches the server.
#include "gui/review/CMOXCodeReviewFilePane.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QStackedWidget>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/panes/differences/CMOXDifferencesPaneText.h"
#include "gui/panes/image/CMOXDifferencesPaneImage.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/review/CMOXCodeReviewCommentDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/CommandTables.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXBranch.h"
#include "support/RunProgram.h"
#include "support/RecordedRequests.h"
#include "support/TextLines.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

constexpr const char* kMain = "Main";

// A small PNG image of one colour, as a seed's escaped bytes.
std::string Png(QRgb colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    std::string escaped;
    for (char c : bytes) escaped += QStringLiteral("\\x%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toStdString();
    return escaped;
}

std::vector<std::string> Seed() {
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-1"};
    for (int v = 1; v <= 8; ++v) {
        args.push_back("--line");
        args.push_back("file Main/a.txt text " + std::to_string(v) + " 0 line one\\nline two v" + std::to_string(v) +
                       "\\nline three\\nline four\\n");
    }
    for (int v = 1; v <= 3; ++v) {
        args.push_back("--line");
        args.push_back("file Main/b.bin binary " + std::to_string(v) + " 0 bytes" + std::to_string(v));
    }
    args.insert(args.end(), {"--line", "file Main/c.png binary 1 0 " + Png(qRgb(255, 0, 0)), "--line",
                             "file Main/c.png binary 2 0 " + Png(qRgb(0, 0, 255))});
    args.insert(args.end(), {"--line", "file Main/u.txt utf8 1 0 \\xc3\\xa9t\\xc3\\xa9 1\\n", "--line",
                             "file Main/u.txt utf8 2 0 \\xc3\\xa9t\\xc3\\xa9 2\\n"});
    return args;
}

struct Session {
    // Reviewers of the review: its files are assigned to them.
    // more: further devserver arguments.
    explicit Session(std::initializer_list<uint32_t> reviewers = {}, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = Seed();
        args.insert(args.end(), more.begin(), more.end());
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
        if (!ok) return;
        // The History tab's background queries use the service's connections.
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        std::unique_ptr<CMOXCodeReview> review(Review(0xFFFFFFFFu, "R", 1, {kAnn}, reviewers));
        ok = Comms().CreateCodeReview(kMain, *review, reviewID) == 0 &&
             Comms().AddFileToCodeReview(kMain, reviewID, 0, 0xFFFFFFFFu, kMain, "a.txt", Ids({5, 6, 7, 8})) == 0 &&
             Comms().AddFileToCodeReview(kMain, reviewID, 0, 0xFFFFFFFFu, kMain, "b.bin", Ids({1, 2, 3})) == 0 &&
             Comms().AddFileToCodeReview(kMain, reviewID, 0, 0xFFFFFFFFu, kMain, "c.png", Ids({1, 2})) == 0 &&
             Comms().AddFileToCodeReview(kMain, reviewID, 0, 0xFFFFFFFFu, kMain, "u.txt", Ids({2})) == 0;
    }
    CMOXComms& Comms() { return *doc.Comms(); }
    CMOXCodeReviewListController& Controller() { return doc.ClientCache()->Part<CMOXCodeReviewListController>(); }
    // The review file of the name, fetched again into the model.
    const CMOXCodeReviewFile* FileNamed(const char* name) {
        Controller().RefreshDataForCodeReview(kMain, reviewID, nullptr);
        CMOXCodeReviewFileListShared files;
        Controller().GetModel().GetCodeReviewFileListForCodeReview(kMain, reviewID, files);
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CMOXCodeReviewFile* file = files.FetchCodeReviewFileAtNonConst(i);
            if (file && file->m_fileName == CZQString(name)) return file;
        }
        return nullptr;
    }
    // A comment with no time takes the server's clock; one given a time
    // keeps it.
    uint32_t AddComment(uint32_t fileID, uint32_t version, const char* text, uint32_t startLine = 0,
                        uint32_t endLine = 0, long secondsSince1970 = 0) {
        CMOXCodeReviewComment comment;
        if (secondsSince1970) comment.m_date.SetDateTimeFromSeconds(secondsSince1970);
        comment.m_text = text;
        comment.m_version = version;
        comment.m_startLine = startLine;
        comment.m_startColumn = startLine ? 1 : 0;
        comment.m_endLine = endLine;
        comment.m_endColumn = endLine ? 5 : 0;
        return Comms().AddEditCodeReviewComment(kMain, fileID, comment);
    }

    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    bool ok = false;
    uint32_t reviewID = 0;
};

// While it lives, every message box is recorded and closed.
struct Boxes {
    Boxes() { driver.Start(); }
    const QStringList& texts() const { return driver.Messages(); }
    tmoxqtest::Driver driver{{}};
};

QStringList Versions(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

CMOXCodeReviewTextEdit* NewView(CMOXCodeReviewFilePane& pane) {
    return static_cast<CMOXCodeReviewTextEdit*>(pane.m_paneDifferencesText->m_editNewVersion);
}

}  // namespace

class CMOXCodeReviewFilePaneTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // An approved review's file: no adding and no editing of comments.
    void approvedReviewTurnsAddAndEditOff() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        CMOXCodeReview* read = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(s.Comms().GetCodeReview(kMain, s.reviewID, read, files), uint8_t(0));
        std::unique_ptr<CMOXCodeReview> review(read);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        review->m_status = CMOXCodeReview::kApproved;
        QCOMPARE(s.Comms().EditCodeReview(kMain, *review), uint8_t(0));
        s.Controller().RefreshDataForCodeReview(kMain, s.reviewID, nullptr);
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        QVERIFY(file);
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        QVERIFY(!pane.m_buttonAddComment->isEnabled());
        QVERIFY(!pane.GetActions()->actionCommentAdd->isEnabled());
        QVERIFY(!pane.GetActions()->actionCommentEdit->isEnabled());
    }

    // The branch file held is the one last saved, with its branch.
    void savedBranchFileIsTheOneHeld() {
        CMOXCodeReviewFilePane pane(nullptr, nullptr);
        auto file = [](uint32_t id) {
            auto* item = new CMOXFileListObj();
            item->m_recordID = id;
            return item;
        };
        const std::unique_ptr<CMOXFileListObj> first(file(42)), second(file(50));
        const CZQString mainline = pane.GetMainlineName();
        QVERIFY(!pane.IsForBranchFile(mainline, 7, *first, CZQString(), CZQString(), false));
        pane.SaveBranchFile(7, file(42));
        QVERIFY(pane.IsForBranchFile(mainline, 7, *first, CZQString(), CZQString(), false));
        QVERIFY(!pane.IsForBranchFile(mainline, 3, *first, CZQString(), CZQString(), false));
        pane.SaveBranchFile(8, file(50));
        QVERIFY(!pane.IsForBranchFile(mainline, 7, *first, CZQString(), CZQString(), false));
        QVERIFY(!pane.IsForBranchFile(mainline, 8, *first, CZQString(), CZQString(), false));
        QVERIFY(pane.IsForBranchFile(mainline, 8, *second, CZQString(), CZQString(), false));
    }

    void defaultVersionPairs() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* text = s.FileNamed("a.txt");
        QVERIFY(text);
        // Versions 5 to 8 under review, a reviewer who completed nothing,
        // then one (ann, the current user) who completed 6.
        std::unique_ptr<CMOXCodeReviewFile> completed(text->Clone());
        auto* reviewer = new CMOXCodeReviewFileReviewer();
        reviewer->m_user = kAnn;
        reviewer->m_lastCompletedVersion = 6;
        completed->m_reviewers.AddCodeReviewFileReviewer(reviewer);
        const CMOXCodeReviewFile* binary = s.FileNamed("b.bin");
        QVERIFY(binary);
        const CMOXCodeReviewFile* image = s.FileNamed("c.png");
        QVERIFY(image);
        // The review file records carry the server's reserved 0, not a
        // type: each file shows as its type on the branch has it.
        const CMOXCodeReviewFile* utf8 = s.FileNamed("u.txt");
        QVERIFY(utf8);
        QCOMPARE(utf8->m_reserved, 0);
        struct Row {
            const CMOXCodeReviewFile* file;
            const char* from;
            const char* to;
            int page;
        };
        const Row rows[] = {{text, "4", "8", CMOXCodeReviewFilePane::kPageText},
                            {completed.get(), "6", "8", CMOXCodeReviewFilePane::kPageText},
                            {binary, "1", "3", CMOXCodeReviewFilePane::kPageUnsupported},
                            {image, "1", "2", CMOXCodeReviewFilePane::kPageImage},
                            {utf8, "1", "2", CMOXCodeReviewFilePane::kPageText}};
        for (const Row& row : rows) {
            Boxes boxes;
            CMOXCodeReviewFilePane pane(nullptr, &s.doc);
            QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *row.file));
            QCOMPARE(ToQString(pane.GetFromVersion()), QString(row.from));
            QCOMPARE(ToQString(pane.GetToVersion()), QString(row.to));
            QCOMPARE(pane.m_stackDifferencesPane->currentIndex(), row.page);
            QVERIFY(pane.IsForCodeReviewFile(kMain, s.reviewID, row.file->GetDBRecordID()));
            QVERIFY(!pane.IsForCodeReviewFile(kMain, s.reviewID + 1, row.file->GetDBRecordID()));
            QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join("|")));
        }
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *binary));
        QCOMPARE(pane.m_labelUnsupported->text(),
                 QStringLiteral("The file cannot be displayed because the file type is not supported."));
        // The two versions of the image side by side, captioned.
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *image));
        QCOMPARE(pane.m_paneDifferencesImage->m_labelImageOld->toolTip(), QStringLiteral("Main/c.png (Version 1)"));
        QCOMPARE(pane.m_paneDifferencesImage->m_labelImageNew->toolTip(), QStringLiteral("Main/c.png (Version 2)"));
        // The version boxes list the version before the review and those in it.
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *text));
        QCOMPARE(Versions(pane.m_paneDifferencesText->m_comboLeftVersion), (QStringList{"8", "7", "6", "5", "4"}));
        QCOMPARE(pane.m_paneDifferencesText->m_comboLeftVersion->currentText(), QStringLiteral("4"));
        QCOMPARE(pane.m_paneDifferencesText->m_comboRightVersion->currentText(), QStringLiteral("8"));
        QVERIFY(pane.GetVersionController().IsVersionUnderReview(5));
        QVERIFY(!pane.GetVersionController().IsVersionUnderReview(4));
        QVERIFY(NewView(pane)->toPlainText().contains(QStringLiteral("line two v8")));
    }

    // A file that is not text is fetched once a side: the version before
    // the review and, for a picture compared with it, the newest.
    void nonTextVersionsFetchedOnceEach() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        Session s({}, {"--fault", "record=" + record});
        QVERIFY2(s.ok, s.server.error().c_str());
        const auto fetches = [&record] {
            int count = 0;
            for (const std::string& line : tmoxtest::EndedLines(tmoxtest::TempDir::read(record)))
                if (line.rfind(std::to_string(CMOXRequestGetFile::kType) + " ", 0) == 0) ++count;
            return count;
        };
        const struct {
            const char* name;
            int fetched;
            int page;
        } rows[] = {{"b.bin", 1, CMOXCodeReviewFilePane::kPageUnsupported},
                    {"c.png", 2, CMOXCodeReviewFilePane::kPageImage}};
        for (const auto& row : rows) {
            const CMOXCodeReviewFile* file = s.FileNamed(row.name);
            QVERIFY(file);
            Boxes boxes;
            CMOXCodeReviewFilePane pane(nullptr, &s.doc);
            const int before = fetches();
            QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
            QCOMPARE(fetches() - before, row.fetched);
            QCOMPARE(pane.m_stackDifferencesPane->currentIndex(), row.page);
            QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join("|")));
        }
    }

    // The difference pane's Options menu reaches this pane, which applies
    // each option to its difference pane: the algorithm and the ignore
    // switches from the menu's entries; "Font..." asks through this pane
    // ("Select Font", parented here), "Tab width..." likewise.
    void optionsMenuGoesThroughTheFilePane() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* text = s.FileNamed("a.txt");
        QVERIFY(text);
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 600);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *text));
        CMOXDifferencesPaneText* differences = pane.m_paneDifferencesText;
        CMOXActions* commands = differences->GetActions();
        QVERIFY(commands && differences->GetOptionsMenu());
        QVERIFY(differences->GetOptionsMenu()->actions().contains(commands->actionDiffAlgorithmMinimal));
        QVERIFY(commands->actionDiffAlgorithmMinimal->isEnabled());
        commands->actionDiffAlgorithmMinimal->trigger();
        QCOMPARE(int(differences->GetDifferenceOptions().m_algorithm), 1);
        commands->actionDiffAlgorithmFast->trigger();
        QCOMPARE(int(differences->GetDifferenceOptions().m_algorithm), 2);
        const bool ignoreCase = differences->GetDifferenceOptions().m_ignoreCase;
        commands->actionDiffIgnoreCase->trigger();
        QCOMPARE(differences->GetDifferenceOptions().m_ignoreCase, !ignoreCase);
        const bool ignoreWS = differences->GetDifferenceOptions().m_ignoreAllWhiteSpace;
        commands->actionDiffIgnoreWS->trigger();
        QCOMPARE(differences->GetDifferenceOptions().m_ignoreAllWhiteSpace, !ignoreWS);

        QStringList asked;
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                asked << dialog->metaObject()->className() + QStringLiteral(":") + dialog->windowTitle() +
                             (dialog->parentWidget() && dialog->parentWidget()->window() == pane.window()
                                  ? QStringLiteral(":here")
                                  : QStringLiteral(":elsewhere"));
                dialog->reject();
            });
            commands->actionDiffSelectFont->trigger();
            commands->actionDiffSetTabWidth->trigger();
        }
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0), QStringLiteral("QFontDialog:Select Font:here"));
        QVERIFY2(asked.at(1).endsWith(QStringLiteral(":here")), qPrintable(asked.at(1)));
    }

    // The session's find texts reach a new pane's find field: the recent
    // ones offered, the last one shown as typed (black); and "*" and "?"
    // may be searched for.
    void findFieldTakesTheSessionsFindTexts() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const QStringList history{"a*b", "older"};
        s.doc.SetFindHistory(history);
        s.doc.SetLastFindText(QStringLiteral("a*b"));
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        CVRQSearchLineEdit* find = pane.m_paneDifferencesText->m_editFind;
        QCOMPARE(find->text(), QStringLiteral("a*b"));
        QCOMPARE(find->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(find->GetRecentSearches(), history);
        // Without a last find text the field starts empty, and takes what
        // the user types.
        s.doc.SetLastFindText(QString());
        CMOXCodeReviewFilePane plain(nullptr, &s.doc);
        CVRQSearchLineEdit* typed = plain.m_paneDifferencesText->m_editFind;
        QCOMPARE(typed->text(), QString());
        QCOMPARE(typed->GetRecentSearches(), history);
        QTest::keyClicks(typed, "x?y*");
        QCOMPARE(typed->text(), QStringLiteral("x?y*"));
    }

    // The comment list's selection drives the marking of the comment's
    // lines: moving the current row alone marks nothing, selecting it does.
    void selectingACommentMarksItsLines() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        QVERIFY(file);
        QCOMPARE(s.AddComment(file->GetDBRecordID(), 8, "look", 2, 3), uint8_t(0));
        file = s.FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        QVERIFY(proxy);
        const QModelIndex row = proxy->index(0, 0, pane.m_listviewComments->rootIndex());
        QVERIFY(row.isValid());
        CMOXCodeReviewCommentLineFrame* margin = NewView(pane)->GetCommentLineFrame();
        QItemSelectionModel* selection = pane.m_listviewComments->selectionModel();
        selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        QCOMPARE(margin->SelectedLineNumbers, QList<quint32>());
        selection->select(row, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(margin->SelectedLineNumbers, (QList<quint32>{2, 3}));
    }

    // The find field starts from the document's last search and its recent
    // searches; the first highlighting of that text marks the matches and
    // leaves the cursor where it was.
    void findStartsFromTheDocumentsSearches() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* text = s.FileNamed("a.txt");
        QVERIFY(text);
        s.doc.SetLastFindText(QStringLiteral("two"));
        s.doc.SetFindHistory({QStringLiteral("two"), QStringLiteral("older")});
        Boxes boxes;
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        CVRQSearchLineEdit* find = pane.m_paneDifferencesText->m_editFind;
        QSignalSpy highlighted(find, &CVRQSearchLineEdit::signalSearchTextEntered);
        QCOMPARE(find->text(), QStringLiteral("two"));
        QCOMPARE(find->GetRecentSearches(), (QStringList{"two", "older"}));
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *text));
        CMOXCodeReviewTextEdit* view = NewView(pane);
        QVERIFY(view->toPlainText().indexOf(QStringLiteral("two")) > 0);
        const int cursor = view->textCursor().position();
        // The field's delayed search refreshes the highlighting.
        QTRY_VERIFY_WITH_TIMEOUT(!highlighted.isEmpty(), 10000);
        QVERIFY(view->GetFindMatchCount() > 0);
        QCOMPARE(view->textCursor().position(), cursor);
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join("|")));
    }

    // A marker's text: the comment cut to 255 characters with "...", its
    // text escaped and its lines run on as typed (no markup of their own);
    // a writer the cache does not know shows as "<Unknown user>".
    void markerTexts() {
        CMOXCodeReviewFilePane pane(nullptr, nullptr);
        CMOXCodeReviewComment comment;
        const QString tail = QStringLiteral("<br>");
        comment.m_text = "one\ntwo & 'three'";
        QString text = pane.MarkerTextFor(comment);
        QVERIFY2(text.startsWith(QStringLiteral("<nobr>&lt;Unknown user&gt; - ")), qPrintable(text));
        QVERIFY2(text.endsWith(tail + QStringLiteral("one\ntwo &amp; &#39;three&#39;")), qPrintable(text));
        comment.m_text = CZQString(std::string(256, 'x').c_str());
        text = pane.MarkerTextFor(comment);
        QVERIFY2(text.endsWith(tail + QString(255, QChar('x')) + QStringLiteral("...")), qPrintable(text));
    }

    void commentsShowAsCardsAndMarkers() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        QVERIFY(file);
        const uint32_t fileID = file->GetDBRecordID();
        QCOMPARE(s.AddComment(fileID, 8, "say \"<b>\" here", 2, 3), uint8_t(0));
        QCOMPARE(s.AddComment(fileID, 5, "older", 1, 1), uint8_t(0));
        QCOMPARE(s.AddComment(fileID, 8, "whole file"), uint8_t(0));
        file = s.FileNamed("a.txt");
        Boxes boxes;
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        QVERIFY(proxy);
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 3);

        // The new version's view (8): lines 1 (whole file) and 2 on it, line 1
        // also carries version 5's comment (faded unless another is on 8).
        CMOXCodeReviewTextEdit* view = NewView(pane);
        CMOXCodeReviewCommentLineFrame* margin = view->GetCommentLineFrame();
        QVERIFY(margin->m_commentedLines.contains(2));
        QCOMPARE(margin->m_commentedLines.value(2).second, 1 | 4 | 8);
        QCOMPARE(margin->m_commentedLines.value(1).second, 1 | 2 | 4 | 8);
        const QString tip = margin->m_commentedLines.value(2).first;
        QVERIFY2(tip.contains(QStringLiteral("say &quot;&lt;b&gt;&quot; here")), qPrintable(tip));
        QVERIFY2(!tip.contains(QStringLiteral("<b>")), qPrintable(tip));
        QVERIFY2(tip.startsWith(QStringLiteral("<nobr>ann - ")), qPrintable(tip));
        QCOMPARE(margin->MarkedLineNumbers, (QList<quint32>{2, 3}));
        // The old version's view (4) has only faded icons.
        auto* old = static_cast<CMOXCodeReviewTextEdit*>(pane.m_paneDifferencesText->m_editOldVersion);
        for (const auto& record : old->GetCommentLineFrame()->m_commentedLines) QVERIFY(!(record.second & 8));
        // The version boxes mark 8 and 5 as commented.
        QComboBox* right = pane.m_paneDifferencesText->m_comboRightVersion;
        QVERIFY(!right->itemData(0, Qt::DecorationRole).isNull());
        QVERIFY(right->itemData(1, Qt::DecorationRole).isNull());

        // Selecting a comment marks its lines; Previous and Next wrap.
        pane.m_listviewComments->setCurrentIndex(proxy->index(0, 0, pane.m_listviewComments->rootIndex()));
        QVERIFY(pane.GetSelectedComment());
        QVERIFY(pane.m_buttonNextComment->isEnabled());
        const uint32_t first = pane.GetSelectedComment()->GetDBRecordID();
        pane.m_buttonPrevComment->click();
        QCOMPARE(pane.m_listviewComments->currentIndex().row(), 2);
        pane.m_buttonNextComment->click();
        QCOMPARE(pane.GetSelectedComment()->GetDBRecordID(), first);

        // Mark Addressed on a comment of ann's: the server holds it addressed.
        QVERIFY(pane.m_buttonMarkAddressed->isEnabled());
        pane.m_buttonMarkAddressed->click();
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* raw = nullptr;
        QCOMPARE(s.Comms().GetCodeReview(kMain, s.reviewID, review, raw), uint8_t(0));
        std::unique_ptr<CMOXCodeReview> heldReview(review);
        std::unique_ptr<CMOXCodeReviewFileList> held(raw);
        const CMOXCodeReviewComment* marked =
            held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.FetchCodeReviewCommentByIDNonConst(first);
        QVERIFY(marked && marked->m_addressed);
        // Addressed comments leave the list unless shown.
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 2);
        pane.m_checkShowAddressed->setChecked(true);
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 3);
        QVERIFY(s.doc.GetSettings().defaultShowAddressedComments);
        pane.m_checkShowAddressed->setChecked(false);
        QVERIFY(!s.doc.GetSettings().defaultShowAddressedComments);
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join("|")));
    }

    // The version boxes mark the versions of the comments listed: version 7's
    // one comment, addressed, marks it only while addressed comments show;
    // version 8's open comment marks it either way.
    void versionIconsFollowTheListedComments() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        QVERIFY(file);
        const uint32_t fileID = file->GetDBRecordID();
        QCOMPARE(s.AddComment(fileID, 8, "open", 1, 1), uint8_t(0));
        CMOXCodeReviewComment done;
        done.m_text = "done";
        done.m_version = 7;
        done.m_startLine = 2;
        done.m_startColumn = 1;
        done.m_endLine = 2;
        done.m_endColumn = 3;
        done.m_addressed = true;
        done.m_addressedBy = kAnn;
        QCOMPARE(s.Comms().AddEditCodeReviewComment(kMain, fileID, done), uint8_t(0));
        file = s.FileNamed("a.txt");
        Boxes boxes;
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        QComboBox* right = pane.m_paneDifferencesText->m_comboRightVersion;
        QCOMPARE(Versions(right).mid(0, 2), (QStringList{"8", "7"}));
        const auto marked = [&] {
            QStringList versions;
            for (int i = 0; i < right->count(); ++i)
                if (!right->itemData(i, Qt::DecorationRole).isNull()) versions << right->itemText(i);
            return versions;
        };
        for (const bool shown : {false, true, false}) {
            pane.m_checkShowAddressed->setChecked(shown);
            QCOMPARE(pane.GetCommentProxy()->rowCount(pane.m_listviewComments->rootIndex()), shown ? 2 : 1);
            QCOMPARE(marked(), shown ? (QStringList{"8", "7"}) : QStringList{"8"});
        }
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join("|")));
    }

    // Add on a selection of line 2 of the new version, Edit on the card,
    // Delete from the commands, each read back from the server.
    void addEditAndDeleteComments() {
        Session s({kAnn});
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        const uint32_t fileID = file->GetDBRecordID();
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        QVERIFY(pane.m_buttonAddComment->isEnabled());
        CMOXCodeReviewTextEdit* view = NewView(pane);
        QTextCursor cursor(view->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        view->setFocus();
        QStringList seen;
        // Each dialog gets the text and OK; a question gets Yes.
        QString typed;
        tmoxqtest::Driver answer({});
        answer.Otherwise([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<CMOXCodeReviewCommentDlg*>(modal)) {
                seen << dialog->windowTitle().section(QLatin1Char(' '), 0, 1);
                dialog->m_editComment->setPlainText(typed);
                dialog->m_buttonOK->click();
                return true;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            seen << box->text().trimmed();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("&Yes")) button->click();
            return true;
        });
        answer.Start();
        typed = QStringLiteral("look at line two");
        view->GetAddCommentAction()->trigger();
        const CMOXCodeReviewComment* added = nullptr;
        auto heldComments = [&]() {
            CMOXCodeReview* review = nullptr;
            CMOXCodeReviewFileList* raw = nullptr;
            s.Comms().GetCodeReview(kMain, s.reviewID, review, raw);
            delete review;
            return std::unique_ptr<CMOXCodeReviewFileList>(raw);
        };
        std::unique_ptr<CMOXCodeReviewFileList> held = heldComments();
        QCOMPARE(int(held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.GetCount()), 1);
        added = held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.FetchCodeReviewCommentAtNonConst(1);
        QCOMPARE(ToQString(added->m_text), typed);
        QCOMPARE(added->m_version, 8u);
        QCOMPARE(added->m_startLine, 2u);
        QCOMPARE(added->m_endLine, 2u);
        QCOMPARE(added->m_startColumn, 1u);
        QCOMPARE(added->m_endColumn, 12u);
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 1);
        QVERIFY(view->GetCommentLineFrame()->m_commentedLines.contains(2));

        // Edit: the card opened, its text changed.
        typed = QStringLiteral("look again");
        const QModelIndex card = proxy->index(0, 0, pane.m_listviewComments->rootIndex());
        pane.m_listviewComments->setCurrentIndex(card);
        emit pane.m_listviewComments->activated(card);
        held = heldComments();
        QCOMPARE(ToQString(held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.FetchCodeReviewCommentAtNonConst(1)->m_text),
                 typed);

        // Delete, answered Yes.
        pane.m_listviewComments->setCurrentIndex(proxy->index(0, 0, pane.m_listviewComments->rootIndex()));
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*pane.GetActions()), QStringList());
        QVERIFY(pane.GetActions()->actionCommentDelete->isEnabled());
        pane.GetActions()->actionCommentDelete->trigger();
        held = heldComments();
        QCOMPARE(int(held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.GetCount()), 0);
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 0);
        QCOMPARE(seen, (QStringList{"Add Comment", "Comment -",
                                    "Are you sure you want to delete the selected comment?\nThere is no undo available."}));
    }

    // A branch file's pane lists the comments of every review that holds
    // the file, without the review file each belongs to: Edit is off, and
    // opening my own shows it in the comment dialog as any comment of mine
    // (editable, OK shown); a change sent from there is refused by the
    // server, which finds no review file for it, and the box says so with
    // the dialog left open; the stored text is unchanged.
    void branchFileCommentsOpenAsMyOwn() {
        tmoxtest::RequestRecord record;
        Session s({kAnn}, record.ServerArgs());
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t fileID = s.FileNamed("a.txt")->GetDBRecordID();
        QCOMPARE(int(s.AddComment(fileID, 8, "first look", 2, 2)), 0);
        QCOMPARE(record.Count(CMOXRequestAddEditCodeReviewComment::kType), size_t(1));
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        auto item = std::make_unique<CMOXFileListObj>();
        item->m_repositoryPath = kMain;
        item->m_name = "a.txt";
        item->m_version = "8";
        CAdvDynamicArray versions(4);
        QVERIFY(tmoxqtest::MessagesDuring([&] {
                    QVERIFY(pane.SetBranchFileToPane(&pane, 0, *item, CZQString(), versions, false));
                }).isEmpty());
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        QTRY_COMPARE_WITH_TIMEOUT(proxy->rowCount(pane.m_listviewComments->rootIndex()), 1, 10000);
        const QModelIndex card = proxy->index(0, 0, pane.m_listviewComments->rootIndex());
        pane.m_listviewComments->setCurrentIndex(card);
        QVERIFY(!pane.GetActions()->actionCommentEdit->isEnabled());
        bool opened = false, readOnly = true, okShown = false, addressable = false, stillOpen = false;
        QString text;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXCodeReviewCommentDlg>([&](CMOXCodeReviewCommentDlg& dialog) {
                opened = true;
                readOnly = dialog.IsReadOnly() || dialog.m_editComment->isReadOnly();
                okShown = !dialog.m_buttonOK->isHidden();
                addressable = dialog.m_checkAddressed->isEnabled();
                text = dialog.m_editComment->toPlainText();
                dialog.m_editComment->setPlainText(QStringLiteral("second look"));
                dialog.m_buttonOK->click();
                stillOpen = dialog.isVisible();
                dialog.reject();
            })});
        const QStringList shown = driver.Run([&] { emit pane.m_listviewComments->activated(card); });
        QVERIFY(opened);
        QCOMPARE(shown, QStringList{"Error editing code review comment: Review file not found."});
        QCOMPARE(text, QStringLiteral("first look"));
        QVERIFY(!readOnly);
        QVERIFY(okShown);
        QVERIFY(addressable);
        QVERIFY(stillOpen);
        QCOMPARE(record.Count(CMOXRequestAddEditCodeReviewComment::kType), size_t(2));
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* raw = nullptr;
        QCOMPARE(int(s.Comms().GetCodeReview(kMain, s.reviewID, review, raw)), 0);
        delete review;
        const std::unique_ptr<CMOXCodeReviewFileList> held(raw);
        QCOMPARE(ToQString(held->FetchCodeReviewFileByIDNonConst(fileID)
                               ->m_comments.FetchCodeReviewCommentAtNonConst(1)
                               ->m_text),
                 QStringLiteral("first look"));
    }

    // A branch file's comments are a list of the pane's own, which no review
    // refresh touches: another pair of versions picked fetches it again, and
    // shows the comment addressed meanwhile (in another window) as addressed
    // and the one added meanwhile.
    void aBranchFilesCommentsAreFetchedAgain() {
        Session s({kAnn});
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t fileID = s.FileNamed("a.txt")->GetDBRecordID();
        QCOMPARE(int(s.AddComment(fileID, 8, "first look", 2, 2)), 0);
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        auto item = std::make_unique<CMOXFileListObj>();
        item->m_repositoryPath = kMain;
        item->m_name = "a.txt";
        item->m_version = "8";
        CAdvDynamicArray versions(4);
        QVERIFY(tmoxqtest::MessagesDuring([&] {
                    QVERIFY(pane.SetBranchFileToPane(&pane, 0, *item, CZQString(), versions, false));
                }).isEmpty());
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        const auto listed = [&] {
            QStringList rows;
            const QModelIndex root = pane.m_listviewComments->rootIndex();
            for (int row = 0; row < proxy->rowCount(root); ++row)
                if (const CMOXCodeReviewComment* c = proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, root)))
                    rows << ToQString(c->m_text) + (c->m_addressed ? " (addressed)" : "");
            rows.sort();
            return rows;
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList{"first look"}, 10000);
        // Another window marks it addressed and adds one.
        std::unique_ptr<CMOXCodeReviewComment> addressed(
            proxy->GetCodeReviewCommentForIndex(proxy->index(0, 0, pane.m_listviewComments->rootIndex()))->Clone());
        addressed->m_addressed = true;
        addressed->m_addressedBy = kAnn;
        QCOMPARE(int(s.Comms().AddEditCodeReviewComment(kMain, fileID, *addressed)), 0);
        QCOMPARE(int(s.AddComment(fileID, 7, "second look", 1, 1)), 0);
        QComboBox* picker = pane.m_paneDifferencesText->m_comboSimpleVersion;
        QVERIFY2(!picker->isHidden() && picker->count() > 1, qPrintable(Versions(picker).join(',')));
        const QStringList messages =
            tmoxqtest::MessagesDuring([&] { picker->setCurrentIndex(picker->currentIndex() == 0 ? 1 : 0); });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QStringList expected{"second look"};
        if (pane.m_checkShowAddressed->isChecked()) expected.prepend("first look (addressed)");
        QTRY_COMPARE_WITH_TIMEOUT(listed(), expected, 10000);
    }

    // A branch file on another user's workspace branch, which the branch
    // tree never holds: the pane asks the server for the mainline's branches
    // with every user's workspace branches, and finds its branch there.
    void aBranchFileOnAnotherUsersWorkspaceBranchFindsItsBranch() {
        tmoxtest::RequestRecord record;
        std::vector<std::string> more = record.ServerArgs();
        more.insert(more.end(), {"--user", "bob:pw"});
        Session s({}, more);
        QVERIFY2(s.ok, s.server.error().c_str());
        const tmoxtest::ProgramResult made = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(),
            {"mkbranch", "BobWork", kMain, "-c-", "-ybob:pw", "-z127.0.0.1:" + std::to_string(s.server.port())});
        QVERIFY2(made.exitCode == 0, made.err.c_str());
        CMOXBranch* raw = nullptr;
        uint32_t security = 0;
        QCOMPARE(int(s.Comms().GetBranchProperties(kMain, "BobWork", raw, security, false)), 0);
        const std::unique_ptr<CMOXBranch> branch(raw);
        QVERIFY(branch && branch->m_type == 0);
        const size_t listed = record.Count(CMOXRequestGetBranchList::kType);
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        auto item = std::make_unique<CMOXFileListObj>();
        item->m_repositoryPath = kMain;
        item->m_name = "a.txt";
        item->m_version = "8";
        CAdvDynamicArray versions(4);
        QVERIFY(tmoxqtest::MessagesDuring([&] {
                    QVERIFY(pane.SetBranchFileToPane(&pane, branch->GetDBRecordID(), *item, CZQString(), versions,
                                                     false));
                }).isEmpty());
        QCOMPARE(ToQString(pane.GetCommentProxy()->m_branchName), QStringLiteral("BobWork"));
        const std::vector<std::string> sent = record.All(CMOXRequestGetBranchList::kType);
        QVERIFY(sent.size() > listed);
        CMOXRequestGetBranchList asked;
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent.back(), asked));
        QCOMPARE(ToQString(asked.m_repository), QStringLiteral("Main"));
        QCOMPARE(int(asked.m_includeWorkspaces), 1);
        QCOMPARE(int(asked.m_includeRemoved), 0);
    }

    // My own comment on a file that is no longer assigned to me can still be
    // edited, but neither moved nor deleted.
    void myCommentFollowsTheAssignment_data() {
        QTest::addColumn<bool>("assigned");
        QTest::newRow("assigned to me") << true;
        QTest::newRow("not assigned to me") << false;
    }
    void myCommentFollowsTheAssignment() {
        QFETCH(bool, assigned);
        std::unique_ptr<Session> s(assigned ? new Session({kAnn}) : new Session());
        QVERIFY2(s->ok, s->server.error().c_str());
        const uint32_t fileID = s->FileNamed("a.txt")->GetDBRecordID();
        QCOMPARE(s->AddComment(fileID, 8, "mine", 2, 2), uint8_t(0));
        const CMOXCodeReviewFile* file = s->FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s->doc);
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s->reviewID, *file));
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 1);
        pane.m_listviewComments->setCurrentIndex(proxy->index(0, 0, pane.m_listviewComments->rootIndex()));
        QVERIFY(pane.GetActions()->actionCommentEdit->isEnabled());
        QCOMPARE(pane.GetActions()->actionCommentMove->isEnabled(), assigned);
        QCOMPARE(pane.GetActions()->actionCommentDelete->isEnabled(), assigned);
    }

    // Move from the command: the place the cursor is put next becomes the
    // comment's position once the user says Yes; No leaves it. A selection
    // made with Shift held is read only after Shift is let go. Move stays
    // offered while a move waits for its place: chosen again, the comment
    // is asked about and moved once, to a place chosen after that Move.
    void moveComments() {
        Session s({kAnn});
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        const uint32_t fileID = file->GetDBRecordID();
        QCOMPARE(s.AddComment(fileID, 8, "move me", 1, 1), uint8_t(0));
        file = s.FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        // The list's root changes with each refresh.
        auto firstRow = [&]() { return proxy->index(0, 0, pane.m_listviewComments->rootIndex()); };
        QCOMPARE(proxy->rowCount(pane.m_listviewComments->rootIndex()), 1);
        QStringList seen;
        QString answer = QStringLiteral("&Yes");
        tmoxqtest::Driver answering({});
        answering.Otherwise([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            seen << box->text().trimmed();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer) button->click();
            return true;
        });
        answering.Start();
        auto held = [&]() {
            CMOXCodeReview* review = nullptr;
            CMOXCodeReviewFileList* raw = nullptr;
            s.Comms().GetCodeReview(kMain, s.reviewID, review, raw);
            delete review;
            std::unique_ptr<CMOXCodeReviewFileList> files(raw);
            std::unique_ptr<CMOXCodeReviewComment> comment(
                files->FetchCodeReviewFileByIDNonConst(fileID)->m_comments.FetchCodeReviewCommentAtNonConst(1)->Clone());
            return comment;
        };
        CMOXCodeReviewTextEdit* view = NewView(pane);
        auto select = [&](int startBlock, int startColumn, int endBlock, int endColumn) {
            QTextCursor cursor(view->document()->findBlockByNumber(endBlock));
            cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, endColumn);
            const int end = cursor.position();
            cursor.setPosition(view->document()->findBlockByNumber(startBlock).position() + startColumn);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
        };
        QAction* move = pane.GetActions()->actionCommentMove;
        view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(3)));

        // Lines 2 to 3 of version 8, column 3 to column 5: asked, then moved.
        pane.m_listviewComments->setCurrentIndex(firstRow());
        QVERIFY(move->isEnabled());
        move->trigger();
        QVERIFY(move->isEnabled());
        move->trigger();
        select(1, 2, 2, 4);
        QCOMPARE(seen, QStringList{"Are you sure you want to move the comment?\nYou selected version 8, line 2, column 3 "
                                   "as the new location."});
        std::unique_ptr<CMOXCodeReviewComment> now = held();
        QCOMPARE(ToQString(now->m_text), QStringLiteral("move me"));
        QCOMPARE((std::vector<unsigned>{now->m_version, now->m_startLine, now->m_startColumn, now->m_endLine,
                                        now->m_endColumn}),
                 (std::vector<unsigned>{8, 2, 3, 3, 5}));
        QVERIFY(view->GetCommentLineFrame()->m_commentedLines.contains(2));
        // The views no longer move it.
        seen.clear();
        select(0, 0, 0, 0);
        QVERIFY(seen.isEmpty());

        // Answered No: the comment stays where it is.
        pane.m_listviewComments->setCurrentIndex(firstRow());
        answer = QStringLiteral("&No");
        move->trigger();
        select(3, 0, 3, 2);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(held()->m_startLine, 2u);

        // With Shift held the selection still grows: nothing is asked until
        // Shift is released, then the whole selection (an upward one) is read.
        seen.clear();
        answer = QStringLiteral("&Yes");
        pane.m_listviewComments->setCurrentIndex(firstRow());
        QVERIFY(move->isEnabled());
        move->trigger();
        view->setFocus();
        QTest::keyPress(view, Qt::Key_Shift, Qt::ShiftModifier);
        QTextCursor upward(view->document()->findBlockByNumber(3));
        upward.movePosition(QTextCursor::Up, QTextCursor::KeepAnchor);
        view->setTextCursor(upward);
        upward.movePosition(QTextCursor::Up, QTextCursor::KeepAnchor);
        view->setTextCursor(upward);
        // A move read at once asks at once; one the event loop runs asks
        // at its next turn.
        QCoreApplication::processEvents();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("|")));
        QTest::keyRelease(view, Qt::Key_Shift, Qt::ShiftModifier);
        QTRY_COMPARE(seen.size(), 1);
        now = held();
        QCOMPARE((std::vector<unsigned>{now->m_startLine, now->m_startColumn, now->m_endLine, now->m_endColumn}),
                 (std::vector<unsigned>{2, 1, 4, 1}));

        // Move chosen again while a Shift selection still grows: that
        // selection is dropped; the place chosen next is the one asked about.
        seen.clear();
        pane.m_listviewComments->setCurrentIndex(firstRow());
        move->trigger();
        QTest::keyPress(view, Qt::Key_Shift, Qt::ShiftModifier);
        select(2, 0, 3, 1);
        QVERIFY(move->isEnabled());
        move->trigger();
        QTest::keyRelease(view, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::processEvents();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("|")));
        select(0, 1, 0, 3);
        QTRY_COMPARE(seen, QStringList{"Are you sure you want to move the comment?\nYou selected version 8, line 1, "
                                       "column 2 as the new location."});
        now = held();
        QCOMPARE((std::vector<unsigned>{now->m_startLine, now->m_startColumn, now->m_endLine, now->m_endColumn}),
                 (std::vector<unsigned>{1, 2, 1, 4}));
    }

    // The comment menu's version entries: the versions of the comments on
    // the line clicked other than the one shown on that side; two or more
    // go into the side's submenu, one stays the single entry, none leaves it
    // disabled. Choosing one shows that version on its side.
    void commentMenuVersionEntries() {
        Session s({kAnn});
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t fileID = s.FileNamed("a.txt")->GetDBRecordID();
        // The list orders a line's comments by time, oldest first, and keeps
        // the newest added first among those of one second: all three are
        // given the same second, so that a clock tick between two of them
        // cannot change the order.
        for (uint32_t version : {5u, 6u, 8u})
            QCOMPARE(s.AddComment(fileID, version, "on two", 2, 2, 1700000000), uint8_t(0));
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        QCOMPARE(ToQString(pane.GetFromVersion()) + "-" + ToQString(pane.GetToVersion()), QStringLiteral("4-8"));
        // What the version entries show while the menu is open ("-" hidden,
        // "off" disabled, else the text or the submenu's entries), then the
        // entry named is chosen.
        QStringList shown;
        auto chooseThen = [&](const QString& side, const QString& entry) {
            tmoxqtest::OnPopupMenu(&pane, [&, side, entry](QMenu* open) {
                shown.clear();
                auto* menu = qobject_cast<CMOXPopupMenu*>(open);
                if (!menu) return;
                QAction* chosen = nullptr;
                for (const char* name : {"FromVersionAction", "FromVersionSubmenu", "ToVersionAction", "ToVersionSubmenu"}) {
                    auto* action = qobject_cast<QAction*>(menu->FindAction(QString::fromLatin1(name)));
                    QString text = !action || !action->isVisible() ? QStringLiteral("-")
                                   : !action->isEnabled()          ? QStringLiteral("off")
                                                                   : action->text();
                    if (action && action->isVisible() && action->menu()) {
                        QStringList entries;
                        for (QAction* item : action->menu()->actions()) {
                            entries << item->text();
                            if (QString::fromLatin1(name).startsWith(side) && item->text() == entry) chosen = item;
                        }
                        text = entries.join(",");
                    } else if (action && QString::fromLatin1(name) == side + "VersionAction" && entry.isEmpty()) {
                        chosen = action;
                    }
                    shown << text;
                }
                menu->close();
                if (chosen) chosen->trigger();
            });
        };
        auto pair = [&]() { return ToQString(pane.GetFromVersion()) + "-" + ToQString(pane.GetToVersion()); };
        // The new view's marker on line 2: 8, 6 and 5 (not 4; in list order,
        // the newest first) for the left, 6 and 5 (not 8) for the right;
        // Version 6 goes to the right.
        chooseThen("To", "Version 6");
        pane.slotCommentIconRightClicked(2, 8, pane.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(shown, (QStringList{"-", "Version 8,Version 6,Version 5", "-", "Version 6,Version 5"}));
        QCOMPARE(pair(), QStringLiteral("4-6"));
        // Now 4 to 6: the left takes 5 alone.
        chooseThen("From", "Version 5");
        pane.slotCommentIconRightClicked(2, 6, pane.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(shown, (QStringList{"-", "Version 8,Version 6,Version 5", "-", "Version 8,Version 5"}));
        QCOMPARE(pair(), QStringLiteral("5-6"));
        // The list's menu on the current comment (on version 8): its version
        // alone on each side, the single entries with the layout's texts.
        const QModelIndex root = pane.m_listviewComments->rootIndex();
        QModelIndex onEight;
        for (int row = 0; row < pane.GetCommentProxy()->rowCount(root); ++row) {
            const QModelIndex at = pane.GetCommentProxy()->index(row, 0, root);
            if (pane.GetCommentProxy()->GetCodeReviewCommentForIndex(at)->m_version == 8) onEight = at;
        }
        QVERIFY(onEight.isValid());
        pane.m_listviewComments->setCurrentIndex(onEight);
        chooseThen("To", QString());
        pane.slotContextMenuComments(pane.m_listviewComments->visualRect(onEight).center());
        QCOMPARE(shown, (QStringList{"Show Version on Left", "-", "Show Version on Right", "-"}));
        QCOMPARE(pair(), QStringLiteral("5-8"));
        // A version already shown on a side is not offered there.
        chooseThen("From", QString());
        pane.slotContextMenuComments(pane.m_listviewComments->visualRect(pane.m_listviewComments->currentIndex()).center());
        QCOMPARE(shown.value(2), QStringLiteral("off"));
    }

    // A click on a marker picks a comment on that line by the version of
    // the view clicked, a double-click edits it, a right-click opens the
    // comment menu with the commands set for the comments on the line.
    void markerClicksAndMenus() {
        Session s({kAnn});
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        const uint32_t fileID = file->GetDBRecordID();
        QCOMPARE(s.AddComment(fileID, 4, "on four", 2, 2), uint8_t(0));
        QCOMPARE(s.AddComment(fileID, 8, "on eight", 2, 2), uint8_t(0));
        QCOMPARE(s.AddComment(fileID, 8, "whole file"), uint8_t(0));
        file = s.FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        QCOMPARE(ToQString(pane.GetFromVersion()), QStringLiteral("4"));
        // The review's comments reach the text pane's views by their side:
        // version 4's in the old view, 8's in the new one.
        auto* oldView = static_cast<CMOXCodeReviewTextEdit*>(pane.m_paneDifferencesText->m_editOldVersion);
        QCOMPARE(oldView->GetCommentLineFrame()->m_commentedLines.keys(), QList<unsigned>{2});
        QCOMPARE(oldView->GetCommentLineFrame()->m_commentedLines.value(2).first.contains(QLatin1String("on four")),
                 true);
        QList<unsigned> newLines = NewView(pane)->GetCommentLineFrame()->m_commentedLines.keys();
        std::sort(newLines.begin(), newLines.end());
        QCOMPARE(newLines, (QList<unsigned>{1, 2}));
        QVERIFY(!NewView(pane)->GetCommentLineFrame()->m_commentedLines.value(2).first.contains(QLatin1String("four")));
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane.GetCommentProxy();
        auto rowOf = [&](const char* wanted) {
            const QModelIndex root = pane.m_listviewComments->rootIndex();
            for (int row = 0; row < proxy->rowCount(root); ++row)
                if (ToQString(proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, root))->m_text) ==
                    QLatin1String(wanted))
                    return proxy->index(row, 0, root);
            return QModelIndex();
        };
        auto text = [&]() { return pane.GetSelectedComment() ? ToQString(pane.GetSelectedComment()->m_text) : QString(); };
        struct Click {
            unsigned line, version;
            const char* picked;
        };
        // The new view (8), the old view (4), line 1 holding the whole-file
        // comment, a line without comments keeping the pick.
        for (const Click& click : {Click{2, 8, "on eight"}, Click{2, 4, "on four"}, Click{1, 8, "whole file"},
                                   Click{3, 8, "whole file"}, Click{2, 8, "on eight"}}) {
            pane.slotCommentIconClicked(click.line, click.version);
            QCOMPARE(text(), QString::fromLatin1(click.picked));
        }

        // The menus: what the commands show while the menu is open.
        QAction* const* commands[] = {&pane.GetActions()->actionCommentAdd, &pane.GetActions()->actionCommentEdit,
                                      &pane.GetActions()->actionCommentMove, &pane.GetActions()->actionCommentDelete,
                                      &pane.GetActions()->actionCommentAddress};
        QString shown;
        auto record = [&]() {
            tmoxqtest::OnPopupMenu(&pane, [&](QMenu* popup) {
                shown.clear();
                for (QAction* const* command : commands) shown += (*command)->isEnabled() ? '1' : '0';
                if (popup) popup->close();
            });
        };
        // One comment on line 2 of the new view: picked, every command open.
        pane.m_listviewComments->setCurrentIndex(rowOf("whole file"));
        record();
        pane.slotCommentIconRightClicked(2, 8, pane.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(text(), QStringLiteral("on eight"));
        QCOMPARE(shown, QStringLiteral("11111"));
        // Line 2 of the combined view holds both versions' comments: nothing
        // but Address All acts.
        pane.slotViewModeChanged(2);
        record();
        pane.slotCommentIconRightClicked(2, 8, pane.mapToGlobal(QPoint(10, 10)));
        QCOMPARE(shown, QStringLiteral("00000"));
        QVERIFY(pane.GetActions()->actionCommentAddressAll->isEnabled());
        pane.slotViewModeChanged(0);
        // The list's menu on a row that is not the current one: no Edit.
        const QRect second = pane.m_listviewComments->visualRect(rowOf("on four"));
        pane.m_listviewComments->setCurrentIndex(rowOf("on eight"));
        record();
        pane.slotContextMenuComments(second.center());
        QCOMPARE(shown.left(2), QStringLiteral("10"));

        // A double-click on the picked comment's marker opens it.
        QString opened;
        tmoxqtest::Driver({tmoxqtest::On<CMOXCodeReviewCommentDlg>([&](CMOXCodeReviewCommentDlg& dialog) {
            opened = dialog.m_editComment->toPlainText();
            dialog.reject();
        })}).Run([&] {
            pane.slotCommentIconClicked(2, 4);
            pane.slotCommentIconDoubleClicked(2);
        });
        QCOMPARE(opened, QStringLiteral("on four"));
    }

    // The selection in a text view becomes the new comment's position:
    // whole lines stop at the end of the last one, an upward selection is
    // read start first, a bare cursor gives equal columns, and the image
    // page comments on the whole file.
    void selectionsBecomePositions() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        tmoxqtest::Driver answering({});
        answering.Otherwise([](QWidget* modal) {
            auto* dialog = qobject_cast<CMOXCodeReviewCommentDlg*>(modal);
            if (!dialog) return false;
            dialog->m_editComment->setPlainText(QStringLiteral("here"));
            dialog->m_buttonOK->click();
            return true;
        });
        answering.Start();
        struct Case {
            const char* name;
            int anchorBlock, anchorColumn, positionBlock, positionColumn;
            std::vector<unsigned> expected;  // version, lines and columns
        };
        const Case cases[] = {
            {"lines 2 to 4 whole", 1, 0, 4, 0, {8, 2, 1, 4, 10}},
            {"upward", 2, 2, 1, 0, {8, 2, 1, 3, 3}},
            {"no selection", 2, 1, 2, 1, {8, 3, 2, 3, 2}},
        };
        auto last = [&](uint32_t fileID) {
            CMOXCodeReview* review = nullptr;
            CMOXCodeReviewFileList* raw = nullptr;
            s.Comms().GetCodeReview(kMain, s.reviewID, review, raw);
            delete review;
            std::unique_ptr<CMOXCodeReviewFileList> files(raw);
            const CMOXCodeReviewCommentList& comments = files->FetchCodeReviewFileByIDNonConst(fileID)->m_comments;
            const CMOXCodeReviewComment* c = comments.FetchCodeReviewCommentAtNonConst(comments.GetCount());
            return std::vector<unsigned>{c->m_version, c->m_startLine, c->m_startColumn, c->m_endLine, c->m_endColumn};
        };
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        const uint32_t fileID = file->GetDBRecordID();
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        CMOXCodeReviewTextEdit* view = NewView(pane);
        for (const Case& c : cases) {
            QTextCursor cursor(view->document());
            cursor.setPosition(view->document()->findBlockByNumber(c.anchorBlock).position() + c.anchorColumn);
            cursor.setPosition(view->document()->findBlockByNumber(c.positionBlock).position() + c.positionColumn,
                               QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
            view->GetAddCommentAction()->trigger();
            QVERIFY2(last(fileID) == c.expected, c.name);
        }
        // The image page: the button comments on the whole file of the
        // version shown.
        const CMOXCodeReviewFile* image = s.FileNamed("c.png");
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *image));
        QVERIFY(pane.m_buttonAddComment->isEnabled());
        pane.m_buttonAddComment->click();
        QCOMPARE(last(image->GetDBRecordID()), (std::vector<unsigned>{2, 0, 0, 0, 0}));
    }

    void aPickedPairSurvivesARefresh() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const CMOXCodeReviewFile* file = s.FileNamed("a.txt");
        CMOXCodeReviewFilePane pane(nullptr, &s.doc);
        QVERIFY(pane.SetCodeReviewFileToPane(&pane, kMain, s.reviewID, *file));
        // Picked in reverse order.
        pane.slotVersionsChanged(8, 5);
        QCOMPARE(ToQString(pane.GetFromVersion()), QStringLiteral("5"));
        QCOMPARE(ToQString(pane.GetToVersion()), QStringLiteral("8"));
        file = s.FileNamed("a.txt");
        // The history's branch and file, once found, are asked again as
        // they are, not looked up anew.
        // (The file may come from a background query.)
        QTRY_VERIFY_WITH_TIMEOUT(pane.GetHistoryBranch() && pane.GetHistoryFile(), 10000);
        const CMOXBranch* historyBranch = pane.GetHistoryBranch();
        const CMOXFileListObj* historyFile = pane.GetHistoryFile();
        pane.UpdateCodeReviewFile(&pane, kMain, s.reviewID, *file);
        QCOMPARE(pane.GetHistoryBranch(), historyBranch);
        QCOMPARE(pane.GetHistoryFile(), historyFile);
        QCOMPARE(ToQString(pane.GetFromVersion()), QStringLiteral("5"));
        QCOMPARE(pane.m_paneDifferencesText->m_comboLeftVersion->currentText(), QStringLiteral("5"));
        // Another file loads with its own default pair.
        pane.UpdateCodeReviewFile(&pane, kMain, s.reviewID, *s.FileNamed("b.bin"));
        QCOMPARE(ToQString(pane.GetFromVersion()), QStringLiteral("1"));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewFilePaneTest)

#include "CMOXCodeReviewFilePane_test.moc"
