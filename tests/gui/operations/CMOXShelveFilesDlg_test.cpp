// The shelve files dialog end to end through the devserver: a list of files
// (modified and new ones stay, unchanged ones are dropped) into a new and an
// existing shelf, one file sent alone, the repository form, nothing to
// shelve, a refused file, a shelf name in use; the local files untouched by
// shelving, by their state; the remembered layout.
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXShelf.h"
#include "support/ShelvedContents.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void Touch(const std::string& path, time_t when) {
    struct utimbuf times {
        when, when
    };
    ::utime(path.c_str(), &times);
}

bool IsWritable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// Main's branch record.
struct MainBranch : CMOXBranch {
    MainBranch() {
        SetDBRecordID(0);
        m_name = "Main";
        m_rootRepositoryPath = "Main";
    }
};

// The session's files got into the working directory: a.txt and b.txt.
bool GetAll(Session& s) {
    CMOXLocalFilePolicies policies;
    return s.Get(policies, 2, s.GetOptions()) == 0;
}

// Main's listing as the source view hands it over: the repository (with its
// working directory) before its files.
std::unique_ptr<CMOXFileList> Listing(Session& s) {
    CMOXFileList* raw = nullptr;
    s.doc.Comms()->GetFileList(CMOXFileListQuery("Main", "Main").FifthFlag(), raw);
    std::unique_ptr<CMOXFileList> list(raw ? raw : new CMOXFileList());
    std::unique_ptr<CMOXFileListObj> repository = tmoxqtest::RepositoryItem("Main", s.work.path());
    list->AddMOXFileListObjToList(repository.release(), true, false);
    return list;
}

// A local file the server does not know, in the working directory.
CMOXFileListObj* NewFile(Session& s, const std::string& name) {
    CMOXFileListObj* item = tmoxqtest::FileItem(name, 1);
    item->SetCheckoutWorkDir(CZQString::fromUTF8(s.work.path().c_str()));
    return item;
}

// The names shelved in the shelf of that name, joined by ",".
QString ShelvedNames(Session& s, const char* shelfName) {
    CMOXShelfList* shelves = nullptr;
    s.doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    QStringList names;
    for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i)
        names << ToQString(shelf->m_files.FetchMOXShelfFileAt(i)->m_fileName);
    names.sort();
    return names.join(",");
}

bool MakeShelf(Session& s, const char* name) {
    CMOXShelf shelf;
    shelf.m_name = name;
    CZQString error;
    return s.doc.Comms()->AddEditShelf("Main", &shelf, error) == 0;
}

// Runs the dialog with act on it once it shows; the texts shown.
QStringList RunDialog(CMOXShelveFilesDlg& dialog, std::function<void(CMOXShelveFilesDlg&)> act, int& result,
                      std::deque<tmoxqtest::Step> more = {}) {
    std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CMOXShelveFilesDlg>(std::move(act))};
    steps.insert(steps.end(), more.begin(), more.end());
    tmoxqtest::Driver driver(std::move(steps));
    return driver.Run([&]() { result = dialog.exec(); });
}

void ChooseShelf(CMOXShelveFilesDlg& d, const char* name) {
    d.m_comboShelf->setCurrentIndex(d.m_comboShelf->findText(name));
}

}  // namespace

class CMOXShelveFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A selection of an edited a.txt (by its state), an unchanged b.txt and a
    // new n.txt, into a new or an existing shelf with "Leave local file":
    // a.txt and n.txt go in, b.txt stays out, and the local files keep their
    // bytes and their mode.
    void listIntoNewAndExistingShelf() {
        const struct Row {
            const char* name;
            const char* shelf;  // null: "<New shelf>" named "Fresh"
            bool writable;
        } rows[] = {
            {"new shelf, edited writable", nullptr, true},
            {"new shelf, edited read-only", nullptr, false},
            {"existing shelf, edited writable", "Old", true},
            {"existing shelf, edited read-only", "Old", false},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
            QVERIFY2(s.ok && GetAll(s), row.name);
            QVERIFY2(MakeShelf(s, "Old"), row.name);
            const std::string a = s.work.file("a.txt"), b = s.work.file("b.txt");
            ::chmod(a.c_str(), 0644);
            Write(a, "my work\n");
            Touch(a, 1600000000);
            ::chmod(a.c_str(), row.writable ? 0644 : 0444);
            Write(s.work.file("n.txt"), "fresh\n");
            std::unique_ptr<CMOXFileList> list = Listing(s);
            list->AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
            const MainBranch branch;
            const size_t bundlesBefore = s.record.Count(CMOXRequestBundledRequests::kType);
            CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, false, list.get(), true, nullptr);
            int result = -1;
            const QStringList shown = RunDialog(
                dialog,
                [&](CMOXShelveFilesDlg& d) {
                    if (row.shelf)
                        ChooseShelf(d, row.shelf);
                    else
                        d.m_paneShelfDetails->m_editName->setText("Fresh");
                    d.m_comboHandleLocalFiles->setCurrentIndex(2);
                    d.m_buttonOK->click();
                },
                result);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(dialog.m_bShelfChanged, row.name);
            QCOMPARE(ShelvedNames(s, row.shelf ? row.shelf : "Fresh"), QString("a.txt,n.txt"));
            QCOMPARE(tmoxtest::TempDir::read(a), std::string("my work\n"));
            QCOMPARE(IsWritable(a), row.writable);
            QCOMPARE(tmoxtest::TempDir::read(b), std::string("bee\n"));
            QVERIFY2(!IsWritable(b), row.name);
            // Two files travel in one bundle.
            QCOMPARE(s.record.Count(CMOXRequestBundledRequests::kType), bundlesBefore + 1);
            QCOMPARE(s.record.Count(CMOXRequestShelveFile::kType), size_t(2));
        }
    }

    // One file goes alone; "Get original version" puts the original back.
    void oneFileAloneAndOriginalBack() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        const std::string n = s.work.file("n.txt");
        Write(n, "new one\n");
        CMOXFileList list;
        list.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, false, nullptr);
        QVERIFY(dialog.m_checkViewShelvesAfter->isHidden());
        QVERIFY(dialog.m_checkRecursive->isHidden());
        QCOMPARE(dialog.m_editFiles->text(), QString("Main/n.txt"));
        int result = -1;
        const QStringList shown = RunDialog(
            dialog,
            [](CMOXShelveFilesDlg& d) {
                d.m_paneShelfDetails->m_editName->setText("One");
                d.m_buttonOK->click();
            },
            result);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, 1);
        QCOMPARE(ShelvedNames(s, "One"), QString("n.txt"));
        QCOMPARE(s.record.Count(CMOXRequestBundledRequests::kType), size_t(0));
        QCOMPARE(s.record.Count(CMOXRequestShelveFile::kType), size_t(1));
        QCOMPARE(tmoxtest::TempDir::read(n), std::string("new one\n"));
    }

    // Through the dialog the bundles close at their 31st request: 31 files
    // travel in one bundle, 32 in two.
    void bundlesOfThirtyOne() {
        const struct Row {
            int files;
            std::vector<uint32_t> bundles;
        } rows[] = {{31, {31}}, {32, {31, 1}}};
        for (const Row& row : rows) {
            Session s({});
            QVERIFY(s.ok && MakeShelf(s, "Many"));
            CMOXFileList list;
            for (int i = 0; i < row.files; ++i) {
                const std::string name = "f" + std::to_string(i) + ".txt";
                Write(s.work.file(name), name);
                list.AddMOXFileListObjToList(NewFile(s, name), true, false);
            }
            bool changed = false;
            uint8_t status = 255;
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&]() {
                status = CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Many", "Main",
                                                             "Main", &list, false, false, false, changed);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(status, uint8_t(0));
            QVERIFY(changed);
            QVERIFY(s.record.BundleSizes(CMOXRequestShelveFile::kType) == row.bundles);
        }
    }

    // A bundle whose reply leaves its last member unanswered: the run fails
    // and one box names the file that got no answer, and only that one.
    void unansweredFilesAreNamed() {
        Session s({}, false, {"--fault", "short-bundle"});
        QVERIFY(s.ok && MakeShelf(s, "Short"));
        CMOXFileList list;
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            Write(s.work.file(name), name);
            list.AddMOXFileListObjToList(NewFile(s, name), true, false);
        }
        bool changed = false;
        uint8_t status = 0;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&]() {
            status = CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Short", "Main", "Main", &list,
                                                         false, false, false, changed);
        });
        QVERIFY(status != 0);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error shelving files: The server's answer left out some of the files sent."),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains("c.txt") && !shown[0].contains("a.txt") && !shown[0].contains("b.txt"),
                 qPrintable(shown[0]));
    }

    // A missing file: the question offers Cancel unless it is the list's
    // last; Skip goes on with the others, Cancel ends the run. The progress
    // dialog's Cancel pressed meanwhile stops the run there, with the status
    // it had. A list of one entry puts the progress bar on the bytes of its
    // one transfer from the start, before anything travels; a longer list
    // counts files.
    void missingFile() {
        const struct Row {
            const char* name;
            bool missingLast;
            bool alone;
            const char* answer;
            bool progressCancelled;
            int buttons;
            uint8_t status;
            const char* shelved;
        } rows[] = {
            {"missing last, skip", true, false, "&Skip", false, 1, 0, "here.txt"},
            {"missing first, skip", false, false, "&Skip", false, 2, 0, "here.txt"},
            {"missing first, cancel", false, false, "&Cancel", false, 2, 76, ""},
            {"missing first, skip after the progress dialog's Cancel", false, false, "&Skip", true, 2, 0, ""},
            {"missing alone, skip", true, true, "&Skip", false, 1, 0, ""},
        };
        for (const Row& row : rows) {
            Session s({});
            QVERIFY(s.ok && MakeShelf(s, "Old"));
            Write(s.work.file("here.txt"), "here\n");
            CMOXFileList list;  // kept in the order given
            if (!row.alone)
                list.AddMOXFileListObjToList(NewFile(s, row.missingLast ? "here.txt" : "gone.txt"), false, false);
            list.AddMOXFileListObjToList(NewFile(s, row.missingLast ? "gone.txt" : "here.txt"), false, false);
            int buttons = 0;
            bool followsBytes = false, chosen = false;
            const QString answer = row.answer;
            const bool cancel = row.progressCancelled;
            tmoxqtest::Driver driver({[&buttons, &followsBytes, &chosen, answer, cancel](QWidget* modal) {
                auto* box = qobject_cast<CVRMessageBox*>(modal);
                if (!box) return false;
                buttons = box->GetNumButtons();
                if (auto* progress = dynamic_cast<CVRProgressDlg*>(box->parentWidget())) {
                    followsBytes = progress->m_showByteCounts;
                    chosen = progress->m_byteCountChoiceMade;
                    if (cancel) progress->cancel();
                }
                return tmoxqtest::Answer(answer)(modal);
            }});
            bool changed = false;
            uint8_t status = 255;
            const QStringList shown = driver.Run([&]() {
                status = CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Old", "Main",
                                                             "Main", &list, false, false, false, changed);
            });
            const QString missing = QString::fromStdString(s.work.file("gone.txt"));
            // The box wraps the text itself.
            const QString expected = "File [" + missing + "] not found or is locked by another application.";
            QVERIFY2(shown.join("|").remove('\n') == expected,
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(buttons == row.buttons, row.name);
            QVERIFY2(followsBytes == row.alone && chosen == row.alone, row.name);
            QVERIFY2(status == row.status, row.name);
            QCOMPARE(ShelvedNames(s, "Old"), QString(row.shelved));
        }
    }

    // A file already in the shelf: the question of a single file, and what
    // each answer leaves in the shelf.
    void replaceQuestion() {
        const struct Row {
            const char* answer;
            const char* shelved;
            int result;
        } rows[] = {
            {"R&eplace", "second\n", 1},
            {"&Skip", "first\n", 1},
            {"&Cancel", "first\n", 1},
        };
        for (const Row& row : rows) {
            Session s({});
            QVERIFY(s.ok && MakeShelf(s, "Old"));
            const std::string n = s.work.file("n.txt");
            Write(n, "first\n");
            CMOXFileList list;
            list.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
            bool changed = false;
            tmoxqtest::Driver first({});
            first.Run([&]() {
                CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Old", "Main", "Main",
                                                    &list, false, false, false, changed);
            });
            QVERIFY(changed);
            Write(n, "second\n");
            const MainBranch branch;
            CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
            int result = -1;
            const QStringList shown = RunDialog(dialog,
                                                [](CMOXShelveFilesDlg& d) {
                                                    ChooseShelf(d, "Old");
                                                    d.m_buttonOK->click();
                                                },
                                                result, {tmoxqtest::Answer(row.answer)});
            // The box wraps the text itself.
            QCOMPARE(
                shown.join("").remove('\n'),
                QString("The following file is already in the shelf:Main/n.txtDo you want to replace it with "
                        "the file from the local working directory?"));
            QVERIFY2(result == row.result, row.answer);
            QCOMPARE(tmoxtest::ShelvedContents(*s.doc.Comms(), "Main", "Old", "n.txt"),
                     std::string(row.shelved));
        }
    }

    // The bar advances with each reply examined, files already in the shelf
    // answered "Re&place All" among them: when the entry after a bundle of
    // 31 (30 of them in the shelf) comes up, the bar stands at 31 (it
    // starts at 0), before the replacing copies go out.
    void theBarCountsRepliesAnsweredReplace() {
        Session s({});
        QVERIFY(s.ok && MakeShelf(s, "Old"));
        CMOXFileList first, list;
        for (int i = 0; i < 32; ++i) {
            const std::string name = (i < 10 ? "f0" : "f") + std::to_string(i) + ".txt";
            Write(s.work.file(name), name);
            if (i < 30) first.AddMOXFileListObjToList(NewFile(s, name), true, false);
            list.AddMOXFileListObjToList(NewFile(s, name), true, false);
        }
        bool changed = false;
        tmoxqtest::Driver({}).Run([&]() {
            CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Old", "Main", "Main", &first, false,
                                                false, false, changed);
        });
        QVERIFY(changed);
        const QString last = QString::fromStdString(s.work.file("f31.txt"));
        int atLast = -1;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&]() {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = dynamic_cast<CVRProgressDlg*>(widget);
                if (progress && progress->isVisible() && atLast < 0 && progress->labelText() == last)
                    atLast = progress->value();
            }
        });
        sampler.start(0);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
        int result = -1;
        const QStringList shown = RunDialog(dialog,
                                            [](CMOXShelveFilesDlg& d) {
                                                ChooseShelf(d, "Old");
                                                d.m_buttonOK->click();
                                            },
                                            result, {tmoxqtest::Answer("Re&place All")});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(result, 1);
        QCOMPARE(atLast, 31);
        QCOMPARE(ShelvedNames(s, "Old").count(','), 31);
    }

    // The server out of reach at OK: the box says so, once for the outage,
    // and the dialog stays open for another try.
    void aServerOutOfReachIsTold() {
        CMOXServerOutage& outage = CMOXServerOutage::Instance();
        outage.End();
        Session s({});
        QVERIFY(s.ok && MakeShelf(s, "Old"));
        Write(s.work.file("n.txt"), "new\n");
        CMOXFileList list;
        list.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
        s.server.Stop();
        QStringList open;
        int result = -1;
        const QStringList shown = RunDialog(
            dialog,
            [&](CMOXShelveFilesDlg& d) {
                ChooseShelf(d, "Old");
                d.m_buttonOK->click();
                open << QString::number(d.isVisible());
                d.m_buttonOK->click();
                open << QString::number(d.isVisible());
                d.reject();
            },
            result);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error shelving files: "), qPrintable(shown[0]));
        QCOMPARE(open, (QStringList{"1", "1"}));
        QVERIFY(outage.IsHeld());
        outage.End();
    }

    // The repository form lists the files at OK; with nothing modified it
    // says so and closes.
    void repositoryForm() {
        const struct Row {
            const char* name;
            bool edit;
            QStringList shown;
            int result;
            const char* shelved;
        } rows[] = {
            {"a modified file", true, {}, 1, "a.txt"},
            {"nothing modified", false, {"There are no files to shelve."}, 0, ""},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
            QVERIFY2(s.ok && GetAll(s), row.name);
            if (row.edit) {
                const std::string a = s.work.file("a.txt");
                ::chmod(a.c_str(), 0644);
                Write(a, "my work\n");
                Touch(a, 1600000000);
            }
            std::unique_ptr<CMOXFileListObj> repository = tmoxqtest::RepositoryItem("Main", s.work.path());
            repository->m_recordID = 1;
            const MainBranch branch;
            CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, repository.get(), true, nullptr);
            QCOMPARE(dialog.m_editFiles->text(), QString("Main"));
            QVERIFY2(!dialog.m_checkRecursive->isHidden(), row.name);
            int result = -1;
            const QStringList shown = RunDialog(
                dialog,
                [](CMOXShelveFilesDlg& d) {
                    d.m_paneShelfDetails->m_editName->setText("Repo");
                    d.m_buttonOK->click();
                },
                result);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == row.result, row.name);
            QCOMPARE(ShelvedNames(s, "Repo"), QString(row.shelved));
        }
    }

    // A folder the server does not know, Recursive on: its files go in,
    // a link to a file elsewhere as well; a link up to the folder's parent
    // is not walked, so the walk ends with those two files.
    void folderMissingOnServerTakesLinkedFiles() {
        Session s({"file Main/z.txt text 1 1000 zed\\n"});
        QVERIFY(s.ok);
        const std::string folder = s.work.file("proj");
        tmoxtest::TempDir elsewhere;
        Write(elsewhere.file("target.txt"), "linked\n");
        QVERIFY(::mkdir(folder.c_str(), 0755) == 0);
        Write(folder + "/a.txt", "one\n");
        QVERIFY(::symlink(elsewhere.file("target.txt").c_str(), (folder + "/b.txt").c_str()) == 0);
        QVERIFY(::symlink(s.work.path().c_str(), (folder + "/up").c_str()) == 0);
        std::unique_ptr<CMOXFileListObj> repository = tmoxqtest::RepositoryItem("Main", folder);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, repository.get(), true, nullptr);
        int result = -1;
        const QStringList shown = RunDialog(
            dialog,
            [](CMOXShelveFilesDlg& d) {
                d.m_checkRecursive->setChecked(true);
                d.m_paneShelfDetails->m_editName->setText("Linked");
                d.m_buttonOK->click();
            },
            result);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, 1);
        QCOMPARE(ShelvedNames(s, "Linked"), QString("a.txt,b.txt"));
    }

    // A listing the server refuses at OK leaves nothing to shelve: "There
    // are no files to shelve." and the dialog closes; nothing is made on the
    // server.
    void refusedListingLeavesNothingToShelve() {
        Session s({"file Main/a.txt text 1 1000 one\\n"}, false, {"--fault", "error-type=1557"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileListObj> repository = tmoxqtest::RepositoryItem("Main", s.work.path());
        repository->m_recordID = 1;
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, repository.get(), true, nullptr);
        int result = -1;
        bool open = false;
        const QStringList shown = RunDialog(
            dialog,
            [&](CMOXShelveFilesDlg& d) {
                d.m_paneShelfDetails->m_editName->setText("Repo");
                d.m_buttonOK->click();
                open = d.isVisible();
                d.reject();
            },
            result);
        QCOMPARE(shown, QStringList{"There are no files to shelve."});
        QVERIFY(!open);
        QCOMPARE(result, 0);
        QVERIFY(!dialog.m_bShelfChanged);
        CMOXShelfList* shelves = nullptr;
        s.doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
        std::unique_ptr<CMOXShelfList> owned(shelves);
        QVERIFY(shelves && shelves->GetCount() == 0);
    }

    // Nothing to shelve: the dialog does not show.
    void nothingShelvable() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok && GetAll(s));
        std::unique_ptr<CMOXFileList> list = Listing(s);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, false, list.get(), true, nullptr);
        tmoxqtest::Driver driver({});
        int result = -1;
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QCOMPARE(shown, QStringList{"None of the selected files are valid for shelving."});
        QCOMPARE(result, 0);
        QVERIFY(!dialog.m_bShelfChanged);
    }

    // Failures keep the dialog open: a shelf name in use, and a refused file.
    void failuresKeepTheDialogOpen() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok && MakeShelf(s, "Taken"));
        Write(s.work.file("n.txt"), "new\n");
        CMOXFileList list;
        CMOXFileListObj* gone = NewFile(s, "n.txt");
        gone->m_repositoryPath = "Gone";
        list.AddMOXFileListObjToList(gone, true, false);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
        QStringList seen;
        int result = -1;
        const QStringList shown = RunDialog(
            dialog,
            [&](CMOXShelveFilesDlg& d) {
                d.m_paneShelfDetails->m_editName->setText("Taken");
                d.m_buttonOK->click();
                seen << QString::number(d.isVisible());
                d.m_paneShelfDetails->m_editName->setText("Other");
                d.m_buttonOK->click();
                seen << QString::number(d.isVisible());
                d.reject();
            },
            result);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("Error creating shelf: A shelf named Taken already exists."),
                 qPrintable(shown[0]));
        QCOMPARE(shown[1], QString("Error shelving files: Repository not found: Gone"));
        QCOMPARE(seen, (QStringList{"1", "1"}));
        QCOMPARE(result, 0);
        QVERIFY(dialog.m_bShelfChanged);  // "Other" was made
    }

    // A file already in the shelf answered "R&eplace" beside a file the
    // server refuses, in either order: the refusal is told, the replacing
    // copy goes in at the finish, and the run ends with the replacement's
    // answer, so the dialog closes.
    void aReplacementAfterARefusalEndsTheRun() {
        const QString question = QStringLiteral(
            "The following file is already in the shelf:Main/n.txtDo you want to replace it with the file from the "
            "local working directory?");
        const QString refusal = QStringLiteral("Error shelving files: Repository not found: Gone");
        const struct {
            const char* name;
            bool refusedFirst;
            QStringList shown;
        } rows[] = {
            {"replaced, then refused", false, {question, refusal}},
            {"refused, then replaced", true, {refusal, question}},
        };
        for (const auto& row : rows) {
            Session s({});
            QVERIFY(s.ok && MakeShelf(s, "Old"));
            const std::string n = s.work.file("n.txt");
            Write(n, "first\n");
            Write(s.work.file("g.txt"), "gone\n");
            CMOXFileList first;
            first.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
            bool changed = false;
            tmoxqtest::Driver({}).Run([&]() {
                CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &s.doc, 0xFFFFFFFFu, "Old", "Main", "Main", &first,
                                                    false, false, false, changed);
            });
            QVERIFY(changed);
            Write(n, "second\n");
            CMOXFileList list;  // kept in the order given
            CMOXFileListObj* gone = NewFile(s, "g.txt");
            gone->m_repositoryPath = "Gone";
            if (row.refusedFirst) list.AddMOXFileListObjToList(gone, false, false);
            list.AddMOXFileListObjToList(NewFile(s, "n.txt"), false, false);
            if (!row.refusedFirst) list.AddMOXFileListObjToList(gone, false, false);
            const MainBranch branch;
            CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
            int result = -1;
            QStringList shown = RunDialog(dialog,
                                          [](CMOXShelveFilesDlg& d) {
                                              ChooseShelf(d, "Old");
                                              d.m_buttonOK->click();
                                          },
                                          result, {tmoxqtest::Answer("R&eplace")});
            for (QString& text : shown) text.remove('\n');
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == QDialog::Accepted, row.name);
            QCOMPARE(tmoxtest::ShelvedContents(*s.doc.Comms(), "Main", "Old", "n.txt"), std::string("second\n"));
            QCOMPARE(ShelvedNames(s, "Old"), QString("n.txt"));
        }
    }

    // "Leave local file" disables Make files writable; the layout string
    // keeps size, section and columns, and a wrong one restores nothing.
    void optionsAndLayout() {
        Session s({});
        QVERIFY(s.ok);
        CMOXFileList list;
        list.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
        QCOMPARE(dialog.m_comboHandleLocalFiles->currentText(), QString("Leave local file"));
        QVERIFY(!dialog.m_checkMakeWritable->isEnabled());
        dialog.m_comboHandleLocalFiles->setCurrentIndex(0);
        QVERIFY(dialog.m_checkMakeWritable->isEnabled());
        CZQString name;
        QVERIFY(!dialog.ViewShelfOptionChecked(name));
        QVERIFY(ToQString(name).contains(" - "));
        CMOXDialogConfiguration_Parts layout(&dialog);
        const struct Row {
            const char* text;
            bool expanded;
        } rows[] = {
            {"1|600,480|1|0,200;1,80;|", true},
            {"1|600,480|0|0,200;1,80;|", false},
            {"2|600,480|1|0,200;1,80;|", false},
            {"1|600,480|1|", false},
            {"0|600,480|1|", true},
        };
        for (const Row& row : rows) {
            dialog.m_frameHandleLocal->SetExpanded(false);
            layout.RestoreConfigurationFromRegistryString(row.text);
            QVERIFY2(dialog.m_frameHandleLocal->IsExpanded() == row.expanded, row.text);
        }
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).startsWith("1|"));
    }

    // A picture of the dialog for review.
    void screenshot() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok && MakeShelf(s, "Old"));
        CMOXFileList list;
        list.AddMOXFileListObjToList(NewFile(s, "n.txt"), true, false);
        list.AddMOXFileListObjToList(NewFile(s, "m.txt"), true, false);
        const MainBranch branch;
        CMOXShelveFilesDlg dialog(nullptr, &s.doc, "Main", &branch, true, &list, true, nullptr);
        dialog.show();
        dialog.m_frameHandleLocal->SetExpanded(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const char* out = std::getenv("TMOX_SCREENSHOT_DIR");
        if (out) QVERIFY(dialog.grab().save(QString(out) + "/ShelveFiles.png"));
        dialog.hide();
    }
};

TMOX_QTEST_CLASS(CMOXShelveFilesDlgTest)
#include "CMOXShelveFilesDlg_test.moc"
