/*
 * Follows a conversion or upgrade job on the server by means of one timer and the state in
 * m_state. exec asks for consent and starts the timer; the first tick starts the job in StartStep,
 * and later ticks fetch notes and a status code in PollStep until the job is no longer in
 * progress. The job is an upgrade of the listed locations one after another, a mainline
 * conversion, or a conversion of the server database. Each start takes a connection use that is
 * held until the dialog is closed or destroyed. Close goes through accept, which for a server
 * database also ends the job on the server.
 */
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsConversion.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ConvertServerDbProgress", text); }

const char kConversion[] = "Server Database Conversion";

// The status line for a job's code; null leaves the line as it is.
const char* StatusText(int32_t code, bool upgradeTexts) {
    // The flag changes the wording of codes 1, 12, 13 and 14 only. Code 2 and anything outside 0
    // to 17 give null, including the -1 that PollStep starts from.
    switch (code) {
    case 0: return "Conversion process no error.";
    case 1: return upgradeTexts ? "Upgrade process general error." : "Conversion process general error.";
    case 3: return "Server database does not exist.";
    case 4: return "Server database cannot be initialized.";
    case 5: return "Server database cannot be opened.";
    case 6: return "Server is running at destination location.";
    case 7: return "Unable to obtain lock.";
    case 8: return "Server is already converted.";
    case 9: return "Upgrade all tables failure.";
    case 10: return "File move error.";
    case 11: return "Unknown error.";
    case 12: return upgradeTexts ? "Upgrade in progress." : "Conversion in progress.";
    case 13:
        return upgradeTexts ? "Upgrade process completed successfully." : "Conversion process completed successfully.";
    case 14: return upgradeTexts ? "Upgrade process completed with errors." : "Conversion process completed with errors.";
    case 15: return "Indeterminate.";
    case 16: return "Unsupported Db Type.";
    case 17: return "Requires Oracle driver.";
    default: return nullptr;
    }
}

}  // namespace

// target and list are borrowed and must outlive the dialog. The timer has to exist before
// InitializeCtrls, which connects its signal; no request is sent until exec starts it.
CMOXConvertServerDbProgressDlg::CMOXConvertServerDbProgressDlg(QWidget* parent, CMOXClientDoc* doc,
                                                               CZQDbRDBMSConnection* target,
                                                               const CZQString& mainline, bool followOnly,
                                                               CZQDbRDBMSConnectionList* list)
    : CMOXDialog(doc, kMOXDialogType_ConvertServerDbProgressDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_target(target),
      m_mainline(mainline),
      m_followOnly(followOnly),
      m_list(list) {
    m_timer = new QTimer(this);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    BuildForm();
    InitializeCtrls();
}

CMOXConvertServerDbProgressDlg::~CMOXConvertServerDbProgressDlg() {
    m_timer->stop();
    // A dialog ended without Close still gives its uses back.
    ReleaseConnectionUses();
    // Both belong to the caller, so they are only forgotten, not deleted.
    m_target = nullptr;
    m_list = nullptr;
}

void CMOXConvertServerDbProgressDlg::BuildForm() {
    setObjectName(QStringLiteral("ConvertServerDbProgress"));
    resize(508, 460);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Conversion Status Dialog"));
    setAccessibleDescription(Tr("Use this dialog to view Conversion Status"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* statusRow = new QHBoxLayout();
    m_labelStatusCaption = new QLabel(Tr("Status:"), this);
    m_labelStatusCaption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_labelStatus = new QLabel(Tr("Conversion status"), this);
    m_labelStatus->setObjectName(QStringLiteral("m_labelStatus"));
    m_labelStatus->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_labelStatusCaption);
    statusRow->addWidget(m_labelStatus, 1);
    column->addLayout(statusRow);
    m_labelNotes = new QLabel(Tr("Conversion Notes:"), this);
    m_labelNotes->setObjectName(QStringLiteral("m_labelNotes"));
    column->addWidget(m_labelNotes);
    m_editNotes = new QPlainTextEdit(this);
    m_editNotes->setObjectName(QStringLiteral("m_editNotes"));
    m_editNotes->setReadOnly(true);
    // Lets Tab move on to the Close button instead of being taken by the notes.
    m_editNotes->setTabChangesFocus(true);
    m_editNotes->setAccessibleName(Tr("Conversion notes"));
    m_editNotes->setAccessibleDescription(Tr("The notes the server reports about the conversion"));
    m_labelNotes->setBuddy(m_editNotes);
    column->addWidget(m_editNotes, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(Tr("&Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAccessibleName(Tr("Close push button"));
    m_buttonClose->setAccessibleDescription(Tr("Close the dialog"));
    buttons->addWidget(m_buttonClose);
    column->addLayout(buttons);
}

void CMOXConvertServerDbProgressDlg::InitializeCtrls() {
    ResizeBeforeShow(kResizeRequested, kResizeRequested, 600, 250);
    setWindowTitle(Tr("Conversion Status"));
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXConvertServerDbProgressDlg::accept);
    // Close stays off until a job has ended or failed, because accept may send the request that
    // ends the job on the server.
    m_buttonClose->setEnabled(false);
    SetQtMacSizeFix(m_buttonClose);
    m_labelStatus->clear();
    if (IsUpgradeView()) {
        setWindowTitle(Tr("Upgrade Status"));
        m_labelNotes->setText(Tr("Upgrade Notes:"));
    }
    // One timer drives both starting and polling; the slot tells the two apart by m_state.
    connect(m_timer, &QTimer::timeout, this, &CMOXConvertServerDbProgressDlg::slotTimerUpdate);
}

// Sets the wait before a start, the wait after a start or after a poll that brought notes, and the
// wait after a poll without notes. Call it before exec, which already uses the first value.
void CMOXConvertServerDbProgressDlg::SetTimerIntervals(int startMs, int notesMs, int quietMs) {
    m_startMs = startMs;
    m_notesMs = notesMs;
    m_quietMs = quietMs;
}

// Returns -1 without showing the dialog when there is no document or the user declines; that
// differs from QDialog's 0 for rejected and 1 for accepted.
int CMOXConvertServerDbProgressDlg::exec() {
    CZQString text, title;
    if (m_list) {
        text = "The RDBMS tables in the selected locations [";
        // Positions count from 1. Two locations A and B are shown as "[A, B]".
        for (uint32_t i = 1; i <= m_list->GetCount(); ++i) {
            const CZQDbRDBMSConnection* location = m_list->FetchDbRDBMSConnectionAt(i);
            if (!location) continue;
            if (i > 1) text.Append(", ");
            text.Append(location->GetConnectionSourceString(true));
        }
        text.Append("] will be upgraded to the current format. You may want to back up the database locations "
                    "before running this command.\nAre you sure you want to continue?");
        title = "Mainline Database Upgrade";
        // With a list, the target passed to the constructor is replaced by the list's first
        // location, and PollStep moves both values on together.
        m_position = 1;
        m_target = m_list->FetchDbRDBMSConnectionAt(1);
    } else if (!m_mainline.IsEmpty()) {
        text = "The Tavrin MOX mainline is going to be converted. The conversion process may take a while.\nBegin "
               "the conversion?";
        title = "Mainline Database Conversion";
    } else {
        text = "The Tavrin MOX Server database will be converted. Users cannot log in to Tavrin MOX during the "
               "conversion process.\nBegin the conversion?";
        title = kConversion;
    }
    if (!GetClientDoc()) return -1;
    // Following a job asks no question. Only a mainline job also skips its start request in
    // StartStep; the other two kinds are started all the same.
    if (!m_followOnly && !VRMessageBoxYesNo(text, parentWidget(), true, title, QMessageBox::Warning)) return -1;
    // The tick can arrive only once the event loop inside QDialog::exec runs, so the job starts
    // with the dialog already open.
    m_timer->start(m_startMs);
    return QDialog::exec();
}

// Prefers the text that comes with the result; the default text for the status fills in when that
// is empty or there is no connection object.
CZQString CMOXConvertServerDbProgressDlg::FailureText(uint8_t status) const {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString text = doc && doc->Comms() ? doc->Comms()->ResultOf(status).text : CZQString();
    if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, text);
    return text;
}

void CMOXConvertServerDbProgressDlg::AppendNotes(const CZQString& text) {
    // Appending an empty text would still add a blank paragraph.
    if (text.IsEmpty()) return;
    m_editNotes->appendPlainText(ToShownQText(text, true));
}

// Ends the run for good: the ended state makes later ticks do nothing and lets accept through.
// Remaining locations of a list are not started, since only a completed poll moves on to the next
// one.
void CMOXConvertServerDbProgressDlg::Fail(const char* statusText, const CZQString& error) {
    m_timer->stop();
    m_labelStatus->setText(Tr(statusText));
    m_buttonClose->setEnabled(true);
    m_state = kStateEnded;
    AppendNotes(error);
}

// Ticks in any other state are ignored, so a tick that arrives while a step is still busy cannot
// start a second one.
void CMOXConvertServerDbProgressDlg::slotTimerUpdate() {
    if (m_state == kStateStartPending) StartStep();
    else if (m_state == kStatePolling) PollStep();
}

void CMOXConvertServerDbProgressDlg::StartStep() {
    // The timer repeats by default, so it is stopped for the length of the start request and
    // started again only on success.
    m_timer->stop();
    m_state = kStateBusy;
    CMOXClientDoc* doc = GetClientDoc();
    // One use of the connection per start, held until Close.
    auto use = std::make_unique<CMOXConnectionScope>(doc);
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!use->IsConnected() || !comms) {
        // Told, but no job was started: Close stays off (it would end a job
        // on the server), so Escape is the way out.
        m_labelStatus->setText(Tr("Conversion process failed."));
        AppendNotes(FailureText(use->Status()));
        // The state stays busy, which makes accept return at once, and the use that was not stored
        // is destroyed here.
        return;
    }
    // Stored before the job is requested, so the use is also held after a failed start, when
    // accept may still send an end request. Three locations started in turn leave three uses here.
    m_uses.push_back(std::move(use));
    uint8_t status = kCmdStatusOK;
    CZQString error;
    // The list decides before the mainline name does. A followed mainline job matches none of the
    // branches, keeps the OK status and goes straight to polling.
    if (m_mainline.IsEmpty() && !m_list) {
        // A missing target counts as a client failure and sends nothing.
        status = m_target ? MOXStartServerDatabaseConversion(*comms, *m_target) : uint8_t(kCmdStatusClientFailure);
        if (status != kCmdStatusOK) error = FailureText(status);
    } else if (m_list) {
        const CZQString source = m_target ? m_target->GetConnectionSourceString(true) : CZQString();
        status = MOXUpgradeRDBMSLocation(*comms, source);
        if (status != kCmdStatusOK) error = FailureText(status);
    } else if (!m_followOnly) {
        status = MOXConvertMainlineToConnection(*comms, m_mainline, m_target ? m_target->GetDBRecordID() : 0xFFFFFFFFu,
                                                    false);
        if (status != kCmdStatusOK) error = FailureText(status);
    }
    if (status != kCmdStatusOK) return Fail("Conversion process failed.", error);
    m_labelStatus->setText(Tr("Conversion process started."));
    m_state = kStatePolling;
    m_timer->start(m_notesMs);
}

void CMOXConvertServerDbProgressDlg::PollStep() {
    m_state = kStateBusy;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    CZQString notes;
    int32_t code = -1;
    const uint8_t status = comms ? MOXGetConvertServerDBStatus(*comms, notes, code) : uint8_t(kCmdStatusClientFailure);
    if (status != kCmdStatusOK)
        return Fail("Failure getting status of conversion process.", FailureText(status));
    // Polls at the notes interval while notes keep coming and at the quiet one otherwise. The
    // timer is still running, so changing its interval is enough to schedule the next poll.
    if (!notes.IsEmpty()) {
        AppendNotes(notes);
        m_timer->setInterval(m_notesMs);
    } else {
        m_timer->setInterval(m_quietMs);
    }
    if (const char* text = StatusText(code, m_followOnly)) m_labelStatus->setText(Tr(text));
    // Sets the state back from busy; without that the next tick would be ignored and the polling
    // would stop.
    if (code == kCodeInProgress) {
        m_state = kStatePolling;
        return;
    }
    m_timer->stop();
    m_buttonClose->setEnabled(true);
    // Any other final code stops here with Close enabled, and locations still waiting in the list
    // are left alone.
    if (code != kCodeCompleted) {
        m_state = kStateEnded;
        return;
    }
    m_state = kStateCompleted;
    // doc cannot be null here: without it comms would be null too, and the failure return above
    // would have been taken.
    if (CMOXClientCacheManager* cache = doc->ClientCache()) cache->ResetCacheForActivatedMainline();
    // With three locations, finishing 1 starts 2 and finishing 2 starts 3; after 3 the test 3 < 3
    // fails and Close stays enabled. A null entry also ends the chain in the completed state.
    if (m_list && m_position >= 1 && m_position < m_list->GetCount()) {
        ++m_position;
        m_target = m_list->FetchDbRDBMSConnectionAt(m_position);
        if (m_target) {
            // Close was enabled a few lines up for the location just finished and must go off
            // again while the next one runs.
            m_buttonClose->setEnabled(false);
            m_state = kStateStartPending;
            m_timer->start(m_startMs);
        }
    }
}

// Gives the uses back newest first. A second call, as when the destructor follows accept, finds
// the list empty and does nothing.
void CMOXConvertServerDbProgressDlg::ReleaseConnectionUses() {
    while (!m_uses.empty()) m_uses.pop_back();
}

void CMOXConvertServerDbProgressDlg::accept() {
    // Ignores Close while a step is running, and also after a start that found no connection.
    if (m_state == kStateBusy) return;
    // The old state is needed below to tell a completed job from others. Marking the dialog busy
    // keeps a second call out while the question or a message runs its own event loop.
    const int state = m_state;
    m_state = kStateBusy;
    m_timer->stop();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Mainline conversions and list upgrades send no end request; closing just gives the uses
    // back.
    if (!m_mainline.IsEmpty() || m_list) {
        ReleaseConnectionUses();
        return QDialog::accept();
    }
    const CZQString prefix("Error terminating database conversion processing: ");
    // The question appears only after completion. A No falls through to the end request without a
    // location change at the bottom.
    if (state == kStateCompleted &&
        VRMessageBoxYesNo(CZQString("The Tavrin MOX Server has been converted. \nDo you want to change the server to "
                                    "use the new location?"),
                          parentWidget(), true, CZQString(kConversion), QMessageBox::Warning)) {
        const uint8_t status = comms ? MOXEndConvertServerDBProcess(*comms, true, m_target) : uint8_t(kCmdStatusClientFailure);
        if (status != kCmdStatusOK) {
            MOXShowFailure(this, prefix, CMOXResult::Of(status, FailureText(status)));
        } else {
            VRMessageBox(CZQString("The server database location was successfully changed and will take effect when "
                                   "the server is restarted."),
                         this, QMessageBox::Information, nullptr, CZQString(kConversion));
        }
        ReleaseConnectionUses();
        if (comms) comms->ServerDisconnect(true);
        // Accepted even when the change of location failed, so the result of exec alone does not
        // tell the caller that the server switched.
        return QDialog::accept();
    }
    // Reached after a No, a failure or any other final code. The job is ended with no new
    // location, and exec returns the rejected result whether or not this request succeeds.
    const uint8_t status = comms ? MOXEndConvertServerDBProcess(*comms, false, nullptr) : uint8_t(kCmdStatusClientFailure);
    if (status != kCmdStatusOK) MOXShowFailure(this, prefix, CMOXResult::Of(status, FailureText(status)));
    ReleaseConnectionUses();
    QDialog::reject();
}

// Sends no end request to the server and asks nothing; the uses are given back by the destructor.
void CMOXConvertServerDbProgressDlg::reject() {
    // Escape leaves even a job that runs on: the way out of a job the server
    // never ends. The window's close button waits for Close (closeEvent).
    m_timer->stop();
    QDialog::reject();
}

void CMOXConvertServerDbProgressDlg::closeEvent(QCloseEvent* event) {
    if (!m_buttonClose->isEnabled()) {
        event->ignore();
        return;
    }
    // The base class closes a visible dialog by calling reject, so the window's close button skips
    // the question and the end request that accept would bring.
    QDialog::closeEvent(event);
}
