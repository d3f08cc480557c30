// The main window's commands whose work the client document does, refused
// by the devserver: triggered as the user does, the dialog answered, and
// the one box with the command's prefix and the server's reason.
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// Clicks the button with an answerer of its own, so that the boxes the click
// opens are recorded and closed too.
void Click(QPushButton* button, QStringList& messages) {
    // The outer answerer is still inside its callback for the parent dialog at this point. click()
    // returns after the boxes it opened are closed, so the list of inner messages is complete when
    // it is appended.
    mainwintest::ModalAnswerer inner;
    button->click();
    messages << inner.messages();
}

}  // namespace

class CMOXDocWindowDocumentFailuresTest : public QObject {
    Q_OBJECT

private slots:
    // Each row refuses one request type, runs the command that sends it and expects a single box.
    // The number at the end of the expected text is the refused type, which ties the box to that
    // request.
    void refusalsToldOnceWithTheServersReason() {
        struct Row {
            const char* name;
            uint16_t refused;
            // A pointer to member lets the table name the action before any window exists. It is
            // applied to the actions of the row's own window below.
            CMOXAction* CMOXActions::*action;
            std::function<void(QDialog*, QStringList&)> answer;
            QString shown;
        };
        const Row rows[] = {
            {"annotate", CMOXRequestGetAnnotation::kType, &CMOXActions::actionAnnotate,
             [](QDialog* dialog, QStringList& inside) {
                 // The callback also runs for other dialogs, such as message boxes. The cast gives
                 // null for those and they are passed over.
                 if (auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog)) Click(annotate->m_buttonAnnotate, inside);
             },
             "Error creating annotation: Fault switch: error reply for request type 1741."},
            {"move files", CMOXRequestMoveFileOrRepo::kType, &CMOXActions::actionMoveFile,
             [](QDialog* dialog, QStringList& inside) {
                 if (auto* move = qobject_cast<CMOXMoveDlg*>(dialog)) {
                     // The destination and the comment are filled in before OK is clicked, so that
                     // the move request is really sent and can be refused. Demo/dst exists because
                     // the server was started with a line for it.
                     move->m_treeviewDestinationRepo->SetSelectedRepo(CZQString("Demo/dst"));
                     move->m_editComments->setPlainText(QStringLiteral("tidy"));
                     Click(move->m_buttonOK, inside);
                 }
             },
             "An error occurred while moving files: Fault switch: error reply for request type 1771."},
        };
        for (const Row& row : rows) {
            // The fault is an argument of the server's start, so each row needs a new server, and
            // with it a new saved entry and window.
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/dst", "--line",
                                                       "file Demo/a.txt text 1 86400 one\\n", "--line",
                                                       "file Demo/a.txt text 2 172800 two\\n", "--fault",
                                                       "error-type=" + std::to_string(row.refused)}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY2(view, row.name);
            // Declared before the answerer, whose callback refers to it, so that it outlives the
            // callback.
            QStringList inside;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) { row.answer(dialog, inside); });
            // Both commands work on the selected file, so a.txt has to be selected before the
            // window's action is looked at.
            QVERIFY2(mainwintest::SelectFile(*view, QStringLiteral("a.txt")), row.name);
            window.activateWindow();
            CMOXAction* action = window.GetActions().*row.action;
            // The command's state follows the selection with a delay. Triggering a disabled
            // QAction does nothing, so the test waits for it to be enabled.
            QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
            action->m_pMenuAction->trigger();
            // A refusal may be told while the dialog's button is being clicked or after the dialog
            // has closed. Joining both lists covers either case, and comparing with a list of one
            // entry also catches a box that is shown twice.
            const QStringList shown = inside + answers.messages();
            QVERIFY2(shown == QStringList{row.shown}, qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowDocumentFailuresTest)
#include "CMOXDocWindowDocumentFailures_test.moc"
