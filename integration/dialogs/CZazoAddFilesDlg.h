// CZazoAddFilesDlg: the add dialog a host shows before files are added. The
// desktop add form, preset from the host's CZazoAddOptions and adapted to
// the host; accepted, the choices are copied back into the set. It adds
// nothing itself: the host's add runs afterwards with the set.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CVRAddFilesDlg.h"

class CZazoActionOptions;
class CZazoAddOptions;

class CZazoAddFilesDlg : public CVRAddFilesDlg {
    Q_OBJECT

public:
    CZazoAddFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host, CZazoAddOptions* options,
                     const CZQString& mainline, const CZQString& branch, const CZQString& repository,
                     const CZQStringList* files);

    // False at once, nothing shown and result untouched, for a set of
    // another class; else result is the dialog's (1 accepted) and true when
    // the choices were copied out.
    static bool PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host, const CZQString& mainline,
                                 const CZQString& branch, const CZQString& repository,
                                 const CZQStringList& files, int& result, CZazoActionOptions* options);

    void InitializeCtrls() override;
    // False for a null set or one of another class.
    virtual bool CopyTo(CZazoActionOptions* options);

    int32_t GetHost() const { return m_host; }
    QCheckBox* m_checkPromptForIntegration = nullptr;

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFiles();

    int32_t m_host;
    CZazoAddOptions* m_options;
    const CZQStringList* m_files;
};
