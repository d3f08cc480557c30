/* The functions TavrinMOXSCCI exports for a file browser's shell extension.
 * TSI_Connect makes a connection context for the host name (local 8-bit
 * text) and stores it through the pointer; every later call takes it back,
 * and TSI_UnInit destroys it. Paths come as a count and an array of that
 * many NUL-terminated strings: UTF-8 for the _Mac forms, UTF-16 for the
 * _Win and _Win2 forms (a count of 0 or less is an empty selection). The
 * folder flag treats the selection as folders. The results are command
 * statuses: 0 success, 71 no context, 76 cancelled, 46 a path outside its
 * working directory (or none known), -15 an internal failure; the
 * available-actions functions give the action bit set (add 0x01, check in
 * 0x02, check out 0x04, get 0x08, undo check-out 0x10, history 0x20), and
 * the overlay functions fill one value per path (-1 unknown, 0 not under
 * version control, 1 current, 2 changed, 3 out of date, 4 both). */
#ifndef TAVRINMOX_SHELL_H
#define TAVRINMOX_SHELL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t TSI_UTF16;

int64_t TSI_Connect(void** context, const char* hostName);
int64_t TSI_Disconnect(void* context);
int64_t TSI_UnInit(void* context);

int64_t TSI_Add_Win(void* context, int64_t count, const TSI_UTF16** paths);
int64_t TSI_Add_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths);
int64_t TSI_Add_Mac(void* context, int64_t count, const char** paths);
int64_t TSI_Checkin_Win(void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Checkin_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Checkin_Mac(void* context, int64_t count, const char** paths, int folder);
int64_t TSI_Checkout_Win(void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Checkout_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Checkout_Mac(void* context, int64_t count, const char** paths, int folder);
int64_t TSI_UndoCheckout_Win(void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_UndoCheckout_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_UndoCheckout_Mac(void* context, int64_t count, const char** paths, int folder);
int64_t TSI_Get_Win(void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Get_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths, int folder);
int64_t TSI_Get_Mac(void* context, int64_t count, const char** paths, int folder);
int64_t TSI_History_Win(void* parent, void* context, int64_t count, const TSI_UTF16** paths);
int64_t TSI_History_Mac(void* context, int64_t count, const char** paths);
int64_t TSI_AvailableActions_Win(void* context, int64_t count, const TSI_UTF16** paths);
int64_t TSI_AvailableActions_Mac(void* context, int64_t count, const char** paths);
int64_t TSI_QueryOverlayStatus_Win(void* context, int64_t count, const TSI_UTF16** paths, int64_t* values);
int64_t TSI_QueryOverlayStatus_Mac(void* context, int64_t count, const char** paths, int64_t* values);

#ifdef __cplusplus
}
#endif

#endif
