// CVRQToolbarCustomizeDlg: the customisation palette of one toolbar. The left
// list offers the toolbar's allowed items in their order, the right list is
// the arrangement (starting from what the toolbar shows); Add, Remove, Up and
// Down edit it, Default Set puts back the default items. Separators and
// spaces may stand more than once; any other item once.
#pragma once

#include <QDialog>
#include <QStringList>

class CVRQMacToolbar;
class QListWidget;

class CVRQToolbarCustomizeDlg : public QDialog {
    Q_OBJECT

public:
    CVRQToolbarCustomizeDlg(CVRQMacToolbar* toolbar, QWidget* parent);

    QStringList GetArrangement() const;
    QListWidget* GetAllowedList() const { return m_allowed; }
    QListWidget* GetArrangementList() const { return m_arrangement; }

public slots:
    void slotAdd();
    void slotRemove();
    void slotMoveUp();
    void slotMoveDown();
    void slotDefaultSet();

private:
    QString LabelFor(const QString& identifier) const;
    void ShowArrangement(const QStringList& identifiers);

    CVRQMacToolbar* m_toolbar;
    QListWidget* m_allowed;
    QListWidget* m_arrangement;
};
