// A code review whose name, notes and file hold a right-to-left override, a
// line feed and an escape sequence, opened in the code review window through
// the devserver: the file rows, the tab and the properties show them
// escaped, and the properties applied with the name and notes left as they
// show keep the review's own bytes on the server (they were sent as the text
// of their fields).
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXCodeReview.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewListSession.h"

namespace {

using tmoxqtest::ReviewListSession;

const char kName[] = "re\xE2\x80\xAE" "view\n2";
const char kNameShown[] = "re\\u{202E}view\\x0A2";
const char kNotes[] = "check \xE2\x80\xAE" "txt.exe\n\x1B[2Jdone";
const char kNotesShown[] = "check \\u{202E}txt.exe\n\\x1B[2Jdone";
const char kFile[] = "ev\xE2\x80\xAE" "il\n.txt";
const char kFileShown[] = "ev\\u{202E}il\\x0A.txt";

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

}  // namespace

class ShownNamesInReviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void windowShowsAndKeepsTheBytes() {
        ReviewListSession s({"rawfile Main ev\\xE2\\x80\\xAEil\\x0A.txt text 1 0 x"});
        QVERIFY(s.ok);
        CMOXCodeReview review;
        review.m_name = kName;
        review.m_notes = kNotes;
        review.m_status = CMOXCodeReview::kWorkInProgress;
        review.m_authors.AddUInt32(tmoxqtest::kAnnID);
        uint32_t id = 0xFFFFFFFFu;
        QCOMPARE(int(s.Comms().CreateCodeReview("Main", review, id)), 0);
        QVERIFY(s.AddFile(id, kFile, tmoxqtest::kFileA, {1}));

        CMOXCodeReviewWindow window(nullptr, &s.session.doc, "Main", id);
        QCOMPARE(window.windowTitle(), QStringLiteral("Code Review - ") + QString::fromUtf8(kNameShown));
        const QModelIndex row = window.m_treeviewFiles->model()->index(0, kCodeReviewColFilename,
                                                                       window.m_treeviewFiles->rootIndex());
        QCOMPARE(row.data().toString(), QString::fromUtf8(kFileShown));
        CMOXCodeReviewDetailsPane& properties = *window.m_widgetProperties;
        QCOMPARE(properties.m_editName->text(), QString::fromUtf8(kNameShown));
        QCOMPARE(properties.VisibleNotesEditor()->toPlainText(), QString::fromUtf8(kNotesShown));

        // Carl made a reviewer; name and notes left as they show.
        QVERIFY(properties.m_comboReviewers->SetSelByData(tmoxqtest::kCarlID, true));
        emit properties.m_comboReviewers->selectionChanged();
        QVERIFY(window.m_buttonApplyProperties->isEnabled());
        window.m_buttonApplyProperties->click();
        CMOXCodeReview* held = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(int(s.Comms().GetCodeReview("Main", id, held, files)), 0);
        std::unique_ptr<CMOXCodeReview> ownedReview(held);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        QVERIFY(held);
        QCOMPARE(held->m_reviewers.GetCount(), 1u);
        QCOMPARE(Bytes(held->m_name), QByteArray(kName));
        QCOMPARE(Bytes(held->m_notes), QByteArray(kNotes));
    }
};

TMOX_QTEST_CLASS(ShownNamesInReviewTest)
#include "ShownNamesInReview_test.moc"
