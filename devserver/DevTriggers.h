// Triggers as this server runs them on file events: before the event a deny
// action refuses it with its message and a comment action changes its
// comment; after it a state action moves the file to a workflow state. A
// trigger applies when it is enabled, runs at that time, names the event (or
// "(all)", "(file version updated)" or "(new file)" covering it) and its
// repository precondition, if any, holds the file. Other actions (e-mail,
// scripts, custom fields) are kept but not carried out.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t DevEventAdd = 3;
constexpr int16_t DevEventCheckIn = 6;

// False, with the deny message in refusal, when a trigger refuses the event.
bool DevTriggersBefore(int16_t event, const std::string& branch, const std::string& path, std::string& comment,
                       std::string& refusal);
void DevTriggersAfter(int16_t event, const std::string& branch, const std::string& path);
