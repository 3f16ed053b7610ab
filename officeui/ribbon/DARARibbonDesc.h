// A ribbon described as plain objects, independent of any window: read from
// and written to the "DARA_RIBBON" XML text, then turned into a live ribbon
// bar by CDARARibbonDescBuilder. Each typed description carries its type name
// (the text of its "ELEMENT_NAME" element); arrays of descriptions own their
// entries.
#pragma once

#include <climits>
#include <vector>

#include "officeui/foundation/DARAImageStrip.h"

class CDARATagParser;

// The "ID" element: a symbolic name kept as text, and the command number.
struct CDARARibbonDescID {
    // Not used when the live element is made; the builder passes on the number alone.
    CString m_strName;
    UINT m_nValue = 0;
};

// An image named by its resource; the loader fills the strip.
class CDARARibbonDescImage {
public:
    // Tells whether the strip has its image, not whether a name was given: an image can be named
    // and still not loaded.
    BOOL IsLoaded() const { return m_Image.GetImageWell() != nullptr; }

    CString m_strName;
    CDARAImageStrip m_Image;
};

// One default command of the quick access toolbar.
struct CDARARibbonQATItemDesc {
    CDARARibbonDescID m_ID;
    // Handed to the toolbar's default state together with the command number.
    BOOL m_bVisible = TRUE;
};

// Base of all typed descriptions. A derived class reads itself from text and writes itself back,
// while the static functions here give it the factory and the common text helpers.
class CDARARibbonElementDesc {
public:
    explicit CDARARibbonElementDesc(LPCTSTR lpszTypeName);
    // Virtual because owners delete their children through pointers to base classes.
    virtual ~CDARARibbonElementDesc();
    // Derived classes own their children through raw pointers, so a copy would delete the same
    // children twice.
    CDARARibbonElementDesc(const CDARARibbonElementDesc&) = delete;
    CDARARibbonElementDesc& operator=(const CDARARibbonElementDesc&) = delete;

    // Fills the description from the inner text of its element.
    virtual BOOL Read(const CString& strText) = 0;
    // Appends the description's elements to strText.
    virtual void Write(CString& strText) const;

    // The builder picks the live class by this name and also checks the C++ type, so the two have
    // to agree.
    const CString& GetTypeName() const { return m_strTypeName; }

    // A new description for a type name (exact case), null for none.
    static CDARARibbonElementDesc* CreateFromName(const CString& strName);
    // Knows only the kinds that can be children of a list; the name of a container gives null.
    static CDARARibbonElementDesc* CreateElementFromName(const CString& strName);
    // A new description read from an element block's inner text; null when
    // its "ELEMENT_NAME" is missing, empty or unknown.
    static CDARARibbonElementDesc* CreateFromText(const CString& strText);

    // Writing helpers: each answers an empty text when the value is the
    // default (or empty), so that defaults are left out of the document.
    static CString FormatTag(LPCTSTR lpszTag, const CString& strValue, LPCTSTR lpszDefault = L"");
    // A value equal to nDefault leaves no trace in the text, so the default passed has to be the
    // one a new description starts with. A width of 108 is the default for a combo box but not for
    // an edit, which starts at 0.
    static CString FormatIntTag(LPCTSTR lpszTag, int nValue, int nDefault);
    static CString FormatUIntTag(LPCTSTR lpszTag, UINT nValue, UINT nDefault);
    static CString FormatBoolTag(LPCTSTR lpszTag, BOOL bValue, BOOL bDefault);
    static CString FormatSizeTag(LPCTSTR lpszTag, CSize size, CSize sizeDefault);
    static CString FormatColorTag(LPCTSTR lpszTag, COLORREF color, COLORREF colorDefault);
    static CString FormatImageTag(LPCTSTR lpszTag, const CDARARibbonDescImage& image);
    static CString FormatTextTag(LPCTSTR lpszTag, const CString& strValue);
    static CString FormatIDTag(const CDARARibbonDescID& id);
    static void AppendLine(CString& strText, const CString& strLine);
    static void AppendBlock(CString& strText, LPCTSTR lpszTag, const CString& strContent);
    static CString EscapeText(const CString& strText);
    static CString UnescapeText(const CString& strText);

    // Reading helpers on top of the tag parser.
    static BOOL ReadText(CDARATagParser& parser, LPCTSTR lpszTag, CString& strValue);
    static BOOL ReadUInt(CDARATagParser& parser, LPCTSTR lpszTag, UINT& nValue);
    static BOOL ReadByte(CDARATagParser& parser, LPCTSTR lpszTag, BYTE& nValue);
    static BOOL ReadID(CDARATagParser& parser, CDARARibbonDescID& id);
    static BOOL ReadImage(CDARATagParser& parser, LPCTSTR lpszTag, CDARARibbonDescImage& image);
    // A wide decimal as an unsigned pattern: negative numbers down to INT_MIN
    // keep their 32 bits, anything outside the 32-bit range saturates.
    static UINT ParseUnsigned(const CString& strValue);

    // How deep lists of described children may nest before the reader
    // stops; a hostile document then fails instead of exhausting the stack.
    static const int MaxNesting = 32;
    // Stays TRUE until ResetNesting clears it, so it can still be asked after the reading has
    // unwound.
    static BOOL NestingExceeded() { return s_bNestingExceeded; }
    static void ResetNesting();

protected:
    // Set by the constructor from the name each class passes up; there is no public setter.
    CString m_strTypeName;

    // Lets the nesting helper reach the two protected statics below.
    friend class CDARARibbonDescNesting;
    static int s_nNesting;
    static BOOL s_bNestingExceeded;
};

// The part shared by everything that can stand in a panel, a menu or the status bar. Derived
// classes add their own values, and arrays of children are typed on this class.
class CDARARibbonBaseElementDesc : public CDARARibbonElementDesc {
public:
    explicit CDARARibbonBaseElementDesc(LPCTSTR lpszTypeName) : CDARARibbonElementDesc(lpszTypeName) {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // Its number becomes the command ID of the live element.
    CDARARibbonDescID m_ID;
    CString m_strText;
    CString m_strToolTip;
    CString m_strDescription;
    // Passed to the live element together with the menu keys in one call.
    CString m_strKeys;
    CString m_strMenuKeys;
    // For a palette's sub-items the builder reads this flag from the palette, not from the items.
    BOOL m_bIsOnPaletteTop = FALSE;
    // Reaches buttons and labels; other live elements do not take it.
    BOOL m_bIsAlwaysLarge = FALSE;
};

// The array itself deletes nothing: whoever holds one must delete the entries in its destructor.
typedef CArray<CDARARibbonBaseElementDesc*, CDARARibbonBaseElementDesc*> CDARARibbonBaseElementDescArray;

// In a panel or the main area of the status bar it only marks the place, where the live parent
// makes a separator of its own.
class CDARARibbonSeparatorDesc : public CDARARibbonBaseElementDesc {
public:
    CDARARibbonSeparatorDesc() : CDARARibbonBaseElementDesc(L"Separator") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    BOOL m_bIsHoriz = FALSE;
};

// Holds elements with an image strip in common. It owns the sub-items and deletes them in its
// destructor.
class CDARARibbonButtonsGroupDesc : public CDARARibbonBaseElementDesc {
public:
    CDARARibbonButtonsGroupDesc() : CDARARibbonBaseElementDesc(L"Group") {}
    ~CDARARibbonButtonsGroupDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // Sized like the third entry of m_sizeImage when the group stands directly in the status bar.
    CDARARibbonDescImage m_Images;
    CDARARibbonBaseElementDescArray m_arSubItems;
};

// Base of the clickable kinds and also of edits, combo boxes and status panes, so all of these can
// carry image indexes and sub-items. Derived classes pass their type name through the second
// constructor.
class CDARARibbonButtonDesc : public CDARARibbonBaseElementDesc {
public:
    CDARARibbonButtonDesc() : CDARARibbonButtonDesc(L"Button") {}
    explicit CDARARibbonButtonDesc(LPCTSTR lpszTypeName) : CDARARibbonBaseElementDesc(lpszTypeName) {}
    ~CDARARibbonButtonDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // Index into the strip of whatever holds the button; -1 means no image.
    int m_nSmallImageIndex = -1;
    int m_nLargeImageIndex = -1;
    BOOL m_bIsDefaultCommand = TRUE;
    // Only the plain "Button" kind hands this to its live object.
    BOOL m_bIsAlwaysShowDescription = FALSE;
    // Owned; the builder makes an element from each entry and adds it beneath the button.
    CDARARibbonBaseElementDescArray m_arSubItems;
};

class CDARARibbonLabelDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonLabelDesc() : CDARARibbonButtonDesc(L"Label") {}
};

// Adds no values of its own; the separate class is what lets the builder tell a check box from a
// plain button.
class CDARARibbonCheckBoxDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonCheckBoxDesc() : CDARARibbonButtonDesc(L"Button_Check") {}
};

class CDARARibbonRadioButtonDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonRadioButtonDesc() : CDARARibbonButtonDesc(L"Button_Radio") {}
};

// The builder sends live buttons of this kind to the bottom of the main panel instead of into its
// ordinary element list.
class CDARARibbonMainPanelButtonDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonMainPanelButtonDesc() : CDARARibbonButtonDesc(L"Button_Main_Panel") {}
};

// Stands by value in each panel, so a panel has this description even when no command was given.
class CDARARibbonLaunchButtonDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonLaunchButtonDesc() : CDARARibbonButtonDesc(L"Button_Launch") {}
    // Writes nothing while the button has no command.
    void Write(CString& strText) const override;
};

// A button that adds a link target to the usual text and command.
class CDARARibbonHyperlinkDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonHyperlinkDesc() : CDARARibbonButtonDesc(L"Button_Hyperlink") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CString m_strLink;
};

// Describes the bar's main button, which shows a whole image rather than an indexed one from a
// strip.
class CDARARibbonMainButtonDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonMainButtonDesc() : CDARARibbonButtonDesc(L"Button_Main") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CDARARibbonDescImage m_Image;
};

// A status bar text pane; its extra values are applied after the common ones.
class CDARARibbonStatusBarPaneDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonStatusBarPaneDesc() : CDARARibbonButtonDesc(L"StatusPane") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // Left empty, it is not passed to the live pane, which then keeps its own setting.
    CString m_strAlmostLargeText;
    BOOL m_bIsStatic = TRUE;
    int m_nTextAlign = 0;
};

// Also the base of the combo boxes, which share its widths. The second constructor takes the type
// name for them.
class CDARARibbonEditDesc : public CDARARibbonButtonDesc {
public:
    CDARARibbonEditDesc() : CDARARibbonEditDesc(L"Edit") {}
    explicit CDARARibbonEditDesc(LPCTSTR lpszTypeName) : CDARARibbonButtonDesc(lpszTypeName) {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    int m_nWidth = 0;
    // Applied only when above 0, so the initial 0 means that no floaty width is set.
    int m_nWidthFloaty = 0;
    // Without it the limits below are not passed to the live edit at all.
    BOOL m_bHasSpinButtons = FALSE;
    // Both limits start at the same value, the largest int, so the range has to be given together
    // with the spin buttons.
    int m_nMin = INT_MAX;
    int m_nMax = INT_MAX;
};

class CDARARibbonComboBoxDesc : public CDARARibbonEditDesc {
public:
    CDARARibbonComboBoxDesc() : CDARARibbonComboBoxDesc(L"ComboBox") {}
    // Runs after the edit part is complete, so 108 replaces the edit's initial width of 0; the
    // font combo box gets it too.
    explicit CDARARibbonComboBoxDesc(LPCTSTR lpszTypeName) : CDARARibbonEditDesc(lpszTypeName) { m_nWidth = 108; }
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    BOOL m_bHasEditBox = FALSE;
    BOOL m_bHasDropDownList = TRUE;
    BOOL m_bResizeDropDownList = TRUE;
    // Added to the live combo box in this order, each with 0 as its data.
    CStringArray m_arItems;
};

// Turns the edit box on in its constructor, where a plain combo box starts with it off.
class CDARARibbonFontComboBoxDesc : public CDARARibbonComboBoxDesc {
public:
    CDARARibbonFontComboBoxDesc() : CDARARibbonComboBoxDesc(L"ComboBox_Font") { m_bHasEditBox = TRUE; }
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // This and the next two values go straight to the constructor of the live font combo box.
    int m_nFontType = 7;
    BYTE m_nCharSet = 1;
    BYTE m_nPitchAndFamily = 0;
};

// Base of the color and undo buttons as well, which share the mode and menu resize settings.
class CDARARibbonPaletteButtonDesc : public CDARARibbonButtonDesc {
public:
    // Only a plain palette starts with button mode off. The color and undo classes use the other
    // constructor and keep the initial TRUE, so the default depends on the class.
    CDARARibbonPaletteButtonDesc() : CDARARibbonPaletteButtonDesc(L"Button_Palette") { m_bIsButtonMode = FALSE; }
    explicit CDARARibbonPaletteButtonDesc(LPCTSTR lpszTypeName) : CDARARibbonButtonDesc(lpszTypeName) {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    BOOL m_bIsButtonMode = TRUE;
    BOOL m_bEnableMenuResize = FALSE;
    // Passed along with the flag above in a single call.
    BOOL m_bMenuResizeVertical = FALSE;
};

// Adds the starting color, the size of a color box and the look to a palette.
class CDARARibbonColorButtonDesc : public CDARARibbonPaletteButtonDesc {
public:
    CDARARibbonColorButtonDesc() : CDARARibbonPaletteButtonDesc(L"Button_Color") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    COLORREF m_clrColor = 0;
    CSize m_sizeBox = CSize(22, 22);
    BOOL m_bIsSimpleLook = FALSE;
};

class CDARARibbonUndoButtonDesc : public CDARARibbonPaletteButtonDesc {
public:
    CDARARibbonUndoButtonDesc() : CDARARibbonPaletteButtonDesc(L"Button_Undo") {}
};

// A slider is no button, so it has no image indexes and no sub-items.
class CDARARibbonSliderDesc : public CDARARibbonBaseElementDesc {
public:
    CDARARibbonSliderDesc() : CDARARibbonBaseElementDesc(L"Slider") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    DWORD m_dwStyle = 0;
    int m_nWidth = 100;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    BOOL m_bZoomButtons = FALSE;
};

// Like the slider it takes its limits before its position when the live bar is made.
class CDARARibbonProgressBarDesc : public CDARARibbonBaseElementDesc {
public:
    CDARARibbonProgressBarDesc() : CDARARibbonBaseElementDesc(L"Progress") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    int m_nWidth = 100;
    int m_nHeight = 22;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    BOOL m_bInfinite = FALSE;
};

// One panel of a category with its launch button and elements, which it owns.
class CDARARibbonPanelDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonPanelDesc() : CDARARibbonElementDesc(L"Panel") {}
    ~CDARARibbonPanelDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CString m_strName;
    CString m_strKeys;
    // Index into the ribbon bar's own strip, not into a strip of the category; -1 means no icon.
    int m_nImageIndex = -1;
    BOOL m_bJustifyColumns = FALSE;
    BOOL m_bCenterColumnVert = FALSE;
    CDARARibbonLaunchButtonDesc m_btnLaunch;
    // Added to the live panel in this order.
    CDARARibbonBaseElementDescArray m_arElements;
};

// A ribbon tab with its two image strips. It owns both the panels and the loose elements.
class CDARARibbonCategoryDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonCategoryDesc() : CDARARibbonElementDesc(L"Category") {}
    ~CDARARibbonCategoryDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CString m_strName;
    CString m_strKeys;
    CDARARibbonDescImage m_SmallImages;
    CDARARibbonDescImage m_LargeImages;
    CArray<CDARARibbonPanelDesc*, CDARARibbonPanelDesc*> m_arPanels;
    // These go to the live category as hidden elements, outside any panel.
    CDARARibbonBaseElementDescArray m_arElements;
};

typedef CArray<CDARARibbonCategoryDesc*, CDARARibbonCategoryDesc*> CDARARibbonCategoryDescArray;

// The category behind the main button. It has elements directly instead of panels.
class CDARARibbonMainCategoryDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonMainCategoryDesc() : CDARARibbonElementDesc(L"Category_Main") {}
    ~CDARARibbonMainCategoryDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CString m_strName;
    CDARARibbonDescImage m_SmallImages;
    CDARARibbonDescImage m_LargeImages;
    CDARARibbonBaseElementDescArray m_arElements;
    // The label and width below count only while this is TRUE.
    BOOL m_bRecentListEnable = FALSE;
    CString m_strRecentListLabel;
    int m_nRecentListWidth = 300;
};

// A group of context categories. The live bar gets no object for it; its text, ID and color are
// repeated with each category it owns.
class CDARARibbonContextDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonContextDesc() : CDARARibbonElementDesc(L"Context") {}
    ~CDARARibbonContextDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CDARARibbonDescID m_ID;
    CString m_strText;
    // Cast to COLORREF when the category is made.
    int m_nColor = 0;
    CDARARibbonCategoryDescArray m_arCategories;
};

// The default commands of the quick access toolbar, in order. An empty list leaves the live
// toolbar untouched.
class CDARARibbonQATDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonQATDesc() : CDARARibbonElementDesc(L"QAT") {}
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    // Kept by value, as an item owns nothing that would need deleting.
    std::vector<CDARARibbonQATItemDesc> m_arItems;
    // Takes effect only together with a list that is not empty.
    BOOL m_bOnTop = TRUE;
};

// The root of the ribbon part. It owns the main button, main category, categories and contexts
// through pointers, and holds the rest by value.
class CDARARibbonBarDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonBarDesc();
    ~CDARARibbonBarDesc() override;
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    BOOL m_bToolTip = TRUE;
    BOOL m_bToolTipDescr = TRUE;
    BOOL m_bKeyTips = TRUE;
    BOOL m_bPrintPreview = TRUE;
    // Serves the panel icons and the buttons in the tab row.
    CDARARibbonDescImage m_Images;
    // Null when the document has none; deleted by the destructor, as is the main category.
    CDARARibbonMainButtonDesc* m_btnMain = nullptr;
    CDARARibbonMainCategoryDesc* m_MainCategory = nullptr;
    CDARARibbonQATDesc m_QAToolbar;
    // Used only as a holder for its sub-items, which go one by one into the tab row.
    CDARARibbonButtonsGroupDesc m_TabElements;
    CDARARibbonCategoryDescArray m_arCategories;
    CArray<CDARARibbonContextDesc*, CDARARibbonContextDesc*> m_arContexts;
};

// The elements of one area of the status bar with their labels and flags.
class CDARARibbonStatusBarElementList {
public:
    CDARARibbonStatusBarElementList() = default;
    // Deletes the elements, so the list must be their only owner.
    ~CDARARibbonStatusBarElementList() { RemoveAll(); }
    CDARARibbonStatusBarElementList(const CDARARibbonStatusBarElementList&) = delete;
    CDARARibbonStatusBarElementList& operator=(const CDARARibbonStatusBarElementList&) = delete;

    void Add(CDARARibbonBaseElementDesc* pElement, const CString& strLabel, BOOL bVisible);
    void RemoveAll();
    int GetCount() const { return (int)m_arElements.GetSize(); }

    // Entry i here belongs with entry i of the labels and the flags. Use Add and RemoveAll, which
    // change all three together; touching one array alone would shift the pairs.
    CDARARibbonBaseElementDescArray m_arElements;
    CStringArray m_arLabels;
    CArray<BOOL, BOOL> m_arVisible;
};

// Describes the two areas of the status bar, the main one and the extended one, and the strip
// their buttons share.
class CDARARibbonStatusBarDesc : public CDARARibbonElementDesc {
public:
    CDARARibbonStatusBarDesc();
    BOOL Read(const CString& strText) override;
    void Write(CString& strText) const override;

    CDARARibbonStatusBarElementList m_Elements;
    CDARARibbonStatusBarElementList m_ExElements;
    CDARARibbonDescImage m_Images;
};

// The whole document: header, ribbon bar and status bar.
class CDARARibbonDescription {
public:
    // Bit values to be combined: 1 | 2 = 3 asks for both parts, which is the default.
    enum { PartRibbonBar = 1, PartStatusBar = 2 };

    CDARARibbonDescription();
    virtual ~CDARARibbonDescription();
    // The parts hold owning pointers, so the whole document cannot be copied either.
    CDARARibbonDescription(const CDARARibbonDescription&) = delete;
    CDARARibbonDescription& operator=(const CDARARibbonDescription&) = delete;

    // FALSE when the mask asks for nothing, the text has no "HEADER" or the
    // document nests deeper than the reader follows.
    virtual BOOL Read(const CString& strText, int nParts = PartRibbonBar | PartStatusBar);
    virtual void Write(CString& strText, int nParts = PartRibbonBar | PartStatusBar) const;

    // Every image reference the loader fills, in loading order.
    void CollectImages(CArray<CDARARibbonDescImage*, CDARARibbonDescImage*>& arImages);

    // The builder also passes the first two to every category it makes.
    CSize m_sizeImage[3];  // small, large, status-bar group
    CDARARibbonBarDesc m_RibbonBar;
    CDARARibbonStatusBarDesc m_StatusBar;
    UINT m_nVersion = 1;

private:
    // Must be called again after m_sizeImage changes, since each strip keeps a size of its own.
    void ApplyImageSizes();
};
