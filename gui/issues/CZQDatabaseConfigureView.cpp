/*
 * Shows the tracker connections fetched from the server and turns the user's edits into save and
 * remove requests. PopulateList fetches the records into m_connections, which owns them, and gives
 * each row a raw pointer to its record; the slots find a row's record through that pointer. Add,
 * edit and delete send their request and then run PopulateList again, so the rows show what the
 * server kept. Moves change order numbers in memory and set m_bReordered, which makes accept send
 * the list at Close. slotDelete passes the connections the server held back to
 * CZQDatabaseDeleteConfirmation, which asks for a new default.
 */
#include "gui/issues/CZQDatabaseConfigureView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CZQDatabaseConfigureAddEditDlg.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Looks a text up under the form's translation context; a text without a translation comes back as
// given.
QString Tr(const char* text) { return QCoreApplication::translate("ZQDatabaseConfigView", text); }
// A null pixmap gives an empty icon, so the global pixmaps can be passed without a check.
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// The right to change the tracker connections.
constexpr uint32_t kEditIntegration = 3;

// With sized, the button gets a floor of 80 by 25 pixels and strong focus; the four move buttons
// go without. The text goes through Tr here, so callers pass the untranslated literal.
QPushButton* Button(QWidget* parent, const char* name, const char* text, bool sized) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (sized) {
        button->setMinimumSize(80, 25);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    return button;
}

// Gives the record behind a row, or null for a null item. The pointer is borrowed from
// m_connections, and PopulateList stores it as a plain void*, so the read has to ask for that same
// type.
CMOXZQDatabaseConfiguration* RecordOf(const QListWidgetItem* item) {
    return item ? static_cast<CMOXZQDatabaseConfiguration*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// BuildForm has to come first, because Initialize fills and connects the widgets it creates. The
// fetch from the server happens inside this constructor, through PopulateList, so the list is
// filled before exec().
CZQDatabaseConfigureView::CZQDatabaseConfigureView(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ZQDatabaseConfigureDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    Initialize();
}

// The rows go first, since they hold raw pointers to the records that m_connections frees.
CZQDatabaseConfigureView::~CZQDatabaseConfigureView() {
    m_plistwidget->clear();
    delete m_connections;
}

void CZQDatabaseConfigureView::BuildForm() {
    setObjectName(QStringLiteral("ZQDatabaseConfigView"));
    setWindowTitle(Tr("Connections"));
    resize(393, 419);
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(9, 9, 9, 9);
    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("m_groupBox"));
    auto* group = new QVBoxLayout(m_groupBox);
    m_labelZQDialogDesc =
        new QLabel(Tr("Use this dialog to add, edit, delete, or re-order Pelcor ALM connections."), m_groupBox);
    m_labelZQDialogDesc->setObjectName(QStringLiteral("m_labelZQDialogDesc"));
    m_labelZQDialogDesc->setWordWrap(true);
    group->addWidget(m_labelZQDialogDesc);
    auto* listRow = new QHBoxLayout();
    m_plistwidget = new QListWidget(m_groupBox);
    m_plistwidget->setObjectName(QStringLiteral("m_plistwidget"));
    listRow->addWidget(m_plistwidget);
    auto* order = new QVBoxLayout();
    m_pbuttonTop = Button(m_groupBox, "m_pbuttonTop", "&Top", false);
    m_pbuttonUp = Button(m_groupBox, "m_pbuttonUp", "Move &Up", false);
    m_pbuttonDown = Button(m_groupBox, "m_pbuttonDown", "Move Dow&n", false);
    m_pbuttonBottom = Button(m_groupBox, "m_pbuttonBottom", "&Bottom", false);
    for (QPushButton* button : {m_pbuttonTop, m_pbuttonUp, m_pbuttonDown, m_pbuttonBottom}) order->addWidget(button);
    order->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    listRow->addLayout(order);
    group->addLayout(listRow);
    auto* editRow = new QHBoxLayout();
    m_pbuttonAdd = Button(m_groupBox, "m_pbuttonAdd", "&Add...", true);
    m_pbuttonEdit = Button(m_groupBox, "m_pbuttonEdit", "&Edit...", true);
    m_pbuttonDelete = Button(m_groupBox, "m_pbuttonDelete", "&Delete", true);
    for (QPushButton* button : {m_pbuttonAdd, m_pbuttonEdit, m_pbuttonDelete}) editRow->addWidget(button);
    editRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    group->addLayout(editRow);
    outer->addWidget(m_groupBox);
    auto* closeRow = new QHBoxLayout();
    closeRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pbuttonClose = Button(this, "m_pbuttonClose", "&Close", true);
    closeRow->addWidget(m_pbuttonClose);
    outer->addLayout(closeRow);
    // Each call places its second widget right after its first, so the calls form one chain from
    // the list to Close. A new button has to be linked in between its two neighbours.
    QWidget::setTabOrder(m_plistwidget, m_pbuttonTop);
    QWidget::setTabOrder(m_pbuttonTop, m_pbuttonUp);
    QWidget::setTabOrder(m_pbuttonUp, m_pbuttonDown);
    QWidget::setTabOrder(m_pbuttonDown, m_pbuttonBottom);
    QWidget::setTabOrder(m_pbuttonBottom, m_pbuttonAdd);
    QWidget::setTabOrder(m_pbuttonAdd, m_pbuttonEdit);
    QWidget::setTabOrder(m_pbuttonEdit, m_pbuttonDelete);
    QWidget::setTabOrder(m_pbuttonDelete, m_pbuttonClose);
}

// Fills the list and picks the first row before the signals are connected, so no slot reacts to
// the setup. The closing call of slotSelectionChanged then sets the button states once, for the
// finished selection.
void CZQDatabaseConfigureView::Initialize() {
    setWindowTitle(Tr("Pelcor ALM Connections"));
    setWindowIcon(IconOf(g_ppixmapZQLogo));
    m_plistwidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PopulateList();
    if (m_plistwidget->count() > 0) {
        m_plistwidget->setCurrentRow(0);
        m_plistwidget->item(0)->setSelected(true);
    }
    m_pbuttonClose->setEnabled(true);
    m_pbuttonAdd->setIcon(IconOf(g_ppixmapAdd));
    m_pbuttonEdit->setIcon(IconOf(g_ppixmapEdit));
    m_pbuttonDelete->setIcon(IconOf(g_ppixmapDelete));
    // Without the edit right the same button opens the record read-only, so it is labelled as a
    // view. Text and icons are set before the widths are fixed below, because the minimum width
    // comes from the size hint.
    m_pbuttonEdit->setText(CanUserEdit() ? Tr("Ed&it...") : Tr("&View..."));
    for (QPushButton* button : {m_pbuttonAdd, m_pbuttonEdit, m_pbuttonDelete}) SetQtMinimumWidthToSizeHint(button, false);
    for (QPushButton* button : {m_pbuttonTop, m_pbuttonUp, m_pbuttonDown, m_pbuttonBottom, m_pbuttonAdd, m_pbuttonEdit,
                                m_pbuttonDelete, m_pbuttonClose})
        SetQtMacSizeFix(button);
    connect(m_plistwidget, &QListWidget::itemSelectionChanged, this, &CZQDatabaseConfigureView::slotSelectionChanged);
    // Activating a row passes that very row, while the Edit button connected below works on the
    // first selected one. The casts choose between the two slotEdit overloads, which a plain
    // member pointer would leave ambiguous.
    connect(m_plistwidget, &QListWidget::itemActivated, this,
            static_cast<void (CZQDatabaseConfigureView::*)(QListWidgetItem*)>(&CZQDatabaseConfigureView::slotEdit));
    connect(m_pbuttonTop, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotTop);
    connect(m_pbuttonUp, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotUp);
    connect(m_pbuttonDown, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotDown);
    connect(m_pbuttonBottom, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotBottom);
    connect(m_pbuttonAdd, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotAdd);
    connect(m_pbuttonEdit, &QPushButton::clicked, this,
            static_cast<void (CZQDatabaseConfigureView::*)()>(&CZQDatabaseConfigureView::slotEdit));
    connect(m_pbuttonDelete, &QPushButton::clicked, this, &CZQDatabaseConfigureView::slotDelete);
    connect(m_pbuttonClose, &QPushButton::clicked, this, &CZQDatabaseConfigureView::accept);
    m_pbuttonClose->setDefault(true);
    slotSelectionChanged();
}

// Answers false when the document, its cache or the security record is missing, so a client that
// cannot tell the user's rights offers the read-only form.
bool CZQDatabaseConfigureView::CanUserEdit() const {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(kEditIntegration);
}

// With no list loaded a name counts as unique. slotAdd asks while the new record is still outside
// m_connections, so it cannot collide with itself; for a record already in the list this would
// find that record.
bool CZQDatabaseConfigureView::IsConfigurationNameUnique(const CZQString& name) const {
    return m_connections == nullptr || m_connections->FindByName(name) == nullptr;
}

// Throws away the rows and records and fetches both anew, so item and record pointers taken before
// this call must not be used after it.
void CZQDatabaseConfigureView::PopulateList() {
    CVRChangeCursor wait(Qt::WaitCursor);
    m_plistwidget->clear();
    // The rows are already gone, so no item points at the freed records. The null matters when
    // there is no connection to fetch through: the loop below then ends at once, and the
    // destructor does not delete the old list a second time.
    delete m_connections;
    m_connections = nullptr;
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (comms) comms->FetchZQDatabaseConfigurationsData(m_connections);
    // Records are numbered from 1 and rows from 0. A missing record is skipped, so row i need not
    // hold record i + 1; the pointer stored in the row is the dependable link.
    for (uint32_t i = 1; m_connections && i <= m_connections->GetCount(); ++i) {
        CMOXZQDatabaseConfiguration* record = m_connections->GetZQDatabaseConfiguration(i);
        if (!record) continue;
        // Constructing the item with the list widget as parent also appends it, so the rows follow
        // the order of m_connections.
        auto* item = new QListWidgetItem(ToShownQString(record->GetConnectionName()), m_plistwidget);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
    }
}

// Gives the topmost selected row, whatever order the user clicked in, or null without a selection.
QListWidgetItem* CZQDatabaseConfigureView::FirstSelected() const {
    for (int i = 0; i < m_plistwidget->count(); ++i)
        if (m_plistwidget->item(i)->isSelected()) return m_plistwidget->item(i);
    return nullptr;
}

// Counting stops at 2, since the buttons need to know just none, one or several. Edit needs a
// single row but no right, because it also serves for viewing; Delete accepts several rows; a move
// needs the right, one row and room to move. With four rows and row 0 selected, Top and Up go off,
// while Down and Bottom stay on because last is 0 and not 3.
void CZQDatabaseConfigureView::slotSelectionChanged() {
    int selected = 0;
    // Stays -1 when nothing is selected; the comparisons below then do not count, because one is
    // false.
    int last = -1;
    for (int i = 0; i < m_plistwidget->count() && selected < 2; ++i) {
        if (!m_plistwidget->item(i)->isSelected()) continue;
        ++selected;
        last = i;
    }
    m_pbuttonEdit->setEnabled(selected == 1);
    const bool canEdit = CanUserEdit();
    const bool one = canEdit && selected == 1;
    m_pbuttonAdd->setEnabled(canEdit);
    m_pbuttonDelete->setEnabled(canEdit && selected > 0);
    m_pbuttonTop->setEnabled(one && last != 0);
    m_pbuttonUp->setEnabled(one && last != 0);
    m_pbuttonDown->setEnabled(one && last != m_plistwidget->count() - 1);
    m_pbuttonBottom->setEnabled(one && last != m_plistwidget->count() - 1);
}

// step is -1 for up and 1 for down; with toEnd it gives the direction alone. The change stays in
// memory until m_connections is saved.
void CZQDatabaseConfigureView::MoveSelected(int step, bool toEnd) {
    QListWidgetItem* item = FirstSelected();
    if (!item) return;
    const int from = m_plistwidget->row(item);
    const int count = m_plistwidget->count();
    // With five rows and the item at row 3, Top gives 0, Up gives 2, and Down and Bottom both give
    // 4. A target outside the list, or the row itself, ends the move before anything is touched.
    int to = toEnd ? (step < 0 ? 0 : count - 1) : from + step;
    if (to < 0 || to >= count || to == from) return;
    bool changed = false;
    if (!toEnd) {
        // The neighbours trade numbers, so gaps in the numbering survive: with rows numbered 4 and
        // 7, the moved row takes the other's number and the list still reads 4, 7. This has to
        // happen before the item is taken out, since item(to) counts the rows as they stand now.
        CMOXZQDatabaseConfiguration* moved = RecordOf(item);
        CMOXZQDatabaseConfiguration* other = RecordOf(m_plistwidget->item(to));
        if (moved && other) {
            const uint32_t number = moved->GetOrderNumber();
            changed = number != other->GetOrderNumber();
            moved->SetOrderNumber(other->GetOrderNumber());
            other->SetOrderNumber(number);
        }
    }
    // takeItem hands the item over and closes the gap, and insertItem gives it back to the list.
    // The target needs no correction: taking row 1 of four and inserting at 2 puts it behind the
    // former row 2.
    m_plistwidget->takeItem(from);
    m_plistwidget->insertItem(to, item);
    // A jump shifts the rows it passes, so numbers are dealt out again by position. With A, B and
    // C numbered 1, 2 and 5, moving C to the top gives C 1, A 2 and B 3. A row whose number
    // already fits is left alone and does not count as a change.
    if (toEnd) {
        for (int j = 0; j < count; ++j) {
            CMOXZQDatabaseConfiguration* record = RecordOf(m_plistwidget->item(j));
            const uint32_t order = static_cast<uint32_t>(j) + 1;
            if (!record || record->GetOrderNumber() == order) continue;
            record->SetOrderNumber(order);
            changed = true;
        }
    }
    // Taking the item out loses its selection. It is selected again, and alone, so the same button
    // can be pressed repeatedly to carry the row further.
    m_plistwidget->clearSelection();
    m_plistwidget->setCurrentItem(item);
    item->setSelected(true);
    if (changed) m_bReordered = true;
    slotSelectionChanged();
}

void CZQDatabaseConfigureView::slotTop() { MoveSelected(-1, true); }
void CZQDatabaseConfigureView::slotUp() { MoveSelected(-1, false); }
void CZQDatabaseConfigureView::slotDown() { MoveSelected(1, false); }
void CZQDatabaseConfigureView::slotBottom() { MoveSelected(1, true); }

// Expects a real failure: the callers sort out success and a cancelled request first.
void CZQDatabaseConfigureView::ShowSaveFailure(uint8_t status) {
    // One box per outage of the server: one already told shows no more.
    if (!CMOXServerOutage::Instance().ShouldTell(status)) return;
    // This reason stands for kCmdStatusRecordNotFound; other statuses have it replaced by their
    // default text.
    CZQString reason("adding new configurations failed");
    if (status != kCmdStatusRecordNotFound) MOXGetDefaultErrorTextForCmdStatus(status, reason);
    CZQString message("Unable to save one or more of the configurations: ");
    message += reason;
    // The cap covers the introduction too: a message of length 1100 loses its last 77.
    if (message.GetLength() > 1023) message = message.Left(1023);
    VRMessageBox(message, this, QMessageBox::Warning, g_ppixmapZQLogo, CZQString(kMOXProductName));
}

// Uses the same outage check as ShowSaveFailure, so a delete that fails during an outage already
// told stays silent.
void CZQDatabaseConfigureView::ShowDeleteFailure(const CMOXResult& result) {
    if (!CMOXServerOutage::Instance().ShouldTell(result.status)) return;
    VRMessageBox(result.TextOrDefault(), this, QMessageBox::Warning, g_ppixmapZQLogo, CZQString(kMOXProductName));
}

// Collects a new record, numbers it and saves it in a list of its own, so the request carries this
// one record and not the ones already shown.
void CZQDatabaseConfigureView::slotAdd() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXZQDatabaseConfigurationList local;
    auto record = std::make_unique<CMOXZQDatabaseConfiguration>();
    // The same record goes into each round, so after a duplicate name the dialog reopens with what
    // the user entered. A cancel leaves the slot, and the unique_ptr frees the record.
    for (;;) {
        CZQDatabaseConfigureAddEditDlg dialog(doc, CanUserEdit(), record.get(), m_connections, this, false);
        if (dialog.exec() != 1) return;
        if (IsConfigurationNameUnique(record->GetConnectionName())) break;
        VRMessageBox(CZQString("Unable to save Pelcor ALM Connection because the Connection name is not unique."), this,
                     QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
    }
    // Takes the next available number, or 1 when no list was loaded.
    record->SetOrderNumber(m_connections ? m_connections->GetNextAvailableOrderNum() : 1);
    // release() hands the record to local, so record is null from here on.
    local.AddZQDatabaseConfigurationToList(record.release());
    const uint8_t status = doc->Comms()->SaveZQDatabaseConfigurationsData(local);
    if (status == kCmdStatusOK) m_bSaved = true;
    else if (status != kCmdStatusCancelled) ShowSaveFailure(status);
    PopulateList();
    slotSelectionChanged();
}

void CZQDatabaseConfigureView::slotEdit() { slotEdit(FirstSelected()); }

// The dialog edits the record inside m_connections in place, so saving that list carries the
// change. The fetch afterwards runs on failure too and drops an edit the server did not take.
void CZQDatabaseConfigureView::slotEdit(QListWidgetItem* item) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXZQDatabaseConfiguration* record = RecordOf(item);
    if (!item || !doc || !doc->Comms() || !record) return;
    CZQDatabaseConfigureAddEditDlg dialog(doc, CanUserEdit(), record, m_connections, this, false);
    if (dialog.exec() != 1) return;
    if (!m_connections || m_connections->GetCount() == 0) return;
    const uint8_t status = doc->Comms()->SaveZQDatabaseConfigurationsData(*m_connections);
    if (status == kCmdStatusOK) m_bSaved = true;
    else if (status != kCmdStatusCancelled) ShowSaveFailure(status);
    PopulateList();
    slotSelectionChanged();
}

// Moves the selected records into a list of their own, asks the server to remove them and, if some
// are held back, asks the user before forcing. The closing fetch brings back the rows of
// connections that still exist on the server.
void CZQDatabaseConfigureView::slotDelete() {
    if (!m_connections) return;
    const int answer =
        VRAskBox(CZQString("Are you sure you want to delete the selected Pelcor ALM Integration connections?"), this,
                 QMessageBox::Information, "Yes", "No", nullptr, CZQString(kMOXProductName), 1, 1);
    // The answer is the index of the button: 0 is Yes, and anything else leaves the list
    // untouched.
    if (answer != 0) return;
    // Held by pointer so that the wait cursor can end early, before the confirmation dialog opens.
    auto wait = std::make_unique<CVRChangeCursor>(Qt::WaitCursor);
    m_plistwidget->setUpdatesEnabled(false);
    CMOXZQDatabaseConfigurationList doomed;
    // Runs from the bottom, because taking a row shifts those below it. With rows 1 and 2
    // selected, taking 2 first leaves 1 in place; counting upward, row 2 would slip to 1 and be
    // passed over.
    for (int i = m_plistwidget->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_plistwidget->item(i);
        if (!item->isSelected()) continue;
        CMOXZQDatabaseConfiguration* record = RecordOf(item);
        // The record changes lists without being freed, so the request below can still read it.
        if (m_connections->RemoveZQDatabaseConfiguration(record, false)) doomed.AddZQDatabaseConfigurationToList(record);
        // takeItem gives up ownership of the item, so it has to be deleted here.
        delete m_plistwidget->takeItem(i);
    }
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (doomed.GetCount() > 0 && comms) {
        // The first try goes without force: connections that repositories require come back in
        // kept.
        CMOXZQDatabaseConfigurationList kept;
        const CMOXResult removed =
            comms->ResultOf(comms->RemoveZQDatabaseConfigurationsData(doomed, kept, false, CZQString()));
        if (!removed.Ok()) {
            ShowDeleteFailure(removed);
        } else {
            m_bSaved = true;
            if (kept.GetCount() > 0) {
                CZQStringList names;
                // m_connections has already lost the selected records, so the names offered are
                // those of connections that remain. If every connection was selected there are
                // none to offer, and GetNewDefault gives an empty name.
                for (uint32_t i = 1; i <= m_connections->GetCount(); ++i)
                    if (const CMOXZQDatabaseConfiguration* c = m_connections->GetZQDatabaseConfiguration(i))
                        names.AddStringToList(c->GetConnectionName());
                CZQString message(
                    "The following configurations were not deleted because they are setup as required "
                    "configurations for one or more repositories:\n");
                for (uint32_t i = 1; i <= kept.GetCount(); ++i) {
                    message += "\n";
                    if (const CMOXZQDatabaseConfiguration* c = kept.GetZQDatabaseConfiguration(i))
                        message += c->GetConnectionName();
                }
                message += "\n\nDo you want to force their deletion and replace the default with the selected "
                           "configuration below?";
                wait.reset();
                CZQDatabaseDeleteConfirmation confirm(GetClientDoc(), this);
                confirm.Initialize(message, names);
                if (confirm.exec() == QDialog::Accepted) {
                    // The second try covers the held-back connections alone, with force on and the
                    // chosen replacement. Answering No skips it, and they reappear with the fetch
                    // below.
                    CMOXZQDatabaseConfigurationList result;
                    const CMOXResult forced = comms->ResultOf(
                        comms->RemoveZQDatabaseConfigurationsData(kept, result, true, confirm.GetNewDefault()));
                    if (!forced.Ok()) ShowDeleteFailure(forced);
                }
            }
        }
    }
    PopulateList();
    // Painting resumes after the refill, so the half-emptied list is not drawn.
    m_plistwidget->setUpdatesEnabled(true);
    slotSelectionChanged();
}

// Sends the list just when a move changed an order number. A failed save is told to the user, but
// the dialog closes with 1 all the same, so that result does not say whether the order was stored.
void CZQDatabaseConfigureView::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_bReordered && doc && doc->Comms() && m_connections && m_connections->GetCount() > 0) {
        CVRChangeCursor wait(Qt::WaitCursor);
        const uint8_t status = doc->Comms()->SaveZQDatabaseConfigurationsData(*m_connections);
        if (status != kCmdStatusOK && status != kCmdStatusCancelled) ShowSaveFailure(status);
    }
    done(1);
}

// ------------------------------------------------------------ delete confirmation

CZQDatabaseDeleteConfirmation::CZQDatabaseDeleteConfirmation(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_DatabaseDeleteConfirmationDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("DatabaseDeleteConfirmation"));
}

// Builds the whole form, so it has to run once, between construction and exec(); Qt does not
// accept a second layout on the same dialog.
void CZQDatabaseDeleteConfirmation::Initialize(const CZQString& message, const CZQStringList& names) {
    setWindowTitle(Tr("Confirm Configuration Delete"));
    setWindowIcon(IconOf(g_ppixmapZQLogo));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(ToShownQText(message, true), this);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("m_combo"));
    m_combo->setMinimumWidth(300);
    // The box shows a displayable form of the name, while CurrentRawName in GetNewDefault gets the
    // raw one back.
    for (uint32_t i = 1; i <= names.GetCount(); ++i)
        if (const CZQString* name = names.GetStringAt(i)) AddShownName(*m_combo, *name);
    // Preselects the first name, so Yes has a replacement even if the user leaves the box alone.
    if (m_combo->count() > 0) m_combo->setCurrentIndex(0);
    layout->addWidget(m_combo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonNo = new QPushButton(Tr("&No"), this);
    m_buttonNo->setObjectName(QStringLiteral("m_buttonNo"));
    m_buttonYes = new QPushButton(Tr("&Yes"), this);
    m_buttonYes->setObjectName(QStringLiteral("m_buttonYes"));
    row->addWidget(m_buttonNo);
    row->addWidget(m_buttonYes);
    layout->addLayout(row);
    connect(m_buttonYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonNo, &QPushButton::clicked, this, &QDialog::reject);
}

// Also empty when Initialize has not run, since there is no box yet.
CZQString CZQDatabaseDeleteConfirmation::GetNewDefault() const {
    // The chosen connection's own name, not the text that shows it.
    return m_combo ? CurrentRawName(*m_combo) : CZQString();
}
