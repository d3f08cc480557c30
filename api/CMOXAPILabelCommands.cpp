// The interface's label commands (see CMOXAPILabelCommands.h).
#include "api/CMOXAPILabelCommands.h"

#include <string>

#include "api/CMOXAPICall.h"

void CMOXAPILsLabel::SetArgs(TMOXContext* context, const CZQString& mainline, bool includeHidden,
                             const CZQString& owner, bool onlyGlobal) {
    m_context = context;
    m_repository = mainline;
    m_branch = "+";
    m_showHidden = includeHidden;
    // An empty owner means no filter by owner, so the flag has to follow the text.
    m_ownerGiven = !owner.IsEmpty();
    m_owner = owner;
    m_globalFilter = onlyGlobal ? kGlobalOnly : kAllLabels;
}

// Takes ownership of the reply: the caller must not delete it. m_kept holds plain pointers into
// m_list, so they are valid only while that list lives, and both must be replaced together. A null
// reply changes neither.
void CMOXAPILsLabel::ProcessResult(CMOXEnhancedLabelList* labels) {
    if (!labels) return;
    m_list.reset(labels);
    m_kept.clear();
    // The list counts from 1, so the last index is the count itself.
    for (uint32_t i = 1; i <= labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i);
        if (label && ShouldDisplayLabel(label)) m_kept.push_back(label);
    }
}

void CMOXAPIAddlabel::SetArgs(TMOXContext* context, const CZQString& name, const CZQString& description,
                              const CZQString& mainline, const CZQString& branch, bool hidden) {
    m_context = context;
    m_name = name;
    m_description = description;
    m_mainline = mainline;
    m_branch = branch;
    m_hidden = hidden;
}

void CMOXAPIRenamelabel::SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch,
                                 const CZQString& oldName, const CZQString& newName) {
    m_context = context;
    m_mainline = mainline;
    m_branch = branch;
    m_currentName = oldName;
    m_newName = newName;
}

void CMOXAPIRemovelabel::SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch,
                                 const CZQString& name) {
    m_context = context;
    m_mainline = mainline;
    m_branch = branch;
    m_name = name;
    // The removal goes ahead without a question, as no console is there to answer it.
    m_noConfirmation = true;
}

// Backslashes count as slashes, and the repository keeps its closing slash, unlike the head from
// MOXAPICall::SplitAtLastSlash. "main\lib" gives "main/" and "lib"; "main" has no slash and gives
// "main" with the item "/".
void SplitLabelRepositoryPath(const CZQString& path, CZQString& repository, CZQString& item) {
    std::string text = path.GetSafeStringPtr();
    for (char& c : text)
        if (c == '\\') c = '/';
    const size_t last = text.rfind('/');
    if (last == std::string::npos) {
        repository = MOXAPICall::Text(text.c_str());
        item = "/";
        return;
    }
    repository = MOXAPICall::Text(text.substr(0, last + 1).c_str());
    item = MOXAPICall::Text(text.substr(last + 1).c_str());
}

namespace {

// The settings label and unlabel share.
template <class Command>
void SetLabelArgs(Command& command, const CZQString& item, const CZQString& branch,
                  const CZQString& repository, const CZQString& label, const CZQString& comment,
                  bool recursive) {
    // Both commands are reached through members of the same names, so renaming one of these in
    // either class breaks the build here.
    command.m_items.AddStringToList(item);
    command.m_branch = branch;
    command.m_repository = repository;
    command.m_label = label;
    command.m_comment = comment;
    command.m_recursive = recursive;
}

// Labels a repository as an item of its parent: for "main/lib" the command gets the repository
// "main/" and the item "lib".
template <class Command>
void SetRepositoryLabelArgs(Command& command, const CZQString& branch, const CZQString& repositoryPath,
                            const CZQString& label, const CZQString& comment, bool recursive) {
    CZQString repository, item;
    SplitLabelRepositoryPath(repositoryPath, repository, item);
    SetLabelArgs(command, item, branch, repository, label, comment, recursive);
}

}  // namespace

void CMOXAPILabel::SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch,
                           const CZQString& repository, const CZQString& label, const CZQString& comment,
                           const CZQString& version) {
    m_context = context;
    // A single file has nothing below it, so recursive is fixed to false.
    SetLabelArgs(*this, file, branch, repository, label, comment, false);
    m_version = version;
    // Set together with m_version; the repository form below sets neither and leaves both at their
    // initial values.
    m_versionChoice = 1;
}

void CMOXAPILabel::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repositoryPath,
                           const CZQString& label, const CZQString& comment, bool recursive) {
    m_context = context;
    SetRepositoryLabelArgs(*this, branch, repositoryPath, label, comment, recursive);
}

// This form and the next both take six arguments and differ in the last: a CZQString selects the
// file form, a bool the repository form. A plain string literal there would convert to bool first
// and select the wrong one, so the comment must be passed as a CZQString.
void CMOXAPIUnLabel::SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch,
                             const CZQString& repository, const CZQString& label, const CZQString& comment) {
    m_context = context;
    SetLabelArgs(*this, file, branch, repository, label, comment, false);
}

void CMOXAPIUnLabel::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repositoryPath,
                             const CZQString& label, const CZQString& comment, bool recursive) {
    m_context = context;
    SetRepositoryLabelArgs(*this, branch, repositoryPath, label, comment, recursive);
}

void CMOXAPILsChangelist::SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& user,
                                  bool committed, int32_t page) {
    m_context = context;
    m_mainlineArg = mainline;
    m_mainlineGiven = true;
    m_userGiven = !user.IsEmpty();
    m_user = user;
    m_committed = committed;
    // Callers count pages from 1 (0 also meaning the first); the request from 0.
    m_pageIndex = page > 0 ? page - 1 : 0;
    m_idGiven = false;
}

// ownsList tells the caller whether the list is still its own to delete. A list that came back now
// belongs to m_list, so the flag is false; with null there is nothing to take over, and any list
// kept earlier is released.
void CMOXAPILsChangelist::ProcessResponse(const CMOXChangelistList* list, bool& ownsList) {
    ownsList = list == nullptr;
    // The response is handed over as const, but the owning pointer holds a non-const list, hence
    // the cast.
    m_list.reset(const_cast<CMOXChangelistList*>(list));
}
