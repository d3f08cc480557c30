// The annotate dialog's version lists against the version number a reply
// names: every version down to 1 up to the most the dialog lists, and a
// number past that (a damaged reply) refused with its own message, the
// dialog not shown, instead of lists of billions of entries.
#include <QComboBox>
#include <QtTest>
#include <memory>

#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

std::unique_ptr<CMOXFileListObj> File(const char* version) {
    std::unique_ptr<CMOXFileListObj> file(new CMOXFileListObj);
    file->m_repositoryPath = "Main/src";
    file->m_name = "a.c";
    file->m_version = version;
    file->m_size = 100;
    return file;
}

}  // namespace

class CMOXAnnotateDlgVersionsTest : public QObject {
    Q_OBJECT

private slots:
    void versionsUpToTheMostListed() {
        const QString most = QString::number(CMOXAnnotateDlg::kMostListedVersions);
        const QString past = QString::number(CMOXAnnotateDlg::kMostListedVersions + 1);
        const struct Row {
            QString version;
            uint32_t fixed;
            bool listed;
        } rows[] = {
            {most, 0, true},
            {past, 0, false},
            {QStringLiteral("4000000000"), 0, false},
            // A related branch's version fixed by the caller, past the most.
            {QStringLiteral("5"), CMOXAnnotateDlg::kMostListedVersions + 1, false},
        };
        for (const Row& row : rows) {
            const QByteArray name = row.version.toUtf8() + " fixed " + QByteArray::number(row.fixed);
            const auto file = File(row.version.toUtf8().constData());
            CMOXAnnotateDlg dialog(nullptr, file.get(), CZQString("Main"), nullptr, row.fixed, false);
            int result = -1;
            bool shown = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAnnotateDlg>([&](CMOXAnnotateDlg& d) {
                shown = true;
                d.reject();
            })});
            const QStringList boxes = driver.Run([&] { result = dialog.exec(); });
            QCOMPARE(result, int(QDialog::Rejected));
            if (row.listed) {
                QVERIFY2(shown && boxes.isEmpty(), qPrintable(name + ": " + boxes.join("|")));
                QCOMPARE(dialog.m_comboAnnotatedHistoric->count(),
                         int(CMOXAnnotateDlg::kMostListedVersions) - 1);
                QCOMPARE(dialog.m_comboAnnotatedHistoric->itemText(0), most);
                QCOMPARE(dialog.m_comboStartingHistoric->count(), int(CMOXAnnotateDlg::kMostListedVersions));
                QCOMPARE(dialog.m_comboStartingHistoric->itemText(0),
                         QString::number(CMOXAnnotateDlg::kMostListedVersions - 1));
                continue;
            }
            QVERIFY2(!shown, name.constData());
            QVERIFY2(boxes.size() == 1 && boxes[0].contains(QStringLiteral("cannot be annotated")),
                     qPrintable(name + ": " + boxes.join("|")));
            QVERIFY2(dialog.m_comboAnnotatedHistoric->count() == 0, name.constData());
            // Asked for its parameters all the same: refused, with the message.
            bool built = true;
            tmoxqtest::Driver again({});
            const QStringList told =
                again.Run([&] { built = dialog.BuildAndValidateAnnotationParameters(); });
            QVERIFY2(!built && !dialog.GetParameters() && told == boxes,
                     qPrintable(name + ": " + told.join("|")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXAnnotateDlgVersionsTest)
#include "CMOXAnnotateDlgVersions_test.moc"
