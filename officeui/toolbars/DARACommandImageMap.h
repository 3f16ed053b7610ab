// Which picture belongs to a command: an index into the shared toolbar
// images (a standard image) or into the user-drawn images (a user image).
// A command has at most one of the two; the first association wins.
#pragma once

#include "classlib/Afx.h"

#include <unordered_map>
#include <vector>

class CDARACommandImageMap {
public:
    virtual ~CDARACommandImageMap() = default;

    // Nothing for commands 0 and -1, nor when the command already has an
    // image of the other kind.
    void SetImage(UINT uiCmd, int iImage, BOOL bUserImage);
    // The stored index, or -1.
    int GetImage(UINT uiCmd, BOOL bUserImage) const;
    void RemoveUserImage(UINT uiCmd) { m_userImages.erase(uiCmd); }
    void RemoveAll();

    // How menus show a command: without an image (text only), or with an
    // image, a user image of its own when menuUserImage is 0 or more.
    void SetMenuImageMode(UINT uiCmd, BOOL bShowImage, int menuUserImage);
    BOOL IsMenuTextOnly(UINT uiCmd) const;
    // The user image menus show for the command, or -1.
    int GetMenuUserImage(UINT uiCmd) const;
    const std::vector<UINT>& GetMenuTextOnly() const { return m_menuTextOnly; }

private:
    std::unordered_map<UINT, int> m_images;
    std::unordered_map<UINT, int> m_userImages;
    std::vector<UINT> m_menuTextOnly;  // in the order they were made text only
    std::unordered_map<UINT, int> m_menuUserImages;
};

// The one map of the program.
CDARACommandImageMap& GetCommandImageMap();
inline int GetCommandImage(UINT uiCmd, BOOL bUserImage = FALSE)
{
    return GetCommandImageMap().GetImage(uiCmd, bUserImage);
}

// The same map under the names the customization code uses.
class CDARACommandManager {
public:
    static int GetCmdImage(UINT uiCmd, BOOL bUserImage) { return GetCommandImageMap().GetImage(uiCmd, bUserImage); }
    static void SetCmdImage(UINT uiCmd, int iImage, BOOL bUserImage)
    {
        GetCommandImageMap().SetImage(uiCmd, iImage, bUserImage);
    }
    static void ClearAllCmdImages() { GetCommandImageMap().RemoveAll(); }
};
