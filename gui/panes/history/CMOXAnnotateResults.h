// The annotation of one file version: for every line, the history event
// that last changed it. CMOXAnnotateController owns the server's two lists
// (the lines in file order and the events they name) and the flat item
// model over them (CMOXAnnotateListModel: seven columns; runs of lines last
// changed by the same version are blocks, shaded in turn, the event's
// fields shown on a block's first line); it finds text in the lines and
// writes the annotation as space-aligned text or HTML, every text from the
// server escaped in the HTML (branch, path, headers and cells) and in the
// tool tip. CMOXAnnotateResultsWindow shows it in a CMOXAnnotateTreeView
// with Find, Go To, Save As, Print and the promote and rebase links to the
// related branch; the window declares its saved layout's parts
// ("1|W,H|X,Y|columns|"; a version 0 text has no position).
#pragma once

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QPalette>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXAnnotationEventData;
class CMOXAnnotationEventDataList;
class CMOXAnnotationLine;
class CMOXAnnotationLineList;
class CMOXAnnotateTreeView;
class CMOXTreeView;
class CVRQSearchLineEdit;
class CZQFile;
class QItemSelection;
class QKeyEvent;
class QPushButton;

class CMOXAnnotateListModel;

// One line of the results; the model's root item holds every line, in file
// order, as its children (and owns them).
class CMOXAnnotateListModelItem {
public:
    // The root.
    CMOXAnnotateListModelItem();
    CMOXAnnotateListModelItem(uint32_t lineNumber, const CMOXAnnotationLine* line, bool firstOfBlock,
                              const CMOXAnnotationEventData* event, bool parity);
    virtual ~CMOXAnnotateListModelItem();
    CMOXAnnotateListModelItem(const CMOXAnnotateListModelItem&) = delete;
    CMOXAnnotateListModelItem& operator=(const CMOXAnnotateListModelItem&) = delete;

    // The tree: the root for every line, null for the root.
    CMOXAnnotateListModelItem* parent() const { return m_parent; }
    CMOXAnnotateListModelItem* child(int row) const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    // The item's row under its parent; 0 for the root.
    int row() const;
    // Takes the child; it gets this item as its parent.
    void appendChild(CMOXAnnotateListModelItem* child);
    // Puts the child at the row in place of the one there, which is deleted;
    // a row outside the children deletes the child given.
    void replaceChild(int row, CMOXAnnotateListModelItem* child);
    void removeChildAtRow(int row);
    void clearChildList();
    // True when item is this item's parent, its parent's parent, and so on.
    bool IsItemMyAncestor(const CMOXAnnotateListModelItem* item) const;
    const std::vector<CMOXAnnotateListModelItem*>& Children() const { return m_children; }
    uint32_t GetLineNumber() const { return m_lineNumber; }
    const CMOXAnnotationLine* GetLine() const { return m_line; }
    const CMOXAnnotationEventData* GetEventData() const { return m_event; }
    bool IsFirstOfBlock() const { return m_firstOfBlock; }
    bool GetParity() const { return m_parity; }
    bool HasEvent() const;
    // The line's text (its display form).
    QString Content() const;
    bool annotationLineContains(const QString& text) const;
    bool annotationLineContains(const CZQString& text) const;
    // The tool tip: built by CacheTooltipString on the first request when the
    // line has an event, then kept; empty without an event.
    const QString& ToolTip() const;
    void CacheTooltipString() const;

private:
    CMOXAnnotateListModelItem* m_parent = nullptr;
    std::vector<CMOXAnnotateListModelItem*> m_children;  // owned
    uint32_t m_lineNumber = 0;
    const CMOXAnnotationLine* m_line = nullptr;
    bool m_firstOfBlock = false;
    const CMOXAnnotationEventData* m_event = nullptr;
    bool m_parity = false;
    mutable bool m_tooltipBuilt = false;
    mutable QString m_tooltip;
};

class CMOXAnnotateListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { kUser = 0, kTimestamp, kVersion, kEventType, kChangeType, kLineNumber, kContent, kColumnCount };
    // The item's annotation line and event data (void pointers; nothing when null).
    static constexpr int kLineRole = Qt::UserRole + 1;
    static constexpr int kEventDataRole = Qt::UserRole + 2;
    // The texts the exports write.
    static constexpr int kOutputRole = Qt::UserRole + 3;

    explicit CMOXAnnotateListModel(QObject* parent = nullptr);
    ~CMOXAnnotateListModel() override;

    void SetModelStructure(std::vector<std::unique_ptr<CMOXAnnotateListModelItem>> items,
                           const std::vector<int>& blockStarts);
    void EmptyModel();
    void SetPalette(const QPalette& palette) { m_palette = palette; }
    uint32_t GetMarkedLine() const { return m_marked < 0 ? 0 : static_cast<uint32_t>(m_marked + 1); }
    void SetMarkedLine(uint32_t line);
    uint32_t FindTextInContent(const QString& text, bool forward, uint32_t startLine, bool inclusive) const;
    void FormatAnnotationAsText(const CZQString& branch, const CZQString& path, QString& out,
                                const CMOXTreeView* view) const;
    void FormatAnnotationAsHTML(const CZQString& branch, const CZQString& path, QString& out,
                                const CMOXTreeView* view) const;
    const CMOXAnnotateListModelItem* ItemAt(int row) const;
    const std::vector<int>& GetBlockStarts() const { return m_blockStarts; }
    // The selection for a click on the proxy's cell: on a line with an event,
    // "User" gives every block of that user, "Timestamp" and "Version" every
    // block of that version, "Event Type" every block of that type; any
    // other column, or a line without an event, the line's own block.
    void GetSelectionRangeForIndex(const QModelIndex& proxyIndex, QItemSelection& out) const;
    // Whole blocks (all seven columns, mapped through the proxy) appended to
    // out: every block whose first line's event has exactly this user name
    // (letter case counts), every block of this version number, every block
    // whose event has this type.
    void BuildSelectionForUser(const QAbstractProxyModel* proxy, const CZQString& user, QItemSelection& out) const;
    void BuildSelectionForVersion(const QAbstractProxyModel* proxy, uint32_t version, QItemSelection& out) const;
    void BuildSelectionForEventType(const QAbstractProxyModel* proxy, int16_t type, QItemSelection& out) const;
    // The block that holds the source index's row; rows first to last.
    void AppendSelectionBlockForIndex(const QAbstractProxyModel* proxy, const QModelIndex& sourceIndex,
                                      QItemSelection& out) const;
    void AppendSelectionBlockForRows(const QAbstractProxyModel* proxy, int first, int last, QItemSelection& out) const;
    // The text export's width of each column of the list: its header's
    // length + 2, raised to its longest cell + 2 ("Content" by its header
    // alone), in characters.
    void GetColumnWidthsForTextOutput(const std::vector<int>& columns, std::vector<int>& widths) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString OutputText(const CMOXAnnotateListModelItem& item, int column) const;
    void AppendSelectionBlockForRow(const QAbstractProxyModel* proxy, int row, QItemSelection& out) const;
    // Every block whose first line passes.
    template <class Test>
    void AppendBlocksWhere(const QAbstractProxyModel* proxy, Test test, QItemSelection& out) const;
    std::vector<int> OutputColumns(const CMOXTreeView* view) const;

    // The lines: the root's children (none before the first population).
    const std::vector<CMOXAnnotateListModelItem*>& Lines() const;
    int LineCount() const { return static_cast<int>(Lines().size()); }

    std::unique_ptr<CMOXAnnotateListModelItem> m_root;
    std::vector<int> m_blockStarts;
    QPalette m_palette;
    int m_marked = -1;
};

class CMOXAnnotateListSortFilterModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXAnnotateListSortFilterModel(QObject* parent, CMOXTreeView* view) : CMOXSortFilterProxyModel(parent, view) {}

protected:
    // By line number, whatever the column.
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
};

class CMOXAnnotateController {
public:
    CMOXAnnotateController();
    ~CMOXAnnotateController();
    CMOXAnnotateController(const CMOXAnnotateController&) = delete;
    CMOXAnnotateController& operator=(const CMOXAnnotateController&) = delete;

    void RegisterAnnotateView(CMOXTreeView* view);
    // Takes both lists; nothing for a null line list.
    void PopulateModel(const CZQString& branch, const CZQString& path, CMOXAnnotationLineList* lines,
                       CMOXAnnotationEventDataList* events);
    uint32_t GetLastLineNumber() const;
    uint32_t GetMarkedLine() const { return m_model.GetMarkedLine(); }
    bool GoToLine(uint32_t line);
    uint32_t Find(const QString& text, bool forward, uint32_t startLine, bool inclusive) const {
        return m_model.FindTextInContent(text, forward, startLine, inclusive);
    }
    // Replaces the file at path whole; false when it could not be written.
    bool SaveAnnotationAs(const CZQString& path, bool html, const CMOXTreeView* view) const;
    bool PrintAnnotation(CMOXClientDoc* doc, QWidget* parent, const CMOXTreeView* view) const;
    CMOXAnnotateListModel& GetModel() { return m_model; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetPath() const { return m_path; }
    uint32_t HighestVersion() const;
    bool HasEvents() const { return m_events != nullptr; }

private:
    CZQString m_branch;
    CZQString m_path;
    CMOXAnnotateListModel m_model;
    CMOXAnnotateListSortFilterModel* m_proxy = nullptr;
    CMOXTreeView* m_view = nullptr;
    CMOXAnnotateTreeView* m_annotateView = nullptr;
    std::unique_ptr<CMOXAnnotationLineList> m_lines;
    std::unique_ptr<CMOXAnnotationEventDataList> m_events;
};

class CMOXAnnotateResultsWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXAnnotateResultsWindow(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXAnnotateResultsWindow() override;
    // The size, the place and the list's columns, as the saved layout holds them (version 1; version 0 had no
    // place; nothing without the list).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Takes both lists.
    void SetAnnotationData(const CZQString& branch, const CZQString& path, CMOXAnnotationLineList* lines,
                           CMOXAnnotationEventDataList* events);
    CMOXAnnotateController& GetController() { return m_controller; }
    // Searches from the marked line; true when a line was found.
    bool Find(bool forward);
    // Asks for a line (CMOXAnnotateGoToLineDlg) and goes there.
    void GoToLine();

    CMOXAnnotateTreeView* m_list = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonGoTo = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    QPushButton* m_buttonFind = nullptr;

public slots:
    void slotSaveAs();
    void slotPrint();
    void slotGoTo();
    void slotFind() { Find(true); }
    void slotFindTextEdited();
    void slotFindTextChanged();
    void slotAnnotateFileInRelatedBranch(const CZQString& branch, const CZQString& branchVersion,
                                         const CZQString& version);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CMOXAnnotateController m_controller;
};
