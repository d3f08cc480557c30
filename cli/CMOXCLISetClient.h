// CMOXCLISetclient: "tmox setclient" (sc) stores the command line's client
// settings in the user's settings file and lists them. It runs without the
// server; with no options it only lists.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "records/MOXOptionEnums.h"
#include "foundation/text/CZQString.h"

class CZQRegistry;
class CZQStringList;

class CMOXCLISetclient : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription1;
    static const char* const kDescription2;

    CMOXCLISetclient();
    ~CMOXCLISetclient() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool IsCommandServerRelated() const override { return false; }

    // One listing line: label, the shown value and "\n". A stored public key
    // is shown as its fingerprint; "true"/"false" as "Yes"/"No"; absent or
    // empty as defaultText ("<not set>" when null).
    static void DisplayProperty(const CZQRegistry& store, const char* key, const char* label, CZQString& out,
                                const char* defaultText = nullptr);
    static void DisplayEndOfLineProperty(const CZQRegistry& store, CZQString& out);
    // The whole listing of the stored settings (never the password).
    static void BuildListing(const CZQRegistry& store, CZQString& out);

protected:
    // Writes one key; on failure appends errorText to the message buffer.
    bool Write(CZQRegistry& store, const char* key, const char* value, const char* errorText);

    CZQString m_diffUtility;
    CZQString m_mergeUtility;
    CZQString m_overrideName;
    bool m_overrideOn = false;
    eProxyUserOption m_proxyUsage = kProxyUseDefault;
    CZQString m_proxyName;
    bool m_proxyCompress = false;

    bool m_givenA = false;  // Guiffy RAM
    bool m_givenC = false;  // compression
    bool m_givenD = false;  // diff utility
    bool m_givenG = false;  // Guiffy path
    bool m_givenI = false;  // integrated diff/merge
    bool m_givenJ = false;  // Java runtime path
    bool m_givenM = false;  // merge utility
    bool m_givenO = false;  // override computer name
    bool m_givenP = false;  // proxy use
    bool m_givenR = false;  // delete local file on check in
    bool m_givenS = false;  // compress proxy transfers
    bool m_givenU = false;  // update version if no changes
    bool m_givenW = false;  // end-of-line format
    bool m_givenX = false;  // Unicode output (nothing is stored)
    bool m_givenY = false;  // logon
    bool m_givenZ = false;  // server
};
