// The database analyzer: CMOXRDBMSAnalyzerPane chooses the server database
// connection (or all active ones) and the checks, and shows the job's
// output; CMOXRDBMSAnalyzerDlg starts the server's analysis or repair job and
// follows it by polling its status on a timer.
//
// The job runs on the server. Closing the window does not stop it: the next
// opening finds it and follows it again. While the window follows a job it
// holds one use of the server connection, given back exactly once, when the
// job ends, a request fails or the window closes.
#pragma once

#include <QWidget>
#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

class CMOXRDBMSAnalyzerPane : public QWidget {
    Q_OBJECT

public:
    explicit CMOXRDBMSAnalyzerPane(QWidget* parent);

    // "<all active connections>" (no connection), then one row per connection.
    void SetRDBMSConnectionList(const CZQDbRDBMSConnectionList& connections);
    // The one connection, the box disabled.
    void SetDirectRDBMSConnection(const CZQDbRDBMSConnection& connection);
    // "<not set>" alone, the box disabled.
    void ClearRDBMSConnection();
    // The current row's source text; empty for all active connections.
    void GetSelectedConnectionName(CZQString& name) const;
    // The row showing exactly that text becomes current (none when no row
    // does); an empty name changes nothing.
    void SetSelectedConnectionName(const CZQString& name);
    void GetAnalyzerOptions(CZQStringList& options) const;
    void SetAnalyzerOptions(const CZQStringList& options);

    CMOXClientDoc* m_doc = nullptr;
    bool m_canAnalyze = false;
    bool m_canRepair = false;
    bool m_processing = false;
    bool m_repairSuggested = false;

    QComboBox* m_comboConnections = nullptr;
    QPushButton* m_buttonOptions = nullptr;
    QPushButton* m_buttonAnalyze = nullptr;
    QPushButton* m_buttonRepair = nullptr;
    QPushButton* m_buttonCancelProcessing = nullptr;
    QTextEdit* m_editResults = nullptr;

public slots:
    virtual void slotRDBMSConnectionChanged() {}
    virtual void slotConfigureOptions();
    virtual void slotClearResults();
    virtual void slotAppendToResults(const CZQString& text);
    virtual void slotUpdateButtonEnables();

private:
    void BuildForm();

    CZQDbRDBMSConnectionList m_connections;
    CZQStringList m_options;
};

class CMOXRDBMSAnalyzerDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum ProcessingState { kIdle = 0, kPolling = 1, kFinished = 2, kBusy = 3 };
    static constexpr int kFirstPollMs = 400;
    static constexpr int kPollWithOutputMs = 500;
    static constexpr int kPollQuietMs = 2000;

    CMOXRDBMSAnalyzerDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXRDBMSAnalyzerDlg() override;

    // Repair was pressed (whatever came of it); the opener then refreshes.
    bool GetRepairStarted() const { return m_repairStarted; }
    int GetProcessingState() const { return m_processingState; }
    uint32_t GetJobID() const { return m_jobId; }
    QTimer* GetTimer() const { return m_timer; }
    bool HoldsConnectionUse() const { return m_holdsUse; }
    // The size.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXRDBMSAnalyzerPane* m_pane = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    virtual void slotClose();
    virtual void slotConfigureOptions();
    virtual void slotAnalyze();
    virtual void slotRepair();
    virtual void slotCancelProcessing();
    void slotTimerUpdate();

protected:
    void done(int result) override;

private:
    void BuildForm();
    void RunOpeningSteps();
    void StartJob();
    void Poll();
    // Processing ends: state 2, the pane told, the connection use given back.
    void EndProcessing(bool repairSuggested);
    void AppendFailure(uint8_t status);
    void ReleaseConnectionUse();

    bool m_repair = false;
    bool m_cancelRequested = false;
    bool m_repairStarted = false;
    bool m_holdsUse = false;
    int m_processingState = kIdle;
    uint32_t m_jobId = 0;
    QTimer* m_timer = nullptr;
};
