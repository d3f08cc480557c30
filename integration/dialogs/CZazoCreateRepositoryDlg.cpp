/*
 * Holds the host's default name and working directory and puts them into the create repository
 * form whenever exec runs, then hands over to the form's own exec. The setters only store their
 * text, so they have to be called before exec; a later call reaches the fields only on the next
 * run.
 */
#include "integration/dialogs/CZazoCreateRepositoryDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"

CZazoCreateRepositoryDlg::CZazoCreateRepositoryDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                   const CZQString& parentRepository,
                                                   const CZQString& parentWorkingDir, bool workingDirEditable,
                                                   QWidget* parent)
    : CMOXCreateRepositoryDlg(doc, branch, parentRepository, parentWorkingDir, parent),
      m_workingDirEditable(workingDirEditable) {}

void CZazoCreateRepositoryDlg::SetDefaultRepositoryName(const CZQString& name) { m_defaultRepositoryName = name; }

void CZazoCreateRepositoryDlg::SetDefaultRepositoryWorkingPath(const CZQString& path) { m_defaultWorkingDir = path; }

int CZazoCreateRepositoryDlg::exec() {
    // Not inheriting first: a name typed while inheriting would overwrite
    // the working directory with the parent's.
    m_checkInheritParent->setChecked(false);
    m_editRepoName->setText(ToQString(m_defaultRepositoryName));
    m_editWorkingDir->setText(ToQString(m_defaultWorkingDir));
    // setChecked emits no clicked signal, so the slot is run by hand to bring the form in line
    // with the cleared box.
    slotInheritFromParentClicked();
    m_checkRecursive->setChecked(true);
    if (!m_workingDirEditable) {
        // The box was cleared above, so disabling it keeps it cleared.
        m_checkInheritParent->setEnabled(false);
        m_checkRecursive->setEnabled(true);
        m_checkRecursive->setChecked(true);
        SetQtWidgetReadOnly(m_editWorkingDir, palette().color(QPalette::Window), false);
        // A fixed folder cannot be replaced by browsing for another either.
        m_buttonBrowse->setEnabled(false);
    }
    return CMOXCreateRepositoryDlg::exec();
}
