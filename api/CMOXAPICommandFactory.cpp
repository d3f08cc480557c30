/*
 * Limits the shared command factory to a fixed list of names by installing a filter that looks
 * each requested name up in that list. The filter must be installed before the factory is asked
 * for commands, or the limit does not apply to them.
 */
#include "api/CMOXAPICommandFactory.h"

#include <strings.h>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/text/CZQString.h"

namespace {

const char* const kInterfaceCommandNames[] = {
    "get", "history", "ls", "lsbranch", "lb", "lsmainline", "lml", "batch", "branchproperty", "bp",
    "lschangelist", "lcl", "checkin", "ci", "checkout", "co", "uncheckout", "uco", "mkbranch", "mb", "add",
    "mkrepository", "mkrepo", "mr", "rm", "restore", "label", "property", "adduser", "au", "rmbranch", "rb",
    "promote", "rebase", "voidcheckout", "vco", "promotefile", "pf", "rebasefile", "rf", "share", "breakshare",
    "bs", "rollback", "rbk", "renamebranch", "rename", "retrieveuser", "rtu", "editchangelist", "ecl",
    "commitchangelist", "ccl", "addlabel", "albl", "renamelabel", "renl", "rmlabel", "rmlbl", "unlabel", "unl",
    "move", "lslabel", "llbl",
};

bool AcceptInterfaceCommandName(const CZQString& name) {
    return MOXAPIIsInterfaceCommandName(name.GetSafeStringPtr());
}

}  // namespace

bool MOXAPIIsInterfaceCommandName(const char* name) {
    if (!name) return false;
    // Whole names are compared, so "CI" matches "ci" but "check" does not match "checkin". A new
    // alias needs its own entry in the table.
    for (const char* known : kInterfaceCommandNames)
        if (strcasecmp(known, name) == 0) return true;
    return false;
}

void MOXAPIRestrictCommandFactory() { SetCLICommandNameFilter(&AcceptInterfaceCommandName); }
