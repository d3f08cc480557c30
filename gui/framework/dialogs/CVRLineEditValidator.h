// The line-edit validator chosen by a kind number, with an optional maximum
// length (-1: none) and a set of custom characters. Built so far: kind 4
// (no custom character may occur) and the length check every kind makes;
// kinds without their own check accept any text within the length.
#pragma once

#include <QLocale>
#include <QValidator>

#include "foundation/text/CZQString.h"

class CVRLineEditValidator : public QValidator {
    Q_OBJECT

public:
    enum Type {
        TypeAnyText = 0,
        TypeExcludeCustomChars = 4,
    };

    CVRLineEditValidator(QObject* parent, int type, int maxLength);

    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    int GetMaxLength() const { return m_maxLength; }
    // Replaces the custom characters (UTF-8).
    void SetCustomCharsToRestrict(const CZQString& chars);
    QLocale GetLocale() const { return m_locale; }

    State validate(QString& text, int& pos) const override;
    void fixup(QString&) const override {}

private:
    int m_type;
    int m_maxLength;
    QString m_customChars;
    QLocale m_locale;
};
