// The files-and-comments dialog: OK held to the minimum comment length of
// the operation its type stands for, the comment limits, and the optional
// check box.
#include "gui/run/CGenericFilesCommentsDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <string>

#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXMainlineOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// A distinct minimum per operation, so that the refusal names the rule used.
void CacheDistinctMinimums(CMOXClientDoc& doc) {
    tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions& o) {
        o.m_minCommentLengthForCheckin = 11;
        o.m_minCommentLengthForRestore = 12;
        o.m_minCommentLengthForRemove = 13;
        o.m_minCommentLengthForBranchActions = 14;
        o.m_minCommentLengthForLabel = 15;
        o.m_minCommentLengthForAdd = 16;
        o.m_minCommentLengthForMove = 17;
        o.m_minCommentLengthForRename = 18;
    });
}

// Clicks OK with the comment; the boxes shown and whether the dialog closed.
QStringList PressOK(CGenericFilesCommentsDlg& dialog, const QString& comment, bool& accepted) {
    dialog.m_peditComments->setPlainText(comment);
    tmoxqtest::Driver driver({});
    bool closed = false;
    QObject::connect(&dialog, &QDialog::accepted, [&closed]() { closed = true; });
    const QStringList shown = driver.Run([&] { dialog.m_buttonOK->click(); });
    accepted = closed;
    return shown;
}

// The minimum itself is long enough: with 14, a comment of 13 characters is refused and one of 14
// passes.
QString AtLeast(int minimum) { return QString("Comments must be at least %1 characters long.").arg(minimum); }

}  // namespace

class CGenericFilesCommentsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void minimumByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("minimum");
        // Indexed by the type's number. Types 1 and 2 share the restore minimum, 3 and 4 the
        // remove minimum, and 0, 10 and 11 use the check-in one. A new type needs its entry here
        // and a higher loop bound.
        const int minimums[] = {11, 12, 12, 13, 13, 14, 15, 16, 17, 18, 11, 11};
        for (int type = 0; type <= 11; ++type)
            QTest::newRow(qPrintable(QString("type %1").arg(type))) << type << minimums[type];
        // A number below the first type falls back to the check-in minimum.
        QTest::newRow("negative type") << -1 << 11;
    }
    void minimumByType() {
        QFETCH(int, type);
        QFETCH(int, minimum);
        CMOXClientDoc doc;
        CacheDistinctMinimums(doc);
        // The cast lets a plain number from the table stand for a type, the negative one included.
        // The name "Main" has to match the mainline whose options were cached.
        CGenericFilesCommentsDlg dialog("Main", &doc, static_cast<CGenericFilesCommentsDlg::eDlgType>(type), nullptr);
        bool accepted = true;
        // One character short must be refused with the minimum in the message. For type 5 that is
        // 13 characters and "at least 14"; the same dialog then takes 14 without a message.
        QCOMPARE(PressOK(dialog, QString(minimum - 1, 'x'), accepted), QStringList{AtLeast(minimum)});
        QVERIFY(!accepted);
        QCOMPARE(PressOK(dialog, QString(minimum, 'x'), accepted), QStringList());
        QVERIFY(accepted);
    }

    void commentLimits() {
        struct Row {
            const char* name;
            QString comment;
            int16_t minimum;
            bool accepted;
            QStringList shown;
        };
        // Length is counted without the blanks at either end, so "  ab  " has 2 characters and
        // fails a minimum of 3. A comment of nothing but blanks gets its own message, not the one
        // about length. The upper limit is 4096 and holds even when the minimum is 0.
        const Row rows[] = {
            {"blanks only", "  \t \n ", 1, false, {"Comment required."}},
            {"blanks around one character", "  x  ", 1, true, {}},
            {"blanks do not count toward the minimum", "  ab  ", 3, false, {AtLeast(3)}},
            {"at the maximum", QString(4096, 'x'), 0, true, {}},
            {"one past the maximum", QString(4097, 'x'), 0, false,
             {"Comments must be less than 4097 characters long."}},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            tmoxqtest::CacheMainMainlineOptions(
                doc, [&row](CMOXMainlineOptions& o) { o.m_minCommentLengthForCheckin = row.minimum; });
            CGenericFilesCommentsDlg dialog("Main", &doc, CGenericFilesCommentsDlg::kDlgTypeCheckIn, nullptr);
            // Starts as the opposite of the expected result, so the check cannot pass on a value
            // that was never set.
            bool accepted = !row.accepted;
            const QStringList shown = PressOK(dialog, row.comment, accepted);
            QVERIFY2(accepted == row.accepted, row.name);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            // The caller reads the comment as typed.
            CZQString text;
            dialog.GetCommentsText(text);
            // Blanks are dropped for counting only: "  x  " counts as 1 character and comes back
            // as 5. The text can be read after a refusal too.
            QCOMPARE(QString::fromUtf8(text.GetSafeStringPtr()), row.comment);
        }
    }

    // Without a document nothing is checked; without the mainline's options
    // nothing passes.
    void withoutDocumentOrOptions() {
        bool accepted = false;
        // An empty comment is used because it would be the first to fail if a rule were applied.
        CGenericFilesCommentsDlg free("Main", nullptr, CGenericFilesCommentsDlg::kDlgTypeCheckIn, nullptr);
        QCOMPARE(PressOK(free, "", accepted), QStringList());
        QVERIFY(accepted);
        CMOXClientDoc doc;
        tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions&) {});
        // Options are cached for "Main" alone, so this dialog finds none for "Other". OK then
        // leaves it open without a message, even though the comment has text.
        CGenericFilesCommentsDlg unknown("Other", &doc, CGenericFilesCommentsDlg::kDlgTypeCheckIn, nullptr);
        QCOMPARE(PressOK(unknown, "a comment", accepted), QStringList());
        QVERIFY(!accepted);
    }

    void optionalCheckbox() {
        CGenericFilesCommentsDlg dialog("Main", nullptr, CGenericFilesCommentsDlg::kDlgTypeCheckIn, nullptr);
        // A child widget does not count as visible until its window is shown, so without this the
        // first check would pass for any check box and the later one would fail.
        dialog.show();
        QVERIFY(!dialog.m_pcheckboxOption->isVisible());
        QVERIFY(!dialog.GetOptionalCheckboxIsChecked());
        // The two flags are enabled and then checked: here the user may change a box that starts
        // unchecked.
        dialog.SetOptionalCheckbox("&Apply comments to remaining files", true, false);
        QVERIFY(dialog.m_pcheckboxOption->isVisible());
        QCOMPARE(dialog.m_pcheckboxOption->text(), QString("&Apply comments to remaining files"));
        QVERIFY(dialog.m_pcheckboxOption->isEnabled());
        QVERIFY(!dialog.GetOptionalCheckboxIsChecked());
        dialog.m_pcheckboxOption->click();
        QVERIFY(dialog.GetOptionalCheckboxIsChecked());
        // A disabled box can still be checked. The user cannot change it, but the caller reads it
        // as true.
        dialog.SetOptionalCheckbox("&Recursive restore", false, true);
        QVERIFY(!dialog.m_pcheckboxOption->isEnabled());
        QVERIFY(dialog.GetOptionalCheckboxIsChecked());
        dialog.HideOptionalCheckbox();
        QVERIFY(!dialog.m_pcheckboxOption->isVisible());
        // The line break must survive the way into the edit field and back, since comments may
        // have several lines.
        dialog.SetCommentsText("line one\nline two");
        CZQString text;
        dialog.GetCommentsText(text);
        QCOMPARE(QString::fromUtf8(text.GetSafeStringPtr()), QString("line one\nline two"));
    }
};

// The generated meta-object code is included after the class because the class is declared in this
// .cpp file and not in a header.
TMOX_QTEST_CLASS(CGenericFilesCommentsDlgTest)
#include "CGenericFilesCommentsDlg_test.moc"
