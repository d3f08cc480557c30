/*
 * Joins names into one comma-separated line for a line edit and stops at the first item that makes
 * it wider than the field. Both list builders append an item, then let MeasureStringFit add the
 * separator or shorten the text and end the loop.
 */
#include "gui/framework/dialogs/CVRDialog.h"

#include <QLineEdit>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "records/CMOXFileListObj.h"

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

void CVRDialog::BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list, bool* containsRepository,
                                              bool omitRepositories) {
    if (!edit || !list) return;
    QString text;
    const uint32_t count = list->GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        if (!item) break;
        QString contribution;
        if (item->IsRepository()) {
            // The flag is only raised here, so the caller must clear it beforehand.
            if (containsRepository && !m_flag) *containsRepository = true;
            if (!omitRepositories) contribution = ToQString(item->m_repositoryPath);
        } else {
            contribution = ToQString(item->m_repositoryPath) + QLatin1Char('/') + ToQString(item->m_name);
        }
        text += contribution;
        // An omitted repository adds no text; measuring it anyway would append a second separator.
        if (!contribution.isEmpty() && !MeasureStringFit(edit, text, i < count)) break;
    }
    edit->setText(text);
}

bool CVRDialog::MeasureStringFit(QLineEdit* edit, QString& text, bool appendSeparator) {
    const int textWidth = edit->fontMetrics().boundingRect(text).width();
    const int frameWidth = edit->frameGeometry().width();
    if (textWidth > frameWidth) {
        // Estimates by average character width and gives up another 5% for the dots: a frame of
        // 100 and a text 200 wide with 42 characters give 0.45 * 42 = 18.9, so 18 stay.
        const int keep = int((double(frameWidth) / textWidth - 0.05) * text.length());
        // A very narrow field makes keep negative, and left() with a negative count would return
        // the whole text.
        text = text.left(qMax(0, keep)) + QStringLiteral("...");
        return false;
    }
    if (appendSeparator) text += QStringLiteral(", ");
    return true;
}

bool CVRDialog::OnBrowse(QWidget* parent, QLineEdit& edit) { return VRBrowseForFolderIntoLineEdit(parent, edit); }
