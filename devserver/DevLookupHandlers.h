// What the lookup handlers keep that the logon reply also carries: the custom
// field definitions and the branch list of a mainline; and the custom field
// values set on items, which properties report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CMOXBranchList;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXStateList;
class CMOXWorkflowList;

// A copy of the custom field definitions.
std::unique_ptr<CMOXCustomFieldList> DevCustomFieldDefinitions();
// A copy of the values set on the item (full path) of the branch; null when
// none were set.
std::unique_ptr<CMOXCustomFieldValueList> DevCustomFieldValuesOf(const std::string& branch, const std::string& path);
// The values an added item starts with: those that name an active field of
// their type, hold a datum and pass the field's checks; others are passed
// over.
void DevSetAddedCustomFieldValues(const std::string& branch, const std::string& path,
                                  const CMOXCustomFieldValueList& values);
// The mainline's branch record followed by the branches created in it,
// under the mainline's identifier.
std::unique_ptr<CMOXBranchList> DevBranchListOf(const std::string& mainline, const std::string& user);
// The time of the mainline's branch lists: the server's start until they
// change, then a later time at each change (a real server's branch-list
// time, not the clock, so that a client holding it refetches only after a
// change).
int64_t DevBranchListTime(const std::string& mainline);
// A copy of the workflow states.
std::unique_ptr<CMOXStateList> DevWorkflowStates();
// A copy of the workflow templates.
std::unique_ptr<CMOXWorkflowList> DevWorkflowTemplates();
