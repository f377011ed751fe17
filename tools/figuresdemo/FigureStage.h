#pragma once
// The figure stage: a stand-in host with one document and a plug-in object whose Annotator reads
// the object's style settings, in one process without the module. The figures demo draws on it,
// and the tests of the figure list, its renderer and the commit into art run on it. Every suite
// pointer the figure code uses is set to the host's table and cleared again.

#include <cstring>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/FieldTables.h"
#include "expression/Expression.h"
#include "formula/GlyphTable.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/Registrations.h"

namespace figuresdemo {

inline void SetAllSuites(bool on)
{
    using hostsim::HostApp;
    sArt = on ? HostApp::Suite<ArtSuite>() : nullptr;
    sPath = on ? HostApp::Suite<PathSuite>() : nullptr;
    sPathStyle = on ? HostApp::Suite<PathStyleSuite>() : nullptr;
    sGroup = on ? HostApp::Suite<GroupSuite>() : nullptr;
    sTransformArt = on ? HostApp::Suite<TransformArtSuite>() : nullptr;
    sMatchingArt = on ? HostApp::Suite<MatchingArtSuite>() : nullptr;
    sDocument = on ? HostApp::Suite<DocumentSuite>() : nullptr;
    sDocumentList = on ? HostApp::Suite<DocumentListSuite>() : nullptr;
    sDocumentView = on ? HostApp::Suite<DocumentViewSuite>() : nullptr;
    sArtboard = on ? HostApp::Suite<ArtboardSuite>() : nullptr;
    sAnnotatorDrawer = on ? HostApp::Suite<AnnotatorDrawerSuite>() : nullptr;
    sUnicodeString = on ? HostApp::Suite<UnicodeStringSuite>() : nullptr;
    sArtStyle = on ? HostApp::Suite<ArtStyleSuite>() : nullptr;
    sArtStyleParser = on ? HostApp::Suite<ArtStyleParserSuite>() : nullptr;
    sDictionary = on ? HostApp::Suite<DictionarySuite>() : nullptr;
    sEntry = on ? HostApp::Suite<EntrySuite>() : nullptr;
    sLiveEffect = on ? HostApp::Suite<LiveEffectSuite>() : nullptr;
    sBeautifulStrokes = on ? HostApp::Suite<BeautifulStrokesSuite>() : nullptr;
    sSymbol = on ? HostApp::Suite<SymbolSuite>() : nullptr;
    sPattern = on ? HostApp::Suite<PatternSuite>() : nullptr;
    sTextFrame = on ? HostApp::Suite<TextFrameSuite>() : nullptr;
    sTextRange = on ? HostApp::Suite<TextRangeSuite>() : nullptr;
    sFont = on ? HostApp::Suite<FontSuite>() : nullptr;
    sDocumentTextResources = on ? HostApp::Suite<DocumentTextResourcesSuite>() : nullptr;
    sCharStyle = on ? HostApp::Suite<CharStyleSuite>() : nullptr;
    sCharFeatures = on ? HostApp::Suite<CharFeaturesSuite>() : nullptr;
    sAteTextPaint = on ? HostApp::Suite<AteTextPaintSuite>() : nullptr;
}

// Sets the texts of command (category, index) and compiles its formula fields by their field
// kind, as the command runner leaves them for a command body (the catalogue and its field
// tables must be built). false when a formula field does not parse.
inline bool SetCommandFields(Sorvane& plugin, int32_t category, int32_t index,
                             const std::vector<std::string>& texts)
{
    DeleteExprs(plugin.paramExpr);
    bool parsed = true;
    for (std::size_t i = 0; i < texts.size() && i < kCommandTextFields; ++i) {
        plugin.paramText[category][index][i] = texts[i];
        const int32_t kind = gFieldKind[category][index][i];
        if (!IsCompiledFieldKind(kind)) continue;
        plugin.paramExpr[i] = new ExprNode();
        plugin.paramExpr[i]->SetFlags(static_cast<ExprVarFlags>(kind));
        parsed = ParseExpr(*plugin.paramExpr[i], texts[i], plugin.paramTitle[i].c_str()) && parsed;
    }
    return parsed;
}

inline void CopyName(char16_t (&buffer)[kStyleNameSize], const std::u16string& name)
{
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    name.copy(buffer, name.size());
}

// The host with a 600 x 800 document viewed at (300, 400), zoom 1, and the plug-in object with
// an Annotator wired to its settings. Settings: solid widths 3, 2, 1, 0.5, 0.3; dashed style
// k (1-based) width k, dash 6, gap 3; dot size 6 with border 2; axis style 0; arrow type 1 at
// ratio 1; font size = default font size; unit 75; labels drawn as outlines.
struct FigureStage {
    hostsim::HostApp host;
    Sorvane plugin{nullptr};
    Annotator* annotator = nullptr;

    FigureStage()
    {
        host.NewDocument(600, 800);
        host.SetView(300, 400, 1.0);
        SetAllSuites(true);
        plugin.annotator = annotator = new Annotator();
        StyleSettings& s = plugin.styleSettings;
        const double widths[5] = {3.0, 2.0, 1.0, 0.5, 0.3};
        for (int k = 0; k < 5; ++k) {
            s.normalLineWidth[k] = widths[k];
            s.dashedLine[k] = DashedLineStyle{1.0 + k, 6.0, 3.0};
        }
        s.dotSize = 6.0;
        s.dotBorder = 2;
        s.axisWidth = 0;
        s.arrowType = 1;
        s.arrowRatio = 1.0;
        s.fontSize = plugin.defaultFontSize;
        s.stdLength = 75.0;
        s.xFontIsStandard = s.yFontIsStandard = s.oFontIsStandard = 1;
        s.formulaRegularStyleReady = s.formulaItalicStyleReady = 1;
        plugin.DerivePathStyles();
        plugin.SetFillRecords();
        CopyName(plugin.blackTextStyleName, u"BlackText");
        HandFieldAddresses(plugin, *annotator);
    }
    ~FigureStage() { SetAllSuites(false); }

    // What the formula import needs: the formula fonts installed under the full names of the
    // Latin Modern faces (Debian's fonts-lmodern), found by the plug-in, and the glyph table.
    void UseFormulaFonts()
    {
        host.SetFonts({{"LatinModernMathJax_Tauk-Regular", "LM Roman 10 Regular"},
                       {"LatinModernMathJax_Tauk-Italic", "LM Roman 10 Italic"}});
        plugin.FindFormulaFonts();
        InitGlyphTable();
    }

    FigureList& list() { return annotator->figureList; }
    hostsim::Document& doc() { return *host.CurrentDocument(); }

    // The top-level arts of the current layer, bottom first.
    std::vector<const hostsim::Art*> TopArts()
    {
        std::vector<const hostsim::Art*> arts;
        hostsim::Document& d = doc();
        const hostsim::Art* root = d.FindArt(d.layers[d.currentLayer].root);
        for (hostsim::ObjectId id : root->children) arts.push_back(d.FindArt(id));
        return arts;
    }
    const hostsim::Art* ArtOf(ArtHandle art) { return host.FindArt(art); }
    std::size_t ArtCount() { return doc().arts.size() - doc().layers.size(); }
};

}  // namespace figuresdemo
