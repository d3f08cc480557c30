// Image-tag rewriting of rich texts through the tag iterator.
#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/richtext/CZQHtmlTagIterator.h"
#include "foundation/richtext/WysiwygUtils.h"

namespace {

const CZQString kImg("img");
const CZQString kSrc("src");
const CZQString kWidth("width");
const CZQString kHeight("height");

bool Named(const CZQHtmlTagIterator& it, const CZQString& name) {
    return it.GetAttributeName().Compare(name, true) == 0;
}

}  // namespace

bool CZQFormattedString::ReplaceSrcValue(const CZQString& find, const CZQString& newSource, bool all) {
    return ReplaceSrcValueUsingIterator(find, newSource, all, true);
}

bool CZQFormattedString::ReplaceSrcValueUsingIterator(const CZQString& find, const CZQString& newSource, bool all,
                                                      bool matchEnding) {
    CZQHtmlTagIterator it;
    it.SetHtmlSource(*this);
    bool replaced = false;
    while (it.NextTag(kImg)) {
        bool inTag = false;
        while (it.NextAttribute()) {
            if (Named(it, kSrc) && WysiwygUtils::DoesImgSrcMatchForReplace(it.GetAttributeValue(), find, matchEnding) &&
                it.SetCurAttributeValue(newSource)) {
                inTag = true;
            }
        }
        if (inTag) {
            replaced = true;
            if (!all) break;
        }
    }
    return replaced;
}

bool CZQFormattedString::ReplaceImageTagsSourceAndSize(const CZQString& find, const CZQString& newSource,
                                                       unsigned width, unsigned height) {
    CZQHtmlTagIterator it;
    it.SetHtmlSource(*this);
    bool replaced = false;
    while (it.NextTag(kImg)) {
        bool matched = false;
        while (it.NextAttribute()) {
            if (Named(it, kSrc)) {
                if (WysiwygUtils::DoesImgSrcMatchForReplace(it.GetAttributeValue(), find, true) &&
                    it.SetCurAttributeValue(newSource)) {
                    matched = true;
                    replaced = true;
                }
            } else if (matched && width != 0 && Named(it, kWidth)) {
                it.SetCurAttributeValue(CZQString(width));
            } else if (matched && height != 0 && Named(it, kHeight)) {
                it.SetCurAttributeValue(CZQString(height));
            }
        }
    }
    return replaced;
}

bool CZQFormattedString::ReplaceImageTagsSourceAndRemoveSize(const CZQString& find, const CZQString& newSource,
                                                             bool removeAlways, unsigned maxWidth,
                                                             unsigned maxHeight) {
    CZQHtmlTagIterator it;
    it.SetHtmlSource(*this);
    bool replaced = false;
    while (it.NextTag(kImg)) {
        bool matched = false;
        bool have = it.NextAttribute();
        while (have) {
            bool removed = false;
            if (Named(it, kSrc)) {
                if (WysiwygUtils::DoesImgSrcMatchForReplace(it.GetAttributeValue(), find, true) &&
                    it.SetCurAttributeValue(newSource)) {
                    matched = true;
                    replaced = true;
                }
            } else if (matched && Named(it, kWidth)) {
                if (removeAlways || it.GetAttributeValue().AtoUI() >= maxWidth) removed = it.RemoveCurAttribute();
            } else if (matched && Named(it, kHeight)) {
                if (removeAlways || it.GetAttributeValue().AtoUI() >= maxHeight) removed = it.RemoveCurAttribute();
            }
            // A removal leaves the iterator on the following attribute.
            have = removed ? it.IsOnAttribute() : it.NextAttribute();
        }
    }
    return replaced;
}

bool CZQFormattedString::ApplySizeIfMissing(const CZQString& find, int width, int height) {
    CZQHtmlTagIterator it;
    it.SetHtmlSource(*this);
    bool inserted = false;
    while (it.NextTag(kImg)) {
        bool matched = false, hasWidth = false, hasHeight = false;
        while (it.NextAttribute()) {
            if (Named(it, kSrc)) {
                if (WysiwygUtils::DoesImgSrcMatchForReplace(it.GetAttributeValue(), find, true)) matched = true;
            } else if (matched && Named(it, kWidth)) {
                hasWidth = true;
            } else if (matched && Named(it, kHeight)) {
                hasHeight = true;
            }
        }
        if (!matched) continue;
        if (width > 0 && !hasWidth && it.InsertAttributeInCurTag(kWidth, CZQString(width))) inserted = true;
        if (height > 0 && !hasHeight && it.InsertAttributeInCurTag(kHeight, CZQString(height))) inserted = true;
    }
    return inserted;
}
