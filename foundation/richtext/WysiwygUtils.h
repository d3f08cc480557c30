// Helpers for editor HTML and its inline images: cleaning, no-break spaces,
// tag splitting, image checks, temporary copies of picked images and the
// name-to-name map carried in request buffers.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

namespace WysiwygUtils {

using CZQStringMap = std::map<CZQString, CZQString, CZQStringLess>;

// Image limits.
constexpr unsigned long long kMaxImageFileSize = 10485760ull;  // 10 MB
constexpr unsigned kMaxImageFileSizeMB = 10;
constexpr unsigned kMaxImageDimension = 9999;

struct TagInfo {
    int32_t kind = 0;    // 0 none, 1 start tag, 2 end tag, 3 self-closing
    int32_t length = 0;  // bytes through ">"
};

// Removes line breaks, then puts line breaks around paragraphs, tables,
// rows, list items and lists so the HTML reads as text.
void MakeHtmlPlainTextDisplayable(CZQString& html);
// Splits the tags of a run text into start, end and self-closing tags.
void ParseFormatsString(const char* bytes, int length, CZQFormatRunList& startTags, CZQFormatRunList& endTags,
                        CZQFormatRunList& selfClosing);
void ParseTag(const char* bytes, int length, TagInfo& info);

// Exact match, or (matchEnding) source ends with find after a white-space or
// ":" byte, trailing white space of source ignored.
bool DoesImgSrcMatchForReplace(const CZQString& source, const CZQString& find, bool matchEnding);
void CleanTinyMCEHTML(CZQString& html);
void RemoveUnsupportedHtmlTags(CZQString& html);
void RemoveHtmlStyleTags(CZQString& html);
// Reduces every image source to its bare file name (no folders, no query).
void RemoveTinyMCEImagePrefixes(CZQString& html);
void RemoveNewlinesFromHTML(CZQString& html);
void ReplaceNonBreakingSpaceCharacterWithNbsp(CZQString& html);
void ReplaceNonBreakingSpaceCharacterWithPlainSpace(CZQString& html);
bool ValidateImageFormat(const CZQString& extension);
bool IsArchiveInlineImage(const CZQString& name);
bool IsValidWYSIWYGImage(unsigned long long fileSize, unsigned width, unsigned height, CZQString* error);
// Copies a file to a new file in the temporary folder under its own name
// (with "_n" added before the extension when taken); the copy never replaces
// an existing file. temporaryPath is set only on success.
bool MakeTemporaryFileFromLocalFile(const CZQString& path, CZQString& temporaryPath);
// u32 count, then key and value string details per entry in key order.
void WriteToReqBuffer(const CZQStringMap& names, CZQReqBuffer& buffer);
// Adds the entries read (existing keys keep their values). The count is
// bounded by the bytes that remain.
void ReadFromReqBuffer(CZQReqBuffer& buffer, CZQStringMap& names);

}  // namespace WysiwygUtils
