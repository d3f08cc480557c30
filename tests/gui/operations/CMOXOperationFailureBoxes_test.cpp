// The failure boxes of the operations dialogs, each from the dialog's OK
// with the development server refusing its request: the box's text as the
// user reads it (the dialog's prefix and the server's reason), the dialog
// left without success.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

std::string Refusing(uint16_t type) { return "error-type=" + std::to_string(type); }

}  // namespace

class CMOXOperationFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void refusedByTheServer() {
        struct Row {
            const char* name;
            uint16_t type;
            // Opens the dialog, answers it and clicks OK; the dialog's result.
            std::function<int(Session&, QStringList&)> run;
            QStringList boxes;
        };
        const auto removeBranch = [](bool destroy) {
            return [destroy](Session& s, QStringList& shown) {
                CMOXRemoveBranchDlg dialog(&s.doc, "Dev", "Main", nullptr, true);
                dialog.m_pcheckboxOption->setChecked(destroy);
                dialog.m_peditComments->setPlainText("gone");
                tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
                shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                return dialog.result();
            };
        };
        const Row rows[] = {
            {"remove branch", CMOXRequestRemoveBranch::kType, removeBranch(false),
             {CMOXRemoveBranchDlg::kRemoveQuestion,
              "Error removing branch: Fault switch: error reply for request type 1566."}},
            {"destroy branch", CMOXRequestRemoveBranch::kType, removeBranch(true),
             {CMOXRemoveBranchDlg::kDestroyQuestion,
              "Error destroying branch: Fault switch: error reply for request type 1566."}},
            {"create repository", CMOXRequestAddRepository::kType,
             [](Session& s, QStringList& shown) {
                 CMOXCreateRepositoryDlg dialog(&s.doc, "Main", "Main", CZQString(), nullptr);
                 dialog.m_editRepoName->setText("new");
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                 return dialog.result();
             },
             {"Fault switch: error reply for request type 1570."}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"}, false, {"--fault", Refusing(row.type)});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            QStringList shown;
            const int result = row.run(s, shown);
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 0, row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXOperationFailureBoxesTest)
#include "CMOXOperationFailureBoxes_test.moc"
