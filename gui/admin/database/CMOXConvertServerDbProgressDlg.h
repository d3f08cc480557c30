// CMOXConvertServerDbProgressDlg: starts a long database job on the server
// and follows it on a timer until it ends: the conversion of the server's
// own database into a new location, the conversion of a mainline into a
// location, the upgrade of a mainline its caller has started (followed
// only), or the upgrade of the tables of one RDBMS location after the other.
// One status line, the server's notes below it; Close only once the job has
// ended on the server.
//
// Each start of a job holds one use of the document's connection until
// Close (or the dialog's end) gives every use back, so an upgrade of several
// locations leaves the connection counted as it found it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXConnectionScope;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class CMOXConvertServerDbProgressDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The job states.
    static constexpr int kStateBusy = -1;       // a step runs, or the job is closed on the client
    static constexpr int kStateStartPending = 0;
    static constexpr int kStatePolling = 1;
    static constexpr int kStateCompleted = 2;
    static constexpr int kStateEnded = 3;       // ended without completing
    // Status codes of the server's job.
    static constexpr int32_t kCodeInProgress = 12;
    static constexpr int32_t kCodeCompleted = 13;

    // target: the new location (server conversion) or the destination
    // (mainline jobs); null for an RDBMS upgrade, which takes list's records
    // in turn. mainline: the mainline of a mainline job, else empty.
    // followOnly: the caller has started a mainline upgrade itself. Neither
    // target nor list is owned.
    CMOXConvertServerDbProgressDlg(QWidget* parent, CMOXClientDoc* doc, CZQDbRDBMSConnection* target,
                                   const CZQString& mainline, bool followOnly, CZQDbRDBMSConnectionList* list);
    ~CMOXConvertServerDbProgressDlg() override;

    // Asks to begin (unless following only), then runs the dialog: -1 when
    // declined or without a document, else 1 (Close after a completed
    // mainline job, an upgrade, or a taken-over server conversion) or 0.
    int exec() override;
    int GetState() const { return m_state; }
    // The timer's intervals in milliseconds: before a start, after a start
    // or notes, after a status without notes (100, 500 and 2000).
    void SetTimerIntervals(int startMs, int notesMs, int quietMs);
    // Uses of the connection the dialog holds.
    size_t GetConnectionUses() const { return m_uses.size(); }

    QLabel* m_labelStatusCaption = nullptr;
    QLabel* m_labelStatus = nullptr;
    QLabel* m_labelNotes = nullptr;
    QPlainTextEdit* m_editNotes = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void accept() override;
    // Escape: the timer stopped and the dialog rejected, whether the job
    // runs or not, without Close's steps.
    void reject() override;
    void slotTimerUpdate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void InitializeCtrls();
    bool IsUpgradeView() const { return m_followOnly || m_list != nullptr; }
    void StartStep();
    void PollStep();
    // Close enabled, the given state, and the failure's text in the notes.
    void Fail(const char* statusText, const CZQString& error);
    void AppendNotes(const CZQString& text);
    void ReleaseConnectionUses();
    CZQString FailureText(uint8_t status) const;

    CZQDbRDBMSConnection* m_target = nullptr;
    CZQString m_mainline;
    bool m_followOnly = false;
    CZQDbRDBMSConnectionList* m_list = nullptr;
    uint32_t m_position = 0;
    int m_state = kStateStartPending;
    QTimer* m_timer = nullptr;
    int m_startMs = 100;
    int m_notesMs = 500;
    int m_quietMs = 2000;
    std::vector<std::unique_ptr<CMOXConnectionScope>> m_uses;
};
