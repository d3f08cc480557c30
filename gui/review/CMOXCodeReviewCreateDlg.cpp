/*
 * Collects a name, notes, authors and reviewers in a details pane, checks them and creates the
 * review on the server. Pressing OK runs accept, which reads the pane through
 * CreateCodeReviewFromPane and hands plain values to CreateCodeReview, where the checks and the
 * server call are. The dialog closes only when that chain returns true; until then it stays open
 * with the user's input. RegisterAsCodeReviewCreator installs a function that runs the dialog for
 * callers who know only the CMOXCodeReviewCreator opener.
 */
#include "gui/review/CMOXCodeReviewCreateDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "records/CMOXCodeReview.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewCreate", text); }

// Returns false in every case, so a failed check can show its warning and leave CreateCodeReview
// in one statement.
bool Refuse(const CZQString& text, QWidget* parent) {
    VRMessageBox(text, parent, QMessageBox::Warning, g_ppixmapCodeReviewCreate);
    return false;
}

}  // namespace

CMOXCodeReviewCreateDlg::CMOXCodeReviewCreateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewCreateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline) {
    // Must come first: it creates the details pane and the two buttons that the lines below use.
    BuildForm();
    m_paneDetails->Init(doc, CMOXCodeReviewDetailsPane::kCreate);
    // The icon is a global pointer that may be null, so it is tested before it is dereferenced.
    if (g_ppixmapCodeReviewCreate) setWindowIcon(*g_ppixmapCodeReviewCreate);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    m_requestedWidth = 600;
    m_requestedHeight = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

CMOXCodeReviewCreateDlg::~CMOXCodeReviewCreateDlg() = default;

void CMOXCodeReviewCreateDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewCreate"));
    setWindowTitle(Tr("Create Code Review"));
    resize(511, 312);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_paneDetails = new CMOXCodeReviewDetailsPane(this);
    m_paneDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_paneDetails);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("Save changes to create code review"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel  push button"),
                                  Tr("cancel changes to create code review"));
    auto* buttons = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch);
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    column->addLayout(buttons);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXCodeReviewCreateDlg::SetDefaultCreationNotes(const QString& text) { m_paneDetails->SetNotesToPane(text); }

void CMOXCodeReviewCreateDlg::ForceCurrentUserAsAuthor() { m_paneDetails->ForceCurrentUserAsAuthor(); }

// Overrides the dialog's normal acceptance. QDialog::accept closes the dialog and sets the
// Accepted result, so it is reached only after success, when m_newReviewID can be read.
void CMOXCodeReviewCreateDlg::accept() {
    if (CreateCodeReviewFromPane(this, GetClientDoc(), m_mainline, *m_paneDetails, m_newReviewID)) QDialog::accept();
}

// Reads the controls and checks nothing itself. The parent serves only as the owner of any message
// box.
bool CMOXCodeReviewCreateDlg::CreateCodeReviewFromPane(QWidget* parent, CMOXClientDoc* doc,
                                                       const CZQString& mainline,
                                                       const CMOXCodeReviewDetailsPane& pane, uint32_t& newID) {
    CAdvDynamicArray authors(4);
    CAdvDynamicArray reviewers(4);
    pane.m_comboAuthors->GetArrayOfSelectedItems(authors, true);
    pane.m_comboReviewers->GetArrayOfSelectedItems(reviewers, true);
    const QString name = pane.m_editName->displayText();
    // Notes come from whichever editor the pane shows at the moment, as plain text, so any
    // formatting is dropped.
    const QString notes = pane.VisibleNotesEditor()->toPlainText();
    return CreateCodeReview(parent, doc, mainline, name, notes, authors, reviewers, newID);
}

// The checks run in the order name, notes, authors, and the first that fails shows the only
// message. Nothing is sent to the server until all three pass. Reviewers are not checked, so a
// review may be created without one.
bool CMOXCodeReviewCreateDlg::CreateCodeReview(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                               const QString& name, const QString& notes,
                                               const CAdvDynamicArray& authors, const CAdvDynamicArray& reviewers,
                                               uint32_t& newID) {
    if (name.isEmpty()) return Refuse(CZQString("You must enter a valid name for the code review."), parent);
    // Counts Unicode code points, not QChars: a letter, an emoji outside the basic plane and
    // another letter are 4 QChars but count as 3 here. Notes of exactly kNotesLimit characters are
    // refused; one fewer passes.
    if (notes.toUcs4().size() >= kNotesLimit) {
        CZQString text;
        text.Format(64, "Notes must be less than %d characters long.", kNotesLimit);
        return Refuse(text, parent);
    }
    if (authors.GetCount() == 0) return Refuse(CZQString("You must select an author for the code review."), parent);
    if (!doc || !doc->Comms()) return true;
    CMOXCodeReview review;
    review.m_name = CZQStringFromQString(name);
    review.m_notes = CZQStringFromQString(notes);
    review.m_authors = authors;
    review.m_reviewers = reviewers;
    CMOXComms* comms = doc->Comms();
    // The server call writes to a local variable, and newID is set only on success, so a failed
    // attempt leaves the caller's value as it was.
    uint32_t created = kNoReview;
    const uint8_t status = comms->CreateCodeReview(mainline, review, created);
    if (status == kCmdStatusOK) {
        newID = created;
        return true;
    }
    MOXShowFailure(parent, CZQString("Error creating code review: "), comms->ResultOf(status),
                   g_ppixmapCodeReviewCreate);
    return false;
}

void CMOXCodeReviewCreateDlg::RegisterAsCodeReviewCreator() {
    // The function captures nothing and builds a new dialog on the stack for each call, so no
    // input carries over from one use to the next.
    MOXOpeners::Install<CMOXCodeReviewCreator>(
        [](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CZQString& notes, uint32_t& id) {
            CMOXCodeReviewCreateDlg dialog(parent, doc, mainline);
            dialog.SetDefaultCreationNotes(ToQString(notes));
            dialog.ForceCurrentUserAsAuthor();
            // exec blocks until the user is done, so the notes and the author have to be set
            // before it. On cancel the caller's id is left alone and false is returned.
            if (dialog.exec() != QDialog::Accepted) return false;
            // The id has to be copied out here, as the dialog that holds it is destroyed on
            // return.
            id = dialog.GetNewCodeReviewID();
            return true;
        });
}
