// The options of undoing check-outs.
#pragma once

#include "integration/options/CZazoActionOptions.h"

class CZazoUndoCheckoutOptions : public CZazoActionOptions {
public:
    explicit CZazoUndoCheckoutOptions(const CZQString& text);
    explicit CZazoUndoCheckoutOptions(const CMOXDialogDefaults& defaults);
    CZazoUndoCheckoutOptions& operator=(const CZazoUndoCheckoutOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    // The stored undo check-out defaults (recursive, make writable, what
    // becomes of the local file), as the desktop client's dialog takes them.
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;

    CMOXUndoCheckOutEventOptions* GetUndoCheckOutOptions() const;
    // Answers for all remaining files of one run (index 0 or 1), and the
    // local file answer.
    bool GetInActionAnswer(int index) const { return m_answers[index & 1]; }
    void SetInActionAnswer(int index, bool answer) { m_answers[index & 1] = answer; }
    int32_t GetLocalFileAnswer() const { return m_localFileAnswer; }
    void SetLocalFileAnswer(int32_t answer) { m_localFileAnswer = answer; }

private:
    bool m_answers[2] = {true, true};
    int32_t m_localFileAnswer = 0;
};
