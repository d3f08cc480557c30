#include "gui/admin/login/CMOXCloakedRepositoriesDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSpacerItem>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRQSimpleModel.h"
#include "gui/framework/widgets/CVRQSimpleTreeView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/MOXCloakedRepoList.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CloakedRepositories", text); }

// The path lies in the mainline: it is the mainline's root or below it.
bool InMainline(const CZQString& path, const CZQString& mainline) {
    if (!path.BeginsWith(mainline, true)) return false;
    return path.GetLength() == mainline.GetLength() || path[static_cast<unsigned int>(mainline.GetLength())] == '/';
}

}  // namespace

CMOXCloakedRepositoriesDlg::CMOXCloakedRepositoriesDlg(CMOXClientDoc* doc, const CZQStringList* mainlines,
                                                       QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CloakedRepositoriesDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainlines(mainlines) {
    setModal(true);
    setObjectName(QStringLiteral("CloakedRepositories"));
    resize(425, 260);
    setMinimumSize(425, 260);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Cloaked repositories dialog"));
    setAccessibleDescription(Tr("Use this dialog to view cloaked repositories"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(11);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_editFind = new CVRQSearchLineEdit(this, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(Tr("search cloaked repositories"));
    m_editFind->setAccessibleDescription(Tr("search cloaked repositories list"));
    grid->addWidget(m_editFind, 0, 1);
    m_listCloakedRepositories = new CVRQSimpleTreeView(this);
    m_listCloakedRepositories->setObjectName(QStringLiteral("m_listCloakedRepositories"));
    m_listCloakedRepositories->setAccessibleName(Tr("Cloaked Repositories list"));
    m_listCloakedRepositories->setAccessibleDescription(Tr("Cloaked Repositories"));
    grid->addWidget(m_listCloakedRepositories, 1, 0, 1, 2);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_buttonUncloak = new QPushButton(Tr("Uncloa&k"), this);
    m_buttonUncloak->setObjectName(QStringLiteral("m_buttonUncloak"));
    m_buttonUncloak->setShortcut(QKeySequence(Tr("Alt+K")));
    m_buttonUncloak->setAccessibleName(Tr("uncloak push button"));
    m_buttonUncloak->setAccessibleDescription(Tr("uncloak"));
    m_buttonUncloak->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_buttonUncloak);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAccessibleName(Tr("close push button"));
    m_buttonClose->setAccessibleDescription(Tr("Close Cloaked Repositories"));
    m_buttonClose->setFocusPolicy(Qt::StrongFocus);
    m_buttonClose->setAutoDefault(true);
    m_buttonClose->setDefault(true);
    row->addWidget(m_buttonClose);
    grid->addLayout(row, 2, 0, 1, 2);
    QWidget::setTabOrder(m_listCloakedRepositories, m_buttonUncloak);
    QWidget::setTabOrder(m_buttonUncloak, m_buttonClose);
    QWidget::setTabOrder(m_buttonClose, m_editFind);
    connect(m_buttonClose, &QAbstractButton::clicked, this, &QDialog::reject);
    setWindowTitle(Tr("Cloaked Repositories"));
    InitializeCtrls();
}

CMOXCloakedRepositoriesDlg::~CMOXCloakedRepositoriesDlg() = default;

void CMOXCloakedRepositoriesDlg::InitializeCtrls() {
    setWindowTitle(Tr("Cloaked Repositories"));
    if (g_ppixmapCloak) setWindowIcon(*g_ppixmapCloak);
    CVRQSimpleModel& model = m_listCloakedRepositories->GetModel();
    model.AddColumn("Branch");
    model.AddColumn("Repository");
    m_listCloakedRepositories->setRootIsDecorated(false);
    m_listCloakedRepositories->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RefreshCloakedList();
    m_listCloakedRepositories->GetController().RegisterSearchControl(m_editFind, -1);
    m_editFind->slotResetSearchText();
    for (QPushButton* button : {m_buttonUncloak, m_buttonClose}) SetQtMacSizeFix(button);
    connect(m_buttonUncloak, &QPushButton::clicked, this, &CMOXCloakedRepositoriesDlg::slotDoUncloak);
    connect(m_listCloakedRepositories->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXCloakedRepositoriesDlg::slotUpdateButtonEnables);
    // The search reset above may have selected the first row already.
    slotUpdateButtonEnables();
}

void CMOXCloakedRepositoriesDlg::RefreshCloakedList() {
    CVRQSimpleModel& model = m_listCloakedRepositories->GetModel();
    model.InitializeModel();
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) {
        const CZQString user = doc->Comms()->GetUserName();
        const CMOXCloakedRepoList& list = doc->GetCloakedRepoList();
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            const CMOXCloakedRepo* entry = list.FetchCloakedRepoAt(i);
            if (!entry || entry->m_user.Compare(user, true) != 0) continue;
            auto addRow = [&]() {
                auto* item = new CVRQSimpleModelItem(m_listCloakedRepositories);
                // Shown as the names show; the uncloak takes their own bytes.
                for (int column : {0, 1}) {
                    const CZQString& name = column == 0 ? entry->m_branch : entry->m_repository;
                    item->setText(column, ZQShownName(name));
                    item->setData(kShownNameRawRole, column, RawNameBytes(name));
                }
            };
            if (!m_mainlines) {
                addRow();
                continue;
            }
            // One row per mainline name it lies in.
            for (uint32_t n = 1; n <= m_mainlines->GetCount(); ++n) {
                const CZQString* mainline = m_mainlines->GetStringAt(n);
                if (mainline && InMainline(entry->m_repository, *mainline)) addRow();
            }
        }
    }
    VRQt_ResizeQTreeViewColumnsToContents(m_listCloakedRepositories, -1);
    slotUpdateButtonEnables();
    m_listCloakedRepositories->GetController().RefreshSearch();
}

void CMOXCloakedRepositoriesDlg::slotUpdateButtonEnables() {
    QItemSelectionModel* selection = m_listCloakedRepositories->selectionModel();
    m_buttonUncloak->setEnabled(selection && selection->hasSelection());
}

void CMOXCloakedRepositoriesDlg::slotDoUncloak() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    if (!VRMessageBoxYesNo("Are you sure you want to uncloak the selected repositories?", this, false,
                           CZQString("Uncloak Respository"), QMessageBox::Warning))
        return;
    // The texts first: the refill below deletes the rows.
    QList<QPair<CZQString, CZQString>> chosen;
    for (CVRQSimpleModelItem* item : m_listCloakedRepositories->selectedItems())
        chosen.append({RawNameFromBytes(item->Data(0, kShownNameRawRole).toByteArray()),
                       RawNameFromBytes(item->Data(1, kShownNameRawRole).toByteArray())});
    for (const auto& entry : chosen) doc->RemoveCloakedRepo(entry.first, entry.second);
    RefreshCloakedList();
    m_uncloaked = true;
}

void CMOXCloakedRepositoriesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::PlainColumns(m_listCloakedRepositories)};
}
