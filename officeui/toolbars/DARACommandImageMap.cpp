/*
 * Keeps, per command ID, the image a command has and the way menus show it. SetImage and GetImage
 * work on separate maps for standard and user images, while SetMenuImageMode maintains a text-only
 * list and a map of menu user images.
 */
#include "officeui/toolbars/DARACommandImageMap.h"

#include <algorithm>

void CDARACommandImageMap::SetImage(UINT uiCmd, int iImage, BOOL bUserImage)
{
    if (uiCmd == 0 || uiCmd == static_cast<UINT>(-1))
        return;
    auto& own = bUserImage ? m_userImages : m_images;
    const auto& other = bUserImage ? m_images : m_userImages;
    // An ID in the other map is refused, so going from a user to a standard image needs
    // RemoveUserImage first. Within its own map a later call overwrites the index.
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
    m_menuTextOnly.clear();
    m_menuUserImages.clear();
}

void CDARACommandImageMap::SetMenuImageMode(UINT uiCmd, BOOL bShowImage, int menuUserImage)
{
    if (!bShowImage) {
        // Dropping the menu image here keeps a command from being both text only and illustrated.
        m_menuUserImages.erase(uiCmd);
        if (!IsMenuTextOnly(uiCmd))
            m_menuTextOnly.push_back(uiCmd);
        return;
    }
    m_menuTextOnly.erase(std::remove(m_menuTextOnly.begin(), m_menuTextOnly.end(), uiCmd), m_menuTextOnly.end());
    if (menuUserImage >= 0)
        m_menuUserImages[uiCmd] = menuUserImage;
    else
        m_menuUserImages.erase(uiCmd);
}

BOOL CDARACommandImageMap::IsMenuTextOnly(UINT uiCmd) const
{
    return std::find(m_menuTextOnly.begin(), m_menuTextOnly.end(), uiCmd) != m_menuTextOnly.end();
}

int CDARACommandImageMap::GetMenuUserImage(UINT uiCmd) const
{
    auto it = m_menuUserImages.find(uiCmd);
    return it == m_menuUserImages.end() ? -1 : it->second;
}

CDARACommandImageMap& GetCommandImageMap()
{
    static CDARACommandImageMap map;
    return map;
}
