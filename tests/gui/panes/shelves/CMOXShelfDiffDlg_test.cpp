// The shelf differences dialog on a shelved file whose name holds a
// right-to-left override and a line feed, through the devserver: the shelf,
// the file, the server file and the working folder's file show the name
// escaped, and the working folder's file the comparison is made with is the
// path's own bytes (it was taken from the field's shown text). The branch
// combo keeps showing and picking the dialog's own branches after the
// branches are read again with the dialog open.
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

const char kName[] = "ev\xE2\x80\xAE" "il\n.txt";
const char kShownName[] = "ev\\u{202E}il\\x0A.txt";

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

}  // namespace

class CMOXShelfDiffDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void namesShowEscapedAndTheFolderKeepsItsBytes() {
        tmoxqtest::OperationSession s({"rawfile Main ev\\xE2\\x80\\xAEil\\x0A.txt text 1 0 x"});
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CMOXBranchTreeModel* branches =
            s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
        QVERIFY(branches);
        CMOXShelf shelf;
        shelf.m_name = "Work \xE2\x80\xAE" "1";
        CMOXShelfFile file;
        file.m_branchID = branches->FindBranchIDByName("Main", "Main");
        QVERIFY(file.m_branchID != 0xFFFFFFFFu);
        file.m_repositoryPath = "Main";
        file.m_fileName = kName;
        file.m_version = "1";
        CMOXShelfDiffDlg dialog(nullptr, &s.doc, shelf, file);
        const QString folder = QString::fromStdString(s.work.path());
        const struct {
            const char* field;
            QString shown;
            QString expected;
        } rows[] = {
            {"shelf", dialog.m_editShelf->text(), QStringLiteral("Work \\u{202E}1")},
            {"file", dialog.m_editFile->text(), QStringLiteral("Main/") + kShownName},
            {"server file", dialog.m_editServerFile->text(),
             QStringLiteral("Main::Main/") + kShownName + QStringLiteral(" (Version 1)")},
            {"working folder's file", dialog.m_editWorkingDirFile->text(), folder + "/" + kShownName},
        };
        for (const auto& row : rows) QVERIFY2(row.shown == row.expected, row.field);
        QCOMPARE(Bytes(ShownFieldValue(dialog.m_editWorkingDirFile)),
                 QByteArray(s.work.path().c_str()) + "/" + QByteArray(kName));
    }

    // The combo's drop-down shows the dialog's branches (those with a
    // working directory for the shelved file's repository) through the
    // dialog's own filter. Reading the branches again while the dialog is
    // open (the model manager's rebuild) leaves it on that filter, showing
    // the branch, and the dialog follows the drop-down's selection.
    void theBranchComboSurvivesABranchRebuild() {
        tmoxqtest::OperationSession s({"branch Dev Main", "listbranch Dev", "file Main/a.txt text 1 0 x"});
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CMOXBranchRepoFileModelManager& manager = s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        CMOXShelf shelf;
        shelf.m_name = "Work";
        CMOXShelfFile file;
        file.m_branchID = manager.GetBranchTreeModel()->FindBranchIDByName("Main", "Main");
        file.m_repositoryPath = "Main";
        file.m_fileName = "a.txt";
        file.m_version = "1";
        CMOXShelfDiffDlg dialog(nullptr, &s.doc, shelf, file);
        auto* controller = dialog.findChild<CMOXCommonBranchRepoFileViewController*>();
        QVERIFY(controller);
        CMOXBranchComboBox* combo = dialog.m_comboBranches;
        const auto throughTheDialogsFilter = [&] {
            return combo->GetTreeModel() == controller->GetBranchProxy() &&
                   qobject_cast<CMOXBranchTreeSortFilterModel_UnshelveBranch*>(combo->GetTreeModel()) &&
                   combo->GetTree() && combo->GetTree()->model() == combo->GetTreeModel() &&
                   combo->GetFlatModel()->sourceModel() == combo->GetTreeModel();
        };
        const QString main = QStringLiteral("Main (mainline)");
        QVERIFY(throughTheDialogsFilter());
        QCOMPARE(combo->currentText(), main);
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            manager.RefreshAllBranches();
            QVERIFY(throughTheDialogsFilter());
            QCOMPARE(combo->currentText(), main);
        }
        // Dev has no working directory for Main: the filter leaves it out.
        QVERIFY(!controller->GetProxyIndexForMOXBranch("Dev", "Main", false).isValid());

        // The drop-down's selection is the one the dialog follows.
        QSignalSpy followed(controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged);
        combo->GetTree()->clearSelection();
        QCOMPARE(followed.count(), 1);
        QVERIFY(combo->SetSelectedBranch("Main", "Main", true, false));
        QCOMPARE(followed.count(), 2);
        std::unique_ptr<CMOXBranch> chosen(combo->GetSelectedBranch());
        QVERIFY(chosen && chosen->m_name == "Main");
        QCOMPARE(combo->currentText(), main);
    }

    // The branch combo is sized to its contents when the dialog is first
    // shown, not again each time its entries change.
    void theBranchComboIsSizedOnFirstShow() {
        CMOXClientDoc doc;
        CMOXShelf shelf;
        shelf.m_name = "Work";
        CMOXShelfFile file;
        file.m_repositoryPath = "Main";
        file.m_fileName = "a.txt";
        CMOXShelfDiffDlg dialog(nullptr, &doc, shelf, file);
        QCOMPARE(dialog.m_comboBranches->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    }
};

TMOX_QTEST_CLASS(CMOXShelfDiffDlgTest)
#include "CMOXShelfDiffDlg_test.moc"
