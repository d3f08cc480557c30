/*
 * Maps each dialog or document window to the layout text saved for it and to the object that reads
 * and writes that text. The saved text lives in the registry base class under a key found from the
 * type number, and a built-in default stands in when no value is stored. The two Build methods
 * choose the layout object in order of precedence: hosted-build limits, the kind of the type, a
 * registered maker, the built-in class of the type, then the parts the owner declares. The maker
 * tables are shared by the whole process, so a maker has to be registered before the Build call it
 * should affect.
 */
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"

#include <set>
#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogLayoutClasses.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/document/MOXHostedLibrary.h"

namespace {

// GetSavedConfiguration hands this text out in place of a stored value, so it has to stay in the
// form that the layout reader of this window accepts.
const char* const kCodeReviewWindowDefault =
    "1|989,590|10,0;11,150;12,110;1,54;4,43;Sort0,1;|0,100;1,100;2,100;3,100;4,100;Sort0,1;|274,672,|335,96,|";

bool InRange(int32_t type) { return type >= kMOXDialogTypeFirst && type <= kMOXDialogTypeLast; }

// The table has kMOXDialogTypeLast + 1 slots so that a type number is its own index. As a
// function-local static it is built on first use, which lets static initialisers elsewhere
// register makers early.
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
    // The keys are built once, on the first call, and not changed afterwards, so the returned
    // references stay valid. Slot 0 doubles as the answer for out-of-range numbers.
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
    // The default is used just when the lookup fails; a type without one leaves the value empty.
    if (!GetProperty(key.GetSafeStringPtr(), value, 0)) GetDefaultConfiguration(type, value);
    return value;
}

bool CMOXDialogConfigurationManager::SetSavedConfiguration(int32_t type, const CZQString& value) {
    const CZQString& key = LookupKeyForMOXDialogType(type);
    // An empty value is refused, so this method cannot be used to clear a stored layout.
    if (key.IsEmpty() || value.IsEmpty()) return false;
    return SetProperty(key.GetSafeStringPtr(), value.GetSafeStringPtr(), 0);
}

namespace {

// The dialog types that remember their layout in a hosted build: those with
// a layout class of their own, and those that keep only their size.
bool HostedOwnLayout(int32_t type) {
    // Being listed here does not choose a layout; it lets a hosted build go on to the same switch
    // on the kind that other builds use.
    static const std::set<int32_t> types = {1,  2,  54, 3,  55, 4,  10, 12, 13,  19,  20,  21,  22,  24,  30,  31,  36, 37,
                                            38, 39, 40, 41, 42, 56, 47, 48, 51, 53, 57, 90, 127, 200, 201, 203, 202, 215};
    return types.count(type) != 0;
}

bool HostedSizeOnly(int32_t type) {
    static const std::set<int32_t> types = {
        5,   7,   18,  45,  49,  50,  85,  88,  89,  98,  100, 101, 102, 103, 116, 120, 121, 122, 123,
        124, 125, 128, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 169, 170,
        171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189,
        194, 197, 198, 199, 204, 223};
    return types.count(type) != 0;
}

// The annotation results window, the one document window a host shows.
constexpr int32_t kHostedWindowWithLayout = 46;

// A dialog that declares more than the base's own part (its size alone)
// keeps that layout; one that declares nothing more keeps its size.
bool DeclaresMoreThanItsSize(CMOXDialog* dialog) {
    std::vector<CMOXLayoutPart> parts;
    dialog->DeclareLayoutParts(parts);
    // Only a list of exactly one kSize part gives false. A kSize part followed by another part
    // gives true.
    return !(parts.size() == 1 && parts.front().kind == CMOXLayoutPart::kSize);
}

// A window that declares parts keeps them; the window base declares none.
bool DeclaresParts(CVRMDIWindow* window) {
    std::vector<CMOXLayoutPart> parts;
    window->DeclareLayoutParts(parts);
    return !parts.empty();
}

}  // namespace

// In a hosted build the size-only set is decided before the kind is looked at, and a type in
// neither set gets null. Elsewhere the kind decides.
CMOXDialogConfiguration* CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(CMOXDialog* dialog) {
    if (!dialog) return nullptr;
    int32_t type = dialog->GetDialogType();
    if (MOXIsHostedLibrary()) {
        if (HostedSizeOnly(type)) return new CMOXDialogConfiguration_SizeOnly(dialog);
        if (!HostedOwnLayout(type)) return nullptr;
    }
    switch (MOXDialogTypeLayoutKind(type)) {
        case MOXDialogLayoutKind::kOwnClass:
            // A registered maker has the last word: its result is returned as it is, even when
            // null.
            if (DialogMaker maker = DialogMakers()[type]) return maker(dialog);
            // The built-in class wins without a look at the declared parts; those are examined
            // just for types that have no such class.
            if (CMOXDialogConfiguration* own = MOXMakeDialogLayoutOfType(type, dialog)) return own;
            if (DeclaresMoreThanItsSize(dialog)) return new CMOXDialogConfiguration_Parts(dialog);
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
    if (MOXIsHostedLibrary() && type != kHostedWindowWithLayout) return nullptr;
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kWindow) return nullptr;
    // The maker is tried before the declared parts are checked, so a window with a registered
    // maker needs no declarations.
    if (WindowMaker maker = WindowMakers()[type]) return maker(window);
    // A window that declares nothing keeps no layout.
    if (!DeclaresParts(window)) return nullptr;
    if (CMOXDialogConfiguration* own = MOXMakeWindowLayoutOfType(type, window)) return own;
    return new CMOXDialogConfiguration_Parts(window);
}

bool CMOXDialogConfigurationManager::RegisterDialogMaker(int32_t type, DialogMaker maker) {
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kOwnClass) return false;
    // The kind test above also guards this index, which has no bounds check. A second registration
    // replaces the first, and a null maker restores the built-in choice.
    DialogMakers()[type] = maker;
    return true;
}

bool CMOXDialogConfigurationManager::RegisterWindowMaker(int32_t type, WindowMaker maker) {
    if (MOXDialogTypeLayoutKind(type) != MOXDialogLayoutKind::kWindow) return false;
    WindowMakers()[type] = maker;
    return true;
}
