#pragma once
// The plug-in object: the one instance of Sorvane holds the whole plug-in state from a successful
// start-up to shut-down. The framework's entry point creates it, routes every host message to one
// of its operations and deletes it; window procedures, callbacks and panel listeners that get no
// object argument reach it through gSorvane.
//
// Members are declared in the order of the object's layout, except those a reload makes new,
// which are grouped in the base SorvaneReloadedMembers. Blocks that another subsystem owns are
// records of that subsystem (UiTheme, ToolInput, PiecewiseInput, Setting3D, StyleSettings,
// LegacyTypesetState); the figure commands' inputs are members of their own (paramText ...).
//
// A reload ("SP Access" / "Reload") re-runs the construction in place: the members that start-up
// or the host gives again (messages, caches, the settings texts read back from the file, the
// theme's colours) and the state of one click or one run become new and empty, while plain
// fields (handles, numbers, flags, the Annotator, the panel controllers, the path buffers) and
// what the user typed that no file holds (the figure commands', piecewise, 3D-setting and
// parameter-control texts) keep their values, as do the asset list the menus were built from
// and the formula fonts and character remap found at start-up. The members it resets are grouped in
// records that it assigns whole (ForEachReloadedRecord).

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/CommandInput.h"
#include "commands/PiecewiseInput.h"
#include "formula/LegacyTypesetState.h"
#include "framework/Plugin.h"
#include "geometry/PathMeetings.h"
#include "graphs/Frame3D.h"
#include "graphs/Setting3D.h"
#include "hostaccess/StyleSettings.h"
#include "nativeui/UiThemeState.h"
#include "panels/ToolInput.h"
#include "platform/Types.h"
#include "platform/Waits.h"
#include "platform/Windows.h"
#include "plugin/AssetEntry.h"
#include "plugin/FontRemap.h"
#include "sdk/Sdk.h"

class Annotator;
class FigureList;
class PathGeometry;
class SorvanePanelController;
struct ExprNode;
struct FoundFrame3D;
struct OperandParameters;
enum class CornerStepResult : int;

inline constexpr int kPathBufferSize = 1024;
inline constexpr int kStyleNameSize = 256;  // UTF-16 units of a character-style name buffer
inline constexpr int kFontNameBufferSize = 512;
inline constexpr int kMenuGroupCount = 7;
inline constexpr int kMenuItemsPerGroup = 16;
inline constexpr int kToolHandleGroups = 8;
inline constexpr int kToolHandlesPerGroup = 10;
inline constexpr int kDialogPositionCount = 6;
inline constexpr int kPanelValueNotifierCount = 6;
inline constexpr int kNativePanelControlCount = 32;
inline constexpr int kParameterControlCount = 9;  // start, gap and step of a, b and c
inline constexpr int kPathStyleCount = 10;
inline constexpr int kTintCount = 6;
inline constexpr int kPanelControllerCount = 8;

// The font size at which the axis-label offsets of the settings hold.
inline constexpr double kDefaultFontSize = 36.665;

// The remembered top-left corner of a native dialog.
struct DialogPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// The members of the plug-in object that a reload makes new and empty: the members of its own
// with a constructor that start-up, the settings file or the next run gives again (messages,
// caches, the current command's collected state, the label and formula styles) and the
// character-style wrappers. A base of Sorvane, so that they are reached as the object's members;
// the reload assigns a new record whole (ForEachReloadedRecord), so a member declared here cannot
// be left out of it. Members that keep their values across a reload are declared in Sorvane.
struct SorvaneReloadedMembers {
    std::string startupMessage;
    std::string assetListErrors;
    std::string themeMessage;
    std::string panelVersionText;
    // Result arts kept locked between the clicks of a tool.
    std::vector<ArtHandle> collectedArts;
    // Cut positions (global curve parameters) per path art, applied by ApplyPathCuts.
    std::map<ArtHandle, std::vector<double>> pathCuts;

    // The current command's inputs: what each paramExpr tree was compiled from, the collected
    // input errors and the values sent back to the panel.
    std::string paramExprText[kCommandTextFields];
    std::vector<std::string> commandInputErrors;
    CommandUpdateData commandUpdateData;

    std::map<std::string, std::string> settingsMap;
    // Arrowhead symbols per document: the imported arrowhead library and the symbol cache.
    std::map<DocumentHandle, DocumentHandle> arrowheadLibraryDocs;
    std::map<DocumentHandle, std::map<int32_t, SymbolHandle>> arrowheadSymbolCache;

    // Label and formula text styles: the character-style wrappers (made new, they hold no
    // style) and the installed fonts' names.
    CharStyleRef xLabelCharStyle = nullptr;
    CharStyleRef yLabelCharStyle = nullptr;
    CharStyleRef oLabelCharStyle = nullptr;
    CharStyleRef blackTextCharStyle = nullptr;
    CharStyleRef formulaRegularCharStyle = nullptr;
    CharStyleRef formulaItalicCharStyle = nullptr;
    std::map<FontKey, std::string> fontNames;
};

class Sorvane : public framework::Plugin, public SorvaneReloadedMembers {
public:
    explicit Sorvane(PluginRef pluginRef);
    // Clears gSorvane when it points here; hands back the suites AcquireOptionalSuites obtained
    // (the loader does not know them); deletes the Annotator, the panel controllers and the
    // compiled formulas the object owns.
    ~Sorvane() override;

    // Routed operations (bodies in Startup.cpp, Notifications.cpp, MenuCommands.cpp,
    // ToolMessages.cpp and ToolMouseDown.cpp).
    HostErr StartupPlugin(InterfaceMessage* message) override;
    HostErr PostStartupPlugin() override;
    HostErr ShutdownPlugin(InterfaceMessage* message) override;
    // After the fix-up of "SP Access" / "Reload": the base's reload, then the texts of the
    // settings that the fix-up emptied, read back from the settings file.
    HostErr ReloadPlugin(AccessMessage* message) override;
    HostErr Message(const char* caller, const char* selector, void* message) override;
    HostErr Notify(NotifierMessage* message) override;
    HostErr GoMenuItem(MenuMessage* message) override;
    HostErr UpdateMenuItem(MenuMessage* message) override;
    HostErr TrackToolCursor(ToolMessage* message) override;
    HostErr ToolMouseDown(ToolMessage* message) override;
    HostErr ToolMouseUp(ToolMessage* message) override;
    HostErr SelectTool(ToolMessage* message) override;
    HostErr DeselectTool(ToolMessage* message) override;
    // "AI Annotation" / "AI Draw" and "AI Invalidate", reached through Message's fallback.
    HostErr DrawAnnotation(AnnotatorMessage* message);
    HostErr InvalidateAnnotation(AnnotatorMessage* message);

    PluginRef GetPluginRef() const { return pluginRef; }

    // The ToolId of the plug-in's tool with this handle (toolHandles[group][tool]); -1 for a null
    // handle or a handle that is not one of the plug-in's tools.
    int32_t ToolIdFromHandle(ToolHandle tool) const;

    // Acquires the suites behind the import table's terminator (the panels' extension suite) with
    // the six-version rule, also when one is held already. Returns the code of the first suite that
    // every version failed, else 0.
    HostErr AcquireOptionalSuites();
    // Releases the suites behind the import table's terminator that are held.
    void ReleaseOptionalSuites();

    // Resets the Annotator's tool state: how = 0 sets mode 0, 1 mode 15, 2 keeps the mode; in
    // every case invalidates the last snap marker, sets step 0, clears the FigureList, the last
    // preview's field refusal (ForgetFieldRefusal) and disposeArts, frees the cached curve
    // geometry and resets the picks. Nothing without an Annotator.
    void ResetAnnotator(int how);

    // ---- Registrations with the host at start-up (bodies in Registrations.cpp). Each returns the
    // host's code.

    // Creates the Annotator, hands it the addresses of the fields it reads, registers it as
    // "Duzoveviv Annotator" and makes it active (mode 15). A failed creation or registration
    // returns its code (creation: 'CANT'); the Annotator then exists but is not registered.
    HostErr AddAnnotator(InterfaceMessage* message);
    // Adds the catalogue's tools group by group (ToolRegistrationTable); the code of the last add.
    HostErr AddTools(InterfaceMessage* message);
    // Registers the thirteen notifiers in order; the first host error stops and is returned.
    HostErr AddNotifiers(InterfaceMessage* message);
    // The seven category items under "Edit" with their submenus "Group1".."Group7" of command
    // items (at most kMenuItemsPerGroup each), the named item handles and the native panel; the
    // first menu error, else the code of showing the native panel.
    HostErr AddMenus(InterfaceMessage* message);
    // Adds an item named itemName showing title (UTF-8) under the host's "Edit" menu group.
    HostErr AddMenuGroup(const char* itemName, const std::string& title, MenuItemHandle* item);
    // Adds an item named itemName showing title (UTF-8) to the menu group groupName.
    HostErr AddMenuItem(const char* groupName, const char* itemName, const std::string& title,
                        MenuItemHandle* item);
    // Hides every existing HTML panel: tool, command, setting, 3D setting, piecewise, drawing
    // setting, import assets, parameter control (body in Notifications.cpp).
    void HidePanels();

    // Runs the drawing-style dialog 128 modally (resources of moduleHandle, owner hostWindow) on
    // the style slots that styleDialogSource and styleDialogForCommand choose; OK sets
    // styleDialogConfirmed to 1, changed or not (body in src/nativeui/DrawingStyleDialog.cpp).
    void RunDrawingStyleDialog();

    // ---- Operations of the other subsystems that the shell calls (bodies in their folders).

    // Selection read-out: empties the FigureList's messageLines2 and, when showSelectedInfo is on
    // and exactly one path is selected, adds its length, area, slope or intercepts.
    void UpdateSelectionInfo();
    // Splits every path art listed in pathCuts at its listed curve parameters, the pieces
    // replacing the path; the caller empties the lists.
    void ApplyPathCuts();

    // ---- The command runner, executor and input checks (bodies in src/commands: CommandRunner.cpp
    // and CommandChecks.cpp, the dispatch table in CommandDispatch.h; RunCommand, which reports to
    // the command panel, in src/panels/CommandFinalRun.cpp).

    // The current command's parameter check (no command in categories 0-3 current: false). With
    // a list and statesOnly false, compiles every text field but skippedField (-1: none) and
    // answers whether commandInputErrors is empty, leaving the texts there for the caller.
    // Otherwise answers whether every text field but skippedField has state 1, naming the others
    // "parameterValue<field + 1>" in the list when one is given.
    bool ValidateCommandParameters(std::vector<std::string>* errorIds, int32_t skippedField,
                                   bool statesOnly);
    // Compiles text field `position` of command (category, command): a field of a compiled kind
    // gets a new tree in paramExpr[position] (kept with its valid flag cleared when the parse
    // fails); any other kind is valid unparsed. On a failure the error text (the field's text,
    // "(", the parse messages, ")") goes to commandInputErrors, "parameterValue<position + 1>" to
    // errorIds and the state becomes 2; true and state 1 otherwise. False, nothing changed, for
    // a place outside the input tables.
    bool CompileCommandParameter(int32_t category, int32_t command, int32_t position,
                                 std::vector<std::string>* errorIds);
    // The final run: compiles every text field of the command, runs it committing when no error
    // text was collected, then reports what was collected ("checkInputError" to the command
    // panel, one alert of the texts in byte order), clears the figure list and sends
    // commandUpdateData as "updateValue". True when no error text was collected.
    bool RunCommand(int32_t category, int32_t command);
    // Runs the current command's body as a preview (commit 0) or for good; nothing unless run is
    // 1. Mode 1 and the view invalidated first; the body runs when rebuild is 1 or the figure list
    // holds no path, and only when every compiled field of (category, index) has a valid tree of
    // its current text (fields compiled for another command or text are compiled again first).
    // A preview leaves mode 1 and empties commandInputErrors; a commit commits the commands'
    // entries, applies the queued copy matrices to copies of the selection and leaves mode 14.
    void ExecuteCommand(int32_t category, int32_t index, int32_t commit, int32_t run,
                        int32_t rebuild);
    // The piecewise check of pieces 0 .. lastPieceIndex (0-7, else false and nothing written):
    // without a list whether the stored states are all valid; with a list it sets every state
    // from its tree and names the invalid inputs; true when it named none.
    bool ValidatePiecewiseInputs(int32_t lastPieceIndex, int32_t skipped,
                                 std::vector<std::string>* errorIds);
    // Caches the outlines of the selected text frames (not excluded, not cached yet) for the
    // transform previews and stores the selection's centre in the Annotator's first pick.
    void TrackSelectedTextFrames();
    // Applies the matrix to the selected paths, text frames and compound paths that are not in
    // the Annotator's excludedArts (a path whose compound path is selected moves with it); with
    // flag, to copies instead: the copies of the selected arts inside new groups and compound
    // paths like those that hold the originals, at the top of the layer, not selected. A matrix
    // that is not finite changes nothing (TransformCommand.cpp).
    void CopySelectionTransformed(const TransformMatrix& matrix, int32_t flag);
    // Command "Transform": the selected items (or with the copy check n copies, each made from
    // the last) scaled, rotated, mirrored and sheared about a selected reference dot or
    // reference segment, or about each item's or the whole selection's centre, n times; with
    // nothing selected, a new reference dot. Only a committing run changes the document.
    void RunTransform(int32_t category, int32_t index, int32_t commit);
    // Command "Fractal": copyMatrices gets one similarity per copy, level by level, that takes
    // the selected pink base segment onto each yellow placing segment; the guides go into the
    // Annotator's excludedArts. More than 10,000 copies are refused with an input error. A
    // committing run without both guides draws samples of the missing ones at the view centre
    // (FractalCommand.cpp).
    void RunFractal(int32_t category, int32_t index, int32_t commit);
    // Whether the art is a text frame, or a group whose children listed in items hold one.
    static bool HoldsTextFrame(const std::map<ArtHandle, std::vector<ArtHandle>>& items,
                               ArtHandle art);
    // Clears the selected flag of every member of the group that is not a group, recursing.
    static void DeselectGroupMembers(ArtHandle group);
    // A magenta straight two-anchor path (the reference segment) / a closed four-segment path
    // without stroke, filled magenta, under 2.5 dot sizes wide and high (the reference dot).
    bool IsTwoPointLine(ArtHandle art);
    bool IsDotMarker(ArtHandle art);
    // A group of exactly three open straight two-anchor paths stroked process cyan, magenta and
    // yellow, one of each, starting at one point (a 3D frame marker); body in ExportSelection.cpp.
    bool IsFrameMarker3DGroup(ArtHandle group);
    // A closed rectangle path art above all art through (left, top), (left, bottom), (right,
    // bottom), (right, top), in the line style dotBorder (a slot outside 0-9 leaves the host's
    // style), with the centre point shown as asked; stroke and fill are painted as asked, in the
    // colour of their record when painted. Its handle goes to *art (src/figures/RectangleArt.cpp).
    void MakeRectangleArt(double left, double top, double right, double bottom, ArtHandle* art,
                          bool centreVisible, bool strokePaint, const FillStyle& strokeRecord,
                          bool fillPaint, const FillStyle& fillRecord);
    // Appends one text label of size fontSize to the FigureList, of the command origin (1), as the
    // axes' entries are.
    void AddTextLabel(const std::string& text, double x, double y, int32_t commitKind,
                      FontKey previewFont, std::string fontName, const char16_t* styleName);

    // The tint (c, m, y: fractions) of a four-colour colour (C0, M0, Y0, K0) that keeps how dark
    // it was: its darkness times the largest tint part scales the tint, whose common grey goes
    // to black; a tint that comes out at full in every channel is black 1. Every value is read
    // held to 0 ... 1 (NaN as 0), so each result lies in 0 ... 1 (ArtworkCommands.cpp).
    static void ComputeTintedColor(double c, double m, double y, double C0, double M0, double Y0,
                                   double K0, double* C, double* M, double* Y, double* K);

    // ---- Figure command bodies: one per row of the dispatch table (commands/CommandDispatch.h),
    // each (category, index, commit). Commit 0 previews into the FigureList and leaves the
    // document as it is; non-zero makes the result part of the document. The bodies not built
    // yet do nothing (src/commands/CommandServices.cpp, src/graphs/GraphServices.cpp); the space
    // commands and the graph commands 2.2 and 2.3 are declared with their subsystem.
    void RunToBlack(int32_t category, int32_t index, int32_t commit);
    void RunOutline(int32_t category, int32_t index, int32_t commit);
    void RunToColor(int32_t category, int32_t index, int32_t commit);
    void RunExportSelectionAsPNG(int32_t category, int32_t index, int32_t commit);
    void RunWrapWithWhiteBox(int32_t category, int32_t index, int32_t commit);
    void RunDotAtIntersect(int32_t category, int32_t index, int32_t commit);
    void Run2DAxis(int32_t category, int32_t index, int32_t commit);
    void RunDotByCoordinate2D(int32_t category, int32_t index, int32_t commit);
    void RunIntegralCurve2D(int32_t category, int32_t index, int32_t commit);
    void RunDifferentialCurve2D(int32_t category, int32_t index, int32_t commit);
    void RunCurveArithmetic(int32_t category, int32_t index, int32_t commit);
    void RunVolumeIntegral(int32_t category, int32_t index, int32_t commit);
    // Command 0.2: the legacy formula (PlaceTypesetFormula with field 0's text,
    // "var eqPos=false;" and true) while legacyFormulaPending is 1; otherwise nothing.
    void RunPendingTypesetFormula(int32_t category, int32_t index, int32_t commit);

    // Sets panelControllersCreated, applies the host's theme (without drawing resources), creates
    // the eight panel controllers in the order of the panel table, then has each load its
    // extension, listen to its panel, hide it and keep the theme message as pending. No result
    // is examined: without the bridge library the controllers exist and do nothing. Called once,
    // while panelControllersCreated is 0 (body in panels/PanelTable.cpp).
    void CreatePanelControllers();
    // The eight panel controllers (null when not created) in the order they are hidden and sent
    // the theme: tool, command, setting, 3D setting, piecewise, drawing setting, import assets,
    // parameter control (body in panels/PanelTable.cpp).
    std::array<SorvanePanelController*, kPanelControllerCount> PanelControllers() const;
    // The JSON texts of the outgoing panel messages for the current state (bodies in
    // PanelMessages.cpp). They read the state and change none. A current command, tool or asset
    // group outside the catalogue or the asset list gives empty arrays and texts.
    // "selectTool": the current tool group and index with the tool's remembered inputs.
    std::string BuildSelectToolMessage() const;
    // "executeCommand": the current command with its remembered inputs and the panel flags.
    std::string BuildExecuteCommandMessage() const;
    // "checkInputError": the ids of the failed inputs, each marked "error".
    std::string BuildCheckInputErrorMessage(const std::vector<std::string>& errorIds) const;
    // "updateValue": the (key, value) pairs in order.
    std::string BuildUpdateValueMessage(const CommandUpdateData& pairs) const;
    // "doSetting": the fifty style settings.
    std::string BuildDoSettingMessage() const;
    // "3DSetting": the eighteen texts of the 3D setting.
    std::string Build3DSettingMessage() const;
    // "drawPiecewise": the piecewise panel's flags.
    std::string BuildDrawPiecewiseMessage() const;
    // A drawing-setting message of the given type: index, subIndex and the first count entries
    // of values (at most all of them) as the line-style options.
    std::string BuildDrawingSettingMessage(std::string_view messageType, int32_t index,
                                           int32_t subIndex, std::span<const int32_t> values,
                                           int32_t count) const;
    // "importAssets": the asset group currentAssetGroup.
    std::string BuildImportAssetsMessage() const;
    // "parameterCalculate": the current values of the formula constants a, b and c.
    std::string BuildParameterCalculateMessage() const;
    // Handlers of the incoming panel events (the event's data text), one per panel; the panel
    // listeners call them (panels/PanelTable.h).
    void OnCommandPanelEvent(const char* eventData);
    void OnToolPanelEvent(const char* eventData);
    void OnSettingPanelEvent(const char* eventData);
    void On3DSettingPanelEvent(const char* eventData);
    void OnDrawingSettingPanelEvent(const char* eventData);
    void OnDrawPiecewisePanelEvent(const char* eventData);
    void OnImportAssetsPanelEvent(const char* eventData);
    void OnParameterControlPanelEvent(const char* eventData);

    // Builds the piecewise graph into the FigureList (origin 2) after invalidating the view; with
    // commit set commits it and leaves mode 14 with mode 2 saved. -1, nothing built, for a commit
    // without piecewiseApplying, for inputs it cannot draw from (a piece count outside the
    // tables, a tree that is missing or did not parse) and for a piece with nothing to draw (said
    // in commandInputErrors by the final drawing); 0 otherwise (body in
    // src/graphs/PiecewiseGraph.cpp; see PiecewiseGraph.h).
    int32_t DrawPiecewiseGraph(int32_t commit, int32_t unused1, int32_t unused2);

    // ---- Graph commands (bodies in src/graphs/FunctionGraphs.cpp; see FunctionGraphs.h).

    // Command 2.2: the graph of y = f(x) for m < x < n in the frame of the reference segment,
    // with axes and label as the command's check boxes ask; commit 0 previews, 1 is the final
    // run (it may add a reference segment and hands the label over). Appends to the FigureList.
    void RunGraph2D(int32_t category, int32_t index, int32_t commit);
    // Command 2.3: the curve (x(t), y(t)) for m < t < n, likewise.
    void RunParameterCurve2D(int32_t category, int32_t index, int32_t commit);

    // ---- Graph corners (bodies in src/graphs/GraphCorners.cpp; see GraphCorners.h).

    // For every node of f with the code (inner nodes first), finds the roots of its child
    // childIndex over the samples 0 ... *n and inserts each twice into x at its sorted place;
    // *n grows by two per root, every array is resized to *n + 1 entries, and y, yd and ydd are
    // evaluated again from f, fd and fdd with one-sided branches: each sample on the branch of
    // the interval after it, the first copy of a pair and the last sample on the branch before.
    // A derivative past the node budget or more than kGraphSampleLimit samples stop the step:
    // the samples are left as they were and the result says why.
    static CornerStepResult InsertAbsBreakPoints(int32_t opCode, int32_t childIndex, ExprNode* f,
                                                 ExprNode* fd, ExprNode* fdd,
                                                 std::vector<double>& x, int32_t* n,
                                                 std::vector<double>& y, std::vector<double>& yd,
                                                 std::vector<double>& ydd);
    // The same for a formula over the operand curves f, g and h (null when absent): the
    // operands' parameters move and are inserted with the samples, and the operand banks are
    // filled before every evaluation. Stops as InsertAbsBreakPoints does.
    static CornerStepResult InsertCurveExprBreakPoints(
        int32_t opCode, int32_t childIndex, ExprNode* f, ExprNode* fd, ExprNode* fdd,
        const PathGeometry* curveF, const PathGeometry* curveG, const PathGeometry* curveH,
        std::vector<double>& x, OperandParameters& params, int32_t* n, std::vector<double>& y,
        std::vector<double>& yd, std::vector<double>& ydd);

    // ---- Space frame and space figures (bodies in src/graphs/SpaceFrame.cpp and
    // SpaceFigures.cpp; the projection in graphs/SpaceFrame.h).

    // The frame of a space command, into the eight values (origin, the three horizontal and the
    // three vertical axis components). From a selected 3D frame marker: *found = 1 and
    // *markerArt = the segments' parent art. Else, while memorizeLastCommandAxis is 1 and a frame
    // is remembered, that frame: *found = 1. Else the 3D setting at the centre of the view:
    // *found is left alone, and with makeMarker 1 a new selected marker is made (*markerArt = its
    // group). *markerArt is left alone when no marker is found or made. While
    // memorizeLastCommandAxis is 1 the frame given is remembered.
    void FindFrame3D(ArtHandle* markerArt, double* originX, double* originY, double* xAxisDx,
                     double* yAxisDx, double* zAxisDx, double* xAxisDy, double* yAxisDy,
                     double* zAxisDy, uint8_t* found, uint8_t makeMarker);
    // The same frame as one record: the frame, its marker (null when none) and found.
    FoundFrame3D FindFrame3D(uint8_t makeMarker);
    // A 3D frame marker of the frame above all art of the current layer: a group holding the z,
    // y and x segments (x on top) in process cyan, magenta and yellow at the axis width, selected
    // when select is 1. *group is null when the frame is not finite. Host errors are ignored.
    void MakeFrameMarker3D(ArtHandle* group, double originX, double originY, double xAxisDx,
                           double yAxisDx, double zAxisDx, double xAxisDy, double yAxisDy,
                           double zAxisDy, uint8_t select);
    // A straight two-point path art from (x0, y0) to (x1, y1) above all art of the current layer;
    // the host's code of setting its points. Non-finite points make no art (kBadParameterErr).
    HostErr MakeSegmentArt(ArtHandle* path, double x0, double y0, double x1, double y1);
    // Command "3DAxis": the space axes with arrowheads and labels x, y, z and O along the frame;
    // committing without a frame to find makes a marker. category and index are not read.
    void Run3DAxis(int32_t category, int32_t index, int32_t commit);
    // Command "DotByCoordinate3D": dots at the space coordinates of text 0 (three items a point)
    // with guide lines to the coordinate planes, as the command's check box and options say.
    void RunDotByCoordinate3D(int32_t category, int32_t index, int32_t commit);
    // Command "ParameterCurve3D": the space curve (x(t), y(t), z(t)) for m < t < n through the
    // 3D setting's matrix and the frame, one path of cubic segments (body in
    // src/graphs/FunctionGraphs.cpp).
    void RunParameterCurve3D(int32_t category, int32_t index, int32_t commit);

    // ---- Plane figure commands (bodies in src/commands/PlaneFigureCommands.cpp and
    // SpaceCircle.cpp). Each appends its entries to the FigureList; commit 0 previews, 1 is the
    // final run. Messages about the inputs go to commandInputErrors.

    // Command "SSS": a triangle by three sides, two sides and their angle, or a side and its two
    // angles, on a lone selected segment or at the placement centre, with its circumcircle,
    // incircle and centroid as the check boxes ask.
    void RunTriangle(int32_t category, int32_t index, int32_t commit);
    // Command "CornerDot": a dot on every anchor of the selected paths (only those in the view
    // with check box 0), or one at the view centre without a selection.
    void RunCornerDot(int32_t category, int32_t index, int32_t commit);
    // Command "CircleByLine": for every segment (by its chord) of the selected paths the circles
    // that have it as radius (two) or as diameter (one).
    void RunCircleByLine(int32_t category, int32_t index, int32_t commit);
    // Command "CircByCoordinate": circles of one radius about the graph points of text 0 in the
    // frame of the reference segment, with centre dots on check box 0.
    void RunCircByCoordinate(int32_t category, int32_t index, int32_t commit);
    // Command "Circ3D": a circle of space by centre, normal and radius, or its shadow under
    // parallel light (check box 0), projected through the 3D setting and the frame.
    void RunCirc3D(int32_t category, int32_t index, int32_t commit);
    // Command "CutByRect", final run only: every selected path but the first selected
    // axis-parallel rectangle is replaced by its pieces inside that rectangle, selected and in
    // its style (body in src/commands/CutByRect.cpp).
    void RunCutByRect(int32_t category, int32_t index, int32_t commit);
    // Command "DotAtMinMax": a dot wherever the slope of a selected path changes sign, and
    // guides from the dots to the axes of the reference frame when there is one (body in
    // src/commands/DotAtMinMax.cpp).
    void RunDotAtMinMax(int32_t category, int32_t index, int32_t commit);
    // The meetings of the path arts among arts[0 .. count) (other art skipped), their pairs keyed
    // by positions among those paths, and their dots (FindPathMeetings), with the geometries read
    // (src/commands/DotAtIntersect.cpp).
    CurveIntersections FindCurveIntersections(const ArtHandle* arts, int32_t count);

    // ---- Mark commands (bodies in src/commands/MarkCommands.cpp). Each marks the straight
    // segments between consecutive anchors of every selected path (handles ignored, segments
    // without a direction skipped) with the inputs of command (category, index), appending to
    // the FigureList with commit kind `commit` and origin 1.

    // "Length": a brace (option 0) or dimension lines beside every segment, on both sides;
    // field 0 the distance, field 1 the gap; check 0 keeps to segments that reach into the view.
    void RunLength(int32_t category, int32_t index, int32_t commit);
    // "Angle": an arc (or with check 0 a right-angle corner) of radius field 0 where two
    // segments of the selection meet; neighbours on one path get their inner corner, others
    // every corner; check 1 keeps to vertices in the view.
    void RunAngle(int32_t category, int32_t index, int32_t commit);
    // "LengthSame": field 0 ticks (truncated; 0 a circle of diameter field 2) centred on every
    // segment, field 1 apart, field 2 half long, turned by field 3 degrees.
    void RunLengthSame(int32_t category, int32_t index, int32_t commit);
    // "Parallel": field 0 chevrons (truncated) centred on every segment, field 1 apart, legs of
    // field 2 at field 3 degrees to the segment, pointing along the path.
    void RunParallel(int32_t category, int32_t index, int32_t commit);

    // ---- Figure output (bodies in src/figures: PathArt.cpp, SelectionReaders.cpp, Arrowheads.cpp;
    // the commit and the axes and labels, which work on the Annotator's FigureList, in
    // src/annotator: CommitFigures.cpp, AxisLabels.cpp).

    // Turns the FigureList's entries of this commit kind and origin (and the labels of this kind)
    // into document art: groups and compound paths as the container words ask, styles,
    // arrowheads, paint order. The list is left as it was. Returns the container left open after
    // the labels (the first art made when there was none); null when the list holds no entry
    // but placeholders. Entries with a non-finite coordinate are left out.
    ArtHandle CommitFigureList(int32_t commitKind, int32_t origin, bool outerGroup);
    // The art of path entry i of the list, styled and with its arrowheads (commit steps for one
    // entry); placing it is the caller's.
    ArtHandle CommitEntryArt(const FigureList& list, std::size_t i);
    // A new open path art above all art of the current layer from points first .. first + count
    // - 1 of the three arrays, shifted by (dx, dy); its handle goes to *art. Returns the host's
    // code of the segment insertion; count outside 0-32767 creates nothing (kBadParameterErr).
    HostErr CreatePathArt(ArtHandle* art, const double* anchors, const double* inHandles,
                          const double* outHandles, int32_t first, int32_t count, double dx,
                          double dy);
    // The path style of a style slot: 0-9 pathStyles, 10 blackFillStyle, 11 dotStyle, 12-17
    // tintStyles; null for any other slot.
    const PathStyle* PathStyleForSlot(int32_t slot) const;
    // The fill record of a fill slot: 10 blackFill, 11 whiteFill, 12-17 tintFills; else null.
    const FillStyle* FillStyleForSlot(int32_t slot) const;
    // A closed four-arc dot of radius r at (cx, cy) in line style styleSlot (-1: dotBorder; a
    // slot outside 0-9 leaves the host's style); its handle goes to *art.
    void MakeDotArt(double cx, double cy, double r, ArtHandle* art, bool centerPointVisible,
                    int32_t styleSlot);

    // The selected arts of any type / the selected path arts, in document order; *count is their
    // number. Returns the host's code of the query.
    HostErr GetSelectedArts(std::vector<ArtHandle>* arts, int32_t* count);
    HostErr GetSelectedPathArts(std::vector<ArtHandle>* arts, int32_t* count);
    // The centre of the bounds of the selected arts that have a parent; (0, 0) when none.
    void SelectionBoundsCenter(double* x, double* y);
    // The view centre (centerType 0) or the first artboard's centre (1); other values leave
    // *x and *y as they were.
    void GetPlacementCenter(double* x, double* y);
    // The selected dot marker: *found, its art and centre; with create a new marker dot at the
    // placement centre when none is selected. *x, *y are written when found or create.
    void FindSelectedDotMarker(ArtHandle* art, double* x, double* y, bool* found, bool create);
    // The reference segment of the selection (origin = lower-left of its bounds, unit = width),
    // else the remembered axis, else with create a new one at the placement centre; recolour
    // paints it process magenta. scale / 15 scales the default unit stdLength. exclude is never
    // taken. Returns whether *art is set.
    bool FindReferenceSegment(ArtHandle* art, double* originX, double* originY, double* unit,
                              bool* found, bool create, bool recolour, double scale,
                              ArtHandle exclude);
    // The last selected magenta reference segment, else the first selected straight two-anchor
    // path whatever its colour, else the remembered axis;
    // with create, else a new segment at the placement centre painted in *color. false (origin
    // and unit unwritten) when nothing serves.
    bool FindReferenceSegmentForCalculus(ArtHandle* art, double* originX, double* originY,
                                         double* unit, bool* found, bool create,
                                         const Color* color);
    // Appends the comma-separated pieces of text to *pieces (white space before a piece dropped;
    // no piece after a final comma; the empty text gives one empty piece).
    static void SplitCommaList(std::vector<std::string>* pieces, const std::string& text);
    // Both handles of the segment record lie on its anchor (each coordinate within 1e-7).
    static bool IsStraightSegmentRecord(const PathSegment& segment);
    static bool HaveEqualX(const ArtworkPoint& a, const ArtworkPoint& b);
    static bool HaveEqualY(const ArtworkPoint& a, const ArtworkPoint& b);

    // Gives the art's stroke the arrowhead symbols "화살표 <n + 1>" of the arrowhead library (or
    // of the current document) at the scales (1.0 = 100 %). Nothing when both numbers are -1.
    void ApplyArrowheads(ArtHandle art, int32_t startArrow, double startScale, int32_t endArrow,
                         double endScale, int32_t tipAlignment);
    // Drops the arrowhead library and symbols cached for a document; ApplyArrowheads calls it
    // when a cached symbol is no longer the library's or the document's.
    void ForgetArrowheadCaches(DocumentHandle document);
    // Drops the arrowhead caches of every document that is no longer open, so that a new
    // document given the handle of a closed one never sees the closed one's symbols.
    void ForgetClosedDocumentCaches();

    // Appends the two axes from (xStart, originY) to (xEnd, originY) and (originX, yStart) to
    // (originX, yEnd) with end arrowheads, their preview arrowheads and the labels x, y and O.
    void AddAxes2D(double originX, double originY, double xStart, double yStart, double xEnd,
                   double yEnd, int32_t commitKind);
    // The built-in outlines of the letters x, y, z and O with their lower-left corner at (x, y),
    // scaled by scale.
    void AddLabelOutlineX(double x, double y, double scale, int32_t commitKind);
    void AddLabelOutlineY(double x, double y, double scale, int32_t commitKind);
    void AddLabelOutlineZ(double x, double y, double scale, int32_t commitKind);
    void AddLabelOutlineO(double x, double y, double scale, int32_t commitKind);
    // Finds, or creates when missing, the label, "BlackText" and formula character styles of the
    // current document.
    void SetUpAxisLabelStyles();

    // Creates a point-text art at (x, y) above all art with the text remapped for fontName and
    // the character style styleName applied; its handle goes to *art (src/figures/PointText.cpp).
    void MakeRemappedPointText(const std::string& text, double x, double y, ArtHandle* art,
                               std::string fontName, const char16_t* styleName);
    // Puts the formula that MathJax typeset as svgText into the current document: one group of
    // paths, rectangles, clip groups and point text (glyph outlines instead of text with
    // outlineLetters) at fontSize per 1000 units, y up, the formula's box centre (its origin
    // when everything is clipped, as in MathJax's output) on the view centre. Nothing without
    // a document; an empty group for an SVG that draws nothing; nothing when placing it would
    // make a coordinate that is not finite.
    void BuildArtFromMathJaxSvg(const std::string& svgText, bool outlineLetters);
    // Deletes the legacy typesetting outputs (PDF, DVI, PNG); missing files are no error.
    void DeleteFormulaTempFiles();

    // ---- Legacy typesetting (bodies in src/formula: LegacyTypesetting.cpp,
    // PlaceTypesetFormula.cpp, FormulaPreviewImage.cpp). All but WriteLatexEquation run on the
    // main thread.

    // Writes the equation file's three lines to the stream: "$\begin{aligned}", the formula
    // (system code page) in UTF-8, "\end{aligned}$", each ended by CR LF.
    static void WriteLatexEquation(std::ostream& out, const char* formula);
    // Stops a recorded worker (StopLegacyTypesetting), then starts a new one on a copy of the
    // formula (system code page) and records it in typesetThread: a preview worker (status 1,
    // finalRun false) or with finalWorker set a final worker (finalRun true, status unchanged until
    // the worker sets it). False, with status -1, when no thread can be started.
    bool StartLegacyTypesetting(const char* formula, bool finalWorker);
    // Asks the recorded worker for the PDF: sets finalRun and ends the running program when it
    // belongs to the preview stage (status 1 or 2), so that the worker goes on to pdflatex. False
    // when no worker is recorded.
    bool RequestTypesetPdf();
    // Stops the recorded worker: it may change nothing more, its program is ended, and after it
    // has ended its thread is closed and forgotten. Without a worker it only ends a program that
    // is still recorded.
    void StopLegacyTypesetting();
    // Waits at most the bound (milliseconds) for the recorded worker; Ended when none is recorded.
    platform::WaitResult WaitForLegacyTypesetting(uint32_t milliseconds);
    // Places the PDF of the last legacy run at the view centre as letter outlines (compound paths
    // with their holes in one group) at the label font size. Only the formula dialog's road
    // places: command 0.2 while legacyFormulaPending is 1; any other call returns 0 at once. The
    // text arguments are not read. Returns 1 when placed; 0 when no PDF was ready after waiting
    // at most 3,000 ms for the worker (the host alert tells the user), when the host did not
    // place it (the document is then left as it was) or did not flatten it (the placed PDF is
    // disposed again).
    int32_t PlaceTypesetFormula(int32_t category, int32_t index, const std::string& formula,
                                const std::string& labelScript, bool flag);
    // Loads the PNG (system code-page path) into previewBitmap with imagingFactory, for
    // previewTarget, and sets previewBitmapRect: the picture at its own size, centred
    // horizontally in previewArea, top-aligned. A file that does not decode changes nothing.
    void LoadFormulaPreviewImage(const char* path);

    // Reads the host UI colours into uiTheme, colours the drawing resources' brushes, makes the
    // three GDI brushes anew (deleting the old ones), derives the colour values, builds
    // themeMessage and copies it into the pending theme message of every existing panel
    // controller (body in UiTheme.cpp). 1 first creates what does not exist yet of the drawing
    // resources (gUiDrawResources) and the UI font, and then the brushes.
    void ApplyUiTheme(int32_t createResources);
    // Creates the native panel's controls; returns the panel window's previous procedure.
    platform::WindowProc CreateToolPanelControls();
    // Lays the native panel out for the current ToolId; sets toolGroup and toolIndex.
    void LayoutToolPanel();
    // The data side of the layout: toolGroup and toolIndex from toolId (-1 without a tool),
    // and the Annotator's toolParams from the remembered tool inputs: the check values and
    // options, and each numeric parameter of the catalogue tool read from its remembered text
    // (ReadToolParameterValue). The line-style tools read the one set kept under tool 0 of their
    // group. Without a tool the parameters are left as they are.
    void SetToolParamsFromInput();
    // A change made in the native tool panel (kind kToolParamNumber, kToolParamCheck or
    // kToolParamOption, index 0-3): a number's text goes into ToolInput and its value, read as a
    // plain decimal number, into toolParams; a check or option goes into both (the line-style
    // tools into their shared inputs), empties the FigureList and sets the step to 0. Every
    // change forgets the last preview's field refusal and sets toolParamChanged.
    // kBadParameterErr, nothing changed, without a tool, for a kind outside these or a parameter,
    // or option, the tool's catalogue entry does not have.
    HostErr ChangeToolParam(int32_t kind, int32_t index, const char* value);
    // The native panel's messages; true when handled.
    bool HandleToolPanelMessage(std::intptr_t* result, platform::WindowHandle window,
                                uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // ---- State, settings file, style records, asset list, fonts and dialog placement (bodies in
    // StateInit.cpp, SettingsFile.cpp, StyleSettings.cpp, AssetList.cpp, LabelFonts.cpp and
    // DialogPlacement.cpp).

    // Brings the object into its working state at start-up: builds the catalogue, resets the
    // input tables, reads the settings file (and writes it back), sets the 3D and parameter-control
    // defaults, looks the formula fonts up and derives the path styles. Needs the Annotator,
    // userFolder and settingsFile.
    void InitStateAndReadSettings();
    // Presets the check boxes and options of "ExportSelectionAsPNG".
    void SetExportOptionDefaults();
    // Reads settingsFile into settingsMap, fills in the defaults, sets the typed settings, the
    // tool, command and piecewise inputs and the panel flags, migrates older keys, resets the
    // remembered reference axis, sets settingsLoaded (not when the file exists but cannot be
    // read: settingsFileUnread) and writes the file back. A plain value
    // outside its key's range takes the key's default.
    void ReadSettings();
    // Adds the file's lines to settingsMap and the defaults of the plain keys it lacks; false
    // when the file exists but cannot be read.
    bool LoadSettingsMap();
    // The texts of the settings from settingsMap: the label fonts and the tool fields' texts
    // (a tool field the map lacks takes its catalogue default).
    void ApplySettingsTexts();
    // After a reload: the emptied texts back from the file; settingsLoaded set again unless the
    // file exists but cannot be read, or could not be read at start-up (writes are held back).
    void RestoreSettingsTexts();
    // Writes settingsFile while the settings held were read from it. When it cannot be written,
    // or the writes are held back, the host alert says the settings were not saved, once a
    // session; false then.
    bool SaveSettings();
    // Moves the legacy width and dash keys into the style settings (erasing them from settingsMap)
    // and, for files older than kLabelMigrationVersion, re-derives the axis-label positions.
    void MigrateLegacySettings();
    // Writes the whole settings file to the path (atomically); false when it cannot be written.
    bool WriteSettingsFile(const char* path) const;
    // The command, tool and piecewise lines with their panel flags, appended to out.
    void WriteCommandSettings(std::string& out) const;
    void WriteToolSettings(std::string& out) const;
    void WritePiecewiseSettings(std::string& out) const;
    // Derives pathStyles, blackFillStyle, dotStyle, tintStyles, tintFills and noPaintStyle from
    // styleSettings.
    void DerivePathStyles();
    // blackFill and whiteFill.
    void SetFillRecords();
    // Reads the asset list (assetListFile) into assetFiles, assetGroupIds, assetSuffixes and
    // assetGroups, appends the Assets entries to the catalogue and writes the problem report into
    // assetListErrors.
    void ReadAssetList();
    // Sets the formula font names, their style names and formulaFontKeys from the installed fonts.
    void FindFormulaFonts();
    // Sets the Annotator's label font keys to the installed fonts whose PostScript names contain
    // xFont, yFont and oFont (the last such font wins). Returns the number of installed fonts.
    int32_t FindAxisLabelFonts();
    // Checks new label font names (PostScript names; a case-insensitive part of one is replaced by
    // the installed name) and standard flags, sets up the label character styles of the current
    // document at fontSize, and stores accepted names and flags. Returns 1 when every label was
    // accepted; otherwise lists "xFont", "yFont" or "oFont" in *rejected, shows the font-name alert
    // and returns 0.
    int32_t ValidateAxisLabelFonts(std::string& xName, std::string& yName, std::string& oName,
                                   uint8_t xStandard, uint8_t yStandard, uint8_t oStandard,
                                   double fontSize, std::vector<std::string>* rejected,
                                   uint8_t force);
    // field = name; buffer = name + suffix widened byte by byte, zero-terminated (cut to fit).
    static void SetFontNameBuffers(std::string& field, char16_t (&buffer)[kStyleNameSize],
                                   std::string_view name, std::string_view suffix);
    // Moves the dialog to its remembered position (*x, *y) or centres it, and stores the position.
    void PlaceDialog(platform::WindowHandle dialog, int32_t* x, int32_t* y);

    // The reload fix-up: writes the settings file (when shut-down would), makes every member
    // with a constructor new and empty, keeps the plain fields, forgets the base's notifiers and
    // marks the settings as not read since.
    void ResetForReload();

    // Shut-down writes the settings file only when start-up ran its registrations and the
    // settings now held were read from the file (not emptied by a reload since).
    bool ShouldWriteSettingsAtShutdown() const
    {
        return startupCompleted != 0 && settingsLoaded != 0;
    }

    NotifierHandle shutdownNotifier = nullptr;
    NotifierHandle selectionChangedNotifier = nullptr;
    NotifierHandle viewChangedNotifier = nullptr;
    NotifierHandle brightnessNotifier = nullptr;
    Annotator* annotator = nullptr;
    int32_t savedAnnotatorMode = 0;
    uint8_t panelsHiddenOnce = 0;
    int64_t lastPreviewTime = 0;  // system-clock ticks (100 ns)
    NotifierHandle documentOpenedNotifier = nullptr;
    NotifierHandle plugPlugSetupNotifier = nullptr;
    NotifierHandle plugPlugSetupNotifier2 = nullptr;

    // The panel controllers; null until created.
    SorvanePanelController* toolPanel = nullptr;
    SorvanePanelController* commandPanel = nullptr;
    SorvanePanelController* settingPanel = nullptr;
    SorvanePanelController* setting3DPanel = nullptr;
    SorvanePanelController* drawingSettingPanel = nullptr;
    SorvanePanelController* drawPiecewisePanel = nullptr;
    SorvanePanelController* importAssetsPanel = nullptr;
    SorvanePanelController* parameterControlPanel = nullptr;

    // Panel-behaviour flags, kept in the settings file.
    int32_t closeCommandPanelWhenExit = 0;
    int32_t switchToSelectionToolWhenExitCommand = 0;
    int32_t memorizeLastCommandAxis = 0;
    int32_t previewCommandResults = 0;
    int32_t memorizeLastCommandFocus = 0;
    int32_t switchToSelectionToolWhenToolFinished = 0;
    int32_t previewPiecewiseResults = 0;
    int32_t closePiecewisePanelWhenExit = 0;
    int32_t switchToSelectionToolWhenDrawPiecewise = 0;
    int32_t closeImportAssetsPanelWhenExit = 0;
    int32_t switchToSelectionToolWhenImportAssets = 0;

    int32_t startupCompleted = 0;  // 1 once start-up ran the registrations
    // 1 while the settings held were read from the settings file: the state initialisation sets
    // it after reading, a reload after reading the texts it emptied back (it stays 0 when the file
    // exists but cannot be read). Nothing writes the file while it is 0.
    uint8_t settingsLoaded = 0;
    // 1 when start-up found the settings file but could not read it: the session runs on the
    // defaults and never writes over the file.
    uint8_t settingsFileUnread = 0;
    // 1 once the alert that the settings file cannot be written was shown (once a session).
    uint8_t settingsWriteFailureShown = 0;
    platform::WindowHandle hostWindow = nullptr;
    platform::ModuleHandle moduleHandle = nullptr;

    // Paths built at start-up (zero-terminated, at most kPathBufferSize - 1 bytes).
    char appDataFolder[kPathBufferSize] = {};
    char userFolder[kPathBufferSize] = {};
    char assetsFolder[kPathBufferSize] = {};
    char assetListFile[kPathBufferSize] = {};
    char pluginFolder[kPathBufferSize] = {};
    char pluginFile[kPathBufferSize] = {};
    char settingsFile[kPathBufferSize] = {};
    char arrowheadsFile[kPathBufferSize] = {};
    char legacySettingsFile[kPathBufferSize] = {};
    char customStyleFile[kPathBufferSize] = {};
    char latexDriverFile[kPathBufferSize] = {};
    char equationFile[kPathBufferSize] = {};
    char typesetPdfFile[kPathBufferSize] = {};
    char typesetDviFile[kPathBufferSize] = {};
    char typesetPngFile[kPathBufferSize] = {};
    char latexFolder[kPathBufferSize] = {};
    char pdflatexProgram[kPathBufferSize] = {};
    char latexProgram[kPathBufferSize] = {};
    char dvipngProgram[kPathBufferSize] = {};
    char cepPanelFolder[kPathBufferSize] = {};
    char panelVersionFile[kPathBufferSize] = {};

    int32_t panelVersion = 0;
    MenuItemHandle piecewiseMenuItem = nullptr;  // "drawPiecewiseGraph"
    PiecewiseInput piecewiseInput;
    MenuItemHandle menuItems[kMenuGroupCount][kMenuItemsPerGroup] = {};
    MenuItemHandle doImmediatelyMenuItem = nullptr;
    MenuItemHandle printHelpMessageMenuItem = nullptr;
    MenuItemHandle openSettingPathMenuItem = nullptr;
    DialogPosition dialogPositions[kDialogPositionCount] = {};

    // The active tool (ToolId) and its catalogue place; the last selected tool. -1 = none.
    int32_t toolId = -1;
    int32_t toolGroup = -1;
    int32_t toolIndex = -1;
    int32_t lastToolGroup = -1;
    int32_t lastToolIndex = -1;
    uint8_t toolParamChanged = 0;
    int32_t styleDialogSource = 0;  // 1: dialog 128 opened from the native panel's flyout
    ToolHandle toolHandles[kToolHandleGroups][kToolHandlesPerGroup] = {};
    AnnotatorHandle annotatorHandle = nullptr;
    CursorResourceManager cursorResourceManager = nullptr;
    ViewRect annotationRect;
    LayerHandle currentLayer = nullptr;
    int32_t currentLayerEditable = 0;
    PanelHandle nativePanel = nullptr;
    FlyoutMenuHandle nativePanelFlyout = nullptr;
    platform::WindowProc nativePanelOldWndProc = nullptr;
    UiTheme uiTheme;
    ToolInput toolInput;
    // labels[4], edits[4], check boxes[4], radio buttons[16] of the native tool panel.
    platform::WindowHandle nativePanelControls[kNativePanelControlCount] = {};
    uint8_t panelControllersCreated = 0;
    uint8_t firstDocumentSeen = 0;
    NotifierHandle panelValueNotifiers[kPanelValueNotifierCount] = {};

    // The current command's inputs.
    ExprNode* paramExpr[kCommandTextFields] = {};
    // What each paramExpr tree was compiled from: its command and the text.
    CommandCell paramExprCommand[kCommandTextFields];
    int32_t currentCommandCategory = -1;
    int32_t currentCommandIndex = -1;
    uint8_t commandDialogOk = 0;
    uint8_t commandFromMenu = 0;
    uint8_t doImmediately = 0;
    uint8_t legacyFormulaPending = 0;

    // The remembered reference axis and 3D frame.
    uint8_t lastAxisValid = 0;
    double lastAxisOriginX = 0.0;
    double lastAxisOriginY = 0.0;
    double lastAxisUnit = 0.0;
    uint8_t lastFrame3DValid = 0;
    Frame3D lastFrame3D;
    ArtHandle lastAxisArt = nullptr;

    LegacyTypesetState legacyTypeset;

    // Every figure command's remembered inputs. The texts outlive a reload with their states:
    // no file holds them, and the formula dialog opens again with the formula its preview shows.
    std::string paramText[kCommandTextCategories][kCommandsPerCategory][kCommandTextFields];
    // The fields' names in input alerts, "parameterValue1" .. "parameterValue8", set once at
    // start-up: a reload keeps them, so that an alert after it still names its field.
    std::string paramTitle[kCommandTextFields];
    int32_t paramState[kCommandCategories][kCommandsPerCategory][kCommandTextFields] = {};
    int32_t checkValue[kCommandCategories][kCommandsPerCategory][kCommandCheckBoxes] = {};
    int32_t radioValue[kCommandCategories][kCommandsPerCategory][kCommandOptionLists] = {};
    int32_t styleSlot[kCommandCategories][kCommandsPerCategory][kCommandStyleSlots] = {};
    uint8_t ranOnce[kCommandCategories][kCommandsPerCategory] = {};
    int32_t lastFocusedField[kCommandCategories][kCommandsPerCategory] = {};

    double defaultFontSize = kDefaultFontSize;
    StyleSettings styleSettings;
    MenuItemHandle settingMenuItem = nullptr;  // "WidthSetting"
    uint8_t styleDialogForCommand = 0;         // dialog 128 edits the current command's slots
    uint8_t styleDialogConfirmed = 0;          // dialog 128 changed the styles
    MenuItemHandle parameterControlMenuItem = nullptr;
    Setting3D setting3D;
    MenuItemHandle setting3DMenuItem = nullptr;

    // The parameter control's texts (start a-c, gap a-c, step a-c) and their compiled formulas;
    // both outlive a reload, as the constants' values do.
    std::string parameterControlTexts[kParameterControlCount];
    ExprNode* parameterControlExprs[kParameterControlCount] = {};
    uint8_t axisLabelFontsFound = 0;

    // Label and formula text styles.
    char16_t xLabelStyleName[kStyleNameSize] = {};
    char16_t yLabelStyleName[kStyleNameSize] = {};
    char16_t oLabelStyleName[kStyleNameSize] = {};
    char axisLabelFontNames[3][kFontNameBufferSize] = {};
    CharFeaturesRef xLabelCharFeatures = nullptr;
    CharFeaturesRef yLabelCharFeatures = nullptr;
    CharFeaturesRef oLabelCharFeatures = nullptr;
    // The formula fonts and the character remap of fonts with private code points, set once at
    // start-up: they outlive a reload with the style names and keys found with them.
    std::string formulaRegularFont;
    std::string formulaItalicFont;
    FontRemapTable fontRemap;
    char16_t formulaRegularStyleName[kStyleNameSize] = {};
    char16_t formulaItalicStyleName[kStyleNameSize] = {};
    FontKey formulaFontKeys[2] = {};
    char16_t blackTextStyleName[kStyleNameSize] = {};

    // Host path styles: line styles 0-4 solid and 5-9 dashed, and the fixed special records.
    PathStyle pathStyles[kPathStyleCount];
    PathStyle blackFillStyle;
    PathStyle dotStyle;
    PathStyle tintStyles[kTintCount];
    PathStyle noPaintStyle;
    FillStyle blackFill;
    FillStyle whiteFill;
    FillStyle tintFills[kTintCount];

    // The asset list, read once at start-up: the Assets menu items were registered from it, so
    // it outlives a reload with them.
    AssetFileMap assetFiles;
    std::vector<std::string> assetGroups;
    std::map<std::string, std::string> assetGroupIds;
    std::map<std::string, std::vector<std::string>> assetSuffixes;
    int32_t currentAssetGroup = -1;
};

// The one plug-in object, or null while none exists (before start-up, after a failed start-up
// and after shut-down). Callbacks that get no object argument do nothing while it is null.
extern Sorvane* gSorvane;

// Creates the plug-in object for the plug-in reference; null when it cannot be allocated or
// constructed.
Sorvane* AllocatePlugin(PluginRef pluginRef);

// Rebuilds the object in place after "SP Access" / "Reload" (Sorvane::ResetForReload).
void FixupReload(Sorvane* plugin);

// Calls visit(record) for every record of members the reload makes new and empty, each of
// which it assigns whole: the object's own (SorvaneReloadedMembers) and the texts and colours of
// the blocks that keep their other fields and get them back after the reload (ToolInputTexts and
// StyleFontNames from the settings file, UiThemeColors from the host). A block that gains members
// to reset has them in a record of this kind, listed here. The piecewise and 3D-setting texts
// (PiecewiseTexts, Setting3DTexts) are not among them: no file holds them.
template <class Visit>
void ForEachReloadedRecord(Sorvane& p, Visit&& visit)
{
    visit(static_cast<SorvaneReloadedMembers&>(p));
    visit(static_cast<ToolInputTexts&>(p.toolInput));
    visit(static_cast<UiThemeColors&>(p.uiTheme));
    visit(static_cast<StyleFontNames&>(p.styleSettings));
}

// The native panel's flyout handler: item 1 opens the drawing-style dialog for the last selected
// tool. Does nothing while no plug-in object exists.
void OnPanelFlyoutMenu(PanelHandle panel, uint32_t itemId);
