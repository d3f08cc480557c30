// The interface's command factory: the names its application object keeps
// create the command-line classes they name; every other name, and every
// other alias of a kept class, gives no command.
#include "api/CMOXAPICommandFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/text/CZQString.h"

namespace {

struct FilterReset {
    ~FilterReset() { SetCLICommandNameFilter(nullptr); }
};

TEST(InterfaceCommandFactory, KeptNamesAndTheirClasses) {
    FilterReset reset;
    MOXAPIRestrictCommandFactory();
    MOXAPIRestrictCommandFactory();  // twice changes nothing
    struct Case {
        const char* name;
        const char* className;  // null: no command
    } cases[] = {
        {"get", "CMOXCLIGet"},
        {"GET", "CMOXCLIGet"},
        {"lml", "CMOXCLILsbaserepository"},
        {"lsmainline", "CMOXCLILsbaserepository"},
        {"mkrepo", "CMOXCLIMkrepository"},
        {"ccl", "CMOXCLICommitChangelist"},
        {"rmlbl", "CMOXCLIRemovelabel"},
        {"llbl", "CMOXCLILslabel"},
        {"batch", "CMOXCLIBatch"},
        {"lsuser", nullptr},
        {"diff", nullptr},
        {"setstate", nullptr},
        {"", nullptr},
        {"ge", nullptr},
        {"gett", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMOXCLICommand> made(CreateCommand(CZQString(c.name)));
        EXPECT_EQ(c.className != nullptr, made != nullptr);
        EXPECT_EQ(c.className != nullptr, MOXAPIIsInterfaceCommandName(c.name));
        if (!c.className) continue;
        const CMOXCLICommandEntry* entry = FindCLICommandEntry(CZQString(c.name));
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(std::string(c.className), entry->className);
        EXPECT_NE(nullptr, FindCLICommandCreator(*entry)) << "not in this build";
    }
    EXPECT_FALSE(MOXAPIIsInterfaceCommandName(nullptr));
}

TEST(InterfaceCommandFactory, EveryKeptNameIsACommandOfTheCommandLine) {
    // The kept names are a subset of tmox's: each resolves in the full table.
    for (const char* name : {"get", "history", "ls", "lb", "bp", "lcl", "ci", "co", "uco", "mb", "add", "mr",
                             "rm", "restore", "label", "property", "au", "rb", "promote", "rebase", "vco", "pf",
                             "rf", "share", "bs", "rbk", "renamebranch", "rename", "rtu", "ecl", "albl", "renl",
                             "unl", "move"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(MOXAPIIsInterfaceCommandName(name));
        const CMOXCLICommandEntry* entry = FindCLICommandEntry(CZQString(name));
        ASSERT_NE(nullptr, entry);
        EXPECT_NE(nullptr, FindCLICommandCreator(*entry));
    }
    // Without the filter the command line's full table answers again.
    SetCLICommandNameFilter(nullptr);
    std::unique_ptr<CMOXCLICommand> lsuser(CreateCommand(CZQString("lsuser")));
    EXPECT_NE(nullptr, lsuser);
}

}  // namespace
