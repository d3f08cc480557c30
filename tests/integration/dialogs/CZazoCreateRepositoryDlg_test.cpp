// The repository browser's create repository dialog: it opens with the
// host's defaults, not inheriting and letting children inherit whatever the
// parent has, and a locked working directory shows but cannot be changed
// (typed, browsed or inherited).
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoCreateRepositoryDlg.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

class CZazoCreateRepositoryDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheDefaultsAndLocksWhenAsked_data() {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("locked") << false;
    }
    void opensWithTheDefaultsAndLocksWhenAsked() {
        QFETCH(bool, editable);
        CMOXClientDoc doc;
        // A parent with a working directory: the desktop dialog would inherit it.
        CZazoCreateRepositoryDlg dialog(&doc, CZQString("Main"), CZQString("Main/src"), CZQString("/home/ann/src"),
                                        editable, nullptr);
        QVERIFY(dialog.m_checkInheritParent->isChecked());
        dialog.SetDefaultRepositoryName(CZQString("web"));
        dialog.SetDefaultRepositoryWorkingPath(CZQString("/home/ann/web"));
        bool inherit = true, inheritEnabled = false, children = false, childrenEnabled = false, readOnly = false,
             browse = false;
        QString name, folder;
        const int result = tmoxqtest::ExecWith(dialog, [&]() {
            inherit = dialog.m_checkInheritParent->isChecked();
            inheritEnabled = dialog.m_checkInheritParent->isEnabled();
            children = dialog.m_checkRecursive->isChecked();
            childrenEnabled = dialog.m_checkRecursive->isEnabled();
            readOnly = dialog.m_editWorkingDir->isReadOnly();
            browse = dialog.m_buttonBrowse->isEnabled();
            name = dialog.m_editRepoName->text();
            folder = dialog.m_editWorkingDir->text();
            dialog.reject();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(name, QStringLiteral("web"));
        QCOMPARE(folder, QStringLiteral("/home/ann/web"));
        QVERIFY(!inherit);
        QVERIFY(children);
        QVERIFY(childrenEnabled);
        QCOMPARE(inheritEnabled, editable);
        QCOMPARE(readOnly, !editable);
        QCOMPARE(browse, editable);
    }
};

TMOX_QTEST_CLASS(CZazoCreateRepositoryDlgTest)
#include "CZazoCreateRepositoryDlg_test.moc"
