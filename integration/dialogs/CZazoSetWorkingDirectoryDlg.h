// CZazoSetWorkingDirectoryDlg: the set working directory dialog of the
// integration's repository browser. It always opens with "Inherit working
// directory from parent" unchecked; a host project whose folder is fixed
// locks the working directory (shown, not editable, no inheriting, no
// browsing for another folder).
#pragma once

#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"

class CZazoSetWorkingDirectoryDlg : public CMOXSetWorkingDirectoryDlg {
    Q_OBJECT

public:
    CZazoSetWorkingDirectoryDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& repository,
                                const CZQString& workingDir, bool workingDirEditable, QWidget* parent);

    bool IsWorkingDirEditable() const { return m_workingDirEditable; }

public slots:
    int exec() override;

private:
    bool m_workingDirEditable;
};
