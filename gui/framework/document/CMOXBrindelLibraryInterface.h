// CMOXBrindelLibraryInterface: the issue tracker's integration library,
// loaded at run time from where the tracker installs it and driven through
// the interface table of the version it reports (1, 4 or 5; 0 to 3 count as
// 1, anything above 5 as 5). A library that is missing, unsafe to load (see
// OSUtils::isSafeLibraryFile), fails to initialise or hands back no table of
// the asked version leaves no table, and every call then gives
// kZQResultNoSession. The no-load flag keeps the library unloaded for good.
// GUI thread only; each call blocks until the library returns.
#pragma once

#include <QLibrary>

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "platform/brindel/ZQIntegration.h"

class CAdvDynamicArray;
class CMOXClientDoc;
class CMOXZQDatabaseConfiguration;
class QWidget;

// The client's own failure: no usable library, table, document,
// communications object or parent window, or another operation active.
constexpr uint32_t kZQResultNoSession = 10;

extern const ZQAPIVersion kAPIVersion_1;
extern const ZQAPIVersion kAPIVersion_4;
extern const ZQAPIVersion kAPIVersion_5;

class CMOXBrindelLibraryInterface {
public:
    explicit CMOXBrindelLibraryInterface(bool noLoad);
    virtual ~CMOXBrindelLibraryInterface();
    CMOXBrindelLibraryInterface(const CMOXBrindelLibraryInterface&) = delete;
    CMOXBrindelLibraryInterface& operator=(const CMOXBrindelLibraryInterface&) = delete;

    // Unloads a loaded library first; nothing with the no-load flag.
    void LoadZQLibrary();
    // Releases the table, deinitialises and unloads a loaded library.
    void UnloadZQLibrary();

    // Opens the tracker connection with the document's tracker log-in (the
    // product log-in when the user keeps none; then also its single sign-on
    // and external authentication); the library's result code.
    uint32_t ZQConnect(CMOXClientDoc* doc, const CMOXZQDatabaseConfiguration& config);
    void ZQDisconnect();

    // The tracker's own windows over the parent's window; result codes.
    uint32_t ViewBrindelItem(QWidget* parent, uint32_t itemType, uint32_t recordID);
    uint32_t EditBrindelItem(QWidget* parent, uint32_t itemType, uint32_t recordID);
    // The new item's id goes into ids (when given) unless already there.
    uint32_t AddBrindelItem(QWidget* parent, uint32_t itemType, CAdvDynamicArray* ids);
    // Takes over the list's entry array (freed with delete[] on every
    // return). The first item that stays locked goes to the outputs; with
    // none, recordID becomes 0xFFFFFFFF and itemType keeps its value.
    uint32_t UnLockBrindelItems(QWidget* parent, _mixedItemIDList_v1* items, uint32_t& itemType,
                                uint32_t& recordID);
    // The user's rights on the item: add (kind 0), edit (kind 2), view (kind 1).
    uint32_t GetBrindelItemSecurity(uint32_t itemType, uint32_t recordID, bool& add, bool& edit, bool& view);

    // The table when it exists and has that version, else null.
    const ZQInterfaceTable* GetInterface_V1() const { return TableOfVersion(1); }
    const ZQInterfaceTable* GetInterface_V4() const { return TableOfVersion(4); }
    const ZQInterfaceTable* GetInterface_V5() const { return TableOfVersion(5); }
    bool HasInterface() const { return m_table != nullptr; }
    const ZQAPIVersion& GetVersionRecord() const { return m_version; }

    // Frees a client-made list's entry array (new[]) and forgets it.
    static void FreeItemListEntries(_mixedItemIDList_v1* items);

    // Where the library is loaded from: the tracker's install path unless
    // set (for tests; an empty path restores it).
    static void SetLibraryPath(const CZQString& path);
    static CZQString GetLibraryPath();

private:
    const ZQInterfaceTable* TableOfVersion(uint32_t version) const;
    template <typename Func>
    Func Entry(int index) const;
    // The table's version when it is 1, 4 or 5; 0 otherwise.
    uint32_t UsableVersion() const;
    uint32_t ShowItems(QWidget* parent, uint32_t itemType, uint32_t recordID, int32_t edit);
    void ReleaseTable();

    QLibrary m_library;
    ZQInterfaceTable* m_table = nullptr;
    ZQAPIVersion m_version = {1, 0, 0};
    bool m_noLoad;
};
