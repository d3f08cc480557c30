/*
 * Turns a command name typed on the command line into a newly allocated command object.
 * CreateCommand applies an optional name filter, looks the name up in one constant table, and
 * calls the creator function found for that row. A row without a creator of its own falls back to
 * a map that RegisterCLICommand fills, and if that has nothing either, the caller gets an object
 * that only reports the command as unavailable. Retired commands keep their rows, so their names
 * still produce an object, one whose parsing and processing both fail with a notice. The table is
 * never modified; the shared state that can change is the creator map and the filter pointer.
 */
#include "cli/CMOXCLICommandFactory.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "cli/CMOXCLIAdd.h"
#include "cli/CMOXCLIAddShelf.h"
#include "cli/CMOXCLIAnnotate.h"
#include "cli/CMOXCLIBatch.h"
#include "cli/CMOXCLIBranchDiff.h"
#include "cli/CMOXCLIBranchHistory.h"
#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLIBranchTree.h"
#include "cli/CMOXCLIBulkFieldChange.h"
#include "cli/CMOXCLIChangelist.h"
#include "cli/CMOXCLICheckin.h"
#include "cli/CMOXCLICheckout.h"
#include "cli/CMOXCLICloak.h"
#include "cli/CMOXCLICodeReview.h"
#include "cli/CMOXCLICpFile.h"
#include "cli/CMOXCLICruiseControl.h"
#include "cli/CMOXCLICustomField.h"
#include "cli/CMOXCLIDatabase.h"
#include "cli/CMOXCLIDiff.h"
#include "cli/CMOXCLIDiffReport.h"
#include "cli/CMOXCLIDuplicateChanges.h"
#include "cli/CMOXCLIFindInFiles.h"
#include "cli/CMOXCLIGet.h"
#include "cli/CMOXCLIGroup.h"
#include "cli/CMOXCLIHistory.h"
#include "cli/CMOXCLIIssueTracker.h"
#include "cli/CMOXCLILabel.h"
#include "cli/CMOXCLILabelDefinition.h"
#include "cli/CMOXCLILs.h"
#include "cli/CMOXCLILsState.h"
#include "cli/CMOXCLILsbranch.h"
#include "cli/CMOXCLIMainlineOption.h"
#include "cli/CMOXCLIMerge.h"
#include "cli/CMOXCLIMkbaserepository.h"
#include "cli/CMOXCLIMkbranch.h"
#include "cli/CMOXCLIMkrepository.h"
#include "cli/CMOXCLIPromote.h"
#include "cli/CMOXCLIProperty.h"
#include "cli/CMOXCLIProxy.h"
#include "cli/CMOXCLIRename.h"
#include "cli/CMOXCLIReport.h"
#include "cli/CMOXCLIReportHistory.h"
#include "cli/CMOXCLIResetBaseRepoSecurity.h"
#include "cli/CMOXCLIRm.h"
#include "cli/CMOXCLIRollback.h"
#include "cli/CMOXCLISecureRepository.h"
#include "cli/CMOXCLIServerLog.h"
#include "cli/CMOXCLIServerOption.h"
#include "cli/CMOXCLIServerRDBMSOption.h"
#include "cli/CMOXCLISetClient.h"
#include "cli/CMOXCLISetState.h"
#include "cli/CMOXCLIShadow.h"
#include "cli/CMOXCLIShareFile.h"
#include "cli/CMOXCLIShelf.h"
#include "cli/CMOXCLIUncheckout.h"
#include "cli/CMOXCLIUser.h"
#include "cli/CMOXCLIVersion.h"
#include "cli/CMOXCLIWorkdir.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

namespace {

// Every command class is named here, in its entry, so that every program
// linking the command library can make every command, whatever the linker
// keeps of the library.
template <class T>
CMOXCLICommand* Make() {
    // T must have a default constructor and convert to CMOXCLICommand, otherwise the table row
    // naming it does not compile. The object comes from plain new, so whoever receives the pointer
    // owns it.
    return new T();
}
// Shared by the rows of retired commands. Keeping a row for them means a name such as
// "trendreport" yields an object that explains itself, where an unknown name yields nullptr.
CMOXCLICommand* CreateNoLongerValid() { return new CMOXCLICmdNoLongerValid(); }
// The constructor takes a bool that selects between adding and editing, so Make, which passes no
// arguments, cannot build this class. The two wrappers fix the flag and give each command its own
// creator address.
CMOXCLICommand* CreateAddCustomField() { return new CMOXCLIAddEditCustomField(true); }
CMOXCLICommand* CreateEditCustomField() { return new CMOXCLIAddEditCustomField(false); }

// Each row holds the accepted names, a class label and a creator. The search stops at a null
// pointer after the last name, so the names array must have room for one more slot than the
// longest row uses: the trigger and notification row has 16 names and needs 17. Lookup returns the
// first matching row, so a name repeated further down would never be reached. The label is a
// lookup key for registration and need not be a real class name, as "CMOXCLIAddEditCustomField
// (add)" shows.
const CMOXCLICommandEntry kCommands[] = {
    {{"get"}, "CMOXCLIGet", &Make<CMOXCLIGet>},
    {{"history"}, "CMOXCLIHistory", &Make<CMOXCLIHistory>},
    {{"ls"}, "CMOXCLILs", &Make<CMOXCLILs>},
    {{"lsbranch", "lb"}, "CMOXCLILsbranch", &Make<CMOXCLILsbranch>},
    {{"lsmainline", "lml"}, "CMOXCLILsbaserepository", &Make<CMOXCLILsbaserepository>},
    {{"batch"}, "CMOXCLIBatch", &Make<CMOXCLIBatch>},
    {{"branchproperty", "bp"}, "CMOXCLIBranchProperty", &Make<CMOXCLIBranchProperty>},
    {{"lschangelist", "lcl"}, "CMOXCLILsChangelist", &Make<CMOXCLILsChangelist>},
    {{"checkin", "ci"}, "CMOXCLICheckin", &Make<CMOXCLICheckin>},
    {{"checkout", "co"}, "CMOXCLICheckout", &Make<CMOXCLICheckout>},
    {{"uncheckout", "uco"}, "CMOXCLIUncheckout", &Make<CMOXCLIUncheckout>},
    {{"mkbranch", "mb"}, "CMOXCLIMkbranch", &Make<CMOXCLIMkbranch>},
    {{"add"}, "CMOXCLIAdd", &Make<CMOXCLIAdd>},
    {{"mkrepository", "mkrepo", "mr"}, "CMOXCLIMkrepository", &Make<CMOXCLIMkrepository>},
    {{"rm"}, "CMOXCLIRm", &Make<CMOXCLIRm>},
    {{"restore"}, "CMOXCLIRestore", &Make<CMOXCLIRestore>},
    {{"label"}, "CMOXCLILabel", &Make<CMOXCLILabel>},
    {{"property"}, "CMOXCLIProperty", &Make<CMOXCLIProperty>},
    {{"adduser", "au"}, "CMOXCLIAdduser", &Make<CMOXCLIAdduser>},
    {{"rmbranch", "rb"}, "CMOXCLIRmbranch", &Make<CMOXCLIRmbranch>},
    {{"promote"}, "CMOXCLIPromote", &Make<CMOXCLIPromote>},
    {{"rebase"}, "CMOXCLIRebase", &Make<CMOXCLIRebase>},
    {{"voidcheckout", "vco"}, "CMOXCLIVoidcheckout", &Make<CMOXCLIVoidcheckout>},
    {{"promotefile", "pf"}, "CMOXCLIPromotefile", &Make<CMOXCLIPromotefile>},
    {{"rebasefile", "rf"}, "CMOXCLIRebasefile", &Make<CMOXCLIRebasefile>},
    {{"share"}, "CMOXCLIShareFile", &Make<CMOXCLIShareFile>},
    {{"breakshare", "bs"}, "CMOXCLIBreakShare", &Make<CMOXCLIBreakShare>},
    {{"rollback", "rbk"}, "CMOXCLIRollback", &Make<CMOXCLIRollback>},
    {{"renamebranch"}, "CMOXCLIRenameBranch", &Make<CMOXCLIRenameBranch>},
    {{"rename"}, "CMOXCLIRename", &Make<CMOXCLIRename>},
    {{"retrieveuser", "rtu"}, "CMOXCLIRetrieveuser", &Make<CMOXCLIRetrieveuser>},
    {{"editchangelist", "ecl"}, "CMOXCLIEditChangelist", &Make<CMOXCLIEditChangelist>},
    {{"commitchangelist", "ccl"}, "CMOXCLICommitChangelist", &Make<CMOXCLICommitChangelist>},
    {{"addlabel", "albl"}, "CMOXCLIAddlabel", &Make<CMOXCLIAddlabel>},
    {{"renamelabel", "renl"}, "CMOXCLIRenamelabel", &Make<CMOXCLIRenamelabel>},
    {{"rmlabel", "rmlbl"}, "CMOXCLIRemovelabel", &Make<CMOXCLIRemovelabel>},
    {{"unlabel", "unl"}, "CMOXCLIUnLabel", &Make<CMOXCLIUnLabel>},
    {{"move"}, "CMOXCLIMove", &Make<CMOXCLIMove>},
    {{"lslabel", "llbl"}, "CMOXCLILslabel", &Make<CMOXCLILslabel>},
    {{"diff"}, "CMOXCLIDiff", &Make<CMOXCLIDiff>},
    {{"workdir", "wd"}, "CMOXCLIWorkdir", &Make<CMOXCLIWorkdir>},
    {{"workdirinfo", "wdi"}, "CMOXCLIWorkdirinfo", &Make<CMOXCLIWorkdirinfo>},
    {{"lsissue", "li", "lsdefect", "ld"}, "CMOXCLILsissue", &Make<CMOXCLILsissue>},
    {{"lszqdb", "lzq"}, "CMOXCLILszqdb", &Make<CMOXCLILszqdb>},
    {{"edituser", "eu"}, "CMOXCLIEdituser", &Make<CMOXCLIEdituser>},
    {{"lsuser", "lu"}, "CMOXCLILsuser", &Make<CMOXCLILsuser>},
    {{"rmuser", "ru"}, "CMOXCLIRmuser", &Make<CMOXCLIRmuser>},
    {{"passwd", "pw"}, "CMOXCLIPasswd", &Make<CMOXCLIPasswd>},
    {{"addgroup", "ag"}, "CMOXCLIAddgroup", &Make<CMOXCLIAddgroup>},
    {{"editgroup", "eg"}, "CMOXCLIEditgroup", &Make<CMOXCLIEditgroup>},
    {{"lsgroup", "lg"}, "CMOXCLILsgroup", &Make<CMOXCLILsgroup>},
    {{"rmgroup", "rg"}, "CMOXCLIRmgroup", &Make<CMOXCLIRmgroup>},
    {{"setzqdb", "szq"}, "CMOXCLISetzqdb", &Make<CMOXCLISetzqdb>},
    {{"rmzqdb", "rzq"}, "CMOXCLIRmzqdb", &Make<CMOXCLIRmzqdb>},
    {{"fetchzqdb", "fzq"}, "CMOXCLIFetchzqdb", &Make<CMOXCLIFetchzqdb>},
    {{"mkmainline", "mml"}, "CMOXCLIMkbaserepository", &Make<CMOXCLIMkbaserepository>},
    {{"addexistingmainline", "aeml"}, "CMOXCLIAddBaseRepository", &Make<CMOXCLIAddBaseRepository>},
    {{"rmmainline", "rml"}, "CMOXCLIRmbaserepository", &Make<CMOXCLIRmbaserepository>},
    {{"serveroption", "so"}, "CMOXCLIServeroption", &Make<CMOXCLIServeroption>},
    {{"servercacheoption", "sco"}, "CMOXCLIServercacheoption", &Make<CMOXCLIServercacheoption>},
    {{"serveremailoption", "seo"}, "CMOXCLIServeremailoption", &Make<CMOXCLIServeremailoption>},
    {{"serverunicodeoption", "suo"}, "CMOXCLIServerunicodeoption", &Make<CMOXCLIServerunicodeoption>},
    {{"serverlogoption", "slo"}, "CMOXCLIServerlogoption", &Make<CMOXCLIServerlogoption>},
    {{"servercomplianceoption", "scoo"}, "CMOXCLIServercomplianceoption", &Make<CMOXCLIServercomplianceoption>},
    {{"mainlineoption", "mo"}, "CMOXCLIMainlineoption", &Make<CMOXCLIMainlineoption>},
    {{"mainlineunicodeoption", "muo"}, "CMOXCLIMainlineunicodeoption", &Make<CMOXCLIMainlineunicodeoption>},
    {{"mainlinecomplianceoption", "mcoo"}, "CMOXCLIMainlinecomplianceoption", &Make<CMOXCLIMainlinecomplianceoption>},
    {{"setclient", "sc"}, "CMOXCLISetclient", &Make<CMOXCLISetclient>},
    {{"version"}, "CMOXCLIVersion", &Make<CMOXCLIVersion>},
    {{"merge"}, "CMOXCLIMerge", &Make<CMOXCLIMerge>},
    {{"lsserverlog", "lsl"}, "CMOXCLILsserverlog", &Make<CMOXCLILsserverlog>},
    {{"rmserverlog", "rsl"}, "CMOXCLIRmserverlog", &Make<CMOXCLIRmserverlog>},
    {{"reporthistory", "rh"}, "CMOXCLIReportHistory", &Make<CMOXCLIReportHistory>},
    {{"upgrademainline", "uml"}, "CMOXCLIUpgradeMainlineBranch", &Make<CMOXCLIUpgradeMainlineBranch>},
    {{"securerepository", "sr"}, "CMOXCLISecureRepository", &Make<CMOXCLISecureRepository>},
    {{"resetmainlinesecurity"}, "CMOXCLIResetBaseRepoSecurity", &Make<CMOXCLIResetBaseRepoSecurity>},
    {{"lsshadow", "lss"}, "CMOXCLILsShadow", &Make<CMOXCLILsShadow>},
    {{"mkshadow", "mks"}, "CMOXCLIMkShadow", &Make<CMOXCLIMkShadow>},
    {{"freeze"}, "CMOXCLIFreeze", &Make<CMOXCLIFreeze>},
    {{"unfreeze", "uf"}, "CMOXCLIUnfreeze", &Make<CMOXCLIUnfreeze>},
    {{"changebranchattrib", "cba"}, "CMOXCLIChangeBranchAttrib", &Make<CMOXCLIChangeBranchAttrib>},
    {{"rmshadow", "rms"}, "CMOXCLIRmShadow", &Make<CMOXCLIRmShadow>},
    {{"editshadow", "es"}, "CMOXCLIUpdateShadow", &Make<CMOXCLIUpdateShadow>},
    {{"branchhistory", "bh"}, "CMOXCLIBranchHistory", &Make<CMOXCLIBranchHistory>},
    {{"branchdiff", "bd"}, "CMOXCLIBranchDiff", &Make<CMOXCLIBranchDiff>},
    {{"restorebranch"}, "CMOXCLIRestoreBranch", &Make<CMOXCLIRestoreBranch>},
    {{"lsmailqueue", "lmq"}, "CMOXCLILsmailqueue", &Make<CMOXCLILsmailqueue>},
    {{"editmailqueue", "emq"}, "CMOXCLIEditmailqueue", &Make<CMOXCLIEditmailqueue>},
    {{"addtrigger", "at", "edittrigger", "et", "lstrigger", "lt", "rmtrigger", "rt", "addemailnotification", "aen", "editemailnotification", "een", "lsemailnotification", "len", "rmemailnotification", "ren"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"showworkdirs", "swd"}, "CMOXCLIShowWorkDirs", &Make<CMOXCLIShowWorkDirs>},
    {{"rmworkdir", "rmwd"}, "CMOXCLIRmWorkDir", &Make<CMOXCLIRmWorkDir>},
    {{"trendreport", "tr"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"changebranchtype", "cbt"}, "CMOXCLIChangeBranchType", &Make<CMOXCLIChangeBranchType>},
    {{"labeledfilesreport", "lfr"}, "CMOXCLILabeledFilesReport", &Make<CMOXCLILabeledFilesReport>},
    {{"lsissuefilter", "lif", "lsdefectfilter", "ldf"}, "CMOXCLILsissuefilter", &Make<CMOXCLILsissuefilter>},
    {{"cruisecontrol", "cc"}, "CMOXCLICruiseControl", &Make<CMOXCLICruiseControl>},
    {{"appleconv"}, "CMOXCLIAppleConv", &Make<CMOXCLIAppleConv>},
    {{"CheckOutReport", "cor"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"diffreport", "dr"}, "CMOXCLIDiffReport", &Make<CMOXCLIDiffReport>},
    {{"serverupdatecheckoption", "suco"}, "CMOXCLIServerupdatecheckoption", &Make<CMOXCLIServerupdatecheckoption>},
    {{"servercheckforupdate", "scfu"}, "CMOXCLIServercheckforupdate", &Make<CMOXCLIServercheckforupdate>},
    {{"lscloak", "lck"}, "CMOXCLILsCloak", &Make<CMOXCLILsCloak>},
    {{"cloak", "ck"}, "CMOXCLICloak", &Make<CMOXCLICloak>},
    {{"uncloak", "uck"}, "CMOXCLIUncloak", &Make<CMOXCLIUncloak>},
    {{"cpfile", "cpf"}, "CMOXCLICpFile", &Make<CMOXCLICpFile>},
    {{"dblock", "dbl"}, "CMOXCLIDblock", &Make<CMOXCLIDblock>},
    {{"lscustomfield", "lcf"}, "CMOXCLILsCustomField", &Make<CMOXCLILsCustomField>},
    {{"addcustomfield", "acf"}, "CMOXCLIAddEditCustomField (add)", &CreateAddCustomField},
    {{"editcustomfield", "ecf"}, "CMOXCLIAddEditCustomField (edit)", &CreateEditCustomField},
    {{"rmcustomfield", "rcf"}, "CMOXCLIRmCustomField", &Make<CMOXCLIRmCustomField>},
    {{"setcustomfield", "scf"}, "CMOXCLISetCustomField", &Make<CMOXCLISetCustomField>},
    {{"setstate", "ss"}, "CMOXCLISetState", &Make<CMOXCLISetState>},
    {{"lsstate", "lst"}, "CMOXCLILsState", &Make<CMOXCLILsState>},
    {{"lsreport", "lr"}, "CMOXCLILsReport", &Make<CMOXCLILsReport>},
    {{"runreport", "rr"}, "CMOXCLIRunReport", &Make<CMOXCLIRunReport>},
    {{"lsfilter", "lf"}, "CMOXCLILsFilter", &Make<CMOXCLILsFilter>},
    {{"lsproxy", "lp"}, "CMOXCLILsProxy", &Make<CMOXCLILsProxy>},
    {{"addproxy", "ap"}, "CMOXCLIAddProxy", &Make<CMOXCLIAddProxy>},
    {{"editproxy", "ep"}, "CMOXCLIEditProxy", &Make<CMOXCLIEditProxy>},
    {{"rmproxy", "rp"}, "CMOXCLIRmProxy", &Make<CMOXCLIRmProxy>},
    {{"bulkcustomfieldchange", "bcfc"}, "CMOXCLIBulkFieldChange", &Make<CMOXCLIBulkFieldChange>},
    {{"serverrdbmsoption", "sro"}, "CMOXCLIServerRDBMSOption", &Make<CMOXCLIServerRDBMSOption>},
    {{"annotate"}, "CMOXCLIAnnotate", &Make<CMOXCLIAnnotate>},
    {{"duplicatechanges", "dc"}, "CMOXCLIDuplicateChanges", &Make<CMOXCLIDuplicateChanges>},
    {{"addshelf", "as"}, "CMOXCLIAddShelf", &Make<CMOXCLIAddShelf>},
    {{"rmshelf"}, "CMOXCLIRmShelf", &Make<CMOXCLIRmShelf>},
    {{"lsshelf"}, "CMOXCLILsShelf", &Make<CMOXCLILsShelf>},
    {{"shelf"}, "CMOXCLIShelf", &Make<CMOXCLIShelf>},
    {{"unshelf"}, "CMOXCLIUnshelf", &Make<CMOXCLIUnshelf>},
    {{"renamegroup"}, "CMOXCLIRenameGroup", &Make<CMOXCLIRenameGroup>},
    {{"addcodereview", "acr"}, "CMOXCLIAddCodeReview", &Make<CMOXCLIAddCodeReview>},
    {{"lscodereview", "lcr"}, "CMOXCLILsCodeReview", &Make<CMOXCLILsCodeReview>},
    {{"editlabel", "elbl"}, "CMOXCLIEditlabel", &Make<CMOXCLIEditlabel>},
    {{"analyzedb", "adb"}, "CMOXCLIAnalyzedb", &Make<CMOXCLIAnalyzedb>},
    {{"exportrepository", "er"}, "CMOXCLIExportRepository", &Make<CMOXCLIExportRepository>},
    {{"findinfiles", "fif"}, "CMOXCLIFindInFiles", &Make<CMOXCLIFindInFiles>},
    {{"branchtree", "bt"}, "CMOXCLIBranchTree", &Make<CMOXCLIBranchTree>},
};

}  // namespace

// Gives callers the whole table for walking, for example to list the commands. There is no end
// marker row, so count is the only bound. The pointer refers to static storage and must not be
// freed.
const CMOXCLICommandEntry* GetCLICommandTable(uint32_t& count) {
    // The division counts rows correctly only while kCommands is a true array in scope; applied to
    // a pointer it would give a meaningless number.
    count = static_cast<uint32_t>(sizeof kCommands / sizeof kCommands[0]);
    return kCommands;
}

// Searches row by row and name by name, so a long name and its short forms lead to the same entry:
// "mkrepository", "mkrepo" and "mr" all return the CMOXCLIMkrepository row. The result points into
// the static table and stays valid for the life of the program; nullptr means no row has the name.
const CMOXCLICommandEntry* FindCLICommandEntry(const CZQString& name) {
    // An empty name is rejected before it is compared with anything.
    if (name.IsEmpty()) return nullptr;
    // The inner loop relies on the null slot that ends each row's names, so rows can have
    // different numbers of names without storing a count.
    for (const CMOXCLICommandEntry& entry : kCommands)
        for (const char* const* n = entry.names; *n; ++n)
            if (name.Compare(*n, true) == 0) return &entry;
    return nullptr;
}

namespace {

// Filled by static registrars before main; read-only afterwards.
std::map<std::string, CMOXCLICommandCreator>& RegisteredCreators() {
    // A static local is built on the first call, so a registrar running during static
    // initialization in another source file finds a constructed map. As a namespace-scope object
    // it could be used before its own constructor had run.
    static std::map<std::string, CMOXCLICommandCreator> creators;
    return creators;
}

}  // namespace

// Adds a creator for a table row that has none, matched by class label and not by command name, so
// one registration serves every such row sharing the label. Returns false and changes nothing for
// a null argument, for a label that no creator-less row carries, or for a label already
// registered.
bool RegisterCLICommand(const char* className, CMOXCLICommandCreator create) {
    if (!className || !create) return false;
    bool known = false;
    // A row with its own creator does not count as a match, because FindCLICommandCreator would
    // use that creator and never look at the registered one.
    for (const CMOXCLICommandEntry& entry : kCommands)
        if (std::strcmp(entry.className, className) == 0 && !entry.create) known = true;
    if (!known) return false;
    // emplace leaves an existing key untouched and reports false in second, so the first
    // registration wins and a duplicate cannot replace it. The label is copied into the
    // std::string key, so the caller's buffer need not outlive the call.
    return RegisteredCreators().emplace(className, create).second;
}

// Resolves a row to its creator, giving the table's own pointer priority over the map. A nullptr
// result means neither source has one, which CreateCommand turns into a CMOXCLINotAvailable
// object.
CMOXCLICommandCreator FindCLICommandCreator(const CMOXCLICommandEntry& entry) {
    if (entry.create) return entry.create;
    const auto& creators = RegisteredCreators();
    // find is used instead of operator[] so that a lookup never inserts an empty creator, which
    // would alter the map and make a later registration of that label fail.
    auto it = creators.find(entry.className);
    return it == creators.end() ? nullptr : it->second;
}

namespace {
// Null means no filtering. The constant initializer puts the value in place before any dynamic
// initialization, so a filter set by another file's static initializer is not overwritten later.
// Being atomic, it can be replaced while another thread is creating a command.
std::atomic<CMOXCLICommandNameFilter> g_nameFilter{nullptr};
}  // namespace

// Replaces the previous filter, as only one is held at a time. Passing nullptr turns filtering
// off.
void SetCLICommandNameFilter(CMOXCLICommandNameFilter filter) { g_nameFilter.store(filter); }

// The caller owns the returned object. nullptr covers both a name the filter refused and a name
// the table does not have, and the two cannot be told apart from the result. For example, "ci"
// passes the filter, matches the second name of the checkin row, and comes back as a new
// CMOXCLICheckin.
CMOXCLICommand* CreateCommand(const CZQString& name) {
    // The pointer is loaded once into a local, so the null test and the call use the same value
    // even if the filter is changed in between. The filter runs before the lookup and sees the
    // name exactly as given, possibly empty, unknown or a short form; one meant to block checkin
    // has to recognise both "checkin" and "ci".
    if (CMOXCLICommandNameFilter filter = g_nameFilter.load())
        if (!filter(name)) return nullptr;
    const CMOXCLICommandEntry* entry = FindCLICommandEntry(name);
    if (!entry) return nullptr;
    if (CMOXCLICommandCreator create = FindCLICommandCreator(*entry)) return create();
    // The name is known but nothing can build it. Returning an object here instead of nullptr lets
    // the user see a message that differs from the unknown-command case. It receives the name as
    // typed, so a short form appears in the message as that short form.
    return new CMOXCLINotAvailable(name);
}

// ---------------------------------------------------------------- retired commands

CMOXCLICmdNoLongerValid::CMOXCLICmdNoLongerValid() { RetrieveClientOptions(); }

// Returns a string literal, so the pointer stays valid and must not be freed. Parse and
// ProcessCommand both take their text from here, which keeps the two messages identical.
const char* CMOXCLICmdNoLongerValid::NoticeText() {
    return "The selected command is no longer accessible from the Tavrin MOX command\n"
           "line interface.  Please use the graphical Tavrin MOX client to perform\n"
           "this operation.";
}

// Ignores the arguments and fails every time, so old scripts get the notice whatever options they
// pass, not a complaint about a particular option.
bool CMOXCLICmdNoLongerValid::Parse(const CZQStringList&) {
    m_message = NoticeText();
    return false;
}

// Sets the notice again instead of relying on Parse, so the message is present even when a caller
// goes straight to processing.
bool CMOXCLICmdNoLongerValid::ProcessCommand() {
    m_message = NoticeText();
    return false;
}

// ---------------------------------------------------------------- commands not in this build

CMOXCLINotAvailable::CMOXCLINotAvailable(const CZQString& name) : m_name(name) {}

// Builds the message from the name kept at construction; for the name "abc" it reads "Error: abc
// is not available in this build."
void CMOXCLINotAvailable::SetNotice() {
    // Plain assignment discards any earlier text before the appends, so calling both Parse and
    // ProcessCommand leaves one copy of the message and not two run together.
    m_message = "Error: ";
    m_message.Append(m_name);
    m_message.Append(" is not available in this build.");
}

// Fails without looking at the arguments, since there is no real command whose options could be
// checked.
bool CMOXCLINotAvailable::Parse(const CZQStringList&) {
    SetNotice();
    return false;
}

// Produces the same message and failure as Parse, so the outcome does not depend on which of the
// two is called or in what order.
bool CMOXCLINotAvailable::ProcessCommand() {
    SetNotice();
    return false;
}
