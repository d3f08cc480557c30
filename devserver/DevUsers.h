// What other handler groups read of the users the user handlers keep.
#pragma once

#include <cstdint>
#include <string>

class DevConnection;

// The record id of a user (names compare ignoring case); 0xFFFFFFFF when
// there is none.
uint32_t DevUserId(DevConnection& c, const std::string& name);
