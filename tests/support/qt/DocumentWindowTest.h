// A small document window for the main window's tests: any kind, counting
// its refreshes, made by the main window's openers once registered.
#pragma once

#include <QApplication>
#include <functional>

#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace mainwintest {

class TestWindow : public CVRMDIWindow {
public:
    TestWindow(QWidget* parent, CMOXDocWindow* main, MOXDialogType kind, const QString& title = QString())
        : CVRMDIWindow(parent, main, kind) {
        setCentralWidget(new QWidget);
        resize(300, 200);
        setWindowTitle(title);
    }
    void RefreshView() override {
        ++refreshes;
        if (onRefresh) onRefresh();
    }
    int refreshes = 0;
    std::function<void()> onRefresh;
};

// Every kind the openers open is made as a TestWindow.
inline void RegisterTestWindowMakers() {
    for (MOXDialogType kind :
         {kMOXDialogType_UserListWindow, kMOXDialogType_SecurityGroupListWindow,
          kMOXDialogType_ShelfListWindow, kMOXDialogType_AnalyzeRiskWindow, kMOXDialogType_FindInFilesWindow})
        CMOXDocWindow::RegisterWindowMaker(kind, [kind](QWidget* parent, CMOXDocWindow* main) {
            return new TestWindow(parent, main, kind, QString::number(kind));
        });
}

// Deferred deletions of closed windows carried out.
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace mainwintest
