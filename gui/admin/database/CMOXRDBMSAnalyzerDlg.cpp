/*
 * Runs a server job through a small state machine, while a pane holds the choices that go into it
 * and the output that comes back. Opening the dialog reads the user's rights and the connections
 * and takes up a job that is already running. Analyze, Repair, Cancel Processing and the timer all
 * lead to slotTimerUpdate, which starts a job from kIdle, polls from kPolling and does nothing in
 * kBusy or kFinished. The dialog writes the pane's public flags directly, so
 * slotUpdateButtonEnables has to be called after a change to the flags, options or connections.
 */
#include "gui/admin/database/CMOXRDBMSAnalyzerDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXDatabaseAnalysis.h"
#include "gui/admin/database/CMOXRDBMSAnalyzerOptionsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CDbRepository.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The lookup is keyed by this context string, which is not the class name. A changed string no
// longer matches translations filed under it, and Qt then shows the source text.
QString TrPane(const char* text) { return QCoreApplication::translate("CRDBMSAnalyzerPane", text); }
QString TrDlg(const char* text) { return QCoreApplication::translate("CRDBMSAnalyzerDlg", text); }

// Security commands.
constexpr uint32_t kAnalyzeDatabase = 11;
constexpr uint32_t kRepairDatabase = 12;

// The lists count from 1, so three names are read at 1, 2 and 3. Copying a list onto itself has to
// return early, because emptying the target would delete the names still to be read.
void CopyNames(const CZQStringList& from, CZQStringList& to) {
    if (&from == &to) return;
    to.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= from.GetCount(); ++i) to.AddStringToList(*from.GetStringAt(i));
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXRDBMSAnalyzerPane

CMOXRDBMSAnalyzerPane::CMOXRDBMSAnalyzerPane(QWidget* parent) : QWidget(parent) {
    BuildForm();
    CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(m_options);
    // Until a connection list arrives the pane has one placeholder row and an empty m_connections,
    // which is what keeps Analyze and Repair disabled in slotUpdateButtonEnables.
    ClearRDBMSConnection();
    // Connected after the placeholder row is added, so that first index change does not reach the
    // slot. The slot is virtual and empty here; a derived pane's override is the one called.
    connect(m_comboConnections, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXRDBMSAnalyzerPane::slotRDBMSConnectionChanged);
}

void CMOXRDBMSAnalyzerPane::BuildForm() {
    setObjectName(QStringLiteral("CRDBMSAnalyzerPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout();
    auto* label = new QLabel(TrPane("RDBMS connection:"), this);
    m_comboConnections = new QComboBox(this);
    m_comboConnections->setObjectName(QStringLiteral("m_comboConnections"));
    m_comboConnections->setAccessibleName(TrPane("RDBMS connection"));
    m_comboConnections->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    label->setBuddy(m_comboConnections);
    first->addWidget(label);
    first->addWidget(m_comboConnections);
    first->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(first);
    auto* second = new QHBoxLayout();
    m_buttonOptions = new QPushButton(TrPane("Options..."), this);
    m_buttonAnalyze = new QPushButton(TrPane("Analyze"), this);
    m_buttonRepair = new QPushButton(TrPane("Repair"), this);
    m_buttonCancelProcessing = new QPushButton(TrPane("Cancel Processing"), this);
    m_buttonOptions->setObjectName(QStringLiteral("m_buttonOptions"));
    m_buttonAnalyze->setObjectName(QStringLiteral("m_buttonAnalyze"));
    m_buttonRepair->setObjectName(QStringLiteral("m_buttonRepair"));
    m_buttonCancelProcessing->setObjectName(QStringLiteral("m_buttonCancelProcessing"));
    // Push buttons in a QDialog are auto-default unless told otherwise; turning it off keeps the
    // Enter key from starting an analysis or a repair by accident.
    for (QPushButton* button : {m_buttonOptions, m_buttonAnalyze, m_buttonRepair, m_buttonCancelProcessing}) {
        button->setAutoDefault(false);
        SetQtMacSizeFix(button);
        second->addWidget(button);
    }
    second->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(second);
    layout->addWidget(new QLabel(TrPane("Results:"), this));
    m_editResults = new QTextEdit(this);
    m_editResults->setObjectName(QStringLiteral("m_editResults"));
    m_editResults->setAccessibleName(TrPane("Analyze results"));
    m_editResults->setReadOnly(true);
    m_editResults->setAcceptRichText(true);
    // The box is only a log, so an undo history would just grow with the job's output.
    m_editResults->setUndoRedoEnabled(false);
    m_editResults->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(m_editResults, 1);
    // The tab chain is built pair by pair: each call places its second widget right after its
    // first, so the calls must stay in this order.
    QWidget::setTabOrder(m_comboConnections, m_buttonOptions);
    QWidget::setTabOrder(m_buttonOptions, m_buttonAnalyze);
    QWidget::setTabOrder(m_buttonAnalyze, m_buttonRepair);
    QWidget::setTabOrder(m_buttonRepair, m_buttonCancelProcessing);
    QWidget::setTabOrder(m_buttonCancelProcessing, m_editResults);
}

// Each connection row carries a raw pointer to a copy that m_connections owns. The box is
// therefore cleared before the copies are deleted, so no row is left pointing at a deleted one.
// Three connections give four rows: the "all" row at index 0 without a pointer, then the copies.
void CMOXRDBMSAnalyzerPane::SetRDBMSConnectionList(const CZQDbRDBMSConnectionList& connections) {
    m_comboConnections->clear();
    m_comboConnections->addItem(TrPane("<all active connections>"));
    m_comboConnections->setEnabled(true);
    m_connections.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= connections.GetCount(); ++i) {
        const CZQDbRDBMSConnection* connection = connections.FetchDbRDBMSConnectionAt(i);
        // Skipped entries make row numbers and list positions drift apart, which is why a row is
        // resolved through its stored pointer and not through its index.
        if (!connection) continue;
        auto* copy = new CZQDbRDBMSConnection();
        copy->CopyFrom(*connection);
        m_connections.AddDbRDBMSConnection(copy);
        AddShownName(*m_comboConnections, copy->GetConnectionSourceString(true),
                     QVariant::fromValue(static_cast<void*>(copy)));
    }
}

// There is no "all" row here. With a single row slotUpdateButtonEnables leaves the box alone, so
// it stays disabled before, during and after a job.
void CMOXRDBMSAnalyzerPane::SetDirectRDBMSConnection(const CZQDbRDBMSConnection& connection) {
    m_comboConnections->clear();
    m_connections.EmptyListAndDeleteContents();
    auto* copy = new CZQDbRDBMSConnection();
    copy->CopyFrom(connection);
    m_connections.AddDbRDBMSConnection(copy);
    AddShownName(*m_comboConnections, copy->GetConnectionSourceString(true),
                 QVariant::fromValue(static_cast<void*>(copy)));
    m_comboConnections->setEnabled(false);
}

void CMOXRDBMSAnalyzerPane::ClearRDBMSConnection() {
    m_comboConnections->clear();
    m_connections.EmptyListAndDeleteContents();
    m_comboConnections->addItem(TrPane("<not set>"));
    m_comboConnections->setEnabled(false);
}

void CMOXRDBMSAnalyzerPane::GetSelectedConnectionName(CZQString& name) const {
    name = CZQString();
    const int index = m_comboConnections->currentIndex();
    if (index < 0) return;
    // The rows "<all active connections>" and "<not set>" store no data, so the pointer comes out
    // null and the name stays empty. StartJob passes that empty name on as it is.
    const auto* connection =
        static_cast<const CZQDbRDBMSConnection*>(m_comboConnections->itemData(index).value<void*>());
    if (connection) connection->GetConnectionSourceString(name, true);
}

void CMOXRDBMSAnalyzerPane::SetSelectedConnectionName(const CZQString& name) {
    // A job over all connections has no name; returning here keeps the current row, which is the
    // "all" row after a fresh SetRDBMSConnectionList.
    if (name.IsEmpty()) return;
    m_comboConnections->setCurrentIndex(FindShownName(*m_comboConnections, name));
}

void CMOXRDBMSAnalyzerPane::GetAnalyzerOptions(CZQStringList& options) const {
    CopyNames(m_options, options);
}

// Does not refresh the buttons, although Analyze and Repair depend on the options; the caller does
// that afterwards.
void CMOXRDBMSAnalyzerPane::SetAnalyzerOptions(const CZQStringList& options) {
    CopyNames(options, m_options);
}

void CMOXRDBMSAnalyzerPane::slotConfigureOptions() {
    // The options dialog works on its own copy, so m_options changes only when it was accepted.
    CMOXRDBMSAnalyzerOptionsDlg dialog(m_doc, this, m_options);
    if (dialog.exec() == QDialog::Accepted) dialog.GetAnalyzerOptions(m_options);
}

void CMOXRDBMSAnalyzerPane::slotClearResults() { m_editResults->clear(); }

void CMOXRDBMSAnalyzerPane::slotAppendToResults(const CZQString& text) {
    m_editResults->append(ToShownQText(text, true));
}

void CMOXRDBMSAnalyzerPane::slotUpdateButtonEnables() {
    const bool hasConnections = m_connections.GetCount() > 0;
    // Either right is enough to open the options, since the one list serves both analysis and
    // repair.
    m_buttonOptions->setEnabled((m_canAnalyze || m_canRepair) && !m_processing && hasConnections);
    m_buttonAnalyze->setEnabled(m_canAnalyze && !m_processing && hasConnections &&
                                CMOXRDBMSAnalyzerOptions::IsAnyAnalyzeOptionSet(m_options));
    // Repair needs a reason besides the right: the last job suggested it, or a force-repair option
    // is ticked. After an analysis ending in kRepairSuggested it is enabled without any such
    // option.
    m_buttonRepair->setEnabled(
        m_canRepair && !m_processing && hasConnections &&
        (m_repairSuggested || CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(m_options)));
    m_buttonCancelProcessing->setEnabled(m_processing);
    // Two or more rows mean there is a real choice, locked while a job runs. With one row the
    // state set by the filling method stands.
    if (m_comboConnections->count() >= 2) m_comboConnections->setEnabled(!m_processing);
}

// ---------------------------------------------------------------------------
// CMOXRDBMSAnalyzerDlg

CMOXRDBMSAnalyzerDlg::CMOXRDBMSAnalyzerDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_RDBMSAnalyzerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    RunOpeningSteps();
}

// Covers a dialog destroyed without passing through done(): the opening steps run in the
// constructor and may already have taken a connection use.
CMOXRDBMSAnalyzerDlg::~CMOXRDBMSAnalyzerDlg() { ReleaseConnectionUse(); }

void CMOXRDBMSAnalyzerDlg::BuildForm() {
    setObjectName(QStringLiteral("CRDBMSAnalyzerDlg"));
    setWindowTitle(TrDlg("Database Analyzer"));
    resize(447, 200);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_pane = new CMOXRDBMSAnalyzerPane(this);
    layout->addWidget(m_pane, 1);
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = new QPushButton(TrDlg("Close"), this);
    m_buttonClose->setAutoDefault(false);
    SetQtMacSizeFix(m_buttonClose);
    row->addWidget(m_buttonClose);
    layout->addLayout(row);
}

void CMOXRDBMSAnalyzerDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size()};
}

void CMOXRDBMSAnalyzerDlg::RunOpeningSteps() {
    if (g_ppixmapAnalyzeUtil) {
        QIcon icon(*g_ppixmapAnalyzeUtil);
        if (g_ppixmapAnalyzeUtil32) icon.addPixmap(*g_ppixmapAnalyzeUtil32);
        setWindowIcon(icon);
    }
    setWindowTitle(TrDlg("Analyze Database"));
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXRDBMSAnalyzerDlg::slotClose);

    CMOXClientDoc* doc = GetClientDoc();
    m_pane->m_doc = doc;
    if (doc && doc->ClientCache()) {
        const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
        // Without a document, a client cache or a security record both rights stay false, and the
        // job buttons stay disabled.
        m_pane->m_canAnalyze = security && security->CanUserDo(kAnalyzeDatabase);
        m_pane->m_canRepair = security && security->CanUserDo(kRepairDatabase);
    }
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Only noted here, because the timer is created at the end of this method, once everything it
    // may touch is in place.
    bool startTimer = false;
    if (!comms) {
        m_doNotShow = true;
    } else {
        CZQDbRDBMSConnectionList connections;
        uint8_t status = comms->GetRDBMSConnectionList(connections, nullptr);
        if (status != kCmdStatusOK) {
            // The message belongs to the parent widget, since this dialog is still being
            // constructed and is not on screen.
            MOXShowFailure(parentWidget(), CZQString("Error getting list of connections:"),
                           comms->ResultOf(status));
            m_doNotShow = true;
        } else {
            m_pane->SetRDBMSConnectionList(connections);
            CMOXAnalyzeDbJobStatus job;
            // Job id 0 is used while no job is known yet; StartJob resets to it as well. The reply
            // tells which job it is about.
            status = MOXGetAnalyzeDatabaseStatus(*comms, 0, false, true, job);
            if (status != kCmdStatusOK) {
                MOXShowFailure(parentWidget(), CZQString("Error checking for analyze in-progress:"),
                               comms->ResultOf(status));
                m_doNotShow = true;
            } else if (job.state == CMOXAnalyzeDbJobStatus::kRunning) {
                // A job started earlier (here or elsewhere) still runs: follow
                // it, holding a use of the connection as a job started here does.
                const CMOXResult connected = comms->ResultOf(doc->ServerConnect(false));
                if (connected.Ok()) {
                    m_holdsUse = true;
                    m_processingState = kPolling;
                    m_jobId = job.jobId;
                    if (!job.output.IsEmpty()) m_pane->slotAppendToResults(job.output);
                    // The pane shows the running job's own options and connection in place of the
                    // defaults, so the controls match the output below them.
                    m_pane->SetAnalyzerOptions(job.options);
                    m_pane->SetSelectedConnectionName(job.connectionName);
                    m_pane->m_processing = true;
                    m_pane->slotUpdateButtonEnables();
                    startTimer = true;
                } else {
                    // The job cannot be followed without a connection. Its choices and the reason
                    // are shown, but the state stays kIdle and the timer is not started.
                    m_pane->SetAnalyzerOptions(job.options);
                    m_pane->SetSelectedConnectionName(job.connectionName);
                    m_pane->slotAppendToResults(connected.text);
                }
            }
        }
    }
    m_pane->slotUpdateButtonEnables();
    connect(m_pane->m_buttonOptions, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerDlg::slotConfigureOptions);
    connect(m_pane->m_buttonAnalyze, &QPushButton::clicked, this, &CMOXRDBMSAnalyzerDlg::slotAnalyze);
    connect(m_pane->m_buttonRepair, &QPushButton::clicked, this, &CMOXRDBMSAnalyzerDlg::slotRepair);
    connect(m_pane->m_buttonCancelProcessing, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerDlg::slotCancelProcessing);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CMOXRDBMSAnalyzerDlg::slotTimerUpdate);
    if (startTimer) m_timer->start(kFirstPollMs);
}

void CMOXRDBMSAnalyzerDlg::slotClose() { close(); }

void CMOXRDBMSAnalyzerDlg::done(int result) {
    // The job goes on on the server; the next opening finds it.
    if (m_timer) m_timer->stop();
    // Given back before the base class ends the dialog. The destructor's later call then finds
    // m_holdsUse false and does nothing.
    ReleaseConnectionUse();
    CMOXDialog::done(result);
}

void CMOXRDBMSAnalyzerDlg::ReleaseConnectionUse() {
    if (!m_holdsUse) return;
    // Cleared before disconnecting, so that a second call, from whatever path, cannot give the
    // same use back twice.
    m_holdsUse = false;
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) doc->Comms()->ServerDisconnect(false);
}

void CMOXRDBMSAnalyzerDlg::slotConfigureOptions() {
    if (m_processingState == kPolling || m_processingState == kBusy) return;
    m_pane->slotConfigureOptions();
    // The pane's slot only stores the new options; whether Analyze and Repair are allowed has to
    // be worked out again here.
    m_pane->slotUpdateButtonEnables();
}

void CMOXRDBMSAnalyzerDlg::slotAnalyze() {
    if (m_processingState == kPolling || m_processingState == kBusy) return;
    m_repair = false;
    // An earlier job leaves kFinished behind. Only kIdle makes slotTimerUpdate start a job, and
    // the direct call starts it at once without waiting for a tick.
    m_processingState = kIdle;
    slotTimerUpdate();
}

void CMOXRDBMSAnalyzerDlg::slotRepair() {
    if (m_processingState == kPolling || m_processingState == kBusy) return;
    m_repair = true;
    m_repairStarted = true;
    m_processingState = kIdle;
    slotTimerUpdate();
}

void CMOXRDBMSAnalyzerDlg::slotCancelProcessing() {
    // Only a job being followed can be cancelled; a press that arrives while a request is under
    // way is dropped.
    if (m_processingState != kPolling) return;
    m_cancelRequested = true;
    // Polls right away, so the cancel does not wait for the next tick, which may be up to two
    // seconds off.
    slotTimerUpdate();
}

void CMOXRDBMSAnalyzerDlg::slotTimerUpdate() {
    if (m_processingState == kIdle)
        StartJob();
    else if (m_processingState == kPolling)
        Poll();
}

// The text held by the comms object is preferred; the default text for the status is used when
// that is empty or there is no comms object.
void CMOXRDBMSAnalyzerDlg::AppendFailure(uint8_t status) {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString text = doc && doc->Comms() ? doc->Comms()->ResultOf(status).text : CZQString();
    if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, text);
    m_pane->slotAppendToResults(text);
}

// The common end for a finished job, a failed poll and a refused start. It leaves kFinished, from
// which a stray timer tick does nothing.
void CMOXRDBMSAnalyzerDlg::EndProcessing(bool repairSuggested) {
    if (m_timer) m_timer->stop();
    m_processingState = kFinished;
    m_pane->m_processing = false;
    m_pane->slotUpdateButtonEnables();
    m_pane->m_repairSuggested = repairSuggested;
    m_pane->slotUpdateButtonEnables();
    ReleaseConnectionUse();
}

void CMOXRDBMSAnalyzerDlg::StartJob() {
    if (m_timer) m_timer->stop();
    m_jobId = 0;
    m_cancelRequested = false;
    m_pane->slotClearResults();
    m_pane->m_processing = true;
    m_pane->slotUpdateButtonEnables();
    // Set before the first server call, so a tick or button press handled during that call cannot
    // start a second job.
    m_processingState = kBusy;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // A missing comms object takes the same failure path as a failed connect. This status must
    // differ from kCmdStatusOK, because *comms is dereferenced further down.
    uint8_t status = comms ? doc->ServerConnect(false) : static_cast<uint8_t>(CMOXCommsStatus::kNoPayload);
    if (status != kCmdStatusOK) {
        // The failed connect took no use.
        m_processingState = kFinished;
        m_pane->m_processing = false;
        m_pane->slotUpdateButtonEnables();
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(status, text);
        m_pane->slotAppendToResults(text);
        return;
    }
    // Recorded as soon as the connect succeeds, so each later exit gives the use back.
    m_holdsUse = true;
    CZQString connectionName;
    m_pane->GetSelectedConnectionName(connectionName);
    CZQStringList options;
    m_pane->GetAnalyzerOptions(options);
    status = MOXAnalyzeDatabase(*comms, m_repair, connectionName, options);
    if (status == kCmdStatusOK) {
        m_processingState = kPolling;
        // m_jobId is still 0 at this point; the first poll, 500 ms from now, takes the id from the
        // reply.
        m_timer->start(kPollWithOutputMs);
        return;
    }
    // The refused job found out nothing, so an earlier job's repair suggestion is kept. A failed
    // poll clears it instead.
    EndProcessing(m_pane->m_repairSuggested);
    AppendFailure(status);
}

void CMOXRDBMSAnalyzerDlg::Poll() {
    m_processingState = kBusy;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Taken and cleared before the request, so one press sends one cancel. The job is still polled
    // afterwards until its state is no longer kRunning.
    const bool cancel = m_cancelRequested;
    m_cancelRequested = false;
    CMOXAnalyzeDbJobStatus job;
    const uint8_t status = comms ? MOXGetAnalyzeDatabaseStatus(*comms, m_jobId, cancel, false, job)
                                 : static_cast<uint8_t>(CMOXCommsStatus::kNoPayload);
    if (status != kCmdStatusOK) {
        EndProcessing(false);
        AppendFailure(status);
        return;
    }
    m_jobId = job.jobId;
    if (!job.output.IsEmpty()) {
        m_pane->slotAppendToResults(job.output);
        // The pace follows the output: 500 ms after a reply with text, 2000 ms after an empty one.
        // Changing the interval of a running timer also restarts its wait.
        m_timer->setInterval(kPollWithOutputMs);
    } else {
        m_timer->setInterval(kPollQuietMs);
    }
    // Decided last, so the final output is already shown when the job ends. A state other than
    // kRunning ends the processing, and only kRepairSuggested turns the suggestion on.
    if (job.state == CMOXAnalyzeDbJobStatus::kRunning)
        m_processingState = kPolling;
    else
        EndProcessing(job.state == CMOXAnalyzeDbJobStatus::kRepairSuggested);
}
