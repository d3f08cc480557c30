// The list of the annotate results window and its Go To Line dialog.
//
// CMOXAnnotateTreeView selects by blocks (runs of lines last changed by the
// same version): a click builds the selection for the clicked cell (the
// blocks of the same user, version or event type, or the line's own block)
// and marks the line; Control+Down and Control+Up select the next and the
// previous annotated block; Up and Down only scroll. The tree view's own
// click, drag and rubber-band selection never run. A promote or rebase cell
// is a link "branch:branch version:version:" whose click asks to annotate
// the file in that branch. The header's menu shows and hides the columns
// ("Content" always shown).
//
// CMOXAnnotateGoToLineDlg asks for a line from 1 to the last one.
#pragma once

#include <QPointer>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXActions;
class CMOXAnnotateListModel;
class CMOXPopupMenu;
class CVRLineEditNumericRangeValidator;
class QAction;
class QItemSelection;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;

class CMOXAnnotateTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    explicit CMOXAnnotateTreeView(QWidget* parent);
    ~CMOXAnnotateTreeView() override;

    // Both borrowed (the controller's).
    void SetModels(CMOXAnnotateListModel* model, QSortFilterProxyModel* proxy);

    // Centres the 1-based line and marks it; the selection stays.
    bool GoToLine(uint32_t line);
    // Marks the first annotated line and scrolls it to the top.
    void MarkFirstAnnotatedBlock();
    // An invalid start: the current index.
    void SelectNextAnnotatedBlockFromIndex(const QModelIndex& start = QModelIndex());
    void SelectPreviousAnnotatedBlockFromIndex(const QModelIndex& start = QModelIndex());
    void SelectFirstAnnotatedBlock();
    // The first annotated row at or below the start once the walk has left
    // the selection; invalid when there is none.
    QModelIndex LocateNextAnnotatedBlockFromIndex(const QModelIndex& start = QModelIndex()) const;
    // Places the cell on the line's "Event Type" cell.
    void SetPromoteRebaseHyperlinkAtLineNumber(uint32_t line, CVRQHyperlinkTreeViewCell* cell);
    static CZQString BuildPromoteRebaseHyperlinkString(const CZQString& branch, const CZQString& branchVersion,
                                                       const CZQString& version);

    void DrawFocusRect(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, bool) const override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    CMOXActions* GetHeaderActions() const { return m_headerActions.get(); }
    CMOXPopupMenu* GetHeaderMenu() const { return m_headerMenu; }
    void UpdateCustomContextMenuForHeader();

signals:
    void annotateFileInRelatedBranch(const CZQString& branch, const CZQString& branchVersion,
                                     const CZQString& version);

public slots:
    void slotContextMenuHeader(const QPoint& pos);
    void slotCustomColumnActionClicked(QAction* action);

protected slots:
    void slotHyperlinkClicked(const QString& link) override;

private:
    void BuildCustomContextMenuForHeader();
    void MapLogicalIndexesToActions();
    bool HandleMouse(QEvent* event, const QPoint& viewportPos);
    bool IsAnnotatedRow(int row) const;
    bool IsRowSelected(int row) const;
    // The walk of block navigation: the target row or -1.
    int WalkToAnnotatedRow(int startRow, int step) const;
    void SelectBlockAtRow(int row);

    int m_lastClickColumn = -1;
    CMOXAnnotateListModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_headerMenu = nullptr;
};

class CMOXAnnotateGoToLineDlg : public CMOXDialog {
    Q_OBJECT

public:
    // line: read for the first text, written on OK.
    CMOXAnnotateGoToLineDlg(uint32_t lastLine, uint32_t* line, QWidget* parent, CMOXClientDoc* doc);
    ~CMOXAnnotateGoToLineDlg() override;

    QLabel* m_labelLineNumber = nullptr;
    QLineEdit* m_editLineNumber = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    uint32_t* m_line;
    CVRLineEditNumericRangeValidator* m_validator = nullptr;
};
