#include "integration/dialogs/CZazoLoginDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ConfigureConnection", text); }

QRadioButton* Choice(QWidget* dialog, const char* objectName, const QString& text, const QString& name,
                     const QString& description) {
    auto* button = new QRadioButton(text, dialog);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(name);
    button->setAccessibleDescription(description);
    return button;
}

}  // namespace

CZazoLoginDlg::CZazoLoginDlg(CMOXClientDoc* doc, QWidget* parent, bool fixedServer, const CZQString& projectName)
    : CMOXConfigureConnectionDlg(doc, parent, fixedServer) {
    if (projectName.IsEmpty()) return;
    const QString project = ToQString(projectName);

    auto* captionLayout = new QVBoxLayout(m_frameCaption);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    m_labelProject = new QLabel(QStringLiteral("Logging in to the ") + project + QStringLiteral(" project"),
                                m_frameCaption);
    m_labelProject->setObjectName(QStringLiteral("m_labelProject"));
    captionLayout->addWidget(m_labelProject);

    m_checkAlwaysLogin->hide();
    m_radioAlways = Choice(this, "m_radioAlways", m_checkAlwaysLogin->text(), m_checkAlwaysLogin->accessibleName(),
                           m_checkAlwaysLogin->accessibleDescription());
    m_radioSessionOnly = Choice(this, "m_radioSessionOnly", Tr("Use l&ogin settings only for this session"),
                                Tr("use login settings only for this session radio button"),
                                Tr("Use login settings only for this session"));
    m_radioDoNotRemember = Choice(this, "m_radioDoNotRemember", Tr("&Do not remember login settings"),
                                  Tr("do not remember login settings radio button"),
                                  Tr("Do not remember login settings"));
    m_layoutPersistLogin->addWidget(m_radioAlways);
    m_layoutPersistLogin->addWidget(m_radioSessionOnly);
    m_layoutPersistLogin->addWidget(m_radioDoNotRemember);

    if (m_checkAlwaysLogin->isChecked())
        m_radioAlways->setChecked(true);
    else
        m_radioDoNotRemember->setChecked(true);

    setTabOrder(m_editPassword, m_radioAlways);
    setTabOrder(m_radioAlways, m_radioSessionOnly);
    setTabOrder(m_radioSessionOnly, m_radioDoNotRemember);

    connect(m_checkAlwaysLogin, &QCheckBox::toggled, m_radioAlways, &QRadioButton::setChecked);
    connect(m_radioAlways, &QRadioButton::toggled, m_checkAlwaysLogin, &QCheckBox::setChecked);

    setWindowTitle(windowTitle() + QStringLiteral(" - ") + project);
}

void CZazoLoginDlg::SetPersistSession(bool on) {
    if (m_radioSessionOnly) m_radioSessionOnly->setChecked(on);
}

int CZazoLoginDlg::exec() {
    const QSize smallest = minimumSize().expandedTo(minimumSizeHint());
    resize(smallest.width(), smallest.height());
    return CMOXConfigureConnectionDlg::exec();
}

void CZazoLoginDlg::accept() {
    if (!m_radioSessionOnly) {
        CMOXConfigureConnectionDlg::accept();
        return;
    }
    // The check box may have been cleared while the user name was blank;
    // the radio button shown is the user's choice.
    if (m_checkAlwaysLogin->isEnabled()) m_checkAlwaysLogin->setChecked(m_radioAlways->isChecked());
    const bool sessionOnly = m_radioSessionOnly->isChecked();
    setResult(QDialog::Rejected);
    CMOXConfigureConnectionDlg::accept();
    // Taken only when the base accepted (it refuses blank credentials).
    if (result() == QDialog::Accepted) m_sessionOnly = sessionOnly;
}
