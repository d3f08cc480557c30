#include "gui/panes/text/CMOXSetTabWidthDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SetTabWidth", text); }

}  // namespace

CMOXSetTabWidthDlg::CMOXSetTabWidthDlg(QWidget* parent, CMOXClientDoc* doc)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_doc(doc),
      m_spinTabWidth(new QSpinBox(this)) {
    setObjectName(QStringLiteral("SetTabWidth"));
    setWindowTitle(Tr("Tab Width"));
    setModal(true);
    m_spinTabWidth->setObjectName(QStringLiteral("m_spinTabWidth"));
    m_spinTabWidth->setRange(1, 99);
    auto* form = new QFormLayout();
    form->addRow(Tr("&Tab width:"), m_spinTabWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_spinTabWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, &CMOXSetTabWidthDlg::UpdateSuffix);
    UpdateSuffix(m_spinTabWidth->value());
}

void CMOXSetTabWidthDlg::SetInitialTabWidth(int width) { m_spinTabWidth->setValue(width); }

int CMOXSetTabWidthDlg::GetTabWidth() const { return m_spinTabWidth->value(); }

void CMOXSetTabWidthDlg::UpdateSuffix(int width) {
    m_spinTabWidth->setSuffix(width == 1 ? Tr(" space") : Tr(" spaces"));
}
