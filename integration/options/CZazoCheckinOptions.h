// The options of checking files in, from the stored defaults, an option
// string, or the advanced string Java development environments send.
#pragma once

#include "integration/options/CZazoActionOptions.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"

class CZazoCheckinOptions : public CZazoActionOptions {
public:
    explicit CZazoCheckinOptions(const CZQString& text);
    // With advancedJava the text is read as the Java hosts' advanced form.
    CZazoCheckinOptions(const CZQString& text, bool advancedJava);
    explicit CZazoCheckinOptions(const CMOXDialogDefaults& defaults);
    // Everything: the base, the flags, the answers, overwrite if removed, the
    // state change and copies of the three lists.
    CZazoCheckinOptions(const CZazoCheckinOptions& other);
    // The base, the flags and the answers; overwrite if removed, the state
    // change and the three lists stay the target's own.
    CZazoCheckinOptions& operator=(const CZazoCheckinOptions& other);

    bool IsValid() const override;
    bool ToString(CZQString& text) const override;
    bool FromString(const CZQString& text) override;
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override;
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override;
    // The advanced form: no base part; each missing field ends the read.
    virtual bool FromStringAdvancedJava(const CZQString& text);

    CMOXCheckInEventOptions* GetCheckInOptions() const;

    bool GetApplyCommentToAll() const { return m_applyCommentToAll; }
    void SetApplyCommentToAll(bool all) { m_applyCommentToAll = all; }
    bool GetRecursive() const { return m_recursive; }
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    bool GetPromptForIntegration() const { return m_promptForIntegration; }
    void SetPromptForIntegration(bool prompt) { m_promptForIntegration = prompt; }
    // The check-in engine's answers for the rest of one run (index 0 to 2).
    bool GetInActionAnswer(int index) const { return m_answers[Index(index)]; }
    void SetInActionAnswer(int index, bool answer) { m_answers[Index(index)] = answer; }
    bool GetOverwriteIfRemoved() const { return m_overwriteIfRemoved; }
    void SetOverwriteIfRemoved(bool overwrite) { m_overwriteIfRemoved = overwrite; }
    bool GetChangeState() const { return m_changeState; }
    void SetChangeState(bool change) { m_changeState = change; }
    uint32_t GetStateID() const { return m_stateID; }
    void SetStateID(uint32_t id) { m_stateID = id; }
    // Set while a check-in and link runs, which links the files with its
    // issue-tracker item itself: the check-ins say so, and the check-in
    // shows no failure box and saves no fix actions of its own. Neither
    // stored nor copied.
    bool GetLinkedByCaller() const { return m_linkedByCaller; }
    void SetLinkedByCaller(bool linked) { m_linkedByCaller = linked; }

    const CMOXAttachActionList& GetAttachActionList() const { return m_attachActions; }
    const CMOXFixDefectActionList& GetFixDefectActionList() const { return m_fixActions; }
    const CMOXExternalIssueAttachmentList& GetExternalIssueAttachmentList() const { return m_externalAttachments; }
    // Each replaces the set's list with copies of the given one.
    void SetAttachActionList(const CMOXAttachActionList& list);
    void SetFixDefectActionList(const CMOXFixDefectActionList& list);
    void SetExternalIssueAttachmentList(const CMOXExternalIssueAttachmentList& list);

private:
    static int Index(int index) { return index < 0 ? 0 : (index > 2 ? 2 : index); }

    bool m_applyCommentToAll = false;
    bool m_recursive = false;
    bool m_promptForIntegration = false;
    bool m_answers[3] = {true, true, false};
    bool m_overwriteIfRemoved = false;
    bool m_changeState = false;
    uint32_t m_stateID = 0xFFFFFFFFu;
    bool m_linkedByCaller = false;
    CMOXAttachActionList m_attachActions;
    CMOXFixDefectActionList m_fixActions;
    CMOXExternalIssueAttachmentList m_externalAttachments;
};
