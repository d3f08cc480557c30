/*
 * Turns a dialog's or window's current layout into one line of text and applies such a text again
 * later. Saving goes from the owner through its declared list of parts, where every part adds its
 * own piece behind a version number; restoring cuts the text up again, hands the pieces back by
 * count and order, and leaves size and position for the end. The free helpers at the top hold the
 * column and sort syntax shared by the three kinds of list. The declared parts are the contract
 * between both directions: their order and segment counts must match what was written, or the text
 * is not applied.
 */
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QList>
#include <QSplitter>
#include <QTreeView>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"
#include "gui/framework/widgets/VRQtListUtils.h"

// Three levels of nesting: "|" ends a segment, ";" ends an entry inside it, "," parts the two
// numbers of an entry. The parsing helpers below also use ',' and '|' as literals, so a change
// here has to be made there too, and texts already saved would no longer be read.
const char* g_pszSaveFormatSeperatorPipe = "|";
const char* g_pszSaveFormatSeperator = ";";
const char* g_pszSaveFormatWidthMarkerNew = ",";
const char* g_pszSaveFormatValueSeparator = ",";
const char* g_pszSortFormatMarker = "Sort";
const char* g_pszSaveFormat = "%d-%d";
const char* g_pszSortSaveFormat = "Sort%d-%d";
const char* g_pszSaveFormatWidthMarker = "-";
const char* g_pszSaveFormatVersionMarker = "v_";

namespace {

// "a,b" as two numbers; false without ",".
bool SplitPair(const CZQString& segment, int& first, int& second) {
    // Looser than SplitFullPair: an empty half still goes through AtoI. A segment without a comma,
    // such as the empty one written when there is no target widget, leaves first and second as the
    // caller set them.
    CZQString before, after;
    if (!segment.SplitStringAt(',', before, after)) return false;
    first = before.AtoI();
    second = after.AtoI();
    return true;
}

// "a,b" with both parts present as two numbers.
bool SplitFullPair(const CZQString& entry, int& first, int& second) {
    // Entries like "3," or ",120" are refused before either number is set, which lets the callers
    // skip them and go on with the next entry.
    CZQString before, after;
    if (!entry.SplitStringAt(',', before, after) || before.IsEmpty() || after.IsEmpty()) return false;
    first = before.AtoI();
    second = after.AtoI();
    return true;
}

// The numbers are those AppendSortEntry writes by casting Qt's enum: 0 ascending, 1 descending.
// Any other number reads as ascending.
Qt::SortOrder OrderFromNumber(int order) { return order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder; }

// A column segment split at "Sort": the column entries before it and the
// sort entries from it on (each without its "Sort").
struct ColumnSegment {
    CZQStringList columns;
    CZQStringList sorts;
    bool hasSort = false;
};

// The first "Sort" is the cut. "0,120;2,80;Sort2,1;Sort0,0;" gives the columns "0,120" and "2,80"
// and the sorts "2,1" and "0,0", with hasSort true. Without a "Sort" the whole segment is columns
// and hasSort stays false.
void ParseColumnSegment(const CZQString& segment, ColumnSegment& out) {
    unsigned int at = 0;
    CZQString columns = segment, sorts;
    out.hasSort = segment.InStr(g_pszSortFormatMarker, 0, &at, false);
    if (out.hasSort) {
        segment.GetSubStrInto(columns, 0, at, false);
        segment.GetSubStrInto(sorts, at, 0, true);
    }
    columns.Split(CZQString(g_pszSaveFormatSeperator), out.columns, false);
    CZQStringList entries;
    sorts.Split(CZQString(g_pszSaveFormatSeperator), entries, false);
    const CZQString marker(g_pszSortFormatMarker);
    // CZQStringList positions are 1-based, here and in the other loops over such lists.
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        const CZQString& entry = *entries.GetStringAt(i);
        CZQString rest = entry;
        // An entry after the cut that lacks the marker is kept whole, so its numbers can still be
        // read as a sort key.
        if (entry.BeginsWith(marker, false)) entry.GetSubStrInto(rest, marker.GetLength(), 0, true);
        out.sorts.AddStringToList(rest);
    }
}

// Shows, moves and sizes the listed columns in order (their widths left as
// they are when the layout's widths were the list's own fitting); the
// number restored.
int RestoreColumnEntries(const CZQStringList& entries, QHeaderView* header, bool widths = true) {
    // Counts the columns placed so far, which is also the visual index the next one goes to;
    // skipped entries do not advance it. With the columns 0, 1, 2 in order, "2,80;0,120;" moves
    // column 2 to the front, finds column 0 already at index 1 and returns 2, leaving column 1
    // behind them at index 2.
    int position = 0;
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        int logical = 0, width = 0;
        if (!SplitFullPair(*entries.GetStringAt(i), logical, width)) continue;
        if (logical < 0 || logical >= header->count()) continue;
        if (header->isSectionHidden(logical)) header->showSection(logical);
        const int visual = header->visualIndex(logical);
        if (visual != position) header->moveSection(visual, position);
        if (widths) header->resizeSection(logical, width);
        ++position;
    }
    return position;
}

// The first entry sets the primary key, the later ones the secondary key; a
// column outside the header sets nothing but counts.
void RestoreSortEntries(const CZQStringList& entries, CVRQCustSortHeaderView* header, bool clearSecondary) {
    // Without this, a secondary key from before would survive a saved text that names only a
    // primary one.
    if (clearSecondary) header->SetSecondarySortCol(-1);
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        int column = 0, order = 0;
        if (!SplitFullPair(*entries.GetStringAt(i), column, order)) continue;
        if (column < 0 || column >= header->count()) continue;
        // The place in the list decides, not the number of keys set so far. In a four-column
        // header, "Sort9,1;Sort2,0;" leaves the primary key alone and still makes column 2 the
        // secondary key.
        if (i == 1) {
            header->SetPrimarySortCol(column);
            header->m_primarySortOrder = OrderFromNumber(order);
        } else {
            header->SetSecondarySortCol(column);
            header->m_secondarySortOrder = OrderFromNumber(order);
        }
    }
}

// Column 2 in descending order becomes "Sort2,1;".
void AppendSortEntry(CZQString& text, int column, Qt::SortOrder order) {
    text += g_pszSortFormatMarker;
    text += column;
    text += g_pszSaveFormatValueSeparator;
    text += static_cast<int>(order);
    text += g_pszSaveFormatSeperator;
}

// Whether the segment's widths were the list's own fitting (then a
// restored layout keeps it fitted).
bool FittedWidths(const CZQString& segment) { return VRQt_MarksFittedWidths(ToQString(segment)); }

// A saved layout keeps its widths; one whose widths the list fitted itself
// keeps the list fitted, in the window size the layout gave.
void KeepOrEndTheFitting(const CZQString& segment, QTreeView* view) {
    if (FittedWidths(segment))
        VRQt_KeepTheWindowWidth(view);
    else
        VRQt_StopWideningWhenFilled(view);
}

// The visual order is carried by the sequence of the entries alone. A header showing column 2 and
// then column 0, with column 1 hidden, writes "2,80;0,120;". The header must not be null; the
// callers check that.
void AppendColumnEntries(QHeaderView* header, CZQString& text) {
    // Widths no divider was dragged for are the list's, not the user's.
    if (VRQt_KeepsColumnsFitted(qobject_cast<const QTreeView*>(header->parentWidget())))
        text += kVRQtFittedWidthsEntry;
    try {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical < 0 || header->isSectionHidden(logical)) continue;
            text += logical;
            text += g_pszSaveFormatWidthMarkerNew;
            text += header->sectionSize(logical);
            text += g_pszSaveFormatSeperator;
        }
    } catch (...) {
        // The segment ends here; the caller still closes it.
    }
}

// The primary key goes before the secondary one because RestoreSortEntries tells them apart by
// place. The closing "|" is written even when there is no header.
void AppendTwoLevelColumns(QHeaderView* header, CVRQCustSortHeaderView* sortHeader, CZQString& text) {
    if (header) AppendColumnEntries(header, text);
    if (sortHeader && sortHeader->m_primarySortCol >= 0)
        AppendSortEntry(text, sortHeader->m_primarySortCol, sortHeader->m_primarySortOrder);
    if (sortHeader && sortHeader->m_secondarySortCol >= 0)
        AppendSortEntry(text, sortHeader->m_secondarySortCol, sortHeader->m_secondarySortOrder);
    text += g_pszSaveFormatSeperatorPipe;
}

}  // namespace

// Each constructor sets one of the two owner pointers and the other keeps its null default, which
// is how the methods tell a dialog from a window. The owner is not deleted here and has to outlive
// this object.
CMOXDialogConfiguration::CMOXDialogConfiguration(CMOXDialog* dialog) : m_dialog(dialog) {}

CMOXDialogConfiguration::CMOXDialogConfiguration(CVRMDIWindow* window) : m_window(window) {}

CMOXDialogConfiguration::~CMOXDialogConfiguration() = default;

// The type is the key under which the document's configuration manager stores the text, so owners
// of the same type share one saved layout.
int32_t CMOXDialogConfiguration::OwnerType() const {
    if (m_dialog) return m_dialog->GetDialogType();
    if (m_window) return m_window->GetDialogType();
    return kMOXDialogType_None;
}

// The widget whose geometry is saved and restored. For a window this is its geometry widget, not
// the window object.
QWidget* CMOXDialogConfiguration::Target() const {
    if (m_dialog) return m_dialog;
    if (m_window) return m_window->GetGeometryWidget();
    return nullptr;
}

bool CMOXDialogConfiguration::SaveCurrentConfiguration(CMOXClientDoc* doc) {
    if (!doc) return false;
    int32_t type = OwnerType();
    // An owner without a type has no key to store under, so this returns before the layout is
    // built.
    if (type == kMOXDialogType_None) return false;
    return doc->GetDialogConfigurationManager().SetSavedConfiguration(type, BuildCurrentConfiguration());
}

bool CMOXDialogConfiguration::RestoreConfiguration(CMOXClientDoc* doc) {
    if (!doc) return false;
    return RestoreConfigurationFromRegistryString(doc->GetDialogConfigurationManager().GetSavedConfiguration(OwnerType()));
}

bool CMOXDialogConfiguration::FindConfigurationForDialog(CMOXClientDoc* doc) {
    if (!doc) return false;
    // Tests just that a text exists. It can still be of an unknown version or have the wrong
    // number of segments, and then restores nothing.
    return !doc->GetDialogConfigurationManager().GetSavedConfiguration(OwnerType()).IsEmpty();
}

void CMOXDialogConfiguration::SegmentRegistryString(const CZQString& segments, CZQStringList& out) {
    segments.Split(CZQString(g_pszSaveFormatSeperatorPipe), out, true);
}

// "1|640,480|0|" gives version 1 and the rest "640,480|0|". A text without "|" still returns true,
// with version -1 and an empty rest.
bool CMOXDialogConfiguration::SplitVersion(const CZQString& text, int& version, CZQString& rest) {
    if (text.IsEmpty()) return false;
    CZQString before;
    if (text.SplitStringAt('|', before, rest)) {
        version = before.AtoI();
    } else {
        // No segments at all: nothing can be restored.
        version = -1;
        rest = "";
    }
    return true;
}

void CMOXDialogConfiguration::AppendDialogSize(CZQString& text) {
    if (QWidget* target = Target()) {
        text += target->width();
        text += g_pszSaveFormatWidthMarkerNew;
        text += target->height();
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::AppendDialogPosition(CZQString& text) {
    if (QWidget* target = Target()) {
        // For a top-level widget Qt's x() and y() include the window frame, and move() in
        // RestoreDialogPosition takes the same kind of coordinates, so a save and restore does not
        // shift the window by the frame.
        text += target->x();
        text += g_pszSaveFormatValueSeparator;
        text += target->y();
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::RestoreDialogSize(const CZQString& segment) {
    QWidget* target = Target();
    int width = 0, height = 0;
    if (!target || !SplitPair(segment, width, height)) return;
    // A fixed width takes the path of a missing one: the current width is kept and is not marked
    // as saved.
    if (m_dialog && m_dialog->IsFixedWidth()) width = -1;
    // A saved width stands: the window is not widened for its texts.
    if (width > 0) VRQt_WindowSizeIsSaved(target);
    // With a fixed height only the width is taken from the text; if the width is fixed as well,
    // nothing is resized.
    if (m_dialog && m_dialog->IsFixedHeight()) {
        if (width > 0) m_dialog->resize(width, m_dialog->height());
        return;
    }
    // A number that is zero or negative keeps the current measure: "0,480" on a window of 640 by
    // 300 gives 640 by 480.
    int newWidth = width > 0 ? width : target->width();
    int newHeight = height > 0 ? height : target->height();
    if (width <= 0 && height <= 0) return;
    if (m_dialog) {
        m_dialog->resize(newWidth, newHeight);
    } else {
        target->resize(newWidth, newHeight);
    }
}

void CMOXDialogConfiguration::RestoreDialogPosition(const CZQString& segment) {
    QWidget* target = Target();
    int x = 0, y = 0;
    if (!target || !SplitPair(segment, x, y)) return;
    // Both coordinates must be positive; otherwise the window stays where it is.
    if (x > 0 && y > 0) target->move(x, y);
}

void CMOXDialogConfiguration::AppendQSplitterConfiguration(QSplitter* splitter, CZQString& text) {
    if (splitter) {
        for (int size : splitter->sizes()) {
            text += size;
            text += g_pszSaveFormatWidthMarkerNew;
        }
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::RestoreConfigurationToQSplitter(const CZQString& segment, QSplitter* splitter) {
    if (!splitter) return;
    CZQStringList pieces;
    segment.Split(CZQString(g_pszSaveFormatWidthMarkerNew), pieces, false);
    QList<int> sizes;
    for (uint32_t i = 1; i <= pieces.GetCount(); ++i) {
        int size = pieces.GetStringAt(i)->AtoI();
        // Zero has to pass, because that is the size QSplitter reports for a collapsed pane.
        if (size >= 0) sizes.append(size);
    }
    // QSplitter fits the sizes to its current length, so they act as proportions: 200 and 400 in a
    // splitter with 900 pixels for its panes come out near 300 and 600.
    splitter->setSizes(sizes);
}

void CMOXDialogConfiguration::AppendQTreeViewConfiguration(QTreeView* view, CZQString& text) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (header) {
        AppendColumnEntries(header, text);
        // Unlike the two-level lists, this writes a sort entry even without a key, with column -1.
        // The range check on restoring drops it, so the indicator is then left as it is.
        AppendSortEntry(text, header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1,
                        header->sortIndicatorOrder());
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::RestoreConfigurationToQTreeView(const CZQString& segment, QTreeView* view) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (!header) return;
    KeepOrEndTheFitting(segment, view);
    ColumnSegment parsed;
    ParseColumnSegment(segment, parsed);
    // The returned count is not used: columns the segment does not list stay as visible as they
    // were, behind the listed ones.
    RestoreColumnEntries(parsed.columns, header, !FittedWidths(segment));
    int section = 0, order = 0;
    if (parsed.hasSort && parsed.sorts.GetCount() > 0 && SplitFullPair(*parsed.sorts.GetStringAt(1), section, order) &&
        section >= 0 && section < header->count()) {
        header->setSortIndicator(section, OrderFromNumber(order));
    }
}

void CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(CMOXTreeView* view, CZQString& text) {
    AppendTwoLevelColumns(view ? view->header() : nullptr, view ? view->GetSortHeader() : nullptr, text);
}

void CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(const CZQString& segment, CMOXTreeView* view) {
    QHeaderView* header = view ? view->header() : nullptr;
    if (!header) return;
    KeepOrEndTheFitting(segment, view);
    // An empty segment holds no widths to apply, so the columns are sized to their contents
    // instead.
    if (segment.IsEmpty()) {
        VRQt_ResizeQTreeViewColumnsToContents(view, -1);
        return;
    }
    ColumnSegment parsed;
    ParseColumnSegment(segment, parsed);
    const int restored = RestoreColumnEntries(parsed.columns, header, !FittedWidths(segment));
    // The listed columns now fill the visual indexes below the count, so all from there on were
    // left out of the segment. When none could be restored nothing is hidden, or the list would
    // end up without columns.
    if (restored > 0) {
        for (int visual = restored; visual < header->count(); ++visual) header->hideSection(header->logicalIndex(visual));
    }
    CVRQCustSortHeaderView* sortHeader = view->GetSortHeader();
    // With sorting switched off the saved keys are not even put in the header; the tree widget
    // version sets them and leaves out just the sort.
    if (!parsed.hasSort || !sortHeader || !view->isSortingEnabled()) return;
    RestoreSortEntries(parsed.sorts, sortHeader, view->m_allowSecondarySort);
    // The keys were set in the sort header just before, so the call names no columns itself.
    view->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXDialogConfiguration::AppendCMOXTreeWidgetConfiguration(CMOXTreeWidget* tree, CZQString& text) {
    AppendTwoLevelColumns(tree ? tree->header() : nullptr, tree ? tree->GetSortHeader() : nullptr, text);
}

void CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeWidget(const CZQString& segment, CMOXTreeWidget* tree) {
    QHeaderView* header = tree ? tree->header() : nullptr;
    if (!header) return;
    KeepOrEndTheFitting(segment, tree);
    // Unlike the tree view, the tree widget keeps its column widths on an empty segment.
    if (segment.IsEmpty()) return;
    ColumnSegment parsed;
    ParseColumnSegment(segment, parsed);
    RestoreColumnEntries(parsed.columns, header, !FittedWidths(segment));
    CVRQCustSortHeaderView* sortHeader = tree->GetSortHeader();
    if (!parsed.hasSort || !sortHeader) return;
    RestoreSortEntries(parsed.sorts, sortHeader, tree->m_allowSecondarySort);
    if (tree->isSortingEnabled()) tree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// ---- parts ----

CMOXLayoutPart CMOXLayoutPart::Size() {
    CMOXLayoutPart part;
    part.kind = kSize;
    return part;
}

CMOXLayoutPart CMOXLayoutPart::SizeBeforePosition() {
    CMOXLayoutPart part = Size();
    part.sizeFirst = true;
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Position() {
    CMOXLayoutPart part;
    part.kind = kPosition;
    return part;
}

// The lambdas here and in the factories below hold the bare widget pointer, so the widget must
// live as long as the part. A null widget is accepted: it writes "0|" here and is skipped on
// restoring.
CMOXLayoutPart CMOXLayoutPart::Section(CVRQProgressiveDisclosureControl* section) {
    CMOXLayoutPart part;
    part.append = [section](CZQString& text) {
        const QWidget* box = section ? section->GetContentsBox() : nullptr;
        // isHidden() rather than isVisible(): contents inside a dialog that is not on screen are
        // not visible but not hidden either, so an expanded section is still written as "1|".
        text += box && !box->isHidden() ? "1|" : "0|";
    };
    part.restore = [section](const std::vector<const CZQString*>& segments) {
        // segments[0] exists because RestoreParts hands a part as many pointers as its segments
        // field says, here the default of one.
        if (section) section->SetExpanded(segments[0]->Compare("1") == 0);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Check(QCheckBox* box) {
    CMOXLayoutPart part;
    part.append = [box](CZQString& text) { text += box && box->isChecked() ? "1|" : "0|"; };
    part.restore = [box](const std::vector<const CZQString*>& segments) {
        // Any text other than "1" clears the box.
        if (box) box->setChecked(*segments[0] == "1");
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Splitter(QSplitter* splitter) {
    CMOXLayoutPart part;
    part.append = [splitter](CZQString& text) {
        CMOXDialogConfiguration::AppendQSplitterConfiguration(splitter, text);
    };
    part.restore = [splitter](const std::vector<const CZQString*>& segments) {
        CMOXDialogConfiguration::RestoreConfigurationToQSplitter(*segments[0], splitter);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::PlainColumns(QTreeView* view) {
    CMOXLayoutPart part;
    part.append = [view](CZQString& text) {
        CMOXDialogConfiguration::AppendQTreeViewConfiguration(view, text);
    };
    part.restore = [view](const std::vector<const CZQString*>& segments) {
        CMOXDialogConfiguration::RestoreConfigurationToQTreeView(*segments[0], view);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Columns(CMOXTreeView* view) {
    CMOXLayoutPart part;
    part.append = [view](CZQString& text) {
        CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(view, text);
    };
    part.restore = [view](const std::vector<const CZQString*>& segments) {
        CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], view);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Columns(CMOXTreeWidget* tree) {
    CMOXLayoutPart part;
    part.append = [tree](CZQString& text) {
        CMOXDialogConfiguration::AppendCMOXTreeWidgetConfiguration(tree, text);
    };
    part.restore = [tree](const std::vector<const CZQString*>& segments) {
        CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeWidget(*segments[0], tree);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Browser(CMOXDirectoryBrowser* browser) {
    CMOXLayoutPart part;
    // Must equal the number of segments AppendConfiguration writes, since RestoreParts checks the
    // total and passes the pieces on by place.
    part.segments = 5;
    part.append = [browser](CZQString& text) {
        if (browser) browser->AppendConfiguration(text);
    };
    part.restore = [browser](const std::vector<const CZQString*>& segments) {
        if (browser)
            browser->RestoreConfiguration(*segments[0], *segments[1], *segments[2], *segments[3],
                                          *segments[4]);
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Segments(int count, std::function<void(CZQString&)> append,
                                        std::function<void(const std::vector<const CZQString*>&)> restore) {
    CMOXLayoutPart part;
    part.segments = count;
    part.append = std::move(append);
    part.restore = std::move(restore);
    return part;
}

CMOXLayoutPart CMOXLayoutPart::AfterRestore(std::function<void()> action) {
    CMOXLayoutPart part;
    part.kind = kAfterRestore;
    // Takes no piece of the text, so such a part can be added to a layout without making saved
    // texts unreadable.
    part.segments = 0;
    part.restore = [action](const std::vector<const CZQString*>&) {
        if (action) action();
    };
    return part;
}

CMOXLayoutPart CMOXLayoutPart::AfterRead(std::function<void()> action) {
    CMOXLayoutPart part = AfterRestore(std::move(action));
    part.kind = kAfterRead;
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Version(int version) {
    CMOXLayoutPart part;
    part.kind = kVersion;
    part.segments = 0;
    part.version = version;
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Earlier(int version, std::vector<CMOXLayoutPart> parts) {
    CMOXLayoutPart part;
    part.kind = kEarlier;
    part.segments = 0;
    part.version = version;
    // Copies of the part share this one list instead of copying it.
    part.earlier = std::make_shared<std::vector<CMOXLayoutPart>>(std::move(parts));
    return part;
}

CMOXLayoutPart CMOXLayoutPart::Later(CMOXLayoutPart part) {
    part.later = true;
    return part;
}

CMOXDialogConfiguration_Parts::CMOXDialogConfiguration_Parts(CMOXDialog* dialog)
    : CMOXDialogConfiguration(dialog) {}

CMOXDialogConfiguration_Parts::CMOXDialogConfiguration_Parts(CVRMDIWindow* window)
    : CMOXDialogConfiguration(window) {}

// The list is built anew on every call, so it holds the widgets the owner has at that moment.
CMOXLayoutParts CMOXDialogConfiguration_Parts::Parts() {
    CMOXLayoutParts parts;
    if (GetDialog())
        GetDialog()->DeclareLayoutParts(parts);
    else if (GetWindow())
        GetWindow()->DeclareLayoutParts(parts);
    return parts;
}

namespace {

// The first Version part counts; further ones are ignored.
int WrittenVersion(const CMOXLayoutParts& parts) {
    for (const CMOXLayoutPart& part : parts)
        if (part.kind == CMOXLayoutPart::kVersion) return part.version;
    return 0;
}

}  // namespace

// A layout of Size and an expanded Section gives "0|640,480|1|". Parts marked Later are written in
// their place like the others, as the mark matters only when reading.
CZQString CMOXDialogConfiguration_Parts::BuildCurrentConfiguration() {
    CZQGrowString text;
    if (!GetDialog() && !GetWindow()) return text;
    const CMOXLayoutParts parts = Parts();
    if (parts.empty()) return text;
    text += WrittenVersion(parts);
    text += g_pszSaveFormatSeperatorPipe;
    for (const CMOXLayoutPart& part : parts) {
        if (part.kind == CMOXLayoutPart::kSize) {
            AppendDialogSize(text);
        } else if (part.kind == CMOXLayoutPart::kPosition) {
            AppendDialogPosition(text);
        } else if (part.kind == CMOXLayoutPart::kSegments && part.append) {
            CZQString own;
            part.append(own);
            text += own;
        }
    }
    return text;
}

bool CMOXDialogConfiguration_Parts::RestoreParts(const CMOXLayoutParts& parts, const CZQString& rest,
                                                 bool later) {
    // Counts the parts of both stages, because the text holds them all. Size, Section and Browser
    // want 1 + 1 + 5 = 7 segments. The check comes before any part is touched, so a text that does
    // not fit changes nothing.
    uint32_t wanted = 0;
    for (const CMOXLayoutPart& part : parts) wanted += static_cast<uint32_t>(part.segments);
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (segments.GetCount() != wanted) return false;
    // Each part's segments, 1-based positions in the list.
    std::vector<std::vector<const CZQString*>> own(parts.size());
    uint32_t at = 1;
    // Parts of the other stage get their pieces too, or the following ones would shift. In the
    // example above Browser receives segments 3 to 7. The pointers lead into the local list, so a
    // restore function must not keep them.
    for (size_t i = 0; i < parts.size(); ++i)
        for (int n = 0; n < parts[i].segments; ++n) own[i].push_back(segments.GetStringAt(at++));
    // Size and position are only noted in the loop, wherever they stand in the list, and applied
    // once the other parts have set up their contents.
    const CZQString* size = nullptr;
    const CZQString* position = nullptr;
    bool sizeFirst = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].later != later) continue;
        if (parts[i].kind == CMOXLayoutPart::kSize) {
            size = own[i][0];
            sizeFirst = parts[i].sizeFirst;
        } else if (parts[i].kind == CMOXLayoutPart::kPosition)
            position = own[i][0];
        else if (parts[i].kind == CMOXLayoutPart::kSegments && parts[i].restore)
            parts[i].restore(own[i]);
    }
    if (size && sizeFirst) RestoreDialogSize(*size);
    if (position) RestoreDialogPosition(*position);
    if (size && !sizeFirst) RestoreDialogSize(*size);
    // A second pass, so that these actions find the final size and position whatever their place
    // in the list.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].later == later && parts[i].kind == CMOXLayoutPart::kAfterRestore && parts[i].restore)
            parts[i].restore(own[i]);
    return true;
}

bool CMOXDialogConfiguration_Parts::RestoreConfigurationFromRegistryString(const CZQString& text) {
    return Restore(text, false);
}

bool CMOXDialogConfiguration_Parts::RestoreLaterConfigurationFromRegistryString(const CZQString& text) {
    return Restore(text, true);
}

bool CMOXDialogConfiguration_Parts::Restore(const CZQString& text, bool later) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    RestoreVersion(version, rest, later);
    return true;
}

void CMOXDialogConfiguration_Parts::RestoreVersion(int version, const CZQString& rest, bool later) {
    if (!GetDialog() && !GetWindow()) return;
    const CMOXLayoutParts parts = Parts();
    if (parts.empty()) return;
    // The pointer leads into the local list, which must stay alive until the end. The written
    // version is tried first; after that the first Earlier part with the same number is taken.
    const CMOXLayoutParts* read = version == WrittenVersion(parts) ? &parts : nullptr;
    for (const CMOXLayoutPart& part : parts)
        if (!read && part.kind == CMOXLayoutPart::kEarlier && part.version == version && part.earlier)
            read = part.earlier.get();
    if (!read) return;
    // The result is ignored on purpose: the AfterRead actions below run even when the segments did
    // not match. They are given an empty list, so they must not look for segments.
    RestoreParts(*read, rest, later);
    for (const CMOXLayoutPart& part : *read)
        if (part.later == later && part.kind == CMOXLayoutPart::kAfterRead && part.restore) part.restore({});
}

// Its own Parts() replaces the owner's declared list, so DeclareLayoutParts is not called for such
// a dialog. "0|640,480|" is restored, while "0|640,480|1|" has one segment too many and is not.
CMOXDialogConfiguration_SizeOnly::CMOXDialogConfiguration_SizeOnly(CMOXDialog* dialog)
    : CMOXDialogConfiguration_Parts(dialog) {}
