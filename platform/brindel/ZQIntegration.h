/* The issue tracker's integration library as the client drives it: the
   exported functions, the versioned interface table and the packed records
   passed through it. Shared by the client's library interface and by our
   stand-in library (ZQIntegrationStandIn.c), which this machine has instead
   of the tracker's own.

   The table starts with its interface version; 8-byte entries follow at
   byte 4 + 8 * index with no padding. Strings are NUL-terminated UTF-8,
   never null. Window handles are 32 bits in versions 1 and 4, 64 in 5. */
#ifndef TMOX_PLATFORM_BRINDEL_ZQINTEGRATION_H
#define TMOX_PLATFORM_BRINDEL_ZQINTEGRATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Names of the exported functions. */
#define ZQ_EXPORT_INITIALIZE "ZQAPIInitialize"
#define ZQ_EXPORT_API_VERSION "GetAPIVersion"
#define ZQ_EXPORT_GET_INTERFACE "GetVersionSpecificInterface"
#define ZQ_EXPORT_FREE_INTERFACE "FreeVersionSpecificInterface"
#define ZQ_EXPORT_DEINITIALIZE "ZQAPIDeinitialize"

/* Result codes of the library. */
enum {
    kZQResultOK = 0,
    kZQResultNoServer = 1,
    kZQResultInvalidParameter = 3,
    kZQResultNoPermission = 4,
    kZQResultException = 6,
    kZQResultVersionMismatch = 7,
    kZQResultNoResult = 8,
    kZQResultNotSupported = 9
};

/* Item types: four-character codes, first letter in the high byte. */
enum {
    kZQItemDefect = 0x64666374u,      /* 'dfct' */
    kZQItemTestCase = 0x74737463u,    /* 'tstc' */
    kZQItemRequirement = 0x72716D74u  /* 'rqmt' */
};

/* Entry indexes of the table (byte offset 4 + 8 * index). */
enum {
    kZQEntryConnect = 1,           /* 12 */
    kZQEntryDisconnect = 6,        /* 52 */
    kZQEntryAddItem = 15,          /* 124 */
    kZQEntryShowItems = 17,        /* 140 */
    kZQEntryFreeItemList = 30,     /* 244 */
    kZQEntryGetItemSecurity = 31,  /* 252 */
    kZQEntryFreeSecurityList = 32, /* 260 */
    kZQEntryUnlockItems = 40,      /* 324 */
    kZQEntryCount = 41
};

#pragma pack(push, 1)

typedef struct ZQAPIVersion {
    uint32_t version;
    uint32_t zero1;
    uint32_t zero2;
} ZQAPIVersion;

typedef void (*ZQEntry)(void);

typedef struct ZQInterfaceTable {
    uint32_t version;
    ZQEntry entries[kZQEntryCount];
} ZQInterfaceTable;

typedef struct _mixedItemID_v1 {
    uint32_t itemType;
    uint32_t recordID;
} _mixedItemID_v1;

typedef struct _mixedItemIDList_v1 {
    uint32_t count;
    _mixedItemID_v1* items;
} _mixedItemIDList_v1;

typedef struct ZQWindowRecord_v1 { /* versions 1 and 4 */
    uint32_t one;
    uint32_t window;
} ZQWindowRecord_v1;

typedef struct ZQWindowRecord_v5 {
    uint32_t one;
    uint64_t window;
} ZQWindowRecord_v5;

typedef struct ZQAddRecord_v1 {
    uint32_t itemType;
    uint8_t zero[20];
} ZQAddRecord_v1;

typedef struct ZQAddRecord_v4 { /* versions 4 and 5 */
    uint32_t itemType;
    uint8_t zero[24];
} ZQAddRecord_v4;

typedef struct ZQConnectionRecord_v1 {
    uint64_t zero1;
    const char* server;
    uint16_t port;
    const char* user;
    const char* password;
    int32_t singleSignOn;
    uint32_t mask; /* 0x0000FFFF */
    const char* projectUUID;
    uint32_t projectID;
    const char* projectName;
    uint64_t zero2;
} ZQConnectionRecord_v1;

typedef struct ZQConnectionRecord_v4 { /* versions 4 and 5 */
    uint64_t zero1;
    const char* server;
    uint16_t port;
    const char* user;
    const char* password;
    const char* publicKey;
    int32_t singleSignOn;
    int32_t externalAuthentication;
    uint32_t mask; /* 0x0000FFFF */
    const char* projectUUID;
    uint32_t projectID;
    const char* projectName;
    uint64_t zero2;
} ZQConnectionRecord_v4;

#pragma pack(pop)

/* Allocated by the library, handed back through the free entry. */
typedef struct ZQSecurityNode {
    uint32_t kind; /* 0 add, 1 view, 2 edit */
    uint32_t value;
    struct ZQSecurityNode* next;
} ZQSecurityNode;

/* The exported functions. */
typedef int32_t (*ZQInitializeFunc)(int32_t, int32_t);
typedef void (*ZQGetAPIVersionFunc)(ZQAPIVersion*);
typedef ZQInterfaceTable* (*ZQGetInterfaceFunc)(uint32_t);
typedef void (*ZQFreeInterfaceFunc)(ZQInterfaceTable*);
typedef void (*ZQDeinitializeFunc)(void);

/* The table's entries; the trailing pointer is always passed as 0. */
typedef uint32_t (*ZQConnectFunc)(const void* connection, void* reserved);
typedef uint32_t (*ZQDisconnectFunc)(void* reserved);
typedef uint32_t (*ZQAddItemFunc_v1)(const void* add, uint32_t window, uint32_t* newID, void* reserved);
typedef uint32_t (*ZQAddItemFunc_v5)(const void* add, uint64_t window, uint32_t* newID, void* reserved);
typedef uint32_t (*ZQShowItemsFunc)(const _mixedItemIDList_v1* items, int32_t edit1, int32_t edit2,
                                    const void* window, void* reserved);
typedef void (*ZQFreeItemListFunc)(_mixedItemIDList_v1* list);
typedef uint32_t (*ZQGetItemSecurityFunc)(uint32_t itemType, uint32_t recordID, ZQSecurityNode** list,
                                          void* reserved);
typedef void (*ZQFreeSecurityListFunc)(ZQSecurityNode* list);
typedef uint32_t (*ZQUnlockItemsFunc_v1)(const _mixedItemIDList_v1* items, _mixedItemIDList_v1** locked,
                                         uint32_t window, void* reserved);
typedef uint32_t (*ZQUnlockItemsFunc_v5)(const _mixedItemIDList_v1* items, _mixedItemIDList_v1** locked,
                                         uint64_t window, void* reserved);

#ifdef __cplusplus
}
static_assert(sizeof(ZQConnectionRecord_v1) == 70, "version 1 connection record");
static_assert(sizeof(ZQConnectionRecord_v4) == 82, "version 4 connection record");
static_assert(sizeof(ZQInterfaceTable) == 4 + 8 * kZQEntryCount, "packed table");
static_assert(sizeof(_mixedItemIDList_v1) == 12 && sizeof(_mixedItemID_v1) == 8, "item list");
static_assert(sizeof(ZQAddRecord_v1) == 24 && sizeof(ZQAddRecord_v4) == 28, "add records");
static_assert(sizeof(ZQWindowRecord_v1) == 8 && sizeof(ZQWindowRecord_v5) == 12, "window records");
#endif

#endif
