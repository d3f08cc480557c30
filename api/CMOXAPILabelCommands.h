// The interface's label commands: lslabel keeps the labels its display
// filter passes instead of describing them; addlabel, renamelabel and
// removelabel take their arguments typed, removelabel asks no confirmation;
// label and unlabel take a file or a repository path; lschangelist keeps
// the server's changelist list.
#pragma once

#include <memory>
#include <vector>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIChangelist.h"
#include "cli/CMOXCLILabel.h"
#include "cli/CMOXCLILabelDefinition.h"
#include "records/CMOXChangelist.h"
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

// The item and repository of a repository path: backslashes become "/"; a
// path without "/" is the repository, with the item "/"; otherwise the item
// follows the last "/" and the repository is what precedes it, that "/"
// included.
void SplitLabelRepositoryPath(const CZQString& path, CZQString& repository, CZQString& item);

class CMOXAPILabel : public CMOXAPICommand<CMOXCLILabel> {
public:
    // A file's version (decimal text).
    void SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch,
                 const CZQString& repository, const CZQString& label, const CZQString& comment,
                 const CZQString& version);
    // A repository given by its path.
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repositoryPath,
                 const CZQString& label, const CZQString& comment, bool recursive);
};

class CMOXAPIUnLabel : public CMOXAPICommand<CMOXCLIUnLabel> {
public:
    void SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch,
                 const CZQString& repository, const CZQString& label, const CZQString& comment);
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repositoryPath,
                 const CZQString& label, const CZQString& comment, bool recursive);
};

class CMOXAPILsChangelist : public CMOXAPICommand<CMOXCLILsChangelist> {
public:
    // user empty: everybody's changelists.
    void SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& user, bool committed,
                 int32_t page);
    // Takes the list over.
    void ProcessResponse(const CMOXChangelistList* list, bool& ownsList) override;
    // Null when no list came back.
    const CMOXChangelistList* Changelists() const { return m_list.get(); }

private:
    std::unique_ptr<CMOXChangelistList> m_list;
};
