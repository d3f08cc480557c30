// The working directories dialog through the devserver: mappings added (the
// missing folder made after asking, its metadata file written), a folder
// that serves another branch (23) cancelled and then taken over, one edited,
// and mappings of this and another computer deleted; a mapping already gone
// from the server (6) leaves the list with its error shown.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"
#include "gui/workdirs/CEditWorkingDirectoriesDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Dlg = CEditWorkingDirectoriesDlg;
using AddEdit = CAddEditWorkingDirectoryDlg;

std::string HostName() {
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasMetadata(const std::string& folder) {
    struct stat st {};
    return ::stat((folder + "/" + CMOXClientHiddenFile::kHiddenFileName).c_str(), &st) == 0;
}

// "computer|branch|repository|folder|Yes" per row in list order.
QStringList Rows(const CMOXTreeWidget* tree) {
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)}.join('|');
    }
    return rows;
}

QStringList Selected(const CMOXTreeWidget* tree) {
    QStringList rows;
    for (QTreeWidgetItem* row : tree->selectedItems()) rows << row->text(2);
    return rows;
}

uint32_t BranchId(const Dlg& dialog, const char* name) {
    const CMOXBranchList* branches = dialog.GetBranches();
    for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i)
        if (branches->FetchMOXBranchAt(i)->m_name.Compare(name) == 0)
            return branches->FetchMOXBranchAt(i)->GetDBRecordID();
    return 0xFFFFFFFFu;
}

void Pick(const char* repository, const char* branch, uint32_t id) {
    Dlg::SetBranchRepoPicker([=](QWidget*, CMOXClientDoc*, Dlg::Pick& pick) {
        pick.repository = CZQString(repository);
        pick.branchName = CZQString(branch);
        pick.branchId = id;
        return true;
    });
}

// The dialog opened as the main window opens it.
std::unique_ptr<Dlg> Open(CMOXClientDoc& doc) {
    CMOXWorkingDirList* mappings = nullptr;
    CMOXBranchList* branches = nullptr;
    if (doc.ClientCache()->GetWorkingDirectories(mappings, branches) != 0) return nullptr;
    return std::make_unique<Dlg>(nullptr, &doc, mappings ? mappings : new CMOXWorkingDirList(), branches);
}

bool Connect(CMOXClientDoc& doc, tmoxtest::DevServer& server, std::vector<std::string> seed) {
    std::vector<std::string> args{"--user", "ann:pw"};
    for (const std::string& line : seed) args.insert(args.end(), {"--line", line});
    if (!server.Start(args) || !tmoxqtest::LogInToDevServer(doc, server)) return false;
    doc.Comms()->SetClientDescription(CZQString(HostName().c_str()));
    return true;
}

}  // namespace

class CEditWorkingDirectoriesServerTest : public QObject {
    Q_OBJECT

private slots:
    void addTakeOverEditAndDelete() {
        tmoxtest::TempDir work;
        const std::string one = work.file("one"), two = work.file("two");
        const QString host = QString::fromStdString(HostName());
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(Connect(doc, server,
                         {"mainline Main MID-1", "repo Main/src", "repo Main/doc", "branch Dev Main",
                          // The branch list carries the branches of the user's mappings.
                          "workdiron OtherBox ann Main Main/doc /elsewhere/main",
                          "workdiron OtherBox ann Dev Main/doc /elsewhere/dev"}),
                 server.error().c_str());
        doc.GetUserOptions().SetAlwaysCreateLocalDir(false);
        std::unique_ptr<Dlg> dialog = Open(doc);
        QVERIFY(dialog);
        int steps = 0;
        Driver driver({
            On<Dlg>([&](Dlg& d) {
                QStringList items;
                for (int i = 0; i < d.m_comboMachine->count(); ++i) items << d.m_comboMachine->itemText(i);
                QCOMPARE(items, (QStringList{"<All>", "OtherBox", host}));
                QCOMPARE(d.m_comboMachine->currentText(), host);
                QCOMPARE(Rows(d.m_treewidgetWorkDirs), QStringList());
                Pick("Main/src", "Main", 0);
                ++steps;
                d.slotactionClickedAdd();
            }),
            On<AddEdit>([&](AddEdit& a) {
                QCOMPARE(a.windowTitle(), QString("Add Working Directory"));
                QCOMPARE(a.m_peditBranch->text(), QString("Main"));
                QCOMPARE(a.m_peditRepo->text(), QString("Main/src"));
                a.m_peditWorkingDir->setText(QString::fromStdString(one));
                ++steps;
                a.accept();
            }),
            Answer("&Yes"),  // make the missing folder
            On<Dlg>([&](Dlg& d) {
                QVERIFY(d.WasChanged());
                QCOMPARE(Rows(d.m_treewidgetWorkDirs),
                         QStringList{host + "|Main|Main/src|" + QString::fromStdString(one) + "|Yes"});
                QCOMPARE(Selected(d.m_treewidgetWorkDirs), QStringList{"Main/src"});
                QVERIFY(IsFolder(one) && HasMetadata(one));
                Pick("Main/src", "Dev", BranchId(d, "Dev"));
                ++steps;
                d.slotactionClickedAdd();
            }),
            On<AddEdit>([&](AddEdit& a) {
                a.m_peditWorkingDir->setText(QString::fromStdString(one));
                ++steps;
                a.accept();
            }),
            Answer("&Cancel"),
            On<Dlg>([&](Dlg& d) {
                QCOMPARE(Rows(d.m_treewidgetWorkDirs).size(), 1);
                ++steps;
                d.slotactionClickedAdd();
            }),
            On<AddEdit>([&](AddEdit& a) {
                a.m_peditWorkingDir->setText(QString::fromStdString(one));
                ++steps;
                a.accept();
            }),
            Answer("&Remove"),
            On<Dlg>([&](Dlg& d) {
                // The folder now serves Dev; the Main mapping is gone.
                QCOMPARE(Rows(d.m_treewidgetWorkDirs),
                         QStringList{host + "|Dev|Main/src|" + QString::fromStdString(one) + "|Yes"});
                doc.GetUserOptions().SetAlwaysCreateLocalDir(true);
                ++steps;
                d.slotactionClickedEdit();
            }),
            On<AddEdit>([&](AddEdit& a) {
                QCOMPARE(a.windowTitle(), QString("Edit Working Directory"));
                a.m_peditWorkingDir->setText(QString::fromStdString(two));
                a.m_checkRecursive->setChecked(false);
                ++steps;
                a.accept();
            }),
            On<Dlg>([&](Dlg& d) {
                QCOMPARE(Rows(d.m_treewidgetWorkDirs),
                         QStringList{host + "|Dev|Main/src|" + QString::fromStdString(two) + "|No"});
                QCOMPARE(Selected(d.m_treewidgetWorkDirs), QStringList{"Main/src"});
                QVERIFY(IsFolder(two) && HasMetadata(two));
                d.m_comboMachine->setCurrentIndex(0);
                d.slotactionMachineNameChanged(0);
                QCOMPARE(Rows(d.m_treewidgetWorkDirs).size(), 3);
                d.m_treewidgetWorkDirs->selectAll();
                ++steps;
                d.slotactionClickedDelete();
            }),
            Answer("&Yes"),
            On<Dlg>([&](Dlg& d) {
                QCOMPARE(Rows(d.m_treewidgetWorkDirs), QStringList());
                QVERIFY(!d.m_buttonDelete->isEnabled());
                ++steps;
                d.accept();
            }),
        });
        const QStringList messages = driver.Run([&]() { dialog->exec(); });
        Dlg::SetBranchRepoPicker(nullptr);
        QVERIFY2(steps == 10, qPrintable(QString::number(steps) + ": " + messages.join(" / ")));
        QCOMPARE(messages.size(), 4);
        QVERIFY2(messages[0].startsWith("The following local directory does not exist:"),
                 qPrintable(messages[0]));
        for (int i : {1, 2})
            QVERIFY2(
                messages[i].endsWith("A working directory can only be used by one branch and repository at a "
                                     "time. Do you want to remove the existing setting when assigning the "
                                     "working directory?"),
                qPrintable(messages[i]));
        QCOMPARE(messages[3],
                 QString("Are you sure you want to delete the selected items?\nThere is no undo available."));
        // Deleting touched nothing local; the server holds no mapping.
        QVERIFY(HasMetadata(one) && HasMetadata(two));
        std::unique_ptr<Dlg> again = Open(doc);
        QVERIFY(again);
        QCOMPARE(again->GetMappings()->GetCount(), 0u);
    }

    // A server refusal of an edit puts the mapping back; a mapping already
    // removed from the server shows the error and leaves the list, without
    // counting as a change.
    void refusedEditAndStaleDelete() {
        tmoxtest::TempDir work;
        const QString host = QString::fromStdString(HostName());
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY2(Connect(doc, server,
                         {"mainline Main MID-1", "repo Main/src",
                          "workdiron " + HostName() + " ann Main Main/src " + work.path()}),
                 server.error().c_str());
        doc.GetUserOptions().SetAlwaysCreateLocalDir(true);
        std::unique_ptr<Dlg> dialog = Open(doc);
        QVERIFY(dialog);
        const QString kept = host + "|Main|Main/src|" + QString::fromStdString(work.path()) + "|Yes";
        int steps = 0;
        Driver driver({
            On<Dlg>([&](Dlg& d) {
                QCOMPARE(Rows(d.m_treewidgetWorkDirs), QStringList{kept});
                d.m_treewidgetWorkDirs->selectAll();
                ++steps;
                d.slotactionClickedEdit();
            }),
            On<AddEdit>([&](AddEdit& a) {
                // A folder the server does not take (not a full path).
                a.m_peditWorkingDir->setText("relative-folder");
                a.m_checkRecursive->setChecked(false);
                ++steps;
                a.accept();
            }),
            Answer("OK"),
            On<Dlg>([&](Dlg& d) {
                QVERIFY(!d.WasChanged());
                QCOMPARE(Rows(d.m_treewidgetWorkDirs), QStringList{kept});
                const CMOXWorkingDirListObj* mapping =
                    Dlg::MappingOf(d.m_treewidgetWorkDirs->topLevelItem(0));
                QCOMPARE(QString::fromUtf8(mapping->m_localDirectory.GetSafeStringPtr()),
                         QString::fromStdString(work.path()));
                QCOMPARE(int(mapping->m_recursive), 1);
                QCOMPARE(doc.ClientCache()->RemoveWorkingDirectory("Main/src", 0, &mapping->m_machineName),
                         uint8_t(0));
                d.m_treewidgetWorkDirs->selectAll();
                ++steps;
                d.slotactionClickedDelete();
            }),
            Answer("&Yes"),
            On<Dlg>([&](Dlg& d) {
                QCOMPARE(Rows(d.m_treewidgetWorkDirs), QStringList());
                QCOMPARE(d.GetMappings()->GetCount(), 0u);
                QVERIFY(!d.WasChanged());
                ++steps;
                d.accept();
            }),
        });
        const QStringList messages = driver.Run([&]() { dialog->exec(); });
        ::rmdir("relative-folder");
        QVERIFY2(steps == 4, qPrintable(QString::number(steps) + ": " + messages.join(" / ")));
        QCOMPARE(messages.size(), 3);
        QVERIFY2(messages[0].startsWith(
                     "Error updating working directory: The working directory must be a full path"),
                 qPrintable(messages[0]));
        QVERIFY2(messages[2].startsWith("Working directory not found."), qPrintable(messages[2]));
    }
};

TMOX_QTEST_CLASS(CEditWorkingDirectoriesServerTest)
#include "CEditWorkingDirectoriesServer_test.moc"
