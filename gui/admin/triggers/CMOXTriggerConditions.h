// The rule dialogs behind the trigger editor's precondition entries. Ticking
// an entry (or double-clicking or activating a ticked one) opens the dialog
// of its kind, captioned "Precondition", on the trigger's rule for that
// condition; on OK the dialog writes into that rule, or into a new rule
// appended to the trigger. The branch and repository entry opens the branch
// and repository picker and stores its choice in the trigger itself. A
// cancelled dialog changes nothing.
//
// Entries are the precondition rows of records/CMOXTriggerPreconditions.h
// (0 to 15) or a custom field's record id (1000 and above). The trigger is
// the editor's working copy; the editor refills its list afterwards.
#pragma once

#include <cstdint>

class CMOXClientDoc;
class CMOXTrigger;
class QWidget;

class CMOXTriggerConditions {
public:
    // Runs the dialog of the condition for the trigger. Rows 3 and 14 need
    // no dialog: the changelist flag is set, the unaddressed comments rule
    // made or set. A custom field condition needs the document's cached
    // definitions and does nothing for a deleted field (such a condition is
    // removed or restored, never edited). False when the entry is not one
    // this handles (16 to 999, an unknown or deleted custom field).
    static bool EditPreCondition(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger, uint32_t id);

private:
    static bool EditBuiltIn(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger, int row);
    static bool EditCustomField(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger, uint32_t fieldId);
    static void PickBranchAndRepository(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger);
};
