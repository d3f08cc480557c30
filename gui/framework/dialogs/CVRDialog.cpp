#include "gui/framework/dialogs/CVRDialog.h"

#include <QLineEdit>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRSaveAs.h"

void CVRDialog::BuildAndSetFileListForDisplay(const CZQStringList& strings, QLineEdit* edit) {
    if (!edit) return;
    QString text;
    const uint32_t count = strings.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CZQString* string = strings.GetStringAt(i);
        if (!string) break;
        if (string->IsEmpty()) continue;
        text += ToQString(*string);
        if (!MeasureStringFit(edit, text, i < count)) break;
    }
    edit->setText(text);
}

bool CVRDialog::MeasureStringFit(QLineEdit* edit, QString& text, bool appendSeparator) {
    const int textWidth = edit->fontMetrics().boundingRect(text).width();
    const int frameWidth = edit->frameGeometry().width();
    if (textWidth > frameWidth) {
        const int keep = int((double(frameWidth) / textWidth - 0.05) * text.length());
        text = text.left(qMax(0, keep)) + QStringLiteral("...");
        return false;
    }
    if (appendSeparator) text += QStringLiteral(", ");
    return true;
}

bool CVRDialog::OnBrowse(QWidget* parent, QLineEdit& edit) { return VRBrowseForFolderIntoLineEdit(parent, edit); }
