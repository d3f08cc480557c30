/*
 * Copies the browser's filter and column settings in and out of members through the browser state
 * object, and tracks the last connection with its repository. The connection pair is only replaced
 * by the setter or cleared by the reset. The lookup reads it without storing what the caller
 * passed.
 */
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"

bool CMOXBrindelBrowserConfiguration::GetLastConnection(CZQString& connection, const CZQString& repository,
                                                        const bool& mayChange) const {
    // With A of repository R1 remembered, B of R2 returns false and stays B. An empty name skips
    // this test.
    if (!connection.IsEmpty() && !(repository == m_lastRepository) && !(connection == m_lastConnection)) return false;
    if (mayChange) connection = m_lastConnection;
    // For B of R1 this is true if mayChange turned B into A, otherwise false.
    return connection == m_lastConnection;
}

void CMOXBrindelBrowserConfiguration::SetLastConnection(const CZQString& connection, const CZQString& repository) {
    m_lastConnection = connection;
    m_lastRepository = repository;
}

void CMOXBrindelBrowserConfiguration::RestoreLastFilters(CMOXBrindelBrowserState* browser) const {
    if (browser) browser->SetDefaultFilters(m_defectFilter, m_testCaseFilter, m_requirementFilter);
}

void CMOXBrindelBrowserConfiguration::SaveLastFilters(CMOXBrindelBrowserState* browser) {
    if (browser) browser->GetCurrentFilters(m_defectFilter, m_testCaseFilter, m_requirementFilter);
}

void CMOXBrindelBrowserConfiguration::RestoreColumns(CMOXBrindelBrowserState* browser) const {
    if (browser) browser->SetDefaultColumns(m_defectColumns, m_testCaseColumns, m_requirementColumns);
}

void CMOXBrindelBrowserConfiguration::SaveColumns(CMOXBrindelBrowserState* browser) {
    if (browser) browser->GetDefaultColumnsWithCurrentSort(m_defectColumns, m_testCaseColumns, m_requirementColumns);
}

void CMOXBrindelBrowserConfiguration::Reset() {
    m_lastConnection = CZQString();
    m_lastRepository = CZQString();
    m_defectFilter = CZQString();
    m_testCaseFilter = CZQString();
    m_requirementFilter = CZQString();
}
