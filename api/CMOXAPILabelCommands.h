// The interface's label commands: lslabel keeps the labels its display
// filter passes instead of describing them; addlabel, renamelabel and
// removelabel take their arguments typed, removelabel asks no confirmation.
#pragma once

#include <memory>
#include <vector>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLILabelDefinition.h"
#include "records/CMOXEnhancedLabel.h"

class CMOXAPILsLabel : public CMOXAPICommand<CMOXCLILslabel> {
public:
    // The labels of every branch of the mainline; owner empty: anybody's.
    void SetArgs(TMOXContext* context, const CZQString& mainline, bool includeHidden, const CZQString& owner,
                 bool onlyGlobal);
    void ProcessResult(CMOXEnhancedLabelList* labels) override;
    // Null when no list came back.
    const std::vector<const CMOXEnhancedLabel*>* Labels() const { return m_list ? &m_kept : nullptr; }

private:
    std::unique_ptr<CMOXEnhancedLabelList> m_list;
    std::vector<const CMOXEnhancedLabel*> m_kept;
};

class CMOXAPIAddlabel : public CMOXAPICommand<CMOXCLIAddlabel> {
public:
    // branch empty: global to the mainline.
    void SetArgs(TMOXContext* context, const CZQString& name, const CZQString& description,
                 const CZQString& mainline, const CZQString& branch, bool hidden);
};

class CMOXAPIRenamelabel : public CMOXAPICommand<CMOXCLIRenamelabel> {
public:
    void SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch,
                 const CZQString& oldName, const CZQString& newName);
};

class CMOXAPIRemovelabel : public CMOXAPICommand<CMOXCLIRemovelabel> {
public:
    void SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch,
                 const CZQString& name);
};
