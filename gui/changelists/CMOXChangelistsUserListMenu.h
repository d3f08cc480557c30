// CMOXChangelistsUserListMenu: the menu of user names the changelists pane
// offers for its "Pending for user..." and "Committed by user..." filters:
// every user of the cached user list not marked for deletion, limited to the
// given record ids when an id array is given (the logged-in user stays when
// that array is empty). The caller runs it with exec and then reads the
// chosen name, empty when the menu was dismissed.
#pragma once

#include <QMenu>

#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CMOXClientDoc;
class QSignalMapper;

class CMOXChangelistsUserListMenu : public QMenu {
    Q_OBJECT

public:
    CMOXChangelistsUserListMenu(QWidget* parent, CMOXClientDoc* doc, const CAdvDynamicArray* userIDs);
    ~CMOXChangelistsUserListMenu() override;

    const CZQString& GetChosenUser() const { return m_chosenUser; }

private slots:
    void slotMenuItem(const QString& name);

private:
    CZQString m_chosenUser;
    QSignalMapper* m_mapper;
};
