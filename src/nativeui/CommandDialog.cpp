// The formula dialog and the command run it serves.

#include "nativeui/CommandDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/Catalog.h"
#include "catalog/CommandInput.h"
#include "formula/LegacyTypesetting.h"
#include "hostaccess/TextConversion.h"
#include "nativeui/CustomControls.h"
#include "nativeui/DialogPlacement.h"
#include "nativeui/DialogResources.h"
#include "nativeui/Dialogs.h"
#include "nativeui/DrawingStyleDialog.h"
#include "nativeui/UiTheme.h"
#include "platform/Drawing2D.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/Imaging.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "plugin/Sorvane.h"

namespace {

using platform::WindowHandle;

// The LaTeX command, the only one that typesets.
constexpr int32_t kLatexCategory = 0;
constexpr int32_t kLatexIndex = 2;

constexpr int kTextFields = kCommandTextFields;
constexpr int kCheckBoxes = kCommandCheckBoxes;
constexpr int kOptionLists = kCommandOptionLists;
constexpr int kOptionsPerList = kMaxOptionsPerList;
// The most characters read from an edit (its text and the terminator fit 1024 bytes).
constexpr int32_t kEditTextBuffer = 1024;
// The longest formula the typesetting takes whole, in bytes of the system code page.
constexpr int32_t kFormulaByteLimit = kEditTextBuffer - 1;
static_assert(kFormulaByteLimit < kPreviewFormulaSize);

constexpr std::string_view kFormulaLabel = "수식 입력";
constexpr std::string_view kFormulaLabelTypesetting = "수식 입력 (조판 중)";
constexpr std::string_view kFormulaLabelError = "수식 입력 (오류 발생)";
constexpr std::string_view kFormulaErrorText = "수식에 오류가 있습니다.";
constexpr std::string_view kFormulaErrorCaption = "수식 오류";
constexpr std::string_view kFormulaLabelTooLong = "수식 입력 (1023바이트 초과)";
constexpr std::string_view kFormulaTooLongText =
    "수식이 너무 깁니다. 1023바이트(영문 1023자, 한글 511자)까지 입력할 수 있습니다.";

// The white of the plate behind the preview picture where the dialog is too dark for its black
// glyphs, and how far the plate reaches past the picture.
constexpr platform::ColorF kPreviewPlateColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kPreviewPlateMargin = 8.0f;

// The dialog's own hover record and preview render target (one dialog 101 runs at a time), and
// whether its formula is longer than the typesetting takes.
WindowHandle gHoveredChild = nullptr;
std::unique_ptr<platform::RenderTarget> gPreviewTarget;
bool gFormulaTooLong = false;

bool IsLatexCommand(const Sorvane& plugin)
{
    return plugin.currentCommandCategory == kLatexCategory &&
           plugin.currentCommandIndex == kLatexIndex;
}

// The current command's catalogue entry, when it has a row in the input tables.
const CatalogCommand* CurrentCommand(const Sorvane& plugin)
{
    if (!IsCommandCell(plugin.currentCommandCategory, plugin.currentCommandIndex)) return nullptr;
    return FindCatalogCommand(plugin.currentCommandCategory, plugin.currentCommandIndex);
}

int TextFieldCount(const CatalogCommand& command)
{
    return std::min(kTextFields, static_cast<int>(command.textFields.size()));
}

void SetItemText(WindowHandle dialog, int32_t id, std::string_view utf8)
{
    platform::SetWindowTextA(platform::GetDlgItem(dialog, id), Utf8ToAnsi(std::string(utf8)));
}

std::string_view FormulaLabelFor(TypesetStatus status)
{
    if (status == kTypesetLatexRunning || status == kTypesetDvipngRunning) {
        return kFormulaLabelTypesetting;
    }
    return status == kTypesetFailed ? kFormulaLabelError : kFormulaLabel;
}

// Whether the formula edit holds more than the typesetting takes (a cut text would typeset
// something else, or break a character in two).
bool IsFormulaTooLong(WindowHandle dialog)
{
    return platform::SendWindowMessage(platform::GetDlgItem(dialog, kFieldEditId),
                                       platform::WM_GETTEXTLENGTH, 0, 0) > kFormulaByteLimit;
}

void RememberPosition(Sorvane& plugin, WindowHandle dialog)
{
    DialogPosition& position = plugin.dialogPositions[kCommandDialogPosition];
    GetWindowOrigin(&plugin, dialog, &position.x, &position.y);
}

void InitDialog(Sorvane& plugin, WindowHandle dialog)
{
    LegacyTypesetState& s = plugin.legacyTypeset;
    // A worker still running from an earlier opening is stopped as an edit stops one.
    if (s.typesetThread != nullptr) plugin.StopLegacyTypesetting();
    {
        std::lock_guard lock(s.processLock);
        s.typesetDialog = dialog;
        s.typesetProcess = nullptr;
    }
    s.typesetStatus = kTypesetIdle;
    gFormulaTooLong = false;

    const int32_t c = plugin.currentCommandCategory;
    const CatalogCommand* command = CurrentCommand(plugin);
    if (command != nullptr) {
        const std::string category =
            static_cast<std::size_t>(c) < CommandCatalog.categoryTitles.size()
                ? CommandCatalog.categoryTitles[static_cast<std::size_t>(c)]
                : std::string();
        platform::SetWindowTextA(dialog, Utf8ToAnsi(category + " - " + command->title));
    }

    s.previewBitmap.reset();
    const platform::Rect client = platform::GetClientRect(dialog).value_or(platform::Rect{});
    s.previewArea = {15.0f, 75.0f, static_cast<float>(client.right - 16),
                     static_cast<float>(client.bottom - 70)};
    gPreviewTarget.reset();
    if (gUiDrawResources.d2dFactory) {
        gPreviewTarget = gUiDrawResources.d2dFactory->CreateWindowRenderTarget(
            {}, dialog,
            {static_cast<uint32_t>(std::max(client.right, 0)),
             static_cast<uint32_t>(std::max(client.bottom, 0))});
    }
    s.previewTarget = gPreviewTarget.get();
    s.imagingFactory = platform::CoCreateImagingFactory(platform::kImagingFactoryClassId);

    const int fields = command != nullptr ? TextFieldCount(*command) : 0;
    for (int i = 0; i < kTextFields; ++i) {
        const WindowHandle label =
            SetDlgItemFontAndText(dialog, kFieldLabelId + i, plugin.uiTheme.uiFont, nullptr);
        const WindowHandle edit =
            SetDlgItemFontAndText(dialog, kFieldEditId + i, plugin.uiTheme.uiFont, nullptr);
        if (fields == 1 && i == 0) {
            platform::MoveWindow(label, 15, 16, 690, 25, false);
            platform::MoveWindow(edit, 15, 42, 690, 25, false);
        }
        const bool shown = i < fields;
        platform::ShowWindow(label, shown ? platform::SW_SHOW : platform::SW_HIDE);
        platform::ShowWindow(edit, shown ? platform::SW_SHOW : platform::SW_HIDE);
        if (shown) {
            SetItemText(dialog, kFieldLabelId + i,
                        command->textFields[static_cast<std::size_t>(i)].label);
            // Setting the text sends EN_CHANGE: a remembered formula is typeset for the preview
            // once the pause has passed.
            SetItemText(
                dialog, kFieldEditId + i,
                plugin.paramText[plugin.currentCommandCategory][plugin.currentCommandIndex][i]);
        } else {
            platform::SetWindowTextA(edit, "");
        }
    }
    for (int j = 0; j < kCheckBoxes; ++j) {
        platform::ShowWindow(
            ReplaceWithCustomButton(dialog, kFieldCheckId + j, platform::BS_AUTOCHECKBOX),
            platform::SW_HIDE);
    }
    for (int k = 0; k < kOptionLists * kOptionsPerList; ++k) {
        const uint32_t group = k % kOptionsPerList == 0 ? platform::WS_GROUP : 0;
        platform::ShowWindow(ReplaceWithCustomButton(dialog, kFieldRadioId + k,
                                                     platform::BS_AUTORADIOBUTTON | group),
                             platform::SW_HIDE);
    }
    DialogPosition& position = plugin.dialogPositions[kCommandDialogPosition];
    plugin.PlaceDialog(dialog, &position.x, &position.y);
    gHoveredChild = nullptr;
    for (int32_t id : {kStyleButtonId, platform::IDOK, platform::IDCANCEL}) {
        ReplaceWithCustomButton(dialog, id, platform::BS_PUSHBUTTON);
    }
    if (command != nullptr) {
        const int32_t focused =
            plugin.lastFocusedField[plugin.currentCommandCategory][plugin.currentCommandIndex];
        if (focused >= 0 && focused < fields) {
            const WindowHandle edit = platform::GetDlgItem(dialog, kFieldEditId + focused);
            platform::SetFocus(edit);
            platform::SendWindowMessage(edit, platform::EM_SETSEL, 0, -1);
        }
    }
}

// An edit of the formula: the running worker is stopped before the status goes back to idle (a
// worker finishing in between would leave its result), and the pause starts again. A formula too
// long to typeset whole starts no pause: the label says so, and the picture of an earlier
// formula goes, until the text is short enough again.
void FormulaEdited(Sorvane& plugin, WindowHandle dialog)
{
    LegacyTypesetState& s = plugin.legacyTypeset;
    const bool wasTooLong = gFormulaTooLong;
    gFormulaTooLong = IsFormulaTooLong(dialog);
    SetItemText(dialog, kFieldLabelId, gFormulaTooLong ? kFormulaLabelTooLong : kFormulaLabel);
    if (s.typesetThread != nullptr) plugin.StopLegacyTypesetting();
    s.typesetStatus = kTypesetIdle;
    if (gFormulaTooLong) {
        platform::KillTimer(dialog, kTypesetTimerId);
    } else {
        platform::SetTimer(dialog, kTypesetTimerId, kTypesetPauseMs);
    }
    if (gFormulaTooLong != wasTooLong) platform::InvalidateRect(dialog, nullptr, false);
}

void StartPreview(Sorvane& plugin, WindowHandle dialog)
{
    LegacyTypesetState& s = plugin.legacyTypeset;
    platform::KillTimer(dialog, kTypesetTimerId);
    if (IsFormulaTooLong(dialog)) return;
    const std::string formula =
        platform::GetWindowTextA(platform::GetDlgItem(dialog, kFieldEditId), kEditTextBuffer);
    const std::size_t size = std::min(formula.size(), sizeof s.previewFormula - 1);
    std::memcpy(s.previewFormula, formula.data(), size);
    s.previewFormula[size] = '\0';
    if (s.previewFormula[0] == '\0') return;
    SetItemText(dialog, kFieldLabelId, kFormulaLabelTypesetting);
    plugin.StartLegacyTypesetting(s.previewFormula, false);
}

// OK's typesetting for the LaTeX command: the PDF asked for at once and waited for; false (the
// dialog stays) when the formula failed.
bool FinishTypesetting(Sorvane& plugin, WindowHandle dialog)
{
    LegacyTypesetState& s = plugin.legacyTypeset;
    platform::KillTimer(dialog, kTypesetTimerId);
    const std::string formula = Utf8ToAnsi(plugin.paramText[kLatexCategory][kLatexIndex][0]);
    const TypesetStatus status = s.typesetStatus;
    if (status == kTypesetLatexRunning || status == kTypesetDvipngRunning) {
        // The recorded worker goes on to pdflatex; without one a final worker is started, so
        // that there is a worker to wait for.
        if (!plugin.RequestTypesetPdf()) plugin.StartLegacyTypesetting(formula.c_str(), true);
        plugin.WaitForLegacyTypesetting(kTypesetTimeoutMs);
    } else if (status == kTypesetIdle) {
        plugin.StartLegacyTypesetting(formula.c_str(), true);
        plugin.WaitForLegacyTypesetting(kTypesetTimeoutMs);
    }
    if (s.typesetStatus != kTypesetFailed) return true;
    platform::ShowMessageBox(dialog, Utf8ToAnsi(std::string(kFormulaErrorText)),
                             Utf8ToAnsi(std::string(kFormulaErrorCaption)),
                             platform::kMessageBoxOk);
    SetItemText(dialog, kFieldLabelId, kFormulaLabelError);
    return false;
}

void Confirm(Sorvane& plugin, WindowHandle dialog)
{
    // A formula too long to typeset whole is neither stored nor typeset cut: the user is told its
    // limit and the dialog stays.
    if (IsLatexCommand(plugin) && IsFormulaTooLong(dialog)) {
        platform::KillTimer(dialog, kTypesetTimerId);
        gFormulaTooLong = true;
        platform::ShowMessageBox(dialog, Utf8ToAnsi(std::string(kFormulaTooLongText)),
                                 Utf8ToAnsi(std::string(kFormulaErrorCaption)),
                                 platform::kMessageBoxOk);
        SetItemText(dialog, kFieldLabelId, kFormulaLabelTooLong);
        return;
    }
    const CatalogCommand* command = CurrentCommand(plugin);
    if (command != nullptr) {
        const int32_t c = plugin.currentCommandCategory;
        const int32_t k = plugin.currentCommandIndex;
        const WindowHandle focus = platform::GetFocus();
        plugin.lastFocusedField[c][k] = -1;
        for (int i = 0; i < TextFieldCount(*command); ++i) {
            const WindowHandle edit = platform::GetDlgItem(dialog, kFieldEditId + i);
            const std::string text = platform::GetWindowTextA(edit, kEditTextBuffer);
            plugin.paramText[c][k][i] = AnsiToUtf8(text.c_str());
            if (edit != nullptr && edit == focus) plugin.lastFocusedField[c][k] = i;
        }
        const int checks = std::min(kCheckBoxes, static_cast<int>(command->checkLabels.size()));
        for (int j = 0; j < checks; ++j) {
            plugin.checkValue[c][k][j] =
                platform::SendWindowMessage(platform::GetDlgItem(dialog, kFieldCheckId + j),
                                            platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED
                    ? 1
                    : 0;
        }
        const int lists = std::min(kOptionLists, static_cast<int>(command->optionLists.size()));
        for (int l = 0; l < lists; ++l) {
            const int options = std::min(
                kOptionsPerList,
                static_cast<int>(command->optionLists[static_cast<std::size_t>(l)].size()));
            for (int n = 0; n < options; ++n) {
                const WindowHandle radio =
                    platform::GetDlgItem(dialog, kFieldRadioId + kOptionsPerList * l + n);
                if (platform::SendWindowMessage(radio, platform::BM_GETCHECK, 0, 0) ==
                    platform::BST_CHECKED) {
                    plugin.radioValue[c][k][l] = n;
                    break;
                }
            }
        }
    }
    if (IsLatexCommand(plugin) && !FinishTypesetting(plugin, dialog)) return;
    plugin.commandDialogOk = 1;
    if (command != nullptr) {
        plugin.ranOnce[plugin.currentCommandCategory][plugin.currentCommandIndex] = 1;
    }
    RememberPosition(plugin, dialog);
    platform::EndDialog(dialog, 0);
}

void OpenStyleDialog(Sorvane& plugin, WindowHandle dialog)
{
    plugin.styleDialogForCommand = 1;
    plugin.styleDialogSource = 0;
    plugin.styleDialogConfirmed = 0;
    RunDrawingStyleDialogOwnedBy(plugin, dialog);
    if (plugin.styleDialogConfirmed == 1) plugin.SaveSettings();
}

// The typeset picture is black glyphs on a clear ground: where the dialog's background is too
// dark for them, a white plate lies behind the picture, as the page it will be placed on.
bool NeedsPreviewPlate(const UiTheme& theme)
{
    return ContrastRatio(RgbBytes{0, 0, 0}, ThemeColorBytes(theme.dialogBackground)) <
           kLegibleContrast;
}

void Paint(Sorvane& plugin, WindowHandle dialog)
{
    LegacyTypesetState& s = plugin.legacyTypeset;
    platform::PaintStruct paint;
    platform::BeginPaint(dialog, &paint);
    if (IsLatexCommand(plugin)) {
        SetItemText(dialog, kFieldLabelId,
                    gFormulaTooLong ? kFormulaLabelTooLong : FormulaLabelFor(s.typesetStatus));
        if (!gFormulaTooLong && platform::FileExists(plugin.typesetPngFile)) {
            plugin.LoadFormulaPreviewImage(plugin.typesetPngFile);
        }
        if (gPreviewTarget) {
            platform::RenderTarget& target = *gPreviewTarget;
            target.BeginDraw();
            const platform::ColorF background = BrushColor(plugin.uiTheme.dialogBackground);
            target.Clear({background.r, background.g, background.b, 1.0f});
            if (s.previewBitmap && !gFormulaTooLong) {
                const PreviewArea& r = s.previewBitmapRect;
                if (NeedsPreviewPlate(plugin.uiTheme)) {
                    const std::unique_ptr<platform::SolidColorBrush> plate =
                        target.CreateSolidColorBrush(kPreviewPlateColor);
                    target.FillRectangle(
                        {r.left - kPreviewPlateMargin,
                         std::max(r.top - kPreviewPlateMargin, s.previewArea.top),
                         r.right + kPreviewPlateMargin, r.bottom + kPreviewPlateMargin},
                        plate.get());
                }
                const PreviewBitmap& picture = *s.previewBitmap;
                const std::unique_ptr<platform::Bitmap> bitmap = target.CreateBitmap(
                    {picture.width, picture.height}, picture.pixels, picture.width * 4);
                target.DrawBitmap(bitmap.get(), {r.left, r.top, r.right, r.bottom}, 1.0f,
                                  platform::BitmapInterpolation::Linear);
            }
            target.EndDraw();
        }
    }
    platform::EndPaint(dialog, paint);
}

}  // namespace

std::intptr_t CommandDialogProc(WindowHandle dialog, uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam)
{
    Sorvane* plugin = gSorvane;
    if (plugin == nullptr) return 0;
    switch (message) {
        case platform::WM_INITDIALOG:
            InitDialog(*plugin, dialog);
            return 0;
        case platform::WM_COMMAND:
            if (platform::HighWord(wParam) == platform::EN_CHANGE &&
                platform::LowWord(wParam) == static_cast<uint32_t>(kFieldEditId) &&
                IsLatexCommand(*plugin)) {
                FormulaEdited(*plugin, dialog);
            } else if (wParam == platform::IDOK) {
                Confirm(*plugin, dialog);
            } else if (wParam == platform::IDCANCEL) {
                plugin->commandDialogOk = 0;
                RememberPosition(*plugin, dialog);
                platform::EndDialog(dialog, 0);
            } else if (wParam == kStyleButtonId) {
                OpenStyleDialog(*plugin, dialog);
            }
            return 0;
        case platform::WM_TIMER:
            if (wParam == kTypesetTimerId) StartPreview(*plugin, dialog);
            return 0;
        case platform::WM_PAINT:
            Paint(*plugin, dialog);
            return 0;
        case platform::WM_CTLCOLORDLG:
        case platform::WM_CTLCOLORSTATIC:
        case platform::WM_CTLCOLOREDIT:
            return AnswerDialogColorMessage(plugin->uiTheme, message, wParam, lParam, nullptr);
        case platform::WM_MOUSEMOVE:
        case HoverNotice:
            HandleHoverMessage(&gHoveredChild, message, wParam);
            return 0;
        case platform::WM_DESTROY:
            plugin->legacyTypeset.imagingFactory.reset();
            plugin->legacyTypeset.previewTarget = nullptr;
            gPreviewTarget.reset();
            gHoveredChild = nullptr;
            return 0;
        default:
            return 0;
    }
}

int ShowCommandDialog()
{
    Sorvane* plugin = gSorvane;
    if (plugin == nullptr) return 1;
    Sorvane& p = *plugin;
    const int32_t c = p.currentCommandCategory;
    const int32_t k = p.currentCommandIndex;
    p.legacyFormulaPending = 1;
    if (p.doImmediately != 0 && IsCommandCell(c, k) && p.ranOnce[c][k] == 1) {
        p.RunCommand(c, k);
    } else {
        for (;;) {
            // A dialog that cannot be made ends the run: nothing would ever change the flags.
            if (DialogBoxParamA(p.moduleHandle, kCommandDialogId, p.hostWindow, CommandDialogProc,
                                0) == -1) {
                break;
            }
            if (p.commandDialogOk == 0 || p.RunCommand(c, k)) break;
        }
    }
    p.legacyFormulaPending = 0;
    return 1;
}
