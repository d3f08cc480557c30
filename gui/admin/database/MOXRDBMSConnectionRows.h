// The list of the server's RDBMS connections that the create and destroy
// mainline dialogs choose a location from: columns Connection (the source
// text, Oracle with "::" and the user), Type and Username; each row points
// at its record in the dialog's list.
#pragma once

#include <cstdint>

class CMOXClientDoc;
class CMOXTreeWidget;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;

// The three columns, sorted by Connection ascending until told otherwise.
void MOXSetUpRDBMSConnectionColumns(CMOXTreeWidget& tree);
// Refills tree and connections from the server (a failure leaves both
// empty; its status is returned for the caller to tell; with retry, a
// communication error asks once more). The connection selected before stays
// selected, else the one of record id 0, else the first row; then the list
// is sorted again by its keys and scrolled to the selection. Nothing without
// a connection (status 0).
uint8_t MOXFillRDBMSConnectionRows(CMOXClientDoc* doc, CMOXTreeWidget& tree, CZQDbRDBMSConnectionList& connections,
                                   bool retry = false);
// The record of the first selected row, or null.
CZQDbRDBMSConnection* MOXSelectedRDBMSConnection(const CMOXTreeWidget& tree);
