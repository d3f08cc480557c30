// The custom fields, states and workflows of a mainline that conflict with
// the server's own, asked before the mainline is upgraded into a server
// database, and their resolution, which the upgrade request carries.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"

class CMOXClientDoc;
class CMOXResolveCustomFieldsWorkflowDlg;
class QWidget;

struct MOXMainlineConflicts {
    MOXMainlineConflicts();
    ~MOXMainlineConflicts();

    // What the server reports (null: none of that kind); handed to the
    // resolve dialog.
    std::unique_ptr<CMOXCustomFieldList> fields;
    std::unique_ptr<CMOXStateList> states;
    std::unique_ptr<CMOXWorkflowList> workflows;
    // The resolutions to send (the resolve dialog's, or empty lists without
    // conflicts); valid while this lives.
    CMOXCustomFieldList* resolvedFields = nullptr;
    CMOXStateList* resolvedStates = nullptr;
    CMOXWorkflowList* resolvedWorkflows = nullptr;

    uint32_t Count() const;

private:
    friend bool MOXResolveMainlineConflicts(QWidget*, CMOXClientDoc&, const CZQString&, MOXMainlineConflicts&);
    std::unique_ptr<CMOXResolveCustomFieldsWorkflowDlg> m_resolver;
    CMOXCustomFieldList m_noFields;
    CMOXStateList m_noStates;
    CMOXWorkflowList m_noWorkflows;
};

// The states and workflows, then the custom fields; the first failed
// query's status (0 when both answered).
uint8_t MOXFetchMainlineConflicts(CMOXClientDoc& doc, const CZQString& mainline, MOXMainlineConflicts& conflicts);
// Fills the resolutions: empty lists without conflicts; with conflicts the
// administrator resolves them in the resolve dialog. False when that is
// not accepted.
bool MOXResolveMainlineConflicts(QWidget* parent, CMOXClientDoc& doc, const CZQString& mainline,
                                 MOXMainlineConflicts& conflicts);
