/*
 * Shows one user record in a tabbed dialog for viewing, editing or adding, and can step through a
 * list of users. The constructor builds the widgets and picks the current record, exec() sets
 * limits and fills the pages, and SetSecurity() then decides what may be changed. Typed values
 * stay in the widgets, and group moves are noted in two name lists, until SaveRecord() compares
 * the form with the current record and sends the differences to the server. OK and the Previous
 * and Next buttons all reach SaveRecord(), the latter two only in edit mode. Stepping refreshes
 * the cache and fills every page again, which also empties the two group lists, so saving has to
 * come first.
 */
#include "gui/admin/users/CMOXEditUserDetailDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXUserChanges.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQListWidgetItem.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

// Marks the absence of a record id. A user whose m_directoryId holds anything else counts as an
// LDAP user, and a user without a stored record gets this as the owner id of the phone and email
// rows.
constexpr uint32_t kNoRecord = 0xFFFFFFFFu;
constexpr uint32_t kEditUser = 15, kEditSecurityGroup = 23;

// All texts share the one translation context "EditUserDetail"; Qt hands back the source text when
// no translation for it is loaded.
QString Tr(const char* text) { return QCoreApplication::translate("EditUserDetail", text); }

// Sets what assistive tools such as screen readers announce. Both strings go through Tr(), so
// callers pass the untranslated text.
void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// A field's value: the stored bytes while it shows them, else what the user
// typed, without the white space around it.
CZQString Trimmed(const QLineEdit* edit) { return ShownFieldValue(edit, true); }

// Type and number must both match, so changing "Work" to "Home" on the same number already counts
// as a different phone. The caller has to make sure that stored is not null.
bool SamePhone(const CPhoneNumber* stored, uint32_t type, const CZQString& number) {
    return stored->m_type == type && stored->m_number.Compare(number) == 0;
}

}  // namespace

// Takes ownership of users, which may be null; the destructor deletes it. m_pUser only points into
// that list, so it must not be deleted separately or used after the list is gone. The pages are
// not filled here but in exec().
CMOXEditUserDetailDlg::CMOXEditUserDetailDlg(QWidget* parent, CMOXClientDoc* doc, eViewMode mode,
                                             CMOXUserDetailList* users, uint32_t recordId)
    : CMOXDialog(doc, mode == kViewModeView ? kMOXDialogType_ViewUserDetailDlg : kMOXDialogType_EditUserDetailDlg,
                 parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pUserList(users),
      m_eViewMode(mode) {
    setModal(true);
    // One validator serves the username and both password fields, which exec() attaches it to. It
    // keeps the colon out of all three.
    m_Validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, -1);
    m_Validator->SetCustomCharsToRestrict(CZQString(":"));
    BuildForm();
    setWindowTitle(GetCaption(mode));
    if (g_ppixmapUsers) setWindowIcon(QIcon(*g_ppixmapUsers));
    m_ptabctrl->setCurrentIndex(0);
    if (g_ppixmapArrowLeft) buttonPrevious->setIcon(QIcon(*g_ppixmapArrowLeft));
    if (g_ppixmapArrowRight) buttonNext->setIcon(QIcon(*g_ppixmapArrowRight));
    if (doc && doc->ClientCache()) {
        CMOXSecurityGroupList* groups = nullptr;
        // The list is kept only when the cache reports success; otherwise whatever was allocated
        // is freed here. m_pSecurityGroupList can therefore be null, and every use of it has to
        // check.
        if (doc->ClientCache()->GetSecurityGroupList(groups) == kCmdStatusOK)
            m_pSecurityGroupList = groups;
        else
            delete groups;
    }
    if (m_pUserList && m_pUserList->GetCount() > 0) {
        // Records are counted from 1 to GetCount(), not from 0. The loop stops at the first record
        // with the wanted id.
        for (uint32_t i = 1; i <= m_pUserList->GetCount() && !m_pUser; ++i) {
            CMOXUserDetail* user = m_pUserList->FetchMOXUserDetailAt(i);
            if (user && user->GetDBRecordID() == recordId) m_pUser = user;
        }
        // An id that is not in the list falls back to the first record, so a list with records in
        // it normally gives a current user.
        if (!m_pUser) m_pUser = m_pUserList->FetchMOXUserDetailAt(1);
    }
    // With nothing to step to, the two buttons are hidden as well as disabled.
    if (mode == kViewModeAdd || !m_pUserList || m_pUserList->GetCount() == 1) {
        buttonPrevious->setEnabled(false);
        buttonPrevious->hide();
        buttonNext->setEnabled(false);
        buttonNext->hide();
    }
    // The same 591 by 507 that BuildForm() resizes the dialog to.
    m_requestedWidth = 591;
    m_requestedHeight = 507;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    connect(buttonPrevious, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::slotPreviousClicked);
    connect(buttonNext, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::slotNextClicked);
    // textEdited and activated fire for user actions only, not for setText or setCurrentIndex.
    // Filling the pages from code therefore does not start the email check, which swaps entries in
    // the user's email list while it runs.
    connect(m_plineeditEmailAddress, &QLineEdit::textEdited, this, &CMOXEditUserDetailDlg::slotUpdateEmailWarningText);
    connect(m_pcomboEmailType, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXEditUserDetailDlg::slotUpdateEmailWarningText);
}

// The list items carry raw pointers to groups owned by m_pSecurityGroupList, so both widgets are
// emptied before that list is deleted. The child widgets themselves are still alive here, since Qt
// deletes them later with the dialog.
CMOXEditUserDetailDlg::~CMOXEditUserDetailDlg() {
    m_plistboxGroups->clear();
    m_plistboxMemberGroups->clear();
    delete m_pUserList;
    delete m_pSecurityGroupList;
}

// Any mode other than add or edit gets the view caption.
QString CMOXEditUserDetailDlg::GetCaption(int mode) {
    if (mode == kViewModeAdd) return Tr("Add User");
    if (mode == kViewModeEdit) return Tr("Edit User");
    return Tr("View User");
}

// The assignment replaces whatever the vector held, leaving the dialog's size as its single entry.
void CMOXEditUserDetailDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size()};
}

// ---------------------------------------------------------------- form

void CMOXEditUserDetailDlg::BuildForm() {
    // Every widget gets a parent, directly or through its layout, and is deleted along with it,
    // which is why nothing made here is freed by hand. Each tab page has to be complete with its
    // own layout before the tab order at the end can refer to its fields.
    setObjectName(QStringLiteral("EditUserDetail"));
    resize(591, 507);
    setSizeGripEnabled(true);
    Texts(this, "Add user dialog", "Use this dialog to add user");
    auto* top = new QVBoxLayout(this);
    // Creates a line edit as a child of the dialog and stores it in the member passed by
    // reference, so the member is valid as soon as the call returns.
    auto edit = [this](QLineEdit*& target, const char* name, const char* access, const char* description) {
        target = new QLineEdit(this);
        target->setObjectName(QString::fromLatin1(name));
        Texts(target, access, description);
        return target;
    };
    // The buddy link makes the letter after the ampersand a shortcut to the field: Alt+F on
    // "&First name:" moves the focus to m_peditFirstName. Because the buddy is needed up front,
    // the field must exist before its label. A null parent means the dialog itself.
    auto label = [this](const char* text, QWidget* buddy, QWidget* parent) {
        auto* l = new QLabel(Tr(text), parent ? parent : this);
        l->setBuddy(buddy);
        return l;
    };
    auto* names = new QHBoxLayout();
    edit(m_peditFirstName, "m_peditFirstName", "First name editable text", "Enter first name");
    edit(m_peditInitials, "m_peditInitials", "Middle initial editable text", "Enter middle initial");
    m_peditInitials->setMaximumWidth(100);
    edit(m_peditLastName, "m_peditLastName", "Last name editable text", "Enter last name");
    names->addWidget(label("&First name:", m_peditFirstName, nullptr));
    names->addWidget(m_peditFirstName);
    names->addWidget(label("MI:", m_peditInitials, nullptr));
    names->addWidget(m_peditInitials);
    names->addWidget(label("&Last name:", m_peditLastName, nullptr));
    names->addWidget(m_peditLastName);
    top->addLayout(names);
    auto* userRow = new QHBoxLayout();
    edit(m_peditUsername, "m_peditUsername", "Username editable text", "Enter username");
    m_peditUsername->setMinimumWidth(150);
    userRow->addWidget(label("&Username:", m_peditUsername, nullptr));
    userRow->addWidget(m_peditUsername);
    userRow->addStretch(1);
    userRow->setContentsMargins(0, 0, 0, 6);
    top->addLayout(userRow);

    m_ptabctrl = new QTabWidget(this);
    m_ptabctrl->setObjectName(QStringLiteral("m_ptabctrl"));
    // Info
    auto* info = new QWidget(m_ptabctrl);
    auto* infoLayout = new QVBoxLayout(info);
    auto* phones = new QGroupBox(Tr("Phone Numbers:"), info);
    auto* phoneGrid = new QGridLayout(phones);
    m_pcomboPhoneType1 = new QComboBox(phones);
    m_pcomboPhoneType1->setObjectName(QStringLiteral("m_pcomboPhoneType1"));
    m_plineeditPhoneNum1 = new QLineEdit(phones);
    m_plineeditPhoneNum1->setObjectName(QStringLiteral("m_plineeditPhoneNum1"));
    m_pcomboPhoneType2 = new QComboBox(phones);
    m_pcomboPhoneType2->setObjectName(QStringLiteral("m_pcomboPhoneType2"));
    m_plineeditPhoneNum2 = new QLineEdit(phones);
    m_plineeditPhoneNum2->setObjectName(QStringLiteral("m_plineeditPhoneNum2"));
    Texts(m_pcomboPhoneType1, "Phone type 1 combo box", "Select the type of the first phone number");
    Texts(m_plineeditPhoneNum1, "Phone number 1 editable text", "Enter the first phone number");
    Texts(m_pcomboPhoneType2, "Phone type 2 combo box", "Select the type of the second phone number");
    Texts(m_plineeditPhoneNum2, "Phone number 2 editable text", "Enter the second phone number");
    phoneGrid->addWidget(m_pcomboPhoneType1, 0, 0);
    phoneGrid->addWidget(m_plineeditPhoneNum1, 0, 1);
    phoneGrid->addWidget(m_pcomboPhoneType2, 1, 0);
    phoneGrid->addWidget(m_plineeditPhoneNum2, 1, 1);
    infoLayout->addWidget(phones);
    auto* mail = new QGroupBox(Tr("Email Address:"), info);
    auto* mailGrid = new QGridLayout(mail);
    m_pcomboEmailType = new QComboBox(mail);
    m_pcomboEmailType->setObjectName(QStringLiteral("m_pcomboEmailType"));
    m_plineeditEmailAddress = new QLineEdit(mail);
    m_plineeditEmailAddress->setObjectName(QStringLiteral("m_plineeditEmailAddress"));
    m_plabelEmailWarning = new QLabel(mail);
    m_plabelEmailWarning->setObjectName(QStringLiteral("m_plabelEmailWarning"));
    m_plabelEmailWarning->setWordWrap(true);
    Texts(m_pcomboEmailType, "Email type combo box", "Select the type of the email address");
    Texts(m_plineeditEmailAddress, "Email address editable text", "Enter the email address");
    mailGrid->addWidget(m_pcomboEmailType, 0, 0);
    mailGrid->addWidget(m_plineeditEmailAddress, 0, 1);
    mailGrid->addWidget(m_plabelEmailWarning, 1, 0, 1, 2);
    infoLayout->addWidget(mail);
    m_groupPassword = new QGroupBox(Tr("Password:"), info);
    m_groupPassword->setObjectName(QStringLiteral("m_groupPassword"));
    auto* passwordGrid = new QGridLayout(m_groupPassword);
    m_peditPassword = new QLineEdit(m_groupPassword);
    m_peditPassword->setObjectName(QStringLiteral("m_peditPassword"));
    m_peditConfirmPassword = new QLineEdit(m_groupPassword);
    m_peditConfirmPassword->setObjectName(QStringLiteral("m_peditConfirmPassword"));
    Texts(m_peditPassword, "Password editable text", "Enter password");
    Texts(m_peditConfirmPassword, "Confirm password editable text", "Enter the password again");
    passwordGrid->addWidget(label("&Password:", m_peditPassword, m_groupPassword), 0, 0);
    passwordGrid->addWidget(m_peditPassword, 0, 1);
    passwordGrid->addWidget(label("&Confirm Password:", m_peditConfirmPassword, m_groupPassword), 1, 0);
    passwordGrid->addWidget(m_peditConfirmPassword, 1, 1);
    infoLayout->addWidget(m_groupPassword);
    infoLayout->addStretch(1);
    m_ptabctrl->addTab(info, Tr("Info"));
    // Groups
    auto* groups = new QWidget(m_ptabctrl);
    auto* groupsLayout = new QHBoxLayout(groups);
    auto* left = new QVBoxLayout();
    m_plistboxGroups = new QListWidget(groups);
    m_plistboxGroups->setObjectName(QStringLiteral("m_plistboxGroups"));
    Texts(m_plistboxGroups, "Security groups list", "The groups the user is not a member of");
    left->addWidget(label("&Security groups:", m_plistboxGroups, groups));
    left->addWidget(m_plistboxGroups);
    auto* middle = new QVBoxLayout();
    m_pbuttonAddGroup = new QPushButton(QStringLiteral(">>"), groups);
    m_pbuttonAddGroup->setObjectName(QStringLiteral("m_pbuttonAddGroup"));
    m_pbuttonRemoveGroup = new QPushButton(QStringLiteral("<<"), groups);
    m_pbuttonRemoveGroup->setObjectName(QStringLiteral("m_pbuttonRemoveGroup"));
    Texts(m_pbuttonAddGroup, "add group push button", "Make the user a member of the selected groups");
    Texts(m_pbuttonRemoveGroup, "remove group push button", "Take the user out of the selected groups");
    // This cap matters again in exec(), where the minimum size of each button is held to its
    // maximum.
    for (QPushButton* b : {m_pbuttonAddGroup, m_pbuttonRemoveGroup}) b->setMaximumSize(30, 30);
    middle->addStretch(1);
    middle->addWidget(m_pbuttonAddGroup);
    middle->addWidget(m_pbuttonRemoveGroup);
    middle->addStretch(1);
    auto* right = new QVBoxLayout();
    m_plistboxMemberGroups = new QListWidget(groups);
    m_plistboxMemberGroups->setObjectName(QStringLiteral("m_plistboxMemberGroups"));
    Texts(m_plistboxMemberGroups, "Member of list", "The groups the user is a member of");
    right->addWidget(label("&Member of:", m_plistboxMemberGroups, groups));
    right->addWidget(m_plistboxMemberGroups);
    groupsLayout->addLayout(left);
    groupsLayout->addLayout(middle);
    groupsLayout->addLayout(right);
    m_ptabctrl->addTab(groups, Tr("Groups"));
    // Address
    auto* address = new QWidget(m_ptabctrl);
    auto* addressGrid = new QGridLayout(address);
    m_plineeditCompany = new QLineEdit(address);
    m_plineeditCompany->setObjectName(QStringLiteral("m_plineeditCompany"));
    m_pricheditCompanyAddr = new CVRTextEdit(address);
    m_pricheditCompanyAddr->setObjectName(QStringLiteral("m_pricheditCompanyAddr"));
    // Pasted text loses its formatting, since the address is stored as plain text.
    m_pricheditCompanyAddr->setAcceptRichText(false);
    Texts(m_plineeditCompany, "Company editable text", "Enter company");
    Texts(m_pricheditCompanyAddr, "Address editable text", "Enter address");
    addressGrid->addWidget(label("Company:", m_plineeditCompany, address), 0, 0);
    addressGrid->addWidget(m_plineeditCompany, 0, 1);
    addressGrid->addWidget(label("Address:", m_pricheditCompanyAddr, address), 1, 0, Qt::AlignTop);
    addressGrid->addWidget(m_pricheditCompanyAddr, 1, 1);
    m_ptabctrl->addTab(address, Tr("Address"));
    // Notes
    auto* notes = new QWidget(m_ptabctrl);
    auto* notesLayout = new QVBoxLayout(notes);
    m_pricheditNotes = new CVRTextEdit(notes);
    m_pricheditNotes->setObjectName(QStringLiteral("m_pricheditNotes"));
    m_pricheditNotes->setAcceptRichText(false);
    // Tab moves on to the next field instead of putting a tab character into the notes, so
    // keyboard users can get out of the editor.
    m_pricheditNotes->setTabChangesFocus(true);
    Texts(m_pricheditNotes, "Notes editable text", "Enter notes");
    m_ptextOldNames = new QPlainTextEdit(notes);
    m_ptextOldNames->setObjectName(QStringLiteral("m_ptextOldNames"));
    // Holds a single comma-separated line of former names and is made read-only when the page is
    // filled, so it needs little height.
    m_ptextOldNames->setMaximumHeight(40);
    Texts(m_ptextOldNames, "Old usernames text", "The user's former usernames");
    notesLayout->addWidget(label("&Notes:", m_pricheditNotes, notes));
    notesLayout->addWidget(m_pricheditNotes, 1);
    m_plabelOldNames = label("Old Usernames:", m_ptextOldNames, notes);
    m_plabelOldNames->setObjectName(QStringLiteral("m_plabelOldNames"));
    notesLayout->addWidget(m_plabelOldNames);
    notesLayout->addWidget(m_ptextOldNames);
    m_ptabctrl->addTab(notes, Tr("Notes"));
    top->addWidget(m_ptabctrl, 1);

    buttonPrevious = new QPushButton(this);
    buttonPrevious->setObjectName(QStringLiteral("buttonPrevious"));
    buttonPrevious->setToolTip(Tr("Previous record"));
    Texts(buttonPrevious, "previous push button", "Show the previous record");
    buttonNext = new QPushButton(this);
    buttonNext->setObjectName(QStringLiteral("buttonNext"));
    buttonNext->setToolTip(Tr("Next record"));
    Texts(buttonNext, "next push button", "Show the next record");
    // This text is only a start value; SetStatusLabel() clears or replaces it before the dialog is
    // shown.
    m_plabelActive = new QLabel(Tr("The user is inactive."), this);
    m_plabelActive->setObjectName(QStringLiteral("m_plabelActive"));
    m_pbuttonOK = MOXRowButton(this, Tr("OK"), "m_pbuttonOK", Tr("ok push button"), Tr("Save changes to add user"));
    m_pbuttonOK->setDefault(true);
    m_pbuttonCancel =
        MOXRowButton(this, Tr("Cancel"), "m_pbuttonCancel", Tr("cancel push button"), Tr("Close without saving"));
    top->addLayout(MOXButtonRow({m_pbuttonOK, m_pbuttonCancel}, MOXRowSpace::kStretch,
                                {buttonPrevious, buttonNext, m_plabelActive}));
    connect(m_pbuttonOK, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::reject);

    // The keyboard order, in the order of the tabs. The array is the one place to add a new field;
    // one left out keeps whatever position its creation gave it.
    const QWidget* order[] = {m_peditFirstName,       m_peditInitials,     m_peditLastName,      m_peditUsername,
                              m_ptabctrl,             m_pcomboPhoneType1,  m_plineeditPhoneNum1, m_pcomboPhoneType2,
                              m_plineeditPhoneNum2,   m_pcomboEmailType,   m_plineeditEmailAddress,
                              m_peditPassword,        m_peditConfirmPassword, m_plistboxGroups, m_pbuttonAddGroup,
                              m_pbuttonRemoveGroup,   m_plistboxMemberGroups, m_plineeditCompany,
                              m_pricheditCompanyAddr, m_pricheditNotes,    m_pbuttonOK,          m_pbuttonCancel};
    // Each call links one neighbouring pair, so the 22 entries need 21 calls. They run front to
    // back because each link builds on the one before it; the loop starts at 1 since it looks back
    // at i - 1.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

// ---------------------------------------------------------------- helpers

bool CMOXEditUserDetailDlg::IsLDAPUser() const { return m_pUser && m_pUser->m_directoryId != kNoRecord; }

// Compares the current record's name with the name the connection is logged in under. Without a
// user, a document or a connection the answer is no.
bool CMOXEditUserDetailDlg::IsOwnRecord() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    return m_pUser && comms && m_pUser->m_userName.Compare(comms->GetUserName(), true) == 0;
}

// Answers no when the document, its cache or the security record is unavailable, so a missing
// permission source locks the controls and does not open them.
bool CMOXEditUserDetailDlg::CanUserDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

void CMOXEditUserDetailDlg::ReadOnly(QWidget* control, bool readOnly) { SetWidgetReadOnly(this, control, readOnly); }

// Gives the 1-based position, or 0 when the user is null or not in the list. It compares pointers,
// so a copy of a record with the same id is not found.
uint32_t CMOXEditUserDetailDlg::PositionOf(const CMOXUserDetail* user) const {
    if (!m_pUserList || !user) return 0;
    for (uint32_t i = 1; i <= m_pUserList->GetCount(); ++i)
        if (m_pUserList->FetchMOXUserDetailAt(i) == user) return i;
    return 0;
}

// ---------------------------------------------------------------- exec

int CMOXEditUserDetailDlg::exec() {
    // Drawing of both lists is held back while they are filled and is turned on again below, once
    // the contents and the access rules are settled.
    m_plistboxGroups->setUpdatesEnabled(false);
    m_plistboxMemberGroups->setUpdatesEnabled(false);
    const std::pair<QLineEdit*, int> limits[] = {
        {m_peditFirstName, 32},     {m_peditLastName, 32},      {m_peditInitials, 8},
        {m_peditUsername, 128},     {m_peditPassword, 128},     {m_peditConfirmPassword, 128},
        {m_plineeditPhoneNum1, 32}, {m_plineeditPhoneNum2, 32}, {m_plineeditEmailAddress, 63},
        {m_plineeditCompany, 63}};
    // The limits are set before any page is filled, so they apply to stored values and typed ones
    // alike.
    for (const auto& limit : limits) limit.first->setMaxLength(limit.second);
    for (QLineEdit* e : {m_peditUsername, m_peditPassword, m_peditConfirmPassword}) e->setValidator(m_Validator);
    m_peditPassword->setEchoMode(QLineEdit::Password);
    m_peditConfirmPassword->setEchoMode(QLineEdit::Password);
    PopulateInfoPage();
    for (QListWidget* list : {m_plistboxGroups, m_plistboxMemberGroups})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Unlike the connections made in the constructor, these are made on each exec().
    // Qt::UniqueConnection stops a second run from connecting twice, which would make one
    // double-click call the slot two times.
    connect(m_plistboxGroups, &QListWidget::itemDoubleClicked, this,
            &CMOXEditUserDetailDlg::slotDoubleClickedGroups, Qt::UniqueConnection);
    connect(m_plistboxMemberGroups, &QListWidget::itemDoubleClicked, this,
            &CMOXEditUserDetailDlg::slotDoubleClickedMemberGroups, Qt::UniqueConnection);
    connect(m_pbuttonAddGroup, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::slotAddGroup,
            Qt::UniqueConnection);
    connect(m_pbuttonRemoveGroup, &QPushButton::clicked, this, &CMOXEditUserDetailDlg::slotRemoveGroup,
            Qt::UniqueConnection);
    PopulateGroupsPage();
    m_pricheditCompanyAddr->SetMaxLength(255);
    m_pricheditNotes->SetMaxLength(4000);
    PopulateAddressPage();
    m_pcomboEmailType->clear();
    // The number stored with each entry is the type code that is compared and saved, not the
    // position: "Other" sits at index 1 but stands for code 3. Code 2 is added only when a record
    // uses it, in PopulateEmailPhonePage().
    m_pcomboEmailType->addItem(Tr("Internet"), 1u);
    m_pcomboEmailType->addItem(Tr("Other"), 3u);
    for (QComboBox* combo : {m_pcomboPhoneType1, m_pcomboPhoneType2}) {
        combo->clear();
        // Phone types carry no item data. The type is the index plus 1, so "Work" is 1 and
        // "Mobile" is 5; changing the order here would change the meaning of stored numbers.
        combo->addItems({Tr("Work"), Tr("Fax"), Tr("Home"), Tr("Pager"), Tr("Mobile")});
    }
    m_pcomboEmailType->setCurrentIndex(0);
    // Has to come after the combo boxes are filled, because selecting an index in an empty combo
    // box has no effect.
    PopulateEmailPhonePage();
    InitializeNotesPage();
    SetSecurity();
    UpdatePreviousNextButtons();
    for (QListWidget* list : {m_plistboxGroups, m_plistboxMemberGroups}) {
        list->setUpdatesEnabled(true);
        list->update();
        // Sorting is switched on after the first fill. From then on Qt places each item added by a
        // move or by stepping in order.
        list->setSortingEnabled(true);
    }
    SetStatusLabel();
    SwapQtOkCancelButtonsOnMac(m_pbuttonOK, m_pbuttonCancel);
    for (QPushButton* b : {m_pbuttonOK, m_pbuttonCancel, m_pbuttonAddGroup, m_pbuttonRemoveGroup})
        b->setMinimumSize(b->sizeHint().boundedTo(b->maximumSize()));
    return CMOXDialog::exec();
}

// Fills every page for the current record after a step. PopulateAddressPage() must run before
// InitializeNotesPage(), since it clears the notes that the latter fills, and SetSecurity() must
// follow the pages that set read-only states of their own.
void CMOXEditUserDetailDlg::PopulateFields() {
    PopulateInfoPage();
    PopulateGroupsPage();
    PopulateAddressPage();
    PopulateEmailPhonePage();
    InitializeNotesPage();
    SetSecurity();
    SetStatusLabel();
}

void CMOXEditUserDetailDlg::PopulateInfoPage() {
    for (QLineEdit* e : {m_peditFirstName, m_peditInitials, m_peditLastName, m_peditUsername}) e->clear();
    if (m_pUser) {
        SetShownField(m_peditFirstName, m_pUser->m_firstName);
        SetShownField(m_peditInitials, m_pUser->m_middleInitial);
        SetShownField(m_peditLastName, m_pUser->m_lastName);
        SetShownField(m_peditUsername, m_pUser->m_userName);
        // The field shows a placeholder, not the real password. SaveRecord() takes the password as
        // unchanged as long as this exact text is still there, which is also why the confirmation
        // may stay empty.
        m_peditPassword->setText(ToQString(CZQString::kGenericPasswordStr));
        m_peditConfirmPassword->clear();
    } else {
        m_peditPassword->clear();
        m_peditConfirmPassword->clear();
    }
    // Locks the fields only and does not unlock them for other users; when stepping in edit mode,
    // SetSecurity() opens them again for a user who is not from LDAP.
    if (IsLDAPUser()) {
        for (QWidget* w : {static_cast<QWidget*>(m_peditFirstName), static_cast<QWidget*>(m_peditInitials),
                           static_cast<QWidget*>(m_peditLastName), static_cast<QWidget*>(m_peditUsername),
                           static_cast<QWidget*>(m_peditPassword), static_cast<QWidget*>(m_peditConfirmPassword),
                           static_cast<QWidget*>(m_plineeditPhoneNum1), static_cast<QWidget*>(m_plineeditPhoneNum2),
                           static_cast<QWidget*>(m_plineeditEmailAddress)})
            ReadOnly(w, true);
        for (QComboBox* c : {m_pcomboPhoneType1, m_pcomboPhoneType2, m_pcomboEmailType}) c->setEnabled(false);
    }
    m_plabelEmailWarning->setText(ToQString(GenerateEmailWarningText()));
}

void CMOXEditUserDetailDlg::PopulateAddressPage() {
    m_plineeditCompany->clear();
    m_pricheditCompanyAddr->clear();
    // The notes are emptied here although they sit on another tab. InitializeNotesPage() has to be
    // called afterwards, and it relies on this line when there is no user.
    m_pricheditNotes->clear();
    if (m_pUser) {
        SetShownTextField(m_plineeditCompany, m_pUser->m_company);
        SetShownField(m_pricheditCompanyAddr, m_pUser->m_companyAddress);
    }
    if (IsLDAPUser()) {
        ReadOnly(m_plineeditCompany, true);
        ReadOnly(m_pricheditCompanyAddr, true);
    }
}

void CMOXEditUserDetailDlg::PopulateEmailPhonePage() {
    // Defaults for a user without stored phones: "Work" for the first and "Fax" for the second. A
    // stored type outside 1 to 5 also leaves them in place.
    m_pcomboPhoneType1->setCurrentIndex(0);
    m_pcomboPhoneType2->setCurrentIndex(1);
    m_pcomboEmailType->setCurrentIndex(0);
    m_plineeditPhoneNum1->clear();
    m_plineeditPhoneNum2->clear();
    m_plineeditEmailAddress->clear();
    if (!m_pUser) return;
    // Returns false when there is no such phone, which ends the chain below: the second number is
    // looked at only if the first exists. A stored type 3 selects index 2, "Home".
    auto showPhone = [](const CPhoneNumber* phone, QComboBox* combo, QLineEdit* edit) {
        if (!phone) return false;
        if (phone->m_type >= 1 && phone->m_type <= 5) combo->setCurrentIndex(static_cast<int>(phone->m_type) - 1);
        SetShownField(edit, phone->m_number);
        return true;
    };
    if (showPhone(m_pUser->m_phones.FetchPhoneNumberAt(1), m_pcomboPhoneType1, m_plineeditPhoneNum1))
        showPhone(m_pUser->m_phones.FetchPhoneNumberAt(2), m_pcomboPhoneType2, m_plineeditPhoneNum2);
    if (const CEmail* email = m_pUser->m_emails.FetchEmailAt(1)) {
        // "MAPI" is offered only once a record with that type has been shown. The search first
        // prevents a second entry when stepping to another such user, and index 1 puts it between
        // "Internet" and "Other".
        if (email->m_type == kEMailMAPI && m_pcomboEmailType->findData(2u) < 0)
            m_pcomboEmailType->insertItem(1, Tr("MAPI"), 2u);
        // An unknown type code finds nothing and falls back to the first entry, so the box always
        // has a selection.
        const int at = m_pcomboEmailType->findData(email->m_type);
        m_pcomboEmailType->setCurrentIndex(at >= 0 ? at : 0);
        SetShownField(m_plineeditEmailAddress, email->m_address);
    }
}

// Puts each group into exactly one of the two lists, by whether its record id is among the user's
// group ids. It also throws away the noted moves, so it must not run before SaveRecord() and the
// cache refresh in Step() are done with them. Without a user, every group lands in the list of
// groups the user is not in.
void CMOXEditUserDetailDlg::PopulateGroupsPage() {
    m_plistboxGroups->clear();
    m_plistboxMemberGroups->clear();
    m_GroupsAdded.EmptyListAndDeleteContents();
    m_GroupsRemoved.EmptyListAndDeleteContents();
    if (!GetClientDoc() || !m_pSecurityGroupList) return;
    for (uint32_t i = 1; i <= m_pSecurityGroupList->GetCount(); ++i) {
        CMOXSecurityGroup* group = m_pSecurityGroupList->FetchMOXSecurityGroupAt(i);
        if (!group) continue;
        bool member = false;
        if (m_pUser) {
            const CAdvDynamicArray& ids = m_pUser->GetSecurityGroups();
            for (uint32_t g = 1; g <= ids.GetCount() && !member; ++g)
                member = ids.GetUInt32At(g) == group->GetDBRecordID();
        }
        auto* item = new CVRQListWidgetItem(QString());
        SetShownName(item, group->m_name);
        // A borrowed pointer: the group belongs to m_pSecurityGroupList, so the items must not
        // outlive that list. Name and data are set before the item is added.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(group)));
        (member ? m_plistboxMemberGroups : m_plistboxGroups)->addItem(item);
    }
    m_plistboxGroups->sortItems();
    m_plistboxMemberGroups->sortItems();
}

void CMOXEditUserDetailDlg::InitializeNotesPage() {
    m_ptextOldNames->clear();
    if (m_pUser) {
        SetShownField(m_pricheditNotes, m_pUser->m_notes);
        QStringList names;
        // The former names are counted from 1 as well; a missing entry is skipped, and the rest
        // are joined as "anna, annab".
        for (uint32_t i = 1; i <= m_pUser->m_oldUserNames.GetCount(); ++i)
            if (const CZQString* name = m_pUser->m_oldUserNames.GetStringAt(i)) names << ToShownQString(*name);
        m_ptextOldNames->setPlainText(names.join(QStringLiteral(", ")));
    }
    ReadOnly(m_ptextOldNames, true);
}

// The label stays blank for an active user who is not from LDAP. The other three combinations each
// have their own text.
void CMOXEditUserDetailDlg::SetStatusLabel() {
    m_plabelActive->clear();
    if (!m_pUser) return;
    const bool ldap = IsLDAPUser();
    if (!m_pUser->m_active)
        m_plabelActive->setText(ldap ? Tr("Inactive LDAP user. Edit Info and Address through LDAP only.")
                                     : Tr("The user is inactive"));
    else if (ldap)
        m_plabelActive->setText(Tr("LDAP user. Edit Info and Address through LDAP only."));
}

// View mode locks everything and returns early. Edit mode sets the fields by the kind of user, and
// add mode leaves them as they are. Both then pass through the group permission check at the end.
void CMOXEditUserDetailDlg::SetSecurity() {
    QWidget* const fields[] = {m_peditFirstName,     m_peditInitials,        m_peditLastName,
                               m_peditUsername,      m_peditPassword,        m_peditConfirmPassword,
                               m_pricheditNotes,     m_plineeditCompany,     m_pricheditCompanyAddr,
                               m_plineeditPhoneNum1, m_plineeditPhoneNum2,   m_plineeditEmailAddress};
    QComboBox* const combos[] = {m_pcomboPhoneType1, m_pcomboPhoneType2, m_pcomboEmailType};
    // Blocking the signals matters as much as the read-only state: a double-click moves a group
    // through itemDoubleClicked, and that signal is not sent while the list is blocked.
    auto lists = [this](bool editable) {
        for (QListWidget* list : {m_plistboxGroups, m_plistboxMemberGroups}) {
            ReadOnly(list, !editable);
            list->blockSignals(!editable);
        }
    };
    if (m_eViewMode == kViewModeView) {
        for (QWidget* w : fields) ReadOnly(w, true);
        for (QComboBox* c : combos) c->setEnabled(false);
        m_pbuttonAddGroup->setEnabled(false);
        m_pbuttonRemoveGroup->setEnabled(false);
        lists(false);
        m_pbuttonOK->setEnabled(false);
        m_pbuttonOK->hide();
        m_pbuttonCancel->setText(Tr("Close"));
        // Leaving here keeps the permission check below from opening the group lists again for a
        // user who may edit groups.
        return;
    }
    if (m_eViewMode == kViewModeEdit) {
        for (QWidget* w : {static_cast<QWidget*>(m_peditFirstName), static_cast<QWidget*>(m_peditInitials),
                           static_cast<QWidget*>(m_peditLastName), static_cast<QWidget*>(m_pricheditNotes),
                           static_cast<QWidget*>(m_peditUsername)})
            ReadOnly(w, false);
        const bool ldap = IsLDAPUser();
        // Set both ways, not just locked, because the same widgets serve every record: after an
        // LDAP user, stepping to a local one has to open them again.
        for (QComboBox* c : combos) c->setEnabled(!ldap);
        for (QWidget* w : {static_cast<QWidget*>(m_plineeditPhoneNum1), static_cast<QWidget*>(m_plineeditPhoneNum2),
                           static_cast<QWidget*>(m_plineeditEmailAddress), static_cast<QWidget*>(m_plineeditCompany),
                           static_cast<QWidget*>(m_pricheditCompanyAddr)})
            ReadOnly(w, ldap);
        m_plistboxGroups->setEnabled(true);
        m_plistboxMemberGroups->setEnabled(true);
        m_pbuttonAddGroup->setEnabled(true);
        m_pbuttonRemoveGroup->setEnabled(true);
        bool password = !ldap;
        // On one's own record the password is open only with m_selfEdit or m_active set; an
        // inactive own record without m_selfEdit stays locked. LDAP users cannot change it here in
        // either case.
        if (IsOwnRecord()) password = !ldap && m_pUser && (m_pUser->m_selfEdit || m_pUser->m_active);
        for (QLineEdit* e : {m_peditPassword, m_peditConfirmPassword}) {
            e->setEnabled(password);
            ReadOnly(e, !password);
        }
    }
    if (CanUserDo(kEditSecurityGroup)) {
        lists(true);
    } else {
        m_pbuttonAddGroup->setEnabled(false);
        m_pbuttonRemoveGroup->setEnabled(false);
        lists(false);
    }
}

// With 3 users, position 1 allows only Next, position 2 allows both and position 3 only Previous.
// Position 0, a user not found in the list, still allows Next, because Step() then goes to the
// first record.
void CMOXEditUserDetailDlg::UpdatePreviousNextButtons() {
    if (!m_pUser || !m_pUserList) {
        buttonPrevious->setEnabled(false);
        buttonNext->setEnabled(false);
        return;
    }
    const uint32_t at = PositionOf(m_pUser);
    if (at <= 1) {
        buttonNext->setEnabled(at < m_pUserList->GetCount() || at == 0);
        buttonPrevious->setEnabled(false);
    } else {
        buttonPrevious->setEnabled(true);
        buttonNext->setEnabled(at < m_pUserList->GetCount());
    }
}

// ---------------------------------------------------------------- e-mail

CZQString CMOXEditUserDetailDlg::GenerateEmailWarningText() const {
    // The checks run in order and the first one that applies supplies the text, so an inactive
    // user with an "Other" address is told only about being inactive. An empty result means no
    // obstacle was found and blanks the label.
    if (!m_pUser) return CZQString();
    if (!m_pUser->m_active) return CZQString("This user is globally inactive and cannot receive email.");
    const char* const prefix = "User is unable to receive email because ";
    auto because = [prefix](const char* reason) { return CZQString((std::string(prefix) + reason).c_str()); };
    const CEmail* email = m_pUser->m_emails.FetchEmailAt(1);
    if (!email) return because("no email address is specified.");
    if (email->m_type == kEMailMAPI) return because("the selected email address type is 'MAPI'.");
    if (email->m_type == kEMailOther) return because("the selected email address type is 'Other'.");
    if (email->m_address.IsEmpty()) return because("no email address is specified.");
    CMOXClientDoc* doc = GetClientDoc();
    // The server options are asked for only when nothing in the record itself prevents mail. If
    // they cannot be had, no warning is given.
    if (email->m_type == kEMailInternet && doc && doc->ClientCache()) {
        const std::shared_ptr<CMOXOptions> options = doc->ClientCache()->GetServerOptions(nullptr);
        if (options && !options->GetEnableSMTP())
            return because("sending mail via SMTP is not configured on the server.");
    }
    return CZQString();
}

void CMOXEditUserDetailDlg::slotUpdateEmailWarningText() {
    if (!m_pUser) return;
    const QVariant data = m_pcomboEmailType->currentData();
    // The type is 0 when nothing is selected, which matches none of the codes in the combo box.
    const uint32_t type = data.isValid() ? data.toUInt() : 0;
    const QString address = m_plineeditEmailAddress->text();
    if (address.isEmpty()) {
        m_plabelEmailWarning->setText(ToQString(GenerateEmailWarningText()));
        return;
    }
    // The typed address goes in front for the check and out again.
    CEmailList& emails = m_pUser->m_emails;
    std::vector<CEmail*> kept;
    // Real copies are needed, because emptying the list deletes the originals. Any CEmail pointer
    // fetched from this user earlier is invalid after this method.
    for (uint32_t i = 1; i <= emails.GetCount(); ++i) kept.push_back(new CEmail(*emails.FetchEmailAt(i)));
    emails.EmptyListAndDeleteContents();
    emails.AddEmailToList(new CEmail(m_pUser->GetDBRecordID(), type, ShownFieldValue(m_plineeditEmailAddress)));
    // GenerateEmailWarningText() reads entry 1 of the user's list, so the typed address has to be
    // the entry there while it runs. No return may be added between here and the loop that puts
    // the copies back, or the user's addresses would be lost.
    const CZQString text = GenerateEmailWarningText();
    emails.EmptyListAndDeleteContents();
    // The list takes the copies over in their old order, so they are not deleted here.
    for (CEmail* email : kept) emails.AddEmailToList(email);
    m_plabelEmailWarning->setText(ToQString(text));
}

// ---------------------------------------------------------------- groups

void CMOXEditUserDetailDlg::MoveOne(QListWidgetItem* item, QListWidget* from, QListWidget* to, CZQStringList& into,
                                    CZQStringList& outOf) {
    // Moves one item and notes its name for SaveRecord(). The raw name is used, not the displayed
    // text, because the lists are later matched against stored group names.
    const CZQString name = RawNameOf(item);
    // takeItem() hands ownership to the caller and addItem() passes it on to the other list, so
    // the item is never without an owner for long. It gives null when the item is not in this
    // list, and then nothing is noted.
    QListWidgetItem* taken = from->takeItem(from->row(item));
    if (!taken) return;
    to->addItem(taken);
    into.AddStringToList(name);
    // Keeps a name in at most one of the two lists, so the last move counts. Moving "Sales" right
    // puts it in m_GroupsAdded; moving it back takes it out there and puts it in m_GroupsRemoved.
    while (outOf.DeleteString(&name, false)) {
    }
}

void CMOXEditUserDetailDlg::MoveSelected(QListWidget* from, QListWidget* to, CZQStringList& into,
                                         CZQStringList& outOf) {
    // The row advances only past items that stay. With A and B selected out of A, B and C, taking
    // A moves B up to row 0, so row 0 is looked at again; stepping on would skip B. The bound is
    // read anew each time because the list shrinks.
    for (int row = 0; row < from->count();) {
        QListWidgetItem* item = from->item(row);
        if (item->isSelected()) {
            // Cleared before the move so that the item does not arrive selected, ready to be sent
            // straight back by the opposite button.
            item->setSelected(false);
            MoveOne(item, from, to, into, outOf);
        } else {
            ++row;
        }
    }
    from->sortItems();
    to->sortItems();
}

void CMOXEditUserDetailDlg::slotAddGroup() {
    MoveSelected(m_plistboxGroups, m_plistboxMemberGroups, m_GroupsAdded, m_GroupsRemoved);
}

void CMOXEditUserDetailDlg::slotRemoveGroup() {
    MoveSelected(m_plistboxMemberGroups, m_plistboxGroups, m_GroupsRemoved, m_GroupsAdded);
}

void CMOXEditUserDetailDlg::slotDoubleClickedGroups(QListWidgetItem* item) {
    if (!item) return;
    MoveOne(item, m_plistboxGroups, m_plistboxMemberGroups, m_GroupsAdded, m_GroupsRemoved);
    m_plistboxGroups->sortItems();
    m_plistboxMemberGroups->sortItems();
}

void CMOXEditUserDetailDlg::slotDoubleClickedMemberGroups(QListWidgetItem* item) {
    if (!item) return;
    MoveOne(item, m_plistboxMemberGroups, m_plistboxGroups, m_GroupsRemoved, m_GroupsAdded);
    m_plistboxGroups->sortItems();
    m_plistboxMemberGroups->sortItems();
}

// ---------------------------------------------------------------- navigation

void CMOXEditUserDetailDlg::Step(bool next) {
    // Saves in edit mode, refreshes the cache, then moves to the neighbouring record and fills the
    // form from it. In view mode it only moves.
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXClientDoc* doc = GetClientDoc();
    if (m_eViewMode == kViewModeEdit && m_pUser) {
        // A refused or failed save keeps the current record and everything typed, so the user can
        // correct it.
        if (!SaveRecord()) return;
        if (doc && doc->ClientCache()) {
            // SaveRecord() does not write to the record, so after a rename it still holds the old
            // name. The new one is set before the refresh is asked for.
            m_pUser->m_userName = Trimmed(m_peditUsername);
            doc->ClientCache()->RefreshUser(m_pUser);
            if (m_pSecurityGroupList)
                for (uint32_t i = 1; i <= m_pSecurityGroupList->GetCount(); ++i) {
                    CMOXSecurityGroup* group = m_pSecurityGroupList->FetchMOXSecurityGroupAt(i);
                    // Only groups touched by this edit are refreshed. This must happen before
                    // PopulateFields(), which empties both lists.
                    if (group && (m_GroupsAdded.IsStringInList(group->m_name, false) ||
                                  m_GroupsRemoved.IsStringInList(group->m_name, false)))
                        doc->ClientCache()->RefreshSecurityGroup(group);
                }
        }
    }
    const uint32_t at = PositionOf(m_pUser);
    const uint32_t count = m_pUserList ? m_pUserList->GetCount() : 0;
    uint32_t to = 0;
    // Positions start at 1, and 0 means stay. At 3 of 5, Next gives 4 and Previous 2; at 5 of 5,
    // Next gives 0 and the same record is shown again. The test for more than 1 comes before the
    // subtraction, as the positions are unsigned.
    if (next && at + 1 <= count) to = at + 1;
    if (!next && at > 1 && at - 1 <= count) to = at - 1;
    if (to) m_pUser = m_pUserList->FetchMOXUserDetailAt(to);
    PopulateFields();
    UpdatePreviousNextButtons();
    m_peditFirstName->setFocus();
    m_peditFirstName->deselect();
}

void CMOXEditUserDetailDlg::slotNextClicked() { Step(true); }

void CMOXEditUserDetailDlg::slotPreviousClicked() { Step(false); }

void CMOXEditUserDetailDlg::accept() {
    bool saved = false;
    {
        // The inner block ends the life of the cursor object before the dialog closes. If saving
        // fails, the dialog stays open with its contents.
        CVRChangeCursor wait(Qt::WaitCursor);
        saved = SaveRecord();
    }
    if (saved) CMOXDialog::accept();
}

// ---------------------------------------------------------------- saving

bool CMOXEditUserDetailDlg::SaveRecord() {
    // Checks the form, builds a request holding only what differs, and sends it followed by the
    // group changes. True means the dialog may close or step on, including when there was nothing
    // to save; false means stay. The current record itself is not altered.
    CMOXClientDoc* doc = GetClientDoc();
    const bool own = IsOwnRecord();
    const CZQString first = Trimmed(m_peditFirstName), last = Trimmed(m_peditLastName);
    const CZQString userName = Trimmed(m_peditUsername);
    const QString password = m_peditPassword->text(), confirmation = m_peditConfirmPassword->text();
    // A field the user has not touched gives back its stored bytes, so it compares equal to the
    // record below and is left out of the request.
    const CZQString initials = ShownFieldValue(m_peditInitials);
    const CZQString company = ShownFieldValue(m_plineeditCompany);
    const CZQString address = ShownFieldValue(m_pricheditCompanyAddr), notes = ShownFieldValue(m_pricheditNotes);
    const QString placeholder = ToQString(CZQString::kGenericPasswordStr);
    auto refuse = [this](const char* text) {
        VRMessageBox(CZQString(text), this, QMessageBox::Warning, g_ppixmapUsers);
        return false;
    };
    if (first.IsEmpty() && last.IsEmpty()) return refuse("You must enter a first name or last name.");
    if (userName.IsEmpty()) return refuse("Username cannot be blank.");
    if (userName.Compare(CVRUser::kSystemUserName, true) == 0)
        return refuse("Error: System is reserved for trigger actions.");
    // The confirmation is checked only when the placeholder has been replaced, since the
    // confirmation field starts empty.
    const bool passwordChanged = password != placeholder;
    if (passwordChanged && password != confirmation)
        return refuse(
            "Cannot save this user because the passwords do not match. Make sure you have typed in the correct "
            "password to confirm your password.");
    // Trimming cuts white space at the ends only, so "abc " shrinks from 4 characters to 3 and is
    // refused, while "a b" passes.
    if (password.trimmed().size() != password.size())
        return refuse("Cannot save this user because the password contains invalid whitespace characters.");
    bool rename = false;
    if (m_eViewMode == kViewModeEdit && m_pUser && m_pUser->m_userName.Compare(userName, true) != 0) {
        const CZQString question(
            "Neither the old username nor the new username can ever be used by a different user after the rename "
            "is completed. \nAre you sure you want to rename the username?");
        // Answer 0 is the first button, "Yes". Any other answer puts the stored name back into the
        // field and stops the save, leaving the other edits in place.
        if (VRAskBox(question, this, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString("Edit User"), 0, 1) !=
            0) {
            SetShownField(m_peditUsername, m_pUser->m_userName);
            m_peditUsername->setFocus();
            return false;
        }
        rename = true;
    }

    const CMOXUserDetail* stored = m_pUser;
    MOXUserInfoChange request;
    request.userName = userName;
    request.newUser = m_eViewMode == kViewModeAdd;
    if (passwordChanged) request.password = CZQStringFromQString(password);
    // Without a stored record everything differs, so a new user's fields are all sent, even the
    // empty ones. The callers pick an empty string in that case because there is no record to read
    // from.
    auto differs = [stored](const CZQString& was, const CZQString& now) { return !stored || was.Compare(now) != 0; };
    if (differs(stored ? stored->m_notes : CZQString(), notes)) {
        request.note = notes;
    }
    if (differs(stored ? stored->m_firstName : CZQString(), first)) {
        request.firstName = first;
    }
    if (differs(stored ? stored->m_middleInitial : CZQString(), initials)) {
        request.initials = ShownFieldValue(m_peditInitials, true);
    }
    if (differs(stored ? stored->m_lastName : CZQString(), last)) {
        request.lastName = last;
    }
    if (differs(stored ? stored->m_company : CZQString(), company)) {
        request.company = company;
    }
    if (differs(stored ? stored->m_companyAddress : CZQString(), address)) {
        request.companyAddress = address;
    }
    const uint32_t owner = stored ? stored->GetDBRecordID() : kNoRecord;
    // Turns the combo box index back into the type code, the reverse of the step in
    // PopulateEmailPhonePage(): index 2 is type 3.
    const uint32_t type1 = static_cast<uint32_t>(m_pcomboPhoneType1->currentIndex() + 1);
    const uint32_t type2 = static_cast<uint32_t>(m_pcomboPhoneType2->currentIndex() + 1);
    const CZQString phone1 = ShownFieldValue(m_plineeditPhoneNum1), phone2 = ShownFieldValue(m_plineeditPhoneNum2);
    const CPhoneNumber* storedFirst = stored ? stored->m_phones.FetchPhoneNumberAt(1) : nullptr;
    const CPhoneNumber* storedSecond = stored ? stored->m_phones.FetchPhoneNumberAt(2) : nullptr;
    bool phonesChanged = false, firstEqual = false;
    // With no stored phone, a change needs a typed number; picking another type beside two empty
    // fields does not count. The same holds for the second row when only the first is stored.
    if (!storedFirst) {
        phonesChanged = !phone1.IsEmpty() || !phone2.IsEmpty();
    } else if (!SamePhone(storedFirst, type1, phone1)) {
        phonesChanged = true;
    } else {
        firstEqual = true;
        phonesChanged = storedSecond ? !SamePhone(storedSecond, type2, phone2) : !phone2.IsEmpty();
    }
    // Both rows are sent as soon as either differs. Row 1 keeps the id of the stored first phone,
    // while row 2 takes over the stored second id only when the first row is unchanged. Editing
    // just the second number therefore sends both rows with their old ids.
    if (phonesChanged) {
        request.phonesSet = true;
        auto row1 = std::make_unique<CPhoneNumber>(owner, type1, phone1);
        if (storedFirst) row1->SetDBRecordID(storedFirst->GetDBRecordID());
        auto row2 = std::make_unique<CPhoneNumber>(owner, type2, phone2);
        if (storedSecond && firstEqual) row2->SetDBRecordID(storedSecond->GetDBRecordID());
        request.phones.push_back(std::move(row1));
        request.phones.push_back(std::move(row2));
    }
    const QVariant typeData = m_pcomboEmailType->currentData();
    const uint32_t emailType = typeData.isValid() ? typeData.toUInt() : 0;
    const CZQString emailText = ShownFieldValue(m_plineeditEmailAddress);
    const CEmail* storedEmail = stored ? stored->m_emails.FetchEmailAt(1) : nullptr;
    // Clearing a stored address is a change too: the entry is then sent with an empty address
    // under its old id. Without a stored address, choosing a type alone is not a change.
    const bool emailChanged = !storedEmail ? !emailText.IsEmpty()
                                           : storedEmail->m_type != emailType ||
                                                 storedEmail->m_address.Compare(emailText) != 0;
    if (emailChanged) {
        request.emailsSet = true;
        auto email = std::make_unique<CEmail>(owner, emailType, emailText);
        if (storedEmail) email->SetDBRecordID(storedEmail->GetDBRecordID());
        request.emails.push_back(std::move(email));
    }
    // stored is not null here, because rename is set only when there is a current user.
    if (rename) request.previousUserName = stored->m_userName;
    // The request fields are tested for being set, not for having content, so a note that was
    // emptied still counts as a change. The password is kept apart because a password change alone
    // can take a different route below.
    const bool otherChanged = rename || request.note || request.firstName || request.initials ||
                              request.lastName || request.company || request.companyAddress ||
                              phonesChanged || emailChanged;
    const bool userChanged = passwordChanged || otherChanged || request.newUser;
    // Nothing to send is a success, and it is settled before the server is contacted, so OK on an
    // untouched form works without a connection.
    if (!userChanged && m_GroupsAdded.GetCount() == 0 && m_GroupsRemoved.GetCount() == 0) return true;
    if (!doc || !doc->Comms()) return false;
    CMOXComms* comms = doc->Comms();
    // From here on, each way out after a successful connect has to call ServerDisconnect(); a new
    // early return must do so as well.
    const uint8_t connected = doc->ServerConnect(false);
    if (connected != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error updating users: "), comms->ResultOf(connected), g_ppixmapUsers);
        return false;
    }
    const CZQString newPassword = request.password.value_or(CZQString());
    CMOXResult saved;
    // Changing only one's own password uses a request of its own. As soon as another field changes
    // too, the password travels inside the general request. When only groups changed, neither is
    // sent and saved keeps its default value, which the check below takes as success.
    if (passwordChanged && own && !otherChanged)
        saved = MOXChangeOwnPassword(*comms, newPassword);
    else if (userChanged)
        saved = MOXSetUserInfo(*comms, request);
    if (!saved.Ok()) {
        MOXShowFailure(this, CZQString("Error updating users: "), saved, g_ppixmapUsers);
        comms->ServerDisconnect(false);
        return false;
    }
    // The document's own login data follows only after the server has accepted the change.
    if (own && passwordChanged) doc->ChangeOurPassword(newPassword);
    if (own && rename) {
        CZQStringList former;
        former.AddStringListToList(stored->m_oldUserNames);
        // The record still holds the old name at this point, so it is added as the latest of the
        // former names.
        former.AddStringToList(stored->m_userName);
        doc->ChangeOurUsername(request.userName);
        comms->SetOldUsernames(former);
    }
    if (m_GroupsAdded.GetCount() > 0 || m_GroupsRemoved.GetCount() > 0) {
        // One request per group; a refused one is told and the others still go.
        CMOXClientCacheManager* cache = doc->ClientCache();
        CZQStringList user, none;
        // The group requests refer to the user by the new name, so they have to come after the
        // request that creates or renames the user.
        user.AddStringToList(request.userName);
        auto send = [&](const CZQStringList& names, bool adding, const char* prefix) {
            for (uint32_t i = 1; i <= names.GetCount(); ++i) {
                const CZQString& group = *names.GetStringAt(i);
                // The user is passed in the second argument to join the group or in the third to
                // leave it. Without a cache, each group is reported as a general error. The
                // outcome does not alter the return value, as the user data is already saved by
                // then.
                const CMOXResult result = !cache   ? CMOXResult::Of(kCmdStatusGeneralError)
                                          : adding ? cache->SetSecurityGroupMembers(group, user, none)
                                                   : cache->SetSecurityGroupMembers(group, none, user);
                if (!result.Ok()) MOXShowFailure(this, CZQString(prefix), result, g_ppixmapUsers);
            }
        };
        send(m_GroupsAdded, true, "Unable to save security groups: ");
        send(m_GroupsRemoved, false, "Error updating users: ");
    }
    comms->ServerDisconnect(false);
    return true;
}
