#include "cli/CMOXCLIProperty.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXVersionInfo.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "foundation/containers/CZQStringList.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"

const char* const CMOXCLIProperty::kUsage =
    "tmox property Item [-bBranch] [-pRepository] [-d] [-h] \n"
    " [-i]|[-a[disable|enable|require]:[issue|testcase|requirement]]\n"
    " -o|-o- -sZQDbConfigName] [-kon|-koff|-kdefault] [+u]\n"
    " [-n]|[-r[disable|enable|require]:[checkin|add]] [-tFileType] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n";

const char* const CMOXCLIProperty::kDescription =
    "\nDescription:\nSet and display file and repository properties. You can also use this command\n"
    "to set the default Pelcor ALM project connection for a repository.\n\n"
    "Item: File or repository to display or set properties for. Enter / to use the\n"
    "      repository in -p or the default working directory repository.\n"
    "-a:   Pelcor ALM attachment setting for the repository: enable, disable or\n"
    "      require, optionally followed by : and issue, testcase or requirement.\n"
    "      Without an item kind the setting applies to all kinds. May be repeated.\n"
    "      Examples: -arequire:issue, -aenable:testcase, -adisable\n"
    "-b:   Branch that contains the item.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-d:   List removed files and subrepositories of a repository.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Use the parent repository's Pelcor ALM settings.\n"
    "-k:   Keyword expansion for a file: on, off or default.\n"
    "-n:   Use the parent repository's code review settings.\n"
    "-o:   Allow users to override the default Pelcor ALM connection. Use -o- to\n"
    "      not allow overriding.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-r:   Code review setting for the repository: enable, disable or require,\n"
    "      optionally followed by : and checkin or add. Without an action the\n"
    "      setting applies to both.\n"
    "      Examples: -rrequire:add, -renable:checkin, -rdisable\n"
    "-s:   Default Pelcor ALM connection for the repository.\n"
    "-t:   File type: auto_detect, text, binary, mac_binary, utf8, utf16, text-CRLF,\n"
    "      text-LF, utf8-CRLF or utf8-LF.\n"
    "-x:   List extended information.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Examples:\n"
    "      Show the properties of the working directory's repository:\n"
    "      tmox property /\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;
using CMOXCLIPathUtils::TrimSlashes;

const char* FileTypeText(int32_t type) {
    switch (type) {
        case 2: return "Text file\n";
        case 3: return "Binary file\n";
        case 4: return "Mac Binary file\n";
        case 5: return "UTF-8 Text file\n";
        case 6: return "UTF-16 Text file\n";
        case 7: return "Symlink\n";
        case 8: return "Text file (CR/LF)\n";
        case 9: return "Text file (LF)\n";
        case 10: return "UTF-8 Text file (CR/LF)\n";
        case 11: return "UTF-8 Text file (LF)\n";
        default: return "Unknown\n";
    }
}

const char* KeywordText(int32_t code) {
    switch (code) {
        case 0: return "Default\n";
        case 1: return "Off\n";
        case 2: return "On\n";
        default: return "Unknown\n";
    }
}

const char* SettingText(uint32_t code) {
    if (code == 2) return "disabled\n";
    if (code == 3) return "required\n";
    return "enabled\n";
}

std::string ShortLocal(const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text, false, false);
    return Std(text);
}

std::string Number(uint64_t n) { return std::to_string(n); }

// "  " name, the comment padded to column 28 of the name (three blanks when
// the name is exactly 28 bytes, none when longer), a line feed.
void AppendRemovedLine(CZQGrowString& out, const std::string& name, const CZQString* comment) {
    std::string line = "  " + name;
    if (comment && !comment->IsEmpty()) {
        if (name.size() < 28)
            line.append(28 - name.size(), ' ');
        else if (name.size() == 28)
            line.append(3, ' ');
        line += Std(*comment);
    }
    line += "\n";
    out.Append(line.c_str());
}

}  // namespace

CMOXCLIProperty::CMOXCLIProperty() { RetrieveClientOptions(); }

CMOXCLIProperty::~CMOXCLIProperty() = default;

bool CMOXCLIProperty::Parse(const CZQStringList& list) {
    BeginParse("property");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    const char first = OptionLetter(*list.GetStringAt(3));
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    using PU = CMOXCLIParseUtils;
    bool haveItem = false;
    bool attachGiven = false, overrideOption = false, connectionGiven = false, inheritGiven = false;
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('a',
                   [&](const CZQString& value, CZQString& error) {
                       ZQItemAttachment defect = static_cast<ZQItemAttachment>(m_attachIssues);
                       ZQItemAttachment testCase = static_cast<ZQItemAttachment>(m_attachTestCases);
                       ZQItemAttachment requirement = static_cast<ZQItemAttachment>(m_attachRequirements);
                       if (!PU::ParseAttachBrindel(value, defect, testCase, requirement, error)) {
                           if (Std(error).find('%') != std::string::npos) ReplaceRenamableFieldCodesInCZQString(error);
                           return false;
                       }
                       m_attachIssues = defect;
                       m_attachTestCases = testCase;
                       m_attachRequirements = requirement;
                       m_trackerGiven = attachGiven = true;
                       return true;
                   }),
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBranch(value, m_branch, nullptr, error);
                   }),
        OptOwnText('d',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "list deleted files", m_listDeleted, error);
                   }),
        OptOwnText('i',
                   [&](const CZQString& value, CZQString& error) {
                       if (!PU::ParseBoolOption(value, "inheriting parent settings", m_inheritTracker, error))
                           return false;
                       m_trackerGiven = inheritGiven = true;
                       return true;
                   }),
        OptOwnText('k',
                   [this](const CZQString& value, CZQString& error) {
                       return m_keywordGiven = PU::ParseFileKeywordOption(value, m_keyword, error);
                   }),
        OptOwnText('n',
                   [this](const CZQString& value, CZQString& error) {
                       if (!PU::ParseBoolOption(value, "inheriting parent settings", m_inheritCodeReview, error))
                           return false;
                       m_codeReviewGiven = true;
                       return true;
                   }),
        OptOwnText('o',
                   [&](const CZQString& value, CZQString& error) {
                       if (!PU::ParseBoolOption2(value, "overriding default Pelcor ALM connection",
                                                 m_overrideAllowed, error))
                           return false;
                       m_trackerGiven = m_overrideGiven = overrideOption = true;
                       return true;
                   }),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseRepository(value, "repository", m_repository, error);
                   }),
        OptOwnText('r',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseCodeReviewOptions(value, m_reviewOnCheckin, m_reviewOnAdd, error);
                   }),
        OptOwnText('s',
                   [&](const CZQString& value, CZQString& error) {
                       if (!PU::ParseString(value, "Pelcor ALM connection", m_connectionName, error)) return false;
                       m_trackerGiven = connectionGiven = true;
                       return true;
                   }),
        OptOwnText('t',
                   [this](const CZQString& value, CZQString& error) {
                       return m_fileTypeGiven = PU::ParseFileType(value, m_fileType, error);
                   }),
        OptOwnText('x',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "list extended info", m_extendedInfo, error);
                   }),
    };
    const WordHandler word = [this, &haveItem](const CZQString& arg) {
        CZQString item, error;
        bool ok = PU::ParseRepository(arg, "file/repository", item, error);
        if (ok && haveItem) {
            error = CZQString("Too many files or repositories.\n");
            ok = false;
        }
        if (ok) {
            m_item = item;
            haveItem = true;
            return true;
        }
        m_message.Append(error.GetSafeStringPtr());
        return false;
    };
    switch (RunOptionTable(list, 3, options, word, help)) {
        case kLoopHelp:
            return false;
        case kLoopFailed:
            AppendSyntaxBlock(kUsage);
            return false;
        case kLoopDone:
            break;
    }
    const char* conflict = nullptr;
    if (inheritGiven && (attachGiven || overrideOption || connectionGiven))
        conflict = "use either option -i or one or more options -o, -s and -a.\n";
    else if (m_codeReviewGiven && (m_reviewOnCheckin != 0 || m_reviewOnAdd != 0))
        conflict = "use either option -n or one or more of option -r.\n";
    if (!conflict) return true;
    m_message.Append(conflict);
    AppendSyntaxBlock(kUsage);
    return false;
}

void CMOXCLIProperty::BuildChanges(CMOXItemPropertyChanges& changes) const {
    changes = CMOXItemPropertyChanges();
    changes.setFileType = m_fileTypeGiven;
    changes.fileType = m_fileType;
    changes.setKeywordExpansion = m_keywordGiven;
    changes.keywordExpansion = m_keyword;
    if (m_trackerGiven) {
        changes.setIntegration = true;
        changes.integrationUsesParent = m_inheritTracker;
        changes.connectionNameGiven = !m_connectionName.IsEmpty();
        changes.integration.m_defaultConnectionName = m_connectionName;
        changes.issueModeGiven = m_attachIssues != 0;
        changes.integration.m_defectMode = static_cast<uint32_t>(m_attachIssues);
        changes.testCaseModeGiven = m_attachTestCases != 0;
        changes.integration.m_testCaseMode = static_cast<uint32_t>(m_attachTestCases);
        changes.requirementModeGiven = m_attachRequirements != 0;
        changes.integration.m_requirementMode = static_cast<uint32_t>(m_attachRequirements);
        changes.canOverrideGiven = m_overrideGiven;
        changes.integration.m_canOverrideDefaultConnection = m_overrideAllowed;
    }
    if (m_codeReviewGiven || m_reviewOnCheckin != 0 || m_reviewOnAdd != 0) {
        changes.setCodeReview = true;
        changes.codeReviewUsesParent = m_inheritCodeReview;
        changes.onCheckinGiven = m_reviewOnCheckin != 0;
        changes.codeReview.m_onCheckin = m_reviewOnCheckin;
        changes.onAddGiven = m_reviewOnAdd != 0;
        changes.codeReview.m_onAddFiles = m_reviewOnAdd;
    }
}

void CMOXCLIProperty::AddNoRepositoryMessage() { m_message.Append("property error: Cannot find repository information.\n"); }

bool CMOXCLIProperty::ProcessCommand() {
    if ((m_branch.IsEmpty() || m_repository.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString repository, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, m_item, repository, fileName) || repository.IsEmpty()) {
        AddNoRepositoryMessage();
        return false;
    }
    repository = TrimSlashes(repository);
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, m_item, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);

    CMOXItemPropertyChanges changes;
    BuildChanges(changes);
    CMOXCLITransferChannel channel;
    CMOXItemProperties found;
    CMOXResult result = MOXChangeItemProperties(channel, repository, branch, fileName, changes, found);
    if (result.Ok() && !(found.complete && (found.file || found.repository))) result = CMOXResult::WrongReply();
    m_message = CZQGrowString();
    m_helpOut = CZQGrowString();
    if (!result.Ok()) {
        const CZQString errorText =
            result.wrongReply ? CZQString("The server's property reply could not be read.") : result.text;
        AddCommunicationMessage(result.status, errorText, repository, branch, CZQString());
        return false;
    }
    if (CRepositoryFile* file = found.file.get()) {
        if (file->m_stateID != kCLINoStateID && !RetrieveStates()) return false;
        ProcessFileResult(&found);
        return true;
    }
    ProcessRepoResult(&found);
    return true;
}

void CMOXCLIProperty::ProcessFileResult(CMOXItemProperties* reply) {
    const CRepositoryFile* file = reply ? reply->file.get() : nullptr;
    if (!file) return;
    std::string out;
    if (file->IsRemoved()) m_message.Append("File is DELETED\n");
    out += "File name with path:     " + Std(reply->repositoryPath) + "\n";
    out += "Branch:                  " + Std(reply->branch) + "\n";
    out += "Working directory:       " + Std(reply->workingDirectory) + "\n";
    out += std::string("Type:                    ") + FileTypeText(file->m_fileType);
    out += std::string("Expand keywords:         ") + KeywordText(file->m_keywordExpansion);
    out += "Size:                    " + std::to_string(file->m_size) + " bytes\n";
    out += "Latest version:          " + Std(file->m_currentVersion) + "\n";
    out += "Last check in date:      " + ShortLocal(file->m_lastCheckin) + "\n";
    out += "Last file modified date: " + ShortLocal(file->m_lastModified) + "\n";
    CZQString state;
    GetStateName(file->m_stateID, state);
    if (!state.IsEmpty()) out += "Workflow state:          " + Std(state) + "\n";
    const CMOXCheckoutInfoList* checkouts = file->GetCheckoutInfoList();
    uint32_t shown = 0;
    for (uint32_t i = 1; checkouts && i <= checkouts->GetCount(); ++i) {
        const CMOXCheckoutInfo* c = checkouts->FetchMOXCheckoutInfoAt(i);
        if (!c) continue;
        ++shown;
        out += "  Checkout user:       " + Std(c->m_user);
        out += "\n  Version:             " + Std(c->m_version);
        if (c->IsExclusive()) out += "  (exclusive)";
        out += "\n  Date:                " + ShortLocal(c->m_date);
        if (!c->m_comments.IsEmpty()) out += "\n  Comments:            " + Std(c->m_comments);
        out += "\n  Checkout directory:  " + Std(c->m_directory) + "\n";
    }
    if (shown == 0) out += "File is not checked out\n";
    const bool shareBase = (file->m_fileFlags & CRepositoryFile::kFlagShareBase) != 0;
    const bool shared = file->IsShare();
    if (shareBase || shared) {
        out += shareBase ? "File is a share base\n" : "File is shared\n";
        out += " List of shared files:\n";
        const CZQStringList* list = file->GetSharedFileList();
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CZQString* path = list->GetStringAt(i);
            if (!path) continue;
            out += "  " + Std(*path);
            if (i == 1 && !shareBase) out += " [share base]";
            out += "\n";
        }
    }
    if (m_extendedInfo) {
        const CRepositoryFileExtendedInfo* extended = file->GetExtendedInfo();
        const CZQString archiveName =
            extended && !extended->m_archiveName.IsEmpty() ? extended->m_archiveName : file->m_name;
        out += "\nArchive File ID: " + std::to_string(file->m_archiveFileID);
        out += "\nBranch File ID: " + Number(file->GetDBRecordID());
        out += "\nCurrent State: " + Number(file->m_stateID);
        out += "\nArchive name: " + Std(archiveName);
        out += (file->m_fileFlags & CRepositoryFile::kFlagBranched) ? " (branched:true)" : " (branched:false)";
        if (extended && extended->m_dateLastRenamed.GetSecondsSince1970GMT() > 0) {
            CZQString when;
            extended->m_dateLastRenamed.GetLongDateTimeGMT(when, true, true);
            out += " Last renamed: " + Std(when);
        }
        out += "\n";
        const CMOXVersionInfoList& versions = file->GetVersions();
        const uint32_t count = versions.GetCount();
        for (uint32_t i = count > 50 ? count - 51 : 1; i <= count; ++i) {
            const CMOXVersionInfo* v = versions.FetchMOXVersionInfoAt(i);
            if (!v) continue;
            out += "\n " + Number(v->m_localVersion) + " [" + ShortLocal(v->m_date) + "]    \t(" +
                   Std(v->m_internalVersion) + "{" + Number(v->m_internalVersionNumber) + "}";
            if (v->IsInherited()) {
                out += ") inherited";
                if (v->m_localVersion == 1 && (file->m_fileFlags & CRepositoryFile::kFlagBranched)) out += "*";
            } else {
                out += ") ";
            }
            if (v->HasFlag(CMOXVersionInfo::kCreatedByRebase))
                out += "rebasedFlag";
            else if (v->HasFlag(CMOXVersionInfo::kPromotedOnward))
                out += "promotedFlag:" + Number(v->m_promotedToBranchID);
            else if (v->IsRolledBack())
                out += "flagVersionWasRolledBack";
            const char* merge = nullptr;
            if (v->HasFlag(CMOXVersionInfo::kPromoteNoMerge))
                merge = "    [PromotedNoMerge: ";
            else if (v->HasFlag(CMOXVersionInfo::kPromoteWithMerge))
                merge = "    [PromotedWithMerge: ";
            else if (v->HasFlag(CMOXVersionInfo::kRebaseNoMerge))
                merge = "    [RebasedNoMerge: ";
            else if (v->HasFlag(CMOXVersionInfo::kRebaseWithMerge))
                merge = "    [RebasedWithMerge: ";
            if (merge)
                out += merge + Std(v->m_alternateVersion) + "{" + Number(v->m_alternateBranchID) + "}]";
            out += "  WF State: " + Number(v->m_stateID);
        }
        out += "\n\n";
    }
    const CMOXCustomFieldValueList* values = file->GetCustomFieldValues();
    if (values && values->GetCount() > 0) {
        out += "Custom field values:\n";
        // A failed fetch leaves the block without values (the status is kept).
        const CMOXCustomFieldList* definitions = RetrieveCustomFieldDefinitions() ? GetCustomFieldDefinitions() : nullptr;
        for (uint32_t i = 1; definitions && i <= values->GetCount(); ++i) {
            const CMOXCustomFieldValue* value = values->FetchCustomFieldValueAt(i);
            if (!value) continue;
            const CMOXCustomField* field = definitions->FindCustomFieldWithFieldID(value->GetFieldID());
            if (!field) continue;
            std::string text;
            switch (field->GetType()) {
                case 2:
                    text = std::to_string(value->GetInteger());
                    break;
                case 3: {
                    // Every digit the value has, with the locale's decimal point.
                    CZQString number;
                    number.AppendDoubleWithSystemLocale(value->GetDouble());
                    text = Std(number);
                    break;
                }
                case 6:
                    text = ShortLocal(value->GetDateTime());
                    break;
                case 7:
                    text = value->IsChecked() && value->GetInteger() == 1 ? "Yes" : "";
                    break;
                default:
                    text = Std(value->GetText());
                    break;
            }
            out += "\tField name: " + Std(field->GetName()) + "\t\tValue: " + text + "\n";
        }
    }
    m_helpOut.Append(out.c_str());
}

void CMOXCLIProperty::ProcessRepoResult(CMOXItemProperties* reply) {
    const CRepositoryObj* repo = reply ? reply->repository.get() : nullptr;
    if (!repo) return;
    std::string out;
    if (repo->IsMarkedForDeletion()) out += "Repository is DELETED\n";
    out += "Repository name:    " + Std(reply->repositoryPath);
    out += "\nBranch:             " + Std(reply->branch);
    out += "\nWorking directory:  " + Std(reply->workingDirectory);
    out += "\nNotes:              " + Std(repo->m_notes);
    out += "\nPelcor ALM Integration: ";
    if (repo->m_inheritIntegrationSettings) {
        out += "use parent repository settings\n";
    } else {
        const CMOXZQProRepositoryIntegration& s = repo->m_integrationSettings;
        out += "\n  Can override default connection?                ";
        out += s.m_canOverrideDefaultConnection ? "yes" : "no";
        out += "\n  Default Pelcor ALM connection name               " + Std(s.m_defaultConnectionName);
        out += "\n  %DFUS_L% attachment                                ";
        out += SettingText(s.m_defectMode);
        out += "  %RQUS_L% attachment                          ";
        out += SettingText(s.m_requirementMode);
        out += "  %TCUS_L% attachment                            ";
        out += SettingText(s.m_testCaseMode);
    }
    m_helpOut.Append(out.c_str());
    out.clear();
    if (!repo->m_inheritIntegrationSettings) {
        CZQString whole = m_helpOut;
        ReplaceRenamableFieldCodesInCZQString(whole);
        m_helpOut = CZQGrowString();
        m_helpOut.Append(whole.GetSafeStringPtr());
    }
    out += "Code Review:           ";
    if (repo->m_inheritCodeReviewSettings) {
        out += "use parent repository settings\n";
    } else {
        out += "\n  on check in:  ";
        out += SettingText(static_cast<uint32_t>(repo->m_codeReviewSettings.m_onCheckin));
        out += "  on add files: ";
        out += SettingText(static_cast<uint32_t>(repo->m_codeReviewSettings.m_onAddFiles));
    }
    const CRepositoryFileList& files = repo->GetFiles();
    const CRepositoryObjList& subs = repo->GetSubRepositories();
    if (m_listDeleted) {
        CZQGrowString lines;
        out += "Deleted files:              Comment:\n";
        uint32_t removed = 0;
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CRepositoryFile* f = files.FetchRepositoryFileAt(i);
            if (!f || !f->IsRemoved()) continue;
            ++removed;
            CZQString comment;
            const bool has = i <= reply->removedFileComments.size();
            if (has) comment = reply->removedFileComments[i - 1];
            CZQGrowString line;
            AppendRemovedLine(line, Std(f->m_name), has ? &comment : nullptr);
            out += Std(line);
        }
        if (removed == 0) out += "  None\n";
        out += "Deleted subrepositories:   Comment:\n";
        removed = 0;
        for (uint32_t i = 1; i <= subs.GetCount(); ++i) {
            const CRepositoryObj* r = subs.FetchRepositoryObjAt(i);
            if (!r || !r->IsMarkedForDeletion()) continue;
            ++removed;
            CZQString comment;
            const bool has = i <= reply->removedRepositoryComments.size();
            if (has) comment = reply->removedRepositoryComments[i - 1];
            CZQGrowString line;
            AppendRemovedLine(line, Std(r->m_name), has ? &comment : nullptr);
            out += Std(line);
        }
        if (removed == 0) out += "  None\n";
    } else {
        uint32_t removedFiles = 0, removedSubs = 0;
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CRepositoryFile* f = files.FetchRepositoryFileAt(i);
            if (f && f->IsRemoved()) ++removedFiles;
        }
        for (uint32_t i = 1; i <= subs.GetCount(); ++i) {
            const CRepositoryObj* r = subs.FetchRepositoryObjAt(i);
            if (r && r->IsMarkedForDeletion()) ++removedSubs;
        }
        out += "Contains:\n  " + Number(files.GetCount()) + " files (" + Number(removedFiles) + " deleted)\n  " +
               Number(subs.GetCount()) + " subrepositories (" + Number(removedSubs) + " deleted)\n";
    }
    if (m_extendedInfo) {
        CZQString when;
        repo->m_dateLastRenamed.GetLongDateTimeGMT(when, true, true);
        out += "\nArchive dir: " + Std(repo->m_archiveDirectoryName) + "  Last renamed date: " + Std(when) + "\n";
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CRepositoryFile* f = files.FetchRepositoryFileAt(i);
            if (!f) continue;
            const CRepositoryFileExtendedInfo* extended = f->GetExtendedInfo();
            const CZQString archiveName =
                extended && !extended->m_archiveName.IsEmpty() ? extended->m_archiveName : f->m_name;
            out += "  File: " + Std(f->m_name) + "  Archive name: " + Std(archiveName) + "\n";
        }
    }
    m_helpOut.Append(out.c_str());
}
