#include "gui/framework/coreqt/CoreRecordsQt.h"

#include "foundation/records/CApplicationSpecifics.h"
#include "gui/framework/coreqt/CZQStringQt.h"

bool AddEnvironmentVars(CVRProcess& process, const QStringList& vars) {
    for (const QString& var : vars) {
        const int eq = var.indexOf(QLatin1Char('='));
        if (eq <= 0) return false;
        if (!process.AddEnvironmentVar(CZQStringFromQString(var.left(eq)),
                                       CZQStringFromQString(var.mid(eq + 1))))
            return false;
    }
    return true;
}

QString& ReplaceAppSpecificCodesInQString(QString& text) {
    if (!g_spApplicationSpecifics) return text;
    CZQString s = CZQStringFromQString(text);
    g_spApplicationSpecifics->ReplaceAppSpecificCodes(s);
    text = ToQString(s);
    return text;
}

QString GetDescriptionForFileTypeAsQString(enumMOXFileType type, bool autoDetectFallback) {
    return ToQString(GetDescriptionForFileType(type, autoDetectFallback));
}

void ConvertContentToQString(CMOXAnnotationLine& line) {
    const QString text = ToQString(line.m_content);
    line.m_displayText.assign(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<size_t>(text.size()));
    line.m_content.Empty(0);
}

QString GetDisplayText(const CMOXAnnotationLine& line) {
    return QString::fromUtf16(line.m_displayText.data(), static_cast<int>(line.m_displayText.size()));
}
