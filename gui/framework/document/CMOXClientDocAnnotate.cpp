// The document's annotation: the server's annotation of a file version,
// fetched under a progress dialog, shown in a new annotate results window;
// hosted in another program, which has no main window, the results window
// runs inside a modal dialog over the host's widget.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/document/MOXHostedLibrary.h"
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
    const bool hosted = MOXIsHostedLibrary();
    if (status != kCmdStatusOK || !lines || (hosted && !events)) {
        CMOXResult result = comms->ResultOf(status);
        // Data missing without a status is the client's own failure.
        if (result.Ok()) result.status = kCmdStatusClientFailure;
        MOXShowFailure(parent, CZQString("Error creating annotation: "), result);
        return false;
    }
    QWidget* window = MOXOpeners::Ask<CMOXAnnotateResultsMaker>(*this, branch, filePath, ownedLines.release(),
                                                                ownedEvents.release());
    if (!window) return false;
    if (!hosted) {
        // A document window shows as one: fitted to the area it opens in,
        // with its saved layout.
        if (auto* results = qobject_cast<CVRMDIWindow*>(window))
            results->show();
        else
            window->show();
        return true;
    }
    // The results live as long as the dialog: closing it (its Close button or
    // the title bar's) ends the call and takes the results window with it.
    QDialog dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowIcon(window->windowIcon());
    dialog.setWindowTitle(window->windowTitle());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    auto* row = new QHBoxLayout;
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    window->show();
    SetQtCenterDialog(&dialog);
    dialog.exec();
    window->close();  // keeps its layout, as a closed desktop window does
    return true;
}
