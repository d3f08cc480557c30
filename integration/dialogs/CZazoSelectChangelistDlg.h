// CZazoSelectChangelistDlg: the changelists pane cut down to a chooser, for
// attaching an issue-tracker item to changelists. OK fills the caller's three
// lists (ids in decimal, names, branches) with the chosen changelists and
// links each to the item through the document's pending attachments; the
// lists stay the caller's.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXZQDatabaseConfiguration.h"

class CMOXChangelistsPane;
class QPushButton;

class CZazoSelectChangelistDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The lists' measure ("3", then each entry's bytes plus 3) may reach
    // this many bytes.
    static constexpr uint32_t kListBufferLimit = 255;

    CZazoSelectChangelistDlg(CMOXClientDoc* doc, QWidget* parent,
                             const CMOXZQDatabaseConfiguration& connection, uint32_t itemType,
                             const CZQString& itemText, uint32_t firstItemId, uint32_t secondItemId,
                             CZQStringList& ids, CZQStringList& names, CZQStringList& branches,
                             const CZQString& summary);
    ~CZazoSelectChangelistDlg() override;

    // True unless the filter shows "My Pending" (also without a pane).
    bool AreSelectedChangelistsCommitted() const;
    bool WasChangeToFilesMade() const;
    CMOXChangelistsPane* GetPane() const { return m_pane; }
    QPushButton* GetOKButton() const { return m_okButton; }

public slots:
    void accept() override;
    void slotUpdateEnables();

protected:
    CZQString GetF1HelpAlias() override;

private:
    void AdaptPane();

    const CMOXZQDatabaseConfiguration& m_connection;
    uint32_t m_itemType;
    CZQString m_itemText;
    uint32_t m_firstItemId;
    uint32_t m_secondItemId;
    CZQStringList& m_ids;
    CZQStringList& m_names;
    CZQStringList& m_branches;
    CZQString m_summary;
    CMOXChangelistsPane* m_pane = nullptr;
    QPushButton* m_okButton = nullptr;
};
