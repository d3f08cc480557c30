// CMOXShelvesWindow: the document window "Shelves" around one shelves pane
// (which scrolls in a window shorter than it).
// It relays the pane's signals under the same names and forwards the main
// window's queries to it; closing it detaches the pane's mainline chooser
// and saves the layout under "ShelfListWindow".
//
// Layout, version 0: "0|W,H|X,Y|" then the tree's columns and sort ("|"
// ended). Only version 0 with exactly three segments is restored.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXShelvesPane;

class CMOXShelvesWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXShelvesWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, int filter);
    ~CMOXShelvesWindow() override;
    // The size, the place and the list's columns, as the saved layout holds them (nothing without the pane).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXShelvesPane* GetPane() const { return m_pane; }
    void RefreshView() override;
    virtual void RefreshView(const CZQString& mainline, const CZQString& shelfName);
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    CZQString GetMainlineName() const;
    int GetFilterOption() const;
    void PopulateSelectedData(CZQString& mainline, uint32_t& shelfId) const;
    void SelectFromHyperlink(const CZQString& mainline, uint32_t shelfId);
    CZQString GetSelectionName() const;

signals:
    void signalRefreshNeeded();
    void signalGainedFocus();
    void signalLostFocus();
    void signalShelvesTreeLostSelection();
    void signalShelvesTreeGainedSelection();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CMOXShelvesPane* m_pane = nullptr;
};
