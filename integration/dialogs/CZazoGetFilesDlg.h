// CZazoGetFilesDlg: the get dialog a host shows before a get. It fills the
// get form from the host's CZazoGetOptions, adapts it to the host (see
// ZazoHostOptionDialog.h) and, when accepted, writes the choices back into
// the set; it gets nothing itself. For the issue tracker's file references
// it also offers the local folder the files go to.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CVRGetFilesDlg.h"

class CZazoActionOptions;
class CZazoGetOptions;
class CZazoLocationDataList;

class CZazoGetFilesDlg : public CVRGetFilesDlg {
    Q_OBJECT

public:
    CZazoGetFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoGetOptions* options,
                     const CZQString& mainline, const CZQString& branch, const CZQStringList* files,
                     const CZQString& filesText);

    // A get of files a host names: false at once, nothing shown, for an
    // option set of another class; else result is the dialog's result (1
    // accepted, 0 cancelled) and true when the choices were copied out.
    static bool PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& mainline,
                                 const CZQString& branch, const CZQStringList& files, int& result,
                                 CZazoActionOptions* options, bool recursiveEnabled);
    // A get of the issue tracker's references. showOnlyOnShift (may be null)
    // is shown and written back on accept; location receives the folder
    // only when the user changed the one shown.
    static bool ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc, const CZazoLocationDataList& locations,
                                   bool* showOnlyOnShift, CZQString& location, int& result,
                                   CZazoActionOptions* options);

    void SetLocationReadOnly();
    // False for a null set or one of another class.
    virtual bool CopyTo(CZazoActionOptions* options) const;

    int32_t GetHost() const { return m_host; }
    QCheckBox* m_checkShowOnlyOnShift = nullptr;

protected:
    void InitializeCtrls() override;

private:
    void SelectGetBasedOn();
    void ApplyHostRules();

    int32_t m_host;
    CZazoGetOptions* m_options;
    const CZQStringList* m_files;
    CZQString m_filesText;
};
