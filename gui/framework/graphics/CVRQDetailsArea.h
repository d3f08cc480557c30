// CVRQDetailsArea: the facts of a diagram's selected node beside the
// diagram: a scroll area over a form of read-only lines, each under its
// label, and the comment box; 250 x 250 by default. A subclass adds its
// lines and rows, then calls Finish.
#pragma once

#include <QFormLayout>
#include <QScrollArea>
#include <vector>

class QLineEdit;
class QTextEdit;

class CVRQDetailsArea : public QScrollArea {
public:
    QSize sizeHint() const override { return QSize(250, 250); }

protected:
    CVRQDetailsArea(QWidget* parent, QFormLayout::FieldGrowthPolicy growth);

    // A read-only line under the label.
    QLineEdit* AddLine(const char* label);
    // The read-only plain-text comment box, "Comment: ".
    QTextEdit* AddComment();
    // The form's widget and layout, for rows of the subclass's own.
    QWidget* Inner() const { return m_inner; }
    QFormLayout* Form() const { return m_form; }
    // The form into the area, resizable and growing across.
    void Finish();
    // Every line and the comment box emptied.
    void ClearLines();

private:
    QWidget* m_inner;
    QFormLayout* m_form;
    std::vector<QLineEdit*> m_lines;
    QTextEdit* m_comment = nullptr;
};
