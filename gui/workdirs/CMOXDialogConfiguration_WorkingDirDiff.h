// The saved layout of the working directory comparison (type 53) and of the
// push-to-repository dialog (192): "2|" and twelve segments: size, the tree
// and list columns, the page (0 tree, 1 list), the boxes Identical,
// Different contents, Different timestamps, Missing locally, Missing from
// the server and Excluded, the changelist section open, In cloaked
// repositories. Versions 1 (11 segments, no timestamps box) and 0 (10, no
// cloaked box either) are still read. The dialog part (size, changelist
// section) is restored at the first show, the view part (columns, page and,
// for type 53 only, the filter boxes) before the first fetch.
#pragma once

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXWorkingDirDiffDlg;

class CMOXDialogConfiguration_WorkingDirDiff : public CMOXDialogConfiguration {
public:
    explicit CMOXDialogConfiguration_WorkingDirDiff(CMOXDialog* dialog);
    ~CMOXDialogConfiguration_WorkingDirDiff() override;

    bool RestoreConfigurationFromRegistryString(const CZQString& text) override;
    CZQString BuildCurrentConfiguration() override;
    virtual bool RestoreViewConfigurationFromRegistryString(const CZQString& text);

    void RestoreSavedSettings_Ver0(const CZQString& segments);
    void RestoreSavedSettings_Ver2(const CZQString& segments);
    void RestoreSavedViewSettings_Ver0(const CZQString& segments);
    void RestoreSavedViewSettings_Ver1(const CZQString& segments);
    void RestoreSavedViewSettings_Ver2(const CZQString& segments);

    // Registers the layout class for both dialog types.
    static void Register();

private:
    CMOXWorkingDirDiffDlg* Dialog() const;
    void RestoreDialogPart(const CZQString& segments, uint32_t count, uint32_t section);
    // Segment numbers of the boxes, 0 where the version has none.
    struct BoxSegments {
        uint32_t identical, changed, timestamps, missingLocal, missingServer, excluded, cloaked;
    };
    void RestoreViewPart(const CZQString& segments, uint32_t count, const BoxSegments& boxes);
};
