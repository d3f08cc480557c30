// The options of adding files, also filled from a check-in option string for
// a host that checks in files the repository does not hold yet.
#pragma once

#include "integration/options/CZazoActionOptions.h"

class CZazoAddOptions : public CZazoActionOptions {
public:
    explicit CZazoAddOptions(const CZQString& text);
    explicit CZazoAddOptions(const CMOXDialogDefaults& defaults);
    CZazoAddOptions& operator=(const CZazoAddOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;
    // Rewrites text to begin with this set's kind in place of the check-in
    // kind and reads the check-in fields that adding uses; a fresh add record
    // takes the rest of its defaults. False when a field is missing.
    virtual bool FromCheckinOptionString(CZQString& text);

    // The record, or null when the set holds another kind.
    CMOXAddEventOptions* GetAddOptions() const;

    bool GetRecursive() const { return m_recursive; }
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    // Answers for all remaining files: ask when an item of the same name
    // exists, ask when a deleted file of the same name exists.
    bool GetAskWhenExists() const { return m_askWhenExists; }
    void SetAskWhenExists(bool ask) { m_askWhenExists = ask; }
    bool GetAskWhenDeletedExists() const { return m_askWhenDeletedExists; }
    void SetAskWhenDeletedExists(bool ask) { m_askWhenDeletedExists = ask; }
    bool GetPromptForIntegration() const { return m_promptForIntegration; }
    void SetPromptForIntegration(bool prompt) { m_promptForIntegration = prompt; }

private:
    bool m_recursive = false;
    bool m_askWhenExists = true;
    bool m_askWhenDeletedExists = true;
    bool m_promptForIntegration = false;
};
