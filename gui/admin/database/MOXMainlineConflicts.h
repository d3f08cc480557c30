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
class QWidget;

struct MOXMainlineConflicts {
    // What the server reports (null: none of that kind).
    std::unique_ptr<CMOXCustomFieldList> fields;
    std::unique_ptr<CMOXStateList> states;
    std::unique_ptr<CMOXWorkflowList> workflows;
    // The resolutions to send: present, and empty without conflicts.
    std::unique_ptr<CMOXCustomFieldList> resolvedFields;
    std::unique_ptr<CMOXStateList> resolvedStates;
    std::unique_ptr<CMOXWorkflowList> resolvedWorkflows;

    uint32_t Count() const;
};

// The states and workflows, then the custom fields; the first failed
// query's status (0 when both answered).
uint8_t MOXFetchMainlineConflicts(CMOXClientDoc& doc, const CZQString& mainline, MOXMainlineConflicts& conflicts);
// Fills the resolutions: empty lists without conflicts; with conflicts the
// administrator resolves them. False when they stay unresolved.
bool MOXResolveMainlineConflicts(QWidget* parent, CMOXClientDoc& doc, const CZQString& mainline,
                                 MOXMainlineConflicts& conflicts);
