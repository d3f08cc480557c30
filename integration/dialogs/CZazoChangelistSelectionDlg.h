// CZazoChangelistSelectionDlg: asks the issue tracker's add-in user which
// pending changelist of the branch a check-out or check-in is recorded in.
//
//   "<New changelist>" first, then the branch's changelists
//     -> OK on "<New changelist>": the new-changelist dialog; its changelist
//        and the tracker actions entered there are taken (its Cancel keeps
//        this dialog open)
//     -> OK on a changelist: its record id
//     -> Cancel: confirmed first ("outside of any changelists"), id -1.
//
// The id chosen is remembered by the document when the dialog hides, and
// preselected next time when the user keeps the last changelist.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXAttachActionList;
class CMOXChangelistList;
class CMOXFixDefectActionList;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

extern const char* const kZazoOutsideChangelistsQuestion;

class CZazoChangelistSelectionDlg : public CMOXDialog {
    Q_OBJECT

public:
    CZazoChangelistSelectionDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                const CZQString& branch);
    ~CZazoChangelistSelectionDlg() override;

    // Hand over the lists entered with a new changelist; the caller owns
    // them from then on. Null when there is none or it was taken already.
    CMOXAttachActionList* GetAttachActionList();
    CMOXFixDefectActionList* GetFixDefectActionList();

    QLabel* m_plabelChangelists = nullptr;
    QListWidget* m_plistboxChangelists = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QVBoxLayout* m_layoutMain = nullptr;
    QHBoxLayout* m_layoutButtons = nullptr;
    // The result, read once the dialog has closed; -1 for none.
    uint32_t m_selectedChangelistID = 0xFFFFFFFFu;

public slots:
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();

    CZQString m_mainline;
    CZQString m_branch;
    CMOXChangelistList* m_changelists = nullptr;
    CMOXAttachActionList* m_attachActions = nullptr;
    CMOXFixDefectActionList* m_fixActions = nullptr;
    bool m_rememberLast = false;
};
