// The server options dialog's Caching and Logging pages: the dynamic branch
// cache limits, the log levels for the server database, the system log and
// mail, the mail addresses and the start-up log switches. A stored value no
// control can show (a level past the list, a limit beyond a spin box's
// range) is handed back as stored until the user changes that control.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"

using namespace moxserveroptions;

namespace {

const char* const kLevels[] = {"No Logging", "Severe Error", "Error", "Warning", "Unusual Activity", "Information"};
constexpr int kMailLevels = 5;


QCheckBox* Check(QWidget* parent, const char* objectName, const char* text) {
    QString plain = Tr(text);
    plain.remove(QLatin1Char('&'));
    auto* box = new QCheckBox(Tr(text), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAccessibleName(plain.toLower() + Tr(" check box"));
    box->setAccessibleDescription(plain);
    return box;
}

QSpinBox* Spin(QWidget* parent, const char* objectName, const char* name, const char* description, int low,
               int high, int value, const char* suffix = nullptr) {
    auto* spin = Named(new QSpinBox(parent), objectName, name, description);
    if (low != high) spin->setRange(low, high);
    spin->setValue(value);
    if (suffix) spin->setSuffix(Tr(suffix));
    return spin;
}



// The item of a stored level: past either end, the list's last item.
int LevelIndex(const QComboBox* combo, int16_t level) {
    return level < 0 || level >= combo->count() ? combo->count() - 1 : level;
}

}  // namespace

void CMOXServerOptionsDlg::BuildCachingLoggingPages() {
    // Caching
    auto* caching = new QWidget(m_tabwidgetServerOptions);
    caching->setObjectName(QStringLiteral("m_pageCaching"));
    m_tabwidgetServerOptions->addTab(caching, Tr("Caching"));
    auto* column = new QVBoxLayout(caching);
    auto* group = new QGroupBox(Tr("Dynamic Branch Caching"), caching);
    group->setObjectName(QStringLiteral("m_groupDynamicCaching"));
    auto* rows = new QVBoxLayout(group);
    auto row = [&](QWidget* first, QWidget* second) {
        auto* line = new QHBoxLayout();
        line->addWidget(first);
        line->addWidget(second);
        line->addItem(HSpacer());
        rows->addLayout(line);
    };
    m_spinMinCachedBranches = Spin(group, "m_spinMinCachedBranches", "Minimum dynamic branches to cache spin box",
                                   "Select minimum dynamic branches to cache", 0, 0, 10);
    row(Caption(group, "m_labelMinCachedBranches", "&Minimum dynamic branches to cache per mainline:",
                m_spinMinCachedBranches),
        m_spinMinCachedBranches);
    m_spinCacheTimeout = Spin(group, "m_spinCacheTimeout", "Inactivity time out time spin box",
                              "Select inactivity time out time", 5, 9999, 60, " minutes");
    row(Caption(group, "m_labelCacheTimeout", "&Inactivity timeout:", m_spinCacheTimeout), m_spinCacheTimeout);
    m_spinMaxCachedBraches = Spin(group, "m_spinMaxCachedBraches", "Maximum dynamic branches to cache spin box",
                                  "select maximum dynamic branches to cache ", 1, 999, 100);
    row(Caption(group, "m_labelMaxCachedBranches", "Ma&ximum dynamic branches to cache per mainline:",
                m_spinMaxCachedBraches),
        m_spinMaxCachedBraches);
    m_checkForceToCOD = Named(new QCheckBox(Tr("&Force branch to cache on demand after inactivity timeout:"), group),
                              "m_checkForceToCOD",
                              "Force branch to cache on demand after inactivty timeout check box ",
                              "Force branch to cache on demand after inactivty timeout ");
    m_spinForceToCOD = Spin(group, "m_spinForceToCOD", "Cache time out days spin box", "Select cache time out days", 1,
                            999, 120, " days");
    row(m_checkForceToCOD, m_spinForceToCOD);
    column->addWidget(group);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Logging
    auto* logging = new QWidget(m_tabwidgetServerOptions);
    logging->setObjectName(QStringLiteral("m_pageLogging"));
    m_tabwidgetServerOptions->addTab(logging, Tr("Logging"));
    auto* grid = new QGridLayout(logging);
    m_comboDBEventLogLevel = Named(new QComboBox(logging), "m_comboDBEventLogLevel",
                                   "Write to server database log level combo box",
                                   "Select write to server database log level");
    grid->addWidget(
        Caption(logging, "m_labelWriteServerDB", "Write to server &database:", m_comboDBEventLogLevel, true), 0, 0);
    grid->addWidget(m_comboDBEventLogLevel, 0, 1);
    auto* andMore = new QLabel(Tr("level and more severe"), logging);
    andMore->setObjectName(QStringLiteral("m_labelDBandMore"));
    grid->addWidget(andMore, 0, 2);
    grid->addItem(HSpacer(), 0, 3);
    m_comboNTEventLogLevel = Named(new QComboBox(logging), "m_comboNTEventLogLevel", "Write to NT event log combo box",
                                   "Select write to NT event log combo box");
    m_labelNTEventLog = Caption(logging, "m_labelNTEventLog", "Write to &NT event log:", m_comboNTEventLogLevel, true);
    grid->addWidget(m_labelNTEventLog, 1, 0);
    grid->addWidget(m_comboNTEventLogLevel, 1, 1);
    auto* ntMore = new QLabel(Tr("level and more severe"), logging);
    ntMore->setObjectName(QStringLiteral("m_labelNTandMore"));
    grid->addWidget(ntMore, 1, 2);
    grid->addItem(HSpacer(), 1, 3);

    auto* mail = new QGroupBox(Tr("Email Notifications"), logging);
    mail->setObjectName(QStringLiteral("m_groupEmailNotifications"));
    auto* mailGrid = new QGridLayout(mail);
    auto* levelRow = new QHBoxLayout();
    m_comboSendLogEmailLevel = Named(new QComboBox(mail), "m_comboSendLogEmailLevel",
                                     "Send email notification level combo box", "Select send email notification level");
    levelRow->addWidget(Caption(mail, "m_labelSendLogEmail", "Send &email notification:", m_comboSendLogEmailLevel));
    levelRow->addWidget(m_comboSendLogEmailLevel);
    auto* mailMore = new QLabel(Tr("level and more severe"), mail);
    mailMore->setObjectName(QStringLiteral("m_labelEmailandMore"));
    levelRow->addWidget(mailMore);
    levelRow->addItem(HSpacer());
    mailGrid->addLayout(levelRow, 0, 0, 1, 3);
    m_checkSendEmailOnLoginFailures =
        Check(mail, "m_checkSendEmailOnLoginFailures", "Send e&mail notification when logins fail");
    mailGrid->addWidget(m_checkSendEmailOnLoginFailures, 1, 0, 1, 3);
    mailGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    m_editEmailNotifSendTo = Named(new QLineEdit(mail), "m_editEmailNotifSendTo",
                                   "Email send to address  editable text", "Enter email send to address");
    m_labelEmailNotifSendTo =
        Caption(mail, "m_labelEmailNotifSendTo", "Email send &to address:", m_editEmailNotifSendTo, true);
    mailGrid->addWidget(m_labelEmailNotifSendTo, 2, 1);
    mailGrid->addWidget(m_editEmailNotifSendTo, 2, 2);
    m_editEmailNotifReturnAddr = Named(new QLineEdit(mail), "m_editEmailNotifReturnAddr",
                                       "Email return address editable text", "Enter email return address");
    m_labelEmailNotifReturnAddr =
        Caption(mail, "m_labelEmailNotifReturnAddr", "Email &return address:", m_editEmailNotifReturnAddr, true);
    mailGrid->addWidget(m_labelEmailNotifReturnAddr, 3, 1);
    mailGrid->addWidget(m_editEmailNotifReturnAddr, 3, 2);
    grid->addWidget(mail, 2, 0, 1, 4);
    m_checkWriteAllStartupLog = Check(logging, "m_checkWriteAllStartupLog", "Write all messages to &MOXStartup.log");
    m_checkWriteAllStartupLog->setAccessibleName(Tr("write all messages to m o x startup.log check box"));
    grid->addWidget(m_checkWriteAllStartupLog, 3, 0, 1, 4);
    m_checkWarnNotNTService = Check(logging, "m_checkWarnNotNTService",
                                    "&Log warning if the Tavrin MOX Server is not started as an NT service");
    m_checkWarnNotNTService->setAccessibleName(
        Tr("log warning if the tavrin m o x server is not started as an nt service check box"));
    grid->addWidget(m_checkWarnNotNTService, 4, 0, 1, 4);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
}

void CMOXServerOptionsDlg::InitializeCachingLogging() {
    for (int i = 0; i < 6; ++i) {
        m_comboDBEventLogLevel->addItem(Tr(kLevels[i]));
        m_comboNTEventLogLevel->addItem(Tr(kLevels[i]));
        if (i < kMailLevels) m_comboSendLogEmailLevel->addItem(Tr(kLevels[i]));
    }
    for (QComboBox* combo : {m_comboDBEventLogLevel, m_comboNTEventLogLevel, m_comboSendLogEmailLevel})
        combo->setMinimumWidth(140);
    for (QComboBox* combo : {m_comboDBEventLogLevel, m_comboNTEventLogLevel})
        combo->setMinimumWidth(std::max(140, combo->sizeHint().width()));
    for (QLineEdit* edit : {m_editEmailNotifSendTo, m_editEmailNotifReturnAddr}) {
        edit->setMaxLength(63);
        edit->setValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 63));
    }
    connect(m_checkForceToCOD, &QCheckBox::toggled, this, &CMOXServerOptionsDlg::slotForceToCacheOnDemandToggled);
    connect(m_checkSendEmailOnLoginFailures, &QCheckBox::clicked, this,
            &CMOXServerOptionsDlg::slotEnableDisableEmailGroup);
    connect(m_comboSendLogEmailLevel, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXServerOptionsDlg::slotEnableDisableEmailGroup);
    slotForceToCacheOnDemandToggled();
    slotEnableDisableEmailGroup();
}

void CMOXServerOptionsDlg::SetCachingLoggingToDlg(const CMOXOptions& o) {
    m_comboDBEventLogLevel->setCurrentIndex(LevelIndex(m_comboDBEventLogLevel, o.GetLogLevelToServerDb()));
    m_comboNTEventLogLevel->setCurrentIndex(LevelIndex(m_comboNTEventLogLevel, o.GetLogLevelToNtLog()));
    m_checkWriteAllStartupLog->setChecked(o.GetWriteAllInfoToStartupLog());
    m_checkWarnNotNTService->setChecked(o.GetWarnIfNotStartedAsNTService());
    m_comboSendLogEmailLevel->setCurrentIndex(
        LevelIndex(m_comboSendLogEmailLevel, o.GetLogLevelEmailNotification()));
    SetShownField(m_editEmailNotifSendTo, o.GetLogEmailNotificationAddress());
    SetShownField(m_editEmailNotifReturnAddr, o.GetLogReturnEmailAddress());
    m_spinMinCachedBranches->setValue(o.GetMinDynamicCacheCount());
    m_spinCacheTimeout->setValue(o.GetDynamicCacheInactivityLimit());
    m_spinMaxCachedBraches->setValue(o.GetMaxDynamicCacheCount());
    const int16_t force = o.GetAlwaysCacheInactivityLimit();
    m_checkForceToCOD->setChecked(force >= 1);
    if (force >= 1) m_spinForceToCOD->setValue(force);
    slotForceToCacheOnDemandToggled();
    m_checkSendEmailOnLoginFailures->setChecked(o.GetSendMailOnFailedLogon());
    slotEnableDisableEmailGroup();
}

void CMOXServerOptionsDlg::GetCachingLoggingFromDlg(CMOXOptions& o) const {
    auto level = [](const QComboBox* combo) { return static_cast<int16_t>(combo->currentIndex()); };
    auto spin = [](const QSpinBox* box) { return static_cast<int16_t>(box->value()); };
    o.m_logLevelToServerDb = level(m_comboDBEventLogLevel);
    o.m_logLevelToNtLog = level(m_comboNTEventLogLevel);
    o.m_logLevelEmailNotification = level(m_comboSendLogEmailLevel);
    o.m_sendMailOnFailedLogon = m_checkSendEmailOnLoginFailures->isChecked();
    o.m_logEmailNotificationAddress = ShownFieldValue(m_editEmailNotifSendTo);
    o.m_logReturnEmailAddress = ShownFieldValue(m_editEmailNotifReturnAddr);
    o.m_writeAllInfoToStartupLog = m_checkWriteAllStartupLog->isChecked();
    o.m_warnIfNotStartedAsNTService = m_checkWarnNotNTService->isChecked();
    o.m_minDynamicCacheCount = spin(m_spinMinCachedBranches);
    o.m_dynamicCacheInactivityLimit = spin(m_spinCacheTimeout);
    o.m_maxDynamicCacheCount = spin(m_spinMaxCachedBraches);
    // Off is 0.
    o.m_alwaysCacheInactivityLimit = m_checkForceToCOD->isChecked() ? spin(m_spinForceToCOD) : 0;
}

bool CMOXServerOptionsDlg::AcceptCachingLogging() {
    // The comparison is of what the controls show, as the user sees it.
    if (m_spinMinCachedBranches->value() > m_spinMaxCachedBraches->value()) {
        VRMessageBox(CZQString("The min number of cached branches cannot be greater than the max number of cached "
                               "branches."),
                     this, QMessageBox::Warning, nullptr, CZQString("Server Options"));
        return false;
    }
    if (!m_checkSendEmailOnLoginFailures->isChecked() && m_comboSendLogEmailLevel->currentIndex() == 0) return true;
    const bool sendTo = !m_editEmailNotifSendTo->text().isEmpty();
    const bool ret = !m_editEmailNotifReturnAddr->text().isEmpty();
    if (sendTo && ret) return true;
    const char* text =
        !sendTo && !ret ? "The email send to address and email return address fields are required in order to send "
                          "email notifications.\nPlease specify both an email send to address and email return "
                          "address."
        : !ret ? "The email return address is required in order to send email notifications.\nPlease specify an "
                 "email return address."
               : "The email send to address is required in order to send email notifications.\nPlease specify an "
                 "email send to address.";
    VRMessageBox(CZQString(text), this, QMessageBox::Critical, nullptr, CZQString("Server Options"));
    ShowCategory("Logging");
    (sendTo ? m_editEmailNotifReturnAddr : m_editEmailNotifSendTo)->setFocus();
    return false;
}

void CMOXServerOptionsDlg::SetupCtrlsBasedOnOSType() {
    if (m_nServerOSType == 2 || m_nServerOSType == 3) m_labelNTEventLog->setText(Tr("Write to U&nix system log:"));
    m_checkWarnNotNTService->setVisible(m_nServerOSType == 1);
}

void CMOXServerOptionsDlg::slotForceToCacheOnDemandToggled() {
    m_spinForceToCOD->setEnabled(m_checkForceToCOD->isChecked());
}

void CMOXServerOptionsDlg::slotEnableDisableEmailGroup() {
    const bool on = m_checkSendEmailOnLoginFailures->isChecked() || m_comboSendLogEmailLevel->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelEmailNotifSendTo, m_editEmailNotifSendTo,
                                                      m_labelEmailNotifReturnAddr, m_editEmailNotifReturnAddr})
        w->setEnabled(on);
}
