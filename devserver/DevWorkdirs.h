// What the working-directory handlers share with the other handlers: the
// branch ids their mapping lists carry.
#pragma once

#include <cstdint>
#include <string>

// The id the working-directory lists give the branch of the mainline (the
// mainline's own record id for the mainline).
uint32_t DevWorkdirBranchId(const std::string& branch, const std::string& mainline);
