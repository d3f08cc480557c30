// CMOXSourceFileListView: the file pane of the source view and of the file
// browser. A stack of three pages over the view controller's file list proxy:
// a details tree (one column per file attribute), a list of thumbnails that
// shares the tree's model and selection, and an error label shown in place
// of either. The view owns what the models do not: the columns shown, their
// order and widths and the text string that keeps them; the header's column
// menu; the selection and scroll position kept across a change of the
// displayed list (files recognised by archive id, never by row); context
// menus by mouse and keyboard; dragging files out; type-ahead search; and
// the thumbnails asked for as they come on screen.
//
// Layout string: for each shown column in visual order its number (a custom
// field "cf" and the field's record id), ",", its width and ";"; then
// "Sort", the primary column, ",", the order, ";" and the same for a
// secondary column. The two older forms ("-" between column and width with
// the old column numbers; custom fields "c" and their position) are
// converted when read. A string that cannot be read gives the default
// layout.
#pragma once

#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QSet>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXActions;
class CMOXCommonBranchRepoFileViewController;
class CMOXCustomFieldList;
class CMOXFileListModel;
class CMOXFileListModelItem;
class CMOXFileListObj;
class CMOXFileListSortFilterModel;
class CMOXPopupMenu;
class CVRThumbnailItemDelegate;
class QAction;
class QLabel;
class QMenu;
class QMimeData;

// Every cell of a details row reports the row's tallest cell.
class CMOXSourceFileListItemDelegate : public CMOXTreeViewItemDelegate {
    Q_OBJECT

public:
    explicit CMOXSourceFileListItemDelegate(QObject* parent) : CMOXTreeViewItemDelegate(parent) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The details page: Delete goes on to the parent widgets; type-ahead search
// matches from the "Filename" column.
class CMOXSourceFileListTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    explicit CMOXSourceFileListTreeView(QWidget* parent) : CMOXTreeView(parent, true) {}
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};

// The thumbnails page; its current index stays in column 0.
class CMOXSourceFileListThumbnailsView : public QListView {
    Q_OBJECT

public:
    explicit CMOXSourceFileListThumbnailsView(QWidget* parent) : QListView(parent) {}
    void keyboardSearch(const QString& search) override;

signals:
    void signalGainedFocus();
    void signalLostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};

// Turns a keyboard context-menu event into signalMenuKeyPressed (the event
// is consumed); an input-method query on a widget without focus activates
// its window. Every other event passes.
class CMOXSourceFileListViewEventFilter : public QObject {
    Q_OBJECT

public:
    explicit CMOXSourceFileListViewEventFilter(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void signalMenuKeyPressed(const QPoint& pos);
};

class CMOXSourceFileListView : public QStackedWidget {
    Q_OBJECT

public:
    // A thumbnail request names at most this many items.
    static constexpr int kMaxThumbnailRequest = 50;

    CMOXSourceFileListView(QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                           bool detailsOnly = false);
    ~CMOXSourceFileListView() override;

    // ---- column layout ----
    void RestoreColumnState(const CZQString& state);
    // Empty without a controller or when no column is shown.
    CZQString SaveColumnState() const;
    // The oldest form ("-" between the old column number and the width)
    // into the current one; sort entries are dropped.
    static CZQString ConvertColumnSaveFormatFromOldFormat(const CZQString& state);
    // Custom fields by position ("c" n) into "cf" and their record ids.
    CZQString ConvertSavedColumnSettingsFrom5to2008(const CZQString& state) const;
    const CZQString& GetColumnState() const { return m_columnState; }

    void BuildCustomContextMenuForHeader();
    void UpdateCustomContextMenuForHeader();
    void MapLogicalIndexesToActions();
    QMenu* GetHeaderMenu() const;
    bool IsDetailsColumnVisible(int column) const;
    bool IsDetailsColumnVisible(int column, int& visualIndex) const;

    // ---- pages ----
    void ShowThumbnailsView(bool show);
    bool IsThumbnailsShown() const { return m_thumbnailsShown; }
    void setDefaultCurrentWidget();
    void ShowErrorView(const CZQString& text);
    void ShowLastViewAndHideError();
    bool IsShowingError() const;
    CMOXSourceFileListTreeView* GetDetailsView() const { return m_detailsView; }
    CMOXSourceFileListThumbnailsView* GetThumbnailsView() const { return m_thumbnailsView; }
    CVRThumbnailItemDelegate* GetThumbnailDelegate() const { return m_thumbnailDelegate; }
    QLabel* GetErrorLabel() const { return m_errorLabel; }

    // ---- selection ----
    void SetDragAndDropEnabled(bool enabled);
    void SelectAll(bool select);
    void SelectItemAndEnsureVisible(const QModelIndex& index);
    void EnsureSelectionIsVisible();
    // The details page's current file (the model's), or null.
    CMOXFileListObj* GetCurrentFile() const;
    CZQString GetCurrentSelectedFileStatusText() const;
    void SetFileViewSelectionMode(QAbstractItemView::SelectionMode mode);
    // Only the first non-null controller is kept.
    void SetViewController(CMOXCommonBranchRepoFileViewController* controller);
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller; }
    // Set before a refresh the user asked for: a restore that finds none of
    // the saved files then selects the first row as on a click.
    void SetRefreshFlag(bool refresh) { m_refreshing = refresh; }
    // A saved selection waits for the next restore that finds a list.
    bool IsSelectionSavePending() const { return m_selectionPending; }
    // The archive id of the file that was current; false when none was.
    bool GetSavedCurrentArchiveID(uint32_t& id) const {
        id = m_savedCurrentArchiveID;
        return m_hasSavedCurrent;
    }
    const QSet<uint32_t>& GetSavedSelectedArchiveIDs() const { return m_savedSelectedArchiveIDs; }

    // ---- focus ----
    bool hasFocus() const;
    void setFocus();
    QWidget* GetCurrentFocusPtr() const;
    // On both pages.
    void installEventFilter(QObject* filter);

signals:
    void customFileViewContextMenuRequested(const QPoint& globalPos);
    void signalFileListViewDoubleClicked();
    void signalDroppedData(const QMimeData* data, const CMOXFileListObj* target);
    void signalFinishedRestoringSelections();
    void signalCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);
    void signalGainedFocus();
    void signalLostFocus();

public slots:
    void slotNeedToDownloadThumbnails(const CMOXFileListModelItem* item);
    void slotCustomColumnActionClicked(QAction* action);
    void slotSaveSelections(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy);
    void slotRestoreSelections(CMOXFileListModel* model, CMOXFileListSortFilterModel* proxy);
    void slotContextMenuFileListView(const QPoint& pos);
    void slotContextMenuFileListViewFromKeyboard(const QPoint& pos);
    void slotContextMenuHeader(const QPoint& pos);
    void emitSignalViewDoubleClicked() { emit signalFileListViewDoubleClicked(); }
    void slotSaveColumnState() { m_columnState = SaveColumnState(); }
    void slotRestoreColumnState() { RestoreColumnState(m_columnState); }
    void slotFileListResorted();

private:
    void InitializeCtrls(bool detailsOnly);
    void ConnectSaveColumnState(bool on);
    void ApplyDefaultColumnLayout();
    // The default layout's widths: 100, the icon 35, the file name 265.
    void ApplyDefaultColumnWidths();
    // The column of a layout entry's column part ("cf" id or a number); a
    // column past the last for an unknown field, -1 for an unreadable part.
    int ColumnOfEntry(const QString& part) const;
    const CMOXCustomFieldList* CustomFields() const;
    QAbstractItemView* CurrentPage() const;
    void ApplySort(int primary, Qt::SortOrder primaryOrder, int secondary, Qt::SortOrder secondaryOrder);

    bool m_thumbnailsShown = false;
    CZQString m_columnState;
    CMOXSourceFileListTreeView* m_detailsView = nullptr;
    CMOXSourceFileListThumbnailsView* m_thumbnailsView = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_pageBeforeError = nullptr;
    // The header's command table: this view owns it and its commands.
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_headerMenu = nullptr;
    QMenu* m_customFieldMenu = nullptr;
    CVRThumbnailItemDelegate* m_thumbnailDelegate = nullptr;
    bool m_selectionPending = false;
    bool m_hasSavedCurrent = false;
    uint32_t m_savedCurrentArchiveID = 0;
    QSet<uint32_t> m_savedSelectedArchiveIDs;
    int32_t m_savedVerticalScroll = 0;
    int32_t m_savedHorizontalScroll = 0;
    bool m_refreshing = false;
    CZQString m_savedRoot;
    QPointer<CMOXCommonBranchRepoFileViewController> m_controller;
};
