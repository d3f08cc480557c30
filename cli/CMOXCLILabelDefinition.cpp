/*
 * Parses and runs the commands that add, edit, rename, remove and list labels. Parse must succeed
 * before ProcessCommand: it fills the command's members through a table of option handlers, and
 * ProcessCommand builds its request from those members. Adding, editing and renaming each send a
 * CMOXLabelDefinition through MOXSaveLabel, removal sends names alone, and listing fetches labels,
 * filters them and appends the text to m_helpOut. editlabel and lslabel take a missing branch or
 * mainline from the current directory's metadata, so their result can depend on where they are
 * started. Error texts gather in m_message.
 */
#include "cli/CMOXCLILabelDefinition.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXLabelValues.h"
#include "comms/MOXUserChanges.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXRule.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using PU = CMOXCLIParseUtils;

// The limit is spelled out here as 255, while the checks compare against kMOXMaxLabelNameLength. A
// change of the limit has to touch both.
const char* const kNameTooLong = "The maximum length for a label name is 255 characters.";
const char* const kFirstMustBeLabel = "The first input parameter must be a label name.\n";
const char* const kHiddenFileError =
    "an error occurred reading the hidden file, please specify a mainline and branch.\n";
// These are 19 characters. GetLabelOutputString cuts 20 from a branch text that starts with this,
// the prefix and one separator, so a change here must be matched there.
const char* const kGlobalPrefix = "Global for mainline";

// Works on a copy because StripWhiteSpace changes the string it is called on. The result can be
// assigned back to the argument itself, so " dev " in m_branch becomes "dev".
CZQString Trimmed(const CZQString& s) {
    CZQString copy(s);
    copy.StripWhiteSpace();
    return copy;
}

// On failure the error text is appended to message and the status goes to
// *lastStatus when that is given.
bool Told(const CMOXResult& result, CZQGrowString& message, uint8_t* lastStatus) {
    // A success leaves message and *lastStatus untouched, so a status from an earlier step is not
    // reset here. lastStatus may be nullptr, which is what editlabel passes.
    if (result.Ok()) return true;
    if (lastStatus) *lastStatus = result.status;
    message.Append(result.text);
    return false;
}

// A text option (ParseString) that also records that it was given.
CMOXCLIOption GivenTextOption(char letter, const char* name, CZQString& target, bool& given, CZQString& message,
                              bool allowEmpty) {
    // name and allowEmpty are captured by value because the handler runs after this function has
    // returned. target, given and message are captured by reference and must outlive the option
    // table, which holds for members of the command. name is only a pointer, so it has to point to
    // text that stays alive, such as a literal.
    return {letter, [=, &target, &given, &message](const CZQString& value) {
                if (!PU::ParseString(value, name, target, message, allowEmpty)) return false;
                // Set only after ParseString accepted the value. The flag is what tells an option
                // given with an empty value from one not given at all, since the target is empty
                // in both cases.
                given = true;
                return true;
            }};
}

// A text shorter than the prefix is simply no match: compare at position 0 takes what is there and
// finds it unequal, without throwing.
bool StartsWith(const CZQString& text, const char* prefix) {
    const std::string s(text.GetSafeStringPtr(), text.GetLength());
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

// ================================================================ addlabel

const char* const CMOXCLIAddlabel::kUsage =
    "tmox addlabel LabelName [-bBranch] -pMainlineName [-dDescription] [-h] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [-i|-i-] [+u]\n\nShortcut command: albl\n";

// The text is put together on the first call and kept until the program ends, so the returned
// reference and its c_str() stay valid for callers that hold on to them.
const std::string& CMOXCLIAddlabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Create a new label.",
                  "LabelName:  Name of the new label.\n"
                  "-b:   Branch the label is scoped to. If not specified, the label is global\n"
                  "      to the mainline.\n"
                  "-p:   Mainline of the label.\n"
                  "-d:   Label description.\n"
                  "-h:   Display online help for this command.\n"
                  "-i:   Hide the label. Enter -i- to keep the label visible (the default).\n");
    return help;
}

CMOXCLIAddlabel::CMOXCLIAddlabel() { RetrieveClientOptions(); }

bool CMOXCLIAddlabel::Parse(const CZQStringList& list) {
    BeginParse("addlabel");
    // This has to come before the first argument is read. Once it returns true, position 3 holds a
    // word, which is why the pointer from GetStringAt can be dereferenced below without a test.
    if (!CheckFirstArgument(list, kAtLeast1Parameter, kFirstMustBeLabel, kUsage, Help(), false)) return false;
    // Positions count from 1: the program is 1, the command name 2 and the first argument 3.
    const CZQString* first = list.GetStringAt(3);
    if (!PU::ParseString(*first, "label name", m_name, m_message)) return FailParse(kUsage, false);
    const std::vector<CMOXCLIOption> options = {
        OptText('b', "Branch", m_branch, true),
        OptText('d', "Description", m_description, true),
        OptCall('i',
                [this](const CZQString& value) { return PU::ParseBoolOption2(value, "Hidden", m_hidden, m_message); }),
        OptText('p', "Mainline", m_mainline),
    };
    // The loop starts at position 4, behind the label name, so a word that reaches this handler is
    // already a second name. "addlabel Beta Gamma -pMain" is refused at Gamma.
    auto word = [this](const CZQString&) {
        m_message.Append("Too many label names.\n");
        return false;
    };
    return EndOptionLoop(RunOptionTable(list, 4, options, word, Help()), kUsage, false);
}

bool CMOXCLIAddlabel::ProcessCommand() {
    // The length is checked before a channel is made, so a name that is too long never reaches the
    // server. A name of exactly kMOXMaxLabelNameLength passes.
    if (m_name.GetLength() > kMOXMaxLabelNameLength) {
        m_message.Append(kNameTooLong);
        return false;
    }
    CMOXLabelDefinition label;
    label.name = m_name;
    label.description = m_description;
    label.mainline = m_mainline;
    label.scopeBranch = m_branch;
    label.hidden = m_hidden;
    // Marks the request as a new label. The requests of editlabel and renamelabel leave this flag
    // alone and point to an existing label by its ID or its current name.
    label.create = true;
    CMOXCLITransferChannel channel;
    return Told(MOXSaveLabel(channel, label), m_message, &m_lastCommandStatus);
}

// =============================================================== editlabel

const char* const CMOXCLIEditlabel::kUsage =
    "tmox editlabel labelName [-bBranch] [-pMainline] [-nNewName] [-dDescription]\n"
    " [-i|-i-] [-g|-gNewBranch] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: elbl\n";

const std::string& CMOXCLIEditlabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Edit a label.",
                  "labelName:  Name of the label to edit.\n"
                  "-b:   Branch in which to find the label. Enter -b+ to find it among the\n"
                  "      mainline's own labels. If not specified, the branch of the current\n"
                  "      working directory is used.\n"
                  "-p:   Mainline of the label. If not specified, the mainline of the current\n"
                  "      working directory is used. -b must be specified with -p.\n"
                  "-n:   New label name.\n"
                  "-d:   New label description.\n"
                  "-i:   Hide the label. Enter -i- to unhide the label.\n"
                  "-g:   Change the label scope. Enter -g to make the label global to the\n"
                  "      mainline, or -gNewBranch to scope it to that branch.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIEditlabel::CMOXCLIEditlabel() { RetrieveClientOptions(); }

bool CMOXCLIEditlabel::Parse(const CZQStringList& list) {
    BeginParse("editlabel");
    if (!CheckFirstArgument(list, kAtLeast1Parameter, kFirstMustBeLabel, kUsage, Help(), false)) return false;
    const CZQString* first = list.GetStringAt(3);
    if (!PU::ParseString(*first, "LabelName", m_name, m_message)) return FailParse(kUsage, false);
    // Options for new values also record that they were given, because ProcessCommand keeps the
    // label's old value for each one left out. -d and -g accept an empty value: -d alone clears
    // the description and -g alone makes the label global. -n needs a name.
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    if (!PU::ParseBranch(value, m_branch, nullptr, m_message)) return false;
                    m_branch = Trimmed(m_branch);
                    return true;
                }),
        GivenTextOption('d', "Description", m_description, m_descriptionGiven, m_message, true),
        GivenTextOption('g', "change label scope", m_scopeBranch, m_scopeGiven, m_message, true),
        OptCall('i',
                [this](const CZQString& value) {
                    if (!PU::ParseBoolOption2(value, "hide/unhide label", m_hidden, m_message)) return false;
                    // m_hidden alone cannot show whether the option was used: -i- and no -i at all
                    // can both leave it false. The first unhides the label, the second must keep
                    // its state.
                    m_hiddenGiven = true;
                    return true;
                }),
        GivenTextOption('n', "NewName", m_newName, m_newNameGiven, m_message, false),
        OptRepository('p', "Mainline", m_mainline),
    };
    auto word = [this](const CZQString&) {
        m_message.Append("Too many label names");
        return false;
    };
    return EndOptionLoop(RunOptionTable(list, 4, options, word, Help()), kUsage, false);
}

// Settles which branch and mainline to search, looks the label up there, then sends its full set
// of values back with the given ones replaced. The lookup supplies the record ID that the update
// needs.
bool CMOXCLIEditlabel::ProcessCommand() {
    // A mainline without a branch is refused because the missing branch would otherwise come from
    // the current directory, which may belong to another mainline. A branch without a mainline is
    // accepted.
    if (!m_mainline.IsEmpty() && m_branch.IsEmpty()) {
        m_message.Append("editlabel error: when specifying a mainline you must also specify a branch.");
        return false;
    }
    m_workingBranch = m_branch;
    m_workingMainline = m_mainline;
    if (m_workingBranch.IsEmpty() || m_workingMainline.IsEmpty()) {
        if (!IsCurrentDirWorkingDirFor(m_workingBranch, m_workingMainline)) return false;
        CZQString current;
        if (!zq_getcwd(current)) {
            m_message.Append(kHiddenFileError);
            return false;
        }
        CMOXClientHiddenFile metadata(current);
        CZQString branch, repository;
        metadata.GetMOXBranchAndRepository(branch, repository);
        // When either value is still missing, both are taken from the metadata as a pair. A value
        // from the command line is not lost by this, as it remains in m_branch or m_mainline.
        if (m_workingBranch.IsEmpty() || m_workingMainline.IsEmpty()) {
            m_workingBranch = branch;
            m_workingMainline = repository;
        }
        // The test is on repository, not on m_workingMainline, because the mainline is derived
        // from repository in the next step.
        if (m_workingBranch.IsEmpty() || repository.IsEmpty()) {
            m_message.Append(kHiddenFileError);
            return false;
        }
        // The metadata names a repository that may lie below the mainline, while labels are looked
        // up by mainline, so the path is reduced to it.
        GetMainlineBranchFromFullRepoPath(repository, m_workingMainline);
    }
    // Values from the command line win. With -bDev and no -p, the branch stays Dev and only the
    // mainline comes from the current directory.
    if (m_branch.IsEmpty()) m_branch = m_workingBranch;
    if (m_mainline.IsEmpty()) m_mainline = m_workingMainline;
    // "+" stands for the mainline's own labels and is replaced by the mainline's name. This must
    // follow the line that fills m_mainline, or -b+ without -p would turn into an empty branch.
    if (m_branch == "+") m_branch = m_mainline;

    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXEnhancedLabelList> labels;
    const CMOXResult listed = MOXGetLabels(channel, m_mainline, m_branch, labels);
    if (!listed.Ok()) {
        BeginParse("editlabel");
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    // A missing list and a list without the name are treated alike: label is null in both cases
    // and the command ends with the same text. label points into the list, so it may only be used
    // until the list's contents are deleted.
    const CMOXEnhancedLabel* label = labels ? labels->FindMOXLabelByName(m_name, false) : nullptr;
    if (!label) {
        if (labels) labels->EmptyListAndDeleteContents();
        m_message.Append("Label not found!");
        return false;
    }
    // The label's own values, each replaced by the one given.
    CZQString scope = label->m_branchID != CMOXEnhancedLabel::kGlobalBranchID ? label->m_branch : CZQString();
    // For a global label the scope starts out empty, because its m_branch can hold a descriptive
    // text instead of a branch name. -gDev then gives "Dev", -g alone gives an empty scope and so
    // a global label, and without -g the present scope stays.
    if (m_scopeGiven) scope = m_scopeBranch;
    CMOXLabelDefinition update;
    update.name = m_newNameGiven ? m_newName : label->m_name;
    update.description = m_descriptionGiven ? m_description : label->m_description;
    update.mainline = label->m_mainline.IsEmpty() ? m_mainline : label->m_mainline;
    update.scopeBranch = scope;
    update.hidden = m_hiddenGiven ? m_hidden : label->m_hidden;
    // The ID identifies the label, which leaves name free to carry the new name in the same
    // request.
    update.labelId = label->GetDBRecordID();
    update.renamed = m_newNameGiven;
    // Every read through label has to come before this call, since the label is deleted with the
    // list's contents.
    labels->EmptyListAndDeleteContents();
    return Told(MOXSaveLabel(channel, update), m_message, nullptr);
}

// ============================================================= renamelabel

const char* const CMOXCLIRenamelabel::kUsage =
    "tmox renamelabel currentName newName [-bBranch] -pMainlineName [-h] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: renl\n";

const std::string& CMOXCLIRenamelabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Rename a label. (Deprecated: Use editlabel)",
                  "currentName:  Current name of the label.\n"
                  "newName:      New name of the label.\n"
                  "-b:   Branch to which the label is scoped. If not specified, global is assumed.\n"
                  "-p:   Mainline of the label.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIRenamelabel::CMOXCLIRenamelabel() { RetrieveClientOptions(); }

bool CMOXCLIRenamelabel::Fail() { return FailParse(kUsage, true); }

bool CMOXCLIRenamelabel::Parse(const CZQStringList& list) {
    BeginParse("renamelabel");
    const uint32_t count = ArgumentCount(list);
    if (count < 2) {
        // "-h" alone has to be caught here: with fewer than two arguments the option loop, which
        // otherwise handles the help, is never reached.
        if (count == 1 && IsHelp(list.GetStringAt(3))) {
            SetHelp(Help().c_str());
            return false;
        }
        m_message.Append(kAtLeast3ParametersAre);
        return Fail();
    }
    bool haveCurrent = false, haveNew = false;
    const std::vector<CMOXCLIOption> options = {
        OptText('b', "Branch", m_branch),
        OptText('p', "Mainline", m_mainline),
    };
    // The loop hands words over in order; only the first and second
    // arguments may be names.
    auto word = [&](const CZQString& w) {
        // The position decides whether a word may be a name, so it is looked up in the list
        // instead of counted from the words seen so far.
        const uint32_t index = ArgumentIndex(list, w);
        // Names are accepted at positions 3 and 4 only. In "renamelabel Old New -pMain" both fit.
        // In "renamelabel Old -pMain New" the word New stands at 5 and is refused as a misplaced
        // option.
        if (index == 3 || index == 4) {
            if (!haveCurrent) {
                if (!PU::ParseString(w, "CurrentName", m_currentName, m_message)) return false;
                m_currentName = Trimmed(m_currentName);
                haveCurrent = true;
                return true;
            }
            if (!haveNew) {
                if (!PU::ParseString(w, "NewName", m_newName, m_message)) return false;
                m_newName = Trimmed(m_newName);
                haveNew = true;
                return true;
            }
        }
        char text[1100];
        // The precision limits the quoted word to 1024 bytes. With 30 bytes of fixed text and the
        // terminator that makes at most 1055, so the closing quote and the newline always fit into
        // text.
        std::snprintf(text, sizeof text, "Expected option but found \"%.1024s\".\n", w.GetSafeStringPtr());
        m_message.Append(text);
        return false;
    };
    if (!EndOptionLoop(RunOptionTable(list, 3, options, word, Help()), kUsage, true)) return false;
    // Reached when an option takes the second place, as in "renamelabel Old -pMain": the loop
    // itself found nothing to refuse, so the names are checked afterwards.
    if (haveCurrent && !haveNew) {
        m_message.Append("the NewName argument is required.\n");
        return Fail();
    }
    if (!haveCurrent && haveNew) {
        m_message.Append("the CurrentName argument is required.\n");
        return Fail();
    }
    // Both places can be taken by options, as in "renamelabel -bDev -pMain", which is also valid
    // for the loop.
    if (!haveCurrent && !haveNew) {
        m_message.Append("both the CurrentName and NewName arguments are required.\n");
        return Fail();
    }
    return true;
}

bool CMOXCLIRenamelabel::ProcessCommand() {
    // Only the new name is measured. The current one is merely used to find the label.
    if (m_newName.GetLength() > kMOXMaxLabelNameLength) {
        m_message.Append(kNameTooLong);
        return false;
    }
    // The command has no hidden option: the flag goes as "not hidden".
    CMOXLabelDefinition label;
    // name carries the new name and currentName the old one. No lookup is made first, so unlike
    // editlabel this request identifies the label by name, mainline and scope.
    label.name = m_newName;
    label.currentName = m_currentName;
    label.mainline = m_mainline;
    label.scopeBranch = m_branch;
    label.renamed = true;
    CMOXCLITransferChannel channel;
    return Told(MOXSaveLabel(channel, label), m_message, &m_lastCommandStatus);
}

// ================================================================= rmlabel

const char* const CMOXCLIRemovelabel::kUsage =
    "tmox rmlabel LabelName [-bBranch] -pMainlineName [-h] [-q]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: rmlbl\n";

const std::string& CMOXCLIRemovelabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Delete a label.",
                  "LabelName:  Name of the label to delete.\n"
                  "-b:   Branch to which the label is scoped. If not specified, global is assumed.\n"
                  "-p:   Mainline of the label.\n"
                  "-h:   Display online help for this command.\n"
                  "-q:   Use quiet mode to skip prompts.\n");
    return help;
}

CMOXCLIRemovelabel::CMOXCLIRemovelabel() { RetrieveClientOptions(); }

bool CMOXCLIRemovelabel::Parse(const CZQStringList& list) {
    BeginParse("removelabel");
    // The first argument must be the label's name, so an option such as -q placed before it is
    // refused instead of being read.
    if (!CheckFirstArgument(list, kAtLeast2ParametersAre, kFirstMustBeLabel, kUsage, Help(), true)) return false;
    const CZQString* first = list.GetStringAt(3);
    if (!PU::ParseString(*first, "Label", m_name, m_message)) return FailParse(kUsage, true);
    const std::vector<CMOXCLIOption> options = {
        OptText('b', "Branch", m_branch),
        OptText('p', "Mainline", m_mainline),
        OptYesNo('q', "quiet mode", m_quiet),
    };
    auto word = [this](const CZQString&) {
        m_message.Append("Too many label names.\n");
        return false;
    };
    return EndOptionLoop(RunOptionTable(list, 4, options, word, Help()), kUsage, true);
}

bool CMOXCLIRemovelabel::ProcessCommand() {
    // Either flag skips the question, and then PromptForConfirmation is not called at all. A "no"
    // returns false before a channel is made: nothing is sent and no text is added to m_message.
    if (!m_quiet && !m_noConfirmation &&
        !CMOXCLIParseUtils::PromptForConfirmation("Are you sure you want to continue? [Y/N] "))
        return false;
    CMOXCLITransferChannel channel;
    return Told(MOXRemoveLabel(channel, m_mainline, m_name, m_branch), m_message, &m_lastCommandStatus);
}

// ================================================================= lslabel

const char* const CMOXCLILslabel::kUsage =
    "tmox lslabel [LabelName] [-bBranch|-b+] [-pRepository] [-g|-g-] [-i]\n"
    " [-oUsername] [-fFilename] [-v[Version|Version+|Version-|Version:Version]]\n"
    " [-w|-w+] [-x] [-d] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: "
    "llbl\n";

const std::string& CMOXCLILslabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display a list of labels for a mainline branch.",
                  "LabelName:  Only list labels of this name. The wildcards * and ? may be used.\n"
                  "-b:   Branch whose labels are listed. Enter -b+ to list the labels of all\n"
                  "      branches. If not specified, the branch of the current working\n"
                  "      directory is used.\n"
                  "-p:   Mainline name or full path to repository, including parent\n"
                  "      repositories.\n"
                  "-g:   Only list labels that are global to the mainline. Enter -g- to only\n"
                  "      list labels that are scoped to a branch.\n"
                  "-i:   Also list hidden labels.\n"
                  "-o:   Only list labels owned by this user.\n"
                  "-f:   Only list labels that contain a file of this name.\n"
                  "-v:   Only list labels that contain this version of a file. Enter Version+\n"
                  "      for newer versions, Version- for older versions, or Version:Version\n"
                  "      for versions between the two.\n"
                  "-w:   Only list labels with files in the branch and repository. Enter -w+\n"
                  "      to also search the subrepositories.\n"
                  "-x:   The -f value is a regular expression.\n"
                  "-d:   Display detailed information.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLILslabel::CMOXCLILslabel() { RetrieveClientOptions(); }

bool CMOXCLILslabel::Parse(const CZQStringList& list) {
    BeginParse("lslabel");
    // No arguments is a valid call: branch and repository then come from the current directory,
    // and the usual labels of that branch are listed.
    if (ArgumentCount(list) == 0) return true;
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    if (!PU::ParseBranch(value, m_branch, nullptr, m_message)) return false;
                    m_branch = Trimmed(m_branch);
                    return true;
                }),
        OptCall('d',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption2(value, "Display detailed information", m_detailed, m_message);
                }),
        GivenTextOption('f', "Filename", m_fileName, m_fileNameGiven, m_message, false),
        OptCall('g',
                [this](const CZQString& value) {
                    bool flag = false;
                    if (!PU::ParseBoolOption2(value, "Show global labels", flag, m_message)) return false;
                    // There are three states: -g keeps global labels, -g- keeps those scoped to a
                    // branch, and without the option neither test in ShouldDisplayLabel applies.
                    m_globalFilter = flag ? kGlobalOnly : kBranchScopedOnly;
                    return true;
                }),
        OptCall('i',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption2(value, "Show hidden labels", m_showHidden, m_message);
                }),
        GivenTextOption('o', "Owner Name", m_owner, m_ownerGiven, m_message, false),
        OptRepository('p', "Repository or Mainline", m_repository),
        OptCall('v',
                [this](const CZQString& value) {
                    bool plus = false, minus = false;
                    if (!PU::ParseVersionForLabel(value, m_version1, m_version2, plus, minus, m_message))
                        return false;
                    const std::string text(value.GetSafeStringPtr(), value.GetLength());
                    // The colon is tested first because it marks a range whatever the plus and
                    // minus flags say. "3:7" becomes kVersionBetween, "5+" kVersionNewer, "5-"
                    // kVersionOlder and "5" kVersionEqual.
                    if (text.find(':') != std::string::npos)
                        m_versionFilter = kVersionBetween;
                    else if (plus)
                        m_versionFilter = kVersionNewer;
                    else if (minus)
                        m_versionFilter = kVersionOlder;
                    else
                        m_versionFilter = kVersionEqual;
                    return true;
                }),
        OptCall('w',
                [this](const CZQString& value) {
                    bool flag = false;
                    if (!PU::ParseBoolOption3(value, "Filter by Branch / Repo", flag, m_message)) return false;
                    // -w limits the search to the repository itself and -w+ includes what lies
                    // below it. Both turn the listing into a rule search in ProcessCommand.
                    m_branchRepoFilter = flag ? kBranchRepoRecursive : kBranchRepo;
                    return true;
                }),
        OptCall('x',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption2(value, "Filename as regex", m_fileNameIsRegex, m_message);
                }),
    };
    auto word = [this](const CZQString& w) {
        // The loop starts at position 3, so the name may stand before, between or after the
        // options. Only a second one is refused.
        if (m_patternGiven) {
            m_message.Append("Too many label names");
            return false;
        }
        if (!PU::ParseRepository(w, "LabelName", m_pattern, m_message, false)) return false;
        m_patternGiven = true;
        return true;
    };
    return EndOptionLoop(RunOptionTable(list, 3, options, word, Help()), kUsage, false);
}

// Fetches the users and looks for the -o name among them, so that a mistyped owner is reported as
// such instead of showing up as an empty listing. The name is refused only when a user list was
// returned and does not contain it.
bool CMOXCLILslabel::CheckOwner() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXUserDetailList> users;
    const CMOXResult listed = MOXGetUsers(channel, CZQString(), users);
    if (!listed.Ok()) {
        m_lastCommandStatus = listed.status;
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    if (users && !users->FetchMOXUserDetailByName(m_owner)) {
        m_message.Append("Invalid owner name specified: ");
        m_message.Append(m_owner);
        return false;
    }
    return true;
}

// Two kinds of request serve the listing: a rule search when files, versions or a repository
// restrict it, else a plain fetch by repository and branch. Name, owner, scope and hidden state
// take no part in either and are filtered afterwards in ShouldDisplayLabel.
bool CMOXCLILslabel::ProcessCommand() {
    m_workingRepository = m_repository;
    m_workingBranch = m_branch;
    // One missing value is enough to need the metadata. With both -p and -b the command also works
    // outside a working directory.
    if (m_repository.IsEmpty() || m_branch.IsEmpty()) {
        CZQString current;
        if (!zq_getcwd(current)) {
            m_message.Append(kHiddenFileError);
            return false;
        }
        CMOXClientHiddenFile metadata(current);
        if (!metadata.DoesHiddenFileExist()) {
            // Drops any text gathered so far, so that this explanation stands alone.
            m_message = CZQGrowString();
            m_message.Append(
                "Could not determine -p or -b option from current directory, please specify a mainline and "
                "branch.\n");
            return false;
        }
        CZQString branch, repository;
        metadata.GetMOXBranchAndRepository(branch, repository);
        m_workingBranch = branch;
        m_workingRepository = repository;
        if (m_branch.IsEmpty()) m_branch = m_workingBranch;
    }
    if (m_repository.IsEmpty()) m_repository = m_workingRepository;
    CZQString mainline;
    // Has to follow the line that fills m_repository. The rule search and the branch lookup want
    // the mainline, while m_repository may be a path below it.
    GetMainlineBranchFromFullRepoPath(m_repository, mainline);

    if (m_ownerGiven && !CheckOwner()) return false;

    const bool allBranches = m_branch == "+";
    CMOXRuleList rules;
    if (m_fileNameGiven) {
        auto* rule = new CMOXTextRule(0);
        rule->m_pattern = m_fileName;
        rule->m_does = 1;
        rule->m_regularExpression = m_fileNameIsRegex;
        rule->m_matchCase = 0;
        rules.AddRule(rule);
    }
    if (m_versionFilter != kNoVersion) {
        auto* rule = new CMOXIntegerRule(0);
        rule->m_comparison = static_cast<int16_t>(m_versionFilter);
        rule->m_value = static_cast<int32_t>(m_version1);
        // A second value is only set for a range, as the other comparisons need just one version.
        if (m_versionFilter == kVersionBetween) rule->m_secondValue = static_cast<int32_t>(m_version2);
        rules.AddRule(rule);
    }
    // A file or version rule alone would not be tied to the chosen branch, so a branch rule joins
    // it unless -b+ asked for all branches. "-fmain.c -bDev" thus gives two rules, "-fmain.c -b+"
    // only one. With -w the branch rule is always added.
    const bool needBranchRule = m_branchRepoFilter != kNoBranchRepo || (rules.GetCount() > 0 && !allBranches);
    if (needBranchRule) {
        uint32_t branchId = 0xFFFFFFFFu;
        // With -b+ there is no single branch to look up, so branchId keeps its initial value and
        // no request is made for it.
        if (!allBranches) {
            CZQString errorText;
            uint8_t status = 0;
            if (!GetBranchIDFromServer(m_branch, mainline, branchId, errorText, status)) return false;
        }
        auto* rule = new CMOXBranchRepoRule();
        rule->m_branchID = branchId;
        if (m_branchRepoFilter != kNoBranchRepo) {
            rule->m_repository = m_repository;
            rule->m_recursive = m_branchRepoFilter == kBranchRepoRecursive;
        } else {
            // Without -w the rule is there for the branch only, so it covers the whole mainline
            // with everything below it.
            rule->m_repository = mainline;
            rule->m_recursive = 1;
        }
        rules.AddRule(rule);
    }

    std::unique_ptr<CMOXEnhancedLabelList> labels;
    CMOXCLITransferChannel channel;
    // Must follow the building of all rules, as their number alone decides which request is sent.
    if (rules.GetCount() > 0) {
        const CMOXResult found = MOXSearchLabels(channel, mainline, rules, labels);
        if (!found.Ok()) {
            m_lastCommandStatus = found.status;
            BeginParse("lslabel");
            m_message.Append(found.TextOrDefault());
            return false;
        }
    } else {
        const CMOXResult listed =
            MOXGetLabels(channel, m_repository, allBranches ? CZQString() : m_branch, labels);
        if (!listed.Ok()) {
            const uint8_t status = listed.status;
            m_lastCommandStatus = status;
            BeginParse("lslabel");
            if (status == kCmdStatusInvalidBranch) {
                m_message.Append("Invalid branch - ");
                m_message.Append(ZQShownName(m_branch));
            } else if (status == kCmdStatusInvalidRepository) {
                m_message.Append("Invalid repository - ");
                m_message.Append(ZQShownName(m_repository));
            } else {
                m_message.Append(listed.TextOrDefault());
            }
            return false;
        }
    }
    // ProcessResult takes over the list, hence release(). Keeping it in labels as well would
    // delete it twice.
    ProcessResult(labels.release());
    return true;
}

// Owns the list from here on and accepts null, which prints nothing. The text is appended to
// m_helpOut, not written directly.
void CMOXCLILslabel::ProcessResult(CMOXEnhancedLabelList* labels) {
    if (!labels) return;
    std::unique_ptr<CMOXEnhancedLabelList> owned(labels);
    // The count is taken before the filters run, so the heading depends on what the server
    // returned, not on how many labels are shown. The detailed form names each field itself and
    // has no heading.
    if (labels->GetCount() > 0) {
        if (!m_detailed) {
            char heading[128];
            std::snprintf(heading, sizeof heading, "%-51s  %s\n", "Label Name", "Branch");
            m_helpOut.Append(heading);
            m_helpOut.Append(
                "---------------------------------------------------- --------------------------\n");
        }
        // The list counts from 1, so the loop includes GetCount().
        for (uint32_t i = 1; i <= labels->GetCount(); ++i) {
            const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i);
            if (label && ShouldDisplayLabel(label)) m_helpOut.Append(GetLabelOutputString(label));
        }
    }
    labels->EmptyListAndDeleteContents();
}

// A label is shown only if it passes every filter that was given. A filter not given lets all
// labels through, except that hidden labels need -i to appear.
bool CMOXCLILslabel::ShouldDisplayLabel(const CMOXEnhancedLabel* label) const {
    if (!label) return false;
    if (label->m_hidden && !m_showHidden) return false;
    if (m_globalFilter == kGlobalOnly && label->m_branchID != CMOXEnhancedLabel::kGlobalBranchID)
        return false;
    if (m_globalFilter == kBranchScopedOnly && label->m_branchID == CMOXEnhancedLabel::kGlobalBranchID)
        return false;
    if (m_patternGiven && !m_pattern.IsEmpty()) {
        const std::string p(m_pattern.GetSafeStringPtr(), m_pattern.GetLength());
        // Only a pattern with * or ? is matched as a wildcard. Any other has to equal the whole
        // name, so "Rel" does not list "Release" but "Rel*" does.
        if (p.find_first_of("*?") != std::string::npos) {
            CVRWildcardExp wildcard(m_pattern, false, true);
            if (!wildcard.IsMatch(label->m_name)) return false;
        } else if (label->m_name.Compare(m_pattern, true) != 0) {
            return false;
        }
    }
    if (m_ownerGiven && label->m_owner.Compare(m_owner, true) != 0) return false;
    return true;
}

CZQString CMOXCLILslabel::GetLabelOutputString(const CMOXEnhancedLabel* label) const {
    CZQString column;
    // The branch text of a global label is a phrase around the mainline's name, so the name is cut
    // out and marked. "Global for mainline Main" is shown as "Main (Global)".
    if (StartsWith(label->m_branch, kGlobalPrefix)) {
        const std::string text(label->m_branch.GetSafeStringPtr(), label->m_branch.GetLength());
        // The size test is needed because substr throws when the start lies beyond the end, as it
        // would for the bare 19-character prefix. In that case the name is left empty.
        column = ZQShownName(CZQString::fromUTF8(text.size() > 20 ? text.substr(20).c_str() : ""));
        column.Append(" (Global)");
    } else {
        column = ZQShownName(label->m_branch);
    }
    const CZQString name = ZQShownName(label->m_name), owner = ZQShownName(label->m_owner);
    std::string out;
    if (!m_detailed) {
        char line[1024];
        // The width of 51 pads short names to line up with the heading, but does not shorten long
        // ones: they push the branch to the right. snprintf cuts the line as a whole at the size
        // of the buffer.
        std::snprintf(line, sizeof line, "%-51s  %s\n", name.GetSafeStringPtr(),
                      column.GetSafeStringPtr());
        out = line;
    } else {
        CZQString created;
        label->m_created.GetShortDateTimeLocal(created, false);
        char block[2096];
        std::snprintf(
            block, sizeof block,
            "Label Name: %s\n    Description: %s\n    Branch name: %s\n          Owner: %s\n   Date "
            "created: %s\n         Hidden: %s\n",
            name.GetSafeStringPtr(), label->m_description.GetSafeStringPtr(), column.GetSafeStringPtr(),
            owner.GetSafeStringPtr(), created.GetSafeStringPtr(),
            label->m_hidden ? "Yes" : "No");
        out = block;
    }
    return CZQString::fromUTF8(out.c_str());
}
