/*
 * Lays out a form with two line fields, a comment box, a check box that starts hidden, and OK and
 * Cancel buttons. The constructor builds the widgets through setupUi and wires the buttons; a
 * caller then fills the widgets, runs the dialog and reads the values back from them. OK leads to
 * accept, which turns the stored type into a comment option and lets the client cache judge the
 * text, while Cancel closes the dialog without that check.
 */
#include "gui/run/CGenericFilesCommentsDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"

namespace {

// The context string is part of the lookup key, so changing it detaches these texts from their
// translations; a text without a translation comes back as given.
QString Tr(const char* text) { return QCoreApplication::translate("GenericFilesComments", text); }

QLineEdit* FieldEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setMinimumWidth(300);
    return edit;
}

QLabel* RightLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* StrongFocusButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

// Every widget gets the dialog as parent and is deleted with it. The inner layouts start without a
// parent and are handed over by addLayout.
void Ui_GenericFilesComments::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("GenericFilesComments"));
    dialog->resize(502, 237);
    dialog->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayoutFields = new QGridLayout();
    gridLayoutFields->setObjectName(QStringLiteral("gridLayoutFields"));
    gridLayoutFields->setSpacing(6);
    m_labelBranch = RightLabel(dialog, "m_labelBranch");
    gridLayoutFields->addWidget(m_labelBranch, 0, 0);
    m_peditBranch = FieldEdit(dialog, "m_peditBranch");
    gridLayoutFields->addWidget(m_peditBranch, 0, 1);
    m_labelFiles = RightLabel(dialog, "m_labelFiles");
    gridLayoutFields->addWidget(m_labelFiles, 1, 0);
    m_peditFiles = FieldEdit(dialog, "m_peditFiles");
    gridLayoutFields->addWidget(m_peditFiles, 1, 1);
    gridLayout->addLayout(gridLayoutFields, 0, 0);
    m_labelComments = new QLabel(dialog);
    m_labelComments->setObjectName(QStringLiteral("m_labelComments"));
    gridLayout->addWidget(m_labelComments, 1, 0);
    m_peditComments = new QTextEdit(dialog);
    m_peditComments->setObjectName(QStringLiteral("m_peditComments"));
    VRQT_SetTextEditForComments(m_peditComments);
    gridLayout->addWidget(m_peditComments, 2, 0);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    m_pcheckboxOption = new QCheckBox(dialog);
    m_pcheckboxOption->setObjectName(QStringLiteral("m_pcheckboxOption"));
    // Disabled until SetOptionalCheckbox gives it a text and a state.
    m_pcheckboxOption->setEnabled(false);
    hboxLayout->addWidget(m_pcheckboxOption);
    // The expanding spacer takes up the spare width, which keeps the check box at the left and the
    // two buttons at the right.
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = StrongFocusButton(dialog, "m_buttonOK");
    m_buttonOK->setDefault(true);
    hboxLayout->addWidget(m_buttonOK);
    m_buttonCancel = StrongFocusButton(dialog, "m_buttonCancel");
    hboxLayout->addWidget(m_buttonCancel);
    gridLayout->addLayout(hboxLayout, 3, 0);
    // A buddy receives the focus when its label's mnemonic is pressed. Only "&Comments:" has one
    // in the source texts, so Alt+C reaches the comment box; the other two labels would need an
    // ampersand first.
    m_labelBranch->setBuddy(m_peditBranch);
    m_labelFiles->setBuddy(m_peditFiles);
    m_labelComments->setBuddy(m_peditComments);
    // Each call links one pair, so the chain holds only in this order: comments, check box, OK,
    // Cancel, branch, files. Typing the comment comes first, and Tab passes over the check box
    // while it is hidden or disabled.
    QWidget::setTabOrder(m_peditComments, m_pcheckboxOption);
    QWidget::setTabOrder(m_pcheckboxOption, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
    QWidget::setTabOrder(m_buttonCancel, m_peditBranch);
    QWidget::setTabOrder(m_peditBranch, m_peditFiles);
    // Comes last because it writes to the labels, fields and buttons made above, whose pointers
    // are null before that.
    retranslateUi(dialog);
}

// Sets texts only, so it can run again after a language change. It would then replace a window
// title the caller has set, but it leaves the check box's text alone.
void Ui_GenericFilesComments::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Generic Files and Comments"));
    dialog->setAccessibleName(Tr("files and comments dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to view files and comments"));
    m_labelBranch->setText(Tr("Branch:"));
    m_peditBranch->setAccessibleName(Tr("Branch editable text"));
    m_peditBranch->setAccessibleDescription(Tr("Enter branch"));
    m_labelFiles->setText(Tr("Files:"));
    m_peditFiles->setAccessibleName(Tr("Files editable text"));
    m_peditFiles->setAccessibleDescription(Tr("Enter files"));
    m_labelComments->setText(Tr("&Comments:"));
    m_peditComments->setAccessibleName(Tr("Comments editable text"));
    m_peditComments->setAccessibleDescription(Tr("Enter comments"));
    m_buttonOK->setText(Tr("OK"));
    m_buttonOK->setAccessibleName(Tr("ok push button"));
    m_buttonOK->setAccessibleDescription(Tr("Save changes to generic files and comments"));
    m_buttonCancel->setText(Tr("Cancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push  button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to generic files and comments"));
}

// The mainline and type are kept for accept, which needs them when OK is pressed.
CGenericFilesCommentsDlg::CGenericFilesCommentsDlg(const CZQString& mainline, CMOXClientDoc* doc, eDlgType type,
                                                   QWidget* parent, const char*, bool modal, Qt::WindowFlags flags)
    : CMOXDialog(doc, kMOXDialogType_FilesCommentsDlg, parent, flags), m_mainline(mainline), m_type(type) {
    setupUi(this);
    setModal(modal);
    // OK goes to this class's accept, which can refuse to close; Cancel goes straight to reject,
    // so an empty or short comment never blocks leaving.
    connect(m_buttonOK, &QPushButton::clicked, this, &CGenericFilesCommentsDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // An explicit hide keeps the box out of sight when the dialog itself is shown; only
    // SetOptionalCheckbox brings it back.
    m_pcheckboxOption->hide();
}

CGenericFilesCommentsDlg::~CGenericFilesCommentsDlg() = default;

void CGenericFilesCommentsDlg::SetCommentsText(const CZQString& text) {
    SetShownField(m_peditComments, text);
}

// accept trims only its own copy, so a caller that wants stripped text trims the result, as the
// check-in's comment question does.
void CGenericFilesCommentsDlg::GetCommentsText(CZQString& text) const {
    text = ShownFieldValue(m_peditComments);
}

// The checked state can be set on a disabled box too: enabled false with checked true shows a
// choice the user cannot change.
void CGenericFilesCommentsDlg::SetOptionalCheckbox(const CZQString& text, bool enabled, bool checked) {
    m_pcheckboxOption->setText(ToQString(text));
    m_pcheckboxOption->setEnabled(enabled);
    m_pcheckboxOption->setChecked(checked);
    m_pcheckboxOption->show();
}

// Hiding keeps the checked state, so a box ticked before still reads as checked.
void CGenericFilesCommentsDlg::HideOptionalCheckbox() { m_pcheckboxOption->hide(); }

bool CGenericFilesCommentsDlg::GetOptionalCheckboxIsChecked() const {
    return m_pcheckboxOption && m_pcheckboxOption->isChecked();
}

// Takes a plain integer because the enum names only 0. Type 4 shares the case of 3 and gives
// kCommentForRemove, while 0 or 12 reaches the default, so no value is left without a rule.
VerifyCommentLengthOption CGenericFilesCommentsDlg::CommentOptionOfType(int32_t type) {
    switch (type) {
        case 1:
        case 2: return kCommentForRestore;
        case 3:
        case 4: return kCommentForRemove;
        case 5: return kCommentForBranchActions;
        case 6: return kCommentForLabel;
        case 7: return kCommentForAdd;
        case 8: return kCommentForMove;
        case 9: return kCommentForRename;
        default: return kCommentForCheckin;
    }
}

// A refusal simply does not call the base accept: the dialog stays open with the typed text for
// the user to extend.
void CGenericFilesCommentsDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a client cache there is nothing to check the comment against, so OK closes the
    // dialog.
    if (!doc || !doc->ClientCache()) return QDialog::accept();
    // A comment of blanks only becomes empty here, and "  fix \n" counts as "fix". The bytes stay
    // in a named local because constData points into them during the call below.
    const QByteArray comment = m_peditComments->toPlainText().trimmed().toUtf8();
    if (doc->ClientCache()->VerifyAndReportRequiredComments(comment.constData(), this, m_mainline,
                                                            CommentOptionOfType(m_type)))
        QDialog::accept();
}
