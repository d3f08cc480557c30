// CZazoUndoCheckoutDlg: the undo check-out dialog a host shows before an
// undo check-out. It fills the form from the host's
// CZazoUndoCheckoutOptions when it starts running, adapts it to the host
// and, when accepted, writes the choices back; OK undoes nothing.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"

class CZazoActionOptions;
class CZazoLocationDataList;
class CZazoUndoCheckoutOptions;

class CZazoUndoCheckoutDlg : public CMOXUndoCheckoutDlg {
    Q_OBJECT

public:
    CZazoUndoCheckoutDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoUndoCheckoutOptions* options,
                         const CZQString& branch, const CZQStringList* files, const CZQString& filesText);

    // As CZazoGetFilesDlg's: false at once for a set of another class;
    // result 1 accepted, 0 cancelled; true when the choices were copied out.
    static bool PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& branch,
                                 const CZQStringList& files, int& result, CZazoActionOptions* options,
                                 bool recursiveEnabled);
    static bool ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc, const CZazoLocationDataList& locations,
                                   bool* showOnlyOnShift, int& result, CZazoActionOptions* options);

    virtual bool CopyTo(CZazoActionOptions* options) const;
    void InitializeCtrls() override;
    int32_t GetHost() const { return m_host; }

    QCheckBox* m_checkShowOnlyOnShift = nullptr;

public slots:
    void accept() override;
    void reject() override;

private:
    void ApplyHostRules();

    int32_t m_host;
    CZazoUndoCheckoutOptions* m_options;
    CZQString m_branch;
    const CZQStringList* m_fileNames;
    CZQString m_filesText;
};
