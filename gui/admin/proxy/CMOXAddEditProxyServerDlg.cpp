/*
 * Builds and runs the form for one proxy server's settings, from laying out the widgets to writing
 * the entries into a record. The constructor lays out the widgets with their starting values, then
 * fills the lists, sets the validators, copies in an existing record if there is one, and connects
 * the signals last. While the form is open, the slots move user names between the two lists and
 * keep the dependent controls enabled or hidden to match. The record stays untouched until accept
 * has passed its checks; it is then overwritten field by field, or created first when a proxy is
 * being added. User names travel as their own bytes beside the text shown, so a name that displays
 * differently from its bytes is still stored unchanged.
 */
#include "gui/admin/proxy/CMOXAddEditProxyServerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXNinjaSplitter.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CMOXUserDetail.h"

namespace {

// Looks the text up when it is called, under this dialog's own context; Qt hands the source text
// back when no translation is installed.
QString Tr(const char* text) { return QCoreApplication::translate("AddEditProxyServer", text); }

// Kept untranslated and passed through Tr at each use. Init puts them in the combo box in this
// order, and the record's frequency is mapped by index (0 is every day, 1 every refresh), so the
// order of the entries matters as much as their wording.
const char* const kEveryDay = "Every day";
const char* const kEveryRefresh = "Every refresh";

// Returns the widget with its own type, so that a control can be created, named for screen readers
// and stored in its member in one expression.
template <typename T>
T* Named(T* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
    return widget;
}

// The widget must exist before its label, which is why the lists below are created first and then
// added to the layout after their labels.
QLabel* Buddy(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(Tr(text), parent);
    label->setBuddy(buddy);
    return label;
}

// Either kind of user counts, global or local, as long as it is active. The result decides who may
// stand in the list of available users.
bool IsActive(const CMOXUserDetail& user) { return user.IsUserGlobalAndActive() || user.IsUserLocalAndActive(); }

}  // namespace

// m_editing is fixed here from the record passed in and stays false for an added proxy even after
// accept has made its record. BuildForm has to run before Init, which uses the widgets without
// testing them for null.
CMOXAddEditProxyServerDlg::CMOXAddEditProxyServerDlg(QWidget* parent, CMOXClientDoc* doc,
                                                     const CMOXProxyServerItemList* proxies,
                                                     CMOXProxyServerItem* record)
    : CMOXDialog(doc, kMOXDialogType_AddEditProxyServerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_proxies(proxies),
      m_record(record),
      m_editing(record != nullptr) {
    BuildForm();
    Init();
}

// Deletes neither the record nor the proxy list, which belong to the caller; the widgets go with
// their Qt parents.
CMOXAddEditProxyServerDlg::~CMOXAddEditProxyServerDlg() = default;

void CMOXAddEditProxyServerDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size()};
}

// Creates the widgets and their starting values but connects no signals. The grid has four
// columns: labels or check boxes in the first, fields across the other three, and wide rows across
// all four.
void CMOXAddEditProxyServerDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("AddEditProxyServer"));
    resize(670, 608);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Add edit proxy server dialog"));
    setAccessibleDescription(Tr("Use this dialog to add or edit a proxy server"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Takes the next free row at each call through the captured counter, so the order of the calls
    // is the order on the form. Rows that don't fit this pattern advance the same counter
    // themselves with row++.
    auto line = [&](const char* label, QWidget* field) {
        grid->addWidget(Buddy(label, field, this), row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    m_editProxyName = Named(new QLineEdit(this), "proxy name", "proxy server name");
    line("Proxy name:", m_editProxyName);
    m_editPassword = Named(new QLineEdit(this), "password", "proxy server password");
    line("Password:", m_editPassword);
    m_editConfirm = Named(new QLineEdit(this), "confirm password", "confirm proxy server password");
    line("Confirm password:", m_editConfirm);
    m_editProxyAddress = Named(new QLineEdit(this), "proxy address", "proxy server address");
    line("Proxy address:", m_editProxyAddress);
    m_editProxyPort = Named(new QLineEdit(this), "proxy port", "proxy server port");
    line("Proxy port:", m_editProxyPort);
    m_spinRefresh = Named(new QDoubleSpinBox(this), "refresh interval", "refresh interval in hours");
    // The box keeps Qt's default of two decimals, enough for quarter hours. A record's value
    // outside 0.25 to 24 is shown at the nearer limit, and OK then stores that limit.
    m_spinRefresh->setRange(0.25, 24);
    m_spinRefresh->setSingleStep(0.25);
    m_spinRefresh->setValue(0.5);
    m_spinRefresh->setSuffix(Tr(" Hours"));
    line("Refresh interval:", m_spinRefresh);
    m_spinMinFileSize = Named(new QDoubleSpinBox(this), "minimum file size", "minimum file size for cache");
    m_spinMinFileSize->setDecimals(0);
    m_spinMinFileSize->setRange(1, 999);
    m_spinMinFileSize->setSingleStep(1);
    m_spinMinFileSize->setValue(10);
    m_spinMinFileSize->setSuffix(Tr(" Kb"));
    line("Minimum file size for cache:", m_spinMinFileSize);
    m_checkMaxCache = Named(new QCheckBox(Tr("Maximum cache disk space:"), this), "maximum cache disk space",
                            "limit the cache disk space");
    m_spinMaxCache = Named(new QDoubleSpinBox(this), "maximum cache disk space value", "maximum cache disk space");
    m_spinMaxCache->setDecimals(0);
    // The range has to come before the value: a spin box cuts a value to its current range, and
    // the default maximum of about 100 would not let 500 through.
    m_spinMaxCache->setRange(100, 5000000);
    m_spinMaxCache->setSingleStep(25);
    m_spinMaxCache->setValue(500);
    m_spinMaxCache->setSuffix(Tr(" Mb"));
    // The check box takes the place of the label, since the limit beside it applies only when the
    // box is ticked.
    grid->addWidget(m_checkMaxCache, row, 0);
    grid->addWidget(m_spinMaxCache, row++, 1, 1, 3);
    m_checkAgeLimit = Named(new QCheckBox(Tr("Age limit:"), this), "age limit", "limit the age of cached files");
    m_spinAgeLimit = Named(new QSpinBox(this), "age limit value", "age limit in days");
    m_spinAgeLimit->setRange(1, 365);
    m_spinAgeLimit->setValue(30);
    m_spinAgeLimit->setSuffix(Tr(" days"));
    grid->addWidget(m_checkAgeLimit, row, 0);
    grid->addWidget(m_spinAgeLimit, row++, 1, 1, 3);
    m_checkPreCache = Named(new QCheckBox(Tr("Auto pre-cache recently requested files"), this), "auto pre-cache",
                            "auto pre-cache recently requested files");
    grid->addWidget(m_checkPreCache, row++, 0, 1, 4);
    auto* preCacheRow = new QHBoxLayout();
    m_comboPreCache = Named(new QComboBox(this), "pre-cache frequency", "pre-cache frequency");
    m_labelAt = new QLabel(Tr("at"), this);
    m_timeeditPreCache = Named(new QTimeEdit(this), "pre-cache time", "pre-cache time of day");
    m_labelAt->setBuddy(m_timeeditPreCache);
    m_labelLocalTime = new QLabel(Tr("(local proxy time)"), this);
    preCacheRow->addSpacing(20);
    preCacheRow->addWidget(m_comboPreCache);
    preCacheRow->addWidget(m_labelAt);
    preCacheRow->addWidget(m_timeeditPreCache);
    preCacheRow->addWidget(m_labelLocalTime);
    preCacheRow->addStretch();
    grid->addLayout(preCacheRow, row++, 0, 1, 4);
    m_checkEncryptMaster =
        Named(new QCheckBox(Tr("Encrypt transactions between proxy server and master server"), this),
              "encrypt master", "encrypt transactions between proxy server and master server");
    grid->addWidget(m_checkEncryptMaster, row++, 0, 1, 4);
    m_checkEncryptClients = Named(new QCheckBox(Tr("Encrypt transactions between proxy server and clients"), this),
                                  "encrypt clients", "encrypt transactions between proxy server and clients");
    grid->addWidget(m_checkEncryptClients, row++, 0, 1, 4);
    m_checkCompressMaster =
        Named(new QCheckBox(Tr("Compress transactions between proxy server and master server"), this),
              "compress master", "compress transactions between proxy server and master server");
    grid->addWidget(m_checkCompressMaster, row++, 0, 1, 4);

    m_groupDefaultUsers = new QGroupBox(Tr("Default Proxy Server Users"), this);
    auto* groupLayout = new QVBoxLayout(m_groupDefaultUsers);
    m_splitterHorizontal = new CMOXNinjaSplitter(Qt::Horizontal, m_groupDefaultUsers);
    m_splitterHorizontal->setHandleWidth(5);
    m_splitterHorizontal->setChildrenCollapsible(false);
    // The three frames enter the splitter by being created as its children, so the order of
    // creation is the order from left to right. SplitPanes relies on it when it hands out the
    // sizes.
    auto* frame1 = new QFrame(m_splitterHorizontal);
    frame1->setObjectName(QStringLiteral("frame_1"));
    auto* left = new QVBoxLayout(frame1);
    left->setContentsMargins(0, 0, 0, 0);
    m_treeAvailableUsers = Named(new CMOXTreeWidget(frame1, false), "available users", "available users list");
    m_treeAvailableUsers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeAvailableUsers->setRootIsDecorated(false);
    m_treeAvailableUsers->setColumnCount(2);
    m_treeAvailableUsers->setSortingEnabled(true);
    m_treeAvailableUsers->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    left->addWidget(Buddy("Available users:", m_treeAvailableUsers, frame1));
    left->addWidget(m_treeAvailableUsers);
    m_frame2 = new QFrame(m_splitterHorizontal);
    m_frame2->setObjectName(QStringLiteral("frame_2"));
    auto* middle = new QVBoxLayout(m_frame2);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addStretch();
    m_buttonAddUsers = Named(new QPushButton(Tr("Add >>"), m_frame2), "add users push button", "add default users");
    m_buttonRemoveUsers =
        Named(new QPushButton(Tr("<< Remove"), m_frame2), "remove users push button", "remove default users");
    middle->addWidget(m_buttonAddUsers);
    middle->addWidget(m_buttonRemoveUsers);
    middle->addStretch();
    auto* frame3 = new QFrame(m_splitterHorizontal);
    frame3->setObjectName(QStringLiteral("frame_3"));
    auto* right = new QVBoxLayout(frame3);
    right->setContentsMargins(0, 0, 0, 0);
    m_listSelectedUsers = Named(new QListWidget(frame3), "selected users", "default users of this proxy server");
    m_listSelectedUsers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listSelectedUsers->setSortingEnabled(true);
    right->addWidget(Buddy("Selected users:", m_listSelectedUsers, frame3));
    right->addWidget(m_listSelectedUsers);
    groupLayout->addWidget(m_splitterHorizontal);
    grid->addWidget(m_groupDefaultUsers, row++, 0, 1, 4);
    // The counter has already moved past the group box, so row - 1 is the group's own row. Extra
    // height goes to the user lists and not to the single-line fields.
    grid->setRowStretch(row - 1, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_buttonOK = Named(new QPushButton(Tr("OK"), this), "ok push button", "save the proxy server");
    m_buttonCancel = Named(new QPushButton(Tr("Cancel"), this), "cancel push button", "cancel");
    m_buttonOK->setDefault(true);
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    grid->addLayout(buttons, row, 0, 1, 4);
}

// The order matters: entries and validators first, then the record's values, then the connections,
// and at the end the slots called by hand to bring the controls into line with whatever was
// loaded.
void CMOXAddEditProxyServerDlg::Init() {
    setWindowTitle(m_editing ? Tr("Edit Proxy Server") : Tr("Add Proxy Server"));
    if (g_ppixmapProxyMaintenance) setWindowIcon(*g_ppixmapProxyMaintenance);
    m_treeAvailableUsers->setHeaderLabels({Tr("User"), Tr("Default Proxy")});
    // Leaves out the users the record already names as defaults; PopulateControls puts those in
    // the other list. Both read the record, so together they place a user on one side or the
    // other.
    PopulateUserLists();
    m_comboPreCache->addItem(Tr(kEveryDay));
    m_comboPreCache->addItem(Tr(kEveryRefresh));
    m_comboPreCache->setCurrentIndex(0);
    // A fixed width keeps the splitter handles from resizing the button pane. This is a first
    // width; exec sets the final one.
    m_frame2->setFixedWidth(m_buttonRemoveUsers->sizeHint().width() + 40);
    m_buttonAddUsers->setText(Tr("  Add >>   "));
    SplitPanes();
    m_editProxyName->setValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 255));
    m_editProxyAddress->setValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 255));
    // Both fields get the same restriction, so whatever can be typed as a password can also be
    // typed to confirm it.
    for (QLineEdit* edit : {m_editPassword, m_editConfirm}) {
        auto* validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, 128);
        validator->SetCustomCharsToRestrict(CZQString(":"));
        edit->setValidator(validator);
        edit->setEchoMode(QLineEdit::Password);
    }
    // The upper limit is the largest value that fits the 16-bit port in the record, to which
    // accept casts the number.
    m_editProxyPort->setValidator(new CVRLineEditNumericRangeValidator(this, 0, 65535));
    if (m_editing) {
        PopulateControls();
    } else {
        // The transaction boxes start unticked, as the form leaves them.
        m_editProxyPort->setText(QStringLiteral("4901"));
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXAddEditProxyServerDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXAddEditProxyServerDlg::reject);
    // activated comes from a choice by the user and not from setCurrentIndex, so loading a record
    // doesn't trigger the slot. The overload is named because some Qt versions have a second
    // activated signal that takes a text.
    connect(m_comboPreCache, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXAddEditProxyServerDlg::slotPreCacheOptionChanged);
    connect(m_checkMaxCache, &QCheckBox::toggled, this, &CMOXAddEditProxyServerDlg::slotMaxCacheSpaceToggled);
    connect(m_checkAgeLimit, &QCheckBox::toggled, this, &CMOXAddEditProxyServerDlg::slotAgeLimitToggled);
    connect(m_checkPreCache, &QCheckBox::toggled, this, &CMOXAddEditProxyServerDlg::slotAutoPreCacheToggled);
    connect(m_buttonAddUsers, &QPushButton::clicked, this, &CMOXAddEditProxyServerDlg::slotAddDefaultProxyUsers);
    // Activating a row runs the same slot as the button and so moves the whole selection, not just
    // the row activated. The slot takes no arguments, and Qt drops those of the signal.
    connect(m_treeAvailableUsers, &QTreeWidget::itemActivated, this,
            &CMOXAddEditProxyServerDlg::slotAddDefaultProxyUsers);
    connect(m_buttonRemoveUsers, &QPushButton::clicked, this,
            &CMOXAddEditProxyServerDlg::slotRemoveDefaultProxyUsers);
    connect(m_listSelectedUsers, &QListWidget::itemActivated, this,
            &CMOXAddEditProxyServerDlg::slotRemoveDefaultProxyUsers);
    connect(m_treeAvailableUsers, &QTreeWidget::itemSelectionChanged, this,
            &CMOXAddEditProxyServerDlg::slotUpdateUserControls);
    connect(m_listSelectedUsers, &QListWidget::itemSelectionChanged, this,
            &CMOXAddEditProxyServerDlg::slotUpdateUserControls);
    // Needed even when nothing was loaded: toggled is emitted on a change only, so a box that
    // starts unticked would otherwise leave its spin box enabled.
    slotPreCacheOptionChanged();
    slotMaxCacheSpaceToggled(m_checkMaxCache->isChecked());
    slotAgeLimitToggled(m_checkAgeLimit->isChecked());
    slotAutoPreCacheToggled(m_checkPreCache->isChecked());
    slotUpdateUserControls();
}

// Gives the middle pane the add button's width and halves the rest. With a splitter hint of 400
// and a button of 80, each outer pane gets (400 - 80) / 2 = 160. A hint narrower than the button
// would give a negative size, which is raised to 0.
void CMOXAddEditProxyServerDlg::SplitPanes() {
    const int middle = m_buttonAddUsers->sizeHint().width();
    const int outer = std::max(0, (m_splitterHorizontal->sizeHint().width() - middle) / 2);
    m_splitterHorizontal->setSizes({outer, middle, outer});
}

// Replaces the wider pane set in Init (the remove button's hint plus 40) with the add button's
// hint, the same width SplitPanes then reserves for the middle.
int CMOXAddEditProxyServerDlg::exec() {
    m_frame2->setFixedWidth(m_buttonAddUsers->sizeHint().width());
    SplitPanes();
    return CMOXDialog::exec();
}

// Walks the proxies and their users, both counted from 1, and stops at the first match. An empty
// name, no proxy list or no match gives an empty string. It reads the list passed to the
// constructor, so names moved in the open dialog don't show here.
CZQString CMOXAddEditProxyServerDlg::GetDefaultProxyNameForUser(const CZQString& user) const {
    if (user.IsEmpty() || !m_proxies) return CZQString();
    for (uint32_t i = 1; i <= m_proxies->GetCount(); ++i) {
        const CMOXProxyServerItem* proxy = m_proxies->FetchProxyServerItemAt(i);
        if (!proxy) continue;
        for (uint32_t n = 1; n <= proxy->m_defaultUsers.GetCount(); ++n)
            if (proxy->m_defaultUsers.GetStringAt(n)->Compare(user) == 0) return proxy->m_proxyName;
    }
    return CZQString();
}

// Fills two things from one pass over the users: the rows of the available list, and
// m_activeUsers, which slotRemoveDefaultProxyUsers later asks whether a name may return to that
// list.
void CMOXAddEditProxyServerDlg::PopulateUserLists() {
    m_activeUsers.clear();
    // The rows show the names and keep their own bytes, which move between
    // the lists and go to the server.
    QList<QByteArray> defaults;
    // The test for a record is part of the loop condition, so adding a proxy simply leaves the
    // list of defaults empty.
    for (uint32_t n = 1; m_record && n <= m_record->m_defaultUsers.GetCount(); ++n)
        defaults << RawNameBytes(*m_record->m_defaultUsers.GetStringAt(n));
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const auto users = cache ? cache->GetUserSummaryList(this, false) : nullptr;
    // Without a user list, m_activeUsers stays empty, and a default user removed later then
    // disappears from the right list without turning up on the left.
    if (!users) return;
    for (const CMOXUserDetail* user : *users) {
        if (!user) continue;
        const QByteArray name = RawNameBytes(user->m_userName);
        const bool active = IsActive(*user);
        // Being the default of another proxy doesn't keep a user out; the second column shows that
        // proxy's name instead.
        if (active && !defaults.contains(name)) {
            auto* row = new CMOXTreeWidgetItem(m_treeAvailableUsers);
            SetShownName(row, 0, user->m_userName);
            row->setText(1, ToShownQString(GetDefaultProxyNameForUser(user->m_userName)));
        }
        // Recorded for inactive users and for current defaults too, not just for those given a
        // row: a default user has no row now but may need one after being removed.
        m_activeUsers.insert(name, active);
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeAvailableUsers, -1);
    m_treeAvailableUsers->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXAddEditProxyServerDlg::PopulateControls() {
    if (!m_record) return;
    SetShownField(m_editProxyName, m_record->m_proxyName);
    // The placeholder stands for the stored password, and accept compares against the same
    // constant to tell an untouched field from a typed one. The confirmation starts empty because
    // an untouched password needs none.
    m_editPassword->setText(ToQString(CZQString::kGenericPasswordStr));
    m_editConfirm->clear();
    SetShownField(m_editProxyAddress, m_record->m_address);
    m_editProxyPort->setText(QString::number(m_record->m_port));
    m_spinRefresh->setValue(m_record->m_refreshInterval);
    m_spinMinFileSize->setValue(m_record->m_minFileSizeForCache);
    // Zero in the record means no limit. It is shown as an unticked box with 500 ready beside it,
    // while a stored 2000 gives a ticked box and 2000. accept turns an unticked box back into
    // zero.
    const bool maxCache = m_record->m_maxCacheDiskSpace != 0;
    m_spinMaxCache->setValue(maxCache ? m_record->m_maxCacheDiskSpace : 500);
    m_checkMaxCache->setChecked(maxCache);
    const bool ageLimit = m_record->m_ageLimit != 0;
    // The cast drops a fraction and the box's range applies afterwards: a stored 45.5 shows as 45,
    // and 0.5 becomes 0 and is raised to 1. OK stores the number shown.
    m_spinAgeLimit->setValue(ageLimit ? static_cast<int>(m_record->m_ageLimit) : 30);
    m_checkAgeLimit->setChecked(ageLimit);
    m_checkPreCache->setChecked(m_record->m_autoPreCache != 0);
    // 1 selects "Every day" and any other value "Every refresh". accept writes back 1 or 0, so
    // another value doesn't survive an OK.
    m_comboPreCache->setCurrentIndex(m_record->m_preCacheFrequency == 1 ? 0 : 1);
    QDateTime time;
    // Takes the clock time in UTC with no shift to the client's time zone, because the field is
    // labelled as the proxy's local time: a stored 03:30 shows as 03:30 everywhere. If the
    // conversion fails, the field keeps the time it has.
    if (GetQDateTimeGMT(m_record->m_preCacheTime, time)) m_timeeditPreCache->setTime(time.toUTC().time());
    m_checkEncryptMaster->setChecked(m_record->m_encryptMaster != 0);
    m_checkEncryptClients->setChecked(m_record->m_encryptClients != 0);
    m_checkCompressMaster->setChecked(m_record->m_compressMaster != 0);
    m_listSelectedUsers->clear();
    for (uint32_t n = 1; n <= m_record->m_defaultUsers.GetCount(); ++n)
        SetShownName(new QListWidgetItem(m_listSelectedUsers), *m_record->m_defaultUsers.GetStringAt(n));
    m_listSelectedUsers->sortItems(Qt::AscendingOrder);
}

// Compares translated texts, so the entry and the constant must both go through Tr. This slot
// decides visibility by the frequency; slotAutoPreCacheToggled separately decides what is enabled.
void CMOXAddEditProxyServerDlg::slotPreCacheOptionChanged() {
    const bool daily = m_comboPreCache->currentText() == Tr(kEveryDay);
    m_labelAt->setVisible(daily);
    m_timeeditPreCache->setVisible(daily);
    m_labelLocalTime->setVisible(daily);
}

// Greys the field out but keeps its number, so ticking the box again brings the same limit back.
void CMOXAddEditProxyServerDlg::slotMaxCacheSpaceToggled(bool on) { m_spinMaxCache->setEnabled(on); }

void CMOXAddEditProxyServerDlg::slotAgeLimitToggled(bool on) { m_spinAgeLimit->setEnabled(on); }

// Frequency and time keep their values while disabled, and accept stores them even when
// pre-caching is off, so they are still there when it is switched on again.
void CMOXAddEditProxyServerDlg::slotAutoPreCacheToggled(bool on) {
    m_comboPreCache->setEnabled(on);
    m_timeeditPreCache->setEnabled(on);
}

// Moves the selected names from the left list to the right one. With nothing selected it changes
// neither list.
void CMOXAddEditProxyServerDlg::slotAddDefaultProxyUsers() {
    const QList<QTreeWidgetItem*> chosen = m_treeAvailableUsers->selectedItems();
    std::vector<CZQString> names;
    // The names are copied out first because the rows carry them and are about to be deleted.
    for (QTreeWidgetItem* row : chosen) names.push_back(RawNameOf(row, 0));
    // Deleting an item also takes it out of its tree. The loop runs over the list returned by
    // selectedItems, a copy that doesn't shrink as the rows go.
    qDeleteAll(chosen);
    for (const CZQString& name : names) SetShownName(new QListWidgetItem(m_listSelectedUsers), name);
    m_listSelectedUsers->sortItems(Qt::AscendingOrder);
    // Called directly so that the buttons match the new selection whether or not the deletions
    // emitted a selection signal.
    slotUpdateUserControls();
}

// Takes the selected names out of the right list and gives a row on the left to those that belong
// there. As in slotAddDefaultProxyUsers, the names are read before their entries are deleted.
void CMOXAddEditProxyServerDlg::slotRemoveDefaultProxyUsers() {
    const QList<QListWidgetItem*> chosen = m_listSelectedUsers->selectedItems();
    std::vector<CZQString> names;
    for (QListWidgetItem* entry : chosen) names.push_back(RawNameOf(entry));
    qDeleteAll(chosen);
    for (const CZQString& name : names) {
        // An inactive user, or one the user list didn't contain, counts as false and is dropped
        // from the form altogether. Such a name can be removed from a proxy here but not added
        // again.
        if (!m_activeUsers.value(RawNameBytes(name), false)) continue;
        auto* row = new CMOXTreeWidgetItem(m_treeAvailableUsers);
        SetShownName(row, 0, name);
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeAvailableUsers, -1);
    m_treeAvailableUsers->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateUserControls();
}

void CMOXAddEditProxyServerDlg::slotUpdateUserControls() {
    m_buttonAddUsers->setEnabled(!m_treeAvailableUsers->selectedItems().isEmpty());
    m_buttonRemoveUsers->setEnabled(!m_listSelectedUsers->selectedItems().isEmpty());
}

// Leaves the dialog open because accept returns after calling it without reaching QDialog::accept.
// Clearing the confirmation makes the user type it again together with the password.
bool CMOXAddEditProxyServerDlg::Refuse(const char* text, QWidget* focus, bool clearConfirm) {
    VRMessageBox(CZQString(text), this, QMessageBox::Warning, nullptr, CZQString(kMOXProductName));
    if (clearConfirm) m_editConfirm->clear();
    if (focus) focus->setFocus();
    return false;
}

// Checks run in order and stop at the first refusal, and nothing is written to the record before
// they have all passed. A refused entry, or a cancel after one, therefore leaves the record as it
// was.
void CMOXAddEditProxyServerDlg::accept() {
    // Left as they showed, the name and address are the record's own bytes.
    const CZQString rawName = ShownFieldValue(m_editProxyName);
    const QString name = m_editProxyName->text();
    const QString password = m_editPassword->text();
    const QString confirm = m_editConfirm->text();
    const QString placeholder = ToQString(CZQString::kGenericPasswordStr);
    if (name.isEmpty()) {
        Refuse("Proxy server name cannot be empty.", m_editProxyName, false);
        return;
    }
    // Names are compared by their own bytes, not by the text shown. Without a proxy list there is
    // nothing to compare and the check is passed over.
    for (uint32_t i = 1; m_proxies && i <= m_proxies->GetCount(); ++i) {
        const CMOXProxyServerItem* proxy = m_proxies->FetchProxyServerItemAt(i);
        if (!proxy || !(proxy->m_proxyName == rawName)) continue;
        // The list may hold the record being edited, which would otherwise clash with its own
        // unchanged name. It is recognized by its database ID; when a proxy is added, no match is
        // excused.
        if (m_editing && m_record && proxy->GetDBRecordID() == m_record->GetDBRecordID()) continue;
        Refuse("Duplicate proxy server name found, proxy server names must be unique.", m_editProxyName, false);
        return;
    }
    if (m_editProxyAddress->text().isEmpty()) {
        Refuse("Proxy server address cannot be empty.", m_editProxyAddress, false);
        return;
    }
    if (password.isEmpty()) {
        Refuse("The proxy server password cannot be blank. Please enter a proxy server password.", m_editPassword,
               true);
        return;
    }
    // An untouched placeholder needs no confirmation. For a typed "abc", an empty confirmation
    // keeps the password and moves the focus to the confirmation field, while "abd" clears the
    // confirmation and returns the focus to the password.
    if (password != placeholder && password != confirm) {
        if (!confirm.isEmpty()) {
            Refuse("Password confirmation has failed. Please enter a proxy server password.", m_editPassword, true);
        } else {
            Refuse("Password confirmation has failed. Please confirm the proxy server password.", m_editConfirm,
                   false);
        }
        return;
    }
    // Has to come before the writes below, since it compares the entries with the old name and
    // password still in the record. It is a notice and not a refusal: saving goes on afterwards.
    // Typing the old password again doesn't raise it.
    if (m_editing && m_record &&
        (!(rawName == m_record->m_proxyName) ||
         (password != placeholder && password != ToQString(m_record->m_password))))
        VRMessageBox(CZQString("You must stop and restart the Tavrin MOX Proxy Server for the changes to take "
                               "effect.\n\nThe proxy server name or password must be changed using the Tavrin MOX "
                               "Registry Utility before restarting the proxy server."),
                     this, QMessageBox::Warning, nullptr, CZQString(kMOXProductName));
    // Made this late so that a cancelled or refused add leaves GetRecord returning null.
    if (!m_record) m_record = new CMOXProxyServerItem();
    m_record->m_proxyName = rawName;
    // Keeps the placeholder itself from being stored over the real password.
    if (password != placeholder) m_record->m_password = CZQStringFromQString(password);
    m_record->m_address = ShownFieldValue(m_editProxyAddress);
    QString port = m_editProxyPort->text();
    // The field may hold a number grouped in the user's locale: "4,901" with a comma as separator
    // becomes 4901 before it is converted.
    port.remove(QLocale().groupSeparator());
    m_record->m_port = static_cast<uint16_t>(CZQStringFromQString(port).AtoUL());
    m_record->m_refreshInterval = static_cast<float>(m_spinRefresh->value());
    m_record->m_minFileSizeForCache = m_spinMinFileSize->value();
    m_record->m_maxCacheDiskSpace = m_checkMaxCache->isChecked() ? m_spinMaxCache->value() : 0.0;
    m_record->m_ageLimit = m_checkAgeLimit->isChecked() ? static_cast<float>(m_spinAgeLimit->value()) : 0.0f;
    m_record->m_autoPreCache = m_checkPreCache->isChecked() ? 1 : 0;
    m_record->m_preCacheFrequency = m_comboPreCache->currentIndex() == 0 ? 1 : 0;
    // Today's date merely completes the value, as PopulateControls reads back the time alone.
    // Marking it as UTC stores the clock time as typed, the counterpart of the reading there.
    SetFromGMTQDateTime(m_record->m_preCacheTime,
                        QDateTime(QDate::currentDate(), m_timeeditPreCache->time(), Qt::UTC), false);
    m_record->m_encryptMaster = m_checkEncryptMaster->isChecked() ? 1 : 0;
    m_record->m_encryptClients = m_checkEncryptClients->isChecked() ? 1 : 0;
    m_record->m_compressMaster = m_checkCompressMaster->isChecked() ? 1 : 0;
    // The right list holds the complete set, not the changes, so the old names are cleared first;
    // otherwise the ones kept would be stored twice.
    m_record->m_defaultUsers.EmptyListAndDeleteContents();
    for (int i = 0; i < m_listSelectedUsers->count(); ++i)
        m_record->m_defaultUsers.AddStringToList(RawNameOf(m_listSelectedUsers->item(i)));
    // The class is named because a plain accept() would call this method again. This closes the
    // dialog with the accepted result.
    QDialog::accept();
}
