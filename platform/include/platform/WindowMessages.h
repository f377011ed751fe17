/*
 * Gives the window system's message, notification, style, key, text-drawing and font numbers their
 * Windows names and values, and packs and unpacks the two 16-bit halves of message parameters.
 * Style constants are bits joined with bitwise OR, while button types, background modes and show
 * commands are single values to compare. The helpers at the end pack and unpack parameters:
 * MakeWParam and MakePointParam pack, LowWord, HighWord, PointParamX and PointParamY unpack, and
 * the point pair keeps the sign of each coordinate.
 */
#pragma once
// Message, notification, style and key numbers of the window system under their Windows names
// and with the values Windows uses, so that window and dialog procedures read like the ones they
// stand in for.

#include <cstdint>

namespace platform {

// ---- Window messages
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_ENABLE = 0x000A;
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_GETTEXT = 0x000D;
inline constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_SETFONT = 0x0030;
inline constexpr std::uint32_t WM_GETFONT = 0x0031;
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;
inline constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr std::uint32_t WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr std::uint32_t WM_CTLCOLORBTN = 0x0135;
inline constexpr std::uint32_t WM_CTLCOLORDLG = 0x0136;
inline constexpr std::uint32_t WM_CTLCOLORSTATIC = 0x0138;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
// Messages a window class defines for itself are numbered from this value upwards, so they cannot
// collide with the system messages above.
inline constexpr std::uint32_t WM_USER = 0x0400;

// ---- Window styles
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
// WS_CAPTION holds two bits, 0x00800000 (WS_BORDER) and 0x00400000, so test it as (style &
// WS_CAPTION) == WS_CAPTION; a plain non-zero test also matches a style with only a border.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
// Dialog styles sit in the low bits of the same style word as the WS_ bits and are combined with
// them.
inline constexpr std::uint32_t DS_MODALFRAME = 0x80;
inline constexpr std::uint32_t DS_SETFONT = 0x40;

// ---- Window data (GetWindowLongPtr)
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWLP_USERDATA = -21;

// ---- ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// ---- Dialog results and codes
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// The DLGC_ codes are bits that a WM_GETDLGCODE answer joins with OR; they are intptr_t because
// they travel as message results.
inline constexpr std::intptr_t DLGC_WANTARROWS = 0x0001;
inline constexpr std::intptr_t DLGC_WANTTAB = 0x0002;
inline constexpr std::intptr_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr std::intptr_t DLGC_HASSETSEL = 0x0008;
inline constexpr std::intptr_t DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr std::intptr_t DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr std::intptr_t DLGC_RADIOBUTTON = 0x0040;
inline constexpr std::intptr_t DLGC_WANTCHARS = 0x0080;
inline constexpr std::intptr_t DLGC_STATIC = 0x0100;
inline constexpr std::intptr_t DLGC_BUTTON = 0x2000;

// ---- Buttons
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_CHECKBOX = 0x2;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xB;
inline constexpr std::uint32_t BS_TYPEMASK = 0xF;
inline constexpr std::uint32_t BM_GETCHECK = 0x00F0;
inline constexpr std::uint32_t BM_SETCHECK = 0x00F1;
inline constexpr std::uint32_t BM_CLICK = 0x00F5;
// The BST_ states are intptr_t because BM_GETCHECK answers them as a result.
inline constexpr std::intptr_t BST_UNCHECKED = 0;
inline constexpr std::intptr_t BST_CHECKED = 1;
inline constexpr std::uint32_t BN_CLICKED = 0;

// ---- Combo boxes
inline constexpr std::uint32_t CBS_DROPDOWN = 0x2;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
inline constexpr std::uint32_t CB_ADDSTRING = 0x0143;
inline constexpr std::uint32_t CB_DELETESTRING = 0x0144;
inline constexpr std::uint32_t CB_GETCOUNT = 0x0146;
inline constexpr std::uint32_t CB_GETCURSEL = 0x0147;
inline constexpr std::uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr std::uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr std::uint32_t CB_INSERTSTRING = 0x014A;
inline constexpr std::uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr std::uint32_t CB_SETCURSEL = 0x014E;
// CB_ERR is -1 as a signed result, so check it before using an answer as an index.
inline constexpr std::intptr_t CB_ERR = -1;
inline constexpr std::uint32_t CBN_SELCHANGE = 1;

// ---- Edits
inline constexpr std::uint32_t ES_LEFT = 0x0000;
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t EM_GETSEL = 0x00B0;
inline constexpr std::uint32_t EM_SETSEL = 0x00B1;
inline constexpr std::uint32_t EM_LIMITTEXT = 0x00C5;
inline constexpr std::uint32_t EM_GETLIMITTEXT = 0x00D5;
inline constexpr std::uint32_t EN_CHANGE = 0x0300;

// ---- Statics
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_CENTER = 0x0001;
inline constexpr std::uint32_t SS_RIGHT = 0x0002;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;

// ---- Virtual keys
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;
// The key of any other printable character typed (a stand-in for the layout's OEM keys).
inline constexpr std::uint32_t VK_OEM_OTHER = 0xDF;

// ---- Text drawing (GDI)
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// DT_LEFT is zero; DT_VCENTER and DT_SINGLELINE are joined with OR to one horizontal alignment.
inline constexpr std::uint32_t DT_LEFT = 0x0;
inline constexpr std::uint32_t DT_CENTER = 0x1;
inline constexpr std::uint32_t DT_RIGHT = 0x2;
inline constexpr std::uint32_t DT_VCENTER = 0x4;
inline constexpr std::uint32_t DT_SINGLELINE = 0x20;

// ---- Fonts (CreateFont)
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr std::uint32_t DEFAULT_CHARSET = 1;
inline constexpr std::uint32_t HANGUL_CHARSET = 129;
inline constexpr std::uint32_t OUT_DEFAULT_PRECIS = 0;
inline constexpr std::uint32_t OUT_TT_PRECIS = 4;
inline constexpr std::uint32_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr std::uint32_t DEFAULT_QUALITY = 0;
inline constexpr std::uint32_t PROOF_QUALITY = 2;
inline constexpr std::uint32_t DEFAULT_PITCH = 0;
inline constexpr std::uint32_t VARIABLE_PITCH = 2;
inline constexpr std::uint32_t FF_DONTCARE = 0x00;
inline constexpr std::uint32_t FF_ROMAN = 0x10;

// The low and high 16 bits of a message parameter, and a parameter made of two.
constexpr std::uint32_t LowWord(std::uintptr_t value)
{
    // Keeps bits 0 to 15; LowWord(0x00010005) is 5.
    return static_cast<std::uint32_t>(value & 0xFFFF);
}
constexpr std::uint32_t HighWord(std::uintptr_t value)
{
    // Shifts the high half down and masks, so bits above 31 of a 64-bit parameter are dropped;
    // HighWord(0x00010005) is 1.
    return static_cast<std::uint32_t>((value >> 16) & 0xFFFF);
}
constexpr std::uintptr_t MakeWParam(std::uint32_t low, std::uint32_t high)
{
    // Each part is masked to 16 bits before the shift, so MakeWParam(5, 1) is 0x00010005 and
    // MakeWParam(0x12345, 0) keeps only 0x2345; a WM_COMMAND wParam with the control id low and a
    // code such as BN_CLICKED high is built this way.
    return static_cast<std::uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
// A point in lParam of a mouse message: x in the low word, y in the high word (signed).
constexpr std::intptr_t MakePointParam(std::int32_t x, std::int32_t y)
{
    // Going through uint32_t makes a negative coordinate wrap to its 16-bit two's complement: x =
    // -3 gives 0xFFFD in the low word, y = 2 gives 0x00020000, together 0x0002FFFD.
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFF) |
                                      ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
}
constexpr std::int32_t PointParamX(std::intptr_t lParam)
{
    // The cast to int16_t restores the sign that LowWord would lose: 0xFFFD becomes -3, not 65533;
    // only -32768 to 32767 survive a round trip, and larger values wrap.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFF);
}
constexpr std::int32_t PointParamY(std::intptr_t lParam)
{
    // Like PointParamX on the high word; the lParam is narrowed to 32 bits first, so 0x0002FFFD
    // gives y = 2.
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF);
}

}  // namespace platform
