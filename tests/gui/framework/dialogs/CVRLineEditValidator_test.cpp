// The line-edit validators: each kind at its limits and one past, the range
// validators' corrections while typing, and the word-or-number validator.
#include <QLineEdit>
#include <QtTest>

#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "support/qt/QtTestMain.h"

namespace {
// Hands texts to the validators, directly and through a QLineEdit, and checks the returned state
// along with what became of the text and the cursor. In the table-driven tests a _data function
// declares columns and rows, and the function of the same name fetches one row, builds a fresh
// validator and compares. validate takes text and position by reference and may rewrite both,
// which is why the tables carry an expected text next to the expected state. These constants hold
// the states as int because the state columns are declared as int.
const int kOk = QValidator::Acceptable, kPart = QValidator::Intermediate, kBad = QValidator::Invalid;
}

class CVRLineEditValidatorTest : public QObject {
    Q_OBJECT

private slots:
    // A row names the kind by its number and gives -1 where no length limit is wanted. An empty
    // "after" means that validate must leave the text as it was.
    void kinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        const QString a255(255, 'a'), a256(256, 'a');
        QTest::newRow("any text at its limit") << 0 << 255 << "" << a255 << kOk << a255;
        QTest::newRow("any text one past") << 0 << 255 << "" << a256 << kBad << a256;
        // The two escaped bytes are the UTF-8 form of one accented letter, so letters outside
        // ASCII count as letters.
        QTest::newRow("letters and digits") << 1 << -1 << "" << QString::fromUtf8("ab12\xC3\xA9") << kOk << "";
        QTest::newRow("letters and digits, blank") << 1 << -1 << "" << "a b" << kBad << "";
        // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value; the next row adds one and is
        // refused.
        QTest::newRow("unsigned, largest") << 2 << -1 << "" << "4294967295" << kOk << "";
        QTest::newRow("unsigned, one past") << 2 << -1 << "" << "4294967296" << kBad << "";
        QTest::newRow("unsigned, empty") << 2 << -1 << "" << "" << kOk << "";
        QTest::newRow("unsigned, letter") << 2 << -1 << "" << "12a" << kBad << "";
        QTest::newRow("letters") << 3 << -1 << "" << "abcXYZ" << kOk << "";
        QTest::newRow("letters, digit") << 3 << -1 << "" << "ab1" << kBad << "";
        // The C++ literal holds two characters, a slash and a backslash; one of them anywhere in
        // the text is enough to refuse it.
        QTest::newRow("excluded characters") << 4 << -1 << "/\\" << "a/b" << kBad << "";
        QTest::newRow("excluded, none present") << 4 << -1 << "/\\" << "ab" << kOk << "";
        QTest::newRow("signed, lone minus") << 5 << 11 << "" << "-" << kOk << "";
        QTest::newRow("signed, smallest") << 5 << 11 << "" << "-2147483648" << kOk << "";
        // The text has 11 characters and the limit here is 12, so it is the value, one below
        // -2^31, that gets it refused and not the length.
        QTest::newRow("signed, one below") << 5 << 12 << "" << "-2147483649" << kBad << "";
        QTest::newRow("signed, largest") << 5 << 11 << "" << "2147483647" << kOk << "";
        QTest::newRow("signed, one past") << 5 << 11 << "" << "2147483648" << kBad << "";
        QTest::newRow("signed, length one past") << 5 << 11 << "" << "-0000000001" << kOk << "";
        // The value is only -1, but with its zeros the text has 12 characters against a limit of
        // 11, so length alone refuses it.
        QTest::newRow("signed, length past the limit") << 5 << 11 << "" << "-00000000001" << kBad << "";
        QTest::newRow("signed, inner minus") << 5 << 11 << "" << "1-2" << kBad << "";
        QTest::newRow("signed decimal") << 6 << 20 << "" << "-1.5" << kOk << "";
        QTest::newRow("signed decimal, two points") << 6 << 20 << "" << "1.2.3" << kBad << "";
        QTest::newRow("signed decimal, trailing minus") << 6 << 20 << "" << "1-" << kBad << "";
        QTest::newRow("only custom characters") << 7 << -1 << "xy" << "xyyx" << kOk << "";
        QTest::newRow("only custom, other character") << 7 << -1 << "xy" << "xz" << kBad << "";
        // No characters are set for this row, so the permitted set is empty and even a single
        // character is refused.
        QTest::newRow("only custom, none set") << 7 << -1 << "" << "x" << kBad << "";
        QTest::newRow("upper case") << 8 << 64 << "" << "abc" << kOk << "ABC";
        QTest::newRow("upper case, at the limit") << 8 << 3 << "" << "abc" << kOk << "ABC";
        // The text is converted even when it is refused: "abcd" is too long for 3, yet comes back
        // as "ABCD".
        QTest::newRow("upper case, one past") << 8 << 3 << "" << "abcd" << kBad << "ABCD";
        QTest::newRow("unsigned decimal") << 9 << 20 << "" << "3.25" << kOk << "";
        QTest::newRow("unsigned decimal, minus") << 9 << 20 << "" << "-3" << kBad << "";
        QTest::newRow("url") << 10 << -1 << "" << "http://h.example/a?b=c%20" << kOk << "";
        QTest::newRow("url, blank") << 10 << -1 << "" << "a b" << kBad << "";
        // Blanks are allowed between other characters, as the next row shows, but not as the whole
        // text.
        QTest::newRow("url with space, blanks alone") << 11 << -1 << "" << "   " << kBad << "";
        QTest::newRow("url with space") << 11 << -1 << "" << "a b/c" << kOk << "";
        // A kind number without rules of its own accepts whatever characters come and still
        // applies the length limit of 2.
        QTest::newRow("unknown kind checks length") << 99 << 2 << "" << "%%" << kOk << "";
        QTest::newRow("unknown kind, one past") << 99 << 2 << "" << "%%%" << kBad << "";
    }
    void kinds() {
        QFETCH(int, kind);
        QFETCH(int, maxLength);
        QFETCH(QString, custom);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, after);
        CVRLineEditValidator validator(nullptr, kind, maxLength);
        // Skipped for an empty column, so that those rows test a validator whose custom characters
        // were never set.
        if (!custom.isEmpty()) validator.SetCustomCharsToRestrict(CZQString(custom.toUtf8().constData()));
        // validate changes text in place, so the original is copied first for the rows that expect
        // no change.
        const QString before = text;
        int pos = text.length();
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after.isEmpty() ? before : after);
    }

    // Characters set under one type survive a change to the excluding type, so "a?" is refused
    // there. After the change to the URL type the same question mark no longer counts against the
    // text.
    void setTypeKeepsOrSetsCustomCharacters() {
        CVRLineEditValidator validator(nullptr, CVRLineEditValidator::TypeAnyText, -1);
        validator.SetCustomCharsToRestrict(CZQString("?"));
        validator.SetType(CVRLineEditValidator::TypeExcludeCustomChars);
        QString text = "a?";
        int pos = 0;
        QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
        validator.SetType(CVRLineEditValidator::TypeUrl);
        text = "a?b";
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    }

    // The rows give what is typed key by key and what the field shows at the end. The validator
    // sees each intermediate text, so a row passes through several states.
    void typingUpperCaseAndRangesInAField_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("upper case") << 0 << "abc" << "ABC" << true;
        QTest::newRow("range 10-100, 5") << 1 << "5" << "5" << false;
        QTest::newRow("range 10-100, 500") << 1 << "500" << "100" << true;
        // QLineEdit drops a keystroke whose result is Invalid, so the "x" never appears and "5"
        // remains, still below the floor of 10.
        QTest::newRow("range 10-100, letter refused") << 1 << "5x" << "5" << false;
        QTest::newRow("percent 10-400, 50") << 2 << "50" << "50%" << true;
        // "1" is partial, "10" becomes "10%" with the cursor before the sign, the next zero gives
        // "100%", and the last makes 1000, which is cut to "400%".
        QTest::newRow("percent 10-400, 1000") << 2 << "1000" << "400%" << true;
    }
    void typingUpperCaseAndRangesInAField() {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, acceptable);
        QLineEdit edit;
        // The validators are children of edit but also locals declared after it. They are
        // destroyed first and leave their parent, so edit does not delete them a second time.
        CVRLineEditValidator upper(&edit, CVRLineEditValidator::TypeUpperCase, 64);
        CVRLineEditNumericRangeValidator range(&edit, 10, 100);
        CVRLineEditPercentRangeValidator percent(&edit, 10, 400);
        QValidator* validators[] = {&upper, &range, &percent};
        edit.setValidator(validators[which]);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.hasAcceptableInput(), acceptable);
    }

    // The two ends are treated differently while typing: a value below a positive floor is left as
    // partial because more digits can raise it, while a value above the ceiling is replaced by the
    // ceiling at once.
    void numericRange_data() {
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("ceiling");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        QTest::newRow("below the floor while typing") << 10 << 100 << "5" << kPart << "5";
        QTest::newRow("at the floor") << 10 << 100 << "10" << kOk << "10";
        QTest::newRow("at the ceiling") << 10 << 100 << "100" << kOk << "100";
        QTest::newRow("one past the ceiling") << 10 << 100 << "101" << kOk << "100";
        QTest::newRow("past the ceiling") << 10 << 100 << "500" << kOk << "100";
        // The zeros are removed first, leaving 7, which is then partial because it is below 10.
        QTest::newRow("leading zeros") << 10 << 100 << "007" << kPart << "7";
        // An empty text is judged as zero: outside 10 to 100 it is partial, inside -100 to 100 in
        // the next row it is acceptable.
        QTest::newRow("empty, zero outside") << 10 << 100 << "" << kPart << "";
        QTest::newRow("empty, zero inside") << -100 << 100 << "" << kOk << "";
        QTest::newRow("lone minus") << -100 << 100 << " - " << kPart << "-";
        QTest::newRow("lone minus, no negatives") << 0 << 100 << "-" << kBad << "-";
        // More digits would only take a negative number further down, so -500 is raised to the
        // floor at once instead of waiting as partial.
        QTest::newRow("below a negative floor") << -100 << 100 << "-500" << kOk << "-100";
        QTest::newRow("one below a negative floor") << -100 << 100 << "-101" << kOk << "-100";
        QTest::newRow("letters") << -100 << 100 << "x" << kBad << "x";
    }
    void numericRange() {
        QFETCH(int, floor);
        QFETCH(int, ceiling);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, after);
        CVRLineEditNumericRangeValidator validator(nullptr, floor, ceiling);
        int pos = text.length();
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
        // Rewriting can shorten the text, as from "007" to "7", and a cursor left at 3 would then
        // lie past the end.
        QVERIFY(pos <= text.length());
    }

    // Unlike validate, fixup also raises a value that is too low: "5" becomes "10". A text that is
    // no number ends at the floor, or at 0 when the range includes zero.
    void numericRangeFixup() {
        CVRLineEditNumericRangeValidator validator(nullptr, 10, 100);
        struct Row { const char* in; const char* out; } rows[] = {{"5", "10"}, {"500", "100"}, {"50", "50"}, {"x", "10"}};
        for (const Row& row : rows) {
            QString text = row.in;
            validator.fixup(text);
            QCOMPARE(text, QString(row.out));
        }
        // Without bounds the range reaches at least up to 2147483647, the largest int.
        CVRLineEditNumericRangeValidator wide(nullptr);
        QString text = "abc";
        wide.fixup(text);
        QCOMPARE(text, QString("0"));
        QString big = "2147483647";
        int pos = 0;
        QCOMPARE(wide.validate(big, pos), QValidator::Acceptable);
    }

    void percentRange_data() {
        QTest::addColumn<int>("floor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        // The percent sign is added after the cursor, which stays at 2, so that the next digit
        // typed lands before the sign.
        QTest::newRow("typed 50") << 10 << "50" << kOk << "50%" << 2;
        QTest::newRow("typed 5") << 10 << "5" << kPart << "5" << 1;
        QTest::newRow("at the ceiling") << 10 << "400%" << kOk << "400%" << 3;
        QTest::newRow("one past the ceiling") << 10 << "401" << kOk << "400%" << 3;
        QTest::newRow("letter") << 10 << "5x" << kBad << "5x" << 2;
        QTest::newRow("empty") << 10 << "" << kPart << "" << 0;
        QTest::newRow("minus with a negative floor") << -50 << "-" << kPart << "-" << 1;
        QTest::newRow("below a negative floor") << -50 << "-60" << kOk << "-50%" << 3;
    }
    void percentRange() {
        QFETCH(int, floor);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        CVRLineEditPercentRangeValidator validator(nullptr, floor, 400);
        int pos = text.length();
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
        QCOMPARE(pos, cursor);
        QString fixed = "1000";
        validator.fixup(fixed);
        QCOMPARE(fixed, QString("400%"));
    }

    // Three small validators share one test and one position variable, whose value is not
    // compared.
    void lengthWordAndFolderValidators() {
        CQtLengthValidator length(3, nullptr);
        QString text = "abc";
        int pos = 0;
        QCOMPARE(length.validate(text, pos), QValidator::Acceptable);
        text = "abcd";
        QCOMPARE(length.validate(text, pos), QValidator::Invalid);

        CVRNumericWithStringValidator word("none", nullptr);
        // The beginning of the word is partial, the whole word or a number is acceptable, and a
        // mix of both or a text running past the word is invalid.
        struct Row { const char* text; int state; } rows[] = {
            {"", kPart}, {"no", kPart}, {"none", kOk}, {"12", kOk}, {"n1", kBad}, {"1n", kBad}, {"nonex", kBad}};
        for (const Row& row : rows) {
            QString t = row.text;
            QCOMPARE(int(word.validate(t, pos)), row.state);
        }

        CVRDirValidator dir(nullptr, "folderValidator");
        QCOMPARE(dir.objectName(), QString("folderValidator"));
        text = "/any/../thing";
        QCOMPARE(dir.validate(text, pos), QValidator::Acceptable);
    }

    // The range is -5 to 10 with two decimal places. Values outside it are moved to the nearer
    // end, but a third decimal place is refused and the text left alone.
    void limitedDecimal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        QTest::newRow("within") << "2.5" << kOk << "2.5";
        QTest::newRow("two places, the limit") << "2.55" << kOk << "2.55";
        QTest::newRow("three places, one past") << "2.555" << kBad << "2.555";
        QTest::newRow("above the ceiling") << "12" << kOk << "10";
        QTest::newRow("below the floor") << "-7" << kOk << "-5";
        QTest::newRow("lone minus") << "-" << kPart << "-";
        QTest::newRow("lone point") << "." << kPart << ".";
        QTest::newRow("minus and point") << "-." << kPart << "-.";
        // Acceptable here, whereas the integer range validator calls an empty text partial when
        // zero is out of range.
        QTest::newRow("empty") << "" << kOk << "";
        QTest::newRow("letter") << "a" << kBad << "a";
    }
    void limitedDecimal() {
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, after);
        CVRLimitedDecimalValidator validator(nullptr, -5.0, 10.0, 2);
        int pos = text.length();
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
        QString fixed = "3.14159";
        validator.fixup(fixed);
        QCOMPARE(fixed, QString("3.14"));
    }

    void fixupIfNotAcceptable() {
        QLineEdit edit;
        // Neither a null field nor a field without a validator may cause trouble; both calls must
        // simply return.
        CVRLineEditValidator::FixupIfNotAcceptable(nullptr);
        CVRLineEditValidator::FixupIfNotAcceptable(&edit);
        CVRLineEditNumericRangeValidator validator(&edit, 10, 100);
        edit.setValidator(&validator);
        // "5" is partial and not invalid, so the field keeps it until FixupIfNotAcceptable applies
        // the validator's fixup and raises it to 10.
        edit.setText("5");
        QVERIFY(!edit.hasAcceptableInput());
        CVRLineEditValidator::FixupIfNotAcceptable(&edit);
        QCOMPARE(edit.text(), QString("10"));
    }
};

TMOX_QTEST_CLASS(CVRLineEditValidatorTest)
#include "CVRLineEditValidator_test.moc"
