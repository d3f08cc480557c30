// The add-files form and dialog: the local file options, the file types and
// the remembered layout; the lists a run builds (the folder walk's filters,
// the size limit and its question); repositories created in batches of 15
// or 25 and one at a time after one already existed; and through the
// devserver a tree added with get after add, and a reply naming a folder
// outside the mapping that gets nothing written there.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CMOXDirectoryComboBox.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestSession.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXState.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "platform/MacForkStore.h"
#include "support/RefusedPort.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ProgressWatch.h"
#include "support/qt/PromptScript.h"
#include "support/qt/SignatureSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::OperationSession;
using tmoxqtest::PromptScript;

std::vector<std::string> Strings(const CZQStringList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out.push_back(list.GetStringAt(i)->GetSafeStringPtr());
    return out;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void Sparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
}

// The lists of one build.
struct Lists {
    CZQStringList files, repositories, names, created, folders;
    void Build(CMOXAddFilesDlg& dialog, bool recursive) {
        dialog.BuildSelectedList(files, repositories, names, created, folders, recursive);
    }
};

// The number of create-repository requests in each recorded bundle of them.
std::vector<int> RepositoryBundles(const std::string& record) {
    std::vector<int> sizes;
    std::istringstream in(tmoxtest::TempDir::read(record));
    std::string line;
    bool inBundle = false;
    while (std::getline(in, line)) {
        const std::string type = line.substr(0, line.find(' '));
        if (type == "1601") {
            inBundle = true;
            sizes.push_back(0);
        } else if (type == "1570" && inBundle) {
            ++sizes.back();
        } else {
            inBundle = false;
        }
    }
    std::vector<int> nonEmpty;
    for (int size : sizes)
        if (size) nonEmpty.push_back(size);
    return nonEmpty;
}

// (value: where the progress bar stands afterwards, its range being twice
// the count, as with as many files to add after them.)
uint8_t CreateRepositories(OperationSession& s, int count, int from = 1, int* value = nullptr) {
    CZQStringList repositories, folders;
    for (int i = from; i < from + count; ++i) {
        repositories.AddStringToList(("Main/r" + std::to_string(i)).c_str());
        folders.AddStringToList((s.work.path() + "/r" + std::to_string(i)).c_str());
    }
    CMOXProgressDlg progress(nullptr, "Add", true);
    progress.SetRange(0, value ? 2 * count : count + 1);
    if (value) progress.SetValue(0);
    const uint8_t status = CMOXAddFilesDlg::AddRepositoriesToServer(nullptr, &s.doc, "c", "Main", 0xFFFFFFFFu,
                                                                    repositories, folders, progress);
    if (value) *value = progress.Value();
    return status;
}

}  // namespace

class CMOXAddFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // "Make files writable" and "Exclusive check out" follow their boxes;
    // without a working directory get and check-out after add are off.
    void localFileOptions() {
        CMOXAddFilesDlg mapped(nullptr, "Main/src", "Main", "/tmp", nullptr);
        QVERIFY(mapped.m_checkGetFiles->isEnabled());
        mapped.m_checkGetFiles->setChecked(true);
        mapped.m_checkMakeWritable->setChecked(true);
        mapped.m_checkGetFiles->setChecked(false);
        QVERIFY(!mapped.m_checkMakeWritable->isChecked());
        QVERIFY(!mapped.m_checkMakeWritable->isEnabled());
        mapped.m_checkCheckOutFiles->setChecked(true);
        QVERIFY(mapped.m_checkExclusive->isEnabled());
        mapped.m_checkCheckOutFiles->setChecked(false);
        QVERIFY(!mapped.m_checkExclusive->isEnabled());
        QCOMPARE(mapped.GetMainline().GetSafeStringPtr(), std::string("Main"));
        QCOMPARE(mapped.m_editRepo->text(), QString("Main/src"));
        QVERIFY(!mapped.m_buttonOK->isEnabled());

        CMOXAddFilesDlg unmapped(nullptr, "Main", "Main", "", nullptr);
        for (QCheckBox* box : {unmapped.m_checkGetFiles, unmapped.m_checkCheckOutFiles}) {
            QVERIFY(!box->isChecked());
            QVERIFY(!box->isEnabled());
        }
        const QStringList types = {"Auto Detect", "Text",        "Text (CR/LF)",       "Text (LF)",
                                   "Binary",      "Mac Binary",  "UTF-8 Text",         "UTF-8 Text (CR/LF)",
                                   "UTF-8 Text (LF)", "UTF-16 Text"};
        const QList<int> numbers = {1, 2, 8, 9, 3, 4, 5, 10, 11, 6};
        QCOMPARE(unmapped.m_comboFileType->count(), types.size());
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(unmapped.m_comboFileType->itemText(i), types[i]);
            QCOMPARE(unmapped.m_comboFileType->itemData(i).toInt(), numbers[i]);
        }
        QCOMPARE(unmapped.m_comboFileType->currentText(), QString("Auto Detect"));
        QVERIFY(unmapped.m_checkRestoreIfDeleted->isChecked());
        // An explicit list enables OK and Recursive.
        unmapped.SetAddFilesList({"/tmp/a/"}, {"x.txt"});
        QVERIFY(unmapped.m_buttonOK->isEnabled());
        QVERIFY(unmapped.m_checkRecursive->isEnabled());
        QCOMPARE(unmapped.m_listSpecificFilesToAdd->topLevelItem(0)->text(0), QString("/tmp/a/x.txt"));
        QCOMPARE(unmapped.m_listSpecificFilesToAdd->topLevelItem(0)->text(1), QString("Main/x.txt"));
    }

    // Version 2 is written with twelve segments; versions 1 and 0 are read
    // in their own orders and leave the code review section; 11 or 13
    // segments restore nothing.
    void savedLayouts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expanded");  // changelist, code review, local files, advanced; -1 unchanged
        QTest::newRow("version 2") << "2|600,700|300,200,|x|1|1|0|1|x|0|1|1|0|" << QList<int>{1, 1, 0, 1};
        QTest::newRow("version 1, former section") << "1|600,700|300,200,|x|0|1|1|0|x|0|1|1|0|"
                                                   << QList<int>{0, -1, 1, 1};
        QTest::newRow("version 0") << "0|600,700|300,200,|x|x|3|1|1|0|1|0|1|0|" << QList<int>{1, -1, 1, 0};
        QTest::newRow("11 segments") << "2|600,700|300,200,|x|0|1|0|0|x|0|1|1|" << QList<int>{-1, -1, -1, -1};
        QTest::newRow("13 segments") << "2|600,700|300,200,|x|0|1|0|0|x|0|1|1|0|1|" << QList<int>{-1, -1, -1, -1};
    }
    void savedLayouts() {
        QFETCH(QString, text);
        QFETCH(QList<int>, expanded);
        CMOXAddFilesDlg dialog(nullptr, "Main", "Main", "", nullptr);
        CMOXDialogConfiguration_Parts layout(&dialog);
        // Layouts are restored at the first show, after the sections are polished.
        dialog.ensurePolished();
        const QList<CMOXProgressiveDisclosureControl*> sections = {
            dialog.m_frameChangelist, dialog.m_frameCodeReview, dialog.m_frameHandleLocalFiles,
            dialog.m_frameAdvanced};
        QList<bool> before;
        for (CMOXProgressiveDisclosureControl* section : sections) before << section->IsExpanded();
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text)));
        // -1: left as it was.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sections[i]->IsExpanded(), expanded[i] < 0 ? before[i] : expanded[i] == 1);
        const QString built = ToQString(layout.BuildCurrentConfiguration());
        QVERIFY(built.startsWith("2|"));
        CZQStringList segments;
        CMOXDialogConfiguration::SegmentRegistryString(CZQStringFromQString(built.mid(2)), segments);
        QCOMPARE(segments.GetCount(), 12u);
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
    }

    // A pending changelist's add events fill the list (sorted by local file,
    // as the list keeps itself); other events are left out and Recursive
    // stays as it was.
    void changelistEvents() {
        CMOXChangelistEventList events;
        const char* const names[][3] = {{"/w/z.txt", "Main/a", "z.txt"}, {"/w/b.txt", "Main", "b.txt"}};
        for (const auto& entry : names) {
            auto* add = new CMOXChangelistAddEvent();
            add->m_localFilePath = entry[0];
            add->m_repository = entry[1];
            add->m_name = entry[2];
            events.AddEvent(add);
        }
        auto* remove = new CMOXChangelistRemoveEvent();
        remove->m_repository = "Main";
        remove->m_name = "gone.txt";
        events.AddEvent(remove);
        CMOXAddFilesDlg dialog(nullptr, "Main", "Main", "", nullptr);
        dialog.SetAddFilesList(events);
        QVERIFY(dialog.HasExplicitList());
        QVERIFY(dialog.m_buttonOK->isEnabled());
        QVERIFY(!dialog.m_checkRecursive->isEnabled());
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItemCount(), 2);
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItem(0)->text(0), QString("/w/b.txt"));
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItem(0)->text(1), QString("Main/b.txt"));
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItem(1)->text(1), QString("Main/a/z.txt"));
    }

    // Items carrying their local folder: a repository among them enables
    // Recursive; an item without a folder is left out.
    void fileListItems_data() {
        QTest::addColumn<bool>("withRepository");
        QTest::newRow("files only") << false;
        QTest::newRow("with a repository") << true;
    }
    void fileListItems() {
        QFETCH(bool, withRepository);
        CMOXFileList items;
        auto add = [&items](const char* repository, const char* name, const char* folder, bool isRepository) {
            auto* item = new CMOXFileListObj();
            item->m_repositoryPath = repository;
            item->m_name = name;
            if (folder) item->SetCheckoutWorkDir(folder);
            if (isRepository) item->m_flags = CMOXFileListObj::kFlagRepository;
            items.AddMOXFileListObjToList(item, false, false);
        };
        add("Main", "a.txt", "/w/", false);
        add("Main", "lost.txt", nullptr, false);
        if (withRepository) add("Main", "sub", "/w", true);
        CMOXAddFilesDlg dialog(nullptr, "Main", "Main", "", nullptr);
        dialog.SetAddFilesList(items);
        QCOMPARE(dialog.m_checkRecursive->isEnabled(), withRepository);
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItemCount(), withRepository ? 2 : 1);
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItem(0)->text(0), QString("/w/a.txt"));
        QCOMPARE(dialog.m_listSpecificFilesToAdd->topLevelItem(0)->text(1), QString("Main/a.txt"));
    }

    // Without the mainline's options an explicit list is held to 500 GiB: a
    // file of that size goes, one byte more is asked about.
    void sizeLimit_data() {
        QTest::addColumn<qint64>("extra");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("files");  // of the two, the second within the limit
        QTest::addColumn<int>("oversize");
        QTest::newRow("at the limit") << qint64(0) << int(CVRMessageBox::MBSkip) << 0 << 2 << 0;
        QTest::newRow("one byte over, Skip") << qint64(1) << int(CVRMessageBox::MBSkip) << 1 << 1 << 0;
        QTest::newRow("one byte over, Skip All") << qint64(1) << int(CVRMessageBox::MBSkipAll) << 1 << 1 << 1;
        QTest::newRow("one byte over, Cancel") << qint64(1) << int(CVRMessageBox::MBCancel) << 1 << 0 << 2;
    }
    void sizeLimit() {
        QFETCH(qint64, extra);
        QFETCH(int, answer);
        QFETCH(int, asked);
        QFETCH(int, files);
        QFETCH(int, oversize);
        tmoxtest::TempDir work;
        Sparse(work.file("big.bin"), static_cast<off_t>(CMOXAddFilesDlg::kDefaultMaxFileSize + extra));
        work.write("small.txt", "x\n");
        PromptScript script({answer});
        CMOXAddFilesDlg dialog(nullptr, "Main", "Main", "", nullptr);
        dialog.SetAddFilesList({QString::fromStdString(work.path()), QString::fromStdString(work.path())},
                               {"big.bin", "small.txt"});
        Lists lists;
        lists.Build(dialog, false);
        QCOMPARE(static_cast<int>(script.asked.size()), asked);
        if (asked) {
            QCOMPARE(script.asked[0],
                     std::string("File exceeds the maximum size allowed by your configuration: \nbig.bin."));
            QCOMPARE(script.buttons[0], (std::vector<CVRMessageBox::ButtonId>{
                                            CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}));
        }
        QCOMPARE(static_cast<int>(lists.files.GetCount()), files);
        QCOMPARE(static_cast<int>(dialog.GetOversizeAnswer()), oversize);
    }

    // A walked folder drops the metadata file, "vssver" and subfolders
    // ending "."; every walked folder is a repository, an empty one too,
    // before its files and its files before its subfolders. Before the
    // folder browser is set up (an explicit list) hidden entries and
    // symbolic links are left out, whatever the user's add defaults.
    void folderWalk_data() {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("created");
        QTest::newRow("recursive") << true << QStringList{"Main/t/a.txt", "Main/t/sub/b.txt"}
                                   << QStringList{"Main/t", "Main/t/empty", "Main/t/sub"};
        QTest::newRow("not recursive") << false << QStringList{"Main/t/a.txt"} << QStringList{"Main/t"};
    }
    void folderWalk() {
        QFETCH(bool, recursive);
        QFETCH(QStringList, files);
        QFETCH(QStringList, created);
        OperationSession s({"mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.work.write("t/a.txt", "a\n");
        s.work.write("t/.MyMOXServerInfo", "MOXBranch=Main\n");
        s.work.write("t/VSSVER", "v\n");
        s.work.write("t/sub/b.txt", "b\n");
        s.work.write("t/sub./c.txt", "c\n");
        QDir().mkpath(QString::fromStdString(s.work.file("t/empty")));
        s.work.write("t/.hidden", "h\n");
        QDir().mkpath(QString::fromStdString(s.work.file("t/.hiddenfolder")));
        QVERIFY(::symlink("a.txt", s.work.file("t/link").c_str()) == 0);
        QVERIFY(::symlink("sub", s.work.file("t/linkedfolder").c_str()) == 0);
        CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kAddShowHiddenFiles, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddShowSymLinks, 1);
        s.doc.GetUserOptions().SetDialogDefaults(defaults);
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        Lists lists;
        dialog.AddDirToSelectedList(s.work.file("t").c_str(), "Main", lists.files, lists.repositories, lists.names,
                                    lists.created, lists.folders, recursive);
        QStringList got;
        for (uint32_t i = 1; i <= lists.names.GetCount(); ++i)
            got << ToQString(*lists.repositories.GetStringAt(i)) + "/" + ToQString(*lists.names.GetStringAt(i));
        QCOMPARE(got, files);
        QStringList made;
        for (const std::string& r : Strings(lists.created)) made << QString::fromStdString(r);
        QCOMPARE(made, created);
        QCOMPARE(lists.folders.GetCount(), lists.created.GetCount());
        QCOMPARE(std::string(lists.folders.GetStringAt(1)->GetSafeStringPtr()), s.work.file("t"));
    }

    // The folder pane's selection: a selected file goes as it is into the
    // dialog's repository, a selected folder into a repository of its own
    // with the files in it the pane would show (its files-of-type filter),
    // and it is created whether or not the mainline's options could be read.
    void paneSelection_data() {
        QTest::addColumn<bool>("options");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("a file and a folder") << true << QStringList{"x.txt", "t"} << QString()
                                             << QStringList{"Main/t/a.txt", "Main/t/b.cpp", "Main/x.txt"};
        QTest::newRow("files of a type")
            << true << QStringList{"t"} << QString("*.cpp") << QStringList{"Main/t/b.cpp"};
        QTest::newRow("no mainline options")
            << false << QStringList{"t"} << QString() << QStringList{"Main/t/a.txt", "Main/t/b.cpp"};
    }
    void paneSelection() {
        QFETCH(bool, options);
        QFETCH(QStringList, selected);
        QFETCH(QString, filter);
        QFETCH(QStringList, files);
        OperationSession s(options ? std::vector<std::string>{"mainlineoptions Main"}
                                   : std::vector<std::string>{});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.work.write("x.txt", "x\n");
        s.work.write("t/a.txt", "a\n");
        s.work.write("t/b.cpp", "b\n");
        s.work.write("t/vssver", "v\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.show();
        CMOXDirectoryBrowser* browser = dialog.m_paneDirectoryBrowser;
        browser->Init(&s.doc, s.work.path().c_str());
        if (!filter.isEmpty()) browser->GetDirectoryModel()->setNameFilters({filter});
        // The rows the user clicks, once the pane lists them.
        const auto rowOf = [browser](const QString& name) {
            const QModelIndex root = browser->m_treeviewDirContents->rootIndex();
            for (int row = 0; row < browser->GetProxyModel()->rowCount(root); ++row) {
                const QModelIndex at = browser->GetProxyModel()->index(row, 0, root);
                if (at.data().toString() == name) return at;
            }
            return QModelIndex();
        };
        for (const QString& name : selected) {
            QTRY_VERIFY(rowOf(name).isValid());
            browser->m_treeviewDirContents->selectionModel()->select(
                rowOf(name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QVERIFY(dialog.m_buttonOK->isEnabled());
        QVERIFY(dialog.m_checkRecursive->isEnabled());
        Lists lists;
        lists.Build(dialog, false);
        QStringList got;
        for (uint32_t i = 1; i <= lists.names.GetCount(); ++i)
            got << ToQString(*lists.repositories.GetStringAt(i)) + "/" + ToQString(*lists.names.GetStringAt(i));
        got.sort();
        QCOMPARE(got, files);
        QCOMPARE(Strings(lists.created), std::vector<std::string>{"Main/t"});
        QCOMPARE(std::string(lists.folders.GetStringAt(1)->GetSafeStringPtr()), s.work.file("t"));
    }

    // Opened on the folder browser: tabbing runs from the repository field
    // through the browser's controls to the explicit list's page.
    void theBrowserSitsInTheTabOrder() {
        tmoxtest::TempDir work;
        CMOXClientDoc doc;
        CMOXAddFilesDlg dialog(&doc, "Main", "Main", work.path().c_str(), nullptr);
        QWidget* afterRepository = nullptr;
        QWidget* afterFileTypes = nullptr;
        tmoxqtest::ExecWith(dialog, [&] {
            afterRepository = dialog.m_editRepo->nextInFocusChain();
            afterFileTypes = dialog.m_paneDirectoryBrowser->m_comboFilesOfType->nextInFocusChain();
            dialog.reject();
        });
        QCOMPARE(afterRepository, static_cast<QWidget*>(dialog.m_paneDirectoryBrowser->m_comboFolderSelect));
        QCOMPARE(afterFileTypes, static_cast<QWidget*>(dialog.m_listSpecificFilesToAdd));
    }

    // The already-exists question shows the create-repository icon.
    void theRepositoryExistsQuestionHasItsIcon() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY(g_ppixmapCreateRepo);
        OperationSession s({"repo Main/r1"});
        QVERIFY(s.ok);
        QImage icon;
        uint8_t status = 0;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            if (!tmoxqtest::IsClientBox(modal)) return false;
            icon = modal->windowIcon().pixmap(32).toImage();
            return tmoxqtest::ClickClientBoxButton(modal, QStringLiteral("&Cancel"));
        }});
        // The progress dialog stays hidden while the question is open.
        CZQStringList repositories, folders;
        repositories.AddStringToList("Main/r1");
        folders.AddStringToList(s.work.file("r1").c_str());
        CMOXProgressDlg progress(nullptr, "Add", true);
        progress.setMinimumDuration(1000000);
        progress.SetRange(0, 2);
        const QStringList shown = driver.Run([&] {
            status = CMOXAddFilesDlg::AddRepositoriesToServer(nullptr, &s.doc, "c", "Main", 0xFFFFFFFFu,
                                                              repositories, folders, progress);
        });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(int(status), int(kCmdStatusCancelled));
        QVERIFY(icon == QIcon(*g_ppixmapCreateRepo).pixmap(32).toImage());
    }

    // OK that cannot connect says so and leaves the dialog open; the folder
    // the user browsed to is remembered for the next add all the same.
    void theBrowsedFolderIsRememberedWhenTheConnectFails() {
        tmoxtest::TempDir work;
        work.write("sub/f.txt", "f\n");
        tmoxtest::RefusedPort refused;
        QVERIFY2(refused.port(), refused.error().c_str());
        CMOXClientDoc doc;
        doc.Comms()->SetConnectionParameters("127.0.0.1", refused.port(), CZQString(), "ann", "pw", "tests",
                                             false, false, false);
        // The mainline's rules for comments are known from before.
        tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions&) {});
        CMOXAddFilesDlg dialog(&doc, "Main", "Main", work.path().c_str(), nullptr);
        const QString sub = QString::fromStdString(work.file("sub"));
        bool openAfterOK = false;
        QStringList shown;
        tmoxqtest::ExecWith(
            dialog,
            [&] {
                CMOXDirectoryBrowser* browser = dialog.m_paneDirectoryBrowser;
                browser->SetDirectory(sub);
                const auto rowOf = [browser] {
                    const QModelIndex root = browser->m_treeviewDirContents->rootIndex();
                    for (int row = 0; row < browser->GetProxyModel()->rowCount(root); ++row) {
                        const QModelIndex at = browser->GetProxyModel()->index(row, 0, root);
                        if (at.data().toString() == QStringLiteral("f.txt")) return at;
                    }
                    return QModelIndex();
                };
                QVERIFY(QTest::qWaitFor([&] { return rowOf().isValid(); }, 20000));
                browser->m_treeviewDirContents->selectionModel()->select(
                    rowOf(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                dialog.m_texteditComments->setPlainText("f");
                dialog.m_buttonOK->click();
                openAfterOK = dialog.isVisible();
                dialog.reject();
            },
            {}, &shown);
        QVERIFY(openAfterOK);
        QVERIFY2(!shown.isEmpty(), "no failure shown");
        QCOMPARE(doc.GetBrowsePathMgr().GetPathForBrowse(CMOXBrowsePathMgr::kAddFilesDlg),
                 CMOXBrowsePathMgr::StandardizeDirPath(sub));
    }

    // A custom field value the pane refuses ends the run after the new
    // repositories were made: none of the files is added, the dialog stays
    // open with the user's entries.
    void aRefusedCustomFieldValueStopsBeforeTheFiles() {
        OperationSession s({"mainlineoptions Main", "customfield 12 2 1 CF2 Points min=1 max=5"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.work.write("t/a.txt", "a\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        QVERIFY(dialog.m_paneCustomFields);
        auto* points = qobject_cast<QLineEdit*>(dialog.m_paneCustomFields->GetRowControls().value(0));
        QVERIFY(points);
        points->setText("9");
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"t"});
        dialog.m_texteditComments->setPlainText("tree");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QCOMPARE(shown.size(), 1);
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(1));
        QCOMPARE(s.record.Count(CMOXRequestAddFile::kType), size_t(0));
        QCOMPARE(points->text(), QStringLiteral("9"));
    }

    // Without the mainline's options a folder to walk yields nothing; a
    // listed folder holding another listed row is created, not walked.
    void explicitFolders() {
        tmoxtest::TempDir work;
        work.write("d/inner.txt", "i\n");
        work.write("d/other.txt", "o\n");
        CMOXAddFilesDlg dialog(nullptr, "Main", "Main", "", nullptr);
        const QString base = QString::fromStdString(work.path());
        dialog.SetAddFilesList({base}, {"d"});
        auto* inner = new QTreeWidgetItem(dialog.m_listSpecificFilesToAdd);
        inner->setText(0, base + "/d/inner.txt");
        inner->setText(1, "Main/d/inner.txt");
        Lists lists;
        lists.Build(dialog, true);
        QCOMPARE(Strings(lists.created), std::vector<std::string>{"Main/d"});
        QCOMPARE(Strings(lists.names), std::vector<std::string>{"inner.txt"});
        QCOMPARE(Strings(lists.repositories), std::vector<std::string>{"Main/d"});

        CMOXAddFilesDlg lone(nullptr, "Main", "Main", "", nullptr);
        lone.SetAddFilesList({base}, {"d"});
        Lists none;
        none.Build(lone, true);
        QCOMPARE(none.created.GetCount(), 0u);
        QCOMPARE(none.files.GetCount(), 0u);
    }

    // 101 repositories go 25 to the first request, 100 go 15.
    void repositoryBatches_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("bundles");
        QTest::newRow("100") << 100 << QList<int>{15, 15, 15, 15, 15, 15, 10};
        QTest::newRow("101") << 101 << QList<int>{25, 25, 25, 25, 1};
        QTest::newRow("15") << 15 << QList<int>{15};
    }
    void repositoryBatches() {
        QFETCH(int, count);
        QFETCH(QList<int>, bundles);
        OperationSession s({});
        QVERIFY(s.ok);
        QCOMPARE(CreateRepositories(s, count), uint8_t(0));
        QList<int> got;
        for (int size : RepositoryBundles(s.record.Path())) got << size;
        QCOMPARE(got, bundles);
    }

    // The second of a bundle already exists: from the third on one request
    // each. The devserver went on with the bundle, so the third and fourth
    // exist by then too: Ignore is asked each time, Ignore All once, and
    // Cancel stops at once. The bar moves once per repository, those sent
    // again included once.
    void repositoryExists_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QList<int>>("bundles");
        QTest::newRow("Ignore") << int(CVRMessageBox::MBIgnore) << 0 << 3 << QList<int>{4, 1, 1};
        QTest::newRow("Ignore All") << int(CVRMessageBox::MBIgnoreAll) << 0 << 1 << QList<int>{4, 1, 1};
        QTest::newRow("Cancel") << int(CVRMessageBox::MBCancel) << 76 << 1 << QList<int>{4};
    }
    void repositoryExists() {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, asked);
        QFETCH(QList<int>, bundles);
        OperationSession s({"repo Main/r2"});
        QVERIFY(s.ok);
        PromptScript script({answer, answer, answer});
        int value = -1;
        QCOMPARE(CreateRepositories(s, 4, 1, &value), uint8_t(status));
        QCOMPARE(value, 4);
        QCOMPARE(static_cast<int>(script.asked.size()), asked);
        QCOMPARE(script.buttons[0], (std::vector<CVRMessageBox::ButtonId>{
                                        CVRMessageBox::MBIgnore, CVRMessageBox::MBIgnoreAll, CVRMessageBox::MBCancel}));
        QCOMPARE(script.asked[0], std::string("Unable to add the repository \"Main/r2\"\nbecause a repository with "
                                              "the same name and parent already exists."));
        QList<int> got;
        for (int size : RepositoryBundles(s.record.Path())) got << size;
        QCOMPARE(got, bundles);
    }

    // OK with an explicit folder: its tree is created and added, the copies
    // placed read-only, the new repositories' folders get their metadata
    // files, and a get afterwards finds everything. A repository this
    // computer maps onto a folder outside gets its copy and metadata line
    // there (the user's own mapping), the file added left as it was.
    void addTreeEndToEnd_data() {
        QTest::addColumn<bool>("mappedOutside");
        QTest::newRow("mapped below") << false;
        QTest::newRow("sub mapped outside") << true;
    }
    void addTreeEndToEnd() {
        QFETCH(bool, mappedOutside);
        tmoxtest::TempDir outside;
        std::vector<std::string> lines = {"mainlineoptions Main"};
        if (mappedOutside) lines.push_back("workdir ann Main Main/t/sub " + outside.path());
        OperationSession s(lines);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.work.write("t/a.txt", "a\n");
        s.work.write("t/sub/b.txt", "b\n");
        QDir().mkpath(QString::fromStdString(s.work.file("t/empty")));
        PromptScript script;
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"t"});
        dialog.m_checkRecursive->setChecked(true);
        dialog.m_checkGetFiles->setChecked(true);
        dialog.m_texteditComments->setPlainText("tree");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY2(script.asked.empty(), script.asked.empty() ? "" : script.asked[0].c_str());
        QCOMPARE(s.record.Count(CMOXRequestAddRepository::kType), size_t(3));
        QVERIFY(Exists(s.work.file("t/empty/.MyMOXServerInfo")));
        QVERIFY(Exists(s.work.file("t/.MyMOXServerInfo")));
        QCOMPARE(Exists(s.work.file("t/sub/.MyMOXServerInfo")), !mappedOutside);
        QCOMPARE(Exists(outside.file("b.txt")), mappedOutside);
        QCOMPARE(tmoxtest::TempDir::read(outside.file(".MyMOXServerInfo")).find("\nb.txt;") != std::string::npos,
                 mappedOutside);
        if (mappedOutside) QCOMPARE(tmoxtest::TempDir::read(outside.file("b.txt")), std::string("b\n"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("t/sub/b.txt")), std::string("b\n"));

        // A get of the new tree into a fresh folder finds both files.
        tmoxtest::TempDir fresh;
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = s.GetOptions();
        options.repository = "Main/t";
        options.recursive = true;
        options.localDirectory = fresh.path().c_str();
        QCOMPARE(s.Get(policies, 2, options), uint8_t(0));
        QCOMPARE(tmoxtest::TempDir::read(fresh.file("a.txt")), std::string("a\n"));
        QCOMPARE(tmoxtest::TempDir::read(fresh.file("sub/b.txt")), std::string("b\n"));
    }

    // A successful add with "View pending changelists after add" checked
    // opens the mainline's changelists, selecting the run's changelist
    // (none here).
    void thePendingChangelistsOpenAfterTheAdd() {
        OperationSession s({"mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        QStringList viewed;
        MOXOpeners::Install<CMOXChangelistsViewer>(
            [&](CMOXClientDoc*, QWidget*, const CZQString& mainline, uint32_t selected) {
                viewed << ToQString(mainline) + " " + QString::number(selected, 16);
            });
        s.work.write("a.txt", "a\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"a.txt"});
        dialog.m_texteditComments->setPlainText("one");
        dialog.m_checkShowPendingChangelistsAfter->setChecked(true);
        dialog.accept();
        MOXOpeners::Install<CMOXChangelistsViewer>({});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.record.Count(CMOXRequestAddFile::kType), size_t(1));
        QCOMPARE(viewed, QStringList{"Main ffffffff"});
    }

    // A changelist made for the add takes its tracker attachments once the
    // files are added, and its fix actions are saved to it (none as well).
    void newChangelistAttachments() {
        for (const uint32_t fixes : {1u, 0u}) {
            OperationSession s({"mainlineoptions Main"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            s.work.write("n.txt", "n\n");
            // The changelist the new-changelist dialog makes.
            uint32_t id = kMOXNoChangelist;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "adds", id, "Main")), 0);
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
                CMOXNewChangelistResult made;
                made.accepted = true;
                made.id = id;
                made.attachActions.reset(new CMOXAttachActionList());
                auto* action = new CMOXAttachAction();
                action->m_itemRecordID = 101;
                action->m_changelistAttach = true;
                action->m_mainline = "Main";
                made.attachActions->AddAttachActionToList(action);
                made.fixActions.reset(new CMOXFixDefectActionList());
                for (uint32_t i = 0; i < fixes; ++i) {
                    auto* fix = new CMOXFixDefectAction();
                    fix->m_itemRecordID = 101;
                    made.fixActions->AddFixDefectActionToList(fix);
                }
                return made;
            });
            CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
            dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
            dialog.m_checkCheckInChangelist->setChecked(true);
            dialog.m_comboChangelistName->setCurrentIndex(0);
            dialog.m_texteditComments->setPlainText("new");
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&] { dialog.accept(); });
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const std::vector<std::string> attached = s.record.All(CMOXRequestAttachToBrindelWithEvents::kType);
            QCOMPARE(attached.size(), size_t(1));
            CMOXRequestAttachToBrindelWithEvents request;
            tmoxtest::RequestRecord::ReadHex(attached[0], request);
            QCOMPARE(request.m_attachActions.GetCount(), 1u);
            QCOMPARE(request.m_attachActions.GetAttachAction(1)->m_changelistID, id);
            QCOMPARE(request.m_fixActions.GetCount(), 0u);
            QCOMPARE(s.record.Count(CMOXRequestSaveBrindelEventActions::kType), size_t(1));
            CMOXRequestSaveBrindelEventActions saved;
            const std::vector<std::string> saves = s.record.All(CMOXRequestSaveBrindelEventActions::kType);
            QVERIFY(tmoxtest::RequestRecord::ReadHex(saves[0], saved));
            QCOMPARE(saved.m_fixActions.Get() ? saved.m_fixActions.Get()->GetCount() : 0u, fixes);
        }
    }

    // A changelist box that starts unchecked leaves its combo and "View
    // pending changelists after add" off; the list is fetched all the same,
    // with the remembered changelist current once the user checks the box.
    void anUncheckedChangelistBoxStartsWithItsControlsOff() {
        OperationSession s({"mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        uint32_t other = 0, work = 0;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "other", other, "Main")), 0);
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", work, "Main")), 0);
        CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kChangelistUse, 0);
        defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, 1);
        s.doc.GetUserOptions().SetDialogDefaults(defaults);
        s.doc.GetSettings().rememberLastChangelistID = work;
        s.work.write("n.txt", "n\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
        QVERIFY(!dialog.m_checkCheckInChangelist->isChecked());
        QVERIFY(!dialog.m_comboChangelistName->isEnabled());
        QVERIFY(!dialog.m_checkShowPendingChangelistsAfter->isEnabled());
        QVERIFY(!dialog.m_checkShowPendingChangelistsAfter->isChecked());
        dialog.m_checkCheckInChangelist->setChecked(true);
        QVERIFY(dialog.m_comboChangelistName->isEnabled());
        QVERIFY(dialog.m_checkShowPendingChangelistsAfter->isEnabled());
        QCOMPARE(dialog.m_comboChangelistName->currentText(), QStringLiteral("work"));
        QCOMPARE(dialog.m_comboChangelistName->currentData().toUInt(), work);
    }

    // The state the form offers first is the workflow's default, wherever
    // it stands among the workflow's states (the first, the second, the
    // last of three).
    void theWorkflowsDefaultStateIsCurrent() {
        const struct {
            uint32_t defaultState;
            const char* shown;
        } rows[] = {{1, "New"}, {2, "In Review"}, {3, "Done"}};
        for (const auto& row : rows) {
            OperationSession s({"mainlineoptions Main"});
            QVERIFY(s.ok);
            QVERIFY(s.LogInWithBranches());
            const std::shared_ptr<CMOXWorkflowList> flows = s.doc.ClientCache()->GetWorkflowList(nullptr);
            const CMOXWorkflow* held = flows ? flows->FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID) : nullptr;
            QVERIFY(held);
            std::unique_ptr<CMOXWorkflow> changed(held->Clone());
            changed->SetDefaultStateID(row.defaultState);
            QCOMPARE(int(s.doc.ClientCache()->ChangeWorkflow(changed.get(), false)), 0);
            s.work.write("n.txt", "n\n");
            CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
            dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
            QCOMPARE(dialog.m_comboState->count(), 3);
            QCOMPARE(dialog.m_comboState->currentText(), QString::fromUtf8(row.shown));
        }
    }

    // Labelling (command 9) and setting custom field values (command 68)
    // are commands of the user's security rights: a group that grants them
    // with a repository entry of Main that holds no other permission lets
    // the user label and fill the fields; a group that grants neither, with
    // every permission on Main, lets them do neither.
    void labelAndCustomFieldRightsAreTheUsersCommands() {
        const struct {
            const char* commands;
            const char* mask;
            bool mayLabel;
        } rows[] = {{"9,68", "0x1", true}, {"-", "0xFFFFFFFF", false}};
        for (const auto& row : rows) {
            OperationSession s({"mainlineoptions Main", std::string("group Writers bob ") + row.commands,
                                std::string("grouprepo Writers all Main ") + row.mask});
            QVERIFY(s.ok);
            QVERIFY(s.LogInWithBranches("bob"));
            s.work.write("n.txt", "n\n");
            CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
            dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
            QCOMPARE(dialog.m_checkLabel->isEnabled(), row.mayLabel);
            QVERIFY(dialog.m_paneCustomFields);
            QCOMPARE(dialog.m_paneCustomFields->IsReadOnly(), !row.mayLabel);
        }
    }

    // The workflow state, code review and label groups of the form: the
    // repository's states with the workflow's default current, the user's
    // reviews and the mainline's labels are offered, and what is chosen
    // reaches the server with the added file.
    void optionGroupsReachTheServer() {
        OperationSession s({"mainlineoptions Main", "file Main/a.txt text 1 1000 one\\n", "label REL Main/a.txt 1"});
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CMOXCodeReview made;
        made.m_name = "Parser";
        made.m_authors.AddUInt32(2);  // ann's own review, as the combo lists them
        uint32_t review = 0;
        QCOMPARE(int(s.doc.Comms()->CreateCodeReview("Main", made, review)), 0);
        s.work.write("n.txt", "n\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
        QVERIFY(dialog.m_checkState->isEnabled());
        QVERIFY(!dialog.m_comboState->isEnabled());
        dialog.m_checkState->setChecked(true);
        QVERIFY(dialog.m_comboState->isEnabled());
        const int done = dialog.m_comboState->findText("Done");
        QVERIFY(done >= 0);
        dialog.m_comboState->setCurrentIndex(done);
        const auto* state = static_cast<const CMOXState*>(dialog.m_comboState->currentData().value<void*>());
        QVERIFY(state);
        const uint32_t doneId = state->GetDBRecordID();
        dialog.m_checkAddToCodeReview->setChecked(true);
        QVERIFY(dialog.m_comboCodeReview->isEnabled());
        dialog.m_comboCodeReview->setCurrentIndex(dialog.m_comboCodeReview->findText("Parser"));
        QCOMPARE(dialog.m_comboCodeReview->currentData().toUInt(), review);
        dialog.m_checkLabel->setChecked(true);
        dialog.m_comboLabel->setCurrentIndex(dialog.m_comboLabel->findText("REL"));
        QCOMPARE(dialog.m_comboLabel->currentText(), QStringLiteral("REL"));
        dialog.m_texteditComments->setPlainText("with options");
        CMOXCodeReviewListModel& reviews = s.doc.ClientCache()->Part<CMOXCodeReviewListController>().GetModel();
        const QModelIndex before = reviews.FindModelIndexForCodeReview("Main", review);
        QCOMPARE(before.isValid() ? reviews.rowCount(before) : 0, 0);
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The review in the client's list of reviews holds the added file.
        const QModelIndex after = reviews.FindModelIndexForCodeReview("Main", review);
        QVERIFY(after.isValid());
        QCOMPARE(reviews.rowCount(after), 1);
        QCOMPARE(reviews.index(0, 0, after).data().toString(), QStringLiteral("Main/n.txt"));

        CMOXRequestProperty ask;
        ask.m_location = "Main";
        ask.m_branch = "Main";
        ask.m_itemName = "n.txt";
        CZQRequestResponse* raw = nullptr;
        s.doc.Comms()->GetOrSetProperties(ask, raw);
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply.get());
        QVERIFY(properties && properties->GetFile());
        QCOMPARE(properties->GetFile()->m_stateID, doneId);
        CMOXCodeReview* readReview = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        s.doc.Comms()->GetCodeReview("Main", review, readReview, files);
        std::unique_ptr<CMOXCodeReview> ownedReview(readReview);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        QCOMPARE(files ? files->GetCount() : 0u, 1u);
        CMOXRequestAddFile added;
        const std::vector<std::string> sent = s.record.All(CMOXRequestAddFile::kType);
        QCOMPARE(sent.size(), size_t(1));
        tmoxtest::RequestRecord::ReadHex(sent[0], added);
        QCOMPARE(ToQString(added.m_event.m_label), QStringLiteral("REL"));
    }

    // An add into a state that asks for a signature, the signature not
    // given (cancelled, or refused until the server ends the session):
    // nothing is added, the run of transactions still ends (one end
    // request) and a blank line closes the run in the activity log.
    void aSignatureNotGivenStillEndsTheRun() {
        struct Row {
            const char* name;
            std::vector<const char*> passwords;  // null: Cancel
        };
        const Row rows[] = {
            {"cancelled", {nullptr}},
            {"refused until the session ends", {"bad", "bad", "bad"}},
        };
        for (const Row& row : rows) {
            tmoxqtest::SignatureStates states;
            OperationSession s({"mainlineoptions Main"});
            QVERIFY(s.ok);
            QVERIFY(s.LogInWithBranches());
            s.work.write("n.txt", "n\n");
            s.doc.AddActivityLogLine("before");
            const size_t ends = s.record.Count(CMOXRequestDoneWithMultipleTransactions::kType);
            CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
            dialog.SetAddFilesList({QString::fromStdString(s.work.path())}, {"n.txt"});
            dialog.m_checkState->setChecked(true);
            const int approved = dialog.m_comboState->findText("Approved");
            QVERIFY2(approved >= 0, row.name);
            dialog.m_comboState->setCurrentIndex(approved);
            dialog.m_texteditComments->setPlainText("signed");
            std::deque<tmoxqtest::Step> steps;
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::Sign(password));
            tmoxqtest::Driver driver(steps);
            driver.Run([&] { dialog.accept(); });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(s.record.Count(CMOXRequestAddFile::kType) == 0, row.name);
            QVERIFY2(s.record.Count(CMOXRequestDoneWithMultipleTransactions::kType) == ends + 1, row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
            QVERIFY2(log.size() >= 8 && log.compare(log.size() - 8, 8, "before\n\n") == 0,
                     qPrintable(QString(row.name) + ": " + QString::fromStdString(log)));
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("n.txt")), std::string("n\n"));
        }
    }

    // Three files added in one bundle: before each file's request is made
    // the progress label shows its local path, while nothing is sent yet.
    void progressLabelBeforeEachFile() {
        OperationSession s({"mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) s.work.write(name, std::string(name) + "\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path()), QString::fromStdString(s.work.path()),
                                QString::fromStdString(s.work.path())},
                               {"a.txt", "b.txt", "c.txt"});
        dialog.m_texteditComments->setPlainText("three");
        tmoxqtest::ProgressWatch watch([&s] { return static_cast<int>(s.record.Count(CMOXRequestAddFile::kType)); });
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(s.record.BundleSizes(CMOXRequestAddFile::kType), std::vector<uint32_t>{3});
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            const QString path = QString::fromStdString(s.work.file(name));
            QVERIFY2(watch.CountedAt(path) == 0, qPrintable(path + ": " + watch.labels.join("|")));
        }
    }

    // Auto Detect with the mainline mapping ".txt" to Text: a file with
    // Mac data beside it goes as Text, a plain one as Auto Detect (the
    // server maps it).
    void anAutoDetectMacFileGoesAsItsMappedType() {
        OperationSession s({"mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.ClientCache()->GetServerOptions(nullptr);
        tmoxqtest::CacheMainMainlineOptions(s.doc, [](CMOXMainlineOptions& main) {
            main.GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(kMOXFileTypeText, "*.txt");
        });
        s.work.write("mac.txt", "data fork\n");
        std::string error;
        QVERIFY2(tmoxmac::SetResourceFork(s.work.file("mac.txt"), std::string(64, 'R'), &error), error.c_str());
        s.work.write("plain.txt", "plain\n");
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        dialog.SetAddFilesList({QString::fromStdString(s.work.path()), QString::fromStdString(s.work.path())},
                               {"mac.txt", "plain.txt"});
        QCOMPARE(dialog.m_comboFileType->currentText(), QString("Auto Detect"));
        dialog.m_texteditComments->setPlainText("types");
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::map<std::string, int> sent;
        for (const std::string& hex : s.record.All(CMOXRequestAddFile::kType)) {
            CMOXRequestAddFile added;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, added));
            sent[tmoxtest::Text(added.m_event.m_name)] = added.m_event.m_fileType;
        }
        QCOMPARE(sent, (std::map<std::string, int>{{"mac.txt", kMOXFileTypeText}, {"plain.txt", kMOXFileTypeAutoDetect}}));
    }

    // The custom field editors a user may fill come between the tabs and
    // the comments when tabbing; without the right they are not in that
    // stretch. The fields are drawn on the tab's own background.
    void customFieldsInTheTabOrder() {
        for (const char* user : {"ann", "bob"}) {
            OperationSession s({"customfield 11 1 1 CF1 Ticket", "customfield 12 2 2 CF2 Points",
                                "group G bob 25,27", "grouprepo G all Main 0xFFF",
                                "workdir bob Main Main {work}"});
            QVERIFY(s.ok);
            QVERIFY(s.LogInWithBranches(user));
            CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
            QVERIFY(dialog.m_paneCustomFields);
            // The tab's background shows through the pane and its scroll area.
            QVERIFY(!dialog.m_paneCustomFields->autoFillBackground());
            QVERIFY(dialog.m_paneCustomFields->parentWidget());
            QVERIFY(!dialog.m_paneCustomFields->parentWidget()->autoFillBackground());
            const QList<QWidget*>& editors = dialog.m_paneCustomFields->GetRowControls();
            QCOMPARE(editors.size(), 2);
            // The widgets from the tab widget's bar (which takes its focus) on,
            // up to the comments; and on from there round to the tab widget.
            QWidget* bar = dialog.m_tabwidgetAddOptions->tabBar();
            QStringList chain;
            for (QWidget* at = bar->nextInFocusChain(); at && at != bar && chain.size() < 100;
                 at = at->nextInFocusChain()) {
                chain << (at == dialog.m_texteditComments ? QStringLiteral("comments")
                          : editors.contains(at)          ? QStringLiteral("field")
                                                          : QStringLiteral("other"));
                if (at == dialog.m_texteditComments) break;
            }
            QCOMPARE(chain.isEmpty() ? QString() : chain.last(), QStringLiteral("comments"));
            bool round = false;
            QWidget* at = dialog.m_texteditComments->nextInFocusChain();
            for (int steps = 0; at && !round && at != bar && steps < 200; ++steps, at = at->nextInFocusChain())
                round = at == dialog.m_tabwidgetAddOptions;
            QVERIFY2(round, user);
            if (QByteArray(user) == "ann")
                QCOMPARE(chain, (QStringList{"field", "field", "comments"}));
            else
                QVERIFY2(!chain.contains("field"), qPrintable(chain.join(",")));
        }
    }

    // An explicit list leaves the attach button enabled for an active
    // external plug-in as for the integration, and takes it away only when
    // neither is on.
    void attachAfterAnExplicitList_data() {
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("an external plug-in, the integration off") << true << true;
        QTest::newRow("neither") << false << false;
    }
    void attachAfterAnExplicitList() {
        QFETCH(bool, plugin);
        QFETCH(bool, enabled);
        std::vector<std::string> seed = {"mainlineoptions Main"};
        if (plugin) seed.push_back(std::string("serveroption plugin ") + tmoxqtest::kDevPluginUUID);
        OperationSession s(seed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXAddFilesDlg dialog(&s.doc, "Main", "Main", s.work.path().c_str(), nullptr);
        s.work.write("a.txt", "a\n");
        dialog.SetAddFilesList(QStringList{QString::fromStdString(s.work.path())}, QStringList{"a.txt"});
        QCOMPARE(dialog.m_buttonAttachToDefect->isEnabled(), enabled);
    }

    // The attach button names the issue tracker, never the code in its text.
    void attachButtonNamesTheTracker() {
        CMOXClientDoc doc;
        CMOXAddFilesDlg dialog(&doc, "Main/src", "Main", "/tmp", nullptr);
        QCOMPARE(dialog.m_buttonAttachToDefect->text(), QStringLiteral("Attach to Pelcor ALM..."));
    }

    // A picture of the dialog over a folder with a few entries.
    void picture() {
        tmoxtest::TempDir work;
        work.write("readme.txt", "r\n");
        work.write("src/main.c", "int main(void) { return 0; }\n");
        CMOXAddFilesDlg dialog(nullptr, "Main/src", "Main", work.path().c_str(), nullptr);
        dialog.m_paneDirectoryBrowser->Init(nullptr, work.path().c_str());
        dialog.m_texteditComments->setPlainText("First version of the sources");
        dialog.resize(647, 749);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(tmoxqtest::AfterQueuedWork());
        dialog.m_frameHandleLocalFiles->SetExpanded(true);
        QVERIFY(tmoxqtest::AfterQueuedWork());
        const QString picture = tmoxqtest::TestOutputPath(QStringLiteral("add-files.png"));
        QVERIFY(dialog.grab().save(picture));
        QVERIFY(QFileInfo(picture).size() > 0);
    }
};

TMOX_QTEST_CLASS(CMOXAddFilesDlgTest)
#include "CMOXAddFilesDlg_test.moc"
