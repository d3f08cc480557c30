/*
 * Lets the user type the numbers of the items to go to and turns that text into a list of numbers.
 * The constructor builds the widgets with general texts, rewords them for a known item type, then
 * attaches the validator and the button handlers. A caller may preload a list after construction
 * and reads the result back later; the line edit's text is the one place where the numbers are
 * held. The validator and the reader split that text with the same helper, so they agree on what a
 * piece is.
 */
#include "gui/issues/CMOXGoToZQItemDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("GoToZQItem", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// One row of wording per item type. The codes between percent signs are replaced through the
// document when the dialog is built, so these strings are not ready to show as they stand.
struct TypeTexts {
    uint32_t type;
    const char* title;
    const char* label;
    const char* okTip;
    const char* cancelTip;
};
const TypeTexts kTexts[] = {
    {0x64666374u, "Go to %DFUS_L% Number", "Go to %DFLS_L% numbers:", "Go to %DFLS_L% number", "Cancel go to %DFLS_L%"},
    {0x72716D74u, "Go to %RQUS_L% Number", "Go to %RQLS_L% numbers:", "Go to %RQLS_L% number", "Cancel go to %RQLS_L%"},
    {0x74737463u, "Go to %TCUS_L% Number", "Go to %TCLS_L% numbers:", "Go to %TCLS_L% number", "Cancel go to %TCLS_L%"},
};

// Runs of blanks and blanks at either end give no pieces: "7  9 " yields "7" and "9", and blanks
// alone yield an empty list.
QStringList Pieces(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

CMOXItemNumberListValidator::CMOXItemNumberListValidator(QObject* parent)
    : CVRLineEditValidator(parent, TypeOnlyCustomChars, -1) {
    SetCustomCharsToRestrict(CZQString("0123456789 "));
}

// Tests length and characters first, then the range of each piece. Empty text has no piece that
// could fail and is Acceptable, so the user can clear the entry before typing a new number.
QValidator::State CMOXItemNumberListValidator::validate(QString& text, int&) const {
    if (GetMaxLength() != -1 && text.size() > GetMaxLength()) return Invalid;
    // QChar::isDigit also accepts the decimal digits of other scripts, hence the extra ASCII test.
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(' ')) return Invalid;
    for (const QString& piece : Pieces(text)) {
        bool ok = false;
        piece.toInt(&ok, 10);
        // toInt fails outside the signed 32-bit range: 2147483647 passes, 2147483648 does not. A
        // line edit refuses a keystroke that makes its text Invalid, so the digit that would
        // overflow is not taken.
        if (!ok) return Invalid;
    }
    return Acceptable;
}

CMOXGoToZQItemDlg::CMOXGoToZQItemDlg(QWidget* parent, CMOXClientDoc* doc, uint32_t itemType)
    : CMOXDialog(doc, static_cast<MOXDialogType>(kDialogKind), parent, kWindowFlags), m_validator(this) {
    // The form has to exist before the loop below rewords its widgets and before Init connects
    // them.
    BuildForm();
    setWindowTitle(Tr("Go To Item"));
    if (g_ppixmapGoToDefect) setWindowIcon(QIcon(*g_ppixmapGoToDefect));
    for (const TypeTexts& texts : kTexts) {
        // With no document, or with a type that is not in the table, no row applies and the
        // general title, label and missing tooltips stay as they are.
        if (doc == nullptr || texts.type != itemType) continue;
        const auto text = [doc](const char* code) {
            CZQString value(code);
            return ToQString(QtReplaceRenamableFieldCodesInCZQString(value, doc));
        };
        setWindowTitle(text(texts.title));
        m_labelItemNumber->setText(text(texts.label));
        m_buttonOK->setToolTip(text(texts.okTip));
        m_buttonCancel->setToolTip(text(texts.cancelTip));
    }
    Init();
}

void CMOXGoToZQItemDlg::BuildForm() {
    setObjectName(QStringLiteral("GoToZQItem"));
    setAccessibleName(Tr("go to Pelcor ALM item"));
    setAccessibleDescription(Tr("Goes to an item number of the issue tracker"));
    resize(291, 83);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* entry = new QHBoxLayout();
    entry->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_labelItemNumber = new QLabel(Tr("Go to issue numbers:"), this);
    m_labelItemNumber->setObjectName(QStringLiteral("m_labelItemNumber"));
    m_labelItemNumber->setAccessibleName(Tr("line number"));
    m_labelItemNumber->setAccessibleDescription(Tr("line number"));
    m_editItemNumber = new QLineEdit(this);
    m_editItemNumber->setObjectName(QStringLiteral("m_editItemNumber"));
    m_editItemNumber->setAcceptDrops(false);
    // The length cap sits on the line edit; the validator is built with -1, which its own length
    // test treats as no limit.
    m_editItemNumber->setMaxLength(512);
    m_editItemNumber->setAccessibleName(Tr("item number editable text"));
    m_editItemNumber->setAccessibleDescription(Tr("Enter the item number"));
    m_labelItemNumber->setBuddy(m_editItemNumber);
    entry->addWidget(m_labelItemNumber);
    entry->addWidget(m_editItemNumber);
    column->addLayout(entry);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_buttonOK = new QPushButton(Tr("&OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setDefault(true);
    m_buttonOK->setAccessibleName(Tr("OK push button"));
    m_buttonOK->setAccessibleDescription(Tr("save changes to go to line "));
    m_buttonCancel = new QPushButton(Tr("&Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to go to line "));
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    column->addLayout(buttons);
}

void CMOXGoToZQItemDlg::Init() {
    m_editItemNumber->setValidator(&m_validator);
    // The preset is selected so that the first key typed replaces it.
    m_editItemNumber->setText(QStringLiteral("1"));
    m_editItemNumber->selectAll();
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXGoToZQItemDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXGoToZQItemDlg::reject);
    m_fixedHeight = true;
}

void CMOXGoToZQItemDlg::accept() {
    if (m_editItemNumber->text().isEmpty()) return reject();
    CMOXDialog::accept();
}

void CMOXGoToZQItemDlg::SetInitialItemNumberList(const CAdvDynamicArray& numbers) {
    CZQString text;
    numbers.CopyListToCharacterSepString(text, " ", false, true);
    m_editItemNumber->setText(ToQString(text));
}

void CMOXGoToZQItemDlg::GetItemNumberList(CAdvDynamicArray& numbers) const {
    // Whatever the caller's list held is dropped, so the result reflects the entry alone.
    numbers.Clear();
    for (const QString& piece : Pieces(m_editItemNumber->text())) {
        const uint32_t number = static_cast<uint32_t>(piece.toInt(nullptr, 10));
        bool held = false;
        // The list counts from 1. Comparison is by value, not by text: "5 3 05" gives 5 and 3, as
        // "05" reads as 5 and is already held.
        for (uint32_t i = 1; i <= numbers.GetCount(); ++i) held |= numbers.GetUInt32At(i) == number;
        if (!held) numbers.AddUInt32(number);
    }
}
