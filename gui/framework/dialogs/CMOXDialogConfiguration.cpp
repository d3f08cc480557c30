#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

#include <QList>
#include <QSplitter>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CVRMDIWindow.h"

const char* g_pszSaveFormatSeperatorPipe = "|";
const char* g_pszSaveFormatSeperator = ";";
const char* g_pszSaveFormatWidthMarkerNew = ",";
const char* g_pszSaveFormatValueSeparator = ",";
const char* g_pszSortFormatMarker = "Sort";
const char* g_pszSaveFormat = "%d-%d";
const char* g_pszSortSaveFormat = "Sort%d-%d";
const char* g_pszSaveFormatWidthMarker = "-";
const char* g_pszSaveFormatVersionMarker = "v_";

namespace {

// "a,b" as two numbers; false without ",".
bool SplitPair(const CZQString& segment, int& first, int& second) {
    CZQString before, after;
    if (!segment.SplitStringAt(',', before, after)) return false;
    first = before.AtoI();
    second = after.AtoI();
    return true;
}

}  // namespace

CMOXDialogConfiguration::CMOXDialogConfiguration(CMOXDialog* dialog) : m_dialog(dialog) {}

CMOXDialogConfiguration::CMOXDialogConfiguration(CVRMDIWindow* window) : m_window(window) {}

CMOXDialogConfiguration::~CMOXDialogConfiguration() = default;

int32_t CMOXDialogConfiguration::OwnerType() const {
    if (m_dialog) return m_dialog->GetDialogType();
    if (m_window) return m_window->GetDialogType();
    return kMOXDialogType_None;
}

QWidget* CMOXDialogConfiguration::Target() const {
    if (m_dialog) return m_dialog;
    if (m_window) return m_window->GetGeometryWidget();
    return nullptr;
}

bool CMOXDialogConfiguration::SaveCurrentConfiguration(CMOXClientDoc* doc) {
    if (!doc) return false;
    int32_t type = OwnerType();
    if (type == kMOXDialogType_None) return false;
    return doc->GetDialogConfigurationManager().SetSavedConfiguration(type, BuildCurrentConfiguration());
}

bool CMOXDialogConfiguration::RestoreConfiguration(CMOXClientDoc* doc) {
    if (!doc) return false;
    return RestoreConfigurationFromRegistryString(doc->GetDialogConfigurationManager().GetSavedConfiguration(OwnerType()));
}

bool CMOXDialogConfiguration::FindConfigurationForDialog(CMOXClientDoc* doc) {
    if (!doc) return false;
    return !doc->GetDialogConfigurationManager().GetSavedConfiguration(OwnerType()).IsEmpty();
}

void CMOXDialogConfiguration::SegmentRegistryString(const CZQString& segments, CZQStringList& out) {
    segments.Split(CZQString(g_pszSaveFormatSeperatorPipe), out, true);
}

bool CMOXDialogConfiguration::SplitVersion(const CZQString& text, int& version, CZQString& rest) {
    if (text.IsEmpty()) return false;
    CZQString before;
    if (text.SplitStringAt('|', before, rest)) {
        version = before.AtoI();
    } else {
        // No segments at all: nothing can be restored.
        version = -1;
        rest = "";
    }
    return true;
}

void CMOXDialogConfiguration::AppendDialogSize(CZQString& text) {
    if (QWidget* target = Target()) {
        text += target->width();
        text += g_pszSaveFormatWidthMarkerNew;
        text += target->height();
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::AppendDialogPosition(CZQString& text) {
    if (QWidget* target = Target()) {
        text += target->x();
        text += g_pszSaveFormatValueSeparator;
        text += target->y();
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::RestoreDialogSize(const CZQString& segment) {
    QWidget* target = Target();
    int width = 0, height = 0;
    if (!target || !SplitPair(segment, width, height)) return;
    if (m_dialog) {
        if (m_dialog->IsFixedWidth()) width = -1;
        if (m_dialog->IsFixedHeight()) {
            if (width > 0) m_dialog->resize(width, m_dialog->height());
            return;
        }
    }
    int newWidth = width > 0 ? width : target->width();
    int newHeight = height > 0 ? height : target->height();
    if (width <= 0 && height <= 0) return;
    if (m_dialog) {
        m_dialog->resize(newWidth, newHeight);
    } else {
        target->resize(newWidth, newHeight);
    }
}

void CMOXDialogConfiguration::RestoreDialogPosition(const CZQString& segment) {
    QWidget* target = Target();
    int x = 0, y = 0;
    if (!target || !SplitPair(segment, x, y)) return;
    if (x > 0 && y > 0) target->move(x, y);
}

void CMOXDialogConfiguration::AppendQSplitterConfiguration(QSplitter* splitter, CZQString& text) {
    if (splitter) {
        for (int size : splitter->sizes()) {
            text += size;
            text += g_pszSaveFormatWidthMarkerNew;
        }
    }
    text += g_pszSaveFormatSeperatorPipe;
}

void CMOXDialogConfiguration::RestoreConfigurationToQSplitter(const CZQString& segment, QSplitter* splitter) {
    if (!splitter) return;
    CZQStringList pieces;
    segment.Split(CZQString(g_pszSaveFormatWidthMarkerNew), pieces, false);
    QList<int> sizes;
    for (uint32_t i = 1; i <= pieces.GetCount(); ++i) {
        int size = pieces.GetStringAt(i)->AtoI();
        if (size >= 0) sizes.append(size);
    }
    splitter->setSizes(sizes);
}

CMOXDialogConfiguration_SizeOnly::CMOXDialogConfiguration_SizeOnly(CMOXDialog* dialog)
    : CMOXDialogConfiguration(dialog) {}

CZQString CMOXDialogConfiguration_SizeOnly::BuildCurrentConfiguration() {
    CZQGrowString text;
    if (!GetDialog()) return text;
    text += "0";
    text += g_pszSaveFormatSeperatorPipe;
    AppendDialogSize(text);
    return text;
}

bool CMOXDialogConfiguration_SizeOnly::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = 0;
    CZQString segments;
    if (!SplitVersion(text, version, segments)) return false;
    if (version == 0) RestoreSavedSettings_Ver0(segments);
    return true;
}

void CMOXDialogConfiguration_SizeOnly::RestoreSavedSettings_Ver0(const CZQString& segments) {
    if (!GetDialog()) return;
    CZQStringList list;
    SegmentRegistryString(segments, list);
    if (list.GetCount() != 1) return;
    RestoreDialogSize(*list.GetStringAt(1));
}
