// The text differences pane in a small host window, end to end through the
// devserver: two versions of a seeded file shown split, then combined from
// its button (the page filled on its first show, the mode kept in the
// document), change navigation from the buttons, version pickers that speak
// only for the user's picks, find with wrap-around, a version the server
// lacks, and no temporary version file left behind.
#include "gui/panes/differences/CMOXDifferencesPaneText.h"
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>
#include <string>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"
#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

// The file's name carries the process id, so that the temporary version
// files this test makes can be told from other tests'.
std::string FileName() { return "pane" + std::to_string(::getpid()) + ".c"; }

QStringList TempFilesOf(const std::string& name) {
    return QDir(QStringLiteral("/tmp")).entryList(QStringList{QStringLiteral("*") + QString::fromStdString(name)},
                                                  QDir::Files | QDir::Hidden);
}

// With TMOX_PANE_PICTURES set (a folder), the host window's picture is
// written there as NAME.png: run under a virtual X server, these are the
// pane's screenshots.
void Picture(QWidget& window, const char* name) {
    const QByteArray folder = qgetenv("TMOX_PANE_PICTURES");
    if (folder.isEmpty()) return;
    QApplication::processEvents();
    window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// The pane's stand-in host, the receiver of its Options menu as the code
// review file pane is.
class PaneHost : public QWidget, public CMOXDifferenceOptionsReceiver {
public:
    explicit PaneHost(CMOXClientDoc* doc) {
        auto* layout = new QVBoxLayout(this);
        pane = new CMOXDifferencesPaneText(this);
        layout->addWidget(pane);
        pane->SetClientDoc(doc);
        pane->InitDifferenceOptions(0, false, false, false, this);
        for (QComboBox* combo : {pane->m_comboLeftVersion, pane->m_comboRightVersion,
                                 pane->m_comboCombinedFromVersion, pane->m_comboCombinedToVersion,
                                 pane->m_comboSimpleVersion})
            combo->addItems({QStringLiteral("1"), QStringLiteral("2")});
        resize(800, 500);
    }
    void slotShowDifferencesNotInReviewToggled(bool on) override { pane->SetShowDifferencesNotInReview(on); }
    void slotIgnoreCaseToggled(bool on) override { pane->SetIgnoreCaseDifferences(on); }
    void slotIgnoreWSToggled(bool on) override { pane->SetIgnoreWhitespaceDifferences(on); }
    void slotIgnoreWSAmountToggled(bool on) override { pane->SetIgnoreWhitespaceAmountDifferences(on); }
    void slotDiffAlgorithmChanged(QAction* action) override {
        if (action) pane->SetDiffAlgorithm(action->data().toInt());
    }
    void slotSyntaxHighlightToggled(bool on) override { pane->SetSyntaxHighlighting(on); }
    void slotSelectFont(bool) override {}
    void slotSetTabWidth(bool) override {}
    CMOXDifferencesPaneText* pane = nullptr;
};

// The seeded file as a file list row.
struct SeededFile : CMOXFileListObj {
    SeededFile() {
        m_repositoryPath = "Main/src";
        m_name = CZQString(FileName().c_str());
        m_fileType = kMOXFileTypeText;
    }
};

}  // namespace

class CMOXDifferencesPaneTextTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;

private slots:
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        const std::string path = "Main/src/" + FileName();
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                 "file " + path + " text 1 0 one\\ntwo\\nthree\\nfive\\n", "--line",
                                 "file " + path + " text 2 0 one\\n2\\nthree\\nfour\\nfive\\n"}),
                 m_server.error().c_str());
    }

    // The code review hooks: with the left version 4 and the right 8, a
    // comment on 4 is marked in the old view with its range, one on 5 in the
    // new view faded and without a range, one on 8 in the new view with its
    // range, a whole-file comment on line 1 without one; the combined and
    // simple views mark every comment, ranges only on 8. Marker clicks come
    // back with the version of the view's side, Add Comment per view; the
    // selected range follows the cursor selection; Clear empties it all.
    void codeReviewHooks() {
        // A pane has no current view until a mode is applied (a document's
        // mode, or a view given the focus).
        CMOXDifferencesPaneText fresh(nullptr);
        QVERIFY(!fresh.GetCurrentView());
        PaneHost host(nullptr);
        CMOXDifferencesPaneText& pane = *host.pane;
        for (QComboBox* combo : {pane.m_comboLeftVersion, pane.m_comboRightVersion, pane.m_comboCombinedFromVersion,
                                 pane.m_comboCombinedToVersion, pane.m_comboSimpleVersion}) {
            combo->clear();
            combo->addItems({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("8")});
        }
        QSignalSpy changed(&pane, &CMOXDifferencesPaneText::signalVersionsChanged);
        pane.SetSelectedVersions(CZQString("4"), CZQString("8"));
        QCOMPARE(changed.count(), 0);
        const QString text = QStringLiteral("one\ntwo\nthree\nfour\nfive\n");
        for (CMOXDifferencesTextView* view : {pane.m_editOldVersion, pane.m_editNewVersion, pane.m_editCombinedDiff,
                                              pane.m_editSimpleView})
            view->setPlainText(text);
        const auto comment = [](unsigned version, unsigned start, unsigned end, bool addressed = false) {
            CMOXCodeReviewComment c;
            c.m_version = version;
            c.m_startLine = start;
            c.m_endLine = end;
            c.m_startColumn = 1;
            c.m_endColumn = 3;
            c.m_addressed = addressed;
            return c;
        };
        pane.ClearCommentInfo();
        pane.AddCommentInfo(comment(4, 2, 2), QStringLiteral("on four"));
        pane.AddCommentInfo(comment(5, 3, 3, true), QStringLiteral("on five"));
        pane.AddCommentInfo(comment(8, 4, 5), QStringLiteral("on eight"));
        pane.AddCommentInfo(comment(8, 0, 0), QStringLiteral("whole file"));
        pane.RefreshCommentIndicators();
        QCOMPARE(changed.count(), 0);
        const auto review = [](CMOXDifferencesTextView* view) { return static_cast<CMOXCodeReviewTextEdit*>(view); };
        // "line:flags" of each marker, and the marked (range) lines.
        const auto markers = [&](CMOXDifferencesTextView* view) {
            QStringList out;
            const auto& lines = review(view)->GetCommentLineFrame()->m_commentedLines;
            QList<unsigned> keys = lines.keys();
            std::sort(keys.begin(), keys.end());
            for (unsigned line : keys) out << QStringLiteral("%1:%2").arg(line).arg(lines.value(line).second);
            return out.join(QLatin1Char(' '));
        };
        const auto ranges = [&](CMOXDifferencesTextView* view) {
            return review(view)->GetCommentLineFrame()->MarkedLineNumbers;
        };
        // 1 a comment, 4 unaddressed, 8 on the version shown.
        QCOMPARE(markers(pane.m_editOldVersion), QStringLiteral("2:13"));
        QCOMPARE(ranges(pane.m_editOldVersion), (QList<quint32>{2}));
        QCOMPARE(markers(pane.m_editNewVersion), QStringLiteral("1:13 3:1 4:13"));
        QCOMPARE(ranges(pane.m_editNewVersion), (QList<quint32>{4, 5}));
        for (CMOXDifferencesTextView* view : {pane.m_editCombinedDiff, pane.m_editSimpleView}) {
            QCOMPARE(markers(view), QStringLiteral("1:13 2:5 3:1 4:13"));
            QCOMPARE(ranges(view), (QList<quint32>{4, 5}));
        }

        // Marker clicks: the old view's with the left version, the others' with the right.
        QSignalSpy clicked(&pane, &CMOXDifferencesPaneText::signalCommentIconClicked);
        QSignalSpy right(&pane, &CMOXDifferencesPaneText::signalCommentIconRightClicked);
        QSignalSpy doubled(&pane, &CMOXDifferencesPaneText::signalCommentIconDoubleClicked);
        review(pane.m_editOldVersion)->slotCommentIconClicked(2);
        review(pane.m_editNewVersion)->slotCommentIconClicked(4);
        review(pane.m_editSimpleView)->slotCommentIconRightClicked(1, QPoint(7, 9));
        review(pane.m_editCombinedDiff)->slotCommentIconDoubleClicked(3);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked[0], (QList<QVariant>{2u, 4u}));
        QCOMPARE(clicked[1], (QList<QVariant>{4u, 8u}));
        QCOMPARE(right.count(), 1);
        QCOMPARE(right[0][1].toUInt(), 8u);
        QCOMPARE(right[0][2].toPoint(), QPoint(7, 9));
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled[0][0].toUInt(), 3u);

        // Add Comment of each view is its own signal; offered and enabled as set.
        QSignalSpy addOld(&pane, &CMOXDifferencesPaneText::signalAddCommentOld);
        QSignalSpy addNew(&pane, &CMOXDifferencesPaneText::signalAddCommentNew);
        QSignalSpy addCombined(&pane, &CMOXDifferencesPaneText::signalAddCommentCombined);
        QSignalSpy addSimple(&pane, &CMOXDifferencesPaneText::signalAddCommentSimple);
        for (CMOXDifferencesTextView* view : {pane.m_editOldVersion, pane.m_editNewVersion, pane.m_editCombinedDiff,
                                              pane.m_editSimpleView})
            review(view)->GetAddCommentAction()->trigger();
        QCOMPARE(QList<int>({addOld.count(), addNew.count(), addCombined.count(), addSimple.count()}),
                 QList<int>({1, 1, 1, 1}));
        pane.SetShowAddCommentAction(false);
        QVERIFY(!review(pane.m_editOldVersion)->m_showAddCommentAction);
        QVERIFY(!review(pane.m_editCombinedDiff)->m_showAddCommentAction);
        QVERIFY(review(pane.m_editSimpleView)->m_showAddCommentAction);
        pane.SetAddCommentEnabled(false);
        for (CMOXDifferencesTextView* view : {pane.m_editOldVersion, pane.m_editNewVersion, pane.m_editCombinedDiff,
                                              pane.m_editSimpleView})
            QVERIFY(!review(view)->GetAddCommentAction()->isEnabled());
        pane.SetAddCommentEnabled(true);
        QVERIFY(review(pane.m_editSimpleView)->GetAddCommentAction()->isEnabled());

        // The selected range: the combined view and the side of the version
        // (not the simple view).
        pane.SetCursorSelection(4, 1, 5, 3, 8, true);
        const auto selected = [&](CMOXDifferencesTextView* view) {
            return review(view)->GetCommentLineFrame()->SelectedLineNumbers;
        };
        QCOMPARE(selected(pane.m_editNewVersion), (QList<quint32>{4, 5}));
        QCOMPARE(selected(pane.m_editCombinedDiff), (QList<quint32>{4, 5}));
        QCOMPARE(selected(pane.m_editSimpleView), QList<quint32>());
        QCOMPARE(selected(pane.m_editOldVersion), QList<quint32>());
        pane.ClearCursorSelection();
        for (CMOXDifferencesTextView* view : {pane.m_editOldVersion, pane.m_editNewVersion, pane.m_editCombinedDiff,
                                              pane.m_editSimpleView})
            QCOMPARE(selected(view), QList<quint32>());

        pane.ClearCommentInfo();
        pane.RefreshCommentIndicators();
        for (CMOXDifferencesTextView* view : {pane.m_editOldVersion, pane.m_editNewVersion, pane.m_editCombinedDiff,
                                              pane.m_editSimpleView}) {
            QCOMPARE(markers(view), QString());
            QCOMPARE(ranges(view), QList<quint32>());
        }
    }

    void twoVersionsSplitThenCombined() {
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, m_server), uint8_t(0));
        PaneHost host(&doc);
        host.setWindowTitle(QStringLiteral("Differences"));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        CMOXDifferencesPaneText& pane = *host.pane;
        QCOMPARE(pane.GetViewMode(), int(CMOXDifferencesPaneText::kSideBySide));
        QSignalSpy versions(&pane, &CMOXDifferencesPaneText::signalVersionsChanged);

        // The simple picker's unaddressed-comments filter is a single
        // version's alone: differences clear it.
        QStandardItemModel versionsModel;
        auto* picker = new CMOXCodeReviewFileVersionListSortFilterProxyModel(&pane, &versionsModel);
        pane.m_comboSimpleVersion->setModel(picker);
        pane.SetIsViewUnaddressedComments(true);
        QVERIFY(picker->m_viewUnaddressedComments);

        CZQString from("1"), to("2");
        QVERIFY(pane.SetBranchFileDifferencesToPane(&host, 0, SeededFile(), from, to));
        QVERIFY(!picker->m_viewUnaddressedComments);
        QCOMPARE(pane.m_editOldVersion->toPlainText(), QStringLiteral("one\ntwo\nthree\n\nfive\n"));
        QCOMPARE(pane.m_editNewVersion->toPlainText(), QStringLiteral("one\n2\nthree\nfour\nfive\n"));
        QCOMPARE(pane.m_editOldVersion->ChangedLines, (QList<quint32>{1}));
        QCOMPARE(pane.m_editOldVersion->FillerLinesForAdded, (QList<quint32>{3}));
        QCOMPARE(pane.m_editNewVersion->AddedLines, (QList<quint32>{3}));
        // Only the page shown is filled; the pickers' selection says nothing.
        QVERIFY(pane.m_editCombinedDiff->toPlainText().isEmpty());
        QCOMPARE(pane.m_comboLeftVersion->currentText(), QStringLiteral("1"));
        QCOMPARE(pane.m_comboRightVersion->currentText(), QStringLiteral("2"));
        QCOMPARE(versions.count(), 0);
        QVERIFY(pane.m_buttonNextChange->isEnabled());
        QVERIFY(!pane.m_buttonPrevChange->isEnabled());
        QVERIFY(pane.GetActions()->actionDiffIgnoreCase->isEnabled());
        Picture(host, "differences-pane-split");

        // The user's view mode fills its page and goes into the document.
        QTest::mouseClick(pane.m_buttonShowCombined, Qt::LeftButton);
        QCOMPARE(pane.GetViewMode(), int(CMOXDifferencesPaneText::kCombined));
        QCOMPARE(doc.GetSettings().defaultViewModeDifferencesText, 2);
        QCOMPARE(pane.m_editCombinedDiff->toPlainText(), QStringLiteral("one\ntwo\n2\nthree\nfour\nfive\n"));
        QCOMPARE(pane.m_editCombinedDiff->InlineRemovedLines, (QList<quint32>{1}));
        QCOMPARE(pane.m_editCombinedDiff->ChangedLines, (QList<quint32>{2}));
        QCOMPARE(pane.m_editCombinedDiff->AddedLines, (QList<quint32>{4}));
        Picture(host, "differences-pane-combined");

        // Next Change walks the changes (new-file lines 2 and 4).
        QSignalSpy moved(&pane, &CMOXDifferencesPaneText::signalChangeSelectionChanged);
        pane.m_editCombinedDiff->setFocus();
        pane.m_editCombinedDiff->setTextCursor(QTextCursor(pane.m_editCombinedDiff->document()));
        QTest::mouseClick(pane.m_buttonNextChange, Qt::LeftButton);
        QTest::mouseClick(pane.m_buttonNextChange, Qt::LeftButton);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.at(0).at(0).toUInt(), 2u);
        QCOMPARE(moved.at(1).at(0).toUInt(), 4u);
        QCOMPARE(pane.m_editCombinedDiff->textCursor().block().text(), QStringLiteral("four"));
        QVERIFY(!pane.m_buttonNextChange->isEnabled());
        QVERIFY(pane.m_buttonPrevChange->isEnabled());
        // Previous Change walks back to the first.
        QTest::mouseClick(pane.m_buttonPrevChange, Qt::LeftButton);
        QCOMPARE(moved.count(), 3);
        QCOMPARE(moved.at(2).at(0).toUInt(), 2u);
        QVERIFY(pane.m_buttonNextChange->isEnabled());
        QVERIFY(!pane.m_buttonPrevChange->isEnabled());

        // The user's pick speaks; no version file stays behind.
        pane.m_comboCombinedFromVersion->setCurrentIndex(1);
        QCOMPARE(versions.count(), 1);
        QCOMPARE(versions.at(0).at(0).toUInt(), 2u);
        QCOMPARE(versions.at(0).at(1).toUInt(), 2u);
        QCOMPARE(TempFilesOf(FileName()), QStringList());

        // The next pane opens in the mode kept.
        PaneHost second(&doc);
        QCOMPARE(second.pane->GetViewMode(), int(CMOXDifferencesPaneText::kCombined));
    }

    void simpleModeAndMissingVersion() {
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, m_server), uint8_t(0));
        doc.GetSettings().defaultViewModeDifferencesText = 3;
        PaneHost host(&doc);
        CMOXDifferencesPaneText& pane = *host.pane;
        QCOMPARE(pane.GetViewMode(), int(CMOXDifferencesPaneText::kSimple));
        CZQString from("1"), to("2");
        QVERIFY(pane.SetBranchFileDifferencesToPane(&host, 0, SeededFile(), from, to));
        QCOMPARE(pane.m_editSimpleView->toPlainText(), QStringLiteral("one\n2\nthree\nfour\nfive\n"));
        QVERIFY(!pane.m_buttonNextChange->isEnabled());
        QVERIFY(!pane.m_buttonPrevChange->isEnabled());
        QVERIFY(!pane.GetActions()->actionDiffIgnoreCase->isEnabled());

        // A version the server lacks: its message, the view as it was.
        CZQString missingFrom("1"), missingTo("9");
        bool loaded = true;
        const QStringList messages = tmoxqtest::MessagesDuring(
            [&]() { loaded = pane.SetBranchFileDifferencesToPane(&host, 0, SeededFile(), missingFrom, missingTo); });
        QVERIFY(!loaded);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.at(0).startsWith(QStringLiteral("Error getting file: ")), qPrintable(messages.at(0)));
        QCOMPARE(pane.m_editSimpleView->toPlainText(), QStringLiteral("one\n2\nthree\nfour\nfive\n"));
        QCOMPARE(TempFilesOf(FileName()), QStringList());
    }

    // A code review file: the server's differences of versions 1 and 2,
    // the versions fetched for their text, split then combined.
    void codeReviewFileDifferences() {
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, m_server), uint8_t(0));
        CMOXComms& comms = *doc.Comms();
        CMOXCodeReview review;
        review.m_name = "pane review";
        review.m_authors.AddUInt32(2);
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(comms.CreateCodeReview("Main", review, id)), 0);
        CAdvDynamicArray versions;
        versions.AddUInt32(1);
        versions.AddUInt32(2);
        QCOMPARE(int(comms.AddFileToCodeReview("Main", id, 0, 7, "Main/src", CZQString(FileName().c_str()), versions)),
                 0);
        CMOXCodeReview* got = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(int(comms.GetCodeReview("Main", id, got, files)), 0);
        std::unique_ptr<CMOXCodeReview> ownedReview(got);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        QVERIFY(files && files->GetCount() == 1);
        const CMOXCodeReviewFile& file = *files->FetchCodeReviewFileAtNonConst(1);
        QVERIFY(CMOXClientDifferencesUtils::IsWholeFileCodeReview(file));  // from version 1

        PaneHost host(&doc);
        CMOXDifferencesPaneText& pane = *host.pane;
        CZQString from("1"), to("2");
        QVERIFY(pane.SetCodeReviewFileToPane(&host, file, from, to));
        QCOMPARE(pane.m_editOldVersion->toPlainText(), QStringLiteral("one\ntwo\nthree\n\nfive\n"));
        QCOMPARE(pane.m_editNewVersion->toPlainText(), QStringLiteral("one\n2\nthree\nfour\nfive\n"));
        QCOMPARE(pane.m_editNewVersion->AddedLines, (QList<quint32>{3}));
        QTest::mouseClick(pane.m_buttonShowCombined, Qt::LeftButton);
        QCOMPARE(pane.m_editCombinedDiff->toPlainText(), QStringLiteral("one\ntwo\n2\nthree\nfour\nfive\n"));
        QCOMPARE(pane.m_editCombinedDiff->InlineRemovedLines, (QList<quint32>{1}));
        QCOMPARE(TempFilesOf(FileName()), QStringList());
    }

    // The pickers' labels, by their names.
    void pickerLabels() {
        CMOXClientDoc doc;
        PaneHost host(&doc);
        const struct {
            const char* name;
            QLabel* label;
            const char* text;
        } rows[] = {
            {"m_labelLeftVersion", host.pane->m_labelLeftVersion, "Version:"},
            {"m_labelRightVersion", host.pane->m_labelRightVersion, "Version:"},
            {"m_labelCombinedFromVersion", host.pane->m_labelCombinedFromVersion, "Comparing version"},
            {"m_labelCombinedToVersion", host.pane->m_labelCombinedToVersion, "to version"},
            {"m_labelSimpleVersion", host.pane->m_labelSimpleVersion, "Version:"},
        };
        for (const auto& row : rows) {
            QLabel* found = host.pane->findChild<QLabel*>(QString::fromLatin1(row.name));
            QVERIFY2(found && found == row.label, row.name);
            QCOMPARE(found->text(), QString::fromUtf8(row.text));
        }
    }

    // Pickers: a version no picker holds selects the first entry of both;
    // equal versions leave the difference options off. Keys: Ctrl+F3 takes
    // the selected text, Shift+F3 searches backward.
    void pickersAndKeys() {
        CMOXClientDoc doc;
        PaneHost host(&doc);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        CMOXDifferencesPaneText& pane = *host.pane;
        QSignalSpy versions(&pane, &CMOXDifferencesPaneText::signalVersionsChanged);
        pane.m_comboLeftVersion->setCurrentIndex(1);
        versions.clear();
        pane.SetSelectedVersions(CZQString("1"), CZQString("7"));
        QCOMPARE(pane.m_comboLeftVersion->currentIndex(), 0);
        QCOMPARE(pane.m_comboRightVersion->currentIndex(), 0);
        QCOMPARE(pane.m_comboSimpleVersion->currentIndex(), 0);
        QCOMPARE(versions.count(), 0);
        pane.SetSelectedVersions(CZQString("2"), CZQString("2"));
        QCOMPARE(pane.m_comboLeftVersion->currentText(), QStringLiteral("2"));
        QVERIFY(!pane.GetActions()->actionDiffIgnoreWS->isEnabled());
        pane.SetSelectedVersions(CZQString("1"), CZQString("2"));
        QVERIFY(pane.GetActions()->actionDiffIgnoreWS->isEnabled());
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*pane.GetActions()), QStringList());
        // An option's change asks the host to load again, split pair first.
        pane.GetActions()->actionDiffIgnoreWS->trigger();
        QCOMPARE(versions.count(), 2);
        QVERIFY(pane.GetDifferenceOptions().m_ignoreAllWhiteSpace);

        pane.m_editNewVersion->setPlainText(QStringLiteral("alpha beta\nbeta alpha\n"));
        QTextCursor word(pane.m_editNewVersion->document());
        word.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor);
        word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        pane.m_editNewVersion->setTextCursor(word);
        pane.m_editNewVersion->setFocus();
        QApplication::processEvents();
        QVERIFY(pane.GetCurrentView() == pane.m_editNewVersion);
        QTest::keyClick(&pane, Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(pane.m_editFind->text(), QStringLiteral("beta"));
        QCOMPARE(pane.m_editNewVersion->textCursor().selectionStart(), 11);
        QTest::keyClick(&pane, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane.m_editNewVersion->textCursor().selectionStart(), 6);
    }

    void findWrapsFromTheFindField() {
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, m_server), uint8_t(0));
        PaneHost host(&doc);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        CMOXDifferencesPaneText& pane = *host.pane;
        CZQString from("1"), to("2");
        QVERIFY(pane.SetBranchFileDifferencesToPane(&host, 0, SeededFile(), from, to));
        // Two characters highlight nothing; a third highlights every match.
        pane.m_editFind->setText(QStringLiteral("fi"));
        pane.slotFindTextChanged();
        QCOMPARE(pane.m_editNewVersion->GetFindMatchCount(), 0);
        pane.m_editFind->setText(QStringLiteral("fiv"));
        pane.slotFindTextChanged();
        QCOMPARE(pane.m_editNewVersion->GetFindMatchCount(), 1);
        QVERIFY(pane.m_buttonFind->isEnabled());

        QApplication::setActiveWindow(&host);
        QTextCursor end(pane.m_editNewVersion->document());
        end.movePosition(QTextCursor::End);
        pane.m_editNewVersion->setTextCursor(end);
        pane.m_editNewVersion->setFocus();
        QApplication::processEvents();
        QVERIFY(pane.GetCurrentView() == pane.m_editNewVersion);
        pane.m_editFind->setFocus();
        pane.m_editFind->clear();
        pane.m_editFind->SetRecentSearches({QStringLiteral("fiv"), QStringLiteral("older")});
        QTest::keyClicks(pane.m_editFind, QStringLiteral("one"));
        QVERIFY(pane.m_editFind->hasFocus());
        // From the field, a search that runs off the end starts again unasked.
        const QStringList messages = tmoxqtest::MessagesDuring([&]() { pane.Find(true); });
        QCOMPARE(messages, QStringList());
        QCOMPARE(pane.m_editNewVersion->textCursor().selectedText(), QStringLiteral("one"));
        QCOMPARE(doc.GetLastFindText(), QStringLiteral("one"));
        // The field's recent searches go to the document with the text.
        QCOMPARE(doc.GetFindHistory(), (QStringList{"fiv", "older"}));
    }
};

TMOX_QTEST_CLASS(CMOXDifferencesPaneTextTest)
#include "CMOXDifferencesPaneText_test.moc"
