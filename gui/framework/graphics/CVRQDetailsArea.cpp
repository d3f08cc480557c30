/*
 * Builds a scroll area over a form of read-only fields that a subclass fills. m_inner starts
 * without a parent and passes to the scroll area only in Finish, so the rows are added first and
 * Finish comes last.
 */
#include "gui/framework/graphics/CVRQDetailsArea.h"

#include <QLineEdit>
#include <QTextEdit>

CVRQDetailsArea::CVRQDetailsArea(QWidget* parent, QFormLayout::FieldGrowthPolicy growth)
    : QScrollArea(parent), m_inner(new QWidget), m_form(new QFormLayout(m_inner)) {
    m_form->setFieldGrowthPolicy(growth);
    m_form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLineEdit* CVRQDetailsArea::AddLine(const char* label) {
    auto* edit = new QLineEdit(m_inner);
    edit->setReadOnly(true);
    m_form->addRow(QString::fromLatin1(label), edit);
    m_lines.push_back(edit);
    return edit;
}

QTextEdit* CVRQDetailsArea::AddComment() {
    m_comment = new QTextEdit(m_inner);
    m_comment->setReadOnly(true);
    m_comment->setAcceptRichText(false);
    m_form->addRow(QStringLiteral("Comment: "), m_comment);
    return m_comment;
}

void CVRQDetailsArea::Finish() {
    setWidget(m_inner);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CVRQDetailsArea::ClearLines() {
    for (QLineEdit* edit : m_lines) edit->clear();
    // m_comment stays null in a subclass that never calls AddComment.
    if (m_comment) m_comment->clear();
}
