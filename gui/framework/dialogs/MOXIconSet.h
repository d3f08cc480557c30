// The client's icon set: exported global QPixmap pointers, null until
// MOXLoadAllResources fills them from the images compiled into the client
// (the resource collection "moxresources", names at its root: ":/filesearch").
// The set owns the pixmaps; users read them and never delete or reseat a
// global. An image that fails to load leaves its global pointing to an empty
// pixmap, never null.
//
// The globals present are those the widget library and the message boxes
// draw with; the others of the set join as their users are built.
#pragma once

#include <QPixmap>
#include <QString>

extern QPixmap* g_ppixmapArrowLeft;
extern QPixmap* g_ppixmapArrowRight;
extern QPixmap* g_ppixmapClearFileSearch;
extern QPixmap* g_ppixmapFileSearch;
extern QPixmap* g_ppixmapPrimarySortAscend;
extern QPixmap* g_ppixmapPrimarySortDescend;
extern QPixmap* g_ppixmapSecondarySortAscSideBySide;
extern QPixmap* g_ppixmapSecondarySortDesSideBySide;
extern QPixmap* g_ppixmapSplitterHorizontal;
extern QPixmap* g_ppixmapVRTabDataActiveTop;
extern QPixmap* g_ppixmapVRTabDataInactiveTop;
extern QPixmap* g_ppixmapVRTabDataActiveLeft;
extern QPixmap* g_ppixmapVRTabDataInactiveLeft;
extern QPixmap* g_ppixmapVRTabDataActiveBottom;
extern QPixmap* g_ppixmapVRTabDataInactiveBottom;
extern QPixmap* g_ppixmapMBExclamation;
extern QPixmap* g_ppixmapMBExclamation32;
extern QPixmap* g_ppixmapUsers;

// Loads the set in table order. False when it was already loaded
// (g_ppixmapUsers not null: nothing is done) or when any image failed; every
// image is attempted.
bool MOXLoadAllResources();
// Loads one image into the slot's pixmap, allocating it when the slot is
// null; a failed load keeps the pixmap's earlier image. True when it loaded.
bool MOXLoadSingleResource(QPixmap*& slot, const QString& name);
// Deletes every pixmap of the set and sets the globals to null; always true.
bool MOXUnloadAllResources();
// Deletes the slot's pixmap, if any, and sets it to null; always true.
bool MOXUnloadSingleResource(QPixmap*& slot);
