// The server options dialog's "Purge Scheduling" and "Indexing Server"
// pages. The purge choice goes back into the record at acceptance, with the
// weekday and time of day the page shows when the purge is scheduled (the
// time's fields pass unchanged, with no time-zone conversion either way); a
// choice other than scheduled leaves the stored day and time as loaded. The
// indexing page shows the server's indexing service as last read, starts or
// stops it at once, and shows its log.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/admin/serverlog/CMOXViewServerLogDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"

using namespace moxserveroptions;

namespace {

// Fixes Caption's fourth argument to nullptr, so the page code gives only the object name, the
// text and, where wanted, the last flag. The flag is set for three of the four value captions on
// the indexing page.
QLabel* Text(QWidget* parent, const char* objectName, const char* text, bool right = false) {
    return Caption(parent, objectName, text, nullptr, right);
}

// The stored weekday (1 Monday ... 7 Sunday, 0 every day) and the day list's
// item (0 every day, 1 Sunday, 2-7 Monday to Saturday); -1 for a stored day
// outside the list.
int DayItem(int16_t stored) {
    // Sunday is last in the stored numbering but second in the list, so Monday to Saturday move up
    // by one. Stored 3 (Wednesday) gives item 4, stored 7 gives item 1, and stored 9 gives -1,
    // which a combo box shows as no selection.
    if (stored == 0) return 0;
    if (stored == 7) return 1;
    if (stored >= 1 && stored <= 6) return stored + 1;
    return -1;
}
// Reverses DayItem for items 0 to 7: item 4 gives 3 and item 1 gives 7. Any other index, -1
// included, falls through to 0, which means every day, so GetPurgePageFromDlg tests for a negative
// index before it calls this.
int16_t DayStored(int item) {
    if (item == 1) return 7;
    if (item >= 2 && item <= 7) return static_cast<int16_t>(item - 1);
    return 0;
}

}  // namespace

// Creates the widgets and their layouts only. Signals, the day names and the time format are added
// by InitializePurgeIndexingPages, which needs the pointers set here and so has to run after it.
void CMOXServerOptionsDlg::BuildPurgeIndexingPages() {
    // Purge Scheduling
    auto* purge = new QWidget(m_tabwidgetServerOptions);
    purge->setObjectName(QStringLiteral("m_pagePurgeScheduling"));
    m_tabwidgetServerOptions->addTab(purge, Tr("Purge Scheduling"));
    auto* purgeColumn = new QVBoxLayout(purge);
    auto* group = new QGroupBox(Tr("Purge Scheduling"), purge);
    group->setObjectName(QStringLiteral("groupBox_3"));
    auto* grid = new QGridLayout(group);
    QLabel* explain = Text(group, "label_2",
                           "When Tavrin MOX data is destroyed, it is marked for deletion in the database. A background "
                           "process periodically purges destroyed records from the database.");
    explain->setWordWrap(true);
    // The grid has five columns because the schedule row needs them: radio button, day, "at", time
    // and a spacer. Rows with a single widget span all five.
    grid->addWidget(explain, 0, 0, 1, 5);
    // The three radio buttons share the group box as parent, so Qt makes them exclusive: checking
    // one unchecks the other two.
    m_radioPurgeAuto = Named(new QRadioButton(Tr("Automatically purge destroyed data (recommended)"), group),
                             "m_radioPurgeAuto", "Automatically purge destroyed data radio button",
                             "Automatically purge destroyed data");
    // One button is checked from the start, so PurgeChoice has a definite answer (0) even before a
    // record is loaded.
    m_radioPurgeAuto->setChecked(true);
    grid->addWidget(m_radioPurgeAuto, 1, 0, 1, 5);
    m_radioPurgeSchedule = Named(new QRadioButton(Tr("Schedule purge to run"), group), "m_radioPurgeSchedule",
                                 "Schedule purge to run on a certain day and hour radio button",
                                 "Schedule purge to run on a certain day and hour");
    grid->addWidget(m_radioPurgeSchedule, 2, 0);
    m_comboPurgeDayOfWeek =
        Named(new QComboBox(group), "m_comboPurgeDayOfWeek", "Day of week combo box", "Day of week");
    // Day and time start disabled to match the automatic choice checked above. They are enabled
    // only while the schedule button is checked.
    m_comboPurgeDayOfWeek->setEnabled(false);
    grid->addWidget(m_comboPurgeDayOfWeek, 2, 1);
    grid->addWidget(Text(group, "label_3", "at"), 2, 2);
    m_dateTimeEditPurge =
        Named(new QDateTimeEdit(group), "m_dateTimeEditPurge", "Time of day selection box", "Time of day");
    m_dateTimeEditPurge->setEnabled(false);
    grid->addWidget(m_dateTimeEditPurge, 2, 3);
    // Takes up the spare width to the right of the time, so the day and time fields stay next to
    // their radio button when the dialog is widened.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 4);
    m_radioPurgeNever = Named(new QRadioButton(Tr("Never purge destroyed data (not recommended)"), group),
                              "m_radioPurgeNever", "Never purge destroyed data radio button",
                              "Never purge destroyed data");
    grid->addWidget(m_radioPurgeNever, 3, 0, 1, 5);
    purgeColumn->addWidget(group);
    purgeColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Indexing Server
    auto* indexing = new QWidget(m_tabwidgetServerOptions);
    indexing->setObjectName(QStringLiteral("m_pageIndexingServer"));
    m_tabwidgetServerOptions->addTab(indexing, Tr("Indexing Server"));
    auto* indexingColumn = new QVBoxLayout(indexing);
    auto* info = new QGroupBox(Tr("Information"), indexing);
    info->setObjectName(QStringLiteral("m_groupIndexingServer"));
    auto* infoColumn = new QVBoxLayout(info);
    auto* values = new QGridLayout();
    values->addWidget(Text(info, "label_4", "Status:", true), 0, 0);
    auto* statusRow = new QHBoxLayout();
    statusRow->setSpacing(6);
    // The letter is only a first content. slotIndexingRefresh puts a pixmap in its place, and a
    // label holds either text or a pixmap, not both. If the pixmap pointer is null, the letter
    // stays.
    m_labelIndexingStatusIcon = Text(info, "m_labelIndexingStatusIcon", "O");
    // "Stopped" here and "N/A" in the labels below are what the page shows until
    // slotIndexingRefresh has run with a connection.
    m_labelIndexingStatus = Text(info, "m_labelIndexingStatus", "Stopped");
    statusRow->addWidget(m_labelIndexingStatusIcon);
    statusRow->addWidget(m_labelIndexingStatus);
    statusRow->addStretch(1);
    values->addLayout(statusRow, 0, 1);
    values->addWidget(Text(info, "label_5", "Memory usage:", true), 1, 0);
    m_labelIndexingMemoryUsage = Text(info, "m_labelIndexingMemoryUsage", "N/A");
    values->addWidget(m_labelIndexingMemoryUsage, 1, 1);
    values->addWidget(Text(info, "label_6", "Index storage size:", true), 2, 0);
    m_labelIndexingStorageSize = Text(info, "m_labelIndexingStorageSize", "N/A");
    values->addWidget(m_labelIndexingStorageSize, 2, 1);
    values->addWidget(Text(info, "label_7", "Indexing server version:"), 3, 0);
    m_labelIndexingVersion = Text(info, "m_labelIndexingVersion", "N/A");
    values->addWidget(m_labelIndexingVersion, 3, 1);
    values->setColumnStretch(1, 1);
    infoColumn->addLayout(values);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    // Adds each button to the row as it is created, so the order of the calls below is the order
    // on screen: View Log, Refresh, Stop, Start.
    auto button = [&](const char* objectName, const char* text, const char* name, const char* description) {
        auto* b = Named(new QPushButton(Tr(text), info), objectName, name, description);
        // Push buttons inside a QDialog are auto-default unless told otherwise. Without this,
        // Enter pressed in the dialog could trigger one of these buttons, and Start and Stop act
        // on the server at once.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_buttonIndexingViewLog =
        button("m_buttonIndexingViewLog", "&View Log", "View Indexing Log Button", "View Indexing Log ");
    m_buttonIndexingRefresh = button("m_buttonIndexingRefresh", "&Refresh", "Refresh Indexing Status Button",
                                     "Refresh Indexing Status");
    m_buttonIndexingStop =
        button("m_buttonIndexingStop", "S&top", "Stop Indexing Server Button", "Stop Indexing Server");
    m_buttonIndexingStart =
        button("m_buttonIndexingStart", "&Start", "Start Indexing Server Button", "Start Indexing Server");
    infoColumn->addLayout(buttons);
    indexingColumn->addWidget(info);
    indexingColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Has to run once, after the pages are built and before SetPurgePageToDlg: a second run would add
// the days again and double the connections, and a record loaded earlier would find an empty day
// list to select from.
void CMOXServerOptionsDlg::InitializePurgeIndexingPages() {
    // The toggled signal carries the new checked state straight into setEnabled, so the field is
    // enabled when the schedule is chosen and disabled when another choice replaces it.
    connect(m_radioPurgeSchedule, &QRadioButton::toggled, m_comboPurgeDayOfWeek, &QWidget::setEnabled);
    connect(m_radioPurgeSchedule, &QRadioButton::toggled, m_dateTimeEditPurge, &QWidget::setEnabled);
    const QLocale locale;
    // The order of the items is fixed by DayItem and DayStored, which work on positions and not on
    // names. Adding, removing or sorting items here would store the wrong weekday.
    m_comboPurgeDayOfWeek->addItem(Tr("<every day>"));
    // QLocale counts days from 1 for Monday to 7 for Sunday, the same as the stored numbering.
    // Sunday is added first to become item 1, then the loop adds Monday as item 2 up to Saturday
    // as item 7.
    m_comboPurgeDayOfWeek->addItem(locale.dayName(7, QLocale::LongFormat));
    for (int day = 1; day <= 6; ++day) m_comboPurgeDayOfWeek->addItem(locale.dayName(day, QLocale::LongFormat));
    // Only the time is displayed. The edit still holds a full date and time, and the hidden date
    // goes back into the record with it.
    m_dateTimeEditPurge->setDisplayFormat(locale.timeFormat(QLocale::ShortFormat));
    // SetPurgePageToDlg hands over its fallback as a UTC value. An edit left on local time would
    // convert it and show another hour, so midnight could appear as 02:00 two zones east.
    m_dateTimeEditPurge->setTimeSpec(Qt::UTC);
    connect(m_buttonIndexingRefresh, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotIndexingRefresh);
    connect(m_buttonIndexingViewLog, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotIndexingViewLog);
    connect(m_buttonIndexingStop, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotIndexingStopServer);
    connect(m_buttonIndexingStart, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotIndexingStartServer);
}

// The numbers are those of the stored option: 1 scheduled, 2 never, 0 automatic. SetPurgePageToDlg
// maps them the other way, so both have to change together.
int CMOXServerOptionsDlg::PurgeChoice() const {
    if (m_radioPurgeSchedule->isChecked()) return 1;
    if (m_radioPurgeNever->isChecked()) return 2;
    return 0;
}

void CMOXServerOptionsDlg::SetPurgePageToDlg(const CMOXOptions& o) {
    // Any option other than 1 or 2 selects the automatic button. A stored 5 would therefore be
    // shown as automatic and written back as 0 at acceptance.
    const int16_t option = o.GetPurgeOption();
    (option == 1 ? m_radioPurgeSchedule : option == 2 ? m_radioPurgeNever : m_radioPurgeAuto)->setChecked(true);
    m_comboPurgeDayOfWeek->setCurrentIndex(DayItem(o.GetPurgeDayOfWeek()));
    QDateTime when;
    // If the stored time can't be turned into a QDateTime, the page shows midnight. The date in
    // this fallback is arbitrary, since the edit displays only the time.
    if (!GetQDateTimeGMT(o.GetPurgeTimeOfDay(), when))
        when = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    m_dateTimeEditPurge->setDateTime(when);
    // A radio button emits toggled only when its state changes. Loading a record whose choice is
    // already checked emits nothing, so the two fields are set here from the state itself.
    const bool scheduled = m_radioPurgeSchedule->isChecked();
    m_comboPurgeDayOfWeek->setEnabled(scheduled);
    m_dateTimeEditPurge->setEnabled(scheduled);
}

// Writes to the record only and contacts no server. The day and time are touched only for choice
// 1, so a schedule survives a spell of automatic or never.
void CMOXServerOptionsDlg::GetPurgePageFromDlg(CMOXOptions& o) const {
    const int choice = PurgeChoice();
    o.m_purgeOption = static_cast<int16_t>(choice);
    if (choice != 1) return;
    // A stored day outside the list shows no item, and no day is chosen.
    if (m_comboPurgeDayOfWeek->currentIndex() >= 0)
        o.m_purgeDayOfWeek = DayStored(m_comboPurgeDayOfWeek->currentIndex());
    SetFromGMTQDateTime(o.m_purgeTimeOfDay, m_dateTimeEditPurge->dateTime(), false);
}

// Asks the server for the current state and rewrites the whole information group from the one
// reply. Without a document or connection it returns early and the labels keep what they showed
// before.
void CMOXServerOptionsDlg::slotIndexingRefresh() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    bool running = false;
    uint32_t memory = 0, storage = 0;
    CZQString version;
    const uint8_t status = comms->GetIndexingServerInfo(running, memory, storage, version);
    // The running flag counts only if the call itself succeeded. A failed call is shown like a
    // stopped server, with "N/A" for memory, storage and version, and no message appears.
    running = status == kCmdStatusOK && running;
    QPixmap* icon = running ? g_ppixmapIndexingServerRunning : g_ppixmapIndexingServerStopped;
    if (icon) m_labelIndexingStatusIcon->setPixmap(*icon);
    m_labelIndexingStatus->setText(running ? Tr("Running") : Tr("Stopped"));
    m_labelIndexingMemoryUsage->setText(running ? QString::number(memory) + QStringLiteral("MB") : Tr("N/A"));
    m_labelIndexingStorageSize->setText(running ? QString::number(storage) + QStringLiteral("MB") : Tr("N/A"));
    m_labelIndexingVersion->setText(running ? ToQString(version) : Tr("N/A"));
    // After a refresh exactly one of Start and Stop is enabled. When the status could not be read,
    // that is Start.
    m_buttonIndexingStart->setEnabled(!running);
    m_buttonIndexingStop->setEnabled(running);
}

void CMOXServerOptionsDlg::slotIndexingViewLog() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CZQString text;
    // ResultOf turns the raw status of the call into a CMOXResult, which can be tested and handed
    // on to MOXShowFailure. The log text is used only if that result is Ok.
    const CMOXResult fetched = doc->Comms()->ResultOf(doc->Comms()->GetIndexingServerLog(text));
    if (!fetched.Ok()) {
        MOXShowFailure(this, CZQString("Failed to retrieve indexing server log: "), fetched);
        return;
    }
    CMOXViewIndexingServerLogDlg viewer(this, doc, text);
    // Runs modally, so the text and the viewer, both locals of this method, outlive the time the
    // window is open.
    viewer.exec();
}

// Shared by the Start and Stop slots; the flag selects both the command and the wording of a
// failure. Success needs two things: an Ok result and the done flag set by the reply.
void CMOXServerOptionsDlg::ControlIndexingServer(bool start) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    bool done = false;
    CMOXResult controlled = comms->ResultOf(comms->IndexingServerControl(start, done));
    if (controlled.Ok() && done) {
        // Reads the state back from the server instead of assuming it from the command, so the
        // labels and the two buttons follow what the server reports. After a failure they stay as
        // they were.
        slotIndexingRefresh();
        return;
    }
    // A reply of another kind under status 0 is a failure too, and told.
    if (controlled.Ok()) controlled.status = CMOXCommsStatus::kNoPayload;
    MOXShowFailure(
        this, CZQString(start ? "Failed to start indexing server: " : "Failed to stop indexing server: "),
        controlled);
}

void CMOXServerOptionsDlg::slotIndexingStopServer() { ControlIndexingServer(false); }
void CMOXServerOptionsDlg::slotIndexingStartServer() { ControlIndexingServer(true); }
