#include "officeui/toolbars/DARACommandImageMap.h"

void CDARACommandImageMap::SetImage(UINT uiCmd, int iImage, BOOL bUserImage)
{
    if (uiCmd == 0 || uiCmd == static_cast<UINT>(-1))
        return;
    auto& own = bUserImage ? m_userImages : m_images;
    const auto& other = bUserImage ? m_images : m_userImages;
    if (other.count(uiCmd))
        return;
    own[uiCmd] = iImage;
}

int CDARACommandImageMap::GetImage(UINT uiCmd, BOOL bUserImage) const
{
    const auto& map = bUserImage ? m_userImages : m_images;
    auto it = map.find(uiCmd);
    return it == map.end() ? -1 : it->second;
}

void CDARACommandImageMap::RemoveAll()
{
    m_images.clear();
    m_userImages.clear();
}

CDARACommandImageMap& GetCommandImageMap()
{
    static CDARACommandImageMap map;
    return map;
}
