// CMOXZQMultiUserComboBox: the box of a Pelcor ALM event's people field
// (users, customers, or both): "Everyone" as the root, "<not set>" in single
// selection, then the event's users and customers in the groups "Users" and
// "Customers" (a group only when it has entries). The event form fills it
// from the event's description and reads the chosen ids back.
#pragma once

#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

class CAdvDynamicArray;
class CMOXZQProEventWithDisplayInfo;

class CMOXZQMultiUserComboBox : public CVRQMultiFunctionComboBox {
    Q_OBJECT

public:
    explicit CMOXZQMultiUserComboBox(QWidget* parent);

    // Replaces the entries: the users (first and second user lists) when
    // users is set, the customers (first and second customer lists) when
    // customers is set, each without the lists' own "<not set>" entries;
    // multiple chooses multiple selection. A null record changes nothing.
    void SetUserDataFromVUDurEvent(const CMOXZQProEventWithDisplayInfo* event, bool users, bool customers,
                                   bool multiple);
    // The ids of the chosen entries, "<not set>" included when chosen.
    void GetSelectedUsers(CAdvDynamicArray* ids);
};
