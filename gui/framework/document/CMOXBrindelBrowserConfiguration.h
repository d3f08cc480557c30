// CMOXBrindelBrowserConfiguration: what the issue-tracker browser of one
// connection remembers between openings: the tracker connection it used
// last with the repository the attach dialog tied to it, the filter names
// of the three item types and their columns with their sort. The
// connection's cache manager owns it; logout forgets the connection and the
// filters but keeps the columns. Memory only, never written to a file.
// The browser (gui/issues/CMOXBrindelBrowser) shows and hands back the
// filters and columns through CMOXBrindelBrowserState.
#pragma once

#include "foundation/text/CZQString.h"
#include "records/CMOXZQDefectColumns.h"

// What a tracker item browser shows that its configuration remembers: the
// filter names and the columns of the defect, test case and requirement
// lists.
class CMOXBrindelBrowserState {
public:
    virtual void SetDefaultFilters(const CZQString& defect, const CZQString& testCase,
                                   const CZQString& requirement) = 0;
    virtual void GetCurrentFilters(CZQString& defect, CZQString& testCase, CZQString& requirement) const = 0;
    virtual void SetDefaultColumns(const CMOXZQDefectColumnUserSettings& defect,
                                   const CMOXZQDefectColumnUserSettings& testCase,
                                   const CMOXZQDefectColumnUserSettings& requirement) = 0;
    // Types without remembered columns leave their out value unchanged.
    virtual void GetDefaultColumnsWithCurrentSort(CMOXZQDefectColumnUserSettings& defect,
                                                  CMOXZQDefectColumnUserSettings& testCase,
                                                  CMOXZQDefectColumnUserSettings& requirement) const = 0;

protected:
    ~CMOXBrindelBrowserState() = default;
};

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
    void RestoreLastFilters(CMOXBrindelBrowserState* browser) const;
    void SaveLastFilters(CMOXBrindelBrowserState* browser);
    void RestoreColumns(CMOXBrindelBrowserState* browser) const;
    void SaveColumns(CMOXBrindelBrowserState* browser);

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
