// The interface's label commands (see CMOXAPILabelCommands.h).
#include "api/CMOXAPILabelCommands.h"

void CMOXAPILsLabel::SetArgs(TMOXContext* context, const CZQString& mainline, bool includeHidden,
                             const CZQString& owner, bool onlyGlobal) {
    m_context = context;
    m_repository = mainline;
    m_branch = "+";
    m_showHidden = includeHidden;
    m_ownerGiven = !owner.IsEmpty();
    m_owner = owner;
    m_globalFilter = onlyGlobal ? kGlobalOnly : kAllLabels;
}

void CMOXAPILsLabel::ProcessResult(CMOXEnhancedLabelList* labels) {
    if (!labels) return;
    m_list.reset(labels);
    m_kept.clear();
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
    m_noConfirmation = true;
}
