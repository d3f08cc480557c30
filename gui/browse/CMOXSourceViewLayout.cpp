// The source view's saved layout: written in version 2, read in versions
// 0, 1 and 2.
#include <QStackedWidget>
#include <QTabWidget>
#include <limits>

#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

// The segment counts of versions 0, 1 and 2.
constexpr int kSegmentCounts[] = {5, 6, 7};

}  // namespace

CMOXDialogConfiguration_SourceView::CMOXDialogConfiguration_SourceView(CVRMDIWindow* window)
    : CMOXDialogConfiguration(window) {}

CMOXSourceView* CMOXDialogConfiguration_SourceView::View() const { return qobject_cast<CMOXSourceView*>(GetWindow()); }

CZQString CMOXDialogConfiguration_SourceView::BuildCurrentConfiguration() {
    CMOXSourceView* view = View();
    if (!view || !view->m_splitterMain) return CZQString();
    CZQString text("2|");
    AppendDialogSize(text);
    AppendDialogPosition(text);
    if (view->m_pFileListView) text += view->m_pFileListView->SaveColumnState();
    text += "|";
    AppendQSplitterConfiguration(view->m_splitterMain, text);
    AppendQSplitterConfiguration(view->m_splitterRepoFileView, text);
    AppendQSplitterConfiguration(view->m_splitterFilePane, text);
    CMOXSourceFileDetailsPane* pane = view->m_pFileDetailTabs;
    int tab = pane ? pane->m_rememberedTabIndex : 0;
    if (pane && pane->GetTabWidget() && !pane->isHidden()) tab = pane->GetTabWidget()->currentIndex();
    text += CZQString(QString::number(tab).toUtf8().constData());
    text += "|";
    return text;
}

bool CMOXDialogConfiguration_SourceView::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = -1;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    CMOXSourceView* view = View();
    if (!view || version < 0 || version > 2) return true;
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (static_cast<int>(segments.GetCount()) != kSegmentCounts[version]) return true;
    const auto segment = [&segments](uint32_t index) { return *segments.GetStringAt(index); };
    if (view->m_pFileListView) view->m_pFileListView->RestoreColumnState(segment(3));
    uint32_t next = 4;
    if (version == 2) {
        RestoreConfigurationToQSplitter(segment(next++), view->m_splitterMain);
        RestoreConfigurationToQSplitter(segment(next++), view->m_splitterRepoFileView);
    } else {
        RestoreBranchRepoFileSplitter(segment(next++));
    }
    RestoreConfigurationToQSplitter(segment(next++), view->m_splitterFilePane);
    if (version >= 1 && view->m_pFileDetailTabs) {
        CMOXSourceFileDetailsPane* pane = view->m_pFileDetailTabs;
        pane->m_rememberedTabIndex = ToQString(segment(next)).toInt();
        if (pane->GetTabWidget() && !pane->isHidden()) pane->GetTabWidget()->setCurrentIndex(pane->m_rememberedTabIndex);
    }
    RestoreDialogPosition(segment(2));
    RestoreDialogSize(segment(1));
    return true;
}

void CMOXDialogConfiguration_SourceView::RestoreBranchRepoFileSplitter(const CZQString& segment) {
    CMOXSourceView* view = View();
    if (!view) return;
    const QStringList parts = ToQString(segment).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 3) return;
    long long values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return;
    }
    const long long rest = values[1] + values[2];
    QList<int> mainSizes;
    if (values[0] >= 0) mainSizes << static_cast<int>(values[0]);
    if (rest != 0 && rest <= std::numeric_limits<int>::max() && rest >= std::numeric_limits<int>::min())
        mainSizes << static_cast<int>(rest);
    if (view->m_splitterMain) view->m_splitterMain->setSizes(mainSizes);
    if (values[1] > 0 && values[2] > 0 && view->m_splitterRepoFileView)
        view->m_splitterRepoFileView->setSizes({static_cast<int>(values[1]), static_cast<int>(values[2])});
}
