// CMOXCLIRollback: "tmox rollback" makes an earlier version's content the
// newest version of a file on the server, after the user confirms. The
// working directory is not touched.
#pragma once

#include "cli/CMOXCLIRm.h"

class CMOXCLIRollback : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIRollback();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& File() const { return m_file; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Version() const { return m_version; }

protected:
    CZQString m_file;
    CZQString m_branch;
    CZQString m_comment;
    CZQString m_repository;
    CZQString m_version;
};
