#include "gui/framework/dialogs/CVRLineEditValidator.h"

#include "gui/framework/coreqt/CZQStringQt.h"

CVRLineEditValidator::CVRLineEditValidator(QObject* parent, int type, int maxLength)
    : QValidator(parent), m_type(type), m_maxLength(maxLength), m_locale(QLocale::system()) {
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

void CVRLineEditValidator::SetCustomCharsToRestrict(const CZQString& chars) { m_customChars = ToQString(chars); }

QValidator::State CVRLineEditValidator::validate(QString& text, int&) const {
    const State lengthState = (m_maxLength == -1 || text.length() <= m_maxLength) ? Acceptable : Invalid;
    if (lengthState == Invalid) return Invalid;
    if (m_type == TypeExcludeCustomChars) {
        for (const QChar c : m_customChars) {
            if (text.contains(c, Qt::CaseSensitive)) return Invalid;
        }
    }
    return lengthState;
}
