// The client's line-edit validators. None shows a message: refused input
// simply does not appear.
//
// CVRLineEditValidator checks by a kind number (Type) with an optional
// maximum length (-1: none) and a set of custom characters: a deny-list for
// kind 4, an allow-list for kind 7, extra allowed characters for kinds 10
// and 11. Unknown kinds check the length only; no kind gives Intermediate.
// The range validators below it correct the text while the user types.
// Numbers are read and written in the validator's locale (the system's,
// without group separators).
#pragma once

#include <QLocale>
#include <QValidator>

#include "foundation/text/CZQString.h"

class QLineEdit;

class CVRLineEditValidator : public QValidator {
    Q_OBJECT

public:
    enum Type {
        TypeAnyText = 0,
        TypeLettersAndDigits = 1,
        TypeUnsignedInteger = 2,
        TypeLetters = 3,
        TypeExcludeCustomChars = 4,
        TypeSignedInteger = 5,
        TypeSignedDecimal = 6,
        TypeOnlyCustomChars = 7,
        TypeUpperCase = 8,
        TypeUnsignedDecimal = 9,
        TypeUrl = 10,
        TypeUrlWithSpace = 11,
    };

    CVRLineEditValidator(QObject* parent, int type, int maxLength);

    // Kinds 10 and 11 set their URL characters; other kinds keep the
    // custom characters as they are.
    void SetType(int type);
    int GetType() const { return m_type; }
    int GetMaxLength() const { return m_maxLength; }
    // Replaces the custom characters (UTF-8).
    void SetCustomCharsToRestrict(const CZQString& chars);
    QLocale GetLocale() const { return m_locale; }

    State validate(QString& text, int& pos) const override;
    void fixup(QString&) const override {}

    // Passes a line edit's text that its validator does not accept through
    // the validator's fixup.
    static void FixupIfNotAcceptable(QLineEdit* edit);

protected:
    // The kind check alone (the length already passed).
    State ValidateKind(QString& text) const;

    int m_type;
    int m_maxLength;
    CZQString m_customChars;
    QLocale m_locale;
};

// Integers from a floor to a ceiling; the text is rewritten in the locale's
// form, and to the nearer bound where typing on could not bring it back.
class CVRLineEditNumericRangeValidator : public CVRLineEditValidator {
    Q_OBJECT

public:
    explicit CVRLineEditNumericRangeValidator(QObject* parent);
    CVRLineEditNumericRangeValidator(QObject* parent, int floor, int ceiling);

    void SetFloor(int floor) { m_floor = floor; }
    int GetFloor() const { return m_floor; }
    int GetCeiling() const { return m_ceiling; }

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    int m_floor;
    int m_ceiling;
};

// A percentage from a floor to a ceiling, shown with the locale's percent
// sign after the number (the cursor kept before the sign).
class CVRLineEditPercentRangeValidator : public CVRLineEditValidator {
    Q_OBJECT

public:
    CVRLineEditPercentRangeValidator(QObject* parent, int floor, int ceiling);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    // The range, and the allowed characters: the negative sign for a
    // negative floor, the ten digits, the percent sign.
    virtual void ResetRange(int floor, int ceiling);

private:
    int ValueBeforePercent(const QString& text) const;
    void Rewrite(QString& text, int& pos, int value) const;

    int m_floor = 0;
    int m_ceiling = 0;
};

// A plain length limit.
class CQtLengthValidator : public QValidator {
    Q_OBJECT

public:
    CQtLengthValidator(int maxLength, QObject* parent);
    State validate(QString& text, int& pos) const override;

private:
    int m_maxLength;
};

// Digits, or one fixed word (a prefix of it is Intermediate).
class CVRNumericWithStringValidator : public QValidator {
    Q_OBJECT

public:
    CVRNumericWithStringValidator(const QString& word, QObject* parent);
    State validate(QString& text, int& pos) const override;

private:
    QString m_word;
};

// Decimals from a floor to a ceiling with at most a number of places; the
// characters are those of kind 6 (signed decimal).
class CVRLimitedDecimalValidator : public CVRLineEditValidator {
    Q_OBJECT

public:
    CVRLimitedDecimalValidator(QObject* parent, double floor, double ceiling, int places);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    QString BoundText(double bound) const;
    bool TooManyPlaces(const QString& text) const;

    double m_floor;
    double m_ceiling;
    int m_places;
};

// Folder fields: every text is Acceptable.
class CVRDirValidator : public QValidator {
    Q_OBJECT

public:
    CVRDirValidator(QObject* parent, const char* name);
    State validate(QString&, int&) const override { return Acceptable; }
};
