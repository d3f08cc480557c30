// The options of removing files or repositories.
#pragma once

#include "integration/options/CZazoActionOptions.h"

class CZazoRemoveOptions : public CZazoActionOptions {
public:
    explicit CZazoRemoveOptions(const CZQString& text);
    explicit CZazoRemoveOptions(const CMOXDialogDefaults& defaults);
    CZazoRemoveOptions& operator=(const CZazoRemoveOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    // No remove defaults are stored: the base defaults and fresh answers.
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;

    CMOXRemoveEventOptions* GetRemoveOptions() const;
    // Cleared when the user asks to see no further errors of one run.
    bool GetShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool show) { m_showErrors = show; }

private:
    bool m_showErrors = true;
};
