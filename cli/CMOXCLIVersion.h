// "tmox version" shows the client's version and the server's about text;
// "tmox appleconv" packs a file with its resource fork and Finder information
// into an AppleSingle image, or unpacks one (it runs without the server).
#pragma once

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CZQStringList;

class CMOXCLIVersion : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIVersion();
    ~CMOXCLIVersion() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // The application prints the client line itself when it cannot connect.
    bool IsVersion() override { return true; }
};

class CMOXCLIAppleConv : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIAppleConv();
    ~CMOXCLIAppleConv() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool IsCommandServerRelated() const override { return false; }

    bool IsEncode() const { return m_encode; }
    const CZQString& GetInputPath() const { return m_input; }
    const CZQString& GetOutputPath() const { return m_output; }

protected:
    bool Encode();
    bool Decode();

    CZQString m_input;
    CZQString m_output;
    bool m_inputGiven = false;
    bool m_outputGiven = false;
    bool m_encode = true;
};
