// The main window's file commands beyond Get, Check In and Check Out,
// through the devserver from where the user starts: the command's action
// over the source view's selection, the dialog answered, the server's
// records and the files on disk after it; the selections that open no
// dialog; and Get and Break Shares opening wide enough for their forms.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <cstdlib>
#include <QMimeData>
#include <QTreeWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/MOXFileVersionToTemp.h"
#include "gui/run/CMOXDesktopGet.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXBreakShareDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXBulkCustomFieldChangeDlg.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/CMOXCreateShareDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXOptions.h"
#include "gui/framework/dialogs/CMOXGraphicOptionPrompt.h"
#include "records/CMOXBaseUserOptions.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXViewEditSettings.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/DialogsFile.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/MainWindowTest.h"

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

using mainwintest::SelectFiles;

// The window logged in as demo with a source view at the repository.
struct Session {
    tmoxtest::TempDir work;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    // faults: more devserver arguments ("--fault", "NAME", ...).
    Session(std::vector<std::string> lines, const char* repository = "Demo", std::vector<std::string> faults = {}) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), faults.begin(), faults.end());
        for (std::string& line : lines) {
            const size_t at = line.find("$WORK");
            if (at != std::string::npos) line.replace(at, 5, work.path());
            args.insert(args.end(), {"--line", line});
        }
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        view = mainwintest::LogInWithSourceViewAt(*window, repository);
        ok = view != nullptr;
    }
    CMOXActions& actions() { return window->GetActions(); }
};

// Clicks the button with an answerer of its own, so that a message box the
// click opens is recorded and closed too.
void Click(QPushButton* button, QStringList& messages) {
    mainwintest::ModalAnswerer inner;
    button->click();
    messages << inner.messages();
}

// Text files are viewed and edited with the application the desktop
// associates with them.
void OpenTextWithTheDesktop(CMOXDocWindow& window) {
    CMOXViewEditSettingsList list;
    for (bool viewer : {true, false})
        list.AddSetting(new CMOXViewEditSettings(CZQString("*.txt"), viewer, CMOXViewEditSettings::kAssociated));
    window.GetUserOptions().SetViewEditSettings(list);
}

// Whether the server lists the file in the repository.
bool ServerHas(CMOXDocWindow& window, const char* repository, const char* name) {
    CMOXFileList* raw = nullptr;
    const uint8_t status = window.Comms()->GetFile(repository, "Demo", name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (entry && !entry->IsRepository() && ToQString(entry->m_name) == QString::fromUtf8(name) &&
            !(entry->m_flags & CMOXFileListObj::kFlagRemoved))
            return true;
    }
    return false;
}

QString ClassOf(QObject* object) { return QString::fromUtf8(object->metaObject()->className()); }

// The activity log's lines.
QStringList LogLines(CMOXDocWindow& window) {
    return ToQString(CZQString(window.GetActivityLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class CMOXDocWindowFileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The edit window's Save, Check In and Close reaches the check-in
    // dialog through its opener.
    void init() { MOXRegisterPaneOperationDialogs(); }

    // Add Label from the file list labels the selected file with the label
    // chosen; Break Shares from a shared file's repository breaks its share.
    void labelAndBreakShares() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta", "repo Demo/dst",
                   "label Rel Demo/b.txt 1"});
        QVERIFY(s.ok);
        QStringList opened, inside;
        bool refreshHeld = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            refreshHeld = refreshHeld || !s.window->IsRefreshAllowed();
            if (auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog)) {
                label->m_comboLabel->setCurrentIndex(label->m_comboLabel->findText(QStringLiteral("Rel")));
                Click(label->m_buttonOK, inside);
            }
            if (auto* share = qobject_cast<CMOXBreakShareDlg*>(dialog)) {
                share->m_ptexteditComments->setPlainText(QStringLiteral("own copy"));
                Click(share->m_pbuttonOK, inside);
            }
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddToLabel->isEnabled(), 5000);
        s.actions().actionAddToLabel->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXAddToLabelDlg"});
        QVERIFY(refreshHeld);
        QVERIFY(s.window->IsRefreshAllowed());
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        const std::vector<std::string> labels = s.record.All(CMOXRequestLabelFileOrDirectory::kType);
        QCOMPARE(labels.size(), size_t(1));
        CMOXRequestLabelFileOrDirectory label;
        QVERIFY(tmoxtest::RequestRecord::ReadHex(labels[0], label));
        QCOMPARE(ToQString(label.m_repository), QStringLiteral("Demo"));
        QCOMPARE(ToQString(label.m_label), QStringLiteral("Rel"));
        QCOMPARE(label.m_items.GetCount(), 1u);
        QCOMPARE(ToQString(*label.m_items.GetStringAt(1)), QStringLiteral("a.txt"));
        // The labelling writes no line of its own in the activity log.
        QVERIFY2(LogLines(*s.window).filter(QStringLiteral("Labeled ")).isEmpty(),
                 qPrintable(LogLines(*s.window).join("|")));

        // a.txt shared into Demo/dst, then its share broken there.
        CZQStringList names;
        names.AddStringToList("a.txt");
        QCOMPARE(int(s.window->Comms()->CreateShare("Demo", "Demo", "Demo/dst", names, "share", false)), 0);
        s.view->SetDefaultRepositorySelection(CZQString("Demo/dst"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/dst"),
                                  20000);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionBreakShare->isEnabled(), 5000);
        s.actions().actionBreakShare->m_pToolbarAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXAddToLabelDlg", "CMOXBreakShareDlg"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        CMOXRequestBreakShareFile broken;
        QVERIFY(s.record.ReadLast(CMOXRequestBreakShareFile::kType, broken));
        QCOMPARE(ToQString(broken.m_repository), QStringLiteral("Demo/dst"));
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Break Shares on a shared file of a repository with a long path: the
    // dialog opens at least as wide as its form (500 pixels), and its fields
    // show their values whole, the screen having the room.
    // Get from its command opens the dialog at least as wide as its form
    // (542 pixels), not at the narrower mean of its size hints: in a smaller
    // font than the form was laid out for too (as on a desktop whose font
    // gives the hints 470 pixels).
    void theGetDialogOpensAtItsFormsWidth() {
        ResetDialogsFile();
        const QFont font = QApplication::font();
        QFont smaller = font;
        smaller.setPointSizeF(font.pointSizeF() * 0.8);
        QApplication::setFont(smaller);
        const auto restore = qScopeGuard([&] { QApplication::setFont(font); });
        Session s({"file Demo/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        int width = 0, hintsMean = 0;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (qobject_cast<CMOXGetFilesDlg*>(dialog)) {
                width = dialog->width();
                hintsMean = (dialog->sizeHint().width() + dialog->minimumSizeHint().width()) / 2;
            }
            dialog->reject();
        });
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionGet->isEnabled(), 5000);
        s.actions().actionGet->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY2(hintsMean < 542, qPrintable(QString::number(hintsMean)));
        QVERIFY2(width >= 542, qPrintable(QString("%1 (hints %2)").arg(width).arg(hintsMean)));
    }

    void breakSharesShowsItsFieldsWhole() {
        // Its size not remembered (a saved size wins over the first show's).
        ResetDialogsFile();
        const std::string target = "Demo/shared-into-a-longer-path";
        const QString name = QStringLiteral("a-file-with-a-longer-name.txt");
        Session s(
            {"file Demo/" + name.toStdString() + " text 1 0 alpha", "file " + target + "/x.txt text 1 0 x"});
        QVERIFY(s.ok);
        CZQStringList names;
        names.AddStringToList(name.toUtf8().constData());
        QCOMPARE(int(s.window->Comms()->CreateShare("Demo", "Demo", target.c_str(), names, "share", false)),
                 0);
        s.view->SetDefaultRepositorySelection(CZQString(target.c_str()), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()),
                                  QString::fromStdString(target), 20000);
        QVERIFY(SelectFiles(*s.view, {name}));
        int width = 0;
        QStringList cut, values;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* shares = qobject_cast<CMOXBreakShareDlg*>(dialog);
            if (!shares) return dialog->reject();
            width = shares->width();
            for (QLineEdit* field :
                 {shares->m_peditBranch, shares->m_peditSourceRepo, shares->m_peditFiles}) {
                values << field->text();
                // The room a line edit gives its text: its width less its
                // frame and margins (its hint less the 17 "x" it holds).
                const QFontMetrics metrics = field->fontMetrics();
                const int chrome =
                    field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
                if (metrics.horizontalAdvance(field->text()) > field->width() - chrome)
                    cut << field->objectName();
            }
            shares->reject();
        });
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionBreakShare->isEnabled(), 5000);
        s.actions().actionBreakShare->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(values.size(), 3);
        QVERIFY2(values[2].contains(name), qPrintable(values.join("|")));
        QVERIFY2(width >= 500, qPrintable(QString::number(width)));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ") + " cut at " + QString::number(width)));
    }

    // Selections that open no dialog, as a table: with the branch tree
    // focused, and with the file list focused but nothing selected. Logged
    // out, no command does anything.
    void selectionsThatOpenNothing() {
        Session s({"file Demo/a.txt text 1 0 alpha", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            dialog->reject();
        });
        const QString none = QStringLiteral("You must select one file or repository before continuing.");
        const QString viewEdit = QStringLiteral("You must select one file to view or edit.");
        const QString single = QStringLiteral("You must select a single file to be opened locally.");
        struct Row {
            const char* name;
            void (CMOXDocWindow::*handler)();
            QStringList branchTree;  // the messages with the branch tree focused
        };
        const Row rows[] = {
            {"add label", &CMOXDocWindow::slotactionAddToLabel, {}},
            {"merge", &CMOXDocWindow::slotactionMerge, {none}},
            {"view", &CMOXDocWindow::slotactionViewFile, {viewEdit}},
            {"edit", &CMOXDocWindow::slotactionEditFile, {viewEdit}},
            {"open locally", &CMOXDocWindow::slotactionOpenLocalFile, {single}},
        };
        s.window->activateWindow();
        s.view->ShowBranchTree();
        QVERIFY(s.view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->BranchPaneHasFocus(), 5000);
        int shown = 0;
        for (const Row& row : rows) {
            (s.window.get()->*row.handler)();
            QVERIFY2(answers.messages().mid(shown) == row.branchTree,
                     qPrintable(QString::fromUtf8(row.name) + ": " + answers.messages().mid(shown).join("|")));
            shown = answers.messages().size();
            QVERIFY2(s.window->IsRefreshAllowed(), row.name);
        }
        QCOMPARE(opened, QStringList());
        // Plain boxes: no icon (only a missing source view warns).
        QVERIFY(shown > 0);
        for (const QMessageBox::Icon icon : answers.icons()) QCOMPARE(icon, QMessageBox::NoIcon);
        s.window->slotactionDisconnect();
        QVERIFY(!s.window->IsLoggedIn());
        for (const Row& row : rows) (s.window.get()->*row.handler)();
        QCOMPARE(answers.messages().size(), shown);
        QCOMPARE(opened, QStringList());
    }

    // Add to Label with "Version in working directory": of the selected
    // files only the one whose local copy is its recorded version unchanged
    // is labelled, at that version; an edited copy and a file never got are
    // left out after the warning. A repository selected in the tree is
    // labelled through its files, each at its recorded version.
    void labelTheWorkingDirectoryVersions() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/a.txt text 2 0 alpha two",
                   "file Demo/b.txt text 1 0 beta", "file Demo/c.txt text 1 0 gamma",
                   "file Demo/sub/d.txt text 1 0 delta", "file Demo/sub/e.txt text 1 0 epsilon",
                   "label Rel Demo/b.txt 1", "workdir demo Demo Demo $WORK", "workdir demo Demo Demo/sub $WORK/sub"});
        QVERIFY(s.ok);
        QStringList inside;
        bool workingDirOffered = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* get = qobject_cast<CMOXGetFilesDlg*>(dialog)) Click(get->m_buttonOK, inside);
            if (auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog)) {
                workingDirOffered = label->m_radioWorkingDirVersion->isEnabled() &&
                                    !label->m_radioWorkingDirVersion->isHidden();
                label->m_comboLabel->setCurrentIndex(label->m_comboLabel->findText(QStringLiteral("Rel")));
                label->m_radioWorkingDirVersion->setChecked(true);
                Click(label->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        // a.txt and b.txt got (a.txt at version 2), b.txt then edited; c.txt never got.
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionGet->isEnabled(), 5000);
        s.actions().actionGet->m_pMenuAction->trigger();
        QCOMPARE(ReadFile(QString::fromStdString(s.work.file("a.txt"))), QByteArray("alpha two"));
        {
            QFile b(QString::fromStdString(s.work.file("b.txt")));
            b.setPermissions(b.permissions() | QFile::WriteOwner);
            QVERIFY(b.open(QIODevice::WriteOnly | QIODevice::Truncate));
            b.write("beta, edited here");
        }
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddToLabel->isEnabled(), 5000);
        s.actions().actionAddToLabel->m_pMenuAction->trigger();
        QVERIFY(workingDirOffered);
        QCOMPARE(inside, QStringList{QStringLiteral("There are missing, modified, and/or unknown files in the working "
                                                    "directory. \nThese files will not be labeled.")});
        inside.clear();
        std::vector<std::string> sent = s.record.All(CMOXRequestLabelFileOrDirectory::kType);
        QCOMPARE(sent.size(), size_t(1));
        CMOXRequestLabelFileOrDirectory label;
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[0], label));
        QCOMPARE(ToQString(label.m_repository), QStringLiteral("Demo"));
        QCOMPARE(label.m_items.GetCount(), 1u);
        QCOMPARE(ToQString(*label.m_items.GetStringAt(1)), QStringLiteral("a.txt"));
        QCOMPARE(label.m_versions, std::vector<int32_t>{2});

        // The repository Demo/sub, got (into its folder, made first), then
        // labelled through its files.
        QVERIFY(QDir().mkpath(QString::fromStdString(s.work.file("sub"))));
        s.view->SetDefaultRepositorySelection(CZQString("Demo/sub"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/sub"),
                                  20000);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("d.txt"), QStringLiteral("e.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionGet->isEnabled(), 5000);
        s.actions().actionGet->m_pMenuAction->trigger();
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(ReadFile(QString::fromStdString(s.work.file("sub/d.txt"))), QByteArray("delta"));
        QCOMPARE(ReadFile(QString::fromStdString(s.work.file("sub/e.txt"))), QByteArray("epsilon"));
        QVERIFY(s.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddToLabel->isEnabled(), 5000);
        s.actions().actionAddToLabel->m_pMenuAction->trigger();
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        sent = s.record.All(CMOXRequestLabelFileOrDirectory::kType);
        QCOMPARE(sent.size(), size_t(2));
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[1], label));
        QCOMPARE(ToQString(label.m_repository), QStringLiteral("Demo/sub"));
        QCOMPARE(label.m_items.GetCount(), 2u);
        QCOMPARE(ToQString(*label.m_items.GetStringAt(1)), QStringLiteral("d.txt"));
        QCOMPARE(ToQString(*label.m_items.GetStringAt(2)), QStringLiteral("e.txt"));
        QCOMPARE(label.m_versions, (std::vector<int32_t>{1, 1}));
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Add to Label with "Version in working directory" where the folder
    // holds older versions than the server's latest: the label goes on the
    // version each file's metadata records (the request names it), for one
    // file and for several of different versions, never on the latest.
    void labelTheWorkingDirectoryVersionsNotTheLatest() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/a.txt text 2 0 alpha two",
                   "file Demo/a.txt text 3 0 alpha three", "file Demo/b.txt text 1 0 beta",
                   "file Demo/b.txt text 2 0 beta two", "label Rel Demo/b.txt 2", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        for (const auto& got : {std::make_pair("a.txt", "2"), std::make_pair("b.txt", "1")}) {
            CMOXDesktopGet get(s.window.get(), s.window.get());
            get.options.branch = CZQString("Demo");
            get.options.version = CZQString(got.second);
            QVERIFY(get.OneFile(CZQString((std::string("Demo/") + got.first).c_str()), CZQString(s.work.file(got.first).c_str()),
                                kWritableFileSkip, true)
                        .Ok());
        }
        QCOMPARE(ReadFile(QString::fromStdString(s.work.file("a.txt"))), QByteArray("alpha two"));
        QCOMPARE(ReadFile(QString::fromStdString(s.work.file("b.txt"))), QByteArray("beta"));
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog)) {
                label->m_comboLabel->setCurrentIndex(label->m_comboLabel->findText(QStringLiteral("Rel")));
                label->m_radioWorkingDirVersion->setChecked(true);
                Click(label->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        const struct {
            QStringList selected;
            std::vector<int32_t> versions;
        } rows[] = {{{QStringLiteral("a.txt")}, {2}}, {{QStringLiteral("a.txt"), QStringLiteral("b.txt")}, {2, 1}}};
        size_t requests = 0;
        for (const auto& row : rows) {
            QVERIFY(SelectFiles(*s.view, row.selected));
            QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddToLabel->isEnabled(), 5000);
            s.actions().actionAddToLabel->m_pMenuAction->trigger();
            QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
            const std::vector<std::string> sent = s.record.All(CMOXRequestLabelFileOrDirectory::kType);
            QCOMPARE(sent.size(), ++requests);
            CMOXRequestLabelFileOrDirectory label;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(sent.back(), label));
            QCOMPARE(label.m_items.GetCount(), uint32_t(row.selected.size()));
            QCOMPARE(label.m_versions, row.versions);
            // And the server labelled those versions: read back by the label.
            CMOXFileListQuery query;
            query.repository = "Demo";
            query.branch = "Demo";
            query.label = "Rel";
            CMOXFileList* raw = nullptr;
            QCOMPARE(int(s.window->Comms()->GetFileList(query, raw)), 0);
            std::unique_ptr<CMOXFileList> listed(raw);
            QVERIFY(listed);
            for (int i = 0; i < row.selected.size(); ++i) {
                QString version;
                for (uint32_t k = 1; k <= listed->GetCount(); ++k) {
                    const CMOXFileListObj* file = listed->FetchMOXFileListObjAt(k);
                    if (file && !file->IsRepository() && ToQString(file->m_name) == row.selected[i])
                        version = ToQString(file->m_version);
                }
                QCOMPARE(version, QString::number(row.versions[size_t(i)]));
            }
        }
        QCOMPARE(answers.messages(), QStringList());
    }

    // Merge of three files whose second has no working directory: the
    // first file's merge dialog runs, the question to set one is declined,
    // and the loop stops there (no dialog for the third). A merge with only
    // a repository selected opens nothing.
    void mergeStopsAtAFileWithoutWorkingDirectory() {
        Session s({"file Demo/A/a.txt text 1 0 alpha", "file Demo/B/b.txt text 1 0 beta",
                   "file Demo/C/c.txt text 1 0 gamma", "workdir demo Demo Demo/A $WORK/A",
                   "workdir demo Demo Demo/C $WORK/C"});
        QVERIFY(s.ok);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* merge = qobject_cast<CMOXAdvancedDiffDlg*>(dialog))
                opened << ClassOf(merge) + " " + merge->windowTitle();
            else
                opened << ClassOf(dialog);
            dialog->reject();
        });
        s.window->activateWindow();
        s.view->m_checkRecursive->setChecked(true);
        s.view->slotRecursiveViewToggled(true);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionMerge->isEnabled(), 5000);
        s.actions().actionMerge->m_pMenuAction->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].startsWith("CMOXAdvancedDiffDlg"), qPrintable(opened.join("|")));
        QCOMPARE(answers.messages(),
                 QStringList{"No working directory is set for path \"Demo/B\".  Would you like to set one now?"});
        QVERIFY(s.window->IsRefreshAllowed());

        // Only the repository: nothing merged, nothing asked.
        opened.clear();
        s.window->activateWindow();
        QVERIFY(s.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->RepoTreeHasFocus(), 5000);
        s.actions().actionMerge->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList());
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Add Files with files dropped on the window: the dialog's list holds
    // them, the add puts them on the server, and a second add starts with
    // an empty list. Move Files moves the selected file into the chosen
    // repository; moving the branch's root repository is refused.
    void addAndMove() {
        Session s({"file Demo/a.txt text 1 0 alpha", "repo Demo/dst", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        const QString dropped = QString::fromStdString(s.work.write("new.txt", "fresh"));
        QStringList opened, inside;
        QList<bool> explicitLists;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog)) {
                explicitLists << add->HasExplicitList();
                if (add->HasExplicitList()) {
                    add->m_texteditComments->setPlainText(QStringLiteral("new"));
                    Click(add->m_buttonOK, inside);
                }
            }
            if (auto* move = qobject_cast<CMOXMoveDlg*>(dialog)) {
                move->m_treeviewDestinationRepo->SetSelectedRepo(CZQString("Demo/dst"));
                move->m_editComments->setPlainText(QStringLiteral("tidy"));
                Click(move->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        s.window->SetFilesToBeAdded({dropped});
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddFile->isEnabled(), 5000);
        s.actions().actionAddFile->m_pMenuAction->trigger();
        s.actions().actionAddFile->m_pMenuAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXAddFilesDlg", "CMOXAddFilesDlg"}));
        QCOMPARE(explicitLists, (QList<bool>{true, false}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(ServerHas(*s.window, "Demo", "new.txt"));
        QVERIFY(s.window->GetFilesToBeAdded().isEmpty());

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionMoveFile->isEnabled(), 5000);
        s.actions().actionMoveFile->m_pMenuAction->trigger();
        QVERIFY2(opened.size() == 3, qPrintable(opened.join("|")));
        QCOMPARE(opened.last(), QStringLiteral("CMOXMoveDlg"));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "a.txt"));
        QVERIFY(!ServerHas(*s.window, "Demo", "a.txt"));

        s.window->activateWindow();
        QVERIFY(s.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->RepoTreeHasFocus(), 5000);
        s.window->slotactionMoveRepo();
        QVERIFY2(opened.size() == 3, qPrintable(opened.join("|")));
        QCOMPARE(answers.messages(), QStringList{"You cannot move the root repository."});
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Files dropped on a source view: the slot the drop's timer fires opens
    // the add-files dialog with them, and after the add the view lists the
    // new file; a second firing with nothing waiting opens nothing.
    void droppedFilesAreAddedAndShown() {
        Session s({"file Demo/a.txt text 1 0 alpha", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        const QString dropped = QString::fromStdString(s.work.write("dropped.txt", "fresh"));
        QStringList opened, inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog)) {
                add->m_texteditComments->setPlainText(QStringLiteral("dropped"));
                Click(add->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        s.window->SetFilesToBeAdded({dropped});
        s.window->slotDoDragAndDropAddFiles();
        QCOMPARE(opened, QStringList{"CMOXAddFilesDlg"});
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(ServerHas(*s.window, "Demo", "dropped.txt"));
        QVERIFY(s.window->GetFilesToBeAdded().isEmpty());
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("dropped.txt")}));
        s.window->slotDoDragAndDropAddFiles();
        QCOMPARE(opened.size(), 1);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Add Files over files dropped on the window, the first a pipe (nothing
    // to read) and, for a user who cannot read every file, one without read
    // permission: each is asked about, by its path; Skip and Skip All add
    // the readable file (the server has it and the file list shows it),
    // Cancel adds nothing; the others stay as they were.
    void addAsksAboutTheFilesItCannotRead_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("skip") << int(CVRMessageBox::MBSkip);
        QTest::newRow("skip all") << int(CVRMessageBox::MBSkipAll);
        QTest::newRow("cancel") << int(CVRMessageBox::MBCancel);
    }
    void addAsksAboutTheFilesItCannotRead() {
        QFETCH(int, answer);
        Session s({"file Demo/a.txt text 1 0 alpha", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        const std::string pipe = s.work.file("pipe");
        QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
        QStringList dropped{QString::fromStdString(pipe)};
        if (::geteuid() != 0) {  // root reads any file
            const std::string locked = s.work.write("locked.txt", "mine");
            ::chmod(locked.c_str(), 0);
            dropped << QString::fromStdString(locked);
        }
        dropped << QString::fromStdString(s.work.write("new.txt", "fresh"));
        const bool cancelled = answer == int(CVRMessageBox::MBCancel);
        tmoxqtest::PromptScript prompts(std::deque<int>(3, answer));
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog)) {
                add->m_texteditComments->setPlainText(QStringLiteral("new"));
                Click(add->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        s.window->SetFilesToBeAdded(dropped);
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddFile->isEnabled(), 5000);
        s.actions().actionAddFile->m_pMenuAction->trigger();
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        const int unreadable = dropped.size() - 1;
        QCOMPARE(int(prompts.asked.size()), cancelled ? 1 : unreadable);
        QStringList questions;
        for (int i = 0; i < unreadable; ++i)
            questions << "Unable to access the following file: \n\t" + dropped[i] +
                             ".\nThis may be the result of insufficient file permissions.";
        for (const std::string& asked : prompts.asked)
            QVERIFY2(questions.removeOne(QString::fromStdString(asked)), asked.c_str());
        QCOMPARE(ServerHas(*s.window, "Demo", "new.txt"), !cancelled);
        QVERIFY(!ServerHas(*s.window, "Demo", "pipe"));
        if (!cancelled) QVERIFY(SelectFiles(*s.view, {QStringLiteral("new.txt")}));
        struct stat st;
        QVERIFY(::lstat(pipe.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Attach from the file list: with nothing pending the attach dialog
    // opens the item browser; the defect chosen there is listed, and OK
    // links the selected file's version to it on the server.
    void attachToADefect() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta",
                   "trackeritem dfct 201 10 0 - - Crash on save|10|High",
                   "trackeritem dfct 202 11 0 - - Slow start|11|Low"});
        QVERIFY(s.ok);
        s.window->ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        QStringList opened, inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* browser = qobject_cast<CMOXBrindelBrowser*>(dialog)) {
                QTreeWidget* tree = browser->m_treewidgetDefects;
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    tree->topLevelItem(i)->setSelected(tree->topLevelItem(i)->text(0) == QStringLiteral("10"));
                browser->accept();
            } else if (auto* attach = qobject_cast<CMOXAttachToBrindelDlg*>(dialog)) {
                opened << QString::number(attach->m_treewidgetPendingAttachments->topLevelItemCount());
                Click(attach->m_buttonOK, inside);
            }
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAttachToDefect->isEnabled(), 5000);
        s.actions().actionAttachToDefect->m_pMenuAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXBrindelBrowser", "CMOXAttachToBrindelDlg", "1"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        CMOXRequestAttachToBrindelWithEvents sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAttachToBrindelWithEvents::kType, sent));
        QCOMPARE(sent.m_attachActions.GetCount(), 1u);
        const CMOXAttachAction* action = sent.m_attachActions.GetAttachAction(1);
        QCOMPARE(ToQString(action->m_qualifiedFileName), QStringLiteral("Demo::Demo/a.txt"));
        QCOMPARE(action->m_itemNumber, 10);
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // A file dragged from the file list and dropped on another repository
    // of the branch, with the user's option to move: the move dialog opens
    // with the file and the drop's repository as its destination, and OK
    // moves the file on the server. Asked, the prompt's Move files does the
    // same; its Cancel does nothing.
    void aDroppedFileMoves() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta", "repo Demo/dst"});
        QVERIFY(s.ok);
        QStringList opened, inside;
        int promptAnswer = -1;  // the prompt's row chosen, -1 cancels it
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* move = qobject_cast<CMOXMoveDlg*>(dialog)) {
                std::unique_ptr<CMOXFileListObj> destination(move->m_treeviewDestinationRepo->GetSelectedRepo());
                opened << move->m_editFileOrRepo->text() + " -> " +
                              (destination ? ToQString(destination->m_repositoryPath) : QString());
                move->m_editComments->setPlainText(QStringLiteral("dropped"));
                Click(move->m_buttonOK, inside);
            } else if (auto* prompt = qobject_cast<CMOXGraphicOptionPrompt*>(dialog)) {
                if (promptAnswer < 0) return dialog->reject();
                prompt->SetSelectedOption(promptAnswer);
                dialog->accept();
            }
        });
        const auto drop = [&s](const char* name, eDragAndDropSourceOption option) {
            s.window->SetDragAndDropSourceOption(option);
            if (!SelectFiles(*s.view, {QString::fromUtf8(name)})) return false;
            QAbstractItemView* list = s.view->m_pFileListView->GetDetailsView();
            std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedRows()));
            if (!data) return false;
            CMOXFileListObj target;
            target.m_repositoryPath = "Demo/dst";
            target.m_flags = CMOXFileListObj::kFlagRepository;
            s.view->slotDroppedData(data.get(), &target);
            return true;
        };
        s.window->activateWindow();
        QVERIFY(drop("a.txt", kDragAndDropMove));
        QCOMPARE(opened, (QStringList{"CMOXMoveDlg", "Demo/a.txt -> Demo/dst"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "a.txt"));
        QVERIFY(!ServerHas(*s.window, "Demo", "a.txt"));
        QVERIFY(s.window->IsRefreshAllowed());

        opened.clear();
        QVERIFY(drop("b.txt", kDragAndDropAsk));
        QCOMPARE(opened, QStringList{"CMOXGraphicOptionPrompt"});
        QVERIFY(ServerHas(*s.window, "Demo", "b.txt"));
        opened.clear();
        promptAnswer = 1;
        QVERIFY(drop("b.txt", kDragAndDropAsk));
        QCOMPARE(opened, (QStringList{"CMOXGraphicOptionPrompt", "CMOXMoveDlg", "Demo/b.txt -> Demo/dst"}));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "b.txt"));
        QCOMPARE(answers.messages(), QStringList());
    }

    // Share Files over two selected files: the dialog names both, hides
    // Recursive and waits for a destination; OK sends one request with both
    // names and the comment without its trailing blanks. On the focused
    // repository tree the repository with sub-repositories is shared
    // recursively in one request without names. A share whose names are
    // taken (141, no server text) is told and counts as done; one into the
    // repository's own descendant (97) is told and keeps the dialog open.
    void shareFilesFromTheCommand() {
        Session s({"file Demo/src/a.c text 1 0 A", "file Demo/src/b.c text 1 0 B", "file Demo/src/sub/c.c text 1 0 C",
                   "repo Demo/dst", "repo Demo/tree"},
                  "Demo/src");
        QVERIFY(s.ok);
        struct Shown {
            QString files, source;
            bool filesShown = false, recursiveShown = false, okBefore = false, okAfter = false;
        } shown;
        QString destination = QStringLiteral("Demo/dst");
        bool recursive = false;
        bool cancelAfterFailure = false;
        QStringList opened, inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            auto* share = qobject_cast<CMOXCreateShareDlg*>(dialog);
            if (!share) return;
            shown.files = share->m_peditFiles->text();
            shown.source = share->m_peditSourceRepo->text();
            shown.filesShown = !share->m_peditFiles->isHidden();
            shown.recursiveShown = !share->m_pcheckboxRecursive->isHidden();
            shown.okBefore = share->m_pbuttonOK->isEnabled();
            if (!share->m_ptreeviewDestination->SetSelectedRepo(CZQStringFromQString(destination), true, 0xFFFFFFFFu))
                opened << QStringLiteral("no destination ") + destination;
            shown.okAfter = share->m_pbuttonOK->isEnabled();
            share->m_pcheckboxRecursive->setChecked(recursive);
            share->m_ptexteditComments->setPlainText(QStringLiteral("  shared  "));
            Click(share->m_pbuttonOK, inside);
            if (cancelAfterFailure && share->isVisible()) {
                opened << QStringLiteral("still open");
                share->reject();
            }
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.c"), QStringLiteral("b.c")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionCreateShare->isEnabled(), 5000);
        s.actions().actionCreateShare->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXCreateShareDlg"});
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(shown.files, QStringLiteral("Demo/src/a.c, Demo/src/b.c"));
        QCOMPARE(shown.source, QStringLiteral("Demo/src"));
        QVERIFY(shown.filesShown);
        QVERIFY(!shown.recursiveShown);
        QVERIFY(!shown.okBefore);
        QVERIFY(shown.okAfter);
        std::vector<std::string> sent = s.record.All(CMOXRequestShareFile::kType);
        QCOMPARE(sent.size(), size_t(1));
        CMOXRequestShareFile request;
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[0], request));
        QCOMPARE(ToQString(request.m_sourceRepository), QStringLiteral("Demo/src"));
        QCOMPARE(ToQString(request.m_destinationRepository), QStringLiteral("Demo/dst"));
        QCOMPARE(ToQString(request.m_branch), QStringLiteral("Demo"));
        QCOMPARE(request.m_files.GetCount(), 2u);
        QCOMPARE(ToQString(request.m_comment), QStringLiteral("  shared"));
        QCOMPARE(int(request.m_recursive), 0);
        QVERIFY(ServerHas(*s.window, "Demo/dst", "a.c"));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "b.c"));
        QVERIFY(s.window->IsRefreshAllowed());

        // The same files again: every name is taken there.
        opened.clear();
        s.actions().actionCreateShare->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXCreateShareDlg"});
        QCOMPARE(inside, QStringList{"Some files and repositories could not be shared because items with the same "
                                     "names already exist."});
        inside.clear();

        // The repository, recursively, into Demo/tree.
        opened.clear();
        destination = QStringLiteral("Demo/tree");
        recursive = true;
        QVERIFY(s.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionCreateShare->isEnabled(), 5000);
        s.actions().actionCreateShare->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXCreateShareDlg"});
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(!shown.filesShown);
        QVERIFY(shown.recursiveShown);
        sent = s.record.All(CMOXRequestShareFile::kType);
        QCOMPARE(sent.size(), size_t(3));
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[2], request));
        QCOMPARE(ToQString(request.m_sourceRepository), QStringLiteral("Demo/src"));
        QCOMPARE(ToQString(request.m_destinationRepository), QStringLiteral("Demo/tree"));
        QCOMPARE(request.m_files.GetCount(), 0u);
        QCOMPARE(int(request.m_recursive), 1);
        QVERIFY(ServerHas(*s.window, "Demo/tree/src", "a.c"));
        QVERIFY(ServerHas(*s.window, "Demo/tree/src/sub", "c.c"));

        // Into its own sub-repository: refused, the dialog stays open.
        opened.clear();
        destination = QStringLiteral("Demo/src/sub");
        cancelAfterFailure = true;
        QVERIFY(s.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(s.view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionCreateShare->isEnabled(), 5000);
        s.actions().actionCreateShare->m_pMenuAction->trigger();
        QVERIFY(shown.recursiveShown);
        QVERIFY2(opened == (QStringList{"CMOXCreateShareDlg", "still open"}), qPrintable((opened + inside).join("|")));
        QCOMPARE(inside, QStringList{"A repository cannot be recursively shared into a descendant."});
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Files dropped on a repository with the share option: the dialog opens
    // with the drop's repository chosen, OK at once; the share run sends
    // the files before a repository entry from the first repository and
    // those after it from that entry's repository, also after the first
    // group's names were taken.
    void aDropSharesAndGroupsByRepository() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/other/o.txt text 1 0 other", "repo Demo/dst"});
        QVERIFY(s.ok);
        QStringList opened, inside;
        bool okAtOnce = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* share = qobject_cast<CMOXCreateShareDlg*>(dialog)) {
                okAtOnce = share->m_pbuttonOK->isEnabled();
                std::unique_ptr<CMOXFileListObj> chosen(share->m_ptreeviewDestination->GetSelectedRepo());
                opened << share->m_peditFiles->text() + " -> " +
                              (chosen ? ToQString(chosen->m_repositoryPath) : QString());
                Click(share->m_pbuttonOK, inside);
            }
        });
        s.window->SetDragAndDropSourceOption(kDragAndDropShare);
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QAbstractItemView* list = s.view->m_pFileListView->GetDetailsView();
        std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedRows()));
        QVERIFY(data);
        CMOXFileListObj target;
        target.m_repositoryPath = "Demo/dst";
        target.m_flags = CMOXFileListObj::kFlagRepository;
        s.view->slotDroppedData(data.get(), &target);
        QCOMPARE(opened, (QStringList{"CMOXCreateShareDlg", "Demo/a.txt -> Demo/dst"}));
        QVERIFY(okAtOnce);
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "a.txt"));

        // The run over a list with a repository entry between its files.
        CMOXFileList files;
        const auto add = [&files](const char* repository, const char* name, bool isRepository) {
            auto* item = new CMOXFileListObj;
            item->m_repositoryPath = repository;
            item->m_name = name;
            if (isRepository) item->m_flags = CMOXFileListObj::kFlagRepository;
            files.AddMOXFileListObjToList(item, false, false);
        };
        add("Demo", "a.txt", false);
        add("Demo/other", "other", true);
        add("Demo/other", "o.txt", false);
        CMOXFileListObj source, into;
        source.m_repositoryPath = "Demo";
        into.m_repositoryPath = "Demo/dst";
        const size_t before = s.record.All(CMOXRequestShareFile::kType).size();
        QCOMPARE(int(CMOXCreateShareDlg::ShareFiles(s.window.get(), "Demo", &source, into, &files, "c", false,
                                                    s.window.get())),
                 0);
        // a.txt is there already (141): the group after it still goes, from
        // the repository entry's path, and the taken names are told once.
        QCOMPARE(answers.messages(), QStringList{"Some files and repositories could not be shared because items with the same "
                                    "names already exist."});
        const std::vector<std::string> sent = s.record.All(CMOXRequestShareFile::kType);
        QCOMPARE(sent.size(), before + 2);
        CMOXRequestShareFile request;
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[before], request));
        QCOMPARE(ToQString(request.m_sourceRepository), QStringLiteral("Demo"));
        QCOMPARE(ToQString(*request.m_files.GetStringAt(1)), QStringLiteral("a.txt"));
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent.back(), request));
        QCOMPARE(ToQString(request.m_sourceRepository), QStringLiteral("Demo/other"));
        QCOMPARE(request.m_files.GetCount(), 1u);
        QCOMPARE(ToQString(*request.m_files.GetStringAt(1)), QStringLiteral("o.txt"));
        QVERIFY(ServerHas(*s.window, "Demo/dst", "o.txt"));
    }

    // Change State whose change the server answers by ending the session
    // (17): the dialog closes, no box, and the main window logs off, which
    // says it.
    void changeStateTheServerEndsLogsOff() {
        Session s({"file Demo/a.txt text 1 0 alpha"}, "Demo",
                  {"--fault", "member-error-type=" + std::to_string(CMOXRequestSetState::kType), "--fault",
                   "error-status=17"});
        QVERIFY(s.ok);
        QSignalSpy logoffs(s.window.get(), &CMOXDocWindow::signalForceServerDisconnectAndLogoff);
        QStringList inside;
        bool closed = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* state = qobject_cast<CMOXChangeStateDlg*>(dialog);
            if (!state) return;
            state->m_comboNewState->setCurrentIndex(state->m_comboNewState->findText(QStringLiteral("Done")));
            state->m_editComments->setPlainText(QStringLiteral("moved on"));
            Click(state->m_buttonOk, inside);
            closed = !state->isVisible();
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionChangeState->isEnabled(), 5000);
        s.actions().actionChangeState->m_pMenuAction->trigger();
        QVERIFY(closed);
        QCOMPARE(s.record.Count(CMOXRequestSetState::kType), size_t(1));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(logoffs.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!s.window->IsLoggedIn(), 5000);
    }

    // Change State offers the states the selected file may move to and sets
    // the one chosen; the file list's state submenu names the file's state,
    // lists the others and sets the one triggered through the dialog (its
    // state fixed); files in two states show that and the states both may
    // move to. Bulk Custom Field Changes opens over the selection; with the
    // branch tree focused both say that nothing is selected.
    void changeStateAndBulkFields() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta", "state Demo/b.txt 3"});
        QVERIFY(s.ok);
        QStringList opened, inside;
        QString chosen = QStringLiteral("Done");
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            if (auto* state = qobject_cast<CMOXChangeStateDlg*>(dialog)) {
                QStringList offered;
                for (int i = 0; i < state->m_comboNewState->count(); ++i)
                    offered << state->m_comboNewState->itemText(i);
                opened << offered.join(',') + (state->m_comboNewState->isEnabled() ? "" : " (fixed)");
                state->m_comboNewState->setCurrentIndex(state->m_comboNewState->findText(chosen));
                state->m_editComments->setPlainText(QStringLiteral("moved on"));
                Click(state->m_buttonOk, inside);
            }
        });
        const auto lastState = [&s](const char* path, uint32_t id) {
            CMOXRequestSetState state;
            return s.record.ReadLast(CMOXRequestSetState::kType, state) &&
                   ToQString(state.m_itemPath) == QString::fromUtf8(path) && state.m_stateID == id;
        };
        // The submenu as the file list's menu shows it: its entries, the
        // override submenu's after a "|".
        QMenu* menu = s.view->GetStateMenu();
        QVERIFY(menu);
        const auto shownStates = [menu] {
            emit menu->aboutToShow();
            QStringList shown;
            for (QAction* entry : menu->actions()) {
                if (entry->menu()) {
                    shown << "|" + entry->text();
                    for (QAction* forced : entry->menu()->actions()) shown << forced->text();
                    continue;
                }
                shown << entry->text() + (entry->isChecked() ? " (current)" : "") + (entry->isEnabled() ? "" : " (off)");
            }
            return shown;
        };
        const auto trigger = [menu](const QString& text) {
            for (QAction* entry : menu->actions())
                if (entry->text() == text) return entry->trigger(), true;
            return false;
        };

        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionChangeState->isEnabled(), 5000);
        s.actions().actionChangeState->m_pMenuAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXChangeStateDlg", "New,In Review,Done"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(lastState("Demo/a.txt", 3));
        QVERIFY(s.window->IsRefreshAllowed());

        // The refreshed list has a.txt in Done.
        const QStringList inDone{"Done (current) (off)", "New", "In Review"};
        QTRY_COMPARE_WITH_TIMEOUT((SelectFiles(*s.view, {QStringLiteral("a.txt")}), shownStates()), inDone, 20000);
        opened.clear();
        chosen.clear();
        QVERIFY(trigger(QStringLiteral("In Review")));
        QCOMPARE(opened, (QStringList{"CMOXChangeStateDlg", "In Review (fixed)"}));
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QVERIFY(lastState("Demo/a.txt", 2));
        QCOMPARE(s.record.Count(CMOXRequestSetState::kType), size_t(2));

        // a.txt in In Review, b.txt in Done: both may only go to New; the
        // other states are the override's.
        const QStringList mixed{"<Multiple file states selected> (current) (off)", "New", "|&Override Workflow",
                                "In Review", "Done"};
        QTRY_COMPARE_WITH_TIMEOUT(
            (SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}), shownStates()), mixed, 20000);
        opened.clear();
        QVERIFY(trigger(QStringLiteral("New")));
        QCOMPARE(opened, (QStringList{"CMOXChangeStateDlg", "New (fixed)"}));
        QCOMPARE(s.record.Count(CMOXRequestSetState::kType), size_t(4));
        opened.clear();

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        s.actions().actionBulkFieldChange->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXBulkCustomFieldChangeDlg"});
        QCOMPARE(answers.messages(), QStringList());

        s.view->ShowBranchTree();
        for (void (CMOXDocWindow::*handler)() :
             {&CMOXDocWindow::slotactionChangeState, &CMOXDocWindow::slotactionBulkFieldChange}) {
            s.window->activateWindow();
            QVERIFY(s.view->SetFocusToBranch());
            QTRY_VERIFY_WITH_TIMEOUT(s.view->BranchPaneHasFocus(), 5000);
            (s.window.get()->*handler)();
        }
        const QString none = QStringLiteral("You must select one file or repository before continuing.");
        QVERIFY2(answers.messages() == (QStringList{none, none}), qPrintable(answers.messages().join("|") + " / " + opened.join("|")));
        QCOMPARE(opened.size(), 1);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Files no state may follow (a.txt is in a state an administrator has
    // since deleted): Change State shows "<No valid states>" with the choice
    // and OK off, and sends nothing; the file list's state submenu says the
    // same, with the states only an override reaches.
    void noValidStatesForTheSelection() {
        tmoxtest::TempDir folder;
        const std::string states = folder.write("states.txt", "state 1 - New\nstate 2 - In Review\nstate 3 - Gone\n");
        ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta", "state Demo/a.txt 3"});
        ::unsetenv("TMOX_DEVSERVER_STATES");
        QVERIFY(s.ok);
        QCOMPARE(s.window->Comms()->DeleteState(3, false), uint8_t(0));
        // The user reads the server's lists afresh.
        s.window->activateWindow();
        s.actions().actionHardRefresh->m_pMenuAction->trigger();
        QStringList offered;
        bool choiceOn = true, okOn = true;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* state = qobject_cast<CMOXChangeStateDlg*>(dialog);
            if (!state) return;
            for (int i = 0; i < state->m_comboNewState->count(); ++i) offered << state->m_comboNewState->itemText(i);
            choiceOn = state->m_comboNewState->isEnabled();
            okOn = state->m_buttonOk->isEnabled();
            state->m_buttonCancel->click();
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionChangeState->isEnabled(), 5000);
        s.actions().actionChangeState->m_pMenuAction->trigger();
        QCOMPARE(offered, QStringList{"<No valid states>"});
        QVERIFY(!choiceOn);
        QVERIFY(!okOn);
        QCOMPARE(s.record.Count(CMOXRequestSetState::kType), size_t(0));
        QCOMPARE(answers.messages(), QStringList());

        QMenu* menu = s.view->GetStateMenu();
        QVERIFY(menu);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction* entry : menu->actions()) {
            shown << entry->text() + (entry->isEnabled() ? "" : " (off)");
            if (entry->menu())
                for (QAction* forced : entry->menu()->actions()) shown << forced->text();
        }
        QCOMPARE(shown, (QStringList{"<No valid states> (off)", "&Override Workflow", "New", "In Review"}));
    }

    // Differences of a selected file opens the comparison dialog; with
    // Shift held it compares at once with the user's tool, no dialog.
    void fileDifferences() {
        Session s({"file Demo/a.txt text 1 0 one\\n", "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        s.work.write("a.txt", "edited\n");
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(*s.window, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                           tool.Template(" %1 %2"));
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << ClassOf(dialog);
            dialog->reject();
        });
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionDifferences->isEnabled(), 5000);
        s.actions().actionDifferences->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXAdvancedDiffDlg"});
        QVERIFY(!tool.Ran(100));

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        // Shift held: the application learns it from an input event.
        QWidget* status = reinterpret_cast<QWidget*>(s.window->statusBar());
        QTest::mousePress(status, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
        QTest::mouseRelease(status, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
        QVERIFY(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        s.actions().actionDifferences->m_pMenuAction->trigger();
        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
        QCOMPARE(opened.size(), 1);
        QVERIFY(tool.Ran());
        const std::vector<std::string> arguments = tool.Arguments();
        QCOMPARE(arguments.size(), size_t(2));
        QCOMPARE(arguments[1], s.work.file("a.txt"));
        QCOMPARE(tool.FileAt(1), std::string("one\n"));
        QVERIFY(tmoxqtest::ToolsEnded(*s.window));
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // Select All, Copy and Select None act on the activity log while it has
    // the focus (the file list keeps its selection), else on the file list.
    // Existing Source Tree brings a minimized source view back, and opens
    // one when none is open.
    void editAndViewCommands() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta"});
        QVERIFY(s.ok);
        mainwintest::ModalAnswerer answers;
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        CMOXActivityLog* log = s.window->GetActivityLogPane();
        log->setPlainText(QStringLiteral("first line\nsecond line"));
        log->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(log->hasFocus(), 5000);
        QGuiApplication::clipboard()->clear();
        s.actions().actionSelectAll->m_pMenuAction->trigger();
        QCOMPARE(log->textCursor().selectedText(), QStringLiteral("first line\u2029second line"));
        s.actions().actionCopy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first line\nsecond line"));
        s.actions().actionSelectNone->m_pMenuAction->trigger();
        QVERIFY(!log->textCursor().hasSelection());
        QCOMPARE(s.view->GetNumberSelectedFiles(), 1);

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        s.actions().actionSelectAll->m_pMenuAction->trigger();
        QCOMPARE(s.view->GetNumberSelectedFiles(), 2);
        s.actions().actionSelectNone->m_pMenuAction->trigger();
        QCOMPARE(s.view->GetNumberSelectedFiles(), 0);

        // Every source view minimized: the first comes back (and to the
        // top), the others stay.
        const QList<QWidget*> views = s.window->GetWindowList();
        for (QWidget* view : views) view->parentWidget()->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(views.first()->parentWidget()->isMinimized(), 5000);
        QWidget* first = s.window->GetAnySourceView();
        QVERIFY(first);
        s.actions().actionViewExistingSourceTree->m_pMenuAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!first->parentWidget()->isMinimized(), 5000);
        for (QWidget* view : views) QVERIFY(view == first || view->parentWidget()->isMinimized());
        s.window->slotactionWindowCloseAll(true);
        QTRY_COMPARE_WITH_TIMEOUT(s.window->GetWindowList().size(), 0, 5000);
        s.actions().actionViewExistingSourceTree->m_pMenuAction->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.window->GetWindowList().size(), 1, 20000);
        QVERIFY(qobject_cast<CMOXSourceView*>(s.window->GetWindowList().first()));
        QCOMPARE(answers.messages(), QStringList());
    }

    // Reveal, as a table: the repository's folder, the files' folder, the
    // folder itself without files, a folder that is not set (the mainline's
    // folder is its own alone) or does not exist, files from two working
    // directories. The desktop's handler (a stand-in) opens the folder;
    // with none to start, the command says why.
    void reveal() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/A/b.txt text 1 0 beta",
                   "file Demo/C/c.txt text 1 0 gamma", "repo Demo/none", "repo Demo/gone",
                   "workdirtop demo Demo Demo $WORK", "workdir demo Demo Demo/A $WORK/A", "workdir demo Demo Demo/C $WORK/C",
                   "workdir demo Demo Demo/gone $WORK/gone"});
        QVERIFY(s.ok);
        for (const char* folder : {"A", "C"}) QVERIFY(QDir().mkpath(QString::fromStdString(s.work.file(folder))));
        tmoxqtest::DesktopHandlerStandIn handler;
        mainwintest::ModalAnswerer answers;
        const QString work = QString::fromStdString(s.work.path());
        const QString several = QStringLiteral("Cannot show in the file manager. The selection contains multiple working directories.");
        const struct Row {
            const char* name;
            const char* repository;
            QStringList files;  // selected in the file list (recursively when two)
            bool repositoryMode;
            QString opened;    // empty: nothing opened
            QString message;
            bool enabled;      // the command's state
        } rows[] = {
            {"repository", "Demo", {}, true, work, {}, true},
            {"a file", "Demo", {"a.txt"}, false, work, {}, true},
            {"no file: the repository's folder", "Demo/A", {}, false, work + "/A", {}, true},
            {"folder not set", "Demo/none", {}, true, {}, "A working directory is not set for this repository.", false},
            {"folder missing", "Demo/gone", {}, true, {},
             "The working directory cannot be revealed because it does not exist.", true},
            {"two working directories", "Demo", {"b.txt", "c.txt"}, false, {}, several, false},
        };
        int starts = 0;
        for (const Row& row : rows) {
            s.window->activateWindow();
            s.view->SetDefaultRepositorySelection(CZQString(row.repository), true);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()),
                                      QString::fromUtf8(row.repository), 20000);
            const bool recursive = row.files.size() > 1;
            if (s.view->m_checkRecursive->isChecked() != recursive) {
                s.view->m_checkRecursive->setChecked(recursive);
                s.view->slotRecursiveViewToggled(recursive);
            }
            if (!row.files.isEmpty())
                QVERIFY2(SelectFiles(*s.view, row.files), row.name);
            else if (row.repositoryMode)
                QVERIFY(s.view->SetFocusToRepo());
            else
                QVERIFY(s.view->SetFocusToFiles());
            const int shown = answers.messages().size();
            QAction* command = row.repositoryMode ? s.actions().actionRepoOpenWorkingDir
                                                  : s.actions().actionFileOpenWorkingDir;
            // Where the command is disabled (no folder, several
            // repositories) its function still says why.
            if (!row.enabled) {
                QTRY_VERIFY2_WITH_TIMEOUT(!command->isEnabled(), row.name, 5000);
                s.window->ViewMOXOpenWorkingDirectory(row.repositoryMode);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(command->isEnabled(), row.name, 5000);
                command->trigger();
            }
            const QStringList messages = answers.messages().mid(shown);
            QVERIFY2(messages == (row.message.isEmpty() ? QStringList() : QStringList{row.message}),
                     qPrintable(QString::fromUtf8(row.name) + ": " + messages.join("|")));
            if (!row.opened.isEmpty()) ++starts;
            const QStringList targets = handler.Targets(starts);
            QVERIFY2(targets.size() == starts, row.name);
            if (!row.opened.isEmpty()) QVERIFY2(targets.last() == row.opened, qPrintable(targets.last()));
        }
        // No file manager and no handler to start: the command says so.
        handler.Missing();
        s.window->activateWindow();
        if (s.view->m_checkRecursive->isChecked()) {
            s.view->m_checkRecursive->setChecked(false);
            s.view->slotRecursiveViewToggled(false);
        }
        s.view->SetDefaultRepositorySelection(CZQString("Demo"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(s.view->GetCurrentRepositoryProjectPath()), QString("Demo"), 20000);
        QVERIFY(s.view->SetFocusToRepo());
        const int shown = answers.messages().size();
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionRepoOpenWorkingDir->isEnabled(), 5000);
        s.actions().actionRepoOpenWorkingDir->trigger();
        const QStringList messages = answers.messages().mid(shown);
        QVERIFY2(messages.size() == 1 &&
                     messages.front().startsWith("Cannot show in the file manager. No file manager could be "
                                                 "started (the desktop's handler \"") &&
                     messages.front().endsWith("/no-such-handler\" could not be run)."),
                 qPrintable(messages.join("|")));
    }

    // View opens a temporary copy of the server's version with the
    // desktop's handler; Edit checks the file out into the working
    // directory and opens that copy; Open Local File gets a missing file
    // first and opens it, and an edited local copy as it is.
    void viewEditAndOpenLocally() {
        Session s({"file Demo/a.txt text 1 0 alpha", "file Demo/b.txt text 1 0 beta",
                   "workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        tmoxqtest::DesktopHandlerStandIn handler;
        OpenTextWithTheDesktop(*s.window);
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) { dialog->reject(); });
        s.window->activateWindow();

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionViewFile->isEnabled(), 5000);
        s.actions().actionViewFile->m_pMenuAction->trigger();
        QStringList targets = handler.Targets(1);
        QCOMPARE(targets.size(), 1);
        QVERIFY2(targets[0] != QString::fromStdString(s.work.file("a.txt")), qPrintable(targets[0]));
        QVERIFY(!QFile::exists(QString::fromStdString(s.work.file("a.txt"))));

        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        s.actions().actionEditFile->m_pMenuAction->trigger();
        targets = handler.Targets(2);
        QCOMPARE(targets.size(), 2);
        QCOMPARE(targets[1], QString::fromStdString(s.work.file("a.txt")));
        QCOMPARE(ReadFile(targets[1]), QByteArray("alpha"));
        CMOXFileList* raw = nullptr;
        s.window->Comms()->GetCheckedOutFileList("Demo", "Demo", "demo", false, raw);
        std::unique_ptr<CMOXFileList> out(raw);
        QVERIFY(out && out->GetCount() == 2);  // the repository, then a.txt
        // The list shows the checkout: checked out by demo, Check Out no
        // longer offered for it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!SelectFiles(*s.view, {QStringLiteral("a.txt")})) return false;
                std::unique_ptr<CMOXFileListObj> shown(s.window->Get1SelectedFile(true));
                return shown && ToQString(shown->m_checkedOutBy) == QStringLiteral("demo");
            }(),
            5000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.actions().actionCheckOut->isEnabled(), 5000);

        // A double-click views by default (b.txt, not here: a temporary
        // copy); with the option to edit a file checked out here it opens
        // a.txt's working copy.
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("b.txt")}));
        s.view->m_pFileListView->emitSignalViewDoubleClicked();
        targets = handler.Targets(3);
        QCOMPARE(targets.size(), 3);
        QVERIFY2(targets[2] != QString::fromStdString(s.work.file("b.txt")), qPrintable(targets[2]));
        QVERIFY(!QFile::exists(QString::fromStdString(s.work.file("b.txt"))));
        s.window->GetUserOptions().SetDoubleClickOption(kDoubleClickEditIfCheckedOut);
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        s.view->m_pFileListView->emitSignalViewDoubleClicked();
        targets = handler.Targets(4);
        QCOMPARE(targets.size(), 4);
        QCOMPARE(targets[3], QString::fromStdString(s.work.file("a.txt")));
        s.window->GetUserOptions().SetDoubleClickOption(kDoubleClickView);

        // b.txt is not here: it is got, then opened; a second open takes the
        // edited copy as it is.
        const QString b = QString::fromStdString(s.work.file("b.txt"));
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("b.txt")}));
        s.actions().actionOpenLocalFile->m_pMenuAction->trigger();
        targets = handler.Targets(5);
        QCOMPARE(targets.size(), 5);
        QCOMPARE(targets[4], b);
        QCOMPARE(ReadFile(b), QByteArray("beta"));
        {
            QFile file(b);
            file.setPermissions(file.permissions() | QFile::WriteOwner);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("beta, mine");
        }
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("b.txt")}));
        s.actions().actionOpenLocalFile->m_pMenuAction->trigger();
        QCOMPARE(handler.Targets(6).size(), 6);
        QCOMPARE(ReadFile(b), QByteArray("beta, mine"));
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(s.window->IsRefreshAllowed());

        // A handler that cannot start says so.
        handler.Missing();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("b.txt")}));
        s.actions().actionOpenLocalFile->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), QStringList{"The local file could not be opened."});
    }

    // Edit of a file this user has checked out to another folder asks
    // before editing the current working directory's copy; Cancel edits
    // nothing.
    void editOfAFileCheckedOutElsewhereAsks() {
        Session s({"file Demo/a.txt text 1 0 alpha", "workdir demo Demo Demo $WORK/current",
                   "checkout demo Demo Demo/a.txt exclusive $WORK/other"});
        QVERIFY(s.ok);
        tmoxqtest::DesktopHandlerStandIn handler;
        mainwintest::ModalAnswerer answers;
        s.window->activateWindow();
        QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        s.actions().actionEditFile->m_pMenuAction->trigger();
        const QString current = QString::fromStdString(s.work.file("current/a.txt"));
        const QString other = QString::fromStdString(s.work.file("other/a.txt"));
        QCOMPARE(answers.messages(),
                 QStringList{QStringLiteral("The file Demo/a.txt is already checked out to %1. \nIf you continue, you "
                                            "will be editing the file %2 in your current working directory. "
                                            "\n\nContinue with Edit?")
                                 .arg(other, current)});
        QVERIFY(!QFile::exists(current));
        QCOMPARE(handler.Targets().size(), 0);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // The built-in editor is modal: once it is closed the list shows the
    // checkout it made (checked out by demo, Check In offered, Check Out
    // not). Also when the platform tells of the main window's deactivation
    // (by the check-out's progress window) only as the list is refreshed,
    // with no window in front: the list had lost the focus then, and the
    // commands stayed as they were before the check-out.
    void editShowsTheCheckoutOnceTheEditorCloses() {
        for (const bool lateDeactivation : {false, true}) {
            const char* const row = lateDeactivation ? "deactivated as the list is refreshed" : "as it comes";
            Session s({"file Demo/a.txt text 1 0 alpha\\n", "workdir demo Demo Demo $WORK"});
            QVERIFY2(s.ok, row);
            CMOXViewEditSettingsList list;
            list.AddSetting(
                new CMOXViewEditSettings(CZQString("*.txt"), false, CMOXViewEditSettings::kInternal));
            s.window->GetUserOptions().SetViewEditSettings(list);
            bool deactivate = false;
            QObject::connect(s.view->GetController(),
                             &CMOXCommonBranchRepoFileViewController::signalResetViewsAndRemoveErrors, s.view,
                             [&] {
                                 if (!deactivate) return;
                                 deactivate = false;
                                 QApplication::setActiveWindow(nullptr);
                             });
            bool editorShown = false;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* editor = qobject_cast<CMOXEditFileDlg*>(dialog);
                if (!editor) return;
                editorShown = true;
                editor->GetPane()->m_buttonClose->click();
            });
            s.window->activateWindow();
            QVERIFY2(SelectFiles(*s.view, {QStringLiteral("a.txt")}), row);
            QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionEditFile->isEnabled(), 5000);
            QVERIFY2(s.actions().actionCheckOut->isEnabled(), row);
            deactivate = lateDeactivation;
            s.actions().actionEditFile->m_pMenuAction->trigger();
            QVERIFY2(!deactivate, row);  // the list was refreshed
            QVERIFY2(editorShown, row);
            QString by;
            bool checkInOffered = false, checkOutOffered = true;
            // The commands follow the list on their timer.
            const auto shown = [&] {
                std::unique_ptr<CMOXFileListObj> file(s.window->Get1SelectedFile(true));
                by = file ? ToQString(file->m_checkedOutBy) : QString();
                checkInOffered = s.actions().actionCheckIn->isEnabled();
                checkOutOffered = s.actions().actionCheckOut->isEnabled();
                return by == QLatin1String("demo") && checkInOffered && !checkOutOffered;
            };
            (void)QTest::qWaitFor(shown, 20000);  // the checks below say what it saw
            QVERIFY2(by == QStringLiteral("demo"), qPrintable(QString::fromUtf8(row) + ": " + by));
            QVERIFY2(checkInOffered, row);
            QVERIFY2(!checkOutOffered, row);
        }
    }

    // Edit File in the built-in editor, ended with Save, Check In, and
    // Close: the text is saved, the check-in dialog runs for the one file,
    // and its choice decides the server's version and whether the file stays
    // checked out. Cancel keeps the editor open with the saved text (closed
    // then with Close); a session ended on the server closes the editor and
    // logs the window off.
    void editSaveCheckInAndClose() {
        enum Answer { kCheckIn, kKeepCheckedOut, kCancel, kSessionEnded };
        const struct {
            const char* name;
            Answer answer;
            const char* version;  // the server's afterwards
            bool checkedOut, editorClosedByCheckIn, loggedIn;
        } rows[] = {{"check in", kCheckIn, "2", false, true, true},
                    {"keep checked out", kKeepCheckedOut, "2", true, true, true},
                    {"cancelled", kCancel, "1", true, false, true},
                    {"session ended", kSessionEnded, "1", true, true, false}};
        for (const auto& row : rows) {
            Session s({"file Demo/a.txt text 1 0 alpha\\n", "workdir demo Demo Demo $WORK"});
            QVERIFY(s.ok);
            CMOXViewEditSettingsList list;
            for (bool viewer : {true, false})
                list.AddSetting(new CMOXViewEditSettings(CZQString("*.txt"), viewer, CMOXViewEditSettings::kInternal));
            s.window->GetUserOptions().SetViewEditSettings(list);
            QStringList seen, inside;
            bool offered = false, openAfterCheckIn = true;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                seen << QString::fromUtf8(dialog->metaObject()->className()) + ": " + dialog->windowTitle();
                auto* editor = qobject_cast<CMOXEditFileDlg*>(dialog);
                if (!editor) return;
                CMOXInternalTextPane* pane = editor->GetPane();
                offered = !pane->m_buttonSaveCheckInClose->isHidden();
                QTextCursor end(pane->m_texteditViewer->document());
                end.movePosition(QTextCursor::End);
                end.insertText(QStringLiteral("beta\n"));
                mainwintest::ModalAnswerer inner([&](QDialog* checkIn) {
                    auto* in = qobject_cast<CMOXCheckInDlg*>(checkIn);
                    seen << QString::fromUtf8(checkIn->metaObject()->className()) + ": " + checkIn->windowTitle();
                    if (!in) return;
                    seen << QStringLiteral("files: ") + in->m_editFiles->text();
                    if (row.answer == kCancel) return;  // rejected by the answerer
                    in->m_editComments->setPlainText(QStringLiteral("edited in the client"));
                    if (row.answer == kKeepCheckedOut)
                        in->m_comboHandleLocalFiles->setCurrentIndex(CMOXCheckInDlg::kKeepCheckedOut);
                    if (row.answer == kSessionEnded) {
                        CMOXRequestLogoff logoff;
                        s.window->Comms()->ProcessRequest(&logoff);
                    }
                    Click(in->m_buttonOK, inside);
                });
                pane->m_buttonSaveCheckInClose->click();
                openAfterCheckIn = editor->isVisible();
                if (editor->isVisible()) pane->m_buttonClose->click();
            });
            s.window->activateWindow();
            QVERIFY(SelectFiles(*s.view, {QStringLiteral("a.txt")}));
            QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionEditFile->isEnabled(), 5000);
            s.actions().actionEditFile->m_pMenuAction->trigger();
            QVERIFY2(offered, row.name);
            const QString local = QString::fromStdString(s.work.file("a.txt"));
            QVERIFY2(seen.size() >= 3 && seen[0].startsWith("CMOXEditFileDlg: Edit File: ") &&
                         seen[1].startsWith("CMOXCheckInDlg") && seen[2] == QStringLiteral("files: Demo/a.txt"),
                     qPrintable(QString::fromUtf8(row.name) + ": " + seen.join("|")));
            QVERIFY2(openAfterCheckIn == !row.editorClosedByCheckIn, row.name);
            QTRY_VERIFY_WITH_TIMEOUT(s.window->IsLoggedIn() == row.loggedIn, 5000);
            if (!row.loggedIn) {
                // Nothing was checked in; the saved text stays in the working copy.
                QCOMPARE(ReadFile(local), QByteArray("alpha\nbeta\n"));
                continue;
            }
            CMOXFileList* raw = nullptr;
            s.window->Comms()->GetFile("Demo", "Demo", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
            std::unique_ptr<CMOXFileList> files(raw);
            const CMOXFileListObj* entry = nullptr;
            for (uint32_t i = 1; files && i <= files->GetCount(); ++i)
                if (!files->FetchMOXFileListObjAt(i)->IsRepository()) entry = files->FetchMOXFileListObjAt(i);
            QVERIFY2(entry, row.name);
            QVERIFY2(ToQString(entry->m_version) == QString::fromUtf8(row.version),
                     qPrintable(QString::fromUtf8(row.name) + ": " + ToQString(entry->m_version)));
            QVERIFY2(bool(entry->m_flags & CMOXFileListObj::kFlagCheckedOut) == row.checkedOut, row.name);
            QCOMPARE(ReadFile(local), QByteArray("alpha\nbeta\n"));
            if (row.answer != kCancel) {
                MOXFetchedVersion copy;
                QVERIFY(MOXFetchFileVersion(*s.window->Comms(), CZQString("Demo"), CZQString("Demo/a.txt"),
                                            kEOLUnix, CZQString(), copy)
                            .Ok());
                QCOMPARE(ReadFile(ToQString(copy.path)), QByteArray("alpha\nbeta\n"));
                QFile::remove(ToQString(copy.path));
            }
            QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
            QVERIFY(s.window->IsRefreshAllowed());
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFileCommandsTest)
#include "CMOXDocWindowFileCommands_test.moc"
