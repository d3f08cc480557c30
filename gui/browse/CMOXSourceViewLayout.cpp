// The source view's saved layout: written in version 2, read in versions
// 0, 1 and 2.
#include <QStackedWidget>
#include <QTabWidget>
#include <limits>

#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

// The lambdas look up the panes when they run, not when the parts are declared, so a pane that
// does not exist at that moment is skipped. Without a main splitter the list stays empty.
void CMOXSourceView::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.clear();
    if (!m_splitterMain) return;
    const CMOXLayoutPart columns = CMOXLayoutPart::Segments(
        1,
        [this](CZQString& text) {
            if (m_pFileListView) text += m_pFileListView->SaveColumnState();
            // The separator is written even without a file list, so the segments after it keep
            // their places.
            text += "|";
        },
        [this](const std::vector<const CZQString*>& segments) {
            if (m_pFileListView) m_pFileListView->RestoreColumnState(*segments[0]);
        });
    const CMOXLayoutPart tab = CMOXLayoutPart::Segments(
        1,
        [this](CZQString& text) {
            CMOXSourceFileDetailsPane* pane = m_pFileDetailTabs;
            // A hidden pane saves its remembered index instead of the tab widget's current one,
            // and a missing pane saves 0.
            int index = pane ? pane->m_rememberedTabIndex : 0;
            if (pane && pane->GetTabWidget() && !pane->isHidden())
                index = pane->GetTabWidget()->currentIndex();
            text += CZQString(QString::number(index).toUtf8().constData());
            text += "|";
        },
        [this](const std::vector<const CZQString*>& segments) {
            CMOXSourceFileDetailsPane* pane = m_pFileDetailTabs;
            if (!pane) return;
            // Text that is not a number gives 0, the first tab. A hidden pane only remembers the
            // index.
            pane->m_rememberedTabIndex = ToQString(*segments[0]).toInt();
            if (pane->GetTabWidget() && !pane->isHidden())
                pane->GetTabWidget()->setCurrentIndex(pane->m_rememberedTabIndex);
        });
    // Versions 0 and 1 kept the branch tree, repository and file list widths
    // in one segment.
    const CMOXLayoutPart widths =
        CMOXLayoutPart::Segments(1, nullptr, [this](const std::vector<const CZQString*>& segments) {
            RestoreBranchRepoFileSplitter(*segments[0]);
        });
    // Version 0 differs from version 1 only in having no tab segment. The widths part has no
    // writer because it appears only in these earlier shapes.
    parts = {CMOXLayoutPart::Version(2),
             CMOXLayoutPart::Size(),
             CMOXLayoutPart::Position(),
             columns,
             CMOXLayoutPart::Splitter(m_splitterMain),
             CMOXLayoutPart::Splitter(m_splitterRepoFileView),
             CMOXLayoutPart::Splitter(m_splitterFilePane),
             tab,
             CMOXLayoutPart::Earlier(1, {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), columns, widths,
                                         CMOXLayoutPart::Splitter(m_splitterFilePane), tab}),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), columns, widths,
                                         CMOXLayoutPart::Splitter(m_splitterFilePane)})};
}

// Splits the three old widths over two nested splitters. "200,150,450" gives the main splitter 200
// and 600, and the repository and file splitter 150 and 450. Anything but three whole numbers
// changes nothing.
void CMOXSourceView::RestoreBranchRepoFileSplitter(const CZQString& segment) {
    const QStringList parts = ToQString(segment).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 3) return;
    long long values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return;
    }
    // The sum is taken in long long because two int widths can add up to more than an int holds;
    // such a sum is left out below.
    const long long rest = values[1] + values[2];
    QList<int> mainSizes;
    if (values[0] >= 0) mainSizes << static_cast<int>(values[0]);
    if (rest != 0 && rest <= std::numeric_limits<int>::max() && rest >= std::numeric_limits<int>::min())
        mainSizes << static_cast<int>(rest);
    if (m_splitterMain) m_splitterMain->setSizes(mainSizes);
    // The inner splitter is sized, and the flag set, only when both of its widths are positive.
    if (values[1] > 0 && values[2] > 0 && m_splitterRepoFileView) {
        m_splitterRepoFileView->setSizes({static_cast<int>(values[1]), static_cast<int>(values[2])});
        m_repoTreeSized = true;
    }
}
