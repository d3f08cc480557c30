#include "cli/CMOXCLIFileOptions.h"

#include "cli/CMOXCLIParseUtils.h"

bool CMOXCLIFileOptions::Parse(char letter, const CZQString& value, bool& ok, CZQString& error) const {
    switch (letter) {
        case 'b':
            ok = CMOXCLIParseUtils::ParseBranch(value, branch, nullptr, error);
            return true;
        case 'c':
            ok = CMOXCLIParseUtils::ParseComment(value, comment, error);
            commentGiven = true;
            return true;
        case 'p':
            ok = CMOXCLIParseUtils::ParseRepository(value, repositoryWhat, repository, error);
            return true;
        case 'q':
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
