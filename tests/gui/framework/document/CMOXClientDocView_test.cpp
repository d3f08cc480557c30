// The document's viewing and editing of files: which local files are text,
// each application choice of the view/edit rows (the internal view recorded
// by the document, a selected application through a script, the associated
// application through the desktop handler's stand-in, no default), the
// internal view's size and encoding limits, and through the devserver:
// viewing a server version (a temporary copy, the local file untouched),
// editing that checks out first (the local file's state as a column), a
// check-out refused or cancelled, a check-out the user already holds, and
// viewing a shelved file.
#include <QtTest>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXViewGraphicDlg.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXViewEditSettings.h"
#include "support/TestSupport.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/ShelveOneFile.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }
std::string S(const CZQString& text) { return tmoxtest::Text(text); }

// One call of the internal text view.
struct Shown {
    QString text;
    bool view = false;
    std::string branch;
    std::string path;
    bool converted = false;
    int bom = 0;
    std::string title;
    bool withItem = false;
    std::string checkedOutBy;
    std::string checkoutLocation;
    std::string checkoutComputer;
    bool checkedOutPointer = false;
    int mode = -1;  // the file's, as the editor opens it
};

// A document that records the internal text view instead of showing it.
class RecordingDoc : public CMOXClientDoc {
public:
    void DisplayInternalTextView(QWidget*, const QString& text, bool view, const CZQString& branch,
                                 const CMOXFileListObj* file, const CZQString& path, bool converted,
                                 CZQFile::fileBOM bom, bool* checkedOut, const CZQString& title) override {
        Shown s;
        s.text = text;
        s.view = view;
        s.branch = S(branch);
        s.path = S(path);
        s.converted = converted;
        s.bom = bom;
        s.title = S(title);
        s.withItem = file != nullptr;
        if (file) {
            s.checkedOutBy = S(file->m_checkedOutBy);
            s.checkoutLocation = S(file->m_checkoutLocation);
            s.checkoutComputer = S(file->m_checkoutComputer);
        }
        s.checkedOutPointer = checkedOut != nullptr;
        struct stat st;
        if (::lstat(S(path).c_str(), &st) == 0) s.mode = static_cast<int>(st.st_mode & 0777);
        shown.push_back(s);
    }
    std::vector<Shown> shown;
};

// The view/edit rows of the document's options: file types, viewer, choice,
// selected application.
struct Row {
    const char* types;
    bool viewer;
    int32_t choice;
    std::string selected;
};

void SetRows(CMOXClientDoc& doc, const std::vector<Row>& rows) {
    CMOXViewEditSettingsList list;
    for (const Row& row : rows) list.AddSetting(new CMOXViewEditSettings(row.types, row.viewer, row.choice, Z(row.selected)));
    doc.GetUserOptions().SetViewEditSettings(list);
}

// Every row of one choice, for both purposes and every kind of file.
void SetAllRows(CMOXClientDoc& doc, int32_t choice, const std::string& selected = std::string()) {
    std::vector<Row> rows;
    for (const char* types : {"All other text files", "All other binary files", "All other graphic files"})
        for (bool viewer : {true, false}) rows.push_back({types, viewer, choice, selected});
    SetRows(doc, rows);
}

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

QWidget& Parent() {
    static QWidget parent;
    return parent;
}


// The session's file entry of Main, with the type.
std::unique_ptr<CMOXFileListObj> Entry(const std::string& name, int16_t type = kMOXFileTypeText) {
    return std::unique_ptr<CMOXFileListObj>(tmoxqtest::FileItem(name, type));
}

// Who has Main/NAME checked out, as the server lists it.
std::string HolderOf(CMOXClientDoc& doc, const std::string& name) {
    CMOXFileList* raw = nullptr;
    doc.Comms()->GetFile(CZQString("Main"), CZQString("Main"), Z(name), raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry = list ? list->FetchMOXFileListObjAt(2) : nullptr;
    return entry ? S(entry->m_checkedOutBy) : "?";
}

// Waits (up to five seconds) until no script tool started by this process
// runs any more, then lets the event loop finish with them: a started tool's
// process object deletes itself once it has seen the tool end.
void LetToolsEnd() {
    const auto toolRuns = []() {
        for (const std::string& task : tmoxtest::Names("/proc/self/task")) {
            std::istringstream children(tmoxtest::TempDir::read("/proc/self/task/" + task + "/children"));
            for (std::string pid; children >> pid;)
                if (Has(tmoxtest::TempDir::read("/proc/" + pid + "/cmdline"), "my tools/tool")) return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (toolRuns() && waited.elapsed() < 30000) QTest::qWait(20);
    tmoxqtest::AfterQueuedWork();
}

// A seed line's text for bytes: every byte escaped.
std::string Escaped(const QByteArray& bytes) {
    std::string text;
    char hex[5];
    for (char c : bytes) {
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        text += hex;
    }
    return text;
}

// A small PNG image.
QByteArray PngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A session whose document records the internal text view.
struct ViewSession {
    explicit ViewSession(const std::vector<std::string>& lines) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + work.path()});
        for (std::string line : lines) {
            const size_t at = line.find("%WORK%");
            if (at != std::string::npos) line.replace(at, 6, work.path());
            args.insert(args.end(), {"--line", line});
        }
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
    }
    tmoxtest::TempDir work;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    RecordingDoc doc;
    bool ok = false;
};

}  // namespace

class CMOXClientDocViewTest : public QObject {
    Q_OBJECT

private slots:
    // A local file is text unless one of its first 3000 bytes is zero; a
    // byte-order mark, or a file that cannot be read, counts as text.
    void whichLocalFilesAreText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("text");
        QTest::newRow("plain text") << QByteArray("line\n") << true << true;
        QTest::newRow("empty") << QByteArray() << true << true;
        QTest::newRow("zero as byte 3000") << (QByteArray(2999, 'a') + '\0') << true << false;
        QTest::newRow("zero as byte 3001") << (QByteArray(3000, 'a') + '\0') << true << true;
        QTest::newRow("zero first") << QByteArray("\0abc", 4) << true << false;
        QTest::newRow("UTF-16 mark, zero bytes after it") << QByteArray("\xff\xfe" "a\0b\0", 6) << true << true;
        QTest::newRow("UTF-8 mark, a zero byte") << QByteArray("\xef\xbb\xbf" "a\0", 5) << true << true;
        QTest::newRow("missing") << QByteArray() << false << true;
    }
    void whichLocalFilesAreText() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(bool, text);
        TempDir dir;
        const std::string path = exists ? dir.write("f.bin", bytes.toStdString()) : dir.file("missing");
        QCOMPARE(CMOXClientDoc::IsFileATextFile(Z(path)), text);
    }

    // Each application choice for a local file, through OpenLocalTextFile
    // and through LaunchEditFile with the local flag: the internal view gets
    // the text, the associated application the path, no default nothing;
    // missing rows and a selected application without a command say so.
    void eachChoiceForALocalFile_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("application");  // the selected one: 0 none, 1 the script tool, 2 a missing program
        QTest::addColumn<bool>("view");
        QTest::addColumn<bool>("handlerMissing");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("launchResult");  // LaunchEditFile's, where it differs
        QTest::addColumn<int>("internalShown");
        QTest::addColumn<int>("handlerStarts");
        QTest::addColumn<QString>("message");
        const QString noViewer =
            "Error: You must select a viewer for this file type.\nGo to User Options to select a viewer.";
        const QString noEditor =
            "Error: An editor has not been selected for this file type.\nGo to User Options to select an editor.";
        QTest::newRow("internal viewer") << 1 << 0 << true << false << true << true << 1 << 0 << QString();
        QTest::newRow("internal editor") << 1 << 0 << false << false << true << true << 1 << 0 << QString();
        QTest::newRow("associated viewer") << 3 << 0 << true << false << true << true << 0 << 1 << QString();
        QTest::newRow("associated editor") << 3 << 0 << false << false << true << true << 0 << 1 << QString();
        QTest::newRow("associated viewer, no handler")
            << 3 << 0 << true << true << false << true << 0 << 0
            << "An error occurred while attempting to launch the associated viewer.\nThere may not be any viewer "
               "associated with the selected file.";
        QTest::newRow("associated editor, no handler")
            << 3 << 0 << false << true << false << true << 0 << 0
            << "An error occurred while attempting to launch the associated editor.\nThere may not be any editor "
               "associated with the selected file.";
        QTest::newRow("no default") << 4 << 0 << true << false << true << true << 0 << 0 << QString();
        QTest::newRow("selected viewer") << 2 << 1 << true << false << true << true << 0 << 0 << QString();
        QTest::newRow("selected editor") << 2 << 1 << false << false << true << true << 0 << 0 << QString();
        QTest::newRow("selected viewer that cannot start")
            << 2 << 2 << true << false << false << false << 0 << 0
            << "An error occurred while attempting to launch the associated viewer.";
        QTest::newRow("selected editor that cannot start")
            << 2 << 2 << false << false << false << false << 0 << 0
            << "An error occurred while attempting to launch the associated editor.";
        QTest::newRow("selected viewer without a command") << 2 << 0 << true << false << false << false << 0 << 0 << noViewer;
        QTest::newRow("selected editor without a command") << 2 << 0 << false << false << false << false << 0 << 0 << noEditor;
    }
    void eachChoiceForALocalFile() {
        QFETCH(int, choice);
        QFETCH(int, application);
        QFETCH(bool, view);
        QFETCH(bool, handlerMissing);
        QFETCH(bool, result);
        QFETCH(bool, launchResult);
        QFETCH(int, internalShown);
        QFETCH(int, handlerStarts);
        QFETCH(QString, message);
        TempDir dir;
        const std::string path = dir.write("notes.txt", "some notes\n");
        for (bool throughLaunch : {false, true}) {
            const tmoxqtest::ScriptTool tool;
            RecordingDoc doc;
            SetAllRows(doc, choice,
                       application == 1 ? tool.Template(" %1") : application == 2 ? "/no/such/viewer %1" : "");
            tmoxqtest::DesktopHandlerStandIn handler;
            if (handlerMissing) handler.Missing();
            bool got = false;
            bool checkedOut = false;
            bool fetched = true;
            const QStringList messages = tmoxqtest::MessagesDuring([&]() {
                got = throughLaunch ? doc.LaunchEditFile(CZQString("Main"), nullptr, CZQString(), Z(path), view,
                                                         true, &Parent(), &checkedOut, &fetched)
                                    : doc.OpenLocalTextFile(Z(path), CZQString("Title"), view, &Parent());
            });
            QCOMPARE(got, throughLaunch ? launchResult : result);
            QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
            QCOMPARE(int(doc.shown.size()), internalShown);
            if (internalShown) {
                QCOMPARE(doc.shown[0].text, QString("some notes\n"));
                QCOMPARE(doc.shown[0].view, view);
                QCOMPARE(doc.shown[0].path, path);
                QCOMPARE(doc.shown[0].title, std::string(throughLaunch ? "" : "Title"));
                QCOMPARE(doc.shown[0].checkedOutPointer, throughLaunch);
            }
            QCOMPARE(handler.Targets(handlerStarts), handlerStarts ? QStringList{QString::fromStdString(path)}
                                                                   : QStringList());
            if (application == 1) {
                QVERIFY(tool.Ran());
                LetToolsEnd();
                QCOMPARE(tool.Arguments(), std::vector<std::string>{path});
                QCOMPARE(tool.FileAt(1), std::string("some notes\n"));
            }
            QCOMPARE(tmoxtest::TempDir::read(path), std::string("some notes\n"));
            if (throughLaunch) QVERIFY(!fetched);
            QCOMPARE(doc.GetKeptTransferCount(), size_t(0));
        }
    }

    // No rows at all: OpenLocalTextFile names the missing viewer or editor;
    // LaunchEditFile treats it as no default.
    void noRowAtAll() {
        TempDir dir;
        const std::string path = dir.write("notes.txt", "x\n");
        RecordingDoc doc;
        SetRows(doc, {});
        bool checkedOut = false;
        bool fetched = false;
        QStringList messages = tmoxqtest::MessagesDuring(
            [&]() { QVERIFY(!doc.OpenLocalTextFile(Z(path), CZQString(), false, &Parent())); });
        QCOMPARE(messages, QStringList{"Error: An editor has not been selected for this file type.\nGo to User "
                                       "Options to select an editor."});
        messages = tmoxqtest::MessagesDuring([&]() {
            QVERIFY(doc.LaunchEditFile(CZQString("Main"), nullptr, CZQString(), Z(path), true, true, &Parent(),
                                       &checkedOut, &fetched));
        });
        QCOMPARE(messages, QStringList());
        QVERIFY(doc.shown.empty());
        // No parent: nothing happens.
        SetAllRows(doc, 1);
        QVERIFY(!doc.LaunchEditFile(CZQString("Main"), nullptr, CZQString(), Z(path), true, true, nullptr,
                                    &checkedOut, &fetched));
        QVERIFY(doc.shown.empty());
    }

    // An application given by the caller opens the file whatever the row
    // says.
    void anApplicationOverrideWins() {
        TempDir dir;
        const std::string path = dir.write("notes.txt", "x\n");
        const tmoxqtest::ScriptTool tool;
        RecordingDoc doc;
        SetAllRows(doc, 1);
        bool checkedOut = false;
        bool fetched = false;
        QVERIFY(doc.LaunchEditFile(CZQString("Main"), nullptr, CZQString(), Z(path), false, true, &Parent(),
                                   &checkedOut, &fetched, nullptr, Z(tool.Template(" %1"))));
        QVERIFY(tool.Ran());
        LetToolsEnd();
        QCOMPARE(tool.Arguments(), std::vector<std::string>{path});
        QVERIFY(doc.shown.empty());
    }

    // The internal view's limits: 10485760 bytes open, one more is too
    // large; a UTF-32 file has an encoding it cannot show; a missing file
    // cannot be retrieved; a local binary file opened as it is shows nothing.
    void internalViewLimits_data() {
        QTest::addColumn<int>("kind");  // 0 at the limit, 1 past it, 2 UTF-32, 3 missing, 4 binary
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("at the limit") << 0 << true << QString();
        QTest::newRow("one byte past it") << 1 << false
                                          << "File too large. Unable to view or edit with internal editor.";
        QTest::newRow("UTF-32") << 2 << false
                                << "Invalid file encoding. Unable to view or edit with internal editor.";
        QTest::newRow("missing") << 3 << false << "%1";
        QTest::newRow("binary, launched") << 4 << true << QString();
    }
    void internalViewLimits() {
        QFETCH(int, kind);
        QFETCH(bool, result);
        QFETCH(QString, message);
        TempDir dir;
        std::string path = dir.file("big.txt");
        if (kind <= 1)
            path = dir.write("big.txt", std::string(size_t(CMOXClientDoc::kMaxInternalTextFileSize) + kind, 'a'));
        if (kind == 2) path = dir.write("wide.txt", std::string("\xff\xfe\0\0a\0\0\0", 8));
        if (kind == 4) path = dir.write("data.bin", std::string("\0\1\2", 3));
        message.replace("%1", "Unable to retrieve the following file: \n\t" + QString::fromStdString(path) +
                                  " \nMake sure the file exists, and that it is readable.");
        RecordingDoc doc;
        SetAllRows(doc, 1);
        bool got = false;
        const QStringList messages = tmoxqtest::MessagesDuring([&]() {
            if (kind == 4) {
                bool checkedOut = false;
                bool fetched = false;
                got = doc.LaunchEditFile(CZQString("Main"), nullptr, CZQString(), Z(path), true, true, &Parent(),
                                         &checkedOut, &fetched);
            } else {
                got = doc.OpenLocalTextFile(Z(path), CZQString(), true, &Parent());
            }
        });
        QCOMPARE(got, result);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(int(doc.shown.size()), result && kind != 4 ? 1 : 0);
        if (kind == 0) QCOMPARE(doc.shown[0].text.size(), int(CMOXClientDoc::kMaxInternalTextFileSize));
    }

    // The document's own internal view is the modal view/edit dialog with
    // the pane holding the text, titled by purpose.
    void theDocumentsOwnTextViewIsTheEditDialog() {
        TempDir dir;
        const std::string path = dir.write("notes.txt", "some notes\n");
        for (bool view : {true, false}) {
            CMOXClientDoc doc;
            SetAllRows(doc, 1);
            QString title;
            QString text;
            bool readOnly = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditFileDlg>([&](CMOXEditFileDlg& dialog) {
                title = dialog.windowTitle();
                text = dialog.GetPane()->m_texteditViewer->toPlainText();
                readOnly = dialog.GetPane()->m_buttonSave->isHidden();
                dialog.close();
            })});
            bool got = false;
            QCOMPARE(driver.Run([&]() { got = doc.OpenLocalTextFile(Z(path), CZQString(), view, &Parent()); }),
                     QStringList());
            QVERIFY(got);
            QVERIFY(driver.Done());
            QCOMPARE(text, QString("some notes\n"));
            QCOMPARE(title, view ? QString("View File") : "Edit File: " + QString::fromStdString(path));
            QCOMPARE(readOnly, view);
        }
    }

    // Viewing a server version: the internal view gets a temporary copy of
    // that version, released when the call returns; the local file (edited,
    // writable) stays as it was and nothing is fetched into it.
    void viewingAServerVersion() {
        ViewSession s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"});
        QVERIFY(s.ok);
        SetAllRows(s.doc, 1);
        const std::string local = s.work.write("a.txt", "my own work\n");
        const auto item = Entry("a.txt");
        for (const char* version : {"1", ""}) {
            s.doc.shown.clear();
            bool checkedOut = false;
            bool fetched = true;
            const QStringList messages = tmoxqtest::MessagesDuring([&]() {
                QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(version), Z(local), true, false,
                                             &Parent(), &checkedOut, &fetched));
            });
            QCOMPARE(messages, QStringList());
            QCOMPARE(int(s.doc.shown.size()), 1);
            QCOMPARE(s.doc.shown[0].text, QString(*version ? "one\n" : "two\n"));
            QVERIFY(s.doc.shown[0].view);
            QVERIFY(s.doc.shown[0].path != local);
            QVERIFY(!tmoxtest::Exists(s.doc.shown[0].path));
            QVERIFY(s.doc.shown[0].withItem);
            QVERIFY(!fetched);
            QVERIFY(!checkedOut);
        }
        QCOMPARE(tmoxtest::TempDir::read(local), std::string("my own work\n"));
        QVERIFY(Mode(local) & 0200);
        QCOMPARE(s.record.Count(CMOXRequestCheckoutFile::kType), size_t(0));
        QCOMPARE(HolderOf(s.doc, "a.txt"), std::string());

        // A version the server lacks: its refusal, nothing shown.
        s.doc.shown.clear();
        bool checkedOut = false;
        bool fetched = false;
        bool got = true;
        const QStringList messages = tmoxqtest::MessagesDuring([&]() {
            got = s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString("9"), Z(local), true, false, &Parent(),
                                       &checkedOut, &fetched);
        });
        QVERIFY(!got);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("Error getting file: "), qPrintable(messages[0]));
        QVERIFY(s.doc.shown.empty());
    }

    // A server version viewed with the associated application: the copy is
    // kept, read-only, while the application may read it, and removed when
    // the last outside application has ended. With no default, nothing is
    // shown, the copy is released and the call succeeds.
    void aViewedCopyKeptForTheAssociatedApplication() {
        ViewSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        const auto item = Entry("a.txt");
        bool checkedOut = false;
        bool fetched = false;
        {
            SetAllRows(s.doc, 3);
            tmoxqtest::DesktopHandlerStandIn handler;
            QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString("1"), CZQString(), true, false,
                                         &Parent(), &checkedOut, &fetched));
            const QStringList targets = handler.Targets(1);
            QCOMPARE(targets.size(), 1);
            const std::string copy = targets[0].toStdString();
            QCOMPARE(tmoxtest::TempDir::read(copy), std::string("one\n"));
            QVERIFY(tmoxtest::IsReadOnly(copy));
            QCOMPARE(s.doc.GetKeptTransferCount(), size_t(1));
            QCOMPARE(s.doc.GetExternalToolUseCount(), 1);
            s.doc.KillExternalProcess();
            QCOMPARE(s.doc.GetKeptTransferCount(), size_t(0));
            QVERIFY(!tmoxtest::Exists(copy));
        }
        SetAllRows(s.doc, 4);
        const QStringList messages = tmoxqtest::MessagesDuring([&]() {
            QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString("1"), CZQString(), true, false,
                                         &Parent(), &checkedOut, &fetched));
        });
        QCOMPARE(messages, QStringList());
        QVERIFY(s.doc.shown.empty());
        QCOMPARE(s.doc.GetKeptTransferCount(), size_t(0));
    }

    // Editing a server file checks it out into the local path first: the
    // local file's state as a column (the question for a writable one
    // answered Skip, so the user's work survives), the file writable after,
    // checked out to the user, and the editor given the item with its new
    // check-out.
    void editingChecksOutFirst_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing") << false << false << false << 0 << "one\n";
        QTest::newRow("read-only, as the server has it") << true << false << false << 0 << "one\n";
        QTest::newRow("writable, as the server has it") << true << false << true << 1 << "one\n";
        QTest::newRow("writable, edited") << true << true << true << 1 << "my own work\n";
    }
    void editingChecksOutFirst() {
        QFETCH(bool, present);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, questions);
        QFETCH(QString, after);
        ViewSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        SetAllRows(s.doc, 1);
        const std::string local = s.work.file("a.txt");
        if (present) {
            s.work.write("a.txt", edited ? "my own work\n" : "one\n");
            ::chmod(local.c_str(), writable ? 0644 : 0444);
        }
        const auto item = Entry("a.txt");
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
        bool checkedOut = false;
        bool fetched = false;
        const QStringList messages = tmoxqtest::MessagesDuring([&]() {
            QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), Z(local), false, false,
                                         &Parent(), &checkedOut, &fetched));
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(int(script.asked.size()), questions);
        QVERIFY(checkedOut);
        QVERIFY(fetched);
        QCOMPARE(tmoxtest::TempDir::read(local), after.toStdString());
        QVERIFY(Mode(local) & 0200);
        QCOMPARE(HolderOf(s.doc, "a.txt"), std::string("ann"));
        CMOXRequestCheckoutFile sent;
        QVERIFY(s.record.ReadLast(CMOXRequestCheckoutFile::kType, sent));
        QCOMPARE(S(sent.m_comment), std::string("MOX GUI File Edit"));
        QCOMPARE(S(sent.m_version), std::string("1"));
        QCOMPARE(int(s.doc.shown.size()), 1);
        const Shown& shown = s.doc.shown[0];
        QCOMPARE(shown.text, after);
        QVERIFY(!shown.view);
        QCOMPARE(shown.path, local);
        QCOMPARE(shown.checkedOutBy, std::string("ann"));
        QCOMPARE(shown.checkoutLocation, s.work.path());
        QCOMPARE(shown.checkoutComputer, std::string("tests"));
        QVERIFY(shown.checkedOutPointer);
        QVERIFY(shown.mode & 0200);
    }

    // A local copy outside the working folder: the check-out for editing
    // places it in the folder the copy is in (the working folder gets
    // nothing), and the editor opens it writable. Missing, or there and
    // read-only as the server has it.
    void editingACopyOutsideTheWorkingFolder() {
        for (const bool present : {false, true}) {
            ViewSession s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            SetAllRows(s.doc, 1);
            tmoxtest::TempDir elsewhere;
            const std::string local = elsewhere.file("a.txt");
            if (present) {
                elsewhere.write("a.txt", "one\n");
                ::chmod(local.c_str(), 0444);
            }
            const auto item = Entry("a.txt");
            bool checkedOut = false;
            bool fetched = false;
            const QStringList messages = tmoxqtest::MessagesDuring([&]() {
                QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), Z(local), false, false,
                                             &Parent(), &checkedOut, &fetched));
            });
            QCOMPARE(messages, QStringList());
            QVERIFY(checkedOut && fetched);
            QCOMPARE(HolderOf(s.doc, "a.txt"), std::string("ann"));
            QCOMPARE(tmoxtest::TempDir::read(local), std::string("one\n"));
            QVERIFY(!tmoxtest::Exists(s.work.file("a.txt")));
            QCOMPARE(int(s.doc.shown.size()), 1);
            QCOMPARE(s.doc.shown[0].path, local);
            QCOMPARE(s.doc.shown[0].checkoutLocation, elsewhere.path());
            QVERIFY2(s.doc.shown[0].mode & 0200, present ? "present" : "missing");
        }
    }

    // A file the user already holds (found through the file list) is not
    // checked out again: a missing local file gets the version held, a
    // present one is only made writable. A file the caller says is checked
    // out is not checked out either. Writable as the editor opens it, the
    // internal one or an application the caller names.
    void editingAFileTheUserHolds() {
        for (int local = 0; local < 3;
             ++local) {  // held: 0 missing, 1 read-only; 2 the caller says so, missing
            for (const bool application : {false, true}) {
                std::vector<std::string> lines{"file Main/a.txt text 1 1000 one\\n",
                                               "file Main/a.txt text 2 2000 two\\n"};
                if (local < 2) lines.push_back("checkout ann Main Main/a.txt shared %WORK%");
                ViewSession s(lines);
                QVERIFY(s.ok);
                SetAllRows(s.doc, 1);
                const std::string path = s.work.file("a.txt");
                if (local == 1) {
                    s.work.write("a.txt", "one\n");
                    ::chmod(path.c_str(), 0444);
                }
                const auto item = Entry("a.txt");
                bool checkedOut = local == 2;
                bool fetched = false;
                const tmoxqtest::ScriptTool tool;
                const CZQString editor = application ? Z(tool.Template(" %1")) : CZQString();
                const QStringList messages = tmoxqtest::MessagesDuring([&]() {
                    QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), Z(path), false,
                                                 false, &Parent(), &checkedOut, &fetched, nullptr, editor));
                });
                const QByteArray where =
                    QByteArray::number(local) + (application ? " application" : " internal");
                QCOMPARE(messages, QStringList());
                QCOMPARE(s.record.Count(CMOXRequestCheckoutFile::kType), size_t(0));
                QVERIFY(checkedOut);
                QVERIFY(fetched);
                QCOMPARE(tmoxtest::TempDir::read(path), std::string(local == 1 ? "one\n" : "two\n"));
                QVERIFY2(Mode(path) & 0200, where.constData());
                if (application) {
                    QVERIFY(tool.Ran());
                    LetToolsEnd();
                    QCOMPARE(tool.Arguments(), std::vector<std::string>{path});
                    QVERIFY(s.doc.shown.empty());
                    continue;
                }
                QCOMPARE(int(s.doc.shown.size()), 1);
                QCOMPARE(s.doc.shown[0].checkedOutBy, std::string("ann"));
                QVERIFY(s.doc.shown[0].mode & 0200);
            }
        }
    }

    // A check-out the server refuses (bob holds the file exclusively) shows
    // its reason once, in the error box; one cancelled at the question for a writable local file
    // returns false without a message. The local file stays as it was.
    void aRefusedOrCancelledCheckOut() {
        for (bool cancel : {false, true}) {
            std::vector<std::string> lines{"file Main/a.txt text 1 1000 one\\n"};
            if (!cancel) lines.push_back("checkout bob Main Main/a.txt exclusive /elsewhere");
            ViewSession s(lines);
            QVERIFY(s.ok);
            SetAllRows(s.doc, 1);
            const std::string local = s.work.write("a.txt", "my own work\n");
            ::chmod(local.c_str(), 0644);
            tmoxqtest::PromptScript script({int(cancel ? CVRMessageBox::MBCancel : CVRMessageBox::MBSkip)});
            const auto item = Entry("a.txt");
            bool checkedOut = false;
            bool fetched = true;
            bool got = true;
            const QStringList messages = tmoxqtest::MessagesDuring([&]() {
                got = s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), Z(local), false, false,
                                           &Parent(), &checkedOut, &fetched);
            });
            QCOMPARE(int(script.asked.size()), cancel ? 1 : 0);
            if (cancel) QVERIFY(Has(script.asked[0], "The following file is writable: "));
            QVERIFY(!got);
            QVERIFY(!fetched);
            QVERIFY(!checkedOut);
            if (cancel) {
                QCOMPARE(messages, QStringList());
            } else {
                QCOMPARE(messages.size(), 1);
                QVERIFY2(messages[0].startsWith("Error checking out file: ") && messages[0].contains("locked"),
                         qPrintable(messages[0]));
            }
            QCOMPARE(tmoxtest::TempDir::read(local), std::string("my own work\n"));
            QVERIFY(s.doc.shown.empty());
            // A cancel at the local file's question leaves the server's
            // check-out standing, as the check-out dialog does.
            QCOMPARE(HolderOf(s.doc, "a.txt"), std::string(cancel ? "ann" : "bob"));
        }
    }

    // By repository path and name: the file's entry comes from the server;
    // a name it lacks fails without a message.
    void byRepositoryPathAndName() {
        ViewSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        SetAllRows(s.doc, 1);
        bool checkedOut = false;
        bool fetched = false;
        const QStringList messages = tmoxqtest::MessagesDuring([&]() {
            QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), CZQString("Main"), CZQString("a.txt"), CZQString(),
                                         CZQString(), true, false, &Parent(), &checkedOut, &fetched));
            QVERIFY(!s.doc.LaunchEditFile(CZQString("Main"), CZQString("Main"), CZQString("none.txt"), CZQString(),
                                          CZQString(), true, false, &Parent(), &checkedOut, &fetched));
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(int(s.doc.shown.size()), 1);
        QCOMPARE(s.doc.shown[0].text, QString("one\n"));
    }

    // A symbolic link entry opened for editing shows the link's target in
    // the internal editor, whatever the row says.
    void aLinkIsEditedAsItsTarget() {
        TempDir dir;
        const std::string link = dir.file("link");
        QCOMPARE(::symlink("target file.txt", link.c_str()), 0);
        RecordingDoc doc;
        SetAllRows(doc, 4);
        const auto item = Entry("link", kMOXFileTypeSymlink);
        bool checkedOut = true;
        bool fetched = false;
        QVERIFY(doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), Z(link), false, true, &Parent(),
                                   &checkedOut, &fetched));
        QCOMPARE(int(doc.shown.size()), 1);
        QCOMPARE(doc.shown[0].text, QString("target file.txt"));
        QVERIFY(!doc.shown[0].view);
    }

    // An image goes to the graphic viewer, titled by the repository path and
    // the version viewed (or by the caller's title); an image name whose
    // content is no image is neither graphic nor text and shows nothing.
    void imagesInTheGraphicViewer() {
        ViewSession s({"file Main/p.png binary 1 1000 " + Escaped(PngBytes()),
                       "file Main/fake.png binary 1 1000 not an image"});
        QVERIFY(s.ok);
        SetAllRows(s.doc, 1);
        for (bool titled : {false, true}) {
            const auto item = Entry("p.png", kMOXFileTypeBinary);
            QString title;
            QSize image;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXViewGraphicDlg>([&](CMOXViewGraphicDlg& dialog) {
                title = dialog.windowTitle();
                image = dialog.GetPane()->GetImage().size();
                dialog.reject();
            })});
            bool checkedOut = false;
            bool fetched = false;
            const CZQString given("My picture");
            bool got = false;
            QCOMPARE(driver.Run([&]() {
                got = s.doc.LaunchEditFile(CZQString("Main"), item.get(), CZQString(), CZQString(), true, false,
                                           &Parent(), &checkedOut, &fetched, titled ? &given : nullptr);
            }),
                     QStringList());
            QVERIFY(got);
            QVERIFY(driver.Done());
            QCOMPARE(title, titled ? QString("My picture") : QString("View File: Main/p.png (version 1)"));
            QCOMPARE(image, QSize(4, 3));
        }
        const auto fake = Entry("fake.png", kMOXFileTypeBinary);
        bool checkedOut = false;
        bool fetched = false;
        tmoxqtest::Driver driver({});
        QCOMPARE(driver.Run([&]() {
            QVERIFY(s.doc.LaunchEditFile(CZQString("Main"), fake.get(), CZQString(), CZQString(), true, false,
                                         &Parent(), &checkedOut, &fetched));
        }),
                 QStringList());
        QVERIFY(s.doc.shown.empty());
    }

    // A shelved file is viewed through a temporary copy: the internal view
    // gets its text titled by its repository path and the copy goes; a
    // selected or the associated application keeps the copy, writable again,
    // after it started; a shelved image name whose content is no image is
    // not graphic.
    void viewingAShelvedFile() {
        ViewSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        TempDir scratch;
        const std::unique_ptr<CMOXShelf> shelf = tmoxqtest::ShelveOneFile(s.doc, scratch, "a.txt", "shelved\n");
        QVERIFY(shelf);
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(1);
        QVERIFY(file);
        SetAllRows(s.doc, 1);
        s.doc.LaunchViewShelfFile(&Parent(), shelf->GetDBRecordID(), file);
        QCOMPARE(int(s.doc.shown.size()), 1);
        QCOMPARE(s.doc.shown[0].text, QString("shelved\n"));
        QCOMPARE(s.doc.shown[0].title, "View File: " + S(file->GetFullFilePath()));
        QVERIFY(s.doc.shown[0].view);
        QVERIFY(!tmoxtest::Exists(s.doc.shown[0].path));

        const tmoxqtest::ScriptTool tool;
        SetAllRows(s.doc, 2, tool.Template(" %1"));
        s.doc.LaunchViewShelfFile(&Parent(), shelf->GetDBRecordID(), file);
        QVERIFY(tool.Ran());
        LetToolsEnd();
        QCOMPARE(tool.FileAt(1), std::string("shelved\n"));
        QCOMPARE(s.doc.GetKeptTransferCount(), size_t(1));
        QVERIFY(tmoxtest::Exists(tool.Arguments().at(0)));
        QVERIFY(!tmoxtest::IsReadOnly(tool.Arguments().at(0)));
        s.doc.KillExternalProcess();
        QVERIFY(!tmoxtest::Exists(tool.Arguments().at(0)));
        // The associated application's copy is kept writable too.
        {
            SetAllRows(s.doc, 3);
            tmoxqtest::DesktopHandlerStandIn handler;
            s.doc.LaunchViewShelfFile(&Parent(), shelf->GetDBRecordID(), file);
            const QStringList targets = handler.Targets(1);
            QCOMPARE(targets.size(), 1);
            const std::string copy = targets[0].toStdString();
            QCOMPARE(tmoxtest::TempDir::read(copy), std::string("shelved\n"));
            QVERIFY(!tmoxtest::IsReadOnly(copy));
            QCOMPARE(s.doc.GetKeptTransferCount(), size_t(1));
            s.doc.KillExternalProcess();
            QVERIFY(!tmoxtest::Exists(copy));
        }
        // Nothing without a shelf file.
        s.doc.LaunchViewShelfFile(&Parent(), shelf->GetDBRecordID(), nullptr);
        QCOMPARE(s.doc.GetKeptTransferCount(), size_t(0));
    }

    void aShelvedImageNameIsNotEnough() {
        ViewSession s({"file Main/fake.png binary 1 1000 x"});
        QVERIFY(s.ok);
        TempDir scratch;
        const std::unique_ptr<CMOXShelf> shelf =
            tmoxqtest::ShelveOneFile(s.doc, scratch, "fake.png", "not an image");
        QVERIFY(shelf);
        SetRows(s.doc, {{"All other graphic files", true, 3, ""}, {"All other binary files", true, 4, ""}});
        tmoxqtest::DesktopHandlerStandIn handler;
        const QStringList messages = tmoxqtest::MessagesDuring(
            [&]() { s.doc.LaunchViewShelfFile(&Parent(), shelf->GetDBRecordID(), shelf->m_files.FetchMOXShelfFileAt(1)); });
        QCOMPARE(messages, QStringList());
        QCOMPARE(handler.Targets(), QStringList());
        QCOMPARE(s.doc.GetKeptTransferCount(), size_t(0));
    }
};

TMOX_QTEST_CLASS(CMOXClientDocViewTest)
#include "CMOXClientDocView_test.moc"
