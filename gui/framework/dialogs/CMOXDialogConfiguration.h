// Remembered layouts: one text per dialog type, "version|segment|segment|...|"
// with every segment ended by "|". A configuration object belongs to its
// dialog (or document window), builds the text of the current layout and
// applies a saved one; it keeps no layout data itself.
//
// A dialog declares the parts of its layout in one list
// (CMOXDialog::DeclareLayoutParts: the size, sections and the like, each
// with the segments it writes); CMOXDialogConfiguration_Parts writes and
// reads the text of that list, so the layout code needs none of the
// dialog's widgets.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXDialog;
class CMOXDirectoryBrowser;
class CVRQProgressiveDisclosureControl;
class CMOXTreeView;
class CMOXTreeWidget;
class CVRMDIWindow;
class CZQStringList;
class QCheckBox;
class QSplitter;
class QTreeView;
class QWidget;

extern const char* g_pszSaveFormatSeperatorPipe;    // "|"
extern const char* g_pszSaveFormatSeperator;        // ";"
extern const char* g_pszSaveFormatWidthMarkerNew;   // ","
extern const char* g_pszSaveFormatValueSeparator;   // ","
extern const char* g_pszSortFormatMarker;           // "Sort"
extern const char* g_pszSaveFormat;                 // "%d-%d"
extern const char* g_pszSortSaveFormat;             // "Sort%d-%d"
extern const char* g_pszSaveFormatWidthMarker;      // "-"
extern const char* g_pszSaveFormatVersionMarker;    // "v_"

class CMOXDialogConfiguration {
public:
    explicit CMOXDialogConfiguration(CMOXDialog* dialog);
    explicit CMOXDialogConfiguration(CVRMDIWindow* window);
    virtual ~CMOXDialogConfiguration();
    CMOXDialogConfiguration(const CMOXDialogConfiguration&) = delete;
    CMOXDialogConfiguration& operator=(const CMOXDialogConfiguration&) = delete;

    // True when the text was read as a layout (also when its segments did
    // not match); false for an empty text.
    virtual bool RestoreConfigurationFromRegistryString(const CZQString& text) = 0;
    // The current layout, or empty when the owner is not of the class's kind.
    virtual CZQString BuildCurrentConfiguration() = 0;

    // Store and read under the owner's current type; false without a document.
    bool SaveCurrentConfiguration(CMOXClientDoc* doc);
    bool RestoreConfiguration(CMOXClientDoc* doc);
    // A saved layout (or the type's built-in one) exists.
    bool FindConfigurationForDialog(CMOXClientDoc* doc);

    // The pieces after the version: split at "|", empty pieces dropped; a
    // text without "|" gives none.
    static void SegmentRegistryString(const CZQString& segments, CZQStringList& out);

    void AppendDialogSize(CZQString& text);
    void AppendDialogPosition(CZQString& text);
    void RestoreDialogSize(const CZQString& segment);
    void RestoreDialogPosition(const CZQString& segment);

    static void AppendQSplitterConfiguration(QSplitter* splitter, CZQString& text);
    static void RestoreConfigurationToQSplitter(const CZQString& segment, QSplitter* splitter);

    // Column segments: "logical,width;" per shown column in visual order,
    // then "Sort" entries ("Sortcolumn,order;"), then "|". A plain tree view
    // writes its sort indicator (-1: none); the client's trees their primary
    // and secondary keys when set. Restoring skips entries with an empty part
    // and columns outside the header; a tree view hides the columns a
    // restored segment leaves out, a tree widget keeps them. A list still
    // fitting its columns to its values (VRQt_WidenQTreeViewColumnsWhenFilled,
    // no divider dragged) writes kVRQtFittedWidthsEntry first: restored, such
    // a segment sets the columns' order, visibility and sort and leaves their
    // widths to the fitting, which goes on; any other saved layout ends it.
    static void AppendQTreeViewConfiguration(QTreeView* view, CZQString& text);
    static void RestoreConfigurationToQTreeView(const CZQString& segment, QTreeView* view);
    static void AppendCMOXTreeViewConfiguration(CMOXTreeView* view, CZQString& text);
    static void RestoreConfigurationToCMOXTreeView(const CZQString& segment, CMOXTreeView* view);
    static void AppendCMOXTreeWidgetConfiguration(CMOXTreeWidget* tree, CZQString& text);
    static void RestoreConfigurationToCMOXTreeWidget(const CZQString& segment, CMOXTreeWidget* tree);

    CMOXDialog* GetDialog() const { return m_dialog; }
    CVRMDIWindow* GetWindow() const { return m_window; }

protected:
    // Splits "version|rest" at the first "|"; false for an empty text.
    static bool SplitVersion(const CZQString& text, int& version, CZQString& rest);

private:
    int32_t OwnerType() const;
    QWidget* Target() const;

    CMOXDialog* m_dialog = nullptr;
    CVRMDIWindow* m_window = nullptr;
};

// One part of a dialog's layout: the segments it writes (each ended by
// "|") and how it reads them back.
struct CMOXLayoutPart {
    // The dialog's client size, "W,H|".
    static CMOXLayoutPart Size();
    // The window's place, "X,Y|"; restored before the size.
    static CMOXLayoutPart Position();
    // The client size, "W,H|", restored before the place (where Size()
    // comes after it).
    static CMOXLayoutPart SizeBeforePosition();
    // An expandable section: "1|" expanded, "0|" folded.
    static CMOXLayoutPart Section(CVRQProgressiveDisclosureControl* section);
    // A check box: "1|" checked, "0|" not; checked again by "1".
    static CMOXLayoutPart Check(QCheckBox* box);
    // A splitter's sizes, "a,b,...,|".
    static CMOXLayoutPart Splitter(QSplitter* splitter);
    // The columns (and sort keys) of a list, one segment (see
    // CMOXDialogConfiguration's column segments): a plain Qt tree view with
    // its sort indicator, the client's tree view and tree widget with their
    // sort keys.
    static CMOXLayoutPart PlainColumns(QTreeView* view);
    static CMOXLayoutPart Columns(CMOXTreeView* view);
    static CMOXLayoutPart Columns(CMOXTreeWidget* tree);
    // A directory browser: its details columns, page, show all, links and
    // hidden files (five segments).
    static CMOXLayoutPart Browser(CMOXDirectoryBrowser* browser);
    // Any other segments: append writes them (each ended by "|", the last
    // one may end without it), restore reads the count given.
    static CMOXLayoutPart Segments(int count, std::function<void(CZQString&)> append,
                                   std::function<void(const std::vector<const CZQString*>&)> restore);
    // Writes nothing; runs once the rest, the size included, is restored.
    static CMOXLayoutPart AfterRestore(std::function<void()> action);
    // Writes nothing; runs after every text of the version whose parts hold
    // it (the written one, or an earlier one) was read, whether or not its
    // segments matched the parts.
    static CMOXLayoutPart AfterRead(std::function<void()> action);
    // The version the layout writes (0 without this part).
    static CMOXLayoutPart Version(int version);
    // How a text of an earlier version is read: its own list of parts (with
    // neither versions nor earlier versions of its own).
    static CMOXLayoutPart Earlier(int version, std::vector<CMOXLayoutPart> parts);
    // The part restored later than the others: only by
    // RestoreLaterConfigurationFromRegistryString (a dialog whose lists
    // take their columns and filters just before their first fetch, long
    // after the first show), never with the rest. Written as any part.
    static CMOXLayoutPart Later(CMOXLayoutPart part);

    enum Kind { kSize, kPosition, kSegments, kAfterRestore, kAfterRead, kVersion, kEarlier };
    Kind kind = kSegments;
    int segments = 1;
    int version = 0;  // kVersion, kEarlier
    bool later = false;
    bool sizeFirst = false;  // kSize
    std::function<void(CZQString&)> append;
    // The part's segments, in order.
    std::function<void(const std::vector<const CZQString*>&)> restore;
    std::shared_ptr<std::vector<CMOXLayoutPart>> earlier;  // kEarlier
};
using CMOXLayoutParts = std::vector<CMOXLayoutPart>;

// The layout of a dialog (or window) as its declared parts: the version
// ("0|" unless a Version part says otherwise) then each part's segments in
// the list's order. A text of the written version holding exactly the
// parts' segments is restored part by part, the position and size after the
// others (the position first unless SizeBeforePosition says otherwise) (the parts marked Later only by the later reading); a text of an earlier version is read by that version's parts; any
// other text restores nothing. True whenever the text held a version. An
// empty list (an owner with nothing to keep yet) writes nothing.
class CMOXDialogConfiguration_Parts : public CMOXDialogConfiguration {
public:
    explicit CMOXDialogConfiguration_Parts(CMOXDialog* dialog);
    // A window's layout, on the window's declared parts
    // (CVRMDIWindow::DeclareLayoutParts).
    explicit CMOXDialogConfiguration_Parts(CVRMDIWindow* window);

    // Restores the parts not marked Later.
    bool RestoreConfigurationFromRegistryString(const CZQString& text) override;
    // Restores the parts marked Later, and only those, from the same text
    // (the segment count is still that of every part).
    bool RestoreLaterConfigurationFromRegistryString(const CZQString& text);
    CZQString BuildCurrentConfiguration() override;

    // One version's reading of the segments after "version|": the parts of
    // that version (the written one or an earlier one), not those marked
    // Later; nothing for a version the layout does not know.
    void RestoreSavedSettings_Ver0(const CZQString& segments) { RestoreVersion(0, segments, false); }
    void RestoreSavedSettings_Ver1(const CZQString& segments) { RestoreVersion(1, segments, false); }
    void RestoreSavedSettings_Ver2(const CZQString& segments) { RestoreVersion(2, segments, false); }

protected:
    // The dialog's (or window's) own list.
    virtual CMOXLayoutParts Parts();

    // Restores the parts of the stage from the segments after the version;
    // false when the count of every part's segments does not match.
    bool RestoreParts(const CMOXLayoutParts& parts, const CZQString& rest, bool later);

private:
    bool Restore(const CZQString& text, bool later);
    void RestoreVersion(int version, const CZQString& rest, bool later);
};

// The layout of a dialog that remembers only its client size: "0|W,H|";
// version 0, the only one, restores a text holding exactly the size.
class CMOXDialogConfiguration_SizeOnly : public CMOXDialogConfiguration_Parts {
public:
    explicit CMOXDialogConfiguration_SizeOnly(CMOXDialog* dialog);

protected:
    CMOXLayoutParts Parts() override { return {CMOXLayoutPart::Size()}; }
};
