// CZazoCreateRepositoryDlg: the create repository dialog of the
// integration's repository browser. It opens with the host's defaults (the
// new repository's name and working directory), not inheriting the parent's
// working directory and letting child repositories inherit the new one. A
// host project whose folder is fixed locks the working directory: it shows
// but cannot be typed over, browsed for or inherited. Accepting is the
// desktop dialog's accept.
#pragma once

#include "gui/operations/CMOXCreateRepositoryDlg.h"

class CZazoCreateRepositoryDlg : public CMOXCreateRepositoryDlg {
    Q_OBJECT

public:
    CZazoCreateRepositoryDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& parentRepository,
                             const CZQString& parentWorkingDir, bool workingDirEditable, QWidget* parent);

    // The texts exec puts into the name and working directory fields.
    virtual void SetDefaultRepositoryName(const CZQString& name);
    virtual void SetDefaultRepositoryWorkingPath(const CZQString& path);

    const CZQString& GetDefaultRepositoryName() const { return m_defaultRepositoryName; }
    const CZQString& GetDefaultRepositoryWorkingPath() const { return m_defaultWorkingDir; }
    bool IsWorkingDirEditable() const { return m_workingDirEditable; }

public slots:
    int exec() override;

private:
    CZQString m_defaultRepositoryName;
    CZQString m_defaultWorkingDir;
    bool m_workingDirEditable;
};
