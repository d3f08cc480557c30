// The dialog framework services the widgets use: rich-text tooltips, the
// line-edit validator's excluded characters, and the icon set.
#include <QtTest>

#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "support/qt/QtTestMain.h"

class DialogServicesTest : public QObject {
    Q_OBJECT

private slots:
    // An empty text stays empty and gets no html wrapper. A text starting with "<html>" passes
    // unchanged, but the prefix is matched by case, so "<HTML>x" counts as plain text and is
    // escaped.
    void tooltipsShowTheirTextLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("markup is escaped") << "a<b & c>" << "<html>a&lt;b &amp; c&gt;</html>";
        QTest::newRow("already rich text") << "<html><b>x</b></html>" << "<html><b>x</b></html>";
        QTest::newRow("case matters for the prefix") << "<HTML>x" << "<html>&lt;HTML&gt;x</html>";
        QTest::newRow("non-ASCII") << QString::fromUtf8("caf\xC3\xA9") << QString::fromUtf8("<html>caf\xC3\xA9</html>");
    }
    void tooltipsShowTheirTextLiterally() {
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QCOMPARE(EscapeTooltip(text), tooltip);
        // The CZQString overload must give the same result. The non-ASCII row would show a wrong
        // conversion from UTF-8.
        QCOMPARE(EscapeTooltip(CZQString(text.toUtf8().constData())), tooltip);
    }

    // A maximum of -1 means no limit. With 3, "abc" still passes and "abcd" is the first length
    // refused.
    void excludedCharactersAndLength_data() {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // Held as int, so the column needs no meta-type for the validator's enum.
        const int ok = QValidator::Acceptable, bad = QValidator::Invalid;
        QTest::newRow("plain text") << -1 << "abc" << ok;
        QTest::newRow("question mark") << -1 << "a?c" << bad;
        QTest::newRow("asterisk") << -1 << "*" << bad;
        QTest::newRow("empty") << -1 << "" << ok;
        QTest::newRow("at the limit") << 3 << "abc" << ok;
        QTest::newRow("past the limit") << 3 << "abcd" << bad;
    }
    void excludedCharactersAndLength() {
        QFETCH(int, maxLength);
        QFETCH(QString, text);
        QFETCH(int, state);
        CVRLineEditValidator validator(nullptr, CVRLineEditValidator::TypeExcludeCustomChars, maxLength);
        // Each character of this string is refused by itself, and the order doesn't matter.
        validator.SetCustomCharsToRestrict(CZQString("?*"));
        int pos = 0;
        QCOMPARE(int(validator.validate(text, pos)), state);
    }

    // The icons are global pointers, so the order of the steps matters: each relies on the state
    // the one before left behind, starting from an unloaded set.
    void iconSetLoadsOnceAndUnloads() {
        QVERIFY(g_ppixmapUsers == nullptr);
        QVERIFY(MOXLoadAllResources());
        QCOMPARE(g_ppixmapFileSearch->size(), QSize(20, 16));
        QCOMPARE(g_ppixmapPrimarySortAscend->size(), QSize(9, 5));
        QCOMPARE(g_ppixmapSecondarySortDesSideBySide->size(), QSize(19, 5));
        QCOMPARE(g_ppixmapSplitterHorizontal->size(), QSize(45, 9));
        QCOMPARE(g_ppixmapVRTabDataActiveLeft->size(), QSize(5, 10));
        QPixmap* before = g_ppixmapFileSearch;
        // A second load returns false and replaces nothing; the pointer saved above must still be
        // the current one.
        QVERIFY(!MOXLoadAllResources());
        QCOMPARE(g_ppixmapFileSearch, before);
        QPixmap* slot = nullptr;
        QVERIFY(!MOXLoadSingleResource(slot, QStringLiteral(":/no-such-image")));
        // A failed load into an empty slot still leaves a pixmap object there, a null one, so
        // testing the pointer alone doesn't show the failure.
        QVERIFY(slot != nullptr && slot->isNull());
        QVERIFY(MOXLoadSingleResource(slot, QStringLiteral(":/arrowleft")));
        QVERIFY(!MOXLoadSingleResource(slot, QStringLiteral(":/no-such-image")));
        QCOMPARE(slot->size(), QSize(14, 14));  // a failed load keeps the earlier image
        QVERIFY(MOXUnloadSingleResource(slot));
        QVERIFY(slot == nullptr);
        // Unloading an empty slot counts as success, and so does unloading the whole set twice.
        QVERIFY(MOXUnloadSingleResource(slot));
        QVERIFY(MOXUnloadAllResources());
        QVERIFY(g_ppixmapUsers == nullptr && g_ppixmapFileSearch == nullptr);
        QVERIFY(MOXUnloadAllResources());
        // After an unload the set can be loaded again, and the last step leaves the globals empty.
        QVERIFY(MOXLoadAllResources());
        QVERIFY(MOXUnloadAllResources());
    }
};
TMOX_QTEST_CLASS(DialogServicesTest)

#include "Dialogs_test.moc"
