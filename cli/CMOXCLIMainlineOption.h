// The mainline option commands: "tmox mainlineoption" (mo),
// "mainlinecomplianceoption" (mcoo) and "mainlineunicodeoption" (muo) show a
// mainline's options and change its own values and override flags; a value
// whose flag is clear inherits the server's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "cli/CMOXCLIServerOption.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXMainlineOptions;

// What the three commands share on top of their base: the mainline name, the
// -g option, the parse shape and the read-change-send-list cycle.
template <class Base>
class CMOXCLIMainlineOptionCommand : public Base {
public:
    const CZQString& GetMainline() const { return m_mainline; }
    bool GetInheritAll() const { return m_inheritAll; }
    bool GetAnyOptionGiven() const { return m_anyOptionGiven; }

protected:
    using typename Base::OptionHandler;
    using typename Base::OptionResult;

    // prefix: "name error: "; inheritName: the -g option's name; options
    // are the command's other letters (each one parsed counts as an option
    // given).
    bool ParseMainlineCommand(const CZQStringList& list, const char* prefix, const char* usage,
                              const std::string& help, bool rewrap, const char* inheritName,
                              std::vector<CMOXCLIOption> options);
    // Without options the listing; else reads the record, lets change alter
    // it (inherit all included), sends it back and lists the result.
    bool ChangeMainlineOptionsAndShow(const std::function<void(CMOXMainlineOptions&)>& change);

    CZQString m_mainline;
    bool m_anyOptionGiven = false;
    bool m_inheritAll = false;
};

class CMOXCLIMainlineoption : public CMOXCLIMainlineOptionCommand<CMOXCLIServeroption> {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIMainlineoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Replaces output with the listing of the mainline's options; on a failed
    // read message becomes the reason. The outcome of the read.
    static bool GetAndShowMainlineOptions(const CZQString& mainline, CZQString& output, CZQString& message);
    // The listing of one record.
    static void AppendMainlineOptionsListing(const CMOXMainlineOptions& options, CZQString& output);

    // What ProcessCommand does to the record.
    void ApplyToMainlineOptions(CMOXMainlineOptions& options);
};

class CMOXCLIMainlinecomplianceoption : public CMOXCLIMainlineOptionCommand<CMOXCLIAdminCommand> {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIMainlinecomplianceoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void ApplyToMainlineOptions(CMOXMainlineOptions& options);

private:
    CMOXGivenValue<bool> m_usernameRequired;
    CMOXGivenValue<bool> m_meaningRequired;
    CMOXGivenValue<int16_t> m_retryLimit;
    CMOXGivenValue<CZQString> m_certificationText;
};

class CMOXCLIMainlineunicodeoption : public CMOXCLIMainlineOptionCommand<CMOXCLIAdminCommand> {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIMainlineunicodeoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void ApplyToMainlineOptions(CMOXMainlineOptions& options);

private:
    CMOXGivenValue<bool> m_autoDetectUTF8;
    CMOXGivenValue<bool> m_utf8ForMerges;
    CMOXGivenValue<CZQString> m_utf8Encoding;
    CMOXGivenValue<CZQString> m_utf16Encoding;
};
