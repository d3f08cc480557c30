// The interface's branch attribute, workflow state and custom field
// commands: changebranchattrib and changebranchtype take their settings
// typed; lsstate and lscustomfield keep the server's lists (deleted entries
// dropped, definitions in their display order) instead of printing them;
// setcustomfield finds its field by name and takes a typed value.
#pragma once

#include <memory>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLICustomField.h"
#include "cli/CMOXCLILsState.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXState.h"

class CMOXAPIChangeBranchAttrib : public CMOXAPICommand<CMOXCLIChangeBranchAttrib> {
public:
    void SetSharedArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch);
    // Each marks its attribute as given; active is kept as its inverse, the
    // inactive attribute.
    void ChangeActive(bool active) { m_inactive.Set(!active); }
    void ChangeCacheOnDemand(bool on) { m_cacheOnDemand.Set(on); }
    void ChangeFrozen(bool frozen) { m_frozen.Set(frozen); }
    void ChangeHidden(bool hidden) { m_hidden.Set(hidden); }
    void ChangeBranchComment(const CZQString& comment);
};

class CMOXAPIChangeBranchType : public CMOXAPICommand<CMOXCLIChangeBranchType> {
public:
    // newBranchName and comment are set only when not empty.
    void SetSharedArgs(TMOXContext* context, const CZQString& repository, const CZQString& branch,
                       const CZQString& currentOwner, const CZQString& newBranchName, const CZQString& comment);
    // The workspace branch becomes a baseline.
    void SetChangeTypeArgs() { m_change.makeBaseline = true; }
    // The workspace branch gets a new owner.
    void SetChangeOwnerArgs(const CZQString& newOwner) { m_change.newOwner = newOwner; }
    // Nobody is asked: a baseline refused for workspace ancestors fails.
    bool AsksAboutRelatedBranches() const override { return false; }
};

class CMOXAPILsState : public CMOXAPICommand<CMOXCLILsState> {
public:
    void SetArgs(TMOXContext* context) { m_context = context; }
    // Keeps the list, without the states marked for deletion unless they
    // were asked for.
    void ProcessResult(CMOXStateList* states) override;
    // Replaces (and deletes) a list kept before.
    void SetStateList(CMOXStateList* states) { m_states.reset(states); }
    // Null when no list came back.
    const CMOXStateList* States() const { return m_states.get(); }

private:
    std::unique_ptr<CMOXStateList> m_states;
};

class CMOXAPILsCustomField : public CMOXAPICommand<CMOXCLILsCustomField> {
public:
    void SetArgs(TMOXContext* context) { m_context = context; }
    // Keeps the definitions sorted by order number, without those marked for
    // deletion unless they were asked for.
    void ProcessResult(CMOXCustomFieldList* list) override;
    // Replaces (and deletes) a list kept before.
    void SetCustomFieldList(CMOXCustomFieldList* list) { m_fields.reset(list); }
    // Null when no list came back.
    const CMOXCustomFieldList* Fields() const { return m_fields.get(); }

private:
    std::unique_ptr<CMOXCustomFieldList> m_fields;
};

class CMOXAPISetCustomField : public CMOXAPICommand<CMOXCLISetCustomField> {
public:
    static constexpr int kNotFound = -100;
    static constexpr int kTypeMismatch = -108;

    // Fetches the definitions and looks the field up by name (the caller
    // holds the application mutex). 0 when repository, file and branch are
    // given and the field exists; else -100 ("Could not find a custom field
    // with the specified name." appended when it does not).
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName);
    // The typed forms: the base form, then the field's type checked against
    // the value (-108 when it does not suit) and the value kept. The text form
    // serves text, list and user fields.
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName, const CZQString& text);
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName, int32_t number);
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName, double number);
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName, const CVRDateTime& when);
    int SetArgs(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                const CZQString& fieldName, bool checked);
    // Puts the kept value into the file's value list and lets the definition
    // check it: status 11 without a value, definition or list, 23 when the
    // definition refuses the value.
    bool SetCustomFieldValue() override;

private:
    // The base form, then the type check; the value is made of the field's
    // type and id and filled by fill.
    template <class Fill>
    int SetTyped(TMOXContext* context, const CZQString& repository, const CZQString& file, const CZQString& branch,
                 const CZQString& fieldName, bool (*suits)(int32_t), Fill fill);

    const CMOXCustomField* m_found = nullptr;
    std::unique_ptr<CMOXCustomFieldValue> m_newValue;
};
