/*
 * Checks the text of line edits while the user types, and in part rewrites it. The general
 * validator tests the length and then one rule chosen by its kind. The numeric, percent and
 * decimal validators parse the text and compare it with their bounds: they accept it, replace it
 * with a bound, or answer Intermediate when more typing could still reach the range. Qt calls
 * fixup for text that is not acceptable when editing ends, and there the value is forced into the
 * range.
 */
#include "gui/framework/dialogs/CVRLineEditValidator.h"

#include <QLineEdit>

#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

const char* const kUrlChars = "-._~:/?#[]@!$&'()*+,;=%";
const char* const kUrlWithSpaceChars = " -._~:/?#[]@!$&'()*+,;=%";

// ASCII is compared directly and the rest goes by Unicode class, so an accented letter counts as a
// letter.
bool IsLetter(QChar c) {
    const ushort u = c.unicode();
    if (u < 0x80) return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return c.isLetter();
}

bool IsDigit(QChar c) {
    const ushort u = c.unicode();
    if (u < 0x80) return u >= '0' && u <= '9';
    // Only decimal digits count, so a superscript two is refused here, although isLetterOrNumber
    // in IsLetterOrDigit takes it.
    return c.category() == QChar::Number_DecimalDigit;
}

bool IsLetterOrDigit(QChar c) { return c.unicode() < 0x80 ? IsLetter(c) || IsDigit(c) : c.isLetterOrNumber(); }

bool AllOf(const QString& text, bool (*test)(QChar)) {
    for (const QChar c : text)
        if (!test(c)) return false;
    return true;
}

// Digits, at most one decimal point, and the negative sign in front when
// allowed.
bool IsDecimalText(const QString& text, const QLocale& locale, bool signAllowed) {
    // Only the characters are checked, not a value: empty text, a lone sign where allowed and a
    // lone decimal point all pass.
    bool pointSeen = false;
    for (int i = 0; i < text.length(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) continue;
        if (c == locale.decimalPoint() && !pointSeen) {
            pointSeen = true;
            continue;
        }
        if (signAllowed && i == 0 && c == locale.negativeSign()) continue;
        return false;
    }
    return true;
}

QValidator::State SignedIntegerState(const QString& text, const QLocale& locale) {
    for (int i = 0; i < text.length(); ++i)
        if (!IsDigit(text[i]) && !(i == 0 && text[i] == locale.negativeSign())) return QValidator::Invalid;
    // Empty text and a bare sign are Acceptable, so whoever reads the field must expect text that
    // holds no number.
    if (text.isEmpty() || text == QString(locale.negativeSign())) return QValidator::Acceptable;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // Parsing in 64 bits lets a value just past the 32-bit range be read and then refused:
    // 2147483647 passes, 2147483648 does not.
    return ok && value >= -2147483648LL && value <= 2147483647LL ? QValidator::Acceptable : QValidator::Invalid;
}

QValidator::State UnsignedIntegerState(const QString& text) {
    if (!AllOf(text, IsDigit)) return QValidator::Invalid;
    if (text.isEmpty()) return QValidator::Acceptable;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    return ok && value < 4294967296ULL ? QValidator::Acceptable : QValidator::Invalid;
}

void CursorToEnd(const QString& text, int& pos) { pos = text.length(); }

void KeepCursorInside(const QString& text, int& pos) {
    if (pos > text.length()) pos = text.length();
}

}  // namespace

CVRLineEditValidator::CVRLineEditValidator(QObject* parent, int type, int maxLength)
    : QValidator(parent), m_type(type), m_maxLength(maxLength), m_locale(QLocale::system()) {
    // Numbers are written without group separators because parsing refuses them: a rewritten
    // "1,234" would fail at the next keystroke.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    // m_type is already set, but SetType also loads the characters of the URL kinds.
    SetType(type);
}

void CVRLineEditValidator::SetType(int type) {
    m_type = type;
    if (type == TypeUrl) m_customChars = kUrlChars;
    if (type == TypeUrlWithSpace) m_customChars = kUrlWithSpaceChars;
}

void CVRLineEditValidator::SetCustomCharsToRestrict(const CZQString& chars) { m_customChars = chars; }

QValidator::State CVRLineEditValidator::validate(QString& text, int&) const {
    // Upper case is applied whatever the length; the length decides.
    if (m_type == TypeUpperCase) text = text.toUpper();
    if (m_maxLength != -1 && text.length() > m_maxLength) return Invalid;
    return ValidateKind(text);
}

QValidator::State CVRLineEditValidator::ValidateKind(QString& text) const {
    const QString custom = QString::fromUtf8(m_customChars.GetSafeStringPtr());
    // Empty text passes both of these walks. With an empty character set this one refuses all
    // other text, while urlChars still takes letters and digits.
    auto allCustom = [&]() {
        for (const QChar c : text)
            if (!custom.contains(c, Qt::CaseSensitive)) return false;
        return true;
    };
    auto urlChars = [&]() {
        for (const QChar c : text)
            if (!IsLetterOrDigit(c) && !custom.contains(c, Qt::CaseSensitive)) return false;
        return true;
    };
    switch (m_type) {
    case TypeLettersAndDigits: return AllOf(text, IsLetterOrDigit) ? Acceptable : Invalid;
    case TypeUnsignedInteger: return UnsignedIntegerState(text);
    case TypeLetters: return AllOf(text, IsLetter) ? Acceptable : Invalid;
    case TypeExcludeCustomChars:
        // Looks for each forbidden character in the text, so an empty set forbids nothing.
        for (const QChar c : custom)
            if (text.contains(c, Qt::CaseSensitive)) return Invalid;
        return Acceptable;
    case TypeSignedInteger: return SignedIntegerState(text, m_locale);
    case TypeSignedDecimal: return IsDecimalText(text, m_locale, true) ? Acceptable : Invalid;
    case TypeOnlyCustomChars: return allCustom() ? Acceptable : Invalid;
    case TypeUpperCase: text = text.toUpper(); return Acceptable;
    case TypeUnsignedDecimal: return IsDecimalText(text, m_locale, false) ? Acceptable : Invalid;
    case TypeUrlWithSpace:
        // The space belongs to this kind's characters, so blanks alone would otherwise pass.
        if (!text.isEmpty() && text.trimmed().isEmpty()) return Invalid;
        return urlChars() ? Acceptable : Invalid;
    case TypeUrl: return urlChars() ? Acceptable : Invalid;
    default: return Acceptable;
    }
}

void CVRLineEditValidator::FixupIfNotAcceptable(QLineEdit* edit) {
    if (!edit || !edit->validator() || edit->hasAcceptableInput()) return;
    QString text = edit->text();
    // The result is not validated again; a fixup that does nothing, like the general validator's,
    // leaves the text as it was.
    edit->validator()->fixup(text);
    edit->setText(text);
}

// ---------------------------------------------------------------------------

CVRLineEditNumericRangeValidator::CVRLineEditNumericRangeValidator(QObject* parent)
    : CVRLineEditNumericRangeValidator(parent, -2147483647 - 1, 2147483647) {}

CVRLineEditNumericRangeValidator::CVRLineEditNumericRangeValidator(QObject* parent, int floor, int ceiling)
    : CVRLineEditValidator(parent, TypeAnyText, -1), m_floor(floor), m_ceiling(ceiling) {}

// A value that further digits can bring into the range stays Intermediate; one they would only
// push further away is replaced by a bound. For 10 to 50, "5" is Intermediate and "60" becomes
// "50"; for -50 to -10, "-5" is Intermediate and "-60" becomes "-50".
QValidator::State CVRLineEditNumericRangeValidator::validate(QString& text, int& pos) const {
    bool ok = false;
    const int value = m_locale.toInt(text, &ok);
    // A failed parse, overflow included, gives 0 with ok false, so 99999999999 falls through to
    // Invalid instead of being cut to the ceiling.
    if (value != 0 || ok) {
        State state = Acceptable;
        int shown = value;
        bool toEnd = false;
        if (value >= 0 && value < m_floor) {
            state = Intermediate;
        } else if (value < 0 && value < m_floor) {
            shown = m_floor;
            toEnd = true;
        } else if (value < 0 && value > m_ceiling) {
            state = Intermediate;
        } else if (value > m_ceiling) {
            shown = m_ceiling;
            toEnd = true;
        }
        // The text is replaced even when the value is in range, so "007" turns into "7" during
        // typing.
        text = m_locale.toString(shown);
        if (toEnd) CursorToEnd(text, pos);
        // The new text may be shorter than the old one, and pos goes back to the line edit as its
        // cursor position.
        KeepCursorInside(text, pos);
        return state;
    }
    // Empty text stands for zero: acceptable if the range holds zero, otherwise still to be
    // completed.
    if (text.isEmpty()) return m_floor <= 0 && 0 <= m_ceiling ? Acceptable : Intermediate;
    if (m_floor < 0 && text.trimmed() == QString(m_locale.negativeSign())) {
        text = text.trimmed();
        CursorToEnd(text, pos);
        return Intermediate;
    }
    return Invalid;
}

void CVRLineEditNumericRangeValidator::fixup(QString& text) const {
    // Text that does not parse reads as 0 and so becomes "0" or, if the range excludes 0, the
    // bound nearer to it.
    const int value = m_locale.toInt(text);
    if (value < m_floor)
        text = m_locale.toString(m_floor);
    else if (value > m_ceiling)
        text = m_locale.toString(m_ceiling);
    else if (value == 0)
        text = m_locale.toString(0);
}

// ---------------------------------------------------------------------------

CVRLineEditPercentRangeValidator::CVRLineEditPercentRangeValidator(QObject* parent, int floor, int ceiling)
    : CVRLineEditValidator(parent, TypeOnlyCustomChars, -1) {
    // A virtual call from a constructor runs this class's version, even when a derived class
    // overrides ResetRange.
    ResetRange(floor, ceiling);
}

void CVRLineEditPercentRangeValidator::ResetRange(int floor, int ceiling) {
    m_floor = floor;
    m_ceiling = ceiling;
    const QByteArray sign = floor < 0 ? QString(m_locale.negativeSign()).toUtf8() : QByteArray();
    const QByteArray percent = QString(m_locale.percent()).toUtf8();
    // The percent sign goes in as an argument, since a bare one in the format would start a
    // conversion. The set limits which characters occur, not their order.
    m_customChars.SafeFormat("%s0123456789%s", sign.constData(), percent.constData());
}

int CVRLineEditPercentRangeValidator::ValueBeforePercent(const QString& text) const {
    // Without a percent sign indexOf gives -1 and left(-1) returns the whole text, so "45" and
    // "45%" both read as 45.
    return m_locale.toInt(text.left(text.indexOf(m_locale.percent())));
}

void CVRLineEditPercentRangeValidator::Rewrite(QString& text, int& pos, int value) const {
    text = m_locale.toString(value) + m_locale.percent();
    // Keeps the cursor before the percent sign, so that the next digit extends the number.
    pos = text.length() - 1;
}

QValidator::State CVRLineEditPercentRangeValidator::validate(QString& text, int& pos) const {
    const State base = CVRLineEditValidator::validate(text, pos);
    if (base != Acceptable) return base;
    const int value = ValueBeforePercent(text);
    if (text.isEmpty()) return Intermediate;
    if (value >= 0 && value < m_floor) return Intermediate;
    if (value < 0 && value > m_ceiling) return Intermediate;
    // A lone sign also parses as 0 and must be caught before Rewrite turns it into "0%".
    if (value == 0 && text == QString(m_locale.negativeSign())) return m_floor < 0 ? Intermediate : Invalid;
    int shown = value;
    if (value < 0 && value < m_floor)
        shown = m_floor;
    else if (value > m_ceiling)
        shown = m_ceiling;
    Rewrite(text, pos, shown);
    return Acceptable;
}

void CVRLineEditPercentRangeValidator::fixup(QString& text) const {
    const int value = ValueBeforePercent(text);
    // Unreadable text counts as 0 and is clamped like a number: for 10 to 90, "%" becomes "10%".
    const int shown = value < m_floor ? m_floor : value > m_ceiling ? m_ceiling : value;
    text = m_locale.toString(shown) + m_locale.percent();
}

// ---------------------------------------------------------------------------

CQtLengthValidator::CQtLengthValidator(int maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}

QValidator::State CQtLengthValidator::validate(QString& text, int&) const {
    return text.length() > m_maxLength ? Invalid : Acceptable;
}

// ---------------------------------------------------------------------------

CVRNumericWithStringValidator::CVRNumericWithStringValidator(const QString& word, QObject* parent)
    : QValidator(parent), m_word(word) {}

QValidator::State CVRNumericWithStringValidator::validate(QString& text, int&) const {
    if (text.isEmpty()) return Intermediate;
    State state = Acceptable;
    bool digitSeen = false, wordMatched = false;
    for (int i = 0; i < text.length(); ++i) {
        const QChar c = text[i];
        // The word is matched by position, and only until a digit has been seen. For the word
        // "Auto", "Au" is Intermediate, "Auto" and "12" are Acceptable, and "Au1" is Invalid
        // because nothing else may follow a matched part. The length test comes first and keeps
        // m_word[i] inside the word.
        if (!digitSeen && text.length() <= m_word.length() && c == m_word[i]) {
            wordMatched = true;
            state = i == m_word.length() - 1 ? Acceptable : Intermediate;
            continue;
        }
        if (wordMatched) return Invalid;
        if (!(c.unicode() < 0x80 ? IsDigit(c) : c.isNumber())) return Invalid;
        digitSeen = true;
        state = Acceptable;
    }
    return state;
}

// ---------------------------------------------------------------------------

CVRLimitedDecimalValidator::CVRLimitedDecimalValidator(QObject* parent, double floor, double ceiling, int places)
    : CVRLineEditValidator(parent, TypeSignedDecimal, -1), m_floor(floor), m_ceiling(ceiling), m_places(places) {}

// A bound in fixed notation with the places, trailing fraction zeros and
// then a bare decimal point removed.
QString CVRLimitedDecimalValidator::BoundText(double bound) const {
    QString text = m_locale.toString(bound, 'f', m_places);
    // Without this exit a bound of 100 with no places would lose its own zeros and become "1".
    if (!text.contains(m_locale.decimalPoint())) return text;
    while (text.endsWith(QChar('0'))) text.chop(1);
    if (text.endsWith(m_locale.decimalPoint())) text.chop(1);
    return text;
}

bool CVRLimitedDecimalValidator::TooManyPlaces(const QString& text) const {
    const int point = text.indexOf(m_locale.decimalPoint());
    // For "1.25" this is 4 - 1 - 1 = 2 places.
    return point >= 0 && text.length() - point - 1 > m_places;
}

QValidator::State CVRLimitedDecimalValidator::validate(QString& text, int& pos) const {
    const State base = CVRLineEditValidator::validate(text, pos);
    if (base != Acceptable) return base;
    bool ok = false;
    const double value = m_locale.toDouble(text, &ok);
    State state = Invalid;
    const QString sign(m_locale.negativeSign()), point(m_locale.decimalPoint());
    if (ok) {
        state = Acceptable;
        if (value >= 0 && value < m_floor) {
            state = Intermediate;
        } else if (value < 0 && value < m_floor) {
            text = BoundText(m_floor);
        } else if (value > m_ceiling) {
            if (value >= 0)
                text = BoundText(m_ceiling);
            else
                state = Intermediate;
        }
        KeepCursorInside(text, pos);
        // These are the two cases in which the text was replaced by a bound above, so the cursor
        // moves to the end of the new text.
        if ((value < 0 && value < m_floor) || (value >= 0 && value > m_ceiling)) CursorToEnd(text, pos);
    } else if (text.isEmpty()) {
        state = m_floor <= 0 && 0 <= m_ceiling ? Acceptable : Intermediate;
    } else if (text.trimmed() == sign) {
        if (m_floor < 0) {
            text = text.trimmed();
            CursorToEnd(text, pos);
            state = Intermediate;
        }
    } else if (text == point) {
        state = Intermediate;
    } else if (text == sign + point) {
        state = m_floor <= 0 ? Intermediate : Invalid;
    }
    // The places are counted last, on the text as it now stands. With a ceiling of 10 and two
    // places, "12.345" has already become "10" and passes, while "9.999" is Invalid.
    return state != Invalid && TooManyPlaces(text) ? Invalid : state;
}

void CVRLimitedDecimalValidator::fixup(QString& text) const {
    bool ok = false;
    const double value = m_locale.toDouble(text, &ok);
    if (!ok) {
        // Unreadable text, such as an empty field, becomes 0 if the range holds it, otherwise the
        // floor.
        text = m_floor <= 0 && 0 <= m_ceiling ? m_locale.toString(0) : BoundText(m_floor);
    } else if (value < m_floor) {
        text = BoundText(m_floor);
    } else if (value > m_ceiling) {
        text = BoundText(m_ceiling);
    } else if (value == 0) {
        text = m_locale.toString(0);
    } else if (TooManyPlaces(text)) {
        // Cuts without rounding: "1.239" with two places becomes "1.23".
        text.truncate(text.indexOf(m_locale.decimalPoint()) + 1 + m_places);
    }
}

// ---------------------------------------------------------------------------

CVRDirValidator::CVRDirValidator(QObject* parent, const char* name) : QValidator(parent) {
    if (name) setObjectName(QString::fromUtf8(name));
}
