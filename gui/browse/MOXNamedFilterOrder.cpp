/*
 * Turns the saved filter order into ids and back, and applies such a list of ids to a server's
 * filters without changing the filter list itself.
 */
#include "gui/browse/MOXNamedFilterOrder.h"

#include <QStringList>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXNamedFilter.h"

QList<uint32_t> MOXParseNamedFilterOrder(const CZQString& text) {
    QStringList entries = ToQString(text).split(QLatin1Char(';'));
    // Splitting "7;3;" gives "7", "3" and an empty tail, which is dropped here. Even empty text
    // splits into one entry, so there is always one to remove.
    entries.removeLast();
    QList<uint32_t> ids;
    for (const QString& entry : entries) {
        bool ok = false;
        const uint32_t id = entry.trimmed().toUInt(&ok, 10);
        if (ok) ids << id;
    }
    return ids;
}

CZQString MOXFormatNamedFilterOrder(const QList<uint32_t>& ids) {
    QString text;
    for (uint32_t id : ids) text += QString::number(id) + QLatin1Char(';');
    return CZQStringFromQString(text);
}

QList<CMOXNamedFilter*> MOXOrderNamedFilters(const CMOXNamedFilterList& list, const QList<uint32_t>& order) {
    QList<CMOXNamedFilter*> ordered;
    for (uint32_t id : order)
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            CMOXNamedFilter* filter = list.FetchMOXNamedFilterAt(i);
            // The contains test keeps an id that occurs twice in the order from adding its filter
            // twice.
            if (filter && filter->GetDBRecordID() == id && !ordered.contains(filter)) {
                ordered << filter;
                break;
            }
        }
    // Stops early once every filter has been placed.
    for (uint32_t i = 1; i <= list.GetCount() && uint32_t(ordered.size()) < list.GetCount(); ++i) {
        CMOXNamedFilter* filter = list.FetchMOXNamedFilterAt(i);
        if (filter && !ordered.contains(filter)) ordered << filter;
    }
    return ordered;
}
