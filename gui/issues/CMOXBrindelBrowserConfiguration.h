// CMOXBrindelBrowserConfiguration: what the issue-tracker browser of one
// connection remembers between openings: the tracker connection it used
// last with the repository the attach dialog tied to it, the filter names
// of the three item types and their columns with their sort. The
// connection's cache manager owns it; logout forgets the connection and the
// filters but keeps the columns. Memory only, never written to a file.
#pragma once

#include "foundation/text/CZQString.h"
#include "records/CMOXZQDefectColumns.h"

class CMOXBrindelBrowser;

class CMOXBrindelBrowserConfiguration {
public:
    CMOXBrindelBrowserConfiguration() = default;
    virtual ~CMOXBrindelBrowserConfiguration() = default;
    CMOXBrindelBrowserConfiguration(const CMOXBrindelBrowserConfiguration&) = delete;
    CMOXBrindelBrowserConfiguration& operator=(const CMOXBrindelBrowserConfiguration&) = delete;

    // Whether the remembered filters and columns apply to the connection:
    // a named connection of another repository than the last one, and not
    // the last connection itself, never does. Otherwise, when the user may
    // change it, the name becomes the last connection. Exact comparisons.
    bool GetLastConnection(CZQString& connection, const CZQString& repository, const bool& mayChange) const;
    void SetLastConnection(const CZQString& connection, const CZQString& repository);

    // Nothing for a null browser.
    void RestoreLastFilters(CMOXBrindelBrowser* browser) const;
    void SaveLastFilters(CMOXBrindelBrowser* browser);
    void RestoreColumns(CMOXBrindelBrowser* browser) const;
    void SaveColumns(CMOXBrindelBrowser* browser);

    // Forgets the connection, its repository and the filter names.
    void Reset();

private:
    CZQString m_lastConnection;
    CZQString m_lastRepository;
    CMOXZQDefectColumnUserSettings m_defectColumns;
    CMOXZQDefectColumnUserSettings m_testCaseColumns;
    CMOXZQDefectColumnUserSettings m_requirementColumns;
    CZQString m_defectFilter;
    CZQString m_testCaseFilter;
    CZQString m_requirementFilter;
};
