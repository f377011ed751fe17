// The export of the selection: a copy of the selected art without the plug-in's reference marks,
// written as PNG by the host's image-optimisation suite and as PDF through a temporary document
// that the host's actions fit, export and close; the PNG optionally put on the clipboard. A file
// not written is named in an alert, and a selection with nothing to export writes none.

#include "commands/ExportSelection.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "catalog/CommandLists.h"
#include "commands/CommandInputRules.h"
#include "figures/ArtQueries.h"
#include "geometry/Tolerance.h"
#include "graphs/SpaceFrame.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/TextConversion.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"

namespace {

constexpr std::size_t kFileDropHeaderSize = 20;

// The export command's inputs: texts, check boxes, option lists.
enum ExportText { kFolderText = 0, kNameText = 1, kIteratorText = 2, kResolutionText = 3 };
enum ExportCheck { kIteratorCheck = 1, kInterlacedCheck = 2, kClipboardCheck = 3 };
enum ExportOption {
    kFormatOption = 0,
    kNamingOption = 1,
    kAntiAliasOption = 2,
    kBackgroundOption = 3
};

constexpr int32_t kFormatPdf = 0;
constexpr int32_t kFormatPng = 1;
constexpr int32_t kFormatBoth = 2;
constexpr int32_t kNamingCurrentFile = 2;
constexpr int32_t kBackgroundTransparent = 0;
constexpr int32_t kBackgroundWhite = 1;

void AppendUnit(std::string& out, char16_t unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

void AppendUint32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// ---- Host actions with typed parameter blocks

struct ActionParam {
    enum class Kind { Integer, Boolean, Text, Enumerated };
    ActionParamKey key;
    Kind kind;
    int32_t integer = 0;
    bool boolean = false;
    std::string text;  // a text, or an enumeration's name
};

ActionParam IntegerParam(ActionParamKey key, int32_t v)
{
    return {key, ActionParam::Kind::Integer, v, false, {}};
}
ActionParam BooleanParam(ActionParamKey key, bool v)
{
    return {key, ActionParam::Kind::Boolean, 0, v, {}};
}
ActionParam TextParam(ActionParamKey key, std::string v)
{
    return {key, ActionParam::Kind::Text, 0, false, std::move(v)};
}
ActionParam EnumParam(ActionParamKey key, std::string name, int32_t v)
{
    return {key, ActionParam::Kind::Enumerated, v, false, std::move(name)};
}

// Plays the host action with the parameters, set in order, without its dialog; the host's error,
// or kCantHappenErr without the suite. An action whose parameters could not all be set is not
// played.
HostErr PlayAction(const char* event, const std::vector<ActionParam>& params)
{
    const ActionManagerSuite* am = sActionManager;
    if (am == nullptr || am->NewActionParamValue == nullptr ||
        am->PlayActionEventWithBlock == nullptr || am->DisposeActionParamValue == nullptr ||
        am->SetActionParamInteger == nullptr || am->SetActionParamBoolean == nullptr ||
        am->SetActionParamString == nullptr || am->SetActionParamEnumerated == nullptr) {
        return kCantHappenErr;
    }
    ActionParamValueRef block = nullptr;
    if (HostErr error = am->NewActionParamValue(&block)) return error;
    HostErr error = kNoErr;
    for (const ActionParam& p : params) {
        switch (p.kind) {
            case ActionParam::Kind::Integer:
                error = am->SetActionParamInteger(block, p.key, p.integer);
                break;
            case ActionParam::Kind::Boolean:
                error = am->SetActionParamBoolean(block, p.key, p.boolean);
                break;
            case ActionParam::Kind::Text:
                error = am->SetActionParamString(block, p.key, p.text.c_str());
                break;
            case ActionParam::Kind::Enumerated:
                error = am->SetActionParamEnumerated(block, p.key, p.text.c_str(), p.integer);
                break;
        }
        if (error != kNoErr) break;
    }
    if (error == kNoErr) error = am->PlayActionEventWithBlock(event, kActionDialogOff, block);
    am->DisposeActionParamValue(block);
    return error;
}

HostErr FitArtboardToArt()
{
    return PlayAction("adobe_commandManager",
                      {TextParam(ActionKey("itnm"), "Fit Artboard to artwork bounds"),
                       TextParam(ActionKey("lcnm"), "아트웍 테두리에 맞추기")});
}

HostErr ExportDocumentAsPdf(const std::string& path)
{
    return PlayAction(
        "adobe_exportDocument",
        {IntegerParam(ActionKey("optn"), 10), BooleanParam(ActionKey("vpdf"), false),
         BooleanParam(ActionKey("usrq"), false), TextParam(ActionKey("usps"), ""),
         BooleanParam(ActionKey("msrq"), false), TextParam(ActionKey("msps"), ""),
         EnumParam(ActionKey("pmpr"), "인쇄 허용", 3), EnumParam(ActionKey("pmch"), "변경 가능", 5),
         BooleanParam(ActionKey("ebcp"), true), BooleanParam(ActionKey("ebac"), true),
         BooleanParam(ActionKey("ebca"), true), BooleanParam(ActionKey("ebpt"), false),
         TextParam(ActionKey("name"), path), TextParam(ActionKey("frmt"), "PDF File Format"),
         TextParam(ActionKey("extn"), "pdf"), BooleanParam(ActionKey("smab"), false),
         BooleanParam(ActionKey("sall"), false), TextParam(ActionKey("sran"), ""),
         BooleanParam(ActionKey("save"), false)});
}

HostErr CloseDocumentWithoutSaving()
{
    return PlayAction("adobe_closeDocument", {BooleanParam(ActionKey("all."), false),
                                              BooleanParam(ActionKey("save"), false)});
}

// ---- Host queries

std::string DocumentsFolder()
{
    UnicodeString path;
    if (sFolders == nullptr || sFolders->FindFolder == nullptr ||
        sFolders->FindFolder(kMyDocumentsFolderType, false, &path) != kNoErr) {
        return {};
    }
    return WithoutTrailingBackslash(platform::Utf16ToUtf8(path.units));
}

// The current document's name and the folder of its file ("" for one never saved).
void CurrentDocumentNameAndFolder(std::string* name, std::string* folder)
{
    if (sDocument == nullptr) return;
    UnicodeString text;
    if (sDocument->GetDocumentName != nullptr && sDocument->GetDocumentName(&text) == kNoErr)
        *name = platform::Utf16ToUtf8(text.units);
    FilePath file;
    if (sDocument->GetDocumentFileSpecification != nullptr && sFilePath != nullptr &&
        sFilePath->GetDirectory != nullptr &&
        sDocument->GetDocumentFileSpecification(&file) == kNoErr && !file.text.empty()) {
        sFilePath->GetDirectory(file, folder);
    }
    *folder = WithoutTrailingBackslash(*folder);
}

bool HasArtSuites()
{
    const ArtSuite* a = sArt;
    return a != nullptr && a->NewArt != nullptr && a->DisposeArt != nullptr &&
           a->ReorderArt != nullptr && a->DuplicateArt != nullptr && a->GetArtType != nullptr &&
           a->GetArtParent != nullptr && a->GetArtFirstChild != nullptr &&
           a->GetArtSibling != nullptr && sMatchingArt != nullptr &&
           sMatchingArt->GetSelectedArt != nullptr;
}

// Writes the art as PNG to the path through a file data filter; false when the file was not
// written (the filter not opened or linked, the writer or the closing write failed).
bool WritePng(ArtHandle art, const std::string& path, const ImageOptPngParams& params)
{
    const DataFilterSuite* df = sDataFilter;
    if (df == nullptr || df->NewFileDataFilter == nullptr || df->LinkDataFilter == nullptr ||
        df->UnlinkDataFilter == nullptr || sImageOptimization == nullptr ||
        sImageOptimization->MakePNG24 == nullptr || sFilePath == nullptr ||
        sFilePath->SetFromText == nullptr) {
        return false;
    }
    FilePath file;
    if (sFilePath->SetFromText(path, &file) != kNoErr) return false;
    DataFilterHandle filter = nullptr;
    if (df->NewFileDataFilter(file, "write", static_cast<uint32_t>(FourCharCode("prvw")),
                              static_cast<uint32_t>(FourCharCode("PNGf")), &filter) != kNoErr) {
        return false;
    }
    HostErr error = df->LinkDataFilter(nullptr, filter);
    if (error == kNoErr)
        error = sImageOptimization->MakePNG24(art, filter, params, ReturnTrueCallback);
    DataFilterHandle previous = nullptr;
    const HostErr unlinked = df->UnlinkDataFilter(filter, &previous);
    return error == kNoErr && unlinked == kNoErr;
}

// What an export run holds until it ends, and puts back on every way out: the export group is
// disposed of, the document the run started in is current again, undo recording resumes.
class ExportRun {
public:
    ExportRun()
    {
        if (sUndo != nullptr && sUndo->SuspendUndoRecording != nullptr)
            suspended_ = sUndo->SuspendUndoRecording() == kNoErr;
    }
    ~ExportRun()
    {
        if (group != nullptr) sArt->DisposeArt(group);
        if (sUndo != nullptr && sUndo->ResumeUndoRecording != nullptr && suspended_)
            sUndo->ResumeUndoRecording();
    }
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    ArtHandle group = nullptr;

private:
    bool suspended_ = false;
};

// Writes the group as a one-page PDF: a new document holding a copy of it, its artboard fitted
// to the art, exported and closed; then the document the run started in is current again. False
// when the file was not written (a step before the export or the export itself failed).
bool WritePdf(ArtHandle group, const std::string& path)
{
    if (sDocument == nullptr || sDocument->GetDocument == nullptr || sDocumentList == nullptr ||
        sDocumentList->New == nullptr || sDocumentList->Activate == nullptr) {
        return false;
    }
    DocumentHandle original = nullptr;
    if (sDocument->GetDocument(&original) != kNoErr) return false;
    DocumentHandle temporary = nullptr;
    if (sDocumentList->New(UnicodeString{}, nullptr, kActionDialogOff, &temporary) != kNoErr)
        return false;
    // Whatever happens on the way, the user's document is current again at the end.
    struct Reactivate {
        DocumentHandle document;
        ~Reactivate() { sDocumentList->Activate(document, true); }
    } reactivate{original};
    sDocumentList->Activate(temporary, true);
    ArtHandle copy = nullptr;
    // A page not fitted to the art would not show it: no file then.
    const bool written = sArt->DuplicateArt(group, kPlaceAboveAll, nullptr, &copy) == kNoErr &&
                         FitArtboardToArt() == kNoErr && ExportDocumentAsPdf(path) == kNoErr;
    CloseDocumentWithoutSaving();
    return written;
}

}  // namespace

std::string WithoutTrailingBackslash(const std::string& text)
{
    return !text.empty() && text.back() == '\\' ? text.substr(0, text.size() - 1) : text;
}

std::string WithoutLeadingBackslash(const std::string& text)
{
    return !text.empty() && text.front() == '\\' ? text.substr(1) : text;
}

ExportFilePaths MakeExportFilePaths(const std::string& folder, const std::string& name,
                                    bool withIterator, int32_t iterator)
{
    const std::string stem = folder + '\\' + name + (withIterator ? std::to_string(iterator) : "");
    return {stem + ".png", stem + ".pdf"};
}

int32_t ReturnTrueCallback(int32_t, int32_t) { return 1; }

std::string BuildFileDropBlock(const std::vector<std::u16string>& paths)
{
    std::string block;
    AppendUint32(block, kFileDropHeaderSize);  // where the list starts
    AppendUint32(block, 0);                    // the drop point x, y
    AppendUint32(block, 0);
    AppendUint32(block, 0);  // not in the non-client area
    AppendUint32(block, 1);  // UTF-16 names
    for (const std::u16string& path : paths) {
        for (char16_t unit : path) AppendUnit(block, unit);
        AppendUnit(block, 0);
    }
    AppendUnit(block, 0);
    return block;
}

std::string UnwrittenFilesMessage(const std::vector<std::string>& paths)
{
    std::string message(kUnwrittenFilesMessage);
    for (const std::string& path : paths) message += "\n" + path;
    return message;
}

bool CopyFilesToClipboard(const std::vector<std::string>& paths)
{
    std::vector<std::u16string> wide;
    try {
        for (const std::string& path : paths) wide.push_back(Utf8ToWide(path));
    } catch (const std::exception&) {
        return false;
    }
    const std::string block = BuildFileDropBlock(wide);
    platform::GlobalHandle memory =
        platform::GlobalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit, block.size());
    if (memory == nullptr) return false;
    if (void* bytes = platform::GlobalLock(memory)) {
        std::memcpy(bytes, block.data(), block.size());
        platform::GlobalUnlock(memory);
    }
    if (!platform::OpenClipboard(nullptr)) {
        platform::GlobalFree(memory);
        return false;
    }
    platform::EmptyClipboard();
    if (!platform::SetClipboardData(platform::kClipboardFormatFileDrop, memory)) {
        platform::CloseClipboard();
        platform::GlobalFree(memory);
        return false;
    }
    platform::CloseClipboard();
    return true;
}

bool Sorvane::IsFrameMarker3DGroup(ArtHandle group)
{
    if (sArt == nullptr || sArt->GetArtFirstChild == nullptr || sArt->GetArtSibling == nullptr ||
        sArt->GetArtType == nullptr || sPathStyle == nullptr ||
        sPathStyle->GetPathStyle == nullptr || ArtType(group) != kGroupArt) {
        return false;
    }
    bool met[3] = {};
    ArtworkPoint first[3];
    int count = 0;
    for (ArtHandle child = FirstChild(group); child != nullptr; child = NextSibling(child)) {
        if (count == 3) return false;
        ArtworkPoint points[2];
        PathStyle style;
        bool advanced = false;
        if (!ReadStraightTwoPointPath(child, points) ||
            sPathStyle->GetPathStyle(child, &style, &advanced) != kNoErr) {
            return false;
        }
        const int axis = MarkedAxis(style.stroke.color);
        if (axis < 0 || met[axis]) return false;
        met[axis] = true;
        first[count++] = points[0];
    }
    if (count != 3) return false;
    for (int k = 1; k < 3; ++k) {
        if (!IsApproxEqual(first[k].x, first[0].x) || !IsApproxEqual(first[k].y, first[0].y))
            return false;
    }
    return true;
}

void Sorvane::RunExportSelectionAsPNG(int32_t category, int32_t index, int32_t commit)
{
    if (commit == 0 || !IsCommandCell(category, index) || !HasArtSuites()) return;
    std::string* text = paramText[category][index];
    const int32_t* check = checkValue[category][index];
    const int32_t* option = radioValue[category][index];
    // A name field left blank, or one that ends in a folder ("sheet\"), would write files named
    // ".png" and ".pdf": the field is refused as an empty resolution is, before anything is
    // copied. Named after the current file, or with the iterator's number, the files have a name
    // all the same.
    if (option[kNamingOption] != kNamingCurrentFile && check[kIteratorCheck] == 0) {
        const std::string& typed = text[kNameText];
        const std::size_t folderEnd = typed.find_last_of("\\/");
        const std::string_view fileName = folderEnd == std::string::npos
                                              ? std::string_view(typed)
                                              : std::string_view(typed).substr(folderEnd + 1);
        if (IsBlankText(fileName)) {
            const bool blank = IsBlankText(WithoutLeadingBackslash(typed));
            commandInputErrors.push_back(
                FieldMessage(CommandFieldLabel(category, index, kNameText),
                             blank ? kFieldEmptyMessage : kExportNameEndsInFolderMessage));
            return;
        }
    }

    ExportRun run;
    // The copy of the selection: the arts directly inside the first parent-less art listed (the
    // layer group holding the selection), stacked as in the document.
    if (sArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &run.group) != kNoErr ||
        run.group == nullptr) {
        run.group = nullptr;
        return;
    }
    std::vector<ArtHandle> selected;
    sMatchingArt->GetSelectedArt(&selected);
    ArtHandle root = nullptr;
    for (ArtHandle art : selected) {
        if (Parent(art) == nullptr) {
            root = art;
            break;
        }
    }
    for (ArtHandle art : selected) {
        if (root == nullptr || art == run.group || Parent(art) != root) continue;
        ArtHandle copy = nullptr;
        if (sArt->DuplicateArt(art, kPlaceBelowAll, nullptr, &copy) == kNoErr && copy != nullptr)
            sArt->ReorderArt(copy, kPlaceInsideOnTop, run.group);
    }

    // Without the plug-in's reference marks; what is left must hold some art besides groups.
    bool anyArt = false;
    std::vector<ArtHandle> groups{run.group};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ArtHandle child = FirstChild(groups[g]);
        while (child != nullptr) {
            const ArtHandle next = NextSibling(child);
            const int16_t type = ArtType(child);
            if (type == kPathArt && (IsTwoPointLine(child) || IsDotMarker(child))) {
                sArt->DisposeArt(child);
            } else if (type == kGroupArt) {
                if (IsFrameMarker3DGroup(child))
                    sArt->DisposeArt(child);
                else
                    groups.push_back(child);
            } else {
                anyArt = true;
            }
            child = next;
        }
    }
    // Said as a run's message, so that the panel gets "checkInputError" rather than the reply of
    // a run that exported something.
    if (!anyArt) {
        commandInputErrors.push_back(std::string(kNothingToExportMessage) + '\n');
        return;
    }

    const std::string documents = DocumentsFolder();
    std::string documentName, documentFolder;
    CurrentDocumentNameAndFolder(&documentName, &documentFolder);
    std::string folder = WithoutTrailingBackslash(text[kFolderText]);
    std::string name = WithoutLeadingBackslash(text[kNameText]);
    const int32_t iterator = WholeCount(CompiledFieldValue(paramExpr[kIteratorText]));
    if (option[kNamingOption] == kNamingCurrentFile) {
        name = documentName;
        folder = documentFolder.find('\\') != std::string::npos ? documentFolder : documents;
    } else if (!platform::FolderExists(folder)) {
        ShowHostAlert("폴더(" + folder + ")를 찾을 수 없습니다. 기본 문서 폴더에 내보내기 합니다.");
        folder = documents;
    }
    const bool withIterator = check[kIteratorCheck] != 0;
    const ExportFilePaths paths = MakeExportFilePaths(folder, name, withIterator, iterator);
    if (sDocument != nullptr && sDocument->RedrawDocument != nullptr) sDocument->RedrawDocument();

    std::vector<std::string> written, unwritten;
    const auto note = [&](bool ok, const std::string& path) {
        (ok ? written : unwritten).push_back(path);
        return ok;
    };
    const int32_t format = option[kFormatOption];
    if (format == kFormatPng || format == kFormatBoth) {
        ImageOptPngParams params;
        params.interlaced = check[kInterlacedCheck] != 0;
        // The value the runner checked (a formula such as "600/2" is 300). A number beyond
        // single precision becomes its largest value, which the writer refuses.
        const double dpi = CompiledFieldValue(paramExpr[kResolutionText]);
        params.resolution = static_cast<float>(std::clamp(dpi, -double{FLT_MAX}, double{FLT_MAX}));
        params.antiAliasing = option[kAntiAliasOption];
        params.transparentBackground = option[kBackgroundOption] == kBackgroundTransparent;
        if (!params.transparentBackground) {
            const uint16_t level = option[kBackgroundOption] == kBackgroundWhite ? 65535 : 0;
            params.matte = RgbColor{level, level, level};
        }
        // Only a written PNG goes onto the clipboard.
        if (note(WritePng(run.group, paths.png, params), paths.png) &&
            check[kClipboardCheck] != 0) {
            CopyFilesToClipboard({paths.png});
        }
    }
    if (format == kFormatPdf || format == kFormatBoth)
        note(WritePdf(run.group, paths.pdf), paths.pdf);
    if (!unwritten.empty()) commandInputErrors.push_back(UnwrittenFilesMessage(unwritten) + '\n');

    // The iterator moves on only once its number names a written file.
    if (withIterator && !written.empty()) {
        text[kIteratorText] = std::to_string(static_cast<long long>(iterator) + 1);
        commandUpdateData.emplace_back("parameterValue3", text[kIteratorText]);
    }
}
