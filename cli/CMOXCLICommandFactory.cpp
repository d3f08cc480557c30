#include "cli/CMOXCLICommandFactory.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

namespace {

CMOXCLICommand* CreateNoLongerValid() { return new CMOXCLICmdNoLongerValid(); }

const CMOXCLICommandEntry kCommands[] = {
    {{"get"}, "CMOXCLIGet", nullptr},
    {{"history"}, "CMOXCLIHistory", nullptr},
    {{"ls"}, "CMOXCLILs", nullptr},
    {{"lsbranch", "lb"}, "CMOXCLILsbranch", nullptr},
    {{"lsmainline", "lml"}, "CMOXCLILsbaserepository", nullptr},
    {{"batch"}, "CMOXCLIBatch", nullptr},
    {{"branchproperty", "bp"}, "CMOXCLIBranchProperty", nullptr},
    {{"lschangelist", "lcl"}, "CMOXCLILsChangelist", nullptr},
    {{"checkin", "ci"}, "CMOXCLICheckin", nullptr},
    {{"checkout", "co"}, "CMOXCLICheckout", nullptr},
    {{"uncheckout", "uco"}, "CMOXCLIUncheckout", nullptr},
    {{"mkbranch", "mb"}, "CMOXCLIMkbranch", nullptr},
    {{"add"}, "CMOXCLIAdd", nullptr},
    {{"mkrepository", "mkrepo", "mr"}, "CMOXCLIMkrepository", nullptr},
    {{"rm"}, "CMOXCLIRm", nullptr},
    {{"restore"}, "CMOXCLIRestore", nullptr},
    {{"label"}, "CMOXCLILabel", nullptr},
    {{"property"}, "CMOXCLIProperty", nullptr},
    {{"adduser", "au"}, "CMOXCLIAdduser", nullptr},
    {{"rmbranch", "rb"}, "CMOXCLIRmbranch", nullptr},
    {{"promote"}, "CMOXCLIPromote", nullptr},
    {{"rebase"}, "CMOXCLIRebase", nullptr},
    {{"voidcheckout", "vco"}, "CMOXCLIVoidcheckout", nullptr},
    {{"promotefile", "pf"}, "CMOXCLIPromotefile", nullptr},
    {{"rebasefile", "rf"}, "CMOXCLIRebasefile", nullptr},
    {{"share"}, "CMOXCLIShareFile", nullptr},
    {{"breakshare", "bs"}, "CMOXCLIBreakShare", nullptr},
    {{"rollback", "rbk"}, "CMOXCLIRollback", nullptr},
    {{"renamebranch"}, "CMOXCLIRenameBranch", nullptr},
    {{"rename"}, "CMOXCLIRename", nullptr},
    {{"retrieveuser", "rtu"}, "CMOXCLIRetrieveuser", nullptr},
    {{"editchangelist", "ecl"}, "CMOXCLIEditChangelist", nullptr},
    {{"commitchangelist", "ccl"}, "CMOXCLICommitChangelist", nullptr},
    {{"addlabel", "albl"}, "CMOXCLIAddlabel", nullptr},
    {{"renamelabel", "renl"}, "CMOXCLIRenamelabel", nullptr},
    {{"rmlabel", "rmlbl"}, "CMOXCLIRemovelabel", nullptr},
    {{"unlabel", "unl"}, "CMOXCLIUnLabel", nullptr},
    {{"move"}, "CMOXCLIMove", nullptr},
    {{"lslabel", "llbl"}, "CMOXCLILslabel", nullptr},
    {{"diff"}, "CMOXCLIDiff", nullptr},
    {{"workdir", "wd"}, "CMOXCLIWorkdir", nullptr},
    {{"workdirinfo", "wdi"}, "CMOXCLIWorkdirinfo", nullptr},
    {{"lsissue", "li", "lsdefect", "ld"}, "CMOXCLILsissue", nullptr},
    {{"lszqdb", "lzq"}, "CMOXCLILszqdb", nullptr},
    {{"edituser", "eu"}, "CMOXCLIEdituser", nullptr},
    {{"lsuser", "lu"}, "CMOXCLILsuser", nullptr},
    {{"rmuser", "ru"}, "CMOXCLIRmuser", nullptr},
    {{"passwd", "pw"}, "CMOXCLIPasswd", nullptr},
    {{"addgroup", "ag"}, "CMOXCLIAddgroup", nullptr},
    {{"editgroup", "eg"}, "CMOXCLIEditgroup", nullptr},
    {{"lsgroup", "lg"}, "CMOXCLILsgroup", nullptr},
    {{"rmgroup", "rg"}, "CMOXCLIRmgroup", nullptr},
    {{"setzqdb", "szq"}, "CMOXCLISetzqdb", nullptr},
    {{"rmzqdb", "rzq"}, "CMOXCLIRmzqdb", nullptr},
    {{"fetchzqdb", "fzq"}, "CMOXCLIFetchzqdb", nullptr},
    {{"mkmainline", "mml"}, "CMOXCLIMkbaserepository", nullptr},
    {{"addexistingmainline", "aeml"}, "CMOXCLIAddBaseRepository", nullptr},
    {{"rmmainline", "rml"}, "CMOXCLIRmbaserepository", nullptr},
    {{"serveroption", "so"}, "CMOXCLIServeroption", nullptr},
    {{"servercacheoption", "sco"}, "CMOXCLIServercacheoption", nullptr},
    {{"serveremailoption", "seo"}, "CMOXCLIServeremailoption", nullptr},
    {{"serverunicodeoption", "suo"}, "CMOXCLIServerunicodeoption", nullptr},
    {{"serverlogoption", "slo"}, "CMOXCLIServerlogoption", nullptr},
    {{"servercomplianceoption", "scoo"}, "CMOXCLIServercomplianceoption", nullptr},
    {{"mainlineoption", "mo"}, "CMOXCLIMainlineoption", nullptr},
    {{"mainlineunicodeoption", "muo"}, "CMOXCLIMainlineunicodeoption", nullptr},
    {{"mainlinecomplianceoption", "mcoo"}, "CMOXCLIMainlinecomplianceoption", nullptr},
    {{"setclient", "sc"}, "CMOXCLISetclient", nullptr},
    {{"version"}, "CMOXCLIVersion", nullptr},
    {{"merge"}, "CMOXCLIMerge", nullptr},
    {{"lsserverlog", "lsl"}, "CMOXCLILsserverlog", nullptr},
    {{"rmserverlog", "rsl"}, "CMOXCLIRmserverlog", nullptr},
    {{"reporthistory", "rh"}, "CMOXCLIReportHistory", nullptr},
    {{"upgrademainline", "uml"}, "CMOXCLIUpgradeMainlineBranch", nullptr},
    {{"securerepository", "sr"}, "CMOXCLISecureRepository", nullptr},
    {{"resetmainlinesecurity"}, "CMOXCLIResetBaseRepoSecurity", nullptr},
    {{"lsshadow", "lss"}, "CMOXCLILsShadow", nullptr},
    {{"mkshadow", "mks"}, "CMOXCLIMkShadow", nullptr},
    {{"freeze"}, "CMOXCLIFreeze", nullptr},
    {{"unfreeze", "uf"}, "CMOXCLIUnfreeze", nullptr},
    {{"changebranchattrib", "cba"}, "CMOXCLIChangeBranchAttrib", nullptr},
    {{"rmshadow", "rms"}, "CMOXCLIRmShadow", nullptr},
    {{"editshadow", "es"}, "CMOXCLIUpdateShadow", nullptr},
    {{"branchhistory", "bh"}, "CMOXCLIBranchHistory", nullptr},
    {{"branchdiff", "bd"}, "CMOXCLIBranchDiff", nullptr},
    {{"restorebranch"}, "CMOXCLIRestoreBranch", nullptr},
    {{"lsmailqueue", "lmq"}, "CMOXCLILsmailqueue", nullptr},
    {{"editmailqueue", "emq"}, "CMOXCLIEditmailqueue", nullptr},
    {{"addtrigger", "at", "edittrigger", "et", "lstrigger", "lt", "rmtrigger", "rt", "addemailnotification", "aen", "editemailnotification", "een", "lsemailnotification", "len", "rmemailnotification", "ren"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"showworkdirs", "swd"}, "CMOXCLIShowWorkDirs", nullptr},
    {{"rmworkdir", "rmwd"}, "CMOXCLIRmWorkDir", nullptr},
    {{"trendreport", "tr"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"changebranchtype", "cbt"}, "CMOXCLIChangeBranchType", nullptr},
    {{"labeledfilesreport", "lfr"}, "CMOXCLILabeledFilesReport", nullptr},
    {{"lsissuefilter", "lif", "lsdefectfilter", "ldf"}, "CMOXCLILsissuefilter", nullptr},
    {{"cruisecontrol", "cc"}, "CMOXCLICruiseControl", nullptr},
    {{"appleconv"}, "CMOXCLIAppleConv", nullptr},
    {{"CheckOutReport", "cor"}, "CMOXCLICmdNoLongerValid", CreateNoLongerValid},
    {{"diffreport", "dr"}, "CMOXCLIDiffReport", nullptr},
    {{"serverupdatecheckoption", "suco"}, "CMOXCLIServerupdatecheckoption", nullptr},
    {{"servercheckforupdate", "scfu"}, "CMOXCLIServercheckforupdate", nullptr},
    {{"lscloak", "lck"}, "CMOXCLILsCloak", nullptr},
    {{"cloak", "ck"}, "CMOXCLICloak", nullptr},
    {{"uncloak", "uck"}, "CMOXCLIUncloak", nullptr},
    {{"cpfile", "cpf"}, "CMOXCLICpFile", nullptr},
    {{"dblock", "dbl"}, "CMOXCLIDblock", nullptr},
    {{"lscustomfield", "lcf"}, "CMOXCLILsCustomField", nullptr},
    {{"addcustomfield", "acf"}, "CMOXCLIAddEditCustomField (add)", nullptr},
    {{"editcustomfield", "ecf"}, "CMOXCLIAddEditCustomField (edit)", nullptr},
    {{"rmcustomfield", "rcf"}, "CMOXCLIRmCustomField", nullptr},
    {{"setcustomfield", "scf"}, "CMOXCLISetCustomField", nullptr},
    {{"setstate", "ss"}, "CMOXCLISetState", nullptr},
    {{"lsstate", "lst"}, "CMOXCLILsState", nullptr},
    {{"lsreport", "lr"}, "CMOXCLILsReport", nullptr},
    {{"runreport", "rr"}, "CMOXCLIRunReport", nullptr},
    {{"lsfilter", "lf"}, "CMOXCLILsFilter", nullptr},
    {{"lsproxy", "lp"}, "CMOXCLILsProxy", nullptr},
    {{"addproxy", "ap"}, "CMOXCLIAddProxy", nullptr},
    {{"editproxy", "ep"}, "CMOXCLIEditProxy", nullptr},
    {{"rmproxy", "rp"}, "CMOXCLIRmProxy", nullptr},
    {{"bulkcustomfieldchange", "bcfc"}, "CMOXCLIBulkFieldChange", nullptr},
    {{"serverrdbmsoption", "sro"}, "CMOXCLIServerRDBMSOption", nullptr},
    {{"annotate"}, "CMOXCLIAnnotate", nullptr},
    {{"duplicatechanges", "dc"}, "CMOXCLIDuplicateChanges", nullptr},
    {{"addshelf", "as"}, "CMOXCLIAddShelf", nullptr},
    {{"rmshelf"}, "CMOXCLIRmShelf", nullptr},
    {{"lsshelf"}, "CMOXCLILsShelf", nullptr},
    {{"shelf"}, "CMOXCLIShelf", nullptr},
    {{"unshelf"}, "CMOXCLIUnshelf", nullptr},
    {{"renamegroup"}, "CMOXCLIRenameGroup", nullptr},
    {{"addcodereview", "acr"}, "CMOXCLIAddCodeReview", nullptr},
    {{"lscodereview", "lcr"}, "CMOXCLILsCodeReview", nullptr},
    {{"editlabel", "elbl"}, "CMOXCLIEditlabel", nullptr},
    {{"analyzedb", "adb"}, "CMOXCLIAnalyzedb", nullptr},
    {{"exportrepository", "er"}, "CMOXCLIExportRepository", nullptr},
    {{"findinfiles", "fif"}, "CMOXCLIFindInFiles", nullptr},
    {{"branchtree", "bt"}, "CMOXCLIBranchTree", nullptr},
};

}  // namespace

const CMOXCLICommandEntry* GetCLICommandTable(uint32_t& count) {
    count = static_cast<uint32_t>(sizeof kCommands / sizeof kCommands[0]);
    return kCommands;
}

const CMOXCLICommandEntry* FindCLICommandEntry(const CZQString& name) {
    if (name.IsEmpty()) return nullptr;
    for (const CMOXCLICommandEntry& entry : kCommands)
        for (const char* const* n = entry.names; *n; ++n)
            if (name.Compare(*n, true) == 0) return &entry;
    return nullptr;
}

namespace {

// Filled by static registrars before main; read-only afterwards.
std::map<std::string, CMOXCLICommandCreator>& RegisteredCreators() {
    static std::map<std::string, CMOXCLICommandCreator> creators;
    return creators;
}

}  // namespace

bool RegisterCLICommand(const char* className, CMOXCLICommandCreator create) {
    if (!className || !create) return false;
    bool known = false;
    for (const CMOXCLICommandEntry& entry : kCommands)
        if (std::strcmp(entry.className, className) == 0) known = true;
    if (!known) return false;
    return RegisteredCreators().emplace(className, create).second;
}

CMOXCLICommandCreator FindCLICommandCreator(const CMOXCLICommandEntry& entry) {
    if (entry.create) return entry.create;
    const auto& creators = RegisteredCreators();
    auto it = creators.find(entry.className);
    return it == creators.end() ? nullptr : it->second;
}

namespace {
std::atomic<CMOXCLICommandNameFilter> g_nameFilter{nullptr};
}  // namespace

void SetCLICommandNameFilter(CMOXCLICommandNameFilter filter) { g_nameFilter.store(filter); }

CMOXCLICommand* CreateCommand(const CZQString& name) {
    if (CMOXCLICommandNameFilter filter = g_nameFilter.load())
        if (!filter(name)) return nullptr;
    const CMOXCLICommandEntry* entry = FindCLICommandEntry(name);
    if (!entry) return nullptr;
    if (CMOXCLICommandCreator create = FindCLICommandCreator(*entry)) return create();
    return new CMOXCLINotAvailable(name);
}

// ---------------------------------------------------------------- retired commands

CMOXCLICmdNoLongerValid::CMOXCLICmdNoLongerValid() { RetrieveClientOptions(); }

const char* CMOXCLICmdNoLongerValid::NoticeText() {
    return "The selected command is no longer accessible from the Tavrin MOX command\n"
           "line interface.  Please use the graphical Tavrin MOX client to perform\n"
           "this operation.";
}

bool CMOXCLICmdNoLongerValid::Parse(const CZQStringList&) {
    m_message = NoticeText();
    return false;
}

bool CMOXCLICmdNoLongerValid::ProcessCommand() {
    m_message = NoticeText();
    return false;
}

// ---------------------------------------------------------------- commands not in this build

CMOXCLINotAvailable::CMOXCLINotAvailable(const CZQString& name) : m_name(name) {}

void CMOXCLINotAvailable::SetNotice() {
    m_message = "Error: ";
    m_message.Append(m_name);
    m_message.Append(" is not available in this build.");
}

bool CMOXCLINotAvailable::Parse(const CZQStringList&) {
    SetNotice();
    return false;
}

bool CMOXCLINotAvailable::ProcessCommand() {
    SetNotice();
    return false;
}
