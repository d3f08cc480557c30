// The get dialog: its refusals before it shows and at OK, the server's
// refusal of its listing, its controls by
// mode, and end to end through the devserver a repository got by local file
// state and overwrite option (with Force ticked too), a checked-out file by
// where it is checked out and its local state, a file removed on the server by local state,
// a file got by each basis (latest, label, time
// stamp, historical version), historic names of label and time stamp gets,
// files a label lacks asked about with Skip, Skip
// All or Cancel, Escape in the questions answering Cancel, the missing
// folders of a recursive get, a file without a folder, the progress labels
// and bar, and a picture.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserOptions.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ProgressWatch.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Button = CVRMessageBox::ButtonId;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// The dialog on a selection of the repository Main (its working directory
// workDir): the repository itself, or the named files of it.
struct Selection {
    Selection(const std::string& workDir, CMOXClientDoc& doc, const std::vector<std::string>& files,
              bool multiRepository = false)
        : item(tmoxqtest::RepositoryItem("Main", workDir)), dialog(&doc, item.get(), "Main", multiRepository, nullptr) {
        auto* list = new CMOXFileList();
        if (files.empty()) list->AddMOXFileListObjToList(item->Clone(), false, false);
        for (const std::string& file : files) list->AddMOXFileListObjToList(tmoxqtest::FileItem(file, kMOXFileTypeText), false, false);
        dialog.SetFilesToRetrieve(list, true);
    }
    std::unique_ptr<CMOXFileListObj> item;
    CMOXGetFilesDlg dialog;
};

// Runs the dialog: act sets its controls, then OK is pressed; the texts of
// the boxes it shows.
QStringList RunWithOK(CMOXGetFilesDlg& dialog, int& result, const std::function<void(CMOXGetFilesDlg&)>& act = {}) {
    tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([act](CMOXGetFilesDlg& d) {
        if (act) act(d);
        d.m_buttonOK->click();
    })});
    return driver.Run([&]() { result = dialog.exec(); });
}

const std::vector<std::string> kTwoVersions = {"file Main/a.txt text 1 1000 one\\n",
                                               "file Main/a.txt text 2 2000 two\\n", "label REL Main/a.txt 1",
                                               "file Main/b.txt text 1 3000 bee\\n"};

// Fills work as a get from a server with the lines before would: its files
// and its metadata file, their times kept.
bool GotBefore(const tmoxtest::TempDir& work, const std::vector<std::string>& before) {
    Session first(before);
    if (!first.ok) return false;
    CMOXLocalFilePolicies policies;
    if (first.Get(policies, 3, first.GetOptions()) != 0) return false;
    for (const std::string& name : tmoxtest::Names(first.work.path()))
        if (::system(("cp -p '" + first.work.file(name) + "' '" + work.path() + "/'").c_str()) != 0) return false;
    return true;
}

}  // namespace

class CMOXGetFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // No repository: nothing shown, -1; an empty selection: the dialog
    // shows with the warning, 1.
    void refusedBeforeItShows() {
        Session s({"file Main/a.txt text 1 1000 a\\n"});
        QVERIFY(s.ok);
        {
            CMOXGetFilesDlg dialog(&s.doc, nullptr, "Main", false, nullptr);
            auto* list = new CMOXFileList();
            list->AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", kMOXFileTypeText), false, false);
            dialog.SetFilesToRetrieve(list, true);
            int result = 0;
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
            QCOMPARE(result, -1);
            QCOMPARE(shown, QStringList{kMOXGetNoRepositoryText});
        }
        {
            std::unique_ptr<CMOXFileListObj> item(tmoxqtest::RepositoryItem("Main", s.work.path()));
            CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", false, nullptr);
            dialog.SetFilesToRetrieve(new CMOXFileList(), true);
            int result = 0;
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
            QCOMPARE(result, 1);
            QCOMPARE(shown, QStringList{"Record not found; the selected item may not exist."});
        }
    }

    // The controls by mode: the location, recursion only for a repository,
    // the "Get based on" section hidden for a historical version.
    void controlsByMode() {
        Session s({"file Main/a.txt text 1 1000 a\\n"});
        QVERIFY(s.ok);
        struct Row {
            const char* name;
            std::vector<std::string> files;  // none: the repository
            bool multi;
            const char* location;  // null: the working directory
            bool recursive;
            const char* shown;
        };
        const Row rows[] = {
            {"repository", {}, false, nullptr, true, "Main"},
            {"one file", {"a.txt"}, false, nullptr, false, "Main/a.txt"},
            {"several repositories", {"a.txt"}, true, "<Working Directory>", false, "Main/a.txt"},
        };
        for (const Row& row : rows) {
            Selection sel(s.work.path(), s.doc, row.files, row.multi);
            sel.dialog.m_editFiles->resize(600, 24);
            sel.dialog.InitializeCtrls();
            const QString location = row.location ? QString(row.location) : QString::fromStdString(s.work.path());
            QVERIFY2(sel.dialog.m_editLocation->text() == location, row.name);
            QVERIFY2(sel.dialog.m_checkRecursive->isEnabled() == row.recursive, row.name);
            QVERIFY2(!sel.dialog.m_frameGetBasedOn->isHidden(), row.name);
            QVERIFY2(sel.dialog.m_editFiles->text() == row.shown, row.name);
            QCOMPARE(sel.dialog.m_editBranch->text(), QString("Main"));
            QCOMPARE(sel.dialog.windowTitle(), QString("Get Files"));
        }
        tmoxtest::TempDir elsewhere;
        CMOXGetFilesDlg history(&s.doc, "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
        history.InitializeCtrls();
        QVERIFY(history.m_frameGetBasedOn->isHidden());
        QCOMPARE(history.m_editLocation->text(), QString::fromStdString(elsewhere.path()));
        QCOMPARE(history.m_editFiles->text(), QString("Main/a.txt (version 1)"));
    }

    // OK refused with the dialog kept open: no location, or a label get
    // while the branch has no labels to offer; nothing is got.
    void refusedAtOK() {
        struct Row {
            const char* name;
            int kind;
            bool clearLocation;
            const char* message;
        };
        const Row rows[] = {
            {"no location", 0, true, kMOXGetNoLocationText},
            {"no labels", 2, false, kMOXGetNoLabelsText},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 a\\n"});
            QVERIFY(s.ok);
            Selection sel(s.work.path(), s.doc, {"a.txt"});
            sel.dialog.InitializeCtrls();
            sel.dialog.m_comboGetByType->setCurrentIndex(row.kind);
            if (row.clearLocation) sel.dialog.m_editLocation->clear();
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { sel.dialog.accept(); });
            QVERIFY2(shown == QStringList{row.message}, row.name);
            QVERIFY2(sel.dialog.result() == 0, row.name);
            QVERIFY2(s.record.Count(CMOXRequestGetFile::kType) == 0, row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
        }
    }

    // The server refusing the listing of a get: one warning box over the
    // dialog while it still shows, the prefix and the server's text as it
    // came, then the dialog rejected, nothing got and nothing of it in the
    // activity log; a repository and a selected file alike. By label the
    // refusal says only that the label could not be found, and the get ends
    // there (accepted).
    void refusedByTheServer() {
        struct Row {
            const char* name;
            std::vector<std::string> files;  // none: the repository
            bool byLabel;
            bool labelBox;
            bool errorBox;
            int result;
        };
        const Row rows[] = {
            {"repository", {}, false, false, true, 0},
            {"selected file", {"a.txt"}, false, false, true, 0},
            {"repository by label", {}, true, true, false, 1},
            {"selected file by label", {"a.txt"}, true, true, false, 1},
        };
        const std::string type = std::to_string(CMOXRequestGetFileList::kType);
        const QString refused =
            QString::fromStdString("Error getting files: Fault switch: error reply for request type " + type + ".");
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 a\\n", "label REL Main/a.txt 1"}, false,
                      {"--fault", "error-type=" + type});
            QVERIFY(s.ok);
            Selection sel(s.work.path(), s.doc, row.files);
            tmoxqtest::PromptScript script;
            int result = -1;
            const std::string logBefore = tmoxtest::Text(s.doc.GetActivityLog());
            // Where the last box stood, and whether the dialog still showed.
            QWidget* boxParent = nullptr;
            bool dialogShown = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([&row](CMOXGetFilesDlg& d) {
                                          if (row.byLabel) {
                                              d.m_comboGetByType->setCurrentIndex(2);
                                              d.m_comboLabel->setCurrentText("REL");
                                          }
                                          d.m_buttonOK->click();
                                      })});
            driver.Otherwise([&](QWidget* box) {
                boxParent = box->parentWidget();
                dialogShown = sel.dialog.isVisible();
                return false;
            });
            const QStringList shown = driver.Run([&]() { result = sel.dialog.exec(); });
            QVERIFY2(boxParent == &sel.dialog && dialogShown, row.name);
            const std::string logAdded = tmoxtest::Text(s.doc.GetActivityLog()).substr(logBefore.size());
            QVERIFY2(logAdded.find("Error") == std::string::npos && logAdded.find("cancelled") == std::string::npos,
                     logAdded.c_str());
            QStringList expected;
            if (row.labelBox) expected << kMOXGetLabelNotFoundText;
            if (row.errorBox) expected << refused;
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == row.result, row.name);
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
        }
    }

    // A get by label whose listing loses the connection is told as that
    // failure, not as a label the server lacks: the error box, the dialog
    // closed as rejected, nothing placed. Into the working directory, and of
    // a repository without one ("<Working Directory>" typed).
    void aLostLabelListingIsToldAsTheFailure() {
        struct Row {
            const char* name;
            bool workingDirectory;
            std::vector<std::string> files;  // none: the repository
            int listingsBefore;  // listings answered before the one the get runs on
        };
        const Row rows[] = {
            {"repository", true, {}, 0},
            {"selected file", true, {"a.txt"}, 1},
            {"repository without a working directory", false, {}, 0},
        };
        const std::string type = std::to_string(CMOXRequestGetFileList::kType);
        for (const Row& row : rows) {
            CMOXServerOutage::Instance().End();
            Session s({"file Main/a.txt text 1 1000 a\\n", "label REL Main/a.txt 1"}, false,
                      {"--fault", "drop-type=" + type + ":" + std::to_string(row.listingsBefore)});
            QVERIFY(s.ok);
            Selection sel(row.workingDirectory ? s.work.path() : "", s.doc, row.files);
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) {
                d.m_comboGetByType->setCurrentIndex(2);
                d.m_comboLabel->setCurrentText("REL");
                if (!row.workingDirectory) d.m_editLocation->setText("<Working Directory>");
            });
            QVERIFY2(shown == QStringList{"Error getting files: Socket closed."},
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 0, row.name);
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
            QVERIFY2(s.record.Count(CMOXRequestGetFile::kType) == 0, row.name);
            CMOXServerOutage::Instance().End();
        }
    }

    // The dialog's downloads follow the user's proxy option: the server's
    // choice brings them through the proxy on the server's list; no proxy
    // gets them straight from the server, allowing none.
    void downloadsFollowTheProxyOption() {
        const struct Row {
            const char* name;
            eProxyUserOption option;
            bool viaProxy;
        } rows[] = {{"the server's choice", kProxyUseDefault, true}, {"no proxy", kProxyUseNone, false}};
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"}, false, {"--fault", "proxy-downloads"});
            QVERIFY(s.ok);
            s.doc.GetUserOptions().SetProxyServerUserOption(row.option);
            s.doc.ApplyUserOptions();
            Selection sel(s.work.path(), s.doc, {});
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "one\n", row.name);
            QVERIFY2(s.record.All(1723).size() == (row.viaProxy ? 1u : 0u), row.name);
            CMOXRequestGetFile get;
            QVERIFY2(s.record.ReadLast(CMOXRequestGetFile::kType, get), row.name);
            QVERIFY2((get.m_proxyAllowed != 0) == row.viaProxy, row.name);
        }
    }

    // The repository into its working directory by the state of the local
    // copy and the overwrite option: the user's edit survives Skip, a
    // read-only copy counts as unedited; the files end read-only unless made
    // writable.
    void repositoryByLocalState() {
        struct Row {
            const char* name;
            const char* local;  // null: no local copy
            bool writable;
            const char* overwrite;
            bool makeWritable;
            const char* after;
        };
        const Row rows[] = {
            {"no local copy", nullptr, false, "Prompt", false, "one\n"},
            {"no local copy, made writable", nullptr, false, "Prompt", true, "one\n"},
            {"edited, writable, skip", "mine\n", true, "Skip", false, "mine\n"},
            {"edited, writable, replace", "mine\n", true, "Replace", false, "one\n"},
            // A copy the metadata does not record is the user's, whatever its mode.
            {"edited, read-only, skip", "mine\n", false, "Skip", false, "mine\n"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            if (row.local) ::chmod(s.work.write("a.txt", row.local).c_str(), row.writable ? 0644 : 0444);
            Selection sel(s.work.path(), s.doc, {});
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText(row.overwrite);
                d.m_checkMakeWritable->setChecked(row.makeWritable);
            });
            QVERIFY2(result == 1, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == row.after, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "two\n", row.name);
            QVERIFY2(!tmoxtest::IsReadOnly(s.work.file("b.txt")) == row.makeWritable, row.name);
        }
    }

    // A file ann has checked out, got with the repository and Make writable
    // off, by where it is checked out and the local copy's state: a current
    // copy checked out on this computer (its host name, or a check-out the
    // server recorded without a computer) into this working folder keeps its
    // read-only state, one checked out into another folder or on another
    // computer is made read-only; a fetched copy that replaces a local copy
    // stays writable, one with no copy before it is read-only; a copy the
    // user changed (also in the second its line records) is kept with Skip,
    // as the user left it.
    void checkedOutFileByPlaceAndLocalState() {
        enum Local { kNone, kReadOnly, kWritable, kWritableEdited, kReadOnlyEdited, kEditedInItsSecond };
        struct Row {
            const char* name;
            const char* where;  // computer=NAME and folder of the check-out; "{work}" the working folder
            bool older;         // the local copy is of version 1 (the latest is 2)
            Local local;
            const char* after;  // the bytes after the get
            bool writable;      // after the get
        };
        const Row rows[] = {
            {"here, current, read-only", "computer={here} {work}", false, kReadOnly, "two\n", false},
            {"here, current, writable", "computer={here} {work}", false, kWritable, "two\n", true},
            {"no computer recorded, current, read-only", "{work}", false, kReadOnly, "two\n", false},
            {"other folder, current, read-only", "computer={here} /elsewhere", false, kReadOnly, "two\n", false},
            {"other folder, current, writable", "computer={here} /elsewhere", false, kWritable, "two\n", false},
            {"other computer, current, read-only", "computer=desk {work}", false, kReadOnly, "two\n", false},
            {"other computer, current, writable", "computer=desk {work}", false, kWritable, "two\n", false},
            {"here, older, read-only", "computer={here} {work}", true, kReadOnly, "two\n", true},
            {"other folder, older, read-only", "computer={here} /elsewhere", true, kReadOnly, "two\n", true},
            {"here, no local copy", "computer={here} {work}", false, kNone, "two\n", false},
            {"here, edited, writable", "computer={here} {work}", true, kWritableEdited, "mine\n", true},
            {"here, edited, read-only", "computer={here} {work}", true, kReadOnlyEdited, "mine\n", false},
            {"here, edited in its line's second", "computer={here} {work}", true, kEditedInItsSecond, "mine\n",
             false},
            {"other folder, edited, writable", "computer={here} /elsewhere", false, kWritableEdited, "mine\n", true},
        };
        for (const Row& row : rows) {
            // This computer is the one the client names itself after: its host name.
            std::string where = row.where;
            const size_t here = where.find("{here}");
            if (here != std::string::npos) where.replace(here, 6, QSysInfo::machineHostName().toStdString());
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n",
                       "checkout ann Main Main/a.txt shared " + where});
            QVERIFY(s.ok);
            const std::string path = s.work.file("a.txt");
            if (row.local != kNone) {
                CMOXGetOptions first = s.GetOptions();
                if (row.older) {
                    first.version = "1";
                    first.basis = CMOXGetBasis::kVersion;
                }
                CMOXLocalFilePolicies policies;
                QVERIFY2(s.Get(policies, 1, first) == 0, row.name);
                struct stat got;
                QVERIFY2(::stat(path.c_str(), &got) == 0, row.name);
                ::chmod(path.c_str(), 0644);
                if (row.local == kWritableEdited || row.local == kReadOnlyEdited || row.local == kEditedInItsSecond) {
                    s.work.write("a.txt", "mine\n");
                    const struct timespec when = row.local == kEditedInItsSecond ? timespec{got.st_mtime, 500000000}
                                                                                 : timespec{got.st_mtime - 5000, 0};
                    const struct timespec times[2] = {when, when};
                    QVERIFY2(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, row.name);
                }
                ::chmod(path.c_str(), row.local == kWritable || row.local == kWritableEdited ? 0644 : 0444);
            }
            Selection sel(s.work.path(), s.doc, {});
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText("Skip");
                d.m_checkMakeWritable->setChecked(false);
            });
            QVERIFY2(result == 1 && shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(path) == row.after, row.name);
            QVERIFY2(tmoxtest::IsReadOnly(path) == !row.writable, row.name);
            ::chmod(path.c_str(), 0644);
        }
    }

    // Force ticked: the repository's files are fetched again, current or
    // not, but a local copy that is writable or edited (also in the second
    // its metadata line records) follows the overwrite option: Prompt asks,
    // with the modified text when edited, and the answer decides; Skip keeps
    // it as the user left it; Replace replaces it. An unedited read-only copy
    // is replaced unasked.
    void forcedGetByLocalState() {
        enum State { kReadOnly, kWritable, kWritableEdited, kReadOnlyEdited, kEditedInItsSecond };
        struct Row {
            const char* name;
            State state;
            const char* overwrite;
            int answer;  // 0: no question
            bool replaced;
        };
        const int skip = int(CVRMessageBox::MBSkip), replace = int(CVRMessageBox::MBReplace);
        const Row rows[] = {
            {"read-only, unedited, prompt", kReadOnly, "Prompt", 0, true},
            {"writable, unedited, prompt, skip", kWritable, "Prompt", skip, false},
            {"writable, unedited, prompt, replace", kWritable, "Prompt", replace, true},
            {"writable, unedited, skip", kWritable, "Skip", 0, false},
            {"writable, edited, prompt, skip", kWritableEdited, "Prompt", skip, false},
            {"writable, edited, prompt, replace", kWritableEdited, "Prompt", replace, true},
            {"writable, edited, skip", kWritableEdited, "Skip", 0, false},
            {"writable, edited, replace", kWritableEdited, "Replace", 0, true},
            {"read-only, edited, prompt, skip", kReadOnlyEdited, "Prompt", skip, false},
            {"read-only, edited, skip", kReadOnlyEdited, "Skip", 0, false},
            {"read-only, edited in its line's second, prompt, skip", kEditedInItsSecond, "Prompt", skip,
             false},
            {"read-only, edited in its line's second, skip", kEditedInItsSecond, "Skip", 0, false},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            {
                CMOXLocalFilePolicies policies;
                QVERIFY2(s.Get(policies, 2, s.GetOptions()) == 0, row.name);
            }
            const std::string path = s.work.file("a.txt");
            struct stat got;
            QVERIFY2(::stat(path.c_str(), &got) == 0, row.name);
            const bool edited = row.state == kWritableEdited || row.state == kReadOnlyEdited ||
                                row.state == kEditedInItsSecond;
            if (edited) {
                ::chmod(path.c_str(), 0644);
                s.work.write("a.txt", "mine\n");
                // Edited in the second its line records, or long after it.
                const struct timespec when = row.state == kEditedInItsSecond
                                                 ? timespec{got.st_mtime, 500000000}
                                                 : timespec{got.st_mtime - 5000, 0};
                const struct timespec times[2] = {when, when};
                QVERIFY2(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, row.name);
            }
            ::chmod(path.c_str(), row.state == kWritable || row.state == kWritableEdited ? 0644 : 0444);
            struct stat before;
            QVERIFY2(::stat(path.c_str(), &before) == 0, row.name);
            const std::string bytes = tmoxtest::TempDir::read(path);
            Selection sel(s.work.path(), s.doc, {});
            tmoxqtest::PromptScript script(row.answer ? std::deque<int>{row.answer} : std::deque<int>{});
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText(row.overwrite);
                d.m_checkForce->setChecked(true);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.size() == (row.answer ? 1u : 0u), row.name);
            if (row.answer)
                QVERIFY2(script.asked[0] == std::string("The following file is ") + (edited ? "modified" : "writable") +
                                                ": \n" + path +
                                                " \nDo you want to replace it with the file from the repository?",
                         qPrintable(QString(row.name) + ": " + QString::fromStdString(script.asked[0])));
            struct stat after;
            QVERIFY2(::stat(path.c_str(), &after) == 0, row.name);
            if (row.replaced) {
                QVERIFY2(tmoxtest::TempDir::read(path) == "one\n", row.name);
                QVERIFY2(after.st_ino != before.st_ino, row.name);  // fetched again
                QVERIFY2(tmoxtest::IsReadOnly(path), row.name);
            } else {
                QVERIFY2(tmoxtest::TempDir::read(path) == bytes, row.name);
                QVERIFY2(after.st_ino == before.st_ino && after.st_mode == before.st_mode, row.name);
                QVERIFY2(after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                             after.st_mtim.tv_nsec == before.st_mtim.tv_nsec,
                         row.name);
            }
            ::chmod(path.c_str(), 0644);
        }
    }

    // Files that left the repository: a latest-version get of the
    // repository into its working directory deletes the unchanged local
    // copies its metadata file lists and keeps an edited one (whatever the
    // overwrite option), dropping both lines; a get into another folder, or
    // by label, deletes nothing.
    void filesThatLeftTheRepository() {
        struct Row {
            const char* name;
            int kind;        // 0 latest, 2 label
            bool elsewhere;  // into another folder
            const char* overwrite;
            bool deletes;
        };
        const Row rows[] = {
            {"latest into the working directory", 0, false, "Skip", true},
            {"latest into the working directory, replace", 0, false, "Replace", true},
            {"latest into another folder", 0, true, "Skip", false},
            {"label into the working directory", 2, false, "Skip", false},
        };
        const std::vector<std::string> kept = {"file Main/a.txt text 1 1000 one\\n", "label REL Main/a.txt 1"};
        for (const Row& row : rows) {
            // The first server still has the two files.
            tmoxtest::TempDir work;
            std::vector<std::string> before = kept;
            before.insert(before.end(),
                          {"file Main/gone.txt text 1 1000 bye\\n", "file Main/edited.txt text 1 1000 old\\n"});
            QVERIFY2(GotBefore(work, before), row.name);
            ::chmod(work.file("edited.txt").c_str(), 0644);
            work.write("edited.txt", "mine\n");
            tmoxtest::SetFileTime(work.file("edited.txt"), 5000);  // not the second it was got in
            std::vector<std::string> after = kept;
            after.push_back("workdir ann Main Main " + work.path());
            Session s(after);
            QVERIFY(s.ok);
            Selection sel(work.path(), s.doc, {});
            tmoxtest::TempDir elsewhere;
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText(row.overwrite);
                if (row.elsewhere) d.m_editLocation->setText(QString::fromStdString(elsewhere.path()));
                d.m_comboGetByType->setCurrentIndex(row.kind);
                if (row.kind == 2) d.m_comboLabel->setCurrentText("REL");
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(tmoxtest::Exists(work.file("gone.txt")) == !row.deletes, row.name);
            QVERIFY2(tmoxtest::TempDir::read(work.file("edited.txt")) == "mine\n", row.name);
            const std::string meta = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
            QVERIFY2((meta.find("\ngone.txt;") == std::string::npos) == row.deletes, row.name);
            QVERIFY2((meta.find("\nedited.txt;") == std::string::npos) == row.deletes, row.name);
            QVERIFY2(meta.find("\na.txt;") != std::string::npos, row.name);
            if (row.elsewhere) QVERIFY2(tmoxtest::Names(elsewhere.path()) == std::vector<std::string>{"a.txt"}, row.name);
        }
    }

    // Local copies a get cannot delete (immutable): of a file that left the
    // repository, asked about with the file system's reason; of a file
    // removed on the server, with its server path; Skip and Skip All go on,
    // Cancel ends the run as cancelled, asking nothing more and leaving the
    // rest listed. The copies stay. Each run from the dialog asks, whatever
    // an earlier run's Skip All turned off.
    void localCopiesThatCannotBeDeleted() {
        struct Row {
            const char* name;
            bool removedOnServer;
            int answer;
            const char* asked;
        };
        const Row rows[] = {
            {"left the repository, skip", false, int(CVRMessageBox::MBSkip),
             "The local file is no longer under source control and cannot be deleted locally:\n{work}/gone.txt \n"
             "Operation not permitted"},
            {"left the repository, cancel", false, int(CVRMessageBox::MBCancel),
             "The local file is no longer under source control and cannot be deleted locally:\n{work}/gone.txt \n"
             "Operation not permitted"},
            {"removed on the server, skip all", true, int(CVRMessageBox::MBSkipAll),
             "The following file was removed from Tavrin MOX but could not be deleted locally:\nMain/gone.txt "},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir work;
            std::vector<std::string> before = {"file Main/a.txt text 1 1000 one\\n",
                                               "file Main/gone.txt text 1 1000 bye\\n"};
            if (!row.removedOnServer) before.push_back("file Main/later.txt text 1 1000 bye\\n");
            QVERIFY2(GotBefore(work, before), row.name);
            std::vector<std::string> after = {"file Main/a.txt text 1 1000 one\\n", "workdir ann Main Main " + work.path()};
            if (row.removedOnServer) after.insert(after.end(), {"file Main/gone.txt text 1 1000 bye\\n", "remove Main/gone.txt"});
            Session s(after);
            QVERIFY(s.ok);
            tmoxtest::ImmutableFile locked(work.file("gone.txt"));
            if (!locked.ok()) QSKIP("no immutable files here");
            std::unique_ptr<tmoxtest::ImmutableFile> lockedToo;
            if (!row.removedOnServer) lockedToo.reset(new tmoxtest::ImmutableFile(work.file("later.txt")));
            Selection sel(work.path(), s.doc, {});
            tmoxqtest::PromptScript script({row.answer});
            // As an earlier run's Skip All leaves them: each run asks again.
            g_fReportCleanupErrors = g_fReportRemoveErrors = false;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            const bool cancel = row.answer == int(CVRMessageBox::MBCancel);
            QVERIFY2(script.asked.size() == (row.removedOnServer || cancel ? 1u : 2u), row.name);
            std::string asked = row.asked;
            if (asked.find("{work}") != std::string::npos) asked.replace(asked.find("{work}"), 6, work.path());
            QCOMPARE(QString::fromStdString(script.asked[0]), QString::fromStdString(asked));
            QVERIFY2((script.buttons[0] ==
                      std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}),
                     row.name);
            QVERIFY2(tmoxtest::TempDir::read(work.file("gone.txt")) == "bye\n", row.name);
            const std::string meta = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
            if (!row.removedOnServer)
                QVERIFY2((meta.find("\nlater.txt;") != std::string::npos) == cancel, row.name);
        }
    }

    // The local copy of a file removed on the server, in its four states: an
    // edited copy (writable or not) follows the overwrite option as a
    // modified file, asked about with the removed text and kept unless the
    // answer or Replace deletes it; an unedited one is deleted without a
    // question, even when writable and the option is Skip.
    void aRemovedFileByLocalState() {
        struct Row {
            const char* name;
            bool edited;
            bool writable;
            const char* overwrite;
            int answer;  // to the question, when one is asked
            bool deleted;
        };
        const Row rows[] = {
            {"edited, writable, skip", true, true, "Skip", 0, false},
            {"edited, read-only, skip", true, false, "Skip", 0, false},
            {"unedited, writable, skip", false, true, "Skip", 0, true},
            {"unedited, read-only, skip", false, false, "Skip", 0, true},
            {"edited, writable, prompt, skip", true, true, "Prompt", int(CVRMessageBox::MBSkip), false},
            {"edited, read-only, prompt, delete", true, false, "Prompt", int(CVRMessageBox::MBDelete), true},
            {"edited, writable, replace", true, true, "Replace", 0, true},
            {"unedited, writable, prompt", false, true, "Prompt", 0, true},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir work;
            QVERIFY2(GotBefore(work, {"file Main/a.txt text 1 1000 one\\n", "file Main/gone.txt text 1 1000 bye\\n"}),
                     row.name);
            const std::string path = work.file("gone.txt");
            ::chmod(path.c_str(), 0644);
            if (row.edited) {
                work.write("gone.txt", "mine\n");
                tmoxtest::SetFileTime(path, 5000);  // not the second it was got in
            }
            ::chmod(path.c_str(), row.writable ? 0644 : 0444);
            const std::string before = tmoxtest::TempDir::read(path);
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/gone.txt text 1 1000 bye\\n",
                       "remove Main/gone.txt", "workdir ann Main Main " + work.path()});
            QVERIFY(s.ok);
            Selection sel(work.path(), s.doc, {});
            tmoxqtest::PromptScript script(row.answer ? std::deque<int>{row.answer} : std::deque<int>{});
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText(row.overwrite);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.size() == (row.answer ? 1u : 0u), row.name);
            if (row.answer)
                QVERIFY2(script.asked[0] == "The following file was removed from Tavrin MOX, but is modified in your "
                                            "local directory: \n" + path +
                                                " \nDo you want to delete it from your local directory?",
                         row.name);
            QVERIFY2(tmoxtest::Exists(path) == !row.deleted, row.name);
            if (!row.deleted) {
                QVERIFY2(tmoxtest::TempDir::read(path) == before, row.name);
                QVERIFY2(tmoxtest::IsReadOnly(path) == !row.writable, row.name);
            }
            QVERIFY2(tmoxtest::TempDir::read(work.file("a.txt")) == "one\n", row.name);
        }
    }

    // One selected file by each basis, into another folder: the latest
    // version, the version in a label, the version current at a time stamp,
    // and one historical version through the history mode.
    void fileByEachBasis() {
        struct Row {
            const char* name;
            int kind;             // -1: the historical version 1
            qint64 timestamp;     // seconds since 1970, for kind 1
            const char* content;  // of a.txt afterwards
        };
        const Row rows[] = {
            {"latest", 0, 0, "two\n"},
            {"timestamp", 1, 1500, "one\n"},
            {"label", 2, 0, "one\n"},
            {"historical version", -1, 0, "one\n"},
        };
        for (const Row& row : rows) {
            Session s(kTwoVersions);
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            int result = -1;
            QStringList shown;
            tmoxqtest::PromptScript script;
            if (row.kind < 0) {
                CMOXGetFilesDlg dialog(&s.doc, "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
                shown = RunWithOK(dialog, result);
            } else {
                Selection sel(s.work.path(), s.doc, {"a.txt"});
                shown = RunWithOK(sel.dialog, result, [&](CMOXGetFilesDlg& d) {
                    d.m_editLocation->setText(QString::fromStdString(elsewhere.path()));
                    d.m_comboGetByType->setCurrentIndex(row.kind);
                    if (row.kind == 1) d.m_dtTimestamp->setDateTime(QDateTime::fromSecsSinceEpoch(row.timestamp));
                    if (row.kind == 2) d.m_comboLabel->setCurrentText("REL");
                });
            }
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(elsewhere.file("a.txt")) == row.content, row.name);
            QVERIFY2(!tmoxtest::Exists(elsewhere.file("b.txt")), row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
        }
    }

    // One historical version that cannot be placed: with the location
    // "<Working Directory>" the missing-directory message and nothing got;
    // onto a local copy that cannot be replaced (immutable), one question,
    // the security-access text with the file name and OK alone, the run
    // accepted and the local copy kept.
    void historicalFileNotPlaced() {
        struct Row {
            const char* name;
            bool workingDirectoryLocation;
            const char* shown;  // the message box, if any
            const char* asked;  // the question, if any
        };
        const Row rows[] = {
            {"working directory location", true,
             "You did not specify a directory and there is no working directory for the following file: \n"
             "Main/a.txt \nTo Get files, you must either select a local directory or set a working directory.",
             nullptr},
            {"local copy cannot be replaced", false, nullptr,
             "An error occurred while copying the files \n\ta.txt \nto the local directory due to a lack of security "
             "access."},
        };
        for (const Row& row : rows) {
            Session s(kTwoVersions);
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            ::chmod(elsewhere.write("a.txt", "old\n").c_str(), 0444);
            std::unique_ptr<tmoxtest::ImmutableFile> locked;
            if (!row.workingDirectoryLocation) {
                locked.reset(new tmoxtest::ImmutableFile(elsewhere.file("a.txt")));
                if (!locked->ok()) QSKIP("no immutable files here");
            }
            CMOXGetFilesDlg dialog(&s.doc, "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [&row](CMOXGetFilesDlg& d) {
                if (row.workingDirectoryLocation) d.m_editLocation->setText("<Working Directory>");
            });
            QVERIFY2(result == 1, row.name);
            QVERIFY2(shown == (row.shown ? QStringList{row.shown} : QStringList()),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.size() == (row.asked ? 1u : 0u), row.name);
            if (row.asked) {
                QCOMPARE(QString::fromStdString(script.asked[0]), QString(row.asked));
                QVERIFY2(script.buttons[0] == std::vector<Button>{CVRMessageBox::MBOK}, row.name);
            }
            QVERIFY2(s.record.Count(CMOXRequestGetFile::kType) == (row.workingDirectoryLocation ? 0u : 1u), row.name);
            locked.reset();
            QVERIFY2(tmoxtest::TempDir::read(elsewhere.file("a.txt")) == "old\n", row.name);
            QVERIFY2(tmoxtest::Names(elsewhere.path()) == std::vector<std::string>{"a.txt"}, row.name);
        }
    }

    // "Get with historical filename" for a label and a time stamp: on, a
    // file renamed since is written under the name it had then; off, under
    // its own. A historic name that is no plain name of the folder writes
    // nothing and is reported.
    void historicNames() {
        struct Row {
            const char* name;
            int kind;  // 1 time stamp, 2 label
            bool on;
            std::string historic;  // "outside": a path in a folder of its own
            const char* written;   // null: nothing
        };
        const Row rows[] = {
            {"label, off", 2, false, "old.txt", "a.txt"},
            {"label, on", 2, true, "old.txt", "old.txt"},
            {"timestamp, off", 1, false, "old.txt", "a.txt"},
            {"timestamp, on", 1, true, "old.txt", "old.txt"},
            {"label, on, parent", 2, true, "..", nullptr},
            {"timestamp, on, two components", 1, true, "sub/old.txt", nullptr},
            {"label, on, absolute", 2, true, "outside", nullptr},
            {"label, off, absolute", 2, false, "outside", "a.txt"},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir outside, parent;
            const std::string historic = row.historic == "outside" ? outside.file("old.txt") : row.historic;
            std::vector<std::string> seed = kTwoVersions;
            seed.push_back("historicname Main/a.txt " + historic);
            Session s(seed);
            QVERIFY2(s.ok, row.name);
            const std::string target = parent.path() + "/target";
            ::mkdir(target.c_str(), 0755);
            Selection sel(s.work.path(), s.doc, {"a.txt"});
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&](CMOXGetFilesDlg& d) {
                d.m_editLocation->setText(QString::fromStdString(target));
                d.m_comboGetByType->setCurrentIndex(row.kind);
                if (row.kind == 1) d.m_dtTimestamp->setDateTime(QDateTime::fromSecsSinceEpoch(1500));
                if (row.kind == 2) d.m_comboLabel->setCurrentText("REL");
                d.m_checkGetWithHistoricName->setChecked(row.on);
            });
            QVERIFY2(script.asked.empty(), row.name);
            if (row.written) {
                QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(result == 1, row.name);
                QVERIFY2(tmoxtest::Names(target) == std::vector<std::string>{row.written}, row.name);
                QVERIFY2(tmoxtest::TempDir::read(target + "/" + row.written) == "one\n", row.name);
            } else {
                QVERIFY2(shown.size() == 1 && shown[0].contains("Refused unsafe file name from the server: " +
                                                                 QString::fromStdString(historic)),
                         qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(tmoxtest::Names(target).empty(), row.name);
            }
            QVERIFY2(tmoxtest::Names(parent.path()) == std::vector<std::string>{"target"}, row.name);
            QVERIFY2(tmoxtest::Names(outside.path()).empty(), row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
        }
    }

    // Files the label or the time stamp lacks: one question each with Skip,
    // Skip All or Cancel; Skip asks again for the next one, Skip All passes
    // over the rest; Cancel ends the run as cancelled. The file the snapshot
    // holds is got unless the run was cancelled before it.
    void filesTheSnapshotLacks() {
        struct Row {
            const char* name;
            int kind;  // 1 time stamp, 2 label
            std::vector<int> answers;
            size_t asked;
            bool heldGot;
            const char* question;
        };
        const char* const notInLabel = "The selected label does not exist for the file Main/b.txt.";
        const char* const notAtTime = "The file Main/b.txt does not exist at the selected timestamp.";
        const Row rows[] = {
            {"label, skip", 2, {int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBSkip)}, 2, true, notInLabel},
            {"label, skip all", 2, {int(CVRMessageBox::MBSkipAll)}, 1, true, notInLabel},
            {"label, cancel", 2, {int(CVRMessageBox::MBCancel)}, 1, false, notInLabel},
            {"timestamp, skip", 1, {int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBSkip)}, 2, true, notAtTime},
            {"timestamp, skip all", 1, {int(CVRMessageBox::MBSkipAll)}, 1, true, notAtTime},
        };
        for (const Row& row : rows) {
            Session s({"file Main/b.txt text 1 3000 bee\\n", "file Main/c.txt text 1 3000 sea\\n",
                       "file Main/a.txt text 1 1000 one\\n", "label REL Main/a.txt 1"});
            QVERIFY(s.ok);
            Selection sel(s.work.path(), s.doc, {"b.txt", "c.txt", "a.txt"});
            tmoxqtest::PromptScript script(std::deque<int>(row.answers.begin(), row.answers.end()));
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) {
                d.m_comboGetByType->setCurrentIndex(row.kind);
                if (row.kind == 1) d.m_dtTimestamp->setDateTime(QDateTime::fromSecsSinceEpoch(1500));
                if (row.kind == 2) d.m_comboLabel->setCurrentText("REL");
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.size() == row.asked, row.name);
            QCOMPARE(QString::fromStdString(script.asked[0]), QString(row.question));
            QVERIFY2((script.buttons[0] ==
                      std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}),
                     row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("a.txt")) == row.heldGot, row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("b.txt")) && !tmoxtest::Exists(s.work.file("c.txt")), row.name);
        }
    }

    // The question about a file the label lacks is a box with the get icon,
    // "&Skip" its default button.
    void theSnapshotQuestionShowsTheGetIcon() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY(g_ppixmapGet);
        Session s({"file Main/b.txt text 1 3000 bee\\n", "file Main/a.txt text 1 1000 one\\n",
                   "label REL Main/a.txt 1"});
        QVERIFY(s.ok);
        Selection sel(s.work.path(), s.doc, {"b.txt", "a.txt"});
        bool ownIcon = false;
        QImage icon;
        QStringList captions;
        QString byDefault;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([](CMOXGetFilesDlg& d) {
                                      d.m_comboGetByType->setCurrentIndex(2);
                                      d.m_comboLabel->setCurrentText("REL");
                                      d.m_buttonOK->click();
                                  }),
                                  [&](QWidget* modal) {
                                      auto* box = qobject_cast<CVRMessageBox*>(modal);
                                      if (!box) return false;
                                      ownIcon = box->testAttribute(Qt::WA_SetWindowIcon);
                                      icon = box->windowIcon().pixmap(g_ppixmapGet->size()).toImage();
                                      QPushButton* skip = nullptr;
                                      for (int slot = 1; slot <= CVRMessageBox::kSlots; ++slot)
                                          if (QPushButton* button = box->ButtonAt(slot)) {
                                              captions << button->text();
                                              if (button->isDefault()) byDefault = button->text();
                                              if (button->text() == "&Skip") skip = button;
                                          }
                                      if (skip) skip->click();
                                      return true;
                                  }});
        int result = -1;
        const QStringList shown = driver.Run([&] { result = sel.dialog.exec(); });
        QCOMPARE(shown, QStringList{"The selected label does not exist for the file Main/b.txt."});
        QCOMPARE(result, 1);
        QVERIFY(ownIcon);
        QVERIFY(icon == g_ppixmapGet->toImage());
        // Left to right: the first named is the rightmost.
        QCOMPARE(captions, (QStringList{"&Cancel", "S&kip All", "&Skip"}));
        QCOMPARE(byDefault, QStringLiteral("&Skip"));
        QVERIFY(tmoxtest::Exists(s.work.file("a.txt")));
    }

    // A selection over two repositories: "<Working Directory>" shown, each
    // file got into the working directory of the repository entry before
    // it, without a question.
    void severalRepositories() {
        tmoxtest::TempDir subWork;
        Session s({"repo Main/sub", "file Main/a.txt text 1 1000 one\\n", "file Main/sub/b.txt text 1 1000 bee\\n",
                   "workdir ann Main Main/sub " + subWork.path()});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileListObj> item(tmoxqtest::RepositoryItem("Main", s.work.path()));
        CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", true, nullptr);
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(item->Clone(), false, false);
        list->AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", kMOXFileTypeText), false, false);
        list->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/sub", subWork.path()).release(), false, false);
        CMOXFileListObj* b = tmoxqtest::FileItem("b.txt", kMOXFileTypeText);
        b->m_repositoryPath = "Main/sub";
        list->AddMOXFileListObjToList(b, false, false);
        dialog.SetFilesToRetrieve(list, true);
        tmoxqtest::PromptScript script;
        int result = -1;
        QString location;
        const QStringList shown =
            RunWithOK(dialog, result, [&location](CMOXGetFilesDlg& d) { location = d.m_editLocation->text(); });
        QCOMPARE(location, QString("<Working Directory>"));
        QCOMPARE(shown, QStringList());
        QCOMPARE(result, 1);
        QVERIFY(script.asked.empty());
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("one\n"));
        QCOMPARE(tmoxtest::TempDir::read(subWork.file("b.txt")), std::string("bee\n"));
        QVERIFY(!tmoxtest::Exists(s.work.file("b.txt")) && !tmoxtest::Exists(s.work.file("sub/b.txt")));
    }

    // A recursive get of a repository whose sub-repositories' folders are
    // missing: each is asked about once, in list order; a skipped one (and
    // what lies below it) is neither made nor filled, though the run lists
    // the repository again; Cancel gets nothing.
    void missingSubRepositoryFolders() {
        namespace Answer = CMOXCreateDirAnswer;
        struct Row {
            const char* name;
            std::deque<uint32_t> answers;  // Main/other, then Main/sub
            size_t asked;
            bool other, sub;  // their files got
        };
        const Row rows[] = {
            {"create, then skip", {Answer::kCreate, Answer::kSkip}, 2, true, false},
            {"skip, then create all", {Answer::kSkip, Answer::kCreateAll}, 2, false, true},
            {"skip and cloak", {Answer::kCreate, Answer::kSkipAndCloak}, 2, true, false},
            {"create all", {Answer::kCreateAll}, 1, true, true},
            {"cancel", {Answer::kCancel}, 1, false, false},
        };
        for (const Row& row : rows) {
            QVERIFY(tmoxqtest::WriteClientSettings(""));
            std::vector<std::string> lines = {"file Main/a.txt text 1 1000 a\\n", "file Main/other/d.txt text 1 1000 d\\n",
                                              "file Main/sub/b.txt text 1 1000 b\\n",
                                              "file Main/sub/deep/c.txt text 1 1000 c\\n"};
            for (const char* sub : {"other", "sub", "sub/deep"})
                lines.push_back(std::string("workdir ann Main Main/") + sub + " {work}/" + sub);
            Session s(lines);
            QVERIFY(s.ok);
            s.doc.GetUserOptions().SetAlwaysCreateLocalDir(false);
            std::deque<uint32_t> answers = row.answers;
            std::vector<std::string> asked;
            CMOXDesktopTransfer::SetCreateDirHook([&](const CZQString& directory) {
                asked.push_back(directory.GetSafeStringPtr());
                if (answers.empty()) return uint32_t(Answer::kCancel);
                const uint32_t answer = answers.front();
                answers.pop_front();
                return answer;
            });
            Selection sel(s.work.path(), s.doc, {});
            int result = -1;
            const QStringList shown =
                RunWithOK(sel.dialog, result, [](CMOXGetFilesDlg& d) { d.m_checkRecursive->setChecked(true); });
            CMOXDesktopTransfer::SetCreateDirHook({});
            QVERIFY2(result == 1, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(asked.size() == row.asked, row.name);
            QVERIFY2(asked[0] == s.work.file("other"), row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("a.txt")) == (std::string(row.name) != "cancel"), row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("other")) == row.other, row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("other/d.txt")) == row.other, row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("sub")) == row.sub, row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("sub/b.txt")) == row.sub, row.name);
            QVERIFY2(tmoxtest::Exists(s.work.file("sub/deep/c.txt")) == row.sub, row.name);
        }
    }

    // A recursive get into a working folder that holds a metadata file (its
    // listing includes removed entries) with a removed repository and a live
    // one, both without their folders: only the live one is asked about, and
    // the removed one's folder is not made.
    void aRemovedRepositoryIsNotAskedAbout() {
        namespace Answer = CMOXCreateDirAnswer;
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        Session s({"file Main/a.txt text 1 1000 a\\n", "file Main/gone/g.txt text 1 1000 g\\n",
                   "file Main/sub/b.txt text 1 1000 b\\n", "removerepo Main/gone",
                   "workdir ann Main Main/gone {work}/gone", "workdir ann Main Main/sub {work}/sub"});
        QVERIFY(s.ok);
        s.doc.GetUserOptions().SetAlwaysCreateLocalDir(false);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 1, s.GetOptions())), 0);  // the metadata file of the working folder
        QVERIFY(tmoxtest::Exists(s.work.file(".MyMOXServerInfo")));
        std::vector<std::string> asked;
        CMOXDesktopTransfer::SetCreateDirHook([&](const CZQString& directory) {
            asked.push_back(directory.GetSafeStringPtr());
            return uint32_t(Answer::kCreate);
        });
        Selection sel(s.work.path(), s.doc, {});
        int result = -1;
        const QStringList shown =
            RunWithOK(sel.dialog, result, [](CMOXGetFilesDlg& d) { d.m_checkRecursive->setChecked(true); });
        CMOXDesktopTransfer::SetCreateDirHook({});
        QCOMPARE(result, 1);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(asked, std::vector<std::string>{s.work.file("sub")});
        QVERIFY(tmoxtest::Exists(s.work.file("sub/b.txt")));
        QVERIFY(!tmoxtest::Exists(s.work.file("gone")));
        QVERIFY(s.record.Count(CMOXRequestGetFileList::kType) >= 2);
    }

    // Files of a repository without a working directory, into the working
    // directory, selected or of the repository itself: one question per
    // file, naming it, until Skip All; Cancel ends the run as cancelled;
    // nothing is written.
    void noFolderForAFile() {
        struct Row {
            const char* name;
            std::vector<std::string> files;
            std::vector<int> answers;
            size_t asked;
            std::vector<Button> buttons;
        };
        const std::vector<Button> three{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        const Row rows[] = {
            {"skip all", {"a.txt", "b.txt"}, {int(CVRMessageBox::MBSkipAll)}, 1, three},
            {"skip", {"a.txt", "b.txt"}, {int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBSkip)}, 2, three},
            {"cancel", {"a.txt", "b.txt"}, {int(CVRMessageBox::MBCancel)}, 1, three},
            {"repository: skip all", {}, {int(CVRMessageBox::MBSkipAll)}, 1, three},
            {"repository: skip", {}, {int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBSkip)}, 2, three},
            {"repository: cancel", {}, {int(CVRMessageBox::MBCancel)}, 1, three},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            // The repository itself goes to "<Working Directory>" as the user
            // typed it; selected files show it as theirs.
            const bool repository = row.files.empty();
            Selection sel("", s.doc, row.files, !repository);
            tmoxqtest::PromptScript script(std::deque<int>(row.answers.begin(), row.answers.end()));
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [repository](CMOXGetFilesDlg& d) {
                if (repository) d.m_editLocation->setText("<Working Directory>");
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(script.asked.size() == row.asked, row.name);
            QVERIFY2(script.buttons[0] == row.buttons, row.name);
            for (size_t i = 0; i < script.asked.size(); ++i)
                QCOMPARE(QString::fromStdString(script.asked[i]),
                         QString("You did not specify a directory and there is no working directory for the "
                                 "following file: \nMain/%1 \nTo Get files, you must either select a local "
                                 "directory or set a working directory.")
                             .arg(i == 0 ? "a.txt" : "b.txt"));
            QVERIFY2(s.record.Count(CMOXRequestGetFile::kType) == 0, row.name);
        }
    }

    // Escape in the run's questions that offer Cancel answers Cancel: the
    // run stops at the first question, nothing more is asked or got. The
    // question about a file without a folder, the one about a file the
    // label lacks, and the shared run's question about a writable local
    // copy (kept as it was), each through its box.
    void escapeAnswersCancel() {
        struct Row {
            const char* name;
            int kind;  // 0 latest version, 2 label
            bool folder;  // the repository has its working directory
            std::vector<std::string> files;
            std::string question;
        };
        const Row rows[] = {
            {"no folder for a file", 0, false, {"a.txt", "b.txt"},
             "You did not specify a directory and there is no working directory for the following file: \nMain/"
             "a.txt \nTo Get files, you must either select a local directory or set a working directory."},
            {"a file the label lacks", 2, true, {"b.txt", "c.txt", "a.txt"},
             "The selected label does not exist for the file Main/b.txt."},
            {"a writable local copy", 0, true, {"a.txt", "b.txt"}, ""},
        };
        for (const Row& row : rows) {
            Session s({"file Main/b.txt text 1 3000 bee\n", "file Main/c.txt text 1 3000 sea\n",
                       "file Main/a.txt text 1 1000 one\n", "label REL Main/a.txt 1"});
            QVERIFY(s.ok);
            const bool writable = row.question.empty();
            const std::string question =
                writable ? "The following file is writable: \n" + s.work.file("a.txt") +
                               " \nDo you want to replace it with the file from the repository?"
                         : row.question;
            if (writable) s.work.write("a.txt", "mine\n");
            Selection sel(row.folder ? s.work.path() : "", s.doc, row.files, !row.folder);
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([&row](CMOXGetFilesDlg& d) {
                d.m_comboGetByType->setCurrentIndex(row.kind);
                if (row.kind == 2) d.m_comboLabel->setCurrentText("REL");
                d.m_comboWritableFiles->setCurrentText("Prompt");
                d.m_buttonOK->click();
            })});
            driver.Otherwise([](QWidget* modal) {
                if (!qobject_cast<QMessageBox*>(modal) && !qobject_cast<CVRMessageBox*>(modal)) return false;
                QTest::keyClick(modal, Qt::Key_Escape);
                return true;
            });
            int result = -1;
            const QStringList shown = driver.Run([&] { result = sel.dialog.exec(); });
            QVERIFY2(shown == QStringList{QString::fromStdString(question)},
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(!tmoxtest::Exists(s.work.file("b.txt")) && !tmoxtest::Exists(s.work.file("c.txt")), row.name);
            if (writable)
                QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
            else
                QVERIFY2(!tmoxtest::Exists(s.work.file("a.txt")), row.name);
        }
    }

    // Which entries of a latest-version get change the progress label, at
    // the limits of the list's length, forced or not, with a bundle pending
    // or not.
    void labelFrequency() {
        struct Row {
            uint32_t entry, entries;
            bool force, pending, shows;
        };
        const Row rows[] = {
            {3, 500, false, false, true},  {3, 501, false, false, false}, {2, 501, false, false, false},
            {10, 501, false, false, true}, {2, 501, false, true, true},   {3, 501, false, true, false},
            {2, 501, true, false, true},   {3, 501, true, false, false},  {10, 4999, false, false, true},
            {20, 5000, false, false, false}, {100, 5000, false, false, true}, {2, 5000, false, true, true},
            {3, 5000, false, true, false},  {2, 5000, true, false, true},
        };
        for (const Row& r : rows)
            QVERIFY2(CMOXProgressLabels::Shows(r.entry, r.entries, r.force, r.pending) == r.shows,
                     qPrintable(QString("entry %1 of %2, force %3, pending %4")
                                    .arg(r.entry)
                                    .arg(r.entries)
                                    .arg(r.force)
                                    .arg(r.pending)));
    }

    // The labels a repository get shows, through the devserver (fN.txt is
    // entry N+2: the repository entry counts as the first): every file of a
    // list of 500 entries; of 501, forced, every 2nd entry; not forced, the
    // even-numbered ones while a bundle of 31 waits (none before the first
    // file, none right after a bundle was placed) and every 10th.
    void labelsShown() {
        struct Row {
            const char* name;
            int files;
            bool force;
            int labels;  // of files
            std::vector<int> shown, hidden;
        };
        const Row rows[] = {
            {"500 entries", 499, false, 499, {0, 1, 498}, {}},
            {"501 entries, forced", 500, true, 250, {0, 2, 62}, {1, 3}},
            {"501 entries", 500, false, 242, {2, 8, 248}, {0, 1, 3, 62}},
        };
        for (const Row& row : rows) {
            Session s({"gen Main f " + std::to_string(row.files) + " 4"});
            QVERIFY(s.ok);
            Selection sel(s.work.path(), s.doc, {});
            tmoxqtest::PromptScript script;
            tmoxqtest::ProgressWatch watch;
            int result = -1;
            const QStringList shown =
                RunWithOK(sel.dialog, result, [&row](CMOXGetFilesDlg& d) { d.m_checkForce->setChecked(row.force); });
            QVERIFY2(shown.isEmpty() && result == 1, row.name);
            QCOMPARE(watch.labels.value(0), QString("Getting Files..."));
            const QStringList files = watch.labels.filter(QRegularExpression("^Main/f[0-9]+\\.txt$"));
            QVERIFY2(files.size() == row.labels, qPrintable(QString("%1: %2").arg(row.name).arg(files.size())));
            for (int n : row.shown) QVERIFY2(files.contains(QString("Main/f%1.txt").arg(n)), qPrintable(QString("%1: f%2").arg(row.name).arg(n)));
            for (int n : row.hidden) QVERIFY2(!files.contains(QString("Main/f%1.txt").arg(n)), qPrintable(QString("%1: f%2").arg(row.name).arg(n)));
        }
    }

    // The bar follows the bytes of one transfer (one selected file, one
    // historical version); with two files it counts files, and the
    // transfer's messages leave its range alone.
    void barByTransfer() {
        struct Row {
            const char* name;
            std::vector<std::string> files;  // none: the historical version
            int maximum;
        };
        const Row rows[] = {
            {"one file", {"big.bin"}, 4096 + 2},
            {"historical version", {}, 4096 + 2},
            {"two files", {"big.bin", "a.txt"}, 3},
        };
        for (const Row& row : rows) {
            Session s({"big Main big.bin 4194304", "file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            tmoxqtest::PromptScript script;
            tmoxqtest::ProgressWatch watch;
            int result = -1;
            QStringList shown;
            if (row.files.empty()) {
                CMOXGetFilesDlg dialog(&s.doc, "Main", "Main/big.bin", "1", Z(elsewhere.path()), nullptr);
                shown = RunWithOK(dialog, result);
            } else {
                Selection sel(s.work.path(), s.doc, row.files);
                shown = RunWithOK(sel.dialog, result);
            }
            QVERIFY2(shown.isEmpty() && result == 1, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(watch.maximum == row.maximum, qPrintable(QString("%1: %2").arg(row.name).arg(watch.maximum)));
        }
    }

    // One file over an edited, writable local copy: its transfer followed
    // in bytes leaves the question after it as it is for a small file (one
    // historical version: no "All" answers), and Skip keeps the user's copy.
    void questionAfterByteTransfer() {
        for (const bool history : {false, true}) {
            std::vector<std::vector<Button>> offered;
            for (const int size : {4, 4194304}) {
                const QString name = QString("%1, %2 bytes").arg(history ? "historical version" : "one file").arg(size);
                Session s({"big Main big.bin " + std::to_string(size)});
                QVERIFY(s.ok);
                tmoxtest::TempDir elsewhere;
                const std::string local = (history ? elsewhere : s.work).write("big.bin", "mine\n");
                ::chmod(local.c_str(), 0644);
                tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
                tmoxqtest::ProgressWatch watch;
                int result = -1;
                QStringList shown;
                if (history) {
                    CMOXGetFilesDlg dialog(&s.doc, "Main", "Main/big.bin", "1", Z(elsewhere.path()), nullptr);
                    shown = RunWithOK(dialog, result);
                } else {
                    Selection sel(s.work.path(), s.doc, {"big.bin"});
                    shown = RunWithOK(sel.dialog, result);
                }
                QVERIFY2(shown.isEmpty() && result == 1, qPrintable(name + ": " + shown.join("|")));
                QVERIFY2(watch.maximum == (size > 4 ? 4096 + 2 : history ? 1 : 2), qPrintable(name));
                QVERIFY2(script.asked.size() == 1, qPrintable(name));
                offered.push_back(script.buttons[0]);
                QVERIFY2(tmoxtest::TempDir::read(local) == "mine\n", qPrintable(name));
            }
            QVERIFY(offered[0] == offered[1]);
            if (history)
                for (Button b : offered[1]) QVERIFY(b != CVRMessageBox::MBReplaceAll && b != CVRMessageBox::MBSkipAll);
        }
    }

    // With TMOX_SCREENSHOT_DIR set, the dialog's picture is kept there.
    void screenshot() {
        if (qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) QSKIP("no screenshot folder");
        Session s(kTwoVersions);
        QVERIFY(s.ok);
        Selection sel(s.work.path(), s.doc, {});
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([](CMOXGetFilesDlg& d) {
            d.m_comboGetByType->setCurrentIndex(2);
            d.m_frameGetBasedOn->SetExpanded(true);
            d.m_frameAdvanced->SetExpanded(true);
            QVERIFY(d.m_comboLabel->isVisible() && d.m_comboLabel->height() > 0);
            QVERIFY(d.m_comboWritableFiles->isVisible() && d.m_comboWritableFiles->height() > 0);
            d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/get-files.png");
            d.reject();
        })});
        driver.Run([&]() { sel.dialog.exec(); });
    }
};

TMOX_QTEST_CLASS(CMOXGetFilesDlgTest)
#include "CMOXGetFilesDlg_test.moc"
