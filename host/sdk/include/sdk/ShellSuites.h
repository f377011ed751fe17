#pragma once
// Suites of the host application's shell: plug-in access, notifiers, menus, tools, annotators,
// panels, alerts, folders, timers, undo, themes and the panel extensions.

#include <vector>

#include "sdk/HostTypes.h"
#include "sdk/PlacedSuites.h"

struct AccessSuite {
    static constexpr const char* kName = "SP Access Suite";
    static constexpr int32_t kVersion = 3;
    // Keeps the plug-in loaded until the matching release.
    HostErr (*AcquirePlugin)(PluginRef plugin, AccessRef* access);
    HostErr (*ReleasePlugin)(AccessRef access);
};

struct PluginSuite {
    static constexpr const char* kName = "AI Plugin Suite";
    static constexpr int32_t kVersion = 5;
    HostErr (*SetPluginName)(PluginRef plugin, const char* name);
    HostErr (*GetPluginName)(PluginRef plugin, std::string* name);
};

// The host application context a plug-in works in while it acts outside a host message (an
// event from one of its HTML panels, for instance).
struct ContextSuite {
    static constexpr const char* kName = "AI Context Suite";
    static constexpr int32_t kVersion = 10;
    HostErr (*PushAppContext)(PluginRef plugin, AppContextHandle* context);
    // Closes a context PushAppContext opened; contexts close in any order.
    HostErr (*PopAppContext)(AppContextHandle context);
};

struct NotifierSuite {
    static constexpr const char* kName = "AI Notifier Suite";
    static constexpr int32_t kVersion = 4;
    // Registers interest in notifications of the given type.
    HostErr (*AddNotifier)(PluginRef plugin, const char* name, const char* type,
                           NotifierHandle* notifier);
};

// A path of the file system as the host hands it over: a Windows path in UTF-8, and whether it
// names a folder (a folder chosen in a dialog, or a text ending in a separator). Empty: none.
struct FilePath {
    std::string text;
    bool folder = false;
};

// What a dialog the user cancelled answers.
inline constexpr HostErr kUserCanceledErr = FourCharCode("STOP");

struct UserSuite {
    static constexpr const char* kName = "AI User Suite";
    static constexpr int32_t kVersion = 21;
    // Shows a modal alert with the text.
    HostErr (*MessageAlert)(const UnicodeString& text);
    HostErr (*CreateCursorResourceManager)(PluginRef plugin, CursorResourceManager* manager);
    HostErr (*DisposeCursorResourceManager)(CursorResourceManager manager);
    // Sets the tool cursor to a cursor resource of the plug-in.
    HostErr (*SetCursor)(int32_t cursorId, CursorResourceManager manager);
    // A modal dialog with the title in which the user chooses a folder: *path is the folder
    // chosen; a cancel leaves *path empty and answers kUserCanceledErr.
    HostErr (*GetDirectoryDialog)(const UnicodeString& title, FilePath* path);
    // The same for choosing a file, offered among the files whose extensions fileTypes lists
    // (null: every file).
    HostErr (*GetFileDialog)(const UnicodeString& title, const std::vector<std::string>* fileTypes,
                             FilePath* path);
};

struct FilePathSuite {
    static constexpr const char* kName = "AI File Path Suite";
    static constexpr int32_t kVersion = 8;
    // The path a text (UTF-8) names; a text ending in "\\" or "/" names a folder.
    HostErr (*SetFromText)(const std::string& text, FilePath* path);
    // The folder of the path: the path itself when it names a folder, else the folder its file
    // lies in ("" when it names none); without a trailing separator, in UTF-8.
    HostErr (*GetDirectory)(const FilePath& path, std::string* folder);
    // The name of the file the path names without its extension (from its last "." on), in
    // UTF-8; "" for a folder.
    HostErr (*GetFileNameNoExt)(const FilePath& path, std::string* name);
};

// Folder types of the folders suite.
inline constexpr int32_t kPluginsFolderType = 1;
inline constexpr int32_t kMyDocumentsFolderType = 16;  // the user's documents

struct FoldersSuite {
    static constexpr const char* kName = "AI Folders Suite";
    static constexpr int32_t kVersion = 5;
    // The host folder of the type, as a full path (UTF-16) ending in a separator.
    HostErr (*FindFolder)(int32_t type, bool createFolder, UnicodeString* path);
};

// Character encodings of the Unicode string suite.
inline constexpr int32_t kUtf8Encoding = 1;
inline constexpr int32_t kPlatformEncoding = 2;  // the system's ANSI code page

struct UnicodeStringSuite {
    static constexpr const char* kName = "AI Unicode String Suite";
    static constexpr int32_t kVersion = 9;
    HostErr (*Initialize)(UnicodeString* target, const std::string& text, int32_t encoding);
    HostErr (*GetAs)(const UnicodeString& source, int32_t encoding, std::string* text);
    // Looks a "$$$/key=Default" localisation key up; without a translation the default text.
    HostErr (*Localize)(const char* key, UnicodeString* text);
};

struct MenuData {
    const char* groupName = nullptr;
    UnicodeString itemText;
};

// Menu update flags returned by GetUpdateFlags.
struct MenuSuite {
    static constexpr const char* kName = "AI Menu Suite";
    static constexpr int32_t kVersion = 11;
    HostErr (*AddMenuItem)(PluginRef plugin, const char* name, const MenuData* data,
                           int32_t options, MenuItemHandle* item);
    // Adds a menu group named groupName whose items appear as a submenu of the item.
    HostErr (*AddMenuGroupAsSubMenu)(const char* groupName, int32_t options, MenuItemHandle item,
                                     MenuGroupHandle* group);
    HostErr (*EnableItem)(MenuItemHandle item);
    HostErr (*DisableItem)(MenuItemHandle item);
    HostErr (*CheckItem)(MenuItemHandle item, bool checked);
    HostErr (*GetItemText)(MenuItemHandle item, UnicodeString* text);
    HostErr (*GetUpdateFlags)(int32_t* flags);
};

// Tool registration data.
inline constexpr int32_t kNewToolGroupOrSet = -2;

struct AddToolData {
    UnicodeString title;
    UnicodeString tooltip;
    int32_t normalIconId = 0;
    int32_t darkIconId = 0;
    int32_t iconType = 0;
    int16_t sameGroupAs = kNewToolGroupOrSet;  // tool number of the group's first tool
    int16_t sameToolsetAs = kNewToolGroupOrSet;
};

struct ToolSuite {
    static constexpr const char* kName = "AI Tool Suite";
    static constexpr int32_t kVersion = 19;
    HostErr (*AddTool)(PluginRef plugin, const char* name, const AddToolData* data, int32_t options,
                       ToolHandle* tool);
    // The tool number of a tool known by its title text.
    HostErr (*GetToolNumberFromName)(const char* name, int16_t* number);
    // Makes the named tool (one of the host's own, such as its selection tool) the current tool.
    HostErr (*SetSelectedToolByName)(const char* name);
    HostErr (*GetSelectedTool)(ToolHandle* tool);
};

struct AnnotatorSuite {
    static constexpr const char* kName = "AI Annotator Suite";
    static constexpr int32_t kVersion = 6;
    HostErr (*AddAnnotator)(PluginRef plugin, const char* name, AnnotatorHandle* annotator);
    HostErr (*SetAnnotatorActive)(AnnotatorHandle annotator, bool active);
    // Asks the host to redraw the annotations inside the rectangle (view pixels); view null: any.
    HostErr (*InvalAnnotationRect)(DocumentViewHandle view, const ViewRect* rect);
};

struct AnnotatorDrawerSuite {
    static constexpr const char* kName = "AI Annotator Drawer Suite";
    static constexpr int32_t kVersion = 8;
    HostErr (*SetColor)(AnnotatorDrawerHandle drawer, const RgbColor* color);
    HostErr (*SetLineWidth)(AnnotatorDrawerHandle drawer, double width);
    HostErr (*SetLineDashed)(AnnotatorDrawerHandle drawer, bool dashed);
    HostErr (*SetLineDashedEx)(AnnotatorDrawerHandle drawer, const float* dashes, int32_t count);
    HostErr (*DrawLine)(AnnotatorDrawerHandle drawer, ViewPoint start, ViewPoint end);
    HostErr (*DrawRect)(AnnotatorDrawerHandle drawer, ViewRect rect, bool fill);
    HostErr (*DrawEllipse)(AnnotatorDrawerHandle drawer, ViewRect rect, bool fill);
    // A Bezier path from start through count triples (control 1, control 2, end point).
    HostErr (*DrawBezier)(AnnotatorDrawerHandle drawer, ViewPoint start, const ViewPoint* triples,
                          int32_t count, bool fill);
    HostErr (*DrawText)(AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                        bool highlight);
    // Draws the text inside the rectangle: horizontal 0 left, 1 centred, 2 right; vertical 0
    // top, 1 centred, 2 bottom. The final flag is passed on as given.
    HostErr (*DrawTextAligned)(AnnotatorDrawerHandle drawer, const UnicodeString& text,
                               ViewRect rect, int32_t horizontal, int32_t vertical, bool final);
    HostErr (*SetFontSize)(AnnotatorDrawerHandle drawer, double size);
    HostErr (*SetFontPreset)(AnnotatorDrawerHandle drawer, int32_t preset);
    HostErr (*SetFontByFontKey)(AnnotatorDrawerHandle drawer, FontKey font);
    HostErr (*GetTextBounds)(AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                             ViewRect* bounds);
};

struct UndoSuite {
    static constexpr const char* kName = "AI Undo Suite";
    static constexpr int32_t kVersion = 11;
    // Undoes the changes of the current host context.
    HostErr (*UndoChanges)();
    HostErr (*SetUndoText)(const UnicodeString& undoText, const UnicodeString& redoText);
    // Stops recording the document changes that follow for undo, and records them again.
    HostErr (*SuspendUndoRecording)();
    HostErr (*ResumeUndoRecording)();
};

struct StringFormatUtilsSuite {
    static constexpr const char* kName = "AI String Format Utils Suite";
    static constexpr int32_t kVersion = 3;
    // The number a whole text writes (blanks around it allowed); kBadParameterErr for any other
    // text.
    HostErr (*StringToReal)(const char* text, double* value);
};

struct PanelSize {
    int32_t width = 0;
    int32_t height = 0;
};

using PanelFlyoutHandler = void (*)(PanelHandle panel, uint32_t itemId);
using PlatformWindowHandle = void*;

struct PanelSuite {
    static constexpr const char* kName = "AI Panel Suite";
    static constexpr int32_t kVersion = 4;
    HostErr (*Create)(PluginRef plugin, const UnicodeString& id, const UnicodeString& title,
                      int32_t stateCount, PanelSize minSize, bool resizable,
                      FlyoutMenuHandle flyout, void* userData, PanelHandle* panel);
    HostErr (*Destroy)(PanelHandle panel);
    HostErr (*Show)(PanelHandle panel, bool show);
    HostErr (*IsShown)(PanelHandle panel, bool* shown);
    HostErr (*GetUserData)(PanelHandle panel, void** userData);
    HostErr (*GetPlatformWindow)(PanelHandle panel, PlatformWindowHandle* window);
    HostErr (*SetTitle)(PanelHandle panel, const UnicodeString& title);
    HostErr (*SetSize)(PanelHandle panel, PanelSize size);
    HostErr (*GetSize)(PanelHandle panel, PanelSize* size);
    HostErr (*SetFlyoutMenuHandler)(PanelHandle panel, PanelFlyoutHandler handler);
};

struct PanelFlyoutMenuSuite {
    static constexpr const char* kName = "AI Panel Flyout Menu Suite";
    static constexpr int32_t kVersion = 2;
    HostErr (*Create)(FlyoutMenuHandle* flyout);
    HostErr (*AppendItem)(FlyoutMenuHandle flyout, uint32_t itemId, const UnicodeString& text);
};

struct TimerSuite {
    static constexpr const char* kName = "AI Timer Suite";
    static constexpr int32_t kVersion = 5;
    HostErr (*AddTimer)(PluginRef plugin, const char* name, int32_t periodTicks,
                        TimerHandle* timer);
    HostErr (*SetTimerActive)(TimerHandle timer, bool active);
};

// A theme colour of the host's user interface.
struct ThemeColor {
    double alpha = 1.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

struct UserInterfaceThemeSuite {
    static constexpr const char* kName = "AI User Interface Theme Suite";
    static constexpr int32_t kVersion = 2;
    HostErr (*GetUIThemeColor)(int32_t kind, int32_t state, ThemeColor* color);
};

struct ActionManagerSuite {
    static constexpr const char* kName = "AI Action Manager Suite";
    static constexpr int32_t kVersion = 5;
    // Plays a host action; parameters are key/value texts.
    HostErr (*PlayActionEvent)(const char* eventName, int32_t dialogMode,
                               const std::vector<std::pair<std::string, std::string>>* parameters);
    // A new, empty parameter block; the plug-in disposes it.
    HostErr (*NewActionParamValue)(ActionParamValueRef* block);
    // Sets a value of the block under the key (a later value of the key replaces the earlier).
    HostErr (*SetActionParamInteger)(ActionParamValueRef block, ActionParamKey key, int32_t value);
    HostErr (*SetActionParamReal)(ActionParamValueRef block, ActionParamKey key, double value);
    HostErr (*SetActionParamBoolean)(ActionParamValueRef block, ActionParamKey key, bool value);
    HostErr (*DisposeActionParamValue)(ActionParamValueRef block);
    // Plays a host action with the values of a block (null: none).
    HostErr (*PlayActionEventWithBlock)(const char* eventName, int32_t dialogStatus,
                                        ActionParamValueRef block);
    // A text value (UTF-8), and an enumerated value: the enumeration's name and the value.
    HostErr (*SetActionParamString)(ActionParamValueRef block, ActionParamKey key,
                                    const char* value);
    HostErr (*SetActionParamEnumerated)(ActionParamValueRef block, ActionParamKey key,
                                        const char* name, int32_t value);
};

// The extension suite of the HTML panels.
inline constexpr int32_t kExtensionStateShown = 1;
inline constexpr int32_t kExtensionStateHidden = 0;

struct CsxsExtensionSuite {
    static constexpr const char* kName = "AI CSXS Extension Suite";
    static constexpr int32_t kVersion = 4;
    HostErr (*SetExtensionVisible)(const char* extensionId, bool visible);
    HostErr (*IsExtensionVisible)(const char* extensionId, bool* visible);
};
