// The change-password dialog's checks: the current password against the
// connection's, the confirmation, an empty new password (passed on), surrounding white
// space, and a new password equal to the current one (refused when it must
// differ, else asked about); the form's names, button order and limits.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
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
            // An empty new password passes, confirmed; the server's rules
            // decide on it.
            {"old", "", "", true, nullptr, true},
            {"old", "", "", false, nullptr, true},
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

    // The form's object names, Cancel before OK in the client's order, and
    // each field's limit of 128 characters (the 129th cannot be typed).
    void formAndLimits() {
        CMOXChangePasswordDlg dialog(nullptr, nullptr, false);
        for (const char* name : {"m_labelOriginalPassword", "m_labelNewPassword", "m_labelConfirmPassword"})
            QVERIFY2(dialog.findChild<QLabel*>(name), name);
        QCOMPARE(dialog.findChild<QLineEdit*>("m_peditOriginalPassword"), dialog.m_peditOriginalPassword);
        QCOMPARE(dialog.findChild<QLineEdit*>("m_peditNewPassword"), dialog.m_peditNewPassword);
        QCOMPARE(dialog.findChild<QLineEdit*>("m_peditConfirmPassword"), dialog.m_peditConfirmPassword);
        QCOMPARE(dialog.findChild<QPushButton*>("m_buttonOK"), dialog.m_buttonOK);
        QCOMPARE(dialog.findChild<QPushButton*>("m_buttonCancel"), dialog.m_buttonCancel);
        auto* row = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(dialog.m_buttonOK));
        QVERIFY(row);
        QVERIFY(row->indexOf(dialog.m_buttonCancel) >= 0);
        QVERIFY(row->indexOf(dialog.m_buttonCancel) < row->indexOf(dialog.m_buttonOK));
        for (QLineEdit* field :
             {dialog.m_peditOriginalPassword, dialog.m_peditNewPassword, dialog.m_peditConfirmPassword}) {
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            int at = 0;
            QString limit(128, QLatin1Char('p'));
            QVERIFY(field->validator()->validate(limit, at) != QValidator::Invalid);
            QString past(129, QLatin1Char('p'));
            QVERIFY(field->validator()->validate(past, at) == QValidator::Invalid);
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
