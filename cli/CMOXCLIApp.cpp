#include "cli/CMOXCLIApp.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/CMOXCLIBatch.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/CMOXCLIReplyFactory.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQTempJournal.h"
#include "platform/TmoxVersion.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXClientHiddenFile.h"

CMOXCLIApp theCLIapp;

namespace {

const char kGeneralHelp[] =
    "Tavrin MOX CLI commands use the following syntax:\n"
    "tmox command [arguments] [options]\n"
    "\n"
    "To view help for a specific command, enter:\n"
    "tmox <command> -h\n"
    "\n"
    "To view the Tavrin MOX version, enter:\n"
    "tmox version\n"
    "\n"
    "All commands require user login and Tavrin MOX Server connection \n"
    "information. To configure default values for this information, use the \n"
    "setclient command or the -y and -z options.\n"
    "\n"
    "Most commands that have branch (-b) and repository path (-p) options use\n"
    "default values retrieved from the current directory if it is configured\n"
    "as a working directory for a branch.\n"
    "\n"
    "For additional help, go to:\n"
    "https://www.tavrin.com/mox/help/cli/\n"
    "\n"
    "Available commands\n"
    "==================\n"
    "\n"
    "File commands\n"
    "-------------\n"
    "add, annotate, breakshare (bs), checkin (ci), checkout (co), cpfile (cpf),\n"
    "diff, diffreport (dr), findinfiles (fif), get, history, ls, merge,\n"
    "mkrepository (mkrepo, mr), move, promotefile (pf), property, \n"
    "rebasefile (rf), rename, restore, rm, rollback (rbk), \n"
    "setcustomfield (scf), setstate (ss), share, uncheckout (uco), \n"
    "voidcheckout (vco)\n"
    "\n"
    "Branch commands\n"
    "---------------\n"
    "branchdiff (bd), branchhistory (bh), branchproperty (bp), branchtree (bt) \n"
    "changebranchattrib (cba), changebranchtype (cbt), duplicatechanges (dc),\n"
    "lsbranch (lb), lsmainline (lml), mkbranch (mb), promote, rebase, \n"
    "renamebranch, restorebranch, rmbranch (rb) \n"
    "\n"
    "Shelf commands\n"
    "--------------\n"
    "addshelf (as), lsshelf, rmshelf, shelf, unshelf \n"
    "\n"
    "Changelist commands\n"
    "-------------------\n"
    "commitchangelist (ccl), editchangelist (ecl), lschangelist (lcl)\n"
    "\n"
    "Label commands\n"
    "-------------\n"
    "addlabel (albl), editlabel (elbl), label, labeledfilesreport (lfr),\n"
    "lslabel (llbl), rmlabel (rmlbl), unlabel (unl)\n"
    "\n"
    "Client configuration commands\n"
    "-----------------------------\n"
    "cloak (ck), lscloak (lck), rmworkdir (rmwd), setclient (sc), \n"
    "showworkdirs (swd), uncloak (uck), workdir (wd), workdirinfo (wdi)\n"
    "\n"
    "Administrative commands\n"
    "-----------------------\n"
    "Custom fields:\n"
    "addcustomfield (acf), editcustomfield (ecf), lscustomfield (lcf),\n"
    "rmcustomfield (rcf)\n"
    "\n"
    "Database and server management:\n"
    "analyzedb (adb), dblock (dbl), editmailqueue (emq), lsmailqueue (lmq),\n"
    "lsserverlog (lsl), rmserverlog (rsl),\n"
    "servercacheoption (sco), servercheckforupdate (scfu),\n"
    "servercomplianceoption (scoo), serveremailoption (seo), \n"
    "serverlogoption (slo), serveroption (so), serverrdbmsoption (sro),\n"
    "serverunicodeoption (suo), serverupdatecheckoption (suco)\n"
    "\n"
    "Mainline branches:\n"
    "addexistingmainline (aeml), exportrepository (er), mainlineoption (mo),\n"
    "mainlinecomplianceoption (mcoo), mainlineunicodeoption (muo),\n"
    "mkmainline (mml), rmmainline (rml), upgrademainline (uml)\n"
    "\n"
    "Proxy servers:\n"
    "addproxy (ap), editproxy (ep), lsproxy (lp), rmproxy (rp)\n"
    "\n"
    "Security and users:\n"
    "addgroup (ag), adduser (au), editgroup (eg), edituser (eu), lsgroup (lg),\n"
    "lsuser (lu), renamegroup, retrieveuser (rtu), rmgroup (rg), rmuser (ru),\n"
    "securerepository (sr)\n"
    "\n"
    "Shadow folders:\n"
    "editshadow (es), lsshadow (lss), mkshadow (mks), rmshadow (rms)\n"
    "\n"
    "Pelcor ALM and issue tracking integration:\n"
    "fetchzqdb (fzq), lsissue (li), lsissuefilter (lif), lszqdb (lzq), rmzqdb (rzq),\n"
    "setzqdb (szq)\n"
    "\n"
    "\n"
    "Other commands\n"
    "--------------\n"
    "addcodereview (acr), batch, bulkcustomfieldchange (bcfc), \n"
    "cruisecontrol (cc), lscodereview (lcr), lsfilter (lf), \n"
    "lsreport (lr), lsstate (lst), passwd (pw), runreport (rr), \n"
    "version";

// Writes a buffer with control characters made harmless (server texts end up
// in these buffers).
void WriteBuffer(vr_outstream& stream, const CZQString& text) { VRWriteConsoleSafe(stream, text); }

// "Error: NAME is not a command." and the general help, on standard error;
// the exit code.
int NotACommand(const CMOXCLIApp& app, const CZQString& name) {
    vrcerr << "Error: ";
    WriteBuffer(vrcerr, name);
    vrcerr << " is not a command." << vr_endl;
    app.OutputTMOXHelp(true);
    return 1;
}

void WriteClientVersionLine() {
    vrcout << "Command-line client version: " << CMOXCLIApp::GetClientVersionText() << vr_endl;
}

}  // namespace

CMOXCLIApp::CMOXCLIApp() : m_comms(new CMOXComms()) {
    // The command line compares a file whose time changed by its CRC-32 at
    // any size, with the comparison method that asks for it.
    MOXReadCRCAtAnySize(true);
}

CMOXCLIApp::~CMOXCLIApp() { DisconnectAndCloseSocket(); }

// The version names the platform the program was built for.
#if defined(__APPLE__)
#define TMOX_CLIENT_PLATFORM "Mac OS X/Intel 64"
#elif defined(__linux__) && defined(__x86_64__)
#define TMOX_CLIENT_PLATFORM "Linux/x86-64"
#elif defined(__linux__)
#define TMOX_CLIENT_PLATFORM "Linux"
#else
#define TMOX_CLIENT_PLATFORM "unknown platform"
#endif

const char* CMOXCLIApp::GetClientVersionText() { return TMOX_VERSION_TEXT " (" TMOX_CLIENT_PLATFORM ")"; }

const char* CMOXCLIApp::GetGeneralHelpText() { return kGeneralHelp; }

void CMOXCLIApp::OutputTMOXHelp(bool toStderr) const { (toStderr ? vrcerr : vrcout) << kGeneralHelp; }

void BuildCLIArgumentList(int argc, const char* const* argv, CZQStringList& list) {
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i] ? argv[i] : "";
        // Only the Unicode output switch itself is dropped; "+update.c" is a name.
        if (a[0] == '+' && (a[1] == 'u' || a[1] == 'U') && (a[2] == '\0' || (a[2] == '-' && a[3] == '\0')))
            continue;
        CZQString s;
        s.SetFromUTF8(reinterpret_cast<const unsigned char*>(a));
        list.AddStringToList(s);
    }
}

int CMOXCLIApp::Main(const CZQStringList& list) {
    MOXCLIRestrictReplyFactory();
    // What the client's records in a folder have to say goes to standard
    // error at once, as one printable line.
    ZQTempJournal::SetWarningSink([](const std::string& text) {
        if (CMOXCLIProgress* progress = CMOXCLIProgress::Current()) progress->Erase();
        std::string line = "warning: ";
        for (const char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u != 0x7F) {
                line += c;
                continue;
            }
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            line += escaped;
        }
        vrcerr << line.c_str() << vr_endl;
    });
    const CZQString* name = list.GetStringAt(2);
    if (!name) {
        OutputTMOXHelp(true);
        return 1;
    }
    const char* n = name->GetSafeStringPtr();
    if (n[0] == '-' && (n[1] == 'h' || n[1] == 'H')) {
        OutputTMOXHelp(false);
        return 0;
    }
    {
        // A settings file that cannot be read (a FIFO, a folder in its place,
        // a line past the bound) stops every command instead of being waited
        // on or taken for one without settings.
        static const char kUnreadable[] = "Could not read configuration file";
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        if (!settings.Init() &&
            (settings.HasLineTooLong() ||
             std::strncmp(settings.GetErrorText().GetSafeStringPtr(), kUnreadable, sizeof kUnreadable - 1) == 0)) {
            WriteBuffer(vrcerr, settings.GetErrorText());
            return 1;
        }
    }
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(*name));
    if (!command) return NotACommand(*this, *name);
    if (!command->Parse(list)) {
        const bool notAvailable = dynamic_cast<CMOXCLINotAvailable*>(command.get()) != nullptr;
        if (!notAvailable && name->Compare("batch", true) == 0) {
            if (!ProcessBatchMessage(command.get())) vrcerr << "Batch processing failed!" << vr_endl;
        } else if (!command->GetHelpOutMessage().IsEmpty()) {
            WriteBuffer(vrcout, command->GetHelpOutMessage());
            vrcout.flush();
        } else if (!command->GetMessage().IsEmpty()) {
            WriteBuffer(vrcerr, command->GetMessage());
            vrcerr << vr_endl;
        }
        return 1;
    }
    command->EmptyBuffers();
    // A command run in a working folder finds it as a run killed there would
    // have left it: what that run left half done is finished first.
    {
        CZQString current;
        if (zq_getcwd(current)) CMOXClientHiddenFile::SettleKilledRuns(current, -1, {}, false);
    }
    if (!command->IsCommandServerRelated()) {
        // A local command that fails exits with 1 like every other failure.
        const bool done = command->ProcessCommand();
        if (done) {
            WriteBuffer(vrcout, command->GetHelpOutMessage());
            vrcout << vr_endl;
        } else {
            WriteBuffer(vrcerr, command->GetMessage());
            vrcerr << vr_endl;
        }
        m_localCommand = std::move(command);
        return done ? 0 : 1;
    }
    CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale();
    SetCommandName(*name);
    if (!command->GetServerAddress().IsEmpty() && command->GetServerPort() != 0) return ProcessCommand(command.get());
    if (name->Compare("version", true) == 0) {
        WriteClientVersionLine();
        vrcerr << "Error connecting to the Tavrin MOX server to determine its version number:" << vr_endl;
    }
    vrcerr << "Either Tavrin MOX server address or port number is not specified." << vr_endl;
    vrcerr << "Please specify it using -z option or store it locally on the computer using " << vr_endl;
    vrcerr << "setclient command." << vr_endl;
    return 1;
}

int CMOXCLIApp::ProcessCommand(CMOXCLICommand* command) {
    if (!command) return 0;
    if (GetSessionCookie() == 0xFFFFFFFF) {
        uint8_t status = 0;
        CZQString errorText;
        int code = Connect(*command, status, errorText);
        if (code != 0 && !command->IsVersion()) return code;
        if (status != kCmdStatusOK) {
            if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, errorText);
            if (command->IsVersion()) {
                WriteClientVersionLine();
                vrcerr << "Error connecting to the Tavrin MOX server to determine its version number:" << vr_endl;
            }
            WriteBuffer(vrcerr, errorText);
            vrcerr << vr_endl;
            return 1;
        }
        if (code != 0) return code;
    }
    if ((command->GetUseSSO() || command->GetUseExAuth()) && command->GetUserName().IsEmpty())
        command->SetTMOXUserName(m_logonUserName);
    int code = 0;
    bool ran = false;
    {
        CMOXCLIProgress progress(STDERR_FILENO);
        ran = command->VerifyCommentMeetsRequiredLength(0) && command->ProcessCommand();
    }
    // A question the end of input left unanswered was answered no: the run
    // did not do what was asked, whatever the command made of the no.
    if (!ran || CMOXCLIParseUtils::AnswerMissing()) code = 1;
    if (!ran && command->WasInterrupted()) code = 130;
    if (!ran) {
        if (!command->GetMessage().IsEmpty()) {
            WriteBuffer(vrcerr, command->GetMessage());
            vrcerr << vr_endl;
        } else if (command->MessagesWritten()) {
            // The messages went out as the run went: the line end after
            // the message buffer follows them.
            vrcerr << vr_endl;
        }
    }
    if (!command->GetHelpOutMessage().IsEmpty()) {
        WriteBuffer(vrcout, command->GetHelpOutMessage());
        vrcout << vr_endl;
    }
    return code;
}

bool CMOXCLIApp::ProcessBatchMessage(CMOXCLICommand* command) const {
    CMOXCLIBatch* batch = dynamic_cast<CMOXCLIBatch*>(command);
    if (!batch) return false;
    CZQString text = batch->GetHelpOutMessage();
    if (text.IsEmpty()) text = batch->GetMessage();
    if (batch->IsOutputToFile()) {
        batch->WriteInStr(text);
    } else {
        WriteBuffer(vrcout, text);
        vrcout << vr_endl;
    }
    return true;
}

