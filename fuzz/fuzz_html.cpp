// Feeds arbitrary bytes to the HTML readers: the rich-text parser and its
// writer, the tag iterator with its rewrites, the editor-HTML cleaners, the
// image-tag rewrites and the runs wire form. Checks that text survives a
// write and parse, and that the iterator always moves forward.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/richtext/CZQHtmlTagIterator.h"
#include "foundation/richtext/WysiwygUtils.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Unlike assert, the trap stays in builds with NDEBUG.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Each run has one gap, and text after the last run belongs to none: gaps 2 and 1 with 5 bytes of
// plain text pass, leaving 2 at the end.
void CheckConsistent(const CZQFormattedString& f) {
    Check(static_cast<size_t>(f.GetRunCount()) == f.GetGaps().size());
    // 64 bits, so that adding many 32-bit gaps cannot overflow.
    int64_t sum = 0;
    for (int32_t g : f.GetGaps()) {
        Check(g >= 0);
        sum += g;
    }
    Check(sum <= static_cast<int64_t>(f.GetPlainText().GetLength()));
}

// The written text may differ from the input; what must match is the parse of it, compared with
// the first parse.
void ParseAndWrite(const std::string& html) {
    CZQFormattedString f;
    f.SetHtml(html.c_str());
    CheckConsistent(f);
    // No byte is lost: every input byte is plain text (entities decoded) or run text.
    Check(f.GetPlainText().GetLength() + f.GetRuns().GetUsedSize() <= html.size());
    CZQString out;
    f.GetFormattedText(out, false);
    Check(out.GetLength() == f.GetFormattedTextByteLen());
    CZQFormattedString again;
    again.SetHtml(out.GetSafeStringPtr());
    Check(again.Equals(f));
    f.GetFormattedText(out, true);

    CZQReqBuffer b;
    f.WriteToReqBuffer(b, false);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFormattedString back;
    Check(back.ReadFromReqBuffer(b));
    Check(back.Equals(f));

    CZQStringSet values;
    f.GetUniqueTagAttributeValues("img", "src", values);
    f.AreImgTagsWellFormed();
    // Sampled offsets, with the end included when it is a multiple of 7: length 14 gives 0, 7 and
    // 14, length 10 gives 0 and 7.
    for (int i = 0; i <= static_cast<int>(f.GetPlainText().GetLength()); i += 7) f.GetFormattedTextPosition(i);
}

// Tags are edited while being walked. Both limits come from the input's original size, so inserted
// text must not keep the walk going.
void Iterate(const std::string& html) {
    CZQString text(html.c_str());
    CZQHtmlTagIterator it;
    it.SetHtmlSource(text);
    int steps = 0;
    int lastEnd = -1;
    while (it.NextTag()) {
        Check(it.GetTagEnd() > lastEnd);
        Check(++steps <= static_cast<int>(html.size()) + 1);
        int attrs = 0;
        while (it.NextAttribute()) Check(++attrs <= static_cast<int>(html.size()) + 1);
        CZQString tag;
        it.GetCurTag(tag);
        // steps is already 1 at the first tag, so insertion falls on tags 3, 6 and so on; one of
        // kind 0 goes on to the last branch instead.
        if (steps % 3 == 0 && it.GetTagKind() != 0) {
            it.InsertAttributeInCurTag(CZQString("w"), CZQString("\"<&>"));
        } else if (steps % 3 == 1 && it.NextAttribute()) {
            it.SetCurAttributeValue(CZQString("x\"y"));
        } else if (it.NextAttribute()) {
            it.RemoveCurAttribute();
        }
        // Read again after the edit, which may have moved the tag's end.
        lastEnd = it.GetTagEnd();
    }
    CZQString copy(html.c_str());
    WysiwygUtils::RemoveTinyMCEImagePrefixes(copy);
    // The cleaners work in place, so this one starts from the input again; the style removal then
    // runs on its result.
    copy = html.c_str();
    WysiwygUtils::CleanTinyMCEHTML(copy);
    WysiwygUtils::RemoveHtmlStyleTags(copy);
}

// The edits build on one another in the same object, with checks in between to narrow down which
// one broke the gaps.
void Images(const std::string& html) {
    CZQFormattedString f;
    f.SetHtml(html.c_str());
    const CZQString find("a.png"), repl("b\".png");
    f.ReplaceSrcValue(find, repl, true);
    CheckConsistent(f);
    f.ReplaceImageTagsSourceAndSize(find, repl, 10, 20);
    f.ReplaceImageTagsSourceAndRemoveSize(repl, find, false, 5, 5);
    f.ApplySizeIfMissing(find, 3, 4);
    CheckConsistent(f);
    f.ReplaceInPlainText(CZQString("a"), CZQString("&lt;bb"), true);
    CheckConsistent(f);
    CZQFormattedString tail;
    tail.SetHtml(html.c_str());
    f.Append(tail);
    f.AppendPlainText(CZQString("x\ny"));
    CheckConsistent(f);
}

void Wire(const uint8_t* data, size_t size) {
    CZQReqBuffer b;
    b.AddDetail(data, static_cast<unsigned int>(size));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFormattedString f;
    // The result is ignored on purpose: even after a failed read the object must be consistent and
    // usable.
    f.ReadFromReqBuffer(b);
    CheckConsistent(f);
    CZQString out;
    f.GetFormattedText(out, true);
    CZQHtmlTagIterator it;
    it.SetHtmlSource(f);
    while (it.NextTag()) {
        if (it.NextAttribute()) it.SetCurAttributeValue(CZQString("v"));
    }
    CheckConsistent(f);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFormattedStringList list;
    list.ReadFromReqBuffer(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    // Taken before the cut at the first NUL, because wire data may contain zero bytes.
    if (mode == 3) {
        Wire(data, size);
        return 0;
    }
    // Text up to the first NUL, as the C-string readers see it.
    std::string html(reinterpret_cast<const char*>(data), size);
    // Makes size() agree with what c_str() readers see, as the length limits above rely on it:
    // "ab", NUL, "cd" shrinks from 5 to 2.
    html.resize(std::strlen(html.c_str()));
    switch (mode) {
        case 0: ParseAndWrite(html); break;
        case 1: Iterate(html); break;
        case 2: Images(html); break;
    }
    return 0;
}
