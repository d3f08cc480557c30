// The add to shelf dialog end to end through the devserver: dropped files of
// the shelf's branch (modified, new, in a mapped folder without metadata)
// added with the local files untouched by their state; files of another
// branch or mainline refused at exec; the missing working directory of the
// branch and the mainline; a dropped folder filled recursively; the options
// and the remembered layout.
#include "gui/operations/CMOXAddToShelfDlg.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidgetItem>
#include <QLabel>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXShelf.h"
#include "support/ShelvedContents.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ShelveOneFile.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The longest wait for a folder's listing: a bound for a test that would
// otherwise never end, not a time the listing is expected to take.
constexpr int kListingWait = 120000;

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void Edit(const std::string& path, const std::string& text) {
    ::chmod(path.c_str(), 0644);
    Write(path, text);
    struct utimbuf times {
        1600000000, 1600000000
    };
    ::utime(path.c_str(), &times);
}

bool IsWritable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// A folder whose metadata file names the branch and repository and records
// its files as they are now, as version 1.
std::string MetadataFolder(Session& s, const std::string& name, const std::string& branch,
                           const std::string& repository, const std::vector<std::string>& recorded = {}) {
    const std::string folder = s.work.file(name);
    ::mkdir(folder.c_str(), 0755);
    std::string text = "MOXBranch=" + branch + "\nMOXRepository=" + repository +
                       "\nMOXMainlineUUID=\nMOXBranchRepositoryID=4294967295\n";
    for (const std::string& file : recorded) {
        const std::string bytes = tmoxtest::TempDir::read(folder + "/" + file);
        struct stat st;
        ::stat((folder + "/" + file).c_str(), &st);
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        text += file + ";" + std::to_string(crc) + ";1;" + std::to_string(st.st_mtime) + ";|1|1\n";
    }
    Write(folder + "/.MyMOXServerInfo", text);
    return folder;
}

std::unique_ptr<CZQStringList> Paths(const std::vector<std::string>& paths) {
    auto list = std::make_unique<CZQStringList>();
    for (const std::string& path : paths) list->AddStringToList(CZQString::fromUTF8(path.c_str()));
    return list;
}

// A logged-on session on this computer's mapping of Main with the seed's
// files got, and the shelf S holding s.txt of Main.
struct Shelved {
    explicit Shelved(const std::vector<std::string>& lines) : s(lines, true) {
        CMOXLocalFilePolicies policies;
        ok = s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server) &&
             s.Get(policies, static_cast<int>(lines.size()), s.GetOptions()) == 0 &&
             (shelf = tmoxqtest::ShelveOneFile(s.doc, scratch, "s.txt", "shelved\n")) != nullptr;
    }
    tmoxtest::TempDir scratch;
    Session s;
    std::unique_ptr<CMOXShelf> shelf;
    bool ok = false;
};

// The names on the shelf S, sorted and joined by ",".
QString ShelvedNames(Session& s) {
    CMOXShelfList* shelves = nullptr;
    s.doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName("S") : nullptr;
    QStringList names;
    for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i)
        names << ToQString(shelf->m_files.FetchMOXShelfFileAt(i)->GetFullFilePath());
    names.sort();
    return names.join(",");
}

// The rows as "local|server" with a "-" for a disabled row.
QStringList Rows(CMOXAddToShelfDlg& d) {
    QStringList rows;
    for (int i = 0; i < d.m_treewidgetSpecificFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = d.m_treewidgetSpecificFiles->topLevelItem(i);
        rows << (row->isDisabled() ? "-" : "") + QDir(row->text(0)).dirName() + "|" + row->text(1);
    }
    return rows;
}

// exec with act on the dialog once it shows; the texts shown.
QStringList Run(CMOXAddToShelfDlg& dialog, std::function<void(CMOXAddToShelfDlg&)> act, int& result) {
    tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddToShelfDlg>(std::move(act))});
    return driver.Run([&]() { result = dialog.exec(); });
}

}  // namespace

class CMOXAddToShelfDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Dropped a.txt (by its state), a new n.txt and new/deep.txt in a
    // mapped folder without metadata: the edited and new files go onto the
    // shelf of Main, an unchanged a.txt stays off, and the local files keep
    // their bytes and mode.
    void specificFilesOfTheBranch() {
        const struct Row {
            const char* name;
            bool edited;
            bool writable;
        } rows[] = {
            {"edited, writable", true, true},
            {"edited, read-only", true, false},
            {"unchanged, read-only", false, false},
            {"unchanged, writable", false, true},
        };
        for (const Row& row : rows) {
            Shelved f({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY2(f.ok, row.name);
            const std::string a = f.s.work.file("a.txt"), n = f.s.work.file("n.txt");
            const std::string deep = f.s.work.file("new") + "/deep.txt";
            if (row.edited) Edit(a, "my work\n");
            ::chmod(a.c_str(), row.writable ? 0644 : 0444);
            const std::string before = tmoxtest::TempDir::read(a);
            Write(n, "fresh\n");
            ::mkdir(f.s.work.file("new").c_str(), 0755);
            Write(deep, "deep\n");
            const std::unique_ptr<CZQStringList> paths = Paths({a, n, deep});
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, CZQString(), *f.shelf, paths.get());
            QCOMPARE(ToQString(dialog.GetMainline()), QString("Main"));
            QCOMPARE(ToQString(dialog.GetBranch()), QString("Main"));
            QStringList expected = {"n.txt|Main/n.txt", "deep.txt|Main/new/deep.txt"};
            if (row.edited) expected.prepend("a.txt|Main/a.txt");
            QVERIFY2(Rows(dialog) == expected, qPrintable(QString(row.name) + ": " + Rows(dialog).join(" ")));
            QVERIFY2(!dialog.m_checkRecursive->isEnabled(), row.name);
            int result = -1;
            const QStringList shown = Run(
                dialog, [](CMOXAddToShelfDlg& d) { d.m_buttonOK->click(); }, result);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(dialog.WasShelved(), row.name);
            QCOMPARE(ShelvedNames(f.s),
                     QString(row.edited ? "Main/a.txt,Main/n.txt,Main/new/deep.txt,Main/s.txt"
                                        : "Main/n.txt,Main/new/deep.txt,Main/s.txt"));
            QCOMPARE(tmoxtest::ShelvedContents(*f.s.doc.Comms(), "Main", "S", "deep.txt"),
                     std::string("deep\n"));
            QCOMPARE(tmoxtest::TempDir::read(a), before);
            QVERIFY2(IsWritable(a) == row.writable, row.name);
            QCOMPARE(tmoxtest::TempDir::read(n), std::string("fresh\n"));
        }
    }

    // Nothing of the shelf's place: exec shows the reason (or nothing for
    // unchanged files) and returns 0 without showing the dialog.
    void refusedAtExec() {
        const struct Row {
            const char* name;
            const char* branch;  // the dropped file's folder metadata; null: a.txt unchanged
            const char* repository;
            const char* shown;
        } rows[] = {
            {"another branch", "Dev", "Main",
             "Error shelving files: You cannot shelve the files because existing files on the shelf are from "
             "a "
             "different branch."},
            {"another mainline", "Main", "Other",
             "Error shelving files: You cannot shelve the files because they are in a different mainline "
             "branch."},
            {"a mainline that only begins alike", "Main", "Mainly",
             "Error shelving files: You cannot shelve the files because they are in a different mainline "
             "branch."},
            {"unchanged", nullptr, nullptr, nullptr},
        };
        for (const Row& row : rows) {
            Shelved f({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY2(f.ok, row.name);
            std::string dropped = f.s.work.file("a.txt");
            if (row.branch) {
                dropped = MetadataFolder(f.s, "odd", row.branch, row.repository) + "/x.txt";
                Write(dropped, "x\n");
            }
            const std::unique_ptr<CZQStringList> paths = Paths({dropped});
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, paths.get());
            tmoxqtest::Driver driver({});
            int result = -1;
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown == (row.shown ? QStringList{row.shown} : QStringList{}),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 0, row.name);
            QVERIFY2(!dialog.WasShelved(), row.name);
            QCOMPARE(ShelvedNames(f.s), QString("Main/s.txt"));
        }
    }

    // Browse mode: without a readable working directory the branch's (for
    // a shelf with files) or the mainline's (an empty shelf) is reported;
    // with one the dialog starts there.
    void workingDirectoryOfTheShelf() {
        const struct Row {
            const char* name;
            bool emptyShelf;
            bool folderGone;
            const char* shown;
        } rows[] = {
            {"branch folder gone", false, true,
             "Error shelving files: You must have a working directory set in the branch \"Main\" to shelve "
             "files."},
            {"mainline folder gone", true, true,
             "Error shelving files: You must have a working directory set for a branch in the mainline "
             "\"Main\" "
             "to shelve files."},
            {"branch folder there", false, false, nullptr},
            {"mainline folder there", true, false, nullptr},
        };
        for (const Row& row : rows) {
            Shelved f({});
            QVERIFY2(f.ok, row.name);
            const std::string moved = f.s.work.path() + ".away";
            if (row.folderGone) QVERIFY2(::rename(f.s.work.path().c_str(), moved.c_str()) == 0, row.name);
            const CMOXShelf empty;
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", row.emptyShelf ? empty : *f.shelf, nullptr);
            int result = -1;
            const QStringList shown = Run(
                dialog, [](CMOXAddToShelfDlg& d) { d.reject(); }, result);
            if (row.folderGone) ::rename(moved.c_str(), f.s.work.path().c_str());
            QVERIFY2(shown == (row.shown ? QStringList{row.shown} : QStringList{}),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 0, row.name);
            QCOMPARE(ToQString(dialog.GetWorkingDirectory()),
                     row.folderGone ? QString() : QString::fromStdString(f.s.work.path()));
            QCOMPARE(ToQString(dialog.GetBranch()), row.emptyShelf ? QString() : QString("Main"));
        }
    }

    // Browse mode starts in the shelf's working directory, lists the edited
    // a.txt and hides the unchanged b.txt; the selected a.txt goes onto the
    // shelf and the local file keeps its bytes and mode.
    void browseMode() {
        for (const bool writable : {true, false}) {
            Shelved f({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
            QVERIFY(f.ok);
            const std::string a = f.s.work.file("a.txt");
            Edit(a, "my work\n");
            ::chmod(a.c_str(), writable ? 0644 : 0444);
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, nullptr);
            QCOMPARE(dialog.m_stackFiles->currentIndex(), 0);
            QStringList seen;
            int result = -1;
            const QStringList shown = Run(
                dialog,
                [&](CMOXAddToShelfDlg& d) {
                    CMOXDirectoryBrowser* browser = d.m_paneDirectoryBrowser;
                    QAbstractItemModel* proxy = browser->GetProxyModel();
                    // Read after every wait: a plain proxy index dies with the proxy's
                    // mapping when the folder model sorts the listing it gathered.
                    const auto root = [browser]() { return browser->m_treeviewDirContents->rootIndex(); };
                    // The folder model lists on a thread of its own: wait for the
                    // listing, however long a loaded machine takes.
                    QStringList names;
                    const auto listed = [&]() {
                        names.clear();
                        for (int row = 0; row < proxy->rowCount(root()); ++row)
                            names << proxy->index(row, 0, root()).data().toString();
                        return !names.isEmpty();
                    };
                    QTRY_VERIFY_WITH_TIMEOUT(listed(), kListingWait);
                    seen << names.join(",") << ToQString(browser->CurrentDirectory())
                         << d.m_editBranch->text() << d.m_editRepository->text();
                    browser->m_treeviewDirContents->selectionModel()->select(
                        proxy->index(names.indexOf("a.txt"), 0, root()),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    seen << QString::number(d.m_buttonOK->isEnabled());
                    d.m_buttonOK->click();
                },
                result);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(seen,
                     (QStringList{"a.txt", QString::fromStdString(f.s.work.path()), "Main", "Main", "1"}));
            QCOMPARE(result, 1);
            QVERIFY(dialog.WasShelved());
            QCOMPARE(ShelvedNames(f.s), QString("Main/a.txt,Main/s.txt"));
            QCOMPARE(tmoxtest::TempDir::read(a), std::string("my work\n"));
            QCOMPARE(IsWritable(a), writable);
        }
    }

    // A selection in the working directory of Dev is refused at OK with the
    // branch text and the dialog stays open; selecting in Main's then works.
    void browseSelectionOfAnotherBranch() {
        tmoxtest::TempDir dev;
        Shelved f({"file Main/a.txt text 1 1000 one\\n", "branch Dev Main",
                   "workdiron tests ann Dev Main " + dev.path()});
        QVERIFY(f.ok);
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = f.s.GetOptions();
        options.branch = "Dev";
        options.localDirectory = dev.path().c_str();
        QCOMPARE(f.s.Get(policies, 1, options), uint8_t(0));
        Edit(dev.file("a.txt"), "dev work\n");
        Edit(f.s.work.file("a.txt"), "main work\n");
        CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, nullptr);
        const auto select = [](CMOXAddToShelfDlg& d, const std::string& folder) {
            CMOXDirectoryBrowser* browser = d.m_paneDirectoryBrowser;
            browser->SetDirectory(QString::fromStdString(folder));
            QAbstractItemModel* proxy = browser->GetProxyModel();
            // The folder model lists on a thread of its own: wait for a.txt.
            const auto chosen = [&]() {
                const QModelIndex root = browser->m_treeviewDirContents->rootIndex();
                for (int row = 0; row < proxy->rowCount(root); ++row)
                    if (proxy->index(row, 0, root).data().toString() == "a.txt") {
                        browser->m_treeviewDirContents->selectionModel()->select(
                            proxy->index(row, 0, root),
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                        return true;
                    }
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(chosen(), kListingWait);
        };
        QStringList seen;
        int result = -1;
        const QStringList shown = Run(
            dialog,
            [&](CMOXAddToShelfDlg& d) {
                select(d, dev.path());
                d.m_buttonOK->click();
                seen << QString::number(d.isVisible()) << ToQString(d.GetBranch());
                select(d, f.s.work.path());
                d.m_buttonOK->click();
            },
            result);
        QCOMPARE(shown,
                 QStringList{"Error shelving files: You cannot shelve the files because existing files on "
                             "the shelf are from a different branch."});
        QCOMPARE(seen, (QStringList{"1", "Main"}));
        QCOMPARE(result, 1);
        QCOMPARE(ShelvedNames(f.s), QString("Main/a.txt,Main/s.txt"));
        QCOMPARE(tmoxtest::ShelvedContents(*f.s.doc.Comms(), "Main", "S", "a.txt"),
                 std::string("main work\n"));
        QCOMPARE(tmoxtest::TempDir::read(dev.file("a.txt")), std::string("dev work\n"));
    }

    // A dropped working directory: its own modified file at first; Recursive
    // adds the sub-folder's, unchecking greys them out and leaves them off
    // the shelf, checking again enables them without a second walk.
    void recursiveFilling() {
        Shelved f({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/sub/c.txt text 1 1000 see\\n", "file Main/sub/d.txt text 1 1000 dee\\n"});
        QVERIFY(f.ok);
        // The sub-folder got, with a metadata file of its own.
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = f.s.GetOptions();
        options.repository = "Main/sub";
        const std::string sub = f.s.work.file("sub");
        ::mkdir(sub.c_str(), 0755);
        options.localDirectory = sub.c_str();
        QCOMPARE(f.s.Get(policies, 2, options), uint8_t(0));
        MetadataFolder(f.s, "sub", "Main", "Main/sub", {"c.txt", "d.txt"});
        const std::string a = f.s.work.file("a.txt"), c = f.s.work.file("sub") + "/c.txt";
        Edit(a, "my a\n");
        Edit(c, "my c\n");
        const std::unique_ptr<CZQStringList> paths = Paths({f.s.work.path()});
        CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, paths.get());
        QVERIFY(dialog.m_checkRecursive->isEnabled());
        QCOMPARE(Rows(dialog), QStringList{"a.txt|Main/a.txt"});
        const QStringList all = {"a.txt|Main/a.txt", "c.txt|Main/sub/c.txt"};
        QStringList seen;
        int result = -1;
        const QStringList shown = Run(
            dialog,
            [&](CMOXAddToShelfDlg& d) {
                d.m_checkRecursive->click();
                seen << Rows(d).join(" ");
                d.m_checkRecursive->click();
                seen << Rows(d).join(" ");
                d.m_checkRecursive->click();
                seen << Rows(d).join(" ");
                d.m_checkRecursive->click();
                d.m_buttonOK->click();
            },
            result);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(seen, (QStringList{all.join(" "), "a.txt|Main/a.txt -c.txt|Main/sub/c.txt", all.join(" ")}));
        QCOMPARE(result, 1);
        QCOMPARE(ShelvedNames(f.s), QString("Main/a.txt,Main/s.txt"));
        QCOMPARE(tmoxtest::TempDir::read(c), std::string("my c\n"));
    }

    // A dropped file already on the shelf: each answer to the replace
    // question closes the dialog as accepted (Cancel is 76), and the
    // shelved flag the caller reads tells whether a file reached the shelf.
    void shelvedFlagByAnswer() {
        const struct Row {
            const char* answer;
            bool shelved;
            const char* contents;
        } rows[] = {
            {"R&eplace", true, "mine\n"},
            {"&Skip", false, "shelved\n"},
            {"&Cancel", false, "shelved\n"},
        };
        for (const Row& row : rows) {
            Shelved f({});
            QVERIFY2(f.ok, row.answer);
            const std::string mine = f.s.work.file("s.txt");
            Write(mine, "mine\n");
            const std::unique_ptr<CZQStringList> paths = Paths({mine});
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, CZQString(), *f.shelf, paths.get());
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXAddToShelfDlg>([](CMOXAddToShelfDlg& d) { d.m_buttonOK->click(); }),
                 tmoxqtest::Answer(row.answer)});
            int result = -1;
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown.size() == 1 && shown[0].startsWith("The following file is already in the shelf:"),
                     qPrintable(QString(row.answer) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.answer);
            QVERIFY2(dialog.WasShelved() == row.shelved, row.answer);
            QCOMPARE(tmoxtest::ShelvedContents(*f.s.doc.Comms(), "Main", "S", "s.txt"),
                     std::string(row.contents));
            QCOMPARE(tmoxtest::TempDir::read(mine), std::string("mine\n"));
        }
    }

    // The form's controls carry their object names.
    void controlsByName() {
        const CMOXShelf shelf;
        CMOXAddToShelfDlg dialog(nullptr, nullptr, "Main", shelf, nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("AddToShelf"));
        for (const char* name : {"m_groupFileSelection", "m_stackFiles", "m_labelBranch", "m_editBranch",
                                 "m_labelRepository", "m_editRepository", "m_paneDirectoryBrowser",
                                 "m_treewidgetSpecificFiles", "m_frameHandleLocal", "m_labelHandleLocalFiles",
                                 "m_comboHandleLocalFiles", "m_checkMakeWritable", "m_checkRecursive", "m_buttonOK",
                                 "m_buttonCancel"})
            QVERIFY2(dialog.findChild<QWidget*>(QString::fromUtf8(name)), name);
        QCOMPARE(dialog.findChild<QLabel*>("m_labelHandleLocalFiles")->buddy(), dialog.m_comboHandleLocalFiles);
    }

    // Without a document the form stays bare: nothing listed, OK disabled.
    void withoutDocument() {
        tmoxtest::TempDir work;
        const std::string file = work.write("a.txt", "a\n");
        const std::unique_ptr<CZQStringList> paths = Paths({file});
        const CMOXShelf shelf;
        CMOXAddToShelfDlg dialog(nullptr, nullptr, "Main", shelf, paths.get());
        QCOMPARE(dialog.m_treewidgetSpecificFiles->topLevelItemCount(), 0);
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        QCOMPARE(ToQString(dialog.GetBranch()), QString());
    }

    // "Leave local file" disables Make files writable; only version 0 with
    // seven segments restores the section.
    void optionsAndLayout() {
        Shelved f({});
        QVERIFY(f.ok);
        const std::unique_ptr<CZQStringList> paths = Paths({f.s.work.path()});
        CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, paths.get());
        QCOMPARE(ToQString(dialog.GetF1HelpAlias()), QString("AddToShelf"));
        QCOMPARE(dialog.m_comboHandleLocalFiles->currentText(), QString("Leave local file"));
        QVERIFY(!dialog.m_checkMakeWritable->isEnabled());
        dialog.m_comboHandleLocalFiles->setCurrentIndex(1);
        QVERIFY(dialog.m_checkMakeWritable->isEnabled());
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        CMOXDialogConfiguration_Parts layout(&dialog);
        const struct Row {
            const char* text;
            bool expanded;
        } rows[] = {
            {"0|600,480|1|0,200;|0|1|0|0|", true},    {"0|600,480|0|0,200;|0|1|0|0|", false},
            {"1|600,480|1|0,200;|0|1|0|0|", false},   {"0|600,480|1|0,200;|0|1|0|", false},
            {"0|600,480|1|0,200;|0|1|0|0|1|", false}, {"", false},
        };
        for (const Row& row : rows) {
            dialog.m_frameHandleLocal->SetExpanded(false);
            layout.RestoreConfigurationFromRegistryString(row.text);
            QVERIFY2(dialog.m_frameHandleLocal->IsExpanded() == row.expanded, row.text);
        }
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).startsWith("0|"));
    }

    // Pictures of the dialog for review: browsing the working directory,
    // and two dropped files.
    void screenshot() {
        Shelved f({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
        QVERIFY(f.ok);
        Edit(f.s.work.file("a.txt"), "my work\n");
        Write(f.s.work.file("n.txt"), "fresh\n");
        const std::unique_ptr<CZQStringList> paths = Paths({f.s.work.file("a.txt"), f.s.work.file("n.txt")});
        const struct Row {
            const CZQStringList* paths;
            const char* file;
        } rows[] = {{nullptr, "AddToShelf.png"}, {paths.get(), "AddToShelfFiles.png"}};
        for (const Row& row : rows) {
            CMOXAddToShelfDlg dialog(nullptr, &f.s.doc, "Main", *f.shelf, row.paths);
            dialog.show();
            dialog.m_frameHandleLocal->SetExpanded(true);
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const char* out = std::getenv("TMOX_SCREENSHOT_DIR");
            if (out) QVERIFY(dialog.grab().save(QString(out) + "/" + row.file));
            dialog.hide();
        }
    }
};

TMOX_QTEST_CLASS(CMOXAddToShelfDlgTest)
#include "CMOXAddToShelfDlg_test.moc"
