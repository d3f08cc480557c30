// CVRQMultiFunctionComboBox: the dialogs' combo box. Entries are pairs of a
// 32-bit data id and a text (optionally an icon) in its own item tree.
//
// Three control modes: a plain list with single or multiple selection
// through the selection model, a flat list of check boxes, and a grouped
// tree under one root row (check boxes with multiple selection). Data id 0
// is the "<not set>" entry; 0x80000002 marks group and separator rows, which
// are never selectable in the list presentations.
//
// The box shows the selected texts joined by ", ", or by "; " when one of
// them holds a comma. Every selection change emits selectionChanged() and
// then selectionChanged(id) unless the caller passes silent. Positions are
// 1-based top-level rows; data ids are searched depth-first.
//
// The popup (CVRQComboBoxDropdown) filters its rows while the user types:
// the typed text is an expression, matched ignoring case. A popup left
// without a choice (Escape, a click outside, its focus or window gone) goes
// back to the selection held when it opened. Only a
// read-only box has no line edit; a box with multiple selection is always
// read-only.
//
// The size hint is as wide as the longest entry; a box with multiple
// selection over a short fixed list (a filter's choices) can ask to be as
// wide as the text shown with every entry selected.
#pragma once

#include <QIcon>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <cstdint>

class CAdvDynamicArray;
class CVRQCompleter;
class CVRQComboBoxDropdown;
class CVRQComboBoxDropdownDelegate;
class CVRQComboBoxFilterProxyModel;
class CVRQComboBoxItemModel;
class CZQDropdownData;
class CZQString;
class CZQStringList;
class CZQStringSortedList;
class LList;
class QLineEdit;
class QValidator;

class CVRQMultiFunctionComboBox : public QWidget {
    Q_OBJECT

public:
    enum ControlMode { mode_Normal = 0, mode_Checkbox = 1, mode_Grouped = 2 };
    Q_ENUM(ControlMode)
    // Nothing remembered for a dismissed popup.
    enum : uint32_t { kNothingRemembered = 0xFFFFFFFCu };

    Q_PROPERTY(ControlMode controlMode READ controlMode WRITE setControlMode)
    Q_PROPERTY(bool multiSelect READ multiSelect WRITE setMultiSelect)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool typeAhead READ typeAhead WRITE setTypeAhead)
    Q_PROPERTY(bool filteredTypeAhead READ filteredTypeAhead WRITE setFilteredTypeAhead)
    Q_PROPERTY(int sizeLimit READ sizeLimit WRITE setSizeLimit)
    Q_PROPERTY(int maxPreferredWidth READ maxPreferredWidth WRITE setMaxPreferredWidth)
    Q_PROPERTY(QObject* TreeView READ treeViewObject)
    Q_PROPERTY(QObject* LineEdit READ lineEditObject)
    Q_PROPERTY(QRect EditBoxRect READ qawEditBoxRect)
    Q_PROPERTY(QRect ButtonRect READ qawButtonRect)
    Q_PROPERTY(QString DisplayText READ displayText)

    CVRQMultiFunctionComboBox(QWidget* parent, const char* name, int maxPreferredWidth);
    ~CVRQMultiFunctionComboBox() override;

    // ---- configuration ----
    ControlMode controlMode() const { return m_controlMode; }
    bool multiSelect() const { return m_multiSelect; }
    bool readOnly() const { return m_readOnly; }
    bool sorted() const { return m_sorted; }
    bool typeAhead() const { return m_typeAhead; }
    bool filteredTypeAhead() const { return m_filteredTypeAhead; }
    int sizeLimit() const { return m_sizeLimit; }
    int maxPreferredWidth() const { return m_maxPreferredWidth; }
    void setControlMode(ControlMode mode);
    void setMultiSelect(bool on);
    void setReadOnly(bool on);
    void setSorted(bool on);
    void setTypeAhead(bool on);
    void setFilteredTypeAhead(bool on) { m_filteredTypeAhead = on; }
    void setSizeLimit(int rows) { m_sizeLimit = rows; }
    void setMaxPreferredWidth(int width) { m_maxPreferredWidth = width; }
    // With multiple selection, the size hint covers the text shown when
    // every entry is selected (still within the preferred width), and a
    // layout never makes the box narrower.
    void setWidthForEveryEntrySelected(bool on);
    bool widthForEveryEntrySelected() const { return m_widthForEveryEntrySelected; }
    void init(ControlMode mode, bool multiSelect, bool readOnly);
    void setValidator(const QValidator* validator);
    void setMaxLength(int length);
    void SetLineEditText(const QString& text);
    void setBaseAccessibleName(const QString& name);
    void updateAccessibleName();

    CVRQComboBoxItemModel* itemModel() const { return m_model; }
    CVRQComboBoxFilterProxyModel* proxyModel() const { return m_proxy; }
    CVRQComboBoxDropdown* dropdown() const { return m_dropdown; }
    QLineEdit* lineEdit() const { return m_lineEdit; }
    CVRQCompleter* completer() const { return m_completer; }
    const QString& typeAheadText() const { return m_typeAheadText; }
    const QString& displayText() const { return m_displayText; }
    uint32_t rememberedSelection() const { return m_rememberedSelection; }

    // ---- adding entries ----
    int AddEntry(unsigned dataId, const CZQString& text, int position, const QIcon& icon);
    int AddString(const CZQString& text, const QIcon& icon = QIcon());
    void AddStringList(CZQStringList& list);
    void AddStringSortedList(CZQStringSortedList& list);
    void AddDropdownData(const CZQDropdownData& data, bool silent);
    void AddDropdownDataGroup(const CZQDropdownData& data, const QString& groupText, const QIcon& icon);
    void AddDropdownDataToRoot(unsigned dataId, const QString& text, const QIcon& icon);
    void AddRootItem(const QString& text, const QIcon& expandedIcon, const QIcon& collapsedIcon);
    void AddNotSetItem(const QIcon& icon = QIcon());
    void AddItemAndSel(const CZQString& text, unsigned dataId, bool silent);
    void setText(const QString& text, bool atEnd, bool silent);
    void InsertSeparator(int position);

    // ---- changing and removing ----
    void ChangeEntryText(int position, const CZQString& text);
    void setItemText(int position, const QString& text);
    void setIcon(int position, const QIcon& icon);
    void SetItemDisabled(unsigned dataId, bool disabled);
    void SetItemsDisabled(const LList& dataIds);
    void SetItemVisible(unsigned dataId, bool visible);
    int RemoveEntry(unsigned dataId);
    void Clear();

    // ---- selecting ----
    bool SetSelByData(unsigned dataId, bool silent);
    bool SetSelByIndex(int position, bool silent);
    bool SetSelByText(const CZQString& text, bool silent, Qt::CaseSensitivity cs);
    bool DeselectByIndex(int position, bool updateText, bool silent);
    bool DeselectByData(unsigned dataId, bool updateText, bool silent);
    virtual void SetSelItemsFromList(const LList& dataIds, bool silent);
    void AddSelItemsFromList(const LList& dataIds, bool select, bool silent);
    void SetNoSelection(bool silent);

    // ---- queries ----
    QModelIndex selectedIndex() const;
    bool isItemSelected(const QModelIndex& index) const;
    bool AllItemsAreSelected() const;
    void GetArrayOfSelectedItems(CAdvDynamicArray& array, bool includeNotSet);
    CAdvDynamicArray* GetArrayOfSelectedItems(bool includeNotSet);
    unsigned GetSelItemData(unsigned defaultData) const;
    int GetSelItemIndex() const;
    QString GetSelItemText() const;
    QString text() const;
    unsigned GetItemData(int position) const;
    QString GetItemText(int position) const;
    int GetItemCount() const { return m_entryCount; }
    int GetIndexByData(unsigned dataId) const;
    QString GetDisplayText() const { return selectedItemText(); }
    bool isItemExpanded() const { return m_popupShown; }
    void UpdateMainActionsEnabling(bool) const {}

    // ---- display ----
    QString selectedItemText() const;
    virtual void updateCtrlText();
    void setDisplayText(const QString& text);
    QStyleOptionComboBox getStyleOption() const;
    QRect qawEditBoxRect() const;
    QRect qawButtonRect() const;
    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // ---- popup, keys and type-ahead ----
    void toggleDropdown(bool show, bool syncCurrent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool keyPressEventFilter(QKeyEvent* event);
    bool dropdownEventFilter(QEvent* event);
    bool handleTypeAhead(int key, const QString& text);
    QModelIndex findNextItemMatchingStr(const QString& text, QModelIndex start, const QModelIndex& stop) const;
    QModelIndex findChildItemMatchingStr(const QString& text, const QModelIndex& parent, const QModelIndex& stop) const;
    // Selects, deselects or toggles one row (proxy or item-model index).
    bool setItemSelected(const QModelIndex& index, QItemSelectionModel::SelectionFlag flag, bool updateText,
                         bool silent);

signals:
    void selectionChanged();
    void selectionChanged(unsigned int dataId);

protected slots:
    void itemExpanded(const QModelIndex& index);
    void itemCollapsed(const QModelIndex& index);
    void OnEditTextChanged() {}
    void OnEditSelectionChanged() {}
    void InsertCompletion(const QString& inCompletion);
    void slotRestorePreviousSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QObject* treeViewObject() const;
    QObject* lineEditObject() const;
    void removeLineEdit();
    void createLineEdit();
    void applySelectionMode();
    void entriesChanged();
    // The proxy filter from the typed text: an expression, ignoring case.
    void setFilterFromText(const QString& text);
    void addDataToControl(const CZQDropdownData& data, const QModelIndex& parent, const QIcon& icon, bool silent);
    QModelIndex rootRow() const;
    QModelIndex sourceOf(const QModelIndex& index) const;
    QModelIndex proxyOf(const QModelIndex& index) const;
    QModelIndex topLevelSource(int position) const;
    bool noSelectionMode() const;
    bool selectionModelHasSelection() const;
    // The rows that make up the selection, in row order; without multiple
    // selection only the first. Grouped mode: a group's selected entries
    // stand for it (a group is a row with the group id for the display
    // text, a row with children for the selected ids).
    QList<QModelIndex> selectedRows(bool groupsById) const;
    void setTooltipFor(const QRect& field);
    void commitLineEditText();
    void dismissDropdown();
    bool typeAhead(int key, const QString& text);
    bool moveCurrent(bool up);
    void emitChanged(unsigned dataId);
    // The text shown with every top-level entry selected (separators left out).
    QString everyEntrySelectedText() const;

    int m_entryCount = 0;
    CVRQComboBoxItemModel* m_model = nullptr;
    CVRQComboBoxDropdown* m_dropdown = nullptr;
    CVRQComboBoxDropdownDelegate* m_delegate = nullptr;
    CVRQComboBoxFilterProxyModel* m_proxy = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    ControlMode m_controlMode = mode_Normal;
    bool m_multiSelect = false;
    bool m_readOnly = true;
    bool m_sorted = false;
    bool m_typeAhead = true;
    bool m_filteredTypeAhead = true;
    int m_sizeLimit = 25;
    bool m_arrowPressed = false;
    QString m_displayText;
    QString m_typeAheadText;
    mutable int m_cachedHintWidth = -1;
    mutable int m_cachedHintHeight = -1;
    int m_maxPreferredWidth;
    bool m_widthForEveryEntrySelected = false;
    QIcon m_expandedIcon;
    QIcon m_collapsedIcon;
    QString m_baseAccessibleName;
    bool m_baseAccessibleNameSet = false;
    CVRQCompleter* m_completer = nullptr;
    bool m_popupShown = false;
    uint32_t m_rememberedSelection = kNothingRemembered;
};
