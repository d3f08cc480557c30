/*
 * Collects a mainline's conflicting records and has them resolved in a dialog.
 * MOXFetchMainlineConflicts fills the reported lists, then MOXResolveMainlineConflicts passes them
 * on and sets the resolved pointers, which refer to objects the struct itself keeps alive.
 */
#include "gui/admin/database/MOXMainlineConflicts.h"

#include <QDialog>

#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/MOXCmdStatus.h"

namespace {

template <class List>
uint32_t CountOf(const std::unique_ptr<List>& list) {
    return list ? list->GetCount() : 0;
}

}  // namespace

MOXMainlineConflicts::MOXMainlineConflicts() = default;
// Defined here because deleting m_resolver needs the full dialog class, which the header just
// declares.
MOXMainlineConflicts::~MOXMainlineConflicts() = default;

// Missing lists count as 0: two fields, null states and one workflow give 3.
uint32_t MOXMainlineConflicts::Count() const { return CountOf(fields) + CountOf(states) + CountOf(workflows); }

uint8_t MOXFetchMainlineConflicts(CMOXClientDoc& doc, const CZQString& mainline, MOXMainlineConflicts& conflicts) {
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    uint8_t status = doc.GetConflictingStatesAndWorkflowsForMainline(states, workflows, mainline, false);
    // Ownership is taken before the status check, so lists returned along with a failure are still
    // freed.
    conflicts.states.reset(states);
    conflicts.workflows.reset(workflows);
    if (status != kCmdStatusOK) return status;
    CMOXCustomFieldList* fields = nullptr;
    status = doc.GetConflictingCustomFieldsForMainline(fields, mainline, false);
    conflicts.fields.reset(fields);
    return status;
}

bool MOXResolveMainlineConflicts(QWidget* parent, CMOXClientDoc& doc, const CZQString& mainline,
                                 MOXMainlineConflicts& conflicts) {
    // Set before the dialog runs, so the pointers are not null even when it is cancelled.
    conflicts.resolvedFields = &conflicts.m_noFields;
    conflicts.resolvedStates = &conflicts.m_noStates;
    conflicts.resolvedWorkflows = &conflicts.m_noWorkflows;
    if (conflicts.Count() == 0) return true;
    // The dialog takes the reported lists.
    conflicts.m_resolver = std::make_unique<CMOXResolveCustomFieldsWorkflowDlg>(
        &doc, parent, mainline, false, conflicts.fields.release(), conflicts.states.release(),
        conflicts.workflows.release(), true);
    if (conflicts.m_resolver->exec() != QDialog::Accepted) return false;
    conflicts.resolvedFields = conflicts.m_resolver->GetResolvedCustomFieldList();
    conflicts.resolvedStates = conflicts.m_resolver->GetResolvedStateList();
    conflicts.resolvedWorkflows = conflicts.m_resolver->GetResolvedWorkflowList();
    return true;
}
