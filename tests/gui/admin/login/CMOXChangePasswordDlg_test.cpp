// The change-password dialog's checks: the current password against the
// connection's, the confirmation, an empty new password, surrounding white
// space, and a new password equal to the current one (refused when it must
// differ, else asked about).
#include <QLineEdit>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"

#include "LoginDialogsTest.h"

class CMOXChangePasswordDlgTest : public QObject {
    Q_OBJECT

private slots:
    void checksBeforeAccepting() {
        const struct {
            const char* current;
            const char* fresh;
            const char* confirm;
            bool mustDiffer;
            const char* message;
            bool accepted;
        } rows[] = {
            {"old", "new", "new", true, nullptr, true},
            {"wrong", "new", "new", true, "The input current password is incorrect.", false},
            {"OLD", "new", "new", true, "The input current password is incorrect.", false},
            {"old", "new", "NEW", true, "Your new password does not match the confirmation password.", false},
            {"old", " new", " new", true, "Invalid whitespace characters in your new password.", false},
            {"old", "new\t", "new\t", true, "Invalid whitespace characters in your new password.", false},
            {"old", "n ew", "n ew", true, nullptr, true},
            // An empty new password is refused, confirmed or not.
            {"old", "", "", true, "Your new password cannot be empty.", false},
            {"old", "", "", false, "Your new password cannot be empty.", false},
            {"old", "", "x", true, "Your new password does not match the confirmation password.", false},
            {"old", "OLD", "OLD", true,
             "Your new password is same as the old one. Please enter a different password.", false},
            // Not required to differ: asked; the question closed without Yes keeps it open.
            {"old", "OLD", "OLD", false,
             "Your new password is same as the old one. Are you sure you want to continue?", false},
        };
        CMOXClientDoc doc;
        doc.Comms()->SetConnectionParameters("127.0.0.1", 4900, CZQString(), "demo", "old", "tests", false, false,
                                             false);
        for (const auto& row : rows) {
            CMOXChangePasswordDlg dialog(&doc, nullptr, row.mustDiffer);
            QStringList messages;
            const int result = logintest::RunWith(
                dialog,
                [&]() {
                    dialog.SetOriginalPassword(row.current);
                    dialog.SetNewPassword(row.fresh);
                    dialog.SetConfirmPassword(row.confirm);
                    dialog.accept();
                },
                &messages);
            QCOMPARE(result == QDialog::Accepted, row.accepted);
            QCOMPARE(messages, row.message ? QStringList{QString::fromUtf8(row.message)} : QStringList());
            if (row.accepted) QCOMPARE(dialog.m_peditNewPassword->text(), QString::fromUtf8(row.fresh));
        }
    }

    void withoutConnectionOkRejects() {
        CMOXChangePasswordDlg dialog(nullptr, nullptr, true);
        const int result = logintest::RunWith(dialog, [&]() { dialog.accept(); });
        QCOMPARE(result, int(QDialog::Rejected));
    }
};

TMOX_QTEST_CLASS(CMOXChangePasswordDlgTest)
#include "CMOXChangePasswordDlg_test.moc"
