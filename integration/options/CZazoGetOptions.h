// The options of getting files.
#pragma once

#include "integration/options/CZazoActionOptions.h"

class CVRDateTime;

class CZazoGetOptions : public CZazoActionOptions {
public:
    explicit CZazoGetOptions(const CZQString& text);
    explicit CZazoGetOptions(const CMOXDialogDefaults& defaults);
    CZazoGetOptions& operator=(const CZazoGetOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    // Stores the last field as the writable files answer (the string
    // constructor takes the record's handling instead).
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;

    CMOXGetEventOptions* GetGetOptions() const;
    // The time to get by (unset without one); get based on is left as it is.
    void SetGetBasedOn_Timestamp_Timestamp(const CVRDateTime* timestamp = nullptr);

    bool GetInActionAnswer() const { return m_answer; }
    void SetInActionAnswer(bool answer) { m_answer = answer; }
    int32_t GetWritableFilesAnswer() const { return m_writableFilesAnswer; }
    void SetWritableFilesAnswer(int32_t answer) { m_writableFilesAnswer = answer; }

private:
    bool m_answer = true;
    int32_t m_writableFilesAnswer = 0;
};
