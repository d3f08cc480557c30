// The server options dialog's "Update Check" and "Auto Update Check" pages:
// the result of the server's last look for product updates, a check run at
// once (the server asks the maker; busy answers are retried), the link to the
// download page, and the settings of the server's automatic check. The first
// page only displays; the second goes back into the record at acceptance,
// each setting as its control shows it.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/MOXServerDatabaseValues.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CUrlMouseFilter.h"
#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"

// The maker's download page for the product; a build may name another.
#ifndef TMOX_DOWNLOAD_PAGE
#define TMOX_DOWNLOAD_PAGE "https://www.tavrinmox.com/downloads/"
#endif

using namespace moxserveroptions;

namespace {


// Read-only rather than disabled: the text can still take the focus, be selected and be copied,
// but typing cannot change it. The Named call gives the edit its object name and accessible texts.
QLineEdit* Display(QWidget* parent, const char* objectName, const char* name, const char* description) {
    auto* edit = Named(new QLineEdit(parent), objectName, name, description);
    edit->setReadOnly(true);
    return edit;
}

// Used both for the stored last check and for the one just run, so the two appear in the same
// format. The time is converted to the client's local time.
QString LocalTime(const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text, true, false);
    return ToQString(text);
}

// Busy is the one status slotCheckForUpdates answers with another call; with a different failure
// it stops at once.
constexpr uint8_t kServerBusy = kCmdStatusServerBusy;
// This is the total number of calls, the first included: a server that stays busy is asked once
// and then three more times.
constexpr int kUpdateCheckCalls = 4;

}  // namespace

// Creates the widgets of both pages and lays them out, without values or connections. It has to
// run before InitializeUpdatePages, SetUpdatePagesToDlg and GetUpdatePagesFromDlg, because these
// use the member pointers assigned here without testing them.
void CMOXServerOptionsDlg::BuildUpdatePages() {
    // Update Check
    auto* update = new QWidget(m_tabwidgetServerOptions);
    update->setObjectName(QStringLiteral("m_pageUpdate"));
    m_tabwidgetServerOptions->addTab(update, Tr("Update Check"));
    auto* grid = new QGridLayout(update);
    auto* results = new QGroupBox(Tr("Update Results"), update);
    results->setObjectName(QStringLiteral("m_groupUpdateResults"));
    auto* resultsGrid = new QGridLayout(results);
    // The three display edits are created ahead of the grid rows because the caption calls below
    // take them as an argument.
    m_editUpdateLastCheck = Display(results, "m_editUpdateLastCheck", "Last check text", "display last check");
    m_editUpdateInstalledVersion =
        Display(results, "m_editUpdateInstalledVersion", "Installed version text", "display installed version");
    m_editUpdateAvailableVersion =
        Display(results, "m_editUpdateAvailableVersion", "Available update text", "display available update");
    resultsGrid->addWidget(
        RightCaption(results, "m_labelUpdateLastCheck", "&Last check:", m_editUpdateLastCheck), 0, 0);
    resultsGrid->addWidget(m_editUpdateLastCheck, 0, 1);
    resultsGrid->addWidget(RightCaption(results, "m_labelUpdateInstalledVersion",
                                        "&Installed version:", m_editUpdateInstalledVersion),
                           1, 0);
    resultsGrid->addWidget(m_editUpdateInstalledVersion, 1, 1);
    resultsGrid->addWidget(RightCaption(results, "m_labelUpdateAvailableVersion",
                                        "&Available update:", m_editUpdateAvailableVersion),
                           2, 0);
    resultsGrid->addWidget(m_editUpdateAvailableVersion, 2, 1);
    m_editUpdateReleaseNotes = Named(new CVRTextEdit(results), "m_editUpdateReleaseNotes",
                                     "Release notes text", "display release notes");
    m_editUpdateReleaseNotes->setReadOnly(true);
    // The notes are plain text: this setting goes with the setPlainText calls that fill the field,
    // so markup in a server's text appears literally.
    m_editUpdateReleaseNotes->setAcceptRichText(false);
    // Tab moves on to the next control instead of being taken by the text field.
    m_editUpdateReleaseNotes->setTabChangesFocus(true);
    resultsGrid->addWidget(
        Caption(results, "m_labelUpdateReleaseNotes", "&Release Notes:", m_editUpdateReleaseNotes), 3, 0, 1, 2);
    resultsGrid->addWidget(m_editUpdateReleaseNotes, 4, 0, 1, 2);
    auto* linkRow = new QHBoxLayout();
    // The label is still empty and inert here. SetUpdatePagesToDlg gives it its text, and
    // InitializeUpdatePages gives it the event filter that reacts to clicks.
    m_clickLabelCorvaneURL = new CVRQClickableLabel(results);
    m_clickLabelCorvaneURL->setObjectName(QStringLiteral("m_clickLabelCorvaneURL"));
    linkRow->addWidget(m_clickLabelCorvaneURL);
    // The expanding spacer takes the spare width of the row, so the label stays about as wide as
    // its text and the clickable area does not run across the whole group.
    linkRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    resultsGrid->addLayout(linkRow, 5, 0, 1, 2);
    grid->addWidget(results, 0, 0, 1, 2);
    m_buttonUpdateCheck = Named(new QPushButton(Tr("&Check for update"), update), "m_buttonUpdateCheck",
                                "check for update push button", "check for update");
    m_buttonUpdateCheck->setMinimumSize(80, 25);
    // Push buttons in a QDialog are auto-default unless told otherwise. Without this, pressing
    // Return in the dialog could start an update check.
    m_buttonUpdateCheck->setAutoDefault(false);
    grid->addWidget(m_buttonUpdateCheck, 1, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);

    // Auto Update Check
    auto* automatic = new QWidget(m_tabwidgetServerOptions);
    automatic->setObjectName(QStringLiteral("m_pageAutoUpdate"));
    m_tabwidgetServerOptions->addTab(automatic, Tr("Auto Update Check"));
    auto* column = new QVBoxLayout(automatic);
    auto* message =
        new QLabel(Tr("The Update Check will contact Vorlane Software to check for updates."), automatic);
    message->setObjectName(QStringLiteral("m_labelAutoUpdateMessage"));
    column->addWidget(message);
    m_checkAutoUpdateEnable =
        Named(new QCheckBox(Tr("&Automatically check for Tavrin MOX updates"), automatic), "m_checkAutoUpdateEnable",
              "automatically check for tavrin M O X updates check box", "Automatically check for Tavrin MOX updates");
    column->addWidget(m_checkAutoUpdateEnable);
    // The settings below are children of this group box, and Qt disables children along with their
    // parent. Greying the box therefore greys the whole block.
    m_groupboxAutoUpdateCheckOptions = new QGroupBox(Tr("Update Check Options"), automatic);
    m_groupboxAutoUpdateCheckOptions->setObjectName(QStringLiteral("m_groupboxAutoUpdateCheckOptions"));
    auto* options = new QGridLayout(m_groupboxAutoUpdateCheckOptions);
    QWidget* group = m_groupboxAutoUpdateCheckOptions;
    m_spinAutoUpdateInterval =
        Named(new QSpinBox(group), "m_spinAutoUpdateInterval", "Check for updates every interval spin box",
              "Select check for updates every interval");
    // QSpinBox clamps what it is given: a stored interval of 0 shows as 1 and one of 60 shows as
    // 52. Acceptance then writes the clamped number back to the record.
    m_spinAutoUpdateInterval->setRange(1, 52);
    // The suffix is display only; value() still returns the bare number of weeks.
    m_spinAutoUpdateInterval->setSuffix(Tr(" weeks"));
    m_labelAutoUpdatePrespin =
        Caption(group, "m_labelAutoUpdatePrespin", "&Check for updates every", m_spinAutoUpdateInterval);
    auto* intervalRow = new QHBoxLayout();
    intervalRow->addWidget(m_labelAutoUpdatePrespin);
    intervalRow->addWidget(m_spinAutoUpdateInterval);
    intervalRow->addStretch(1);
    // The options grid has three columns: a narrow indent, the captions, and the edits. The
    // interval row and the check boxes span all three, while the radio buttons and address rows
    // start in column 1.
    options->addLayout(intervalRow, 0, 0, 1, 3);
    m_checkAutoUpdateProductNotify =
        Named(new QCheckBox(Tr("Send email notification for product &updates"), group), "m_checkAutoUpdateProductNotify",
              "send email notification for product updates check box", "Send email notification for product updates");
    options->addWidget(m_checkAutoUpdateProductNotify, 1, 0, 1, 3);
    // This fixed spacer, 20 pixels wide, is what gives column 0 its width and so indents the radio
    // buttons and address rows beneath their check boxes.
    options->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    // The three radio buttons share one parent, which makes Qt treat them as one exclusive set.
    // Moving one of them to another parent would let two be checked together, and NotifyChoice
    // would then report the first it finds.
    m_radioAutoUpdateNotifyMajor =
        Named(new QRadioButton(Tr("&Notify for major releases"), group), "m_radioAutoUpdateNotifyMajor",
              "notify for major releases radio button", "notify for major releases");
    m_radioAutoUpdateNotifyMinor =
        Named(new QRadioButton(Tr("N&otify for major and minor releases"), group), "m_radioAutoUpdateNotifyMinor",
              "notify for major and minor releases radio button", "notify for major and minor releases");
    m_radioAutoUpdateNotifyAll = Named(new QRadioButton(Tr("Noti&fy for major, minor, and maintenance releases"), group),
                                       "m_radioAutoUpdateNotifyAll",
                                       "notify for major minor and maintenance releases radio button",
                                       "notify for major minor and maintenance releases");
    options->addWidget(m_radioAutoUpdateNotifyMajor, 2, 1, 1, 2);
    options->addWidget(m_radioAutoUpdateNotifyMinor, 3, 1, 1, 2);
    options->addWidget(m_radioAutoUpdateNotifyAll, 4, 1, 1, 2);
    m_checkAutoUpdateBetaNotify =
        Named(new QCheckBox(Tr("Send email notification for upcoming &beta releases"), group),
              "m_checkAutoUpdateBetaNotify", "send email notification for upcoming beta releases check box",
              "Send email notification for upcoming beta releases");
    options->addWidget(m_checkAutoUpdateBetaNotify, 5, 0, 1, 3);
    m_editAutoUpdateSendToAddress = Named(new QLineEdit(group), "m_editAutoUpdateSendToAddress",
                                          "Email send to address editable text", "Enter email send to address");
    m_editAutoUpdateReturnAddress = Named(new QLineEdit(group), "m_editAutoUpdateReturnAddress",
                                          "Email return address editable text", "Enter email return address");
    m_labelAutoUpdateSendToAddress =
        RightCaption(group, "m_labelAutoUpdateSendToAddress", "Email send &to address:", m_editAutoUpdateSendToAddress);
    m_labelAutoUpdateReturnAddress =
        RightCaption(group, "m_labelAutoUpdateReturnAddress", "Email &return address:", m_editAutoUpdateReturnAddress);
    options->addWidget(m_labelAutoUpdateSendToAddress, 6, 1);
    options->addWidget(m_editAutoUpdateSendToAddress, 6, 2);
    options->addWidget(m_labelAutoUpdateReturnAddress, 7, 1);
    options->addWidget(m_editAutoUpdateReturnAddress, 7, 2);
    // Extra width goes to the address edits, not to the indent or the captions.
    options->setColumnStretch(2, 1);
    column->addWidget(m_groupboxAutoUpdateCheckOptions);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Connects the widgets made by BuildUpdatePages. The check boxes are connected through clicked,
// which setChecked does not emit, so loading values does not run these slots and
// SetUpdatePagesToDlg has to refresh the enable states itself.
void CMOXServerOptionsDlg::InitializeUpdatePages() {
    // One validator serves both address edits. QLineEdit does not take ownership of a validator,
    // so sharing the object is allowed.
    auto* addresses = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 63);
    m_editAutoUpdateSendToAddress->setValidator(addresses);
    m_editAutoUpdateReturnAddress->setValidator(addresses);
    // The label's mouse events pass through this filter, whose signal leads to slotOpenUpdateURL.
    m_urlFilter = new CUrlMouseFilter(this);
    m_clickLabelCorvaneURL->installEventFilter(m_urlFilter);
    m_clickLabelCorvaneURL->setCursor(Qt::PointingHandCursor);
    connect(m_urlFilter, &CUrlMouseFilter::signalURLClicked, this, &CMOXServerOptionsDlg::slotOpenUpdateURL);
    connect(m_buttonUpdateCheck, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotCheckForUpdates);
    connect(m_checkAutoUpdateEnable, &QCheckBox::clicked, this, &CMOXServerOptionsDlg::slotUpdateAutoCheckOptions);
    connect(m_checkAutoUpdateProductNotify, &QCheckBox::clicked, this,
            &CMOXServerOptionsDlg::slotUpdateProductNotifyOptions);
    connect(m_checkAutoUpdateBetaNotify, &QCheckBox::clicked, this,
            &CMOXServerOptionsDlg::slotUpdateAutoUpdateEmailOptions);
}

// Turns the radio buttons into the stored number: 1 for major, 2 for major and minor, 3 for all
// releases. With no button checked the answer is also 3, matching the fallback in
// SetUpdatePagesToDlg.
int CMOXServerOptionsDlg::NotifyChoice() const {
    if (m_radioAutoUpdateNotifyMajor->isChecked()) return 1;
    if (m_radioAutoUpdateNotifyMinor->isChecked()) return 2;
    return 3;
}

// Fills both pages from the options record. The results on the first page come from the record's
// stored last check; slotCheckForUpdates later overwrites the same widgets with fresh values.
void CMOXServerOptionsDlg::SetUpdatePagesToDlg(const CMOXOptions& o) {
    m_editUpdateLastCheck->setText(LocalTime(o.GetUpdateLastCheck()));
    m_editUpdateInstalledVersion->setText(ToShownQString(o.GetUpdateCurrentVersion()));
    m_editUpdateAvailableVersion->setText(ToShownQString(o.GetUpdateAvailableVersion()));
    // The notes are put together in a fixed order: the critical banner, then the stored error
    // message, then the release notes. With an error of "timeout" and notes of "Fixes", the field
    // shows "timeout" on one line and "Fixes" on the next.
    QString notes;
    if (o.GetUpdatesAreCritical() == 1)
        notes += Tr("***** At least one of the following updates has been designated as critical *****") +
                 QStringLiteral("\n\n");
    if (!o.GetUpdateErrorMessage().IsEmpty())
        notes += ToShownQText(o.GetUpdateErrorMessage(), true) + QLatin1Char('\n');
    notes += ToShownQText(o.GetUpdateReleaseNotes(), true);
    m_editUpdateReleaseNotes->setPlainText(notes);
    // The markup colours and underlines the address but contains no anchor element, so the label
    // itself reports no link activation. The click is noticed by m_urlFilter instead.
    m_clickLabelCorvaneURL->setText(QStringLiteral("<font color=\"#0000FF\"><u>") +
                                    QString::fromLatin1(TMOX_DOWNLOAD_PAGE) + QStringLiteral("</u></font>"));

    m_checkAutoUpdateEnable->setChecked(o.GetAutoUpdateCheckEnabled());
    m_spinAutoUpdateInterval->setValue(o.GetAutoUpdateCheckInterval());
    m_checkAutoUpdateProductNotify->setChecked(o.GetAutoUpdateProductNotifyEnabled());
    // 1 and 2 select their own button and any other number selects the one for all releases. A
    // stored 0 thus shows as all releases and is written back as 3 on acceptance.
    const int16_t notify = o.GetAutoUpdateProductNotifyOption();
    (notify == 2 ? m_radioAutoUpdateNotifyMinor : notify == 1 ? m_radioAutoUpdateNotifyMajor
                                                              : m_radioAutoUpdateNotifyAll)
        ->setChecked(true);
    m_checkAutoUpdateBetaNotify->setChecked(o.GetAutoUpdateBetaNotifyOption());
    SetShownField(m_editAutoUpdateSendToAddress, o.GetAutoUpdateSendToAddress());
    SetShownField(m_editAutoUpdateReturnAddress, o.GetAutoUpdateReturnAddress());
    // Must come after the check boxes are set, since the enable states are worked out from them.
    slotUpdateAutoCheckOptions();
}

// Copies the second page into the record and leaves the record's update result fields alone.
// Greyed controls are read as well, so switching the automatic check off does not lose the
// interval, the notification choices or the addresses.
void CMOXServerOptionsDlg::GetUpdatePagesFromDlg(CMOXOptions& o) const {
    o.m_autoUpdateCheckEnabled = m_checkAutoUpdateEnable->isChecked();
    // The spin box range of 1 to 52 means the cast cannot lose anything.
    o.m_autoUpdateCheckInterval = static_cast<int16_t>(m_spinAutoUpdateInterval->value());
    o.m_autoUpdateProductNotifyEnabled = m_checkAutoUpdateProductNotify->isChecked();
    o.m_autoUpdateProductNotifyOption = static_cast<int16_t>(NotifyChoice());
    o.m_autoUpdateBetaNotifyOption = m_checkAutoUpdateBetaNotify->isChecked();
    o.m_autoUpdateSendToAddress = ShownFieldValue(m_editAutoUpdateSendToAddress);
    o.m_autoUpdateReturnAddress = ShownFieldValue(m_editAutoUpdateReturnAddress);
}

// First of three linked steps: this one sets the notification check boxes, the next the radio
// buttons, the last the address fields. The order matters because the later steps ask isEnabled()
// of check boxes set here. With the automatic check off and product notification still checked,
// that box is greyed, so the radio buttons and addresses are greyed too.
void CMOXServerOptionsDlg::slotUpdateAutoCheckOptions() {
    const bool on = m_checkAutoUpdateEnable->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_groupboxAutoUpdateCheckOptions, m_labelAutoUpdatePrespin,
                                                      m_spinAutoUpdateInterval, m_checkAutoUpdateProductNotify,
                                                      m_checkAutoUpdateBetaNotify})
        w->setEnabled(on);
    slotUpdateProductNotifyOptions();
}

void CMOXServerOptionsDlg::slotUpdateProductNotifyOptions() {
    // Checked alone is not enough: a greyed check box keeps its check mark, and its radio buttons
    // must still be off.
    const bool on = m_checkAutoUpdateProductNotify->isChecked() && m_checkAutoUpdateProductNotify->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioAutoUpdateNotifyMajor, m_radioAutoUpdateNotifyMinor,
                                                      m_radioAutoUpdateNotifyAll})
        w->setEnabled(on);
    // The address fields also depend on the product notification box, so a click on it has to
    // refresh them as well.
    slotUpdateAutoUpdateEmailOptions();
}

void CMOXServerOptionsDlg::slotUpdateAutoUpdateEmailOptions() {
    // Either kind of notification needs the addresses. With product notification off and beta
    // notification on, the address fields stay usable while the radio buttons are greyed.
    const bool on = (m_checkAutoUpdateProductNotify->isChecked() && m_checkAutoUpdateProductNotify->isEnabled()) ||
                    (m_checkAutoUpdateBetaNotify->isChecked() && m_checkAutoUpdateBetaNotify->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelAutoUpdateSendToAddress, m_editAutoUpdateSendToAddress,
                                                      m_labelAutoUpdateReturnAddress, m_editAutoUpdateReturnAddress})
        w->setEnabled(on);
}

// Runs a check through the server connection and shows the outcome. Without a client document or a
// connection it returns without a message. The fields change only after a successful reply, so a
// failure leaves the earlier results on display.
void CMOXServerOptionsDlg::slotCheckForUpdates() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    MOXProductUpdateInfo info;
    CMOXResult checked;
    for (int call = 0; call < kUpdateCheckCalls; ++call) {
        checked = MOXGetProductUpdateInformation(*comms, info);
        // Success and failures other than busy both end the loop; the test below tells them apart.
        // Repeated calls follow one another without a pause.
        if (checked.status != kServerBusy) break;
    }
    // A call can succeed and still bring no reply data, which is reported as a failure too.
    if (!checked.Ok() || !info.replied) {
        // The standard text is filled in only when the result carries none, so an explanation that
        // came with the busy status is kept.
        if (checked.text.IsEmpty() && checked.status == kServerBusy)
            checked.text = "Server was busy. Try again later.";
        MOXShowFailure(this, CZQString("Error checking for updates: "), checked);
        return;
    }
    m_editUpdateLastCheck->setText(LocalTime(info.lastCheck));
    m_editUpdateInstalledVersion->setText(ToShownQString(info.installedVersion));
    m_editUpdateAvailableVersion->setText(ToShownQString(info.availableUpdate));
    // The preface, when there is one, is closed with a line break before the release notes; an
    // empty preface adds no blank first line.
    QString notes = ToShownQText(info.releaseNotesPreface, true);
    if (!notes.isEmpty()) notes += QLatin1Char('\n');
    notes += ToShownQText(info.releaseNotes, true);
    m_editUpdateReleaseNotes->setPlainText(notes);
    // An empty available version means nothing new was found, and an empty field alone could be
    // taken for a check that did not run. When there is an update, the filled fields are the
    // answer and no box appears.
    if (info.availableUpdate.IsEmpty())
        VRMessageBox(CZQString("The check for updates was successful. There are no updates available at this time."),
                     this, QMessageBox::Information, nullptr, CZQString("Check for Updates"));
}

// Opens the same constant that the label displays, so the address shown and the one opened cannot
// drift apart. Without a client document the click does nothing.
void CMOXServerOptionsDlg::slotOpenUpdateURL() {
    if (CMOXClientDoc* doc = GetClientDoc()) doc->OpenBrowserToAddress(CZQString(TMOX_DOWNLOAD_PAGE), this);
}
