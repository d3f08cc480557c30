#include "gui/framework/coreqt/CVRThumbnailQt.h"

bool GetQImage(const CVRThumbnail& thumbnail, QImage& image) {
    image = QImage();
    if (thumbnail.m_data.empty() || thumbnail.m_data.size() > static_cast<size_t>(INT32_MAX)) return false;
    return image.loadFromData(reinterpret_cast<const uchar*>(thumbnail.m_data.data()),
                              static_cast<int>(thumbnail.m_data.size()));
}
