// Arrowheads on committed art: the host's own stroke arrowheads, taken from the symbols
// "화살표 <n>" of the arrowhead library (arrowheadsFile) or of the current document, looked up
// once per document and kept in the plug-in's caches.

#include "figures/Arrowheads.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"
#include "plugin/Sorvane.h"

namespace {

void ReleaseDictionary(DictionaryHandle* dictionary)
{
    if (*dictionary != nullptr && sDictionary != nullptr && sDictionary->Release != nullptr) {
        sDictionary->Release(*dictionary);
    }
    *dictionary = nullptr;
}

// The name of arrowhead number n (0-based): "화살표 <n + 1>".
std::u16string ArrowheadSymbolName(int32_t n)
{
    std::u16string name = u"화살표 ";
    for (char c : std::to_string(static_cast<int64_t>(n) + 1)) {
        name.push_back(static_cast<char16_t>(c));
    }
    return name;
}

std::u16string SymbolName(SymbolHandle symbol)
{
    UnicodeString name;
    if (sPattern != nullptr && sPattern->GetPatternName != nullptr) {
        sPattern->GetPatternName(symbol, &name);
    }
    return name.units;
}

// The symbols of the library document, in the symbol suite's order.
std::vector<SymbolHandle> LibrarySymbols(DocumentHandle library)
{
    std::vector<SymbolHandle> symbols;
    int32_t count = 0;
    if (sSymbol == nullptr || sSymbol->CountSymbolPatternsFromDocument == nullptr ||
        sSymbol->GetNthSymbolPatternFromDocument == nullptr ||
        sSymbol->CountSymbolPatternsFromDocument(&count, library) != kNoErr) {
        return symbols;
    }
    for (int32_t i = 0; i < count; ++i) {
        SymbolHandle symbol = nullptr;
        sSymbol->GetNthSymbolPatternFromDocument(i, &symbol, library);
        if (symbol != nullptr) symbols.push_back(symbol);
    }
    return symbols;
}

// The symbols of the current document, unlisted ones included, in the symbol suite's order.
std::vector<SymbolHandle> CurrentDocumentSymbols()
{
    std::vector<SymbolHandle> symbols;
    int32_t count = 0;
    if (sSymbol == nullptr || sSymbol->CountSymbolPatterns == nullptr ||
        sSymbol->GetNthSymbolPattern == nullptr ||
        sSymbol->CountSymbolPatterns(&count, true) != kNoErr) {
        return symbols;
    }
    for (int32_t i = 0; i < count; ++i) {
        SymbolHandle symbol = nullptr;
        sSymbol->GetNthSymbolPattern(i, &symbol, true);
        if (symbol != nullptr) symbols.push_back(symbol);
    }
    return symbols;
}

// The last symbol of that name in the list; null when none has it.
SymbolHandle LastSymbolNamed(const std::vector<SymbolHandle>& symbols, const std::u16string& name)
{
    SymbolHandle found = nullptr;
    for (SymbolHandle symbol : symbols) {
        if (SymbolName(symbol) == name) found = symbol;
    }
    return found;
}

// The last symbol of that name among the library's symbols, else among the current document's
// (unlisted ones included); null when neither has one.
SymbolHandle FindArrowheadSymbol(DocumentHandle library, const std::u16string& name)
{
    if (SymbolHandle found = LastSymbolNamed(LibrarySymbols(library), name)) return found;
    return LastSymbolNamed(CurrentDocumentSymbols(), name);
}

// Whether the symbol is still one of the library's or of the current document's symbols.
bool SymbolStillThere(DocumentHandle library, SymbolHandle wanted)
{
    const std::vector<SymbolHandle> inLibrary = LibrarySymbols(library);
    if (std::find(inLibrary.begin(), inLibrary.end(), wanted) != inLibrary.end()) return true;
    const std::vector<SymbolHandle> inDocument = CurrentDocumentSymbols();
    return std::find(inDocument.begin(), inDocument.end(), wanted) != inDocument.end();
}

// The arrowhead library opened as a source document; null when it cannot be read.
DocumentHandle ImportArrowheadLibrary(const char* path)
{
    if (sPathStyle == nullptr || sPathStyle->ImportStyles == nullptr || path[0] == '\0') {
        return nullptr;
    }
    UnicodeString hostPath;
    if (sUnicodeString != nullptr && sUnicodeString->Initialize != nullptr) {
        sUnicodeString->Initialize(&hostPath, path, kPlatformEncoding);
    } else {
        hostPath.units = platform::AnsiCodePageToUtf16(path);
    }
    DocumentHandle library = nullptr;
    if (sPathStyle->ImportStyles(hostPath, &library) != kNoErr) return nullptr;
    return library;
}

}  // namespace

CPaintField::CPaintField(ArtStyleParserHandle parser_) : parser(parser_)
{
    if (sArtStyleParser == nullptr || sArtStyleParser->GetFocusStroke == nullptr) return;
    DictionaryHandle existing = nullptr;
    sArtStyleParser->GetFocusStroke(parser, &paintField, &existing);
    if (paintField == nullptr || sLiveEffect == nullptr || sBeautifulStrokes == nullptr ||
        sDictionary == nullptr) {
        ReleaseDictionary(&existing);
        return;
    }
    DictionaryHandle held = nullptr;
    if (existing != nullptr) {
        // Copy the stroke's effect parameters, remembering whether they hold stroke parameters.
        sBeautifulStrokes->GetParams(existing, &held);
        sLiveEffect->CreateLiveEffectParameters(&effectParams);
        if (effectParams != nullptr) sDictionary->Copy(effectParams, existing);
    } else {
        // New effect parameters that start from the style's stroke.
        sLiveEffect->CreateLiveEffectParameters(&effectParams);
        StrokeStyle stroke;
        const double noTint[8] = {
            std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        if (sArtStyleParser->GetStroke != nullptr)
            sArtStyleParser->GetStroke(parser, &stroke, noTint);
        if (effectParams != nullptr && sEntry != nullptr && sEntry->FromStrokeStyle != nullptr) {
            sDictionary->Set(effectParams, sDictionary->Key("StrokeStyle"),
                             sEntry->FromStrokeStyle(&stroke));
        }
    }
    if (effectParams != nullptr) {
        if (held != nullptr)
            sBeautifulStrokes->GetParams(effectParams, &strokeParams);
        else
            sBeautifulStrokes->CreateParams(effectParams, &strokeParams);
    }
    ReleaseDictionary(&held);
    // The reference the parser handed out is ours to release, like every dictionary received.
    ReleaseDictionary(&existing);
}

CPaintField::~CPaintField()
{
    ReleaseDictionary(&strokeParams);
    ReleaseDictionary(&effectParams);
}

HostErr CPaintField::WriteBack()
{
    if (sArtStyleParser == nullptr || sArtStyleParser->SetPaintFieldEffectParams == nullptr) {
        return kBadParameterErr;
    }
    return sArtStyleParser->SetPaintFieldEffectParams(parser, paintField, effectParams);
}

void Sorvane::ForgetArrowheadCaches(DocumentHandle document)
{
    arrowheadSymbolCache.erase(document);
    arrowheadLibraryDocs.erase(document);
}

void Sorvane::ApplyArrowheads(ArtHandle art, int32_t startArrow, double startScale,
                              int32_t endArrow, double endScale, int32_t tipAlignment)
{
    if (startArrow == -1 && endArrow == -1) return;
    DocumentHandle document = nullptr;
    if (sDocument == nullptr || sDocument->GetDocument == nullptr ||
        sDocument->GetDocument(&document) != kNoErr || document == nullptr) {
        return;
    }
    ForgetClosedDocumentCaches();
    // The host may give a new document the handle of one that was closed while no arrow was
    // made: a cached symbol that is neither the library's nor this document's belongs to the
    // closed document, and the whole entry is looked up afresh.
    const auto cached = arrowheadSymbolCache.find(document);
    if (cached != arrowheadSymbolCache.end()) {
        const DocumentHandle library = arrowheadLibraryDocs[document];
        for (const auto& [number, symbol] : cached->second) {
            if (symbol != nullptr && !SymbolStillThere(library, symbol)) {
                ForgetArrowheadCaches(document);
                break;
            }
        }
    }

    // The library is imported once per document; a failed import is not tried again for it.
    DocumentHandle library = nullptr;
    if (arrowheadSymbolCache.find(document) == arrowheadSymbolCache.end()) {
        arrowheadSymbolCache[document];
        library = ImportArrowheadLibrary(arrowheadsFile);
        arrowheadLibraryDocs[document] = library;
    } else {
        library = arrowheadLibraryDocs[document];
    }
    if (library == nullptr) return;

    std::map<int32_t, SymbolHandle>& symbols = arrowheadSymbolCache[document];
    for (int32_t n : {startArrow, endArrow}) {
        if (n >= 0 && symbols.find(n) == symbols.end()) {
            symbols[n] = FindArrowheadSymbol(library, ArrowheadSymbolName(n));
        }
    }
    const SymbolHandle startSymbol = startArrow >= 0 ? symbols[startArrow] : nullptr;
    const SymbolHandle endSymbol = endArrow >= 0 ? symbols[endArrow] : nullptr;

    if (sArtStyle == nullptr || sArtStyleParser == nullptr || sBeautifulStrokes == nullptr ||
        sArtStyleParser->NewParser == nullptr) {
        return;
    }
    ArtStyleHandle style = nullptr;
    if (sArtStyle->GetArtStyle != nullptr) sArtStyle->GetArtStyle(art, &style);
    ArtStyleParserHandle parser = nullptr;
    sArtStyleParser->NewParser(&parser);
    if (sArtStyleParser->ParseStyle != nullptr) sArtStyleParser->ParseStyle(parser, style);
    CPaintField field(parser);
    if (field.PaintField() != nullptr && field.StrokeParams() != nullptr) {
        // -1 clears an end; another number without a symbol sets none either.
        if (sBeautifulStrokes->SetArrowheadOptions != nullptr) {
            sBeautifulStrokes->SetArrowheadOptions(
                field.StrokeParams(), startArrow == -1 ? nullptr : &startSymbol,
                endArrow == -1 ? nullptr : &endSymbol, startScale * 100.0, endScale * 100.0,
                tipAlignment);
        }
        field.WriteBack();
        ArtStyleHandle made = nullptr;
        if (sArtStyleParser->CreateNewStyle != nullptr)
            sArtStyleParser->CreateNewStyle(parser, &made);
        if (made != nullptr && sArtStyle->SetArtStyle != nullptr) sArtStyle->SetArtStyle(art, made);
    }
    if (sArtStyleParser->DisposeParser != nullptr) sArtStyleParser->DisposeParser(parser);
}

void Sorvane::ForgetClosedDocumentCaches()
{
    if (sDocumentList == nullptr || sDocumentList->Count == nullptr ||
        sDocumentList->GetNthDocument == nullptr) {
        return;
    }
    int32_t count = 0;
    if (sDocumentList->Count(&count) != kNoErr) return;
    std::vector<DocumentHandle> open;
    for (int32_t i = 0; i < count; ++i) {
        DocumentHandle document = nullptr;
        if (sDocumentList->GetNthDocument(i, &document) == kNoErr) open.push_back(document);
    }
    for (auto it = arrowheadSymbolCache.begin(); it != arrowheadSymbolCache.end();) {
        const bool isOpen = std::find(open.begin(), open.end(), it->first) != open.end();
        if (isOpen) {
            ++it;
        } else {
            arrowheadLibraryDocs.erase(it->first);
            it = arrowheadSymbolCache.erase(it);
        }
    }
}
