#include "reports/CMOXReportFormatterFrame.h"

#include <sys/stat.h>

#include <exception>
#include <new>

#include "foundation/files/CZQFile.h"

const char* const gEOLTypes[3] = {"\r\n", "\n", "\r"};

CMOXReportFormatterFrame::CMOXReportFormatterFrame(CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath,
                                                   const char* unknownError)
    : m_file(fileSlot),
      m_eol(gEOLTypes[eol >= kEOLTypeCRLF && eol <= kEOLTypeCR ? eol : kEOLTypeLF]),
      m_outputPath(outputPath),
      m_unknownError(unknownError) {}

CMOXReportFormatterFrame::~CMOXReportFormatterFrame() = default;

void CMOXReportFormatterFrame::Fail() {
    if (!m_file) return;
    m_file->Close();
    if (m_madeFile) m_file->Remove();
    delete m_file;
    m_file = nullptr;
}

bool CMOXReportFormatterFrame::RunFrame(const std::function<void()>& writer) {
    m_file = new (std::nothrow) CZQFile();
    if (!m_file) {
        m_errorText = "Memory allocation failure.";
        return false;
    }
    try {
        m_madeFile = true;
        if (!m_outputPath.IsEmpty()) {
            m_file->Initialize(m_outputPath);
            struct stat st;
            const bool exists = ::lstat(m_outputPath.GetSafeStringPtr(), &st) == 0;
            // A device, pipe or socket is written as it is and never removed.
            if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)) {
                m_madeFile = false;
            } else if (exists && !m_file->Remove()) {
                m_errorText.SafeFormat("Could not remove file %s.", m_outputPath.GetSafeStringPtr());
                // The old file stays: it is not ours to delete.
                delete m_file;
                m_file = nullptr;
                return false;
            }
        } else if (!m_file->CreateTempFile(static_cast<const CZQString*>(nullptr))) {
            m_errorText = "Failed to create temporary file.";
            delete m_file;
            m_file = nullptr;
            return false;
        }
        if (!m_file->Open(CZQFile::kOpenWrite)) {
            m_errorText = "Failed to open file.";
            Fail();
            return false;
        }
        m_writeFailed = false;
        writer();
        if (!m_file->Close() || m_writeFailed) {
            m_errorText = "Failed to write file.";
            Fail();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        m_errorText = m_unknownError;
        Fail();
        return false;
    }
}

bool CMOXReportFormatterFrame::RunFormat(int32_t format, bool haveData, const std::function<void()>& spaces,
                                         const std::function<void()>& tabs, const std::function<void()>& html) {
    return RunFrame([&] {
        if (!haveData) return;
        if (IsTabs(format))
            tabs();
        else if (IsSpaces(format))
            spaces();
        else
            html();
    });
}

void CMOXReportFormatterFrame::Write(const CZQString& text) {
    if (m_writeFailed) return;
    if (m_file->WriteString(text, 0) != text.GetLength()) m_writeFailed = true;
}
