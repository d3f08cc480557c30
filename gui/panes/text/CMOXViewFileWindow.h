// CMOXViewFileWindow: a document window that views one file read-only in the
// internal text pane and stays open beside the other windows. The main
// window sends a read-only view here when no modal window is active, and
// reuses the window that already shows the same file (IsForFile). The
// pane's cursor position moves into the window's status bar; the pane's
// Close button is hidden, as the window closes like any document window.
//
// CMOXDialogConfiguration_ViewFileWindow: the window's remembered layout,
// "0|W,H|X,Y|" (version, size, position); a minimised window saves none,
// and a text of another version or another number of segments restores
// nothing.
#pragma once

#include <memory>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXFileListObj;
class CMOXInternalTextPane;

class CMOXViewFileWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    // branch: the branch the file is viewed on (empty for a local file);
    // file (may be null) is copied; localPath: the file the text came from;
    // title: empty for "View File" (with the item's repository path when
    // given). The caller sets the pane's local 8-bit flag, mark and text,
    // then shows the window.
    CMOXViewFileWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* file,
                       const CZQString& localPath, const CZQString& title);
    ~CMOXViewFileWindow() override;

    CMOXInternalTextPane* GetPane() const { return m_pane; }
    // The pane shows this file, or the window carries exactly this title.
    bool IsForFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& localPath,
                   const CZQString& title) const;

    // Registers the layout class for the window type (done by the
    // constructor too).
    static void RegisterConfiguration();

private:
    std::unique_ptr<CMOXFileListObj> m_file;
    CMOXInternalTextPane* m_pane = nullptr;
};

class CMOXDialogConfiguration_ViewFileWindow : public CMOXDialogConfiguration {
public:
    explicit CMOXDialogConfiguration_ViewFileWindow(CVRMDIWindow* window) : CMOXDialogConfiguration(window) {}
    static CMOXDialogConfiguration* Make(CVRMDIWindow* window);

    bool RestoreConfigurationFromRegistryString(const CZQString& text) override;
    CZQString BuildCurrentConfiguration() override;
    void RestoreSavedSettings_Ver0(const CZQString& rest);
};
