/* Our stand-in for the issue tracker's integration library: the exported
   functions and the interface tables of versions 1, 4 and 5, answering
   every entry the client uses without a tracker behind it. Each call is
   written to a call log, one line each; passwords never reach the log,
   only whether the one given is the one the stand-in accepts.

   For tests the library also exports ZQStandInSetOption (name, value),
   ZQStandInSetPassword, ZQStandInCallLog and ZQStandInClearLog. Options:
   "version" reported by GetAPIVersion (5), "initialize" result (0),
   "table" 0 normal, 1 none, 2 a wrong version field (0), "connect" result
   (0), "result" of the item calls (0), "newid" of an added item (1001),
   "locked": how many unlocked items stay locked (0), "security": bit k set
   gives kind k a non-zero value (7). */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/brindel/ZQIntegration.h"

#define ZQ_EXPORT __attribute__((visibility("default")))

static struct {
    int32_t version, initialize, table, connect, result, newid, locked, security;
} g_options = {5, 0, 0, 0, 0, 1001, 0, 7};

static char* g_password;
static char* g_log;
static size_t g_logLength, g_logCapacity;

static void Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0) return;
    if ((size_t)n > sizeof line - 2) n = (int)(sizeof line - 2);
    line[n++] = '\n';
    line[n] = '\0';
    if (g_logLength + (size_t)n + 1 > g_logCapacity) {
        size_t capacity = (g_logCapacity + (size_t)n + 1) * 2;
        char* grown = (char*)realloc(g_log, capacity);
        if (!grown) return;
        g_log = grown;
        g_logCapacity = capacity;
    }
    memcpy(g_log + g_logLength, line, (size_t)n + 1);
    g_logLength += (size_t)n;
}

static const char* TypeText(uint32_t type, char out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = (char)((type >> (24 - 8 * i)) & 0xFF);
    out[4] = '\0';
    return out;
}

static const char* PasswordState(const char* password) {
    if (!password || !*password) return "empty";
    return g_password && strcmp(password, g_password) == 0 ? "accepted" : "other";
}

/* ---- test hooks ---- */

ZQ_EXPORT void ZQStandInSetOption(const char* name, int32_t value) {
    struct { const char* name; int32_t* field; } const fields[] = {
        {"version", &g_options.version}, {"initialize", &g_options.initialize}, {"table", &g_options.table},
        {"connect", &g_options.connect}, {"result", &g_options.result},         {"newid", &g_options.newid},
        {"locked", &g_options.locked},   {"security", &g_options.security}};
    for (size_t i = 0; name && i < sizeof fields / sizeof fields[0]; ++i)
        if (strcmp(name, fields[i].name) == 0) *fields[i].field = value;
}

ZQ_EXPORT void ZQStandInSetPassword(const char* password) {
    free(g_password);
    g_password = password ? strdup(password) : NULL;
}

ZQ_EXPORT const char* ZQStandInCallLog(void) { return g_log ? g_log : ""; }

ZQ_EXPORT void ZQStandInClearLog(void) {
    g_logLength = 0;
    if (g_log) g_log[0] = '\0';
}

/* ---- table entries ---- */

static uint32_t g_tableVersion;

static void LogConnect(uint32_t version, const char* server, uint16_t port, const char* user, const char* password,
                       int32_t sso, int32_t exAuth, const char* key, uint32_t mask, const char* uuid, uint32_t id,
                       const char* name) {
    Log("connect %u server=%s port=%u user=%s password=%s sso=%d exauth=%d key=%s mask=%x project=%s id=%u name=%s",
        version, server, port, user, PasswordState(password), sso, exAuth, key, mask, uuid, id, name);
}

static uint32_t Connect_v1(const void* record, void* reserved) {
    (void)reserved;
    const ZQConnectionRecord_v1* c = (const ZQConnectionRecord_v1*)record;
    LogConnect(1, c->server, c->port, c->user, c->password, c->singleSignOn, -1, "-", c->mask, c->projectUUID,
               c->projectID, c->projectName);
    return (uint32_t)g_options.connect;
}

static uint32_t Connect_v4(const void* record, void* reserved) {
    (void)reserved;
    const ZQConnectionRecord_v4* c = (const ZQConnectionRecord_v4*)record;
    LogConnect(g_tableVersion, c->server, c->port, c->user, c->password, c->singleSignOn,
               c->externalAuthentication, c->publicKey, c->mask, c->projectUUID, c->projectID, c->projectName);
    return (uint32_t)g_options.connect;
}

static uint32_t Disconnect(void* reserved) {
    (void)reserved;
    Log("disconnect");
    return kZQResultOK;
}

static void LogItems(const char* what, const _mixedItemIDList_v1* items, const char* tail) {
    char type[5];
    if (!items || !items->items || items->count == 0) {
        Log("%s none%s", what, tail);
        return;
    }
    Log("%s %u %s:%u%s", what, items->count, TypeText(items->items[0].itemType, type), items->items[0].recordID,
        tail);
}

static uint32_t Add(const void* record, uint64_t window, uint32_t* newID) {
    char type[5];
    Log("add %s window=%llu", TypeText(*(const uint32_t*)record, type), (unsigned long long)window);
    if (g_options.result == kZQResultOK && newID) *newID = (uint32_t)g_options.newid;
    return (uint32_t)g_options.result;
}

static uint32_t Add_v1(const void* record, uint32_t window, uint32_t* newID, void* reserved) {
    (void)reserved;
    return Add(record, window, newID);
}

static uint32_t Add_v5(const void* record, uint64_t window, uint32_t* newID, void* reserved) {
    (void)reserved;
    return Add(record, window, newID);
}

static uint32_t Show(const _mixedItemIDList_v1* items, int32_t edit1, int32_t edit2, uint64_t window) {
    char tail[64];
    snprintf(tail, sizeof tail, " edit=%d,%d window=%llu", edit1, edit2, (unsigned long long)window);
    LogItems("show", items, tail);
    return (uint32_t)g_options.result;
}

static uint32_t Show_v1(const _mixedItemIDList_v1* items, int32_t edit1, int32_t edit2, const void* window,
                        void* reserved) {
    (void)reserved;
    const ZQWindowRecord_v1* w = (const ZQWindowRecord_v1*)window;
    return Show(items, edit1, edit2, w->one == 1 ? w->window : 0);
}

static uint32_t Show_v5(const _mixedItemIDList_v1* items, int32_t edit1, int32_t edit2, const void* window,
                        void* reserved) {
    (void)reserved;
    const ZQWindowRecord_v5* w = (const ZQWindowRecord_v5*)window;
    return Show(items, edit1, edit2, w->one == 1 ? w->window : 0);
}

static void FreeItemList(_mixedItemIDList_v1* list) {
    Log("free items %s", list ? "list" : "null");
    if (!list) return;
    free(list->items);
    free(list);
}

static uint32_t Unlock(const _mixedItemIDList_v1* items, _mixedItemIDList_v1** locked, uint64_t window) {
    char tail[64];
    snprintf(tail, sizeof tail, " window=%llu", (unsigned long long)window);
    LogItems("unlock", items, tail);
    uint32_t keep = g_options.locked > 0 ? (uint32_t)g_options.locked : 0;
    if (items && keep > items->count) keep = items->count;
    if (locked && items && keep > 0) {
        _mixedItemIDList_v1* list = (_mixedItemIDList_v1*)malloc(sizeof *list);
        if (list) {
            list->count = keep;
            list->items = (_mixedItemID_v1*)malloc(sizeof(_mixedItemID_v1) * keep);
            if (list->items) memcpy(list->items, items->items, sizeof(_mixedItemID_v1) * keep);
            *locked = list;
        }
    }
    return (uint32_t)g_options.result;
}

static uint32_t Unlock_v1(const _mixedItemIDList_v1* items, _mixedItemIDList_v1** locked, uint32_t window,
                          void* reserved) {
    (void)reserved;
    return Unlock(items, locked, window);
}

static uint32_t Unlock_v5(const _mixedItemIDList_v1* items, _mixedItemIDList_v1** locked, uint64_t window,
                          void* reserved) {
    (void)reserved;
    return Unlock(items, locked, window);
}

static uint32_t Security(uint32_t itemType, uint32_t recordID, ZQSecurityNode** list, void* reserved) {
    (void)reserved;
    char type[5];
    Log("security %s:%u", TypeText(itemType, type), recordID);
    ZQSecurityNode* head = NULL;
    for (uint32_t kind = 3; kind-- > 0;) {
        ZQSecurityNode* node = (ZQSecurityNode*)malloc(sizeof *node);
        if (!node) break;
        node->kind = kind;
        node->value = (g_options.security >> kind) & 1;
        node->next = head;
        head = node;
    }
    if (list) *list = head;
    return (uint32_t)g_options.result;
}

static void FreeSecurityList(ZQSecurityNode* list) {
    Log("free security");
    while (list) {
        ZQSecurityNode* next = list->next;
        free(list);
        list = next;
    }
}

/* ---- exported functions ---- */

ZQ_EXPORT int32_t ZQAPIInitialize(int32_t a, int32_t b) {
    Log("initialize %d %d", a, b);
    return g_options.initialize;
}

ZQ_EXPORT void GetAPIVersion(ZQAPIVersion* version) {
    Log("version");
    if (version) version->version = (uint32_t)g_options.version;
}

ZQ_EXPORT ZQInterfaceTable* GetVersionSpecificInterface(uint32_t version) {
    Log("table %u", version);
    if (g_options.table == 1) return NULL;
    ZQInterfaceTable* table = (ZQInterfaceTable*)calloc(1, sizeof *table);
    if (!table) return NULL;
    const int v5 = version >= 5;
    table->version = g_options.table == 2 ? version + 1 : version;
    table->entries[kZQEntryConnect] = version == 1 ? (ZQEntry)Connect_v1 : (ZQEntry)Connect_v4;
    table->entries[kZQEntryDisconnect] = (ZQEntry)Disconnect;
    table->entries[kZQEntryAddItem] = v5 ? (ZQEntry)Add_v5 : (ZQEntry)Add_v1;
    table->entries[kZQEntryShowItems] = v5 ? (ZQEntry)Show_v5 : (ZQEntry)Show_v1;
    table->entries[kZQEntryFreeItemList] = (ZQEntry)FreeItemList;
    table->entries[kZQEntryGetItemSecurity] = (ZQEntry)Security;
    table->entries[kZQEntryFreeSecurityList] = (ZQEntry)FreeSecurityList;
    table->entries[kZQEntryUnlockItems] = v5 ? (ZQEntry)Unlock_v5 : (ZQEntry)Unlock_v1;
    g_tableVersion = version;
    return table;
}

ZQ_EXPORT void FreeVersionSpecificInterface(ZQInterfaceTable* table) {
    Log("free table %u", table ? table->version : 0);
    free(table);
}

ZQ_EXPORT void ZQAPIDeinitialize(void) { Log("deinitialize"); }
