/*
 * Hands one option's value to the matching CMOXCLIParseUtils parser, which writes straight into
 * the command's own variables through the reference members. The return value tells whether the
 * letter belongs to the class and ok whether its value parsed, so a bad value gives true with ok
 * false. Both methods can be const because constness does not extend through a reference.
 */
#include "cli/CMOXCLIFileOptions.h"

#include "cli/CMOXCLIParseUtils.h"

bool CMOXCLIFileOptions::Parse(char letter, const CZQString& value, bool& ok, CZQString& error) const {
    switch (letter) {
        case 'b':
            ok = CMOXCLIParseUtils::ParseBranch(value, branch, nullptr, error);
            return true;
        case 'c':
            ok = CMOXCLIParseUtils::ParseComment(value, comment, error);
            // Set even when the value did not parse, so the flag means that -c was seen; ok
            // carries the outcome.
            commentGiven = true;
            return true;
        case 'p':
            ok = CMOXCLIParseUtils::ParseRepository(value, repositoryWhat, repository, error);
            return true;
        case 'q':
            // One option drives two targets, skipResults and skipPrompts.
            ok = CMOXCLIParseUtils::ParseMultiBoolOption(value, "quiet mode", skipResults, skipPrompts, error);
            return true;
        case 'r':
            ok = CMOXCLIParseUtils::ParseBoolOption(value, "recursive", recursive, error);
            return true;
        case 'x':
            ok = CMOXCLIParseUtils::ParseString(value, "changelist", changelist, error);
            return true;
        default:
            return false;
    }
}

bool CMOXCLITrackerOptions::Parse(char letter, const CZQString& value, bool& ok, CZQString& error) const {
    switch (letter) {
        case 'a': ok = CMOXCLIParseUtils::ParseZQItemNum(value, issues, error); return true;
        case 'e': ok = CMOXCLIParseUtils::ParseExternalIssueIdList(value, externalIds, error); return true;
        case 'l': ok = CMOXCLIParseUtils::ParseString(value, "Label", label, error); return true;
        case 'm': ok = CMOXCLIParseUtils::ParseZQItemNum(value, requirements, error); return true;
        case 'n': ok = CMOXCLIParseUtils::ParseZQItemNum(value, testCases, error); return true;
        case 'o': ok = CMOXCLIParseUtils::ParseBoolOption(value, "overwrite", replaceLabel, error); return true;
        case 's': ok = CMOXCLIParseUtils::ParseString(value, "Pelcor ALM", connection, error); return true;
        default: return false;
    }
}
