#include "integration/dialogs/CZazoSelectChangelistDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFixDefectActionList.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

// The layout below root that holds widget directly.
QLayout* LayoutHolding(QLayout* root, QWidget* widget) {
    if (!root) return nullptr;
    if (root->indexOf(widget) >= 0) return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* found = LayoutHolding(root->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}

uint32_t ListMeasure(const CZQStringList& list) {
    uint32_t measure = 3;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (const CZQString* entry = list.GetStringAt(i)) measure += entry->GetLength() + 3;
    return measure;
}

}  // namespace

CZazoSelectChangelistDlg::CZazoSelectChangelistDlg(CMOXClientDoc* doc, QWidget* parent,
                                                   const CMOXZQDatabaseConfiguration& connection,
                                                   uint32_t itemType, const CZQString& itemText,
                                                   uint32_t firstItemId, uint32_t secondItemId,
                                                   CZQStringList& ids, CZQStringList& names,
                                                   CZQStringList& branches, const CZQString& summary)
    : CMOXDialog(doc, kMOXDialogType_ZazoSelectChangelistDlg, parent, kWindowFlags),
      m_connection(connection),
      m_itemType(itemType),
      m_itemText(itemText),
      m_firstItemId(firstItemId),
      m_secondItemId(secondItemId),
      m_ids(ids),
      m_names(names),
      m_branches(branches),
      m_summary(summary) {
    setModal(true);
    setWindowTitle(QStringLiteral("Select Changelist"));
    if (g_ppixmapChangelist) setWindowIcon(QIcon(*g_ppixmapChangelist));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    m_pane = new CMOXChangelistsPane(doc, CZQString(), true, this, CMOXChangelistsPane::kNoChangelist, true,
                                     false, CZQString());
    layout->addWidget(m_pane);

    adjustSize();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 500;
    const int limit = available <= 500 ? 500 : available - 10;
    int width = sizeHint().width();
    if (width > limit) width = limit;
    resize(width, sizeHint().height());
    if (screen) move(screen->availableGeometry().center() - rect().center());

    if (m_pane->GetTreeWidget())
        connect(m_pane->GetTreeWidget(), &QTreeWidget::itemSelectionChanged, this,
                &CZazoSelectChangelistDlg::slotUpdateEnables);
    AdaptPane();
    slotUpdateEnables();
}

CZazoSelectChangelistDlg::~CZazoSelectChangelistDlg() {
    // The pane's tree goes after this object: its last selection changes
    // must not reach it.
    if (m_pane && m_pane->GetTreeWidget()) disconnect(m_pane->GetTreeWidget(), nullptr, this, nullptr);
}

void CZazoSelectChangelistDlg::AdaptPane() {
    CMOXChangelistsPane& p = *m_pane;
    QWidget* hidden[] = {p.m_labelDetailsButtons,
                         p.m_labelChangelistsButtons,
                         p.m_buttonCommit,
                         p.m_buttonRenameChangelist,
                         p.m_buttonRemoveChangelist,
                         p.m_labelActionsButtons,
                         p.m_buttonSetComment,
                         p.m_buttonEditActionDetails,
                         p.m_buttonMoveAction,
                         p.m_buttonRemoveAction,
                         p.m_buttonGet,
                         p.m_buttonHistory,
                         p.m_buttonDifferences,
                         p.m_buttonViewFile,
                         p.m_buttonMerge,
                         p.m_buttonAttachToDefect,
                         p.m_groupSavePrint,
                         p.m_frameSavePrint};
    for (QWidget* widget : hidden)
        if (widget) widget->hide();

    m_okButton =
        new QPushButton(QStringLiteral("OK"), p.m_buttonClose ? p.m_buttonClose->parentWidget() : &p);
    m_okButton->setObjectName(QStringLiteral("m_buttonOK"));
    m_okButton->setEnabled(false);
    if (QLayout* holder = LayoutHolding(p.layout(), p.m_buttonClose)) {
        if (auto* box = qobject_cast<QBoxLayout*>(holder))
            box->insertWidget(box->indexOf(p.m_buttonClose), m_okButton);
    }
    if (p.m_buttonClose) {
        p.m_buttonClose->setText(QStringLiteral("Cancel"));
        p.m_buttonClose->setToolTip(QStringLiteral("Cancel the selection"));
        connect(p.m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    }
    connect(m_okButton, &QPushButton::clicked, this, &CZazoSelectChangelistDlg::accept);
    if (p.m_buttonDetails) {
        p.m_buttonDetails->setToolTip(QStringLiteral("View Changelist details"));
        QWidget::setTabOrder(p.m_buttonDetails, m_okButton);
    }
    if (p.m_buttonClose) QWidget::setTabOrder(m_okButton, p.m_buttonClose);
    m_okButton->setToolTip(QStringLiteral("Save the selection"));
    if (CMOXTreeWidget* tree = p.GetTreeWidget()) tree->m_allowSecondarySort = false;
}

void CZazoSelectChangelistDlg::slotUpdateEnables() {
    CMOXTreeWidget* tree = m_pane ? m_pane->GetTreeWidget() : nullptr;
    int selected = 0;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isSelected()) ++selected;
    if (m_okButton) m_okButton->setEnabled(selected >= 1);
    if (m_pane && m_pane->m_buttonDetails) m_pane->m_buttonDetails->setEnabled(selected == 1);
    // The pane's own command too: its menu and shortcut reach it.
    if (m_pane) m_pane->EnableDetailsAction(selected == 1);
}

bool CZazoSelectChangelistDlg::AreSelectedChangelistsCommitted() const {
    if (!m_pane || !m_pane->m_comboFilterChangelistsBy) return true;
    return m_pane->m_comboFilterChangelistsBy->currentIndex() != 0;
}

bool CZazoSelectChangelistDlg::WasChangeToFilesMade() const { return m_pane && m_pane->GetFilesChanged(); }

void CZazoSelectChangelistDlg::accept() {
    CMOXAttachActionList attachActions;
    CMOXFixDefectActionList fixActions;
    CMOXTreeWidget* tree = m_pane ? m_pane->GetTreeWidget() : nullptr;
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        if (!row->isSelected()) continue;
        const CMOXChangelist* changelist = CMOXChangelistsPane::ChangelistOfRow(row);
        if (!changelist) continue;
        m_ids.AddStringToList(CZQString::fromUInt(changelist->GetDBRecordID()));
        m_names.AddStringToList(changelist->m_name);
        m_branches.AddStringToList(changelist->m_branch);
        CMOXAttachActionList existing;
        existing.AddAttachActionListToList(changelist->m_attachActions);
        auto* action = new CMOXAttachAction();
        action->m_trackerDatabase = m_connection;
        action->SetChangelistID(changelist->GetDBRecordID());
        action->m_mainline = changelist->m_mainlineName;
        action->m_itemKind = m_itemType;
        action->m_itemRecordID = m_firstItemId;
        action->m_itemNumber = static_cast<int32_t>(m_secondItemId);
        if (changelist->m_pending && cache) {
            cache->GetBrindelUsername(action->m_trackerUserName, false);
            cache->GetBrindelPassword(action->m_trackerPassword, false);
        }
        action->m_comment = m_itemText;
        action->m_comment += " Summary: ";
        action->m_comment += m_summary;
        action->m_comment += ";";
        attachActions.AddAttachActionListToList(existing);
        existing.EmptyListAndDeleteContents();
        attachActions.AddAttachActionToList(action);
    }
    if (attachActions.GetCount() > 0) {
        if (ListMeasure(m_ids) > kListBufferLimit || ListMeasure(m_names) > kListBufferLimit ||
            ListMeasure(m_branches) > kListBufferLimit) {
            const char* text =
                attachActions.GetCount() == 1
                    ? "Unable to attach selected item. Buffer limit exceeded."
                    : "Too many items selected, buffer limit exceeded. Change selection and try again.";
            CVRMessageBox box(CZQString(text), this, g_ppixmapChangelist, CVRMessageBox::MBOK);
            box.exec();
            m_ids.EmptyListAndDeleteContents();
            m_names.EmptyListAndDeleteContents();
            m_branches.EmptyListAndDeleteContents();
            attachActions.EmptyListAndDeleteContents();
            return;
        }
        if (GetClientDoc()) GetClientDoc()->ProcessPendingAttachments(this, attachActions, fixActions, 1);
    }
    attachActions.EmptyListAndDeleteContents();
    CMOXDialog::accept();
}

CZQString CZazoSelectChangelistDlg::GetF1HelpAlias() { return CZQString("SelectChangelistFromBrindel"); }
