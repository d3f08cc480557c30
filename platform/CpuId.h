// The processor identification query. On x86-64 the CPUID instruction; on
// other processors, and for leaves the processor does not have, all four
// registers read 0 and the result is false.
#pragma once

#include <cstdint>

namespace tmoxcpu {

bool QueryCpuid(uint32_t leaf, uint32_t subleaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx);

}  // namespace tmoxcpu
