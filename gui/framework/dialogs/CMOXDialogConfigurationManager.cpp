#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"

#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

namespace {

const char* const kCodeReviewWindowDefault =
    "1|989,590|10,0;11,150;12,110;1,54;4,43;Sort0,1;|0,100;1,100;2,100;3,100;4,100;Sort0,1;|274,672,|335,96,|";

bool InRange(int32_t type) { return type >= kMOXDialogTypeFirst && type <= kMOXDialogTypeLast; }

std::vector<CMOXDialogConfigurationManager::DialogMaker>& DialogMakers() {
    static std::vector<CMOXDialogConfigurationManager::DialogMaker> makers(kMOXDialogTypeLast + 1, nullptr);
    return makers;
}

std::vector<CMOXDialogConfigurationManager::WindowMaker>& WindowMakers() {
    static std::vector<CMOXDialogConfigurationManager::WindowMaker> makers(kMOXDialogTypeLast + 1, nullptr);
    return makers;
}

}  // namespace

CMOXDialogConfigurationManager::CMOXDialogConfigurationManager()
    : CZQRegistry(kDialogLayouts, kLocationByClientID, "") {
    InitRegState();
    ProtectedInit(nullptr);
}

CMOXDialogConfigurationManager::~CMOXDialogConfigurationManager() = default;

const CZQString& CMOXDialogConfigurationManager::LookupKeyForMOXDialogType(int32_t type) {
    static const std::vector<CZQString> keys = [] {
        std::vector<CZQString> all;
        all.reserve(kMOXDialogTypeLast + 1);
        for (int32_t t = 0; t <= kMOXDialogTypeLast; ++t) all.emplace_back(MOXDialogTypeKey(t));
        return all;
    }();
    return InRange(type) ? keys[type] : keys[0];
}

void CMOXDialogConfigurationManager::GetDefaultConfiguration(int32_t type, CZQString& out) {
    out = type == kMOXDialogType_CodeReviewWindow ? kCodeReviewWindowDefault : "";
}

CZQString CMOXDialogConfigurationManager::GetSavedConfiguration(int32_t type) const {
    CZQString value;
    const CZQString& key = LookupKeyForMOXDialogType(type);
    if (key.IsEmpty()) return value;
    if (!GetProperty(key.GetSafeStringPtr(), value, 0)) GetDefaultConfiguration(type, value);
    return value;
}

bool CMOXDialogConfigurationManager::SetSavedConfiguration(int32_t type, const CZQString& value) {
    const CZQString& key = LookupKeyForMOXDialogType(type);
    if (key.IsEmpty() || value.IsEmpty()) return false;
    return SetProperty(key.GetSafeStringPtr(), value.GetSafeStringPtr(), 0);
}

CMOXDialogConfiguration* CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(CMOXDialog* dialog) {
    if (!dialog) return nullptr;
    int32_t type = dialog->GetDialogType();
    switch (MOXDialogTypeLayoutKind(type)) {
        case MOXDialogLayoutKind::kOwnClass:
            if (DialogMaker maker = DialogMakers()[type]) return maker(dialog);
            return new CMOXDialogConfiguration_SizeOnly(dialog);
        case MOXDialogLayoutKind::kSizeOnly:
            return new CMOXDialogConfiguration_SizeOnly(dialog);
        case MOXDialogLayoutKind::kWindow:
        case MOXDialogLayoutKind::kNone:
            break;
    }
    return nullptr;
}

CMOXDialogConfiguration* CMOXDialogConfigurationManager::BuildConfigurationObjForWindow(CVRMDIWindow* window) {
    if (!window) return nullptr;
    int32_t type = window->GetDialogType();
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kWindow) return nullptr;
    WindowMaker maker = WindowMakers()[type];
    return maker ? maker(window) : nullptr;
}

bool CMOXDialogConfigurationManager::RegisterDialogMaker(int32_t type, DialogMaker maker) {
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kOwnClass) return false;
    DialogMakers()[type] = maker;
    return true;
}

bool CMOXDialogConfigurationManager::RegisterWindowMaker(int32_t type, WindowMaker maker) {
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kWindow) return false;
    WindowMakers()[type] = maker;
    return true;
}
