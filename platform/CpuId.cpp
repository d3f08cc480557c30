/*
 * Wraps the compiler's CPUID helper, clearing the outputs before anything can fail and copying the
 * registers out only on success, so a caller who ignores the result still reads zeros.
 */
#include "platform/CpuId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tmoxcpu {

bool QueryCpuid(uint32_t leaf, uint32_t subleaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) {
    eax = ebx = ecx = edx = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid_count checks the highest leaf of the range first.
    if (!__get_cpuid_count(leaf, subleaf, &a, &b, &c, &d)) return false;
    eax = a;
    ebx = b;
    ecx = c;
    edx = d;
    return true;
#else
    (void)leaf;
    (void)subleaf;
    return false;
#endif
}

}  // namespace tmoxcpu
