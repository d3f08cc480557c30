// The document's annotation: the server's annotation of a file version,
// fetched under a progress dialog, shown in a new annotate results window.
#include <QApplication>
#include <QCursor>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "records/CMOXAnnotationLine.h"

bool CMOXClientDoc::LaunchAnnotateResultsWindow(QWidget* parent, const CZQString& branch, const CZQString& filePath,
                                                CMOXAnnotationParameters* parameters) {
    CMOXComms* comms = Comms();
    if (!comms) return false;
    CMOXAnnotationLineList* lines = nullptr;
    CMOXAnnotationEventDataList* events = nullptr;
    uint8_t status = 0;
    {
        CVRProgressDlg progress(parent, CZQString("Annotate"), CZQString(), true, nullptr, g_ppixmapMain, true);
        progress.show();
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        status = comms->GenerateAnnotationData(branch, filePath, parameters, lines, events, &progress);
        if (progress.wasCanceled() || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
        QApplication::restoreOverrideCursor();
    }
    std::unique_ptr<CMOXAnnotationLineList> ownedLines(lines);
    std::unique_ptr<CMOXAnnotationEventDataList> ownedEvents(events);
    if (status != 0 || !lines) {
        const CZQString error = comms->GetLastErrorMessage();
        VRMessageIfErrorBox(status == 0 ? uint8_t(255) : status, CZQString("Error creating annotation: "), parent,
                            nullptr, &error);
        return false;
    }
    auto* window = new CMOXAnnotateResultsWindow(nullptr, this);
    window->SetAnnotationData(branch, filePath, ownedLines.release(), ownedEvents.release());
    window->show();
    return true;
}
