// The Qt forms of the string, string list and request buffer members, and the
// locale number hooks.
#include <QLocale>
#include <QtTest>

#include "foundation/text/ZQLocaleNumberHooks.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "support/qt/QtTestMain.h"

namespace {

// "a", "é", "€", "😀": characters of 1, 2, 3 and 4 UTF-8 bytes (10 in all).
const QString kMixed = QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

// Takes exactly GetLength() bytes rather than stopping at a NUL, so a stray NUL or a wrong length
// in the CZQString shows up in the comparisons. The QByteArray holds its own copy, so it stays
// valid after the string changes.
QByteArray Utf8(const CZQString& s) { return QByteArray(s.GetSafeStringPtr(), int(s.GetLength())); }

}  // namespace

// Checks the free functions that join CZQString and CZQStringList to QString. Most tests push
// kMixed or a text with a NUL through a conversion and compare UTF-8 bytes by way of Utf8(), so a
// character that is lost or split cannot pass unnoticed. The tests share no state beyond the
// constant kMixed.
class CZQStringQtTest : public QObject {
    Q_OBJECT

private slots:
    // The characters of kMixed end at bytes 1, 3, 6 and 10. A limit that falls inside a character
    // drops that whole character: with 5 bytes, "a" and "é" take 3 and "€" would need 6, so "aé"
    // is left.
    void truncateAtUtf8CutPoints_data() {
        QTest::addColumn<qulonglong>("maxBytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("expected");
        // left() counts UTF-16 units, not bytes. The first three characters take one unit each,
        // but the emoji takes two, so left(4) would end in half a surrogate pair.
        const QString a = kMixed.left(1), ae = kMixed.left(2), aeEuro = kMixed.left(3);
        QTest::newRow("0 bytes") << 0ull << true << QString();
        QTest::newRow("after a") << 1ull << true << a;
        QTest::newRow("inside é") << 2ull << true << a;
        QTest::newRow("after é") << 3ull << true << ae;
        QTest::newRow("inside € (1)") << 4ull << true << ae;
        QTest::newRow("inside € (2)") << 5ull << true << ae;
        QTest::newRow("after €") << 6ull << true << aeEuro;
        QTest::newRow("inside emoji (3 of 4)") << 9ull << true << aeEuro;
        // A limit equal to the length cuts nothing, so the function must return false here and
        // leave the text whole.
        QTest::newRow("exact length") << 10ull << false << kMixed;
        QTest::newRow("past the length") << 11ull << false << kMixed;
    }
    void truncateAtUtf8CutPoints() {
        QFETCH(qulonglong, maxBytes);
        QFETCH(bool, cut);
        QFETCH(QString, expected);
        QString text = kMixed;
        // The text is shortened in place and the return value tells whether anything was cut. The
        // column is qulonglong because QFETCH needs the exact type the column was declared with;
        // the cast then gives the function its own parameter type.
        QCOMPARE(truncateQStringAfterByte(text, static_cast<unsigned long>(maxBytes)), cut);
        QCOMPARE(text, expected);
    }

    void conversionsStopAtTheFirstNul() {
        // The explicit length of 5 keeps the NUL and "cd" in the QString. Without it fromUtf8()
        // would stop at the NUL and the test would have nothing to cut.
        const QString withNul = QString::fromUtf8("ab\0cd", 5);
        QCOMPARE(Utf8(CZQStringFromQString(withNul)), QByteArray("ab"));
        CZQString s("x");
        Assign(s, kMixed);
        QCOMPARE(Utf8(s), kMixed.toUtf8());
        // Only "ab" may be added. The "!" appended next must follow it directly, giving 10 + 2 + 1
        // = 13 bytes; a NUL carried along would sit between them and fail the byte comparison.
        s += withNul;
        Append(s, QStringLiteral("!"));
        QCOMPARE(Utf8(s), kMixed.toUtf8() + "ab!");
        QCOMPARE(ToQString(s), kMixed + QStringLiteral("ab!"));
    }

    // The plain string literals reach the QString columns as UTF-8. "ÄBC" sorts before "äbc"
    // because U+00C4 is less than U+00E4, and the row that ignores case needs folding beyond ASCII
    // to get 0.
    void compareWithAndWithoutCase_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<int>("sign");
        QTest::newRow("equal") << "Straße" << "Straße" << false << 0;
        QTest::newRow("case differs") << "ÄBC" << "äbc" << false << -1;
        QTest::newRow("case ignored") << "ÄBC" << "äbc" << true << 0;
        QTest::newRow("ordered") << "abc" << "abd" << true << -1;
        QTest::newRow("both empty") << "" << "" << false << 0;
    }
    void compareWithAndWithoutCase() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, ignoreCase);
        QFETCH(int, sign);
        const int got = Compare(CZQStringFromQString(left), right, ignoreCase);
        // Reduces the result to -1, 0 or 1, since only its sign is checked: a result of 5 gives 1
        // - 0 = 1 and one of -32 gives 0 - 1 = -1.
        QCOMPARE((got > 0) - (got < 0), sign);
    }

    void addStringToListAppends() {
        CZQStringList list;
        list.AddStringToList(CZQString("first"));
        QVERIFY(AddStringToList(list, kMixed));
        QCOMPARE(list.GetCount(), 2u);
        // GetStringAt() counts from 1, so 2 is the last of the two entries and the one added from
        // the QString.
        QCOMPARE(Utf8(*list.GetStringAt(2)), kMixed.toUtf8());
    }
};
TMOX_QTEST_CLASS(CZQStringQtTest)

class ReqBufferQStringTest : public QObject {
    Q_OBJECT

private slots:
    // The Qt string is written as UTF-8 even when the buffer's UTF-8 flag is clear.
    void writesUtf8WhateverTheFlag() {
        for (uint32_t flags : {0u, CZQReqBuffer::kFlagUTF8}) {
            CZQReqBuffer buffer(1, 2, flags);
            // The literal is split before "e" because a \x escape takes in every hex digit that
            // follows; "\x9Fe" would be read as one escape.
            buffer += QString::fromUtf8("gr\xC3\xBC\xC3\x9F" "e");
            // A detail is a four-byte length, lowest byte first, and then the text. "grüße" has 5
            // characters but 7 UTF-8 bytes, so the length is 7 and the whole detail takes 4 + 7 =
            // 11 bytes.
            const QByteArray expected("\x07\x00\x00\x00gr\xC3\xBC\xC3\x9F" "e", 11);
            // The two 11s mean different things: the first is the offset at which the first detail
            // starts, the second the size of that detail. The read below starts from kHeaderSize
            // and must find the same detail.
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.GetData()) + 11, 11), expected);
            buffer.SetCursor(CZQReqBuffer::kHeaderSize);
            QString back;
            QVERIFY(GetDetail(buffer, back));
            QCOMPARE(back, QString::fromUtf8("gr\xC3\xBC\xC3\x9F" "e"));
        }
    }

    // Six bytes follow the length in each row, so 6 is the largest length that can be read. The
    // text still ends at the NUL after "ab", whatever length was accepted.
    void readsLengthsAgainstWhatRemains_data() {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero: null text") << 0u << true << QString();
        QTest::newRow("stops at NUL") << 5u << true << QStringLiteral("ab");
        QTest::newRow("all that remains") << 6u << true << QStringLiteral("ab");
        QTest::newRow("one past what remains") << 7u << false << QString();
        // Taken as a signed 32-bit number this length is negative and would slip past a plain
        // "greater than what remains" check, so it must be compared as unsigned.
        QTest::newRow("negative as signed") << 0x80000000u << false << QString();
        QTest::newRow("largest") << 0xFFFFFFFFu << false << QString();
    }
    void readsLengthsAgainstWhatRemains() {
        QFETCH(quint32, length);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        CZQReqBuffer buffer(1, 2, CZQReqBuffer::kFlagUTF8);
        // The length is written by hand and the six bytes are added raw after it, which lets a row
        // claim a length that does not match the data.
        buffer += static_cast<unsigned int>(length);
        buffer.AddDetail("ab\0cd!", 6);
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        // Starting from "old" shows that the output is overwritten in every row: a failed read
        // must leave a null string, not the previous text.
        QString got = QStringLiteral("old");
        QCOMPARE(GetDetail(buffer, got), ok);
        QCOMPARE(got, text);
        // QCOMPARE treats a null and an empty QString as equal, so nullness needs a check of its
        // own.
        QCOMPARE(got.isNull(), text.isNull());
    }

    // The buffer claims 100 bytes and has none behind the length. Where a buffer that is not
    // strict makes GetDetail() return false, a strict one throws an int, and the handler takes
    // that type only.
    void strictBufferThrowsOnOversizeLength() {
        CZQReqBuffer buffer(1, 2, CZQReqBuffer::kFlagUTF8);
        buffer += 100u;
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        buffer.SetStrict(true);
        QString got;
        bool threw = false;
        try {
            GetDetail(buffer, got);
        } catch (int) {
            threw = true;
        }
        QVERIFY(threw);
    }
};
TMOX_QTEST_CLASS(ReqBufferQStringTest)

class LocaleNumberHookTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after every data row as well as after every test function. The hooks and
    // the default locale outlive a single test, so without the reset the last row's locale would
    // leak into whatever runs next.
    void cleanup() {
        ZQSetLocaleNumberHooks(nullptr, nullptr);
        QLocale::setDefault(QLocale::c());
    }

    void groupingAndDecimalPointFollowTheDefaultLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qulonglong>("n");
        QTest::addColumn<QByteArray>("grouped");
        QTest::addColumn<QByteArray>("decimal");
        QTest::newRow("en_US") << "en_US" << qulonglong(1234567) << QByteArray("1,234,567") << QByteArray("2.5");
        QTest::newRow("de_DE") << "de_DE" << qulonglong(1234567) << QByteArray("1.234.567") << QByteArray("2,5");
        QTest::newRow("de_DE small") << "de_DE" << qulonglong(999) << QByteArray("999") << QByteArray("2,5");
        // Indian grouping and a separator beyond one byte come through whole.
        // Past 32 bits.
        QTest::newRow("de_DE 5 Ti") << "de_DE" << qulonglong(5368709120ull) << QByteArray("5.368.709.120")
                                    << QByteArray("2,5");
        QTest::newRow("hi_IN") << "en_IN" << qulonglong(1234567) << QByteArray("12,34,567") << QByteArray("2.5");
        // The expected text is taken from QLocale itself, so the row holds for whichever group
        // separator the installed Qt's locale data uses.
        QTest::newRow("fr_FR") << "fr_FR" << qulonglong(1234567)
                               << QLocale(QStringLiteral("fr_FR")).toString(1234567u).toUtf8()
                               << QByteArray("2,5");
        // A decimal point beyond ASCII cannot stand in one byte: ".".
        QTest::newRow("ar_EG") << "ar_EG" << qulonglong(7) << QLocale(QStringLiteral("ar_EG")).toString(7u).toUtf8()
                               << QByteArray("2.5");
    }
    void groupingAndDecimalPointFollowTheDefaultLocale() {
        QFETCH(QString, locale);
        QFETCH(qulonglong, n);
        QFETCH(QByteArray, grouped);
        QFETCH(QByteArray, decimal);
        // Each row sets the default locale and installs the hooks anew, because cleanup() has
        // removed both after the row before.
        QLocale::setDefault(QLocale(locale));
        ZQInstallQtLocaleNumberHooks();
        CZQString s;
        s.Commatize(n);
        QCOMPARE(Utf8(s), grouped);
        CZQString d;
        d.AppendDoubleWithSystemLocale(2.5);
        QCOMPARE(Utf8(d), decimal);
    }
};
TMOX_QTEST_CLASS(LocaleNumberHookTest)

#include "CZQStringQt_test.moc"
