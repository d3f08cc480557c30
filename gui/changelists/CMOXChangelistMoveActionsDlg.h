// CMOXChangelistMoveActionsDlg: asks into which pending changelist the
// selected actions of a changelist move. It offers the user's other pending
// changelists of the mainline made for the same branch and computer, sorted
// by name ignoring case, after "<New changelist>", which creates a new one
// through the name dialog (without its Attach: the moved actions keep the
// tracker links they have). After acceptance m_destinationChangelistID
// names the chosen or created changelist.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXChangelist;
class CMOXChangelistList;
class QComboBox;
class QLabel;
class QPushButton;

class CMOXChangelistMoveActionsDlg : public CMOXDialog {
    Q_OBJECT

public:
    static const char* const kNewChangelistEntry;

    // sourceChangelistID: the changelist the actions come from; never offered.
    CMOXChangelistMoveActionsDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch,
                                 const CZQString& mainline, const CZQString& computer, uint32_t sourceChangelistID);
    ~CMOXChangelistMoveActionsDlg() override;

    uint32_t m_destinationChangelistID = 0xFFFFFFFFu;

    QLabel* m_labelDestination = nullptr;
    QComboBox* m_comboDestination = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    void InitializeCtrls();

    CZQString m_branch;
    CZQString m_mainline;
    CZQString m_computer;
    uint32_t m_sourceChangelistID;
    std::unique_ptr<CMOXChangelistList> m_changelists;
    // The offered changelists in combo order (entry i + 1); the list owns them.
    std::vector<const CMOXChangelist*> m_choices;
};
