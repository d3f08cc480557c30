/*
 * Lets the user tick several values of a field and turns that choice into a rule and back. A
 * caller fills the list with one of the fillers, loads a rule, runs the dialog and on OK has the
 * choice written out. Radio buttons choose between the current user, everything and the ticked
 * rows; their slots keep ticks, enabled rows and modifier wording in step. The ticks are the state
 * they share: loading a rule sets them and the rule writers read names, ids or bits from them. A
 * derived dialog offers code review statuses and swaps its rows when its type box changes.
 */
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"

namespace {

// Texts are looked up under the context "CustomFieldMatch", not under the class name as Qt's tr()
// would do, so a new text has to be listed in that context to be translated.
QString Tr(const char* text) { return QCoreApplication::translate("CustomFieldMatch", text); }

// Index of "is not set" in the modifier box, after the positive entry at 0 and the negative one at
// 1. The box has this entry only when the dialog was made with offerNotSet.
constexpr int kNotSetIndex = 2;
// Record ids are unsigned, so they are cast before being compared with this: id 4294967291 becomes
// -5.
constexpr int32_t kSpecialUser = -5;
// The sum of the five bits in AddLocalFileStatusTypesToSelectionList, 1 + 2 + 4 + 8 + 16. A
// further status row needs this raised as well, or "All" would leave its bit out.
constexpr uint32_t kAllStatuses = 31;

// A chosen row is a ticked one. Rows can also be highlighted, several at a time, but the rule
// writers do not look at that.
bool Ticked(const QListWidgetItem& item) { return item.checkState() == Qt::Checked; }
// The text colour is the row's only mark of being grayed, so this test has to use the same colour
// as AddToSelectionList.
bool Grayed(const QListWidgetItem& item) { return item.foreground().color() == QColor(Qt::gray); }

}  // namespace

// The wording flags rank usersMode, offerNotSet, statusesWording: with the last two both set the
// buttons say "items". The list starts empty, and a filler has to run before a rule is loaded,
// because loading ticks the rows that are there.
CMOXCustomFieldMultiListMatchDlg::CMOXCustomFieldMultiListMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                   const QString& title, const QPixmap* icon,
                                                                   bool firstFlag, bool usersMode, bool offerNotSet,
                                                                   bool statusesWording)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldMultiListMatchDlg),
      m_usersMode(usersMode),
      m_offerNotSet(offerNotSet) {
    m_comboSecondaryType = new QComboBox(this);
    m_comboSecondaryType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_comboSecondaryType->hide();
    m_labelSecondary = new QLabel(this);
    m_labelSecondary->hide();
    m_comboModifier = new QComboBox(this);
    m_comboModifier->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PopulateQtComboBoxFromCharStringList(m_comboModifier,
                                         offerNotSet ? gslistComboIsIsNotInListIsNotSet : gslistComboIsIsNotInList);
    m_groupChoice = new QGroupBox(this);
    m_radioCurrentUser = new QRadioButton(Tr("&Current user"), m_groupChoice);
    m_radioCurrentUser->setVisible(usersMode);
    m_radioAll = new QRadioButton(m_groupChoice);
    m_radioSelected = new QRadioButton(m_groupChoice);
    // Comes before the slots are connected, so none of them runs. Rows added later are enabled
    // from the start, which is what this choice needs.
    m_radioSelected->setChecked(true);
    m_listValues = new QListWidget(m_groupChoice);
    m_listValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_buttonSelectAll = new QPushButton(Tr("Select &All"), m_groupChoice);
    m_buttonSelectNone = new QPushButton(Tr("Select &None"), m_groupChoice);
    for (QPushButton* button : {m_buttonSelectAll, m_buttonSelectNone}) {
        button->setMinimumSize(80, 25);
        button->setFocusPolicy(Qt::StrongFocus);
        SetQtMacSizeFix(button);
    }
    // Stays hidden and without text until SetCheckboxTextToShowGrayedItems is called;
    // slotShowGrayedItemsToggled takes the empty text to mean that the box is not in use.
    m_checkShowGrayed = new QCheckBox(m_groupChoice);
    m_checkShowGrayed->hide();
    if (usersMode)
        SetRadioTexts("All &users", "&Selected users");
    else if (offerNotSet)
        SetRadioTexts("All &items", "&Selected items");
    else if (statusesWording)
        SetRadioTexts("All s&tatuses", "&Selected statuses");
    else
        SetRadioTexts("All s&tates", "&Selected states");

    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* top = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboSecondaryType, m_labelSecondary,
                                                      m_comboModifier})
        top->addWidget(w);
    top->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(top);
    auto* column = new QVBoxLayout(m_groupChoice);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioCurrentUser, m_radioAll, m_radioSelected, m_listValues})
        column->addWidget(w);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_buttonSelectAll);
    buttons->addWidget(m_buttonSelectNone);
    buttons->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(buttons);
    column->addWidget(m_checkShowGrayed);
    outer->addWidget(m_groupChoice);
    outer->addLayout(m_layoutButtons);

    // One click gives two signals, off for the old button and on for the new one. The three slots
    // return on the off signal, so the work is done once, for the new choice.
    connect(m_radioCurrentUser, &QRadioButton::toggled, this, &CMOXCustomFieldMultiListMatchDlg::slotCurrentUserToggled);
    connect(m_radioAll, &QRadioButton::toggled, this, &CMOXCustomFieldMultiListMatchDlg::slotAllItemsToggled);
    connect(m_radioSelected, &QRadioButton::toggled, this, &CMOXCustomFieldMultiListMatchDlg::slotSelectedItemsToggled);
    connect(m_buttonSelectAll, &QPushButton::clicked, this, &CMOXCustomFieldMultiListMatchDlg::slotSelectAll);
    connect(m_buttonSelectNone, &QPushButton::clicked, this, &CMOXCustomFieldMultiListMatchDlg::slotSelectNone);
    // Without "is not set" a change of modifier affects no row, and the box is simply read on OK.
    if (offerNotSet)
        connect(m_comboModifier, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCustomFieldMultiListMatchDlg::slotComboIsIsNotChanged);
}

CMOXCustomFieldMultiListMatchDlg::~CMOXCustomFieldMultiListMatchDlg() = default;

void CMOXCustomFieldMultiListMatchDlg::SetRadioTexts(const char* all, const char* selected) {
    m_radioAll->setText(Tr(all));
    m_radioSelected->setText(Tr(selected));
}

// ---------------------------------------------------------------- fillers

void CMOXCustomFieldMultiListMatchDlg::AddToSelectionList(const QString& text, int data, bool grayed) {
    // Passing the list appends the row and makes the list its owner. AddNameToSelectionList and
    // KeepUnlistedUsers rely on the new row being the last.
    auto* item = new QListWidgetItem(text, m_listValues);
    item->setData(Qt::UserRole, data);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Qt draws a tick box only once a check state is set; the checkable flag alone shows none.
    item->setCheckState(Qt::Unchecked);
    if (grayed) item->setForeground(QColor(Qt::gray));
}

void CMOXCustomFieldMultiListMatchDlg::AddNameToSelectionList(const CZQString& name, int data, bool grayed) {
    AddToSelectionList(ToShownQString(name), data, grayed);
    // The raw name travels with the row, since the label is what ToShownQString makes of it and
    // need not equal the name.
    m_listValues->item(m_listValues->count() - 1)->setData(kShownNameRawRole, RawNameBytes(name));
}

// Gives the name to compare with or write into a rule: the raw name if the row carries one,
// otherwise the label, as for rows added by AddToSelectionList directly.
CZQString CMOXCustomFieldMultiListMatchDlg::ValueOf(const QListWidgetItem& item) {
    if (item.data(kShownNameRawRole).isValid()) return RawNameOf(&item);
    return CZQStringFromQString(item.text());
}

// Puts the special user first, if asked for, and then the others in the cache's order. A dialog
// not built for users also gets the current-user button and the user wording. Without a document
// or cache nothing changes.
void CMOXCustomFieldMultiListMatchDlg::AddUserListToSelectionList(bool withSpecialUser) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return;
    if (!m_usersMode) {
        m_radioCurrentUser->show();
        SetRadioTexts("All &users", "&Selected users");
    }
    CMOXClientCacheManager& cache = *doc->ClientCache();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = cache.GetUserSummaryList(nullptr, withSpecialUser);
    // Holds users by reference, so the call after a refresh searches the new list and not the old
    // one.
    auto special = [&users]() -> const CMOXUserDetail* {
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow())
            if (user && static_cast<int32_t>(user->GetDBRecordID()) == kSpecialUser) return user;
        return nullptr;
    };
    // A cached list without the special user is refreshed once; if the new list lacks that user
    // too, the row is left out.
    if (withSpecialUser && !special()) users = cache.RefreshUserSummaryList(nullptr, withSpecialUser);
    if (!users) return;
    if (withSpecialUser)
        if (const CMOXUserDetail* user = special()) AddNameToSelectionList(user->m_userName, kSpecialUser);
    for (const CMOXUserDetail* user : *users) {
        // The special user already has a row if one was wanted, so it is passed over here in
        // either case.
        if (!user || static_cast<int32_t>(user->GetDBRecordID()) == kSpecialUser || user->IsMarkedForDeletion())
            continue;
        const int id = static_cast<int>(user->GetDBRecordID());
        AddNameToSelectionList(user->m_userName, id);
        // Read by RemoveInactiveUsers, where an id without an entry counts as inactive.
        m_activeUsers.insert(id, user->m_active);
    }
}

void CMOXCustomFieldMultiListMatchDlg::AddCustomFieldListItemsToSelectionList(uint32_t fieldId) {
    // Emptied before the lookups, so an unknown field, or one that is not a list field, leaves no
    // rows of an earlier field behind.
    m_listValues->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return;
    std::shared_ptr<CMOXCustomFieldList> fields = doc->ClientCache()->GetCustomFieldDefinitions(nullptr);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(fieldId) : nullptr;
    if (!field || field->GetType() != kMOXCustomFieldTypeList) return;
    // The cast depends on the type check just above.
    const auto& list = static_cast<const CMOXCustomListField&>(*field);
    // These lists count from 1 up to and including GetCount(). The rows get 0 as data because a
    // list rule finds its items by name.
    for (uint32_t i = 1; i <= list.m_items.GetCount(); ++i)
        if (const CZQString* item = list.m_items.GetStringAt(i)) AddNameToSelectionList(*item, 0);
}

void CMOXCustomFieldMultiListMatchDlg::AddLocalFileStatusTypesToSelectionList() {
    // Rows are in display order, not bit order. Each has a bit of its own so that ticks can be
    // combined: "current" and "modified" give 1 | 4 = 5.
    const struct {
        const char* text;
        int bit;
    } rows[] = {{"current", 1}, {"modified", 4}, {"old", 8}, {"missing", 2}, {"unknown", 16}};
    for (const auto& row : rows) AddToSelectionList(Tr(row.text), row.bit);
}

void CMOXCustomFieldMultiListMatchDlg::AddFileTypesToSelectionList() {
    SetRadioTexts("All &types", "&Selected types");
    // The numbers are enumMOXFileType values in display order; each is also the row's data, so it
    // must stay the real enum value.
    for (int type : {2, 9, 8, 3, 4, 5, 11, 10, 6, 7})
        AddToSelectionList(GetDescriptionForFileTypeAsQString(static_cast<enumMOXFileType>(type), false), type);
}

void CMOXCustomFieldMultiListMatchDlg::AddSecurityGroupNamesToSelectionList() {
    SetRadioTexts("All security &groups", "&Selected security groups");
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->ClientCache()) {
        // The pointer takes the list over and frees it at the end of the block. It is sorted
        // before the loop because rows are appended in the list's order.
        std::unique_ptr<CMOXSecurityGroupList> groups(
            doc->ClientCache()->GetSecurityGroupSummaryListCopyForEdit(nullptr));
        if (groups) {
            groups->Sort();
            for (uint32_t i = 1; i <= groups->GetCount(); ++i)
                if (const CMOXSecurityGroup* group = groups->FetchMOXSecurityGroupAt(i))
                    AddNameToSelectionList(group->m_name, static_cast<int>(group->GetDBRecordID()));
        }
    }
    // Has to follow the filling: the toggle ticks the rows present at that moment, and a row added
    // afterwards would start unticked.
    m_radioAll->setChecked(true);
}

void CMOXCustomFieldMultiListMatchDlg::SetCheckboxTextToShowGrayedItems(const QString& text, bool checked) {
    m_checkShowGrayed->setText(text);
    m_checkShowGrayed->setChecked(checked);
    m_checkShowGrayed->show();
    // The unique connection lets a caller set the text again without the slot running twice per
    // click.
    connect(m_checkShowGrayed, &QCheckBox::clicked, this, &CMOXCustomFieldMultiListMatchDlg::slotShowGrayedItemsToggled,
            Qt::UniqueConnection);
    // setChecked sends no clicked signal, so the first state is applied by hand. The text must be
    // set by now, and grayed rows added later are not hidden until the slot runs again.
    slotShowGrayedItemsToggled();
}

void CMOXCustomFieldMultiListMatchDlg::ShowSecondaryTypeSelection(const QStringList& entries, const QString& label) {
    if (entries.isEmpty()) return;
    m_comboSecondaryType->clear();
    m_comboSecondaryType->addItems(entries);
    m_comboSecondaryType->setCurrentIndex(0);
    m_comboSecondaryType->show();
    m_labelSecondary->setText(label);
    m_labelSecondary->setVisible(!label.isEmpty());
}

// Counts from 0 and is -1 while the box has no entries.
int CMOXCustomFieldMultiListMatchDlg::GetSecondarySelectionIndex() const { return m_comboSecondaryType->currentIndex(); }

void CMOXCustomFieldMultiListMatchDlg::RemoveInactiveUsers() {
    // Rows are hidden, not deleted, and ticked ones stay in view. Load the rule first: otherwise
    // an inactive user whom the rule ticks afterwards would be chosen but out of sight.
    for (int i = m_listValues->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_listValues->item(i);
        if (Ticked(*item)) continue;
        if (!m_activeUsers.value(item->data(Qt::UserRole).toInt(), false)) item->setHidden(true);
    }
}

// Follows the order of the rows and includes ticked rows that are hidden.
QList<int> CMOXCustomFieldMultiListMatchDlg::GetSelectedListData() const {
    QList<int> data;
    for (int i = 0; i < m_listValues->count(); ++i)
        if (Ticked(*m_listValues->item(i))) data << m_listValues->item(i)->data(Qt::UserRole).toInt();
    return data;
}

// ---------------------------------------------------------------- choices

void CMOXCustomFieldMultiListMatchDlg::RefillModifier(bool inList) {
    // The choice survives the change of wording by its index: "is not in list" at 1 becomes "is
    // not" at 1. An empty box reports -1, which is raised to 0.
    const int index = std::max(0, m_comboModifier->currentIndex());
    // Index changes during the refill would otherwise reach slotComboIsIsNotChanged, which can
    // untick rows and switch the group on or off.
    const QSignalBlocker blocker(m_comboModifier);
    if (inList)
        PopulateQtComboBoxFromCharStringList(m_comboModifier, m_offerNotSet ? gslistComboIsIsNotInListIsNotSet
                                                                            : gslistComboIsIsNotInList);
    else
        PopulateQtComboBoxFromCharStringList(m_comboModifier,
                                             m_offerNotSet ? gslistComboIsIsNotIsNotSet : gslistComboIsIsNot);
    m_comboModifier->setCurrentIndex(std::min(index, m_comboModifier->count() - 1));
}

void CMOXCustomFieldMultiListMatchDlg::EnableSelectionList(bool enable) {
    // With "is not set" chosen no value may stay ticked behind a disabled list.
    if (!enable && m_comboModifier->currentIndex() == kNotSetIndex && m_offerNotSet)
        for (int i = 0; i < m_listValues->count(); ++i) m_listValues->item(i)->setCheckState(Qt::Unchecked);
    // The rows are disabled one by one instead of the whole list, so the user can still scroll it.
    // Code can go on changing their ticks.
    for (int i = 0; i < m_listValues->count(); ++i)
        m_listValues->item(i)->setFlags(enable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                               : Qt::ItemIsUserCheckable);
    m_buttonSelectAll->setEnabled(enable);
    m_buttonSelectNone->setEnabled(enable);
    m_checkShowGrayed->setEnabled(enable);
}

void CMOXCustomFieldMultiListMatchDlg::slotCurrentUserToggled(bool on) {
    if (!on) return;
    EnableSelectionList(false);
    // A single user is no list, so the modifier reads "is" and "is not" here; the other two
    // buttons bring back the "in list" wording.
    RefillModifier(false);
    slotMirrorSelectionToList();
}

void CMOXCustomFieldMultiListMatchDlg::slotAllItemsToggled(bool on) {
    if (!on) return;
    EnableSelectionList(false);
    RefillModifier(true);
    slotMirrorSelectionToList();
}

void CMOXCustomFieldMultiListMatchDlg::slotSelectedItemsToggled(bool on) {
    // Does not touch the ticks: those made by the previous button remain as a start, so after
    // "All" the user can untick the few that are not wanted.
    if (!on) return;
    EnableSelectionList(true);
    RefillModifier(true);
}

// Makes the ticks show what the radio button means. This matters beyond display, because the list
// and user rule writers store the ticked names even when "All" or "Current user" is chosen.
void CMOXCustomFieldMultiListMatchDlg::slotMirrorSelectionToList() {
    if (m_radioCurrentUser->isChecked()) {
        CMOXClientDoc* doc = GetClientDoc();
        const CZQString me = doc && doc->Comms() ? doc->Comms()->GetUserName() : CZQString();
        for (int i = 0; i < m_listValues->count(); ++i) {
            QListWidgetItem* item = m_listValues->item(i);
            // An unknown user name is empty and ticks no row, not even one with an empty name.
            item->setCheckState(!me.IsEmpty() && ValueOf(*item).Compare(me, true) == 0 ? Qt::Checked
                                                                                       : Qt::Unchecked);
        }
    } else if (m_radioAll->isChecked()) {
        for (int i = 0; i < m_listValues->count(); ++i) {
            // Rows hidden as grayed or inactive come back into view, since they are about to be
            // ticked.
            m_listValues->item(i)->setHidden(false);
            m_listValues->item(i)->setCheckState(Qt::Checked);
        }
    }
}

void CMOXCustomFieldMultiListMatchDlg::slotComboIsIsNotChanged(int index) {
    // Qt reports -1 when a box loses its entries, which is not a choice.
    if (index < 0) return;
    if (index == kNotSetIndex) {
        for (int i = 0; i < m_listValues->count(); ++i) m_listValues->item(i)->setCheckState(Qt::Unchecked);
        m_groupChoice->setEnabled(false);
        return;
    }
    m_groupChoice->setEnabled(true);
    // Enabling the group alone is not enough: the rows have their own flags and may be ticked by
    // hand only under the "Selected" button.
    EnableSelectionList(m_radioSelected->isChecked());
}

void CMOXCustomFieldMultiListMatchDlg::slotSelectAll() {
    for (int i = 0; i < m_listValues->count(); ++i) {
        QListWidgetItem* item = m_listValues->item(i);
        // A hidden row is unticked, so that the rule does not take in a value the user cannot see.
        item->setCheckState(item->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
}

void CMOXCustomFieldMultiListMatchDlg::slotSelectNone() {
    for (int i = 0; i < m_listValues->count(); ++i) m_listValues->item(i)->setCheckState(Qt::Unchecked);
    // Grayed rows that were in view only because they were ticked can now be hidden.
    slotShowGrayedItemsToggled();
}

void CMOXCustomFieldMultiListMatchDlg::slotShowGrayedItemsToggled() {
    if (m_checkShowGrayed->text().isEmpty()) return;
    const bool shown = m_checkShowGrayed->isChecked();
    for (int i = 0; i < m_listValues->count(); ++i) {
        QListWidgetItem* item = m_listValues->item(i);
        // Ticked grayed rows are left as they are, so a value the rule uses does not vanish. With
        // the box off and one of three grayed rows ticked, the other two are hidden.
        if (!Ticked(*item) && Grayed(*item)) item->setHidden(!shown);
    }
}

void CMOXCustomFieldMultiListMatchDlg::accept() {
    // Index 1 is "is not in list"; together with all users it would exclude everyone. Returning
    // without accepting keeps the dialog open for another choice.
    if (m_usersMode && m_eventUserRestriction && m_comboModifier->currentIndex() == 1 && m_radioAll->isChecked()) {
        VRMessageBox(CZQString("No events can pass the selected user restriction, \"[is not in list] [<all users>]\"\n"
                               "Please modify the user selection so at least one user is included."),
                     this, QMessageBox::Warning);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- rules

void CMOXCustomFieldMultiListMatchDlg::SetModifierFromRule(int16_t modifier, bool notSetKept) {
    // Values other than 0 count as negative, so 2 gives entry 1 unless the caller passes
    // notSetKept, which gives entry 2.
    int index = modifier != 0 ? 1 : 0;
    if (notSetKept && modifier == 2) index = 2;
    // If the dialog does not offer the third entry, the box keeps its present one.
    if (index < m_comboModifier->count()) m_comboModifier->setCurrentIndex(index);
}

// Sets each row one way or the other, so ticks from an earlier rule or button do not linger.
void CMOXCustomFieldMultiListMatchDlg::TickOnly(const std::function<bool(const QListWidgetItem&)>& ticked) {
    for (int i = 0; i < m_listValues->count(); ++i) {
        QListWidgetItem* item = m_listValues->item(i);
        item->setCheckState(ticked(*item) ? Qt::Checked : Qt::Unchecked);
    }
}

void CMOXCustomFieldMultiListMatchDlg::SetDataFromRule(const CMOXListFieldRule& rule) {
    // The modifier goes first because its slot may untick rows; the ticks made further down would
    // be lost the other way round.
    SetModifierFromRule(rule.m_modifier, true);
    if (rule.m_allItems) {
        // Nothing is ticked here: the toggle leads through slotAllItemsToggled, which ticks the
        // rows already in the list.
        m_radioAll->setChecked(true);
        return;
    }
    m_radioSelected->setChecked(true);
    TickOnly([&rule](const QListWidgetItem& item) { return rule.m_items.IsStringInList(ValueOf(item), false); });
}

void CMOXCustomFieldMultiListMatchDlg::GetDataIntoRule(CMOXListFieldRule& rule, CMOXRule::RuleTypeCategory category,
                                                       uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule.m_allItems = m_radioAll->isChecked() ? 1 : 0;
    // The rule passed in may hold an earlier choice, so it is emptied before the ticked names are
    // added.
    rule.m_items.EmptyListAndDeleteContents();
    for (int i = 0; i < m_listValues->count(); ++i)
        if (Ticked(*m_listValues->item(i))) rule.m_items.AddStringToList(ValueOf(*m_listValues->item(i)));
}

void CMOXCustomFieldMultiListMatchDlg::SetDataFromRule(const CMOXUserRule& rule) {
    SetModifierFromRule(rule.m_modifier, true);
    // The current user is tested before all users, so a rule with both flags opens as "Current
    // user". In both cases the stored names are not read, and the ticks come from the button's
    // slot.
    if (rule.m_currentUser) {
        m_radioCurrentUser->setChecked(true);
        return;
    }
    if (rule.m_allUsers) {
        m_radioAll->setChecked(true);
        return;
    }
    m_radioSelected->setChecked(true);
    TickOnly([&rule](const QListWidgetItem& item) { return rule.m_userNames.IsStringInList(ValueOf(item), false); });
    KeepUnlistedUsers(rule);
}

int CMOXCustomFieldMultiListMatchDlg::RowNamed(const CZQString& name) const {
    // Returns the first row whose raw name is equal, or -1. Labels are not compared where a raw
    // name exists.
    for (int row = 0; row < m_listValues->count(); ++row)
        if (ValueOf(*m_listValues->item(row)) == name) return row;
    return -1;
}

int CMOXCustomFieldMultiListMatchDlg::RowOfLaterName(const CZQStringList& names, uint32_t after) const {
    // Here after is the position, counted from 1, of the name being placed. The row count as the
    // result means "insert at the end".
    for (uint32_t later = after + 1; later <= names.GetCount(); ++later)
        if (const CZQString* name = names.GetStringAt(later))
            if (const int row = RowNamed(*name); row >= 0) return row;
    return m_listValues->count();
}

// A user the list no longer holds stays, ticked, with the id the rule wrote
// for that user, so that OK gives the rule back as it was. The rule writes a
// user's id only when it is neither 0 nor 0xFFFFFFFF and not written before,
// so its ids follow its names with gaps: walking both in step, a listed
// user's own id is passed over, and the next id belongs to an unlisted user
// unless it is the id of a listed user the rule names (that user's name
// comes later and the unlisted one had no id). Where a listed user's place
// holds an id that is no listed user's (the user was made again and has a
// new id), that old id goes with the user's row, before its own id, and so
// do ids left over after the last name: no id of the rule is lost, none is
// given to another user, and unticking a row takes out the ids it carries.
// The row goes before the row of the next user the rule names, so that OK
// writes the names in the rule's order.
void CMOXCustomFieldMultiListMatchDlg::KeepUnlistedUsers(const CMOXUserRule& rule) {
    const CZQStringList& names = rule.m_userNames;
    const CAdvDynamicArray& ids = rule.m_userIDs;
    // listedIds has the present ids of the users that the rule names and the list holds. The set
    // written mirrors what GetDataIntoRule will have stored so far, as an id goes into the rule
    // once.
    QSet<uint32_t> listedIds, written;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        const CZQString* name = names.GetStringAt(i);
        const int row = name ? RowNamed(*name) : -1;
        if (row >= 0) listedIds.insert(static_cast<uint32_t>(m_listValues->item(row)->data(Qt::UserRole).toInt()));
    }
    const auto nextIs = [&ids](uint32_t next, uint32_t id) {
        return next <= ids.GetCount() && ids.GetUInt32At(next) == id;
    };
    const auto nextIsOld = [&](uint32_t next) {
        return next <= ids.GetCount() && !listedIds.contains(ids.GetUInt32At(next)) &&
               !written.contains(ids.GetUInt32At(next));
    };
    // Position of the first rule id not yet given to a row. For names A, B, C with ids 7, 9, 12
    // and B unlisted, A uses up 7, B's new row gets 9 and C uses up 12. With ids 7, 12 only, B
    // gets 0, because 12 belongs to C.
    uint32_t next = 1;
    QListWidgetItem* last = nullptr;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        const CZQString* name = names.GetStringAt(i);
        if (!name) continue;
        int row = RowNamed(*name);
        uint32_t id = 0;
        if (row >= 0) {
            last = m_listValues->item(row);
            id = static_cast<uint32_t>(last->data(Qt::UserRole).toInt());
            // The user is listed under a new id while an old one is next in the rule. If the rule
            // has 7 for A and the list has 20, the row carries 7 and 20, and OK writes both.
            if (id != 0 && id != 0xFFFFFFFFu && !written.contains(id) && !nextIs(next, id) &&
                nextIsOld(next)) {
                written.insert(ids.GetUInt32At(next));
                CarryRuleIds(*last, {ids.GetUInt32At(next++), id});
            }
        } else {
            if (next <= ids.GetCount() && !listedIds.contains(ids.GetUInt32At(next))) id = ids.GetUInt32At(next);
            // Found before the new row is appended, so the search cannot hit that row; taking the
            // last row off again does not shift the others.
            row = RowOfLaterName(names, i);
            AddNameToSelectionList(*name, static_cast<int>(id));
            // The row is built by the usual filler and then moved. takeItem hands over ownership,
            // and insertItem gives it back to the list.
            last = m_listValues->takeItem(m_listValues->count() - 1);
            last->setCheckState(Qt::Checked);
            m_listValues->insertItem(row, last);
        }
        // The same ids are skipped as in GetDataIntoRule. They use up no rule id, so next must not
        // move for them.
        if (id == 0 || id == 0xFFFFFFFFu || written.contains(id)) continue;
        written.insert(id);
        if (nextIs(next, id)) ++next;
    }
    if (!last || next > ids.GetCount()) return;
    // Starts from the ids the row would write anyway, because CarryRuleIds replaces the row's
    // list. For A with id 7 and rule ids 7, 9, the row ends up with 7 and 9.
    QList<uint32_t> carried = RuleIdsOf(*last);
    for (; next <= ids.GetCount(); ++next)
        if (!written.contains(ids.GetUInt32At(next))) carried << ids.GetUInt32At(next);
    CarryRuleIds(*last, carried);
}

QList<uint32_t> CMOXCustomFieldMultiListMatchDlg::RuleIdsOf(const QListWidgetItem& item) {
    QList<uint32_t> ids;
    const QVariant carried = item.data(kRuleIdsRole);
    // A row without a carried list stands for its own id. The cast undoes the one made when the
    // row was added, so large ids come back unchanged.
    if (!carried.isValid()) return {static_cast<uint32_t>(item.data(Qt::UserRole).toInt())};
    for (const QVariant& id : carried.toList()) ids << id.toUInt();
    return ids;
}

void CMOXCustomFieldMultiListMatchDlg::CarryRuleIds(QListWidgetItem& item, const QList<uint32_t>& ids) {
    QVariantList carried;
    for (uint32_t id : ids) carried << id;
    item.setData(kRuleIdsRole, carried);
}

void CMOXCustomFieldMultiListMatchDlg::GetDataIntoRule(CMOXUserRule& rule, CMOXRule::RuleTypeCategory category,
                                                       uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule.m_currentUser = m_radioCurrentUser->isChecked() ? 1 : 0;
    rule.m_allUsers = m_radioAll->isChecked() ? 1 : 0;
    rule.m_userNames.EmptyListAndDeleteContents();
    rule.m_userIDs.Clear();
    for (int i = 0; i < m_listValues->count(); ++i) {
        const QListWidgetItem& item = *m_listValues->item(i);
        if (!Ticked(item)) continue;
        rule.m_userNames.AddStringToList(ValueOf(item));
        // Ids left out here are why names and ids do not match by position: users with ids 7, 0
        // and 9 give three names but the ids 7, 9. KeepUnlistedUsers depends on exactly this rule,
        // so change the two together.
        for (const uint32_t id : RuleIdsOf(item))
            if (id != 0 && id != 0xFFFFFFFFu) rule.m_userIDs.AddItemIfUnique(&id);
    }
}

void CMOXCustomFieldMultiListMatchDlg::SetDataFromRule(const CMOXRecordIDListRule& rule) {
    SetModifierFromRule(rule.m_modifier, false);
    // Has to come before the ticks: choosing the type can refill the list through slotTypeChanged.
    // The text is found because the box was filled with the same translated words.
    const QString wanted = rule.m_category == 6 ? Tr("code review file") : rule.m_category == 5 ? Tr("code review")
                                                                                                 : QString();
    if (!wanted.isEmpty()) {
        const int at = m_comboSecondaryType->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0) m_comboSecondaryType->setCurrentIndex(at);
    }
    if (rule.m_allItems) {
        m_radioAll->setChecked(true);
        return;
    }
    m_radioSelected->setChecked(true);
    auto holds = [&rule](uint32_t id) {
        for (uint32_t i = 1; i <= rule.m_ids.GetCount(); ++i)
            if (rule.m_ids.GetUInt32At(i) == id) return true;
        return false;
    };
    TickOnly([&holds](const QListWidgetItem& item) { return holds(static_cast<uint32_t>(item.data(Qt::UserRole).toInt())); });
    // As many ticks as ids means that nothing is missing. A rule that repeats an id gets past this
    // test, but the check for shown ids below then adds no row for it.
    if (GetSelectedListData().size() >= static_cast<int>(rule.m_ids.GetCount())) return;
    const QList<int> shown = [this] {
        QList<int> data;
        for (int i = 0; i < m_listValues->count(); ++i) data << m_listValues->item(i)->data(Qt::UserRole).toInt();
        return data;
    }();
    for (uint32_t i = 1; i <= rule.m_ids.GetCount(); ++i) {
        const uint32_t id = rule.m_ids.GetUInt32At(i);
        if (!shown.contains(static_cast<int>(id)))
            AddToSelectionList(QStringLiteral("<id: %1>").arg(id), static_cast<int>(id));
    }
}

void CMOXCustomFieldMultiListMatchDlg::GetDataIntoRule(CMOXRecordIDListRule& rule,
                                                       CMOXRule::RuleTypeCategory category, uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule.m_allItems = m_radioAll->isChecked() ? 1 : 0;
    rule.m_ids.Clear();
    for (int data : GetSelectedListData()) rule.m_ids.AddUInt32(static_cast<uint32_t>(data));
}

void CMOXCustomFieldMultiListMatchDlg::SetDataFromRule(const CMOXLocalFileStatusRule& rule) {
    m_comboModifier->setCurrentIndex(rule.m_isInList ? 0 : 1);
    // Five rows ticked by hand also add up to 31, so such a rule opens as "All" the next time.
    if (rule.m_statusSet == kAllStatuses) {
        m_radioAll->setChecked(true);
        return;
    }
    m_radioSelected->setChecked(true);
    TickOnly([&rule](const QListWidgetItem& item) {
        // A row is ticked when its bit is in the set: 5 ticks "current" (1) and "modified" (4).
        return (static_cast<uint32_t>(item.data(Qt::UserRole).toInt()) & rule.m_statusSet) != 0;
    });
}

void CMOXCustomFieldMultiListMatchDlg::GetDataIntoRule(CMOXLocalFileStatusRule& rule,
                                                       CMOXRule::RuleTypeCategory category, uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_isInList = m_comboModifier->currentIndex() == 0;
    // With no row ticked the set stays 0. Under "All" the ticks are not consulted.
    uint32_t bits = 0;
    if (m_radioAll->isChecked())
        bits = kAllStatuses;
    else
        for (int data : GetSelectedListData()) bits |= static_cast<uint32_t>(data);
    rule.m_statusSet = bits;
}

void CMOXCustomFieldMultiListMatchDlg::SetDataFromRule(const CMOXGroupIdRule* rule) {
    if (!rule) return;
    // "Is not set" is not kept for this rule: a modifier of 2 selects the negative entry.
    SetModifierFromRule(rule->m_modifier, false);
    if (rule->m_allItems) {
        m_radioAll->setChecked(true);
        return;
    }
    m_radioSelected->setChecked(true);
    TickOnly([rule](const QListWidgetItem& item) {
        const uint32_t id = static_cast<uint32_t>(item.data(Qt::UserRole).toInt());
        for (uint32_t i = 1; i <= rule->m_ids.GetCount(); ++i)
            if (rule->m_ids.GetUInt32At(i) == id) return true;
        return false;
    });
}

void CMOXCustomFieldMultiListMatchDlg::GetDataIntoRule(CMOXGroupIdRule* rule, CMOXRule::RuleTypeCategory category,
                                                       uint32_t fieldId) const {
    if (!rule) return;
    WriteHeader(*rule, category, fieldId);
    rule->m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule->m_allItems = m_radioAll->isChecked() ? 1 : 0;
    // Under "All" the ticked ids are stored too, next to the flag.
    rule->m_ids.Clear();
    for (int data : GetSelectedListData()) rule->m_ids.AddUInt32(static_cast<uint32_t>(data));
}

// ---------------------------------------------------------------- code review statuses

CMOXCodeReviewStatusMultiListMatchDlg::CMOXCodeReviewStatusMultiListMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                             const QString& title,
                                                                             const QPixmap* icon, short statusKind)
    : CMOXCustomFieldMultiListMatchDlg(parent, doc, title, icon, false, false, false, false),
      m_statusKind(statusKind) {
    // The base was built with its flags off and so says "states"; the wording is replaced here.
    SetRadioTexts("All s&tatuses", "&Selected statuses");
    if (statusKind == 0) {
        SetCodeReviewStatusTypesToSelectionList();
    } else if (statusKind == 1) {
        SetCodeReviewFileStatusTypesToSelectionList();
    } else if (statusKind == 2) {
        ShowSecondaryTypeSelection({Tr("code review"), Tr("code review file")}, Tr("status"));
        SetCodeReviewStatusTypesToSelectionList();
        // Connected after the box and the list are filled, so setting up does not fill the list a
        // second time.
        connect(m_comboSecondaryType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCodeReviewStatusMultiListMatchDlg::slotTypeChanged);
    }
}

void CMOXCodeReviewStatusMultiListMatchDlg::SetCodeReviewStatusTypesToSelectionList() {
    m_listValues->clear();
    // The numbers are the status values stored in the rule. The file statuses use the same 2, 3
    // and 4, which is what lets slotTypeChanged carry ticks across.
    AddToSelectionList(Tr("Work in Progress"), 1);
    AddToSelectionList(Tr("Awaiting Review"), 2);
    AddToSelectionList(Tr("Needs Attention"), 3);
    AddToSelectionList(Tr("Approved"), 4);
}

void CMOXCodeReviewStatusMultiListMatchDlg::SetCodeReviewFileStatusTypesToSelectionList() {
    m_listValues->clear();
    // 0 is a real choice here and goes into the rule like the others; 1 has no row for files.
    AddToSelectionList(Tr("<No Status>"), 0);
    AddToSelectionList(Tr("Awaiting Review"), 2);
    AddToSelectionList(Tr("Needs Attention"), 3);
    AddToSelectionList(Tr("Approved"), 4);
}

void CMOXCodeReviewStatusMultiListMatchDlg::ShowSecondaryTypeSelection(const QStringList& entries,
                                                                       const QString& label) {
    CMOXCustomFieldMultiListMatchDlg::ShowSecondaryTypeSelection(entries, label);
}

void CMOXCodeReviewStatusMultiListMatchDlg::slotTypeChanged() {
    if (m_statusKind != 2) return;
    // Read before the refill, which deletes the rows. With 1 and 3 ticked, a change to files keeps
    // 3 and drops 1, and changing back does not restore it.
    const QList<int> kept = GetSelectedListData();
    if (GetSecondarySelectionIndex() == 1)
        SetCodeReviewFileStatusTypesToSelectionList();
    else
        SetCodeReviewStatusTypesToSelectionList();
    for (int i = 0; i < m_listValues->count(); ++i)
        if (kept.contains(m_listValues->item(i)->data(Qt::UserRole).toInt()))
            m_listValues->item(i)->setCheckState(Qt::Checked);
}
