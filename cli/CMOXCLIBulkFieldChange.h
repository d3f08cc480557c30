// CMOXCLIBulkFieldChange: "tmox bulkcustomfieldchange" (bcfc) sets custom
// field values on many files, or on all files of a repository, at once.
// Values that do not fit their field are reported and dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCustomFieldList;
class CMOXBulkCustomFieldValueList;

class CMOXCLIBulkFieldChange : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIBulkFieldChange();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The values of the command line that fit the definitions, in the
    // definitions' order (removed fields and unknown ids skipped, a repeated
    // id takes its first value); users are the server's user names. Each
    // rejection is one line of rejected.
    void BuildBulkValues(const CMOXCustomFieldList& definitions, const std::vector<CZQString>& users,
                         CMOXBulkCustomFieldValueList& values, std::string& rejected) const;

    const CZQStringList& GetItems() const { return m_items; }
    const std::vector<int32_t>& GetFieldIds() const { return m_fieldIds; }
    const CZQStringList& GetValues() const { return m_values; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    bool IsRecursive() const { return m_recursive; }

private:
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    CZQStringList m_items;
    std::vector<int32_t> m_fieldIds;
    CZQStringList m_values;
};
