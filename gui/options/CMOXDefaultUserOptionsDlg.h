// CMOXDefaultUserOptionsDlg: the user options dialog over the server's
// default user options. Beside each of the 35 groups of options a selector
// says whether the server leaves the group to each user ("<no default>"),
// offers it once ("Default") or imposes it at every log-in ("Required"); a
// group's controls are enabled only while its selector supplies it. The
// login, computer name, path, font and skip-auto-merge controls and the
// Integration page are not shown; what the record holds behind them passes
// through unchanged. A stored defaultness outside 0 to 2 shows as
// "<no default>" and is written back as it was until the selector changes.
//
// Layout: as the user options dialog's, under its own key.
#pragma once

#include <cstdint>

#include "gui/options/CMOXUserOptionsDlg.h"
#include "records/CMOXDefaultUserOptions.h"

class LArray;
class QComboBox;

class CMOXDefaultUserOptionsDlg : public CMOXUserOptionsDlg {
    Q_OBJECT

public:
    static constexpr int kGroupCount = 35;

    CMOXDefaultUserOptionsDlg(MOXMainWindowHost* window, QWidget* parent);
    ~CMOXDefaultUserOptionsDlg() override;

    void SetDefaultUserOptions(const CMOXDefaultUserOptions& options);
    // The record the dialog was filled from: its other contents survive.
    void GetDefaultUserOptions(CMOXDefaultUserOptions& options) const;

    eDefaultUserOptionsDefaultness GetDefaultnessForCombobox(const QComboBox* combo) const;
    void SetDefaultnessForCombobox(eDefaultUserOptionsDefaultness value, QComboBox* combo);
    bool ControlsAreEnabledFromCombobox(const QComboBox* combo) const;
    void EnableControlsForCombo(const QComboBox* combo);
    void EnableControlsForCombos();
    // The selector of a group, rows 1 to 35 in the order the dialog fills
    // them; null outside.
    QComboBox* Selector(int row) const;

public slots:
    void accept() override;
    void slotUpdateThumbnailSelectButtons() override;
    void slotUpdatePopupSelectButtons() override;
    void slotUpdateShowTooltipEnables() override;
    void slotUpdateAddExtensionsEnables() override;
    void slotUpdateDiffMergeEnables() override;
    void slotUpdateViewEditEnables() override;
    void slotUpdateAddFilesEnables() override;
    void slotUpdateSourceTreeGeneralEnables() override;
    void slotUpdateChangelistEnables() override;
    void UpdateDiffMergeSettings() override;
    void slotDefaultComboChanged();

protected:
    bool IsDefaultOptionsMode() const override { return true; }

private:
    void InitializeControls();
    // The row (1 to 35) of a selector; 0 for any other.
    int RowOf(const QComboBox* combo) const;
    bool Supplied(int row) const;
    QWidget* Control(const char* name) const;
    bool RefuseMenu(int row, QListWidget* current, const LArray& stored, const char* text, const char* page);

    QComboBox* m_selectors[kGroupCount] = {};
    // The stored defaultness of each row, written back while its selector
    // was not changed after loading.
    int32_t m_stored[kGroupCount] = {};
    bool m_touched[kGroupCount] = {};
    bool m_loading = false;
};
