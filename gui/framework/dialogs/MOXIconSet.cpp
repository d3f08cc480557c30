#include "gui/framework/dialogs/MOXIconSet.h"

#include <QtGlobal>

QPixmap* g_ppixmapArrowLeft = nullptr;
QPixmap* g_ppixmapArrowRight = nullptr;
QPixmap* g_ppixmapClearFileSearch = nullptr;
QPixmap* g_ppixmapFileSearch = nullptr;
QPixmap* g_ppixmapPrimarySortAscend = nullptr;
QPixmap* g_ppixmapPrimarySortDescend = nullptr;
QPixmap* g_ppixmapSecondarySortAscSideBySide = nullptr;
QPixmap* g_ppixmapSecondarySortDesSideBySide = nullptr;
QPixmap* g_ppixmapSplitterHorizontal = nullptr;
QPixmap* g_ppixmapVRTabDataActiveTop = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveTop = nullptr;
QPixmap* g_ppixmapVRTabDataActiveLeft = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveLeft = nullptr;
QPixmap* g_ppixmapVRTabDataActiveBottom = nullptr;
QPixmap* g_ppixmapVRTabDataInactiveBottom = nullptr;
QPixmap* g_ppixmapMBExclamation = nullptr;
QPixmap* g_ppixmapMBExclamation32 = nullptr;
QPixmap* g_ppixmapUsers = nullptr;

// The resource collection lives in a static library: its registration object
// is only linked when something names it.
static void InitIconResources() { Q_INIT_RESOURCE(moxresources); }

namespace {

struct IconRow {
    QPixmap** slot;
    const char* name;
};

// The main set in loading order.
const IconRow kMainSet[] = {
    {&g_ppixmapArrowLeft, ":/arrowleft"},
    {&g_ppixmapArrowRight, ":/arrowright"},
    {&g_ppixmapClearFileSearch, ":/clearfilesearch"},
    {&g_ppixmapFileSearch, ":/filesearch"},
    {&g_ppixmapPrimarySortAscend, ":/primarysortascend"},
    {&g_ppixmapPrimarySortDescend, ":/primarysortdescend"},
    {&g_ppixmapSecondarySortAscSideBySide, ":/secondarysortascendSideBySide"},
    {&g_ppixmapSecondarySortDesSideBySide, ":/secondarysortdescendSideBySide"},
    {&g_ppixmapSplitterHorizontal, ":/splitter_horizontal"},
    {&g_ppixmapVRTabDataActiveTop, ":/data_highlight_tab"},
    {&g_ppixmapVRTabDataInactiveTop, ":/data_nonhighlight_tab"},
    {&g_ppixmapVRTabDataActiveLeft, ":/data_highlight_verttab"},
    {&g_ppixmapVRTabDataInactiveLeft, ":/data_nonhighlight_vertab"},
    {&g_ppixmapVRTabDataActiveBottom, ":/data_highlight_bottomtab"},
    {&g_ppixmapVRTabDataInactiveBottom, ":/data_nonhighlight_bottomtab"},
    {&g_ppixmapMBExclamation, ":/mbexclamation"},
    {&g_ppixmapMBExclamation32, ":/mbexclamation_32x32"},
    {&g_ppixmapUsers, ":/users"},
};

}  // namespace

bool MOXLoadSingleResource(QPixmap*& slot, const QString& name) {
    if (!slot) slot = new QPixmap;
    QPixmap loaded;
    if (!loaded.load(name)) return false;
    *slot = loaded;
    return true;
}

bool MOXLoadAllResources() {
    if (g_ppixmapUsers) return false;
    static bool registered = false;
    if (!registered) {
        InitIconResources();
        registered = true;
    }
    bool all = true;
    for (const IconRow& row : kMainSet) {
        if (!MOXLoadSingleResource(*row.slot, QString::fromLatin1(row.name))) all = false;
    }
    return all;
}

bool MOXUnloadSingleResource(QPixmap*& slot) {
    delete slot;
    slot = nullptr;
    return true;
}

bool MOXUnloadAllResources() {
    for (const IconRow& row : kMainSet) MOXUnloadSingleResource(*row.slot);
    return true;
}
