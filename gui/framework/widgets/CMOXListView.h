// CMOXListView: a list view with the selection helpers of CMOXTreeView
// (selected rows in row order, the first of them, select one and show it).
// MOXTextEdit: a text edit that reports losing the keyboard focus.
#pragma once

#include <QListView>
#include <QTextEdit>

class CMOXListView : public QListView {
    Q_OBJECT

public:
    explicit CMOXListView(QWidget* parent = nullptr) : QListView(parent) {}

    QModelIndexList selectedIndexes() const override;
    virtual QModelIndex GetFirstSelectedModelIndex() const;
    // Only the index stays selected; clearing the old selection sends no signal.
    virtual void SelectItemAndEnsureVisible(QModelIndex& index);
    void SelectFirstRow();
};

class MOXTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit MOXTextEdit(QWidget* parent = nullptr) : QTextEdit(parent) {}
    MOXTextEdit(const QString& text, QWidget* parent) : QTextEdit(text, parent) {}

signals:
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
