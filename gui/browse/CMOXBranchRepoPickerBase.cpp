/*
 * Builds the frame of a branch picker dialog and keeps its tree headers sized. A derived class
 * calls the build steps in order: BuildSplitter makes the stack, AddPanes fills its pages,
 * AddButtonRow puts the buttons below. ConnectHeaders comes last, because it needs the repository
 * tree that the derived class has to create. The widgets are held by plain pointers and freed by
 * Qt through their parents.
 */
#include "gui/browse/CMOXBranchRepoPickerBase.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "gui/framework/widgets/CVRSplitter.h"

namespace {

// Dialog, title, system menu and close button.
constexpr Qt::WindowFlags kPickerWindowFlags = Qt::WindowFlags(0x08003003);

}  // namespace

CMOXBranchRepoPickerBase::CMOXBranchRepoPickerBase(QWidget* parent, CMOXClientDoc* doc, MOXDialogType type,
                                                   const QString& title)
    : CMOXDialog(doc, type, parent, kPickerWindowFlags) {
    setModal(true);
    setWindowTitle(title);
    // The shared pixmap may be null; the window then keeps its default icon.
    if (g_ppixmapSourceView) setWindowIcon(*g_ppixmapSourceView);
    setSizeGripEnabled(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(11, 11, 11, 11);
    m_layout->setSpacing(6);
}

void CMOXBranchRepoPickerBase::BuildSplitter(const char* name) {
    m_splitter = new CVRSplitter(this, name);
    m_splitter->setChildrenCollapsible(false);
    // No controller exists yet. The derived class passes one to SetViewController once its own
    // views are made.
    m_branchTreeView = new CMOXBranchTreeView(m_splitter, nullptr, nullptr);
    m_stack = new QStackedWidget(m_splitter);
    m_splitter->addWidget(m_branchTreeView);
    m_splitter->addWidget(m_stack);
    m_layout->addWidget(m_splitter);
}

void CMOXBranchRepoPickerBase::AddPanes(QWidget* panes) {
    // The panes must be added before the spinner: QStackedWidget numbers pages in the order they
    // come, and ShowLoading counts on 0 for the panes and 1 for the spinner.
    m_stack->addWidget(panes);
    m_spinner = new WaitingSpinnerWidget(m_stack, true, false);
    m_stack->addWidget(m_spinner);
    m_spinner->start();
    m_stack->setCurrentIndex(0);
}

void CMOXBranchRepoPickerBase::AddButtonRow() {
    auto* row = new QHBoxLayout();
    row->addStretch();
    m_cancel = new QPushButton(QCoreApplication::translate("BranchRepoBrowser", "Cancel"), this);
    m_ok = new QPushButton(QCoreApplication::translate("BranchRepoBrowser", "OK"), this);
    m_ok->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
    m_layout->addLayout(row);
    // The slots are virtual, so an accept override in a derived class runs when OK is clicked.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CMOXBranchRepoPickerBase::ConnectHeaders() {
    connect(m_branchTreeView, &QTreeView::expanded, this, &CMOXBranchRepoPickerBase::slotResizeBranchViewHeader);
    connect(m_branchTreeView, &QTreeView::collapsed, this, &CMOXBranchRepoPickerBase::slotResizeBranchViewHeader);
    connect(m_repoTreeView, &QTreeView::expanded, this, &CMOXBranchRepoPickerBase::slotResizeRepoViewHeader);
    connect(m_repoTreeView, &QTreeView::collapsed, this, &CMOXBranchRepoPickerBase::slotResizeRepoViewHeader);
    ResizeAllHeaders();
}

int CMOXBranchRepoPickerBase::GetShownPage() const { return m_stack->currentIndex(); }

bool CMOXBranchRepoPickerBase::ShowLoading(bool loading) {
    if (loading) {
        m_stack->setCurrentIndex(1);
        return false;
    }
    // Panes that are already in front give false, so a caller refreshes only on the change from
    // page 1 to page 0, not on each selection.
    if (m_stack->currentIndex() != 1) return false;
    m_stack->setCurrentIndex(0);
    return true;
}

void CMOXBranchRepoPickerBase::ResizeAllHeaders() {
    slotResizeBranchViewHeader();
    slotResizeRepoViewHeader();
}

void CMOXBranchRepoPickerBase::slotResizeBranchViewHeader() { m_branchTreeView->ResizeHeader(); }

void CMOXBranchRepoPickerBase::slotResizeRepoViewHeader() { m_repoTreeView->ResizeHeader(); }

void CMOXBranchRepoPickerBase::resizeEvent(QResizeEvent* event) {
    // The tree is null until BuildSplitter has run, and a resize before that has no headers to
    // size.
    if (m_branchTreeView) ResizeAllHeaders();
    CMOXDialog::resizeEvent(event);
}

void CMOXBranchRepoPickerBase::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Clearing first means that entries the caller's vector already held never mix with these, and
    // that the result is empty while there is no splitter.
    parts.clear();
    if (m_splitter) parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Splitter(m_splitter)};
}
