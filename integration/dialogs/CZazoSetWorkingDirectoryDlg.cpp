#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "gui/framework/dialogs/VRQtUtils.h"

CZazoSetWorkingDirectoryDlg::CZazoSetWorkingDirectoryDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                         const CZQString& repository, const CZQString& workingDir,
                                                         bool workingDirEditable, QWidget* parent)
    : CMOXSetWorkingDirectoryDlg(doc, branch, repository, workingDir, false, true, CZQString(), nullptr, parent,
                                 false),
      m_workingDirEditable(workingDirEditable) {}

int CZazoSetWorkingDirectoryDlg::exec() {
    m_checkInherit->setChecked(false);
    slotInheritFromParentClicked();
    if (!m_workingDirEditable) {
        m_checkInherit->setEnabled(false);
        SetQtWidgetReadOnly(m_editWorkingDir, palette().color(QPalette::Window), false);
        // A fixed folder cannot be replaced by browsing for another either.
        m_buttonBrowse->setEnabled(false);
    }
    return CMOXSetWorkingDirectoryDlg::exec();
}
