/*
 * Runs a small modal form that edits the extensions of one file type in a map the caller owns. The
 * constructor builds the widgets and fills the edit field from the map, exec turns away types that
 * have no extensions, and accept parses the field, looks for conflicts and writes to the map as
 * its last step. m_map is a reference, so the map must outlive the dialog.
 * MOXMapFileExtensionsToFileType wraps construction and exec in one call.
 */
#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CFileExtensionToFileTypeList.h"
#include "records/CMOXOptions.h"
#include "records/MOX_Constants.h"

// The widgets become children of the dialog, so Qt deletes them with it. This has to run before
// InitializeControls, which uses the pointers set here and replaces the label's text.
void Ui::MapFileExtensionsToFileType::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("MapFileExtensionsToFileType"));
    dialog->resize(313, 128);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(QStringLiteral("Map File Extensions to File Type"));
    dialog->setAccessibleName(QStringLiteral("Map file extensions to file type dialog"));
    dialog->setAccessibleDescription(QStringLiteral("Use this dialog to map file extensions to file type "));
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(4);
    vboxLayout->setContentsMargins(9, 9, 9, 9);
    mlblLabel = new QLabel(QStringLiteral("This is a placeholder label."), dialog);
    mlblLabel->setObjectName(QStringLiteral("mlblLabel"));
    vboxLayout->addWidget(mlblLabel);
    meditFileExtensions = new QLineEdit(dialog);
    meditFileExtensions->setObjectName(QStringLiteral("meditFileExtensions"));
    meditFileExtensions->setAccessibleName(QStringLiteral("File extension editable text"));
    meditFileExtensions->setAccessibleDescription(QStringLiteral("File extension"));
    vboxLayout->addWidget(meditFileExtensions);
    mlblExample = new QLabel(QStringLiteral("Example: *.dll; *.exe; *.obj"), dialog);
    mlblExample->setObjectName(QStringLiteral("mlblExample"));
    QFont font(QStringLiteral("MS Shell Dlg"), 8);
    font.setItalic(true);
    font.setWeight(QFont::Normal);
    mlblExample->setFont(font);
    mlblExample->setBuddy(meditFileExtensions);
    vboxLayout->addWidget(mlblExample);
    mbtnOK = MOXRowButton(dialog, QStringLiteral("OK"), "mbtnOK", QStringLiteral("ok button"),
                          QStringLiteral("save changes to map file extensions to file type"));
    // As the default button, OK is pressed by Enter while the extensions field has the focus.
    mbtnOK->setDefault(true);
    mbtnOK->setFocusPolicy(Qt::StrongFocus);
    mbtnCancel = MOXRowButton(dialog, QStringLiteral("Cancel"), "mbtnCancel", QStringLiteral("cancel push button"),
                              QStringLiteral("cancel changes to map file extensions to file types"));
    mbtnCancel->setFocusPolicy(Qt::StrongFocus);
    hboxLayout = MOXButtonRow({mbtnOK, mbtnCancel});
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(4);
    vboxLayout->addLayout(hboxLayout);
    QWidget::setTabOrder(meditFileExtensions, mbtnOK);
    QWidget::setTabOrder(mbtnOK, mbtnCancel);
}

CMapFileExtensionsToFileTypeDlg::CMapFileExtensionsToFileTypeDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                 CFileExtensionToFileTypeList& map, int32_t fileType)
    : CMOXDialog(doc, kMOXDialogType_MapFileExtensionsToFileTypeDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_fileType(fileType),
      m_map(map),
      m_validator(new CVRLineEditValidator(nullptr, CVRLineEditValidator::TypeExcludeCustomChars, -1)) {
    setModal(true);
    setupUi(this);
    InitializeControls();
}

// A line edit does not take ownership of its validator, so the one made in the constructor is
// deleted here.
CMapFileExtensionsToFileTypeDlg::~CMapFileExtensionsToFileTypeDlg() { delete m_validator; }

QString CMapFileExtensionsToFileTypeDlg::LabelForFileType(int32_t fileType) {
    const char* kind = "???";
    switch (fileType) {
        case kMOXFileTypeText: kind = "text"; break;
        case kMOXFileTypeBinary: kind = "binary"; break;
        case kMOXFileTypeMacBinary: kind = "Mac binary"; break;
        case kMOXFileTypeUTF8Text: kind = "UTF-8"; break;
        case kMOXFileTypeUTF16Text: kind = "UTF-16"; break;
        case kMOXFileTypeTextCRLF: kind = "text (CR/LF)"; break;
        case kMOXFileTypeTextLF: kind = "text (LF)"; break;
        case kMOXFileTypeUTF8TextCRLF: kind = "UTF-8 (CR/LF)"; break;
        case kMOXFileTypeUTF8TextLF: kind = "UTF-8 (LF)"; break;
        default: break;
    }
    return QStringLiteral("Mark files with the following extensions as %1:").arg(QString::fromLatin1(kind));
}

void CMapFileExtensionsToFileTypeDlg::InitializeControls() {
    setWindowTitle(QStringLiteral("Map File Extensions to File Type"));
    mlblLabel->setText(LabelForFileType(m_fileType));
    // The validator is set to exclude these characters. The star, dot and semicolon are not among
    // them, because a line such as "*.dll; *.exe" needs them.
    m_validator->SetCustomCharsToRestrict(CZQString("\\/?\"<>|"));
    meditFileExtensions->setValidator(m_validator);
    CZQString extensions;
    m_map.GetFileExtensionsForFileType(m_fileType, extensions);
    SetShownTextField(meditFileExtensions, extensions);
    SwapQtOkCancelButtonsOnMac(mbtnOK, mbtnCancel);
    SetQtMacSizeFix(mbtnOK);
    SetQtMacSizeFix(mbtnCancel);
    // Measured after the text is set. A text 380 pixels wide in a field of 290 raises the minimum
    // to 380, one of 700 pixels raises it to 450 and the rest scrolls; a text that fits leaves the
    // minimum alone.
    const int width = QFontMetrics(meditFileExtensions->font()).horizontalAdvance(meditFileExtensions->text());
    if (width > meditFileExtensions->contentsRect().width()) meditFileExtensions->setMinimumWidth(qMin(width, 450));
    connect(mbtnOK, &QPushButton::clicked, this, &CMapFileExtensionsToFileTypeDlg::accept);
    connect(mbtnCancel, &QPushButton::clicked, this, &CMapFileExtensionsToFileTypeDlg::reject);
    // The height is frozen last, once the texts and the field's minimum width are settled; the
    // user can still change the width.
    setFixedHeight(sizeHint().height());
}

// The 0 returned for a refused type equals QDialog::Rejected, so a caller sees it as a cancel. The
// test belongs here because a constructor could not report it.
int CMapFileExtensionsToFileTypeDlg::exec() {
    if (m_fileType <= kMOXFileTypeAutoDetect) return 0;
    return CMOXDialog::exec();
}

// A failed check returns without reaching the base accept, which keeps the dialog open with the
// typed text for the user to correct.
void CMapFileExtensionsToFileTypeDlg::accept() {
    const CZQString title = CZQStringFromQString(windowTitle());
    const CZQString text = ShownFieldValue(meditFileExtensions);
    CZQString error;
    if (!CMOXOptions::IsFileExtensionsStringValid(text, &error, CZQString(" :;,"))) {
        VRMessageBox(error, this, QMessageBox::Critical, nullptr, title);
        return;
    }
    CZQStringList extensions;
    ConvertFileExtensionStringToFileExtensionList(text, extensions);
    // Positions in the list start at 1. The loop goes through the entire list before anything is
    // written, so a conflict in the third entry also keeps the first two out of the map.
    for (uint32_t i = 1; i <= extensions.GetCount(); ++i) {
        const CZQString* extension = extensions.GetStringAt(i);
        if (!extension) continue;
        const CFileExtensionToFileTypeItem* mapped =
            m_map.GetFileExtensionToFileTypeItemForExtension(extension->GetSafeStringPtr());
        // An extension already mapped to this same type is no conflict; otherwise pressing OK on
        // an unchanged line would be refused.
        if (!mapped || mapped->GetFileType() == m_fileType) continue;
        const CZQString& type = GetDescriptionForFileType(static_cast<enumMOXFileType>(mapped->GetFileType()), false);
        CZQString message;
        // The size argument grows with the extension, with 1024 on top for the fixed words and the
        // type's description: an extension of length 5 gives 1029.
        message.Format(mapped->GetExtension().GetLength() + 1024,
                       "The file extension \"%s\" is already defined as being mapped to %s",
                       mapped->GetExtension().GetSafeStringPtr(), type.GetSafeStringPtr());
        VRMessageBox(message, this, QMessageBox::Critical, nullptr, title);
        return;
    }
    // Reached only when no entry belongs to another type. The base accept comes after the write,
    // so a result of Accepted means the map already holds the new list.
    m_map.SetFileExtensionsForFileType(m_fileType, extensions);
    CMOXDialog::accept();
}

int MOXMapFileExtensionsToFileType(QWidget* parent, CMOXClientDoc* doc, CFileExtensionToFileTypeList& map,
                                   int32_t fileType) {
    CMapFileExtensionsToFileTypeDlg dialog(parent, doc, map, fileType);
    return dialog.exec();
}
