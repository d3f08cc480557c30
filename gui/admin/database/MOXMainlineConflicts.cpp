#include "gui/admin/database/MOXMainlineConflicts.h"

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"

namespace {

template <class List>
uint32_t CountOf(const std::unique_ptr<List>& list) {
    return list ? list->GetCount() : 0;
}

}  // namespace

uint32_t MOXMainlineConflicts::Count() const { return CountOf(fields) + CountOf(states) + CountOf(workflows); }

uint8_t MOXFetchMainlineConflicts(CMOXClientDoc& doc, const CZQString& mainline, MOXMainlineConflicts& conflicts) {
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    uint8_t status = doc.GetConflictingStatesAndWorkflowsForMainline(states, workflows, mainline, false);
    conflicts.states.reset(states);
    conflicts.workflows.reset(workflows);
    if (status != 0) return status;
    CMOXCustomFieldList* fields = nullptr;
    status = doc.GetConflictingCustomFieldsForMainline(fields, mainline, false);
    conflicts.fields.reset(fields);
    return status;
}

bool MOXResolveMainlineConflicts(QWidget* parent, CMOXClientDoc&, const CZQString&, MOXMainlineConflicts& conflicts) {
    conflicts.resolvedFields = std::make_unique<CMOXCustomFieldList>();
    conflicts.resolvedStates = std::make_unique<CMOXStateList>();
    conflicts.resolvedWorkflows = std::make_unique<CMOXWorkflowList>();
    if (conflicts.Count() == 0) return true;
    // Without a way to resolve them here the upgrade is not sent: it would
    // carry no resolutions.
    VRMessageBox(CZQString("The mainline's custom fields, states or workflows conflict with those of the server. "
                           "Resolve the conflicts with Resolve Custom Fields/Workflows before upgrading the "
                           "mainline."),
                 parent, QMessageBox::Warning);
    return false;
}
