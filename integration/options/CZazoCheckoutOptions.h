// The options of checking files out.
#pragma once

#include "integration/options/CZazoActionOptions.h"

class CZazoCheckoutOptions : public CZazoActionOptions {
public:
    explicit CZazoCheckoutOptions(const CZQString& text);
    explicit CZazoCheckoutOptions(const CMOXDialogDefaults& defaults);
    CZazoCheckoutOptions& operator=(const CZazoCheckoutOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;

    CMOXCheckOutEventOptions* GetCheckOutOptions() const;
    // The engine's answers for the rest of one run (index 0 to 2), and its
    // answer for writable local files (0 ask, 1 replace, 2 skip).
    bool GetInActionAnswer(int index) const { return m_answers[Index(index)]; }
    void SetInActionAnswer(int index, bool answer) { m_answers[Index(index)] = answer; }
    int32_t GetWritableFilesAnswer() const { return m_writableFilesAnswer; }
    void SetWritableFilesAnswer(int32_t answer) { m_writableFilesAnswer = answer; }

private:
    static int Index(int index) { return index < 0 ? 0 : (index > 2 ? 2 : index); }

    bool m_answers[3] = {true, true, true};
    int32_t m_writableFilesAnswer = 0;
};
