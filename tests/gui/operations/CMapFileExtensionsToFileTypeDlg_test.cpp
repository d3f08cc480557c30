// The file extension mapping dialog over a caller's map: the label per
// type, the extensions shown, conflicts with another type refused with the
// map untouched, an empty line, Cancel, the characters the line refuses,
// and the width limit.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QtTest>

#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"
#include "records/CFileExtensionToFileTypeList.h"
#include "records/MOX_Constants.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Driver;
using tmoxqtest::On;

namespace {

// txt and TXT-like entries as a server options map holds them.
void Fill(CFileExtensionToFileTypeList& map) {
    // The mixed case is deliberate: the storing rows type "*.txt" and "*.TXT" against this entry,
    // so they show whether matching ignores case.
    map.AddItem(new CFileExtensionToFileTypeItem(CZQString("Txt"), kMOXFileTypeText));
    map.AddItem(new CFileExtensionToFileTypeItem(CZQString("c"), kMOXFileTypeText));
    map.AddItem(new CFileExtensionToFileTypeItem(CZQString("exe"), kMOXFileTypeBinary));
}

QString Dump(const CFileExtensionToFileTypeList& map) {
    QStringList out;
    // Positions in the list count from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= map.GetCount(); ++i) {
        const CFileExtensionToFileTypeItem* item = map.GetFileExtensionToFileTypeItemAt(i);
        out << ToQString(item->GetExtension()) + "=" + QString::number(item->GetFileType());
    }
    return out.join(",");
}

// Runs the dialog for the type with the line set to text and OK (or
// Cancel) pressed; the messages shown and the dialog's result.
QStringList Run(CFileExtensionToFileTypeList& map, int32_t type, const QString& text, bool ok, int& result) {
    // The steps are used in order. A stored line closes the dialog at the first step and leaves
    // the other two unused; a refused one brings up a message box, answered by the second, and the
    // dialog that is still open is then ended by the third. Without that last step exec() would
    // not return after a refusal.
    Driver driver({On<CMapFileExtensionsToFileTypeDlg>([text, ok](CMapFileExtensionsToFileTypeDlg& d) {
                       d.meditFileExtensions->setText(text);
                       (ok ? d.mbtnOK : d.mbtnCancel)->click();
                   }),
                   tmoxqtest::Answer("OK"),
                   On<CMapFileExtensionsToFileTypeDlg>([](CMapFileExtensionsToFileTypeDlg& d) { d.mbtnCancel->click(); })});
    return driver.Run([&] { result = MOXMapFileExtensionsToFileType(nullptr, nullptr, map, type); });
}

}  // namespace

// Each test builds its own map, so no slot depends on what another stored or on the order they run
// in.
class CMapFileExtensionsToFileTypeDlgTest : public QObject {
    Q_OBJECT

private slots:
    void noDialogForUnknownAndAutoDetect() {
        CFileExtensionToFileTypeList map;
        for (int32_t type : {kMOXFileTypeUnknown, kMOXFileTypeAutoDetect}) {
            CMapFileExtensionsToFileTypeDlg dialog(nullptr, nullptr, map, type);
            // No driver is running here, so a dialog that did open would wait for input and hang
            // the test; 0 is also QDialog::Rejected.
            QCOMPARE(dialog.exec(), 0);
        }
    }

    void labelsAndLine_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        // The line lists only the type's own entries, joined by a semicolon without a blank and
        // spelled as the map has them.
        QTest::newRow("text") << 2 << "Mark files with the following extensions as text:" << "*.c;*.Txt";
        QTest::newRow("binary") << 3 << "Mark files with the following extensions as binary:" << "*.exe";
        QTest::newRow("utf-8 lf") << 11 << "Mark files with the following extensions as UTF-8 (LF):" << "";
        QTest::newRow("symlink") << 7 << "Mark files with the following extensions as ???:" << "";
    }
    void labelsAndLine() {
        QFETCH(int, type);
        QFETCH(QString, label);
        QFETCH(QString, line);
        CFileExtensionToFileTypeList map;
        Fill(map);
        CMapFileExtensionsToFileTypeDlg dialog(nullptr, nullptr, map, type);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Map File Extensions to File Type"));
        QCOMPARE(dialog.mlblLabel->text(), label);
        QCOMPARE(dialog.meditFileExtensions->text(), line);
        QCOMPARE(dialog.mlblExample->text(), QStringLiteral("Example: *.dll; *.exe; *.obj"));
        QVERIFY(dialog.mbtnOK->isDefault());
    }

    void storing_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        // What Fill leaves: Txt goes in first but comes out last, because the list is ordered by
        // extension without regard to case.
        const QString before = "c=2,exe=3,Txt=2";
        // exe already belongs to binary and passes; txt matches the text type's Txt, and the
        // message quotes the map's spelling, not the typed one.
        QTest::newRow("txt for binary: taken by Text")
            << 3 << "*.exe;*.txt" << QStringList{"The file extension \"Txt\" is already defined as being mapped to Text"}
            << before;
        // Semicolon, comma and blank all separate entries. The line replaces the type's whole set,
        // so h joins c and TXT while exe, of another type, stays.
        QTest::newRow("same type again is no conflict") << 2 << "*.c; *.TXT, *.h" << QStringList() << "c=2,exe=3,h=2,TXT=2";
        QTest::newRow("empty line removes the type's") << 2 << "" << QStringList() << "exe=3";
        QTest::newRow("new binary extension") << 3 << "*.exe *.dll" << QStringList() << "c=2,dll=3,exe=3,Txt=2";
    }
    void storing() {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        CFileExtensionToFileTypeList map;
        Fill(map);
        int result = -1;
        QCOMPARE(Run(map, type, text, true, result), messages);
        // A refusal alone does not end the dialog; Rejected comes from the Cancel that Run presses
        // afterwards.
        QCOMPARE(result, int(messages.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        // Both sides are lowered, so the spelling stored for TXT is not checked here, only the
        // extensions, their types and their order.
        QCOMPARE(Dump(map).toLower(), after.toLower());
    }

    void cancelLeavesTheMap() {
        CFileExtensionToFileTypeList map;
        Fill(map);
        const QString before = Dump(map);
        int result = -1;
        // Had this line been stored, q would have replaced both c and Txt.
        QVERIFY(Run(map, 2, "*.q", false, result).isEmpty());
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(Dump(map), before);
    }

    void lineRefusesCharacters() {
        CFileExtensionToFileTypeList map;
        CMapFileExtensionsToFileTypeDlg dialog(nullptr, nullptr, map, 2);
        const QValidator* validator = dialog.meditFileExtensions->validator();
        QVERIFY(validator);
        for (const char* bad : {"*.a\\b", "*.a/b", "*.a?", "*.\"a\"", "*.<a", "*.a>", "*.a|b"}) {
            // validate() takes the text and the position by non-const reference, so both must be
            // variables.
            QString text = QString::fromLatin1(bad);
            int pos = 0;
            QCOMPARE(validator->validate(text, pos), QValidator::Invalid);
        }
        QString fine = QString("*.") + QString(5000, 'x');  // no length limit
        int pos = 0;
        QCOMPARE(validator->validate(fine, pos), QValidator::Acceptable);
    }

    void longLineWidensTo450() {
        CFileExtensionToFileTypeList map;
        // ext0 to ext79 make a line of over 600 characters, far wider than the limit in any usual
        // font.
        for (int i = 0; i < 80; ++i)
            map.AddItem(new CFileExtensionToFileTypeItem(CZQString(QStringLiteral("ext%1").arg(i).toUtf8().constData()),
                                                         kMOXFileTypeText));
        CMapFileExtensionsToFileTypeDlg dialog(nullptr, nullptr, map, 2);
        QCOMPARE(dialog.meditFileExtensions->minimumWidth(), 450);
        // Equal limits mean a fixed height: the dialog can be resized in width only.
        QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
    }
};
TMOX_QTEST_CLASS(CMapFileExtensionsToFileTypeDlgTest)

#include "CMapFileExtensionsToFileTypeDlg_test.moc"
