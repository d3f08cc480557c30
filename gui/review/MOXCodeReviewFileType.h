// The type of a code review file: the review file record does not carry it,
// so it is taken from the file's record on the review's branch.
#pragma once

#include <cstdint>

class CMOXClientDoc;
class CMOXCodeReviewFile;

// The file's type (enumMOXFileType) on the review's branch: the branch's
// file record that the document's cache holds, else the file's properties
// asked of the server (one request). Plain text when neither can be had
// (no document, a branch the client does not list, a refused request).
int32_t MOXCodeReviewFileType(CMOXClientDoc* doc, const CMOXCodeReviewFile& file);
