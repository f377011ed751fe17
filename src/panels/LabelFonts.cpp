// Finding the label and formula fonts among the installed fonts, and the label font check.

#include "panels/LabelFonts.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/InstalledFonts.h"
#include "panels/TextHelpers.h"
#include "platform/CodePage.h"
#include "plugin/Sorvane.h"

namespace {

// The labels in the fixed order x, y, origin; every per-label array below follows this order, as
// do kLabelStyleSuffixes and kLabelFontKeys.
constexpr int kLabelCount = 3;

// A plain byte search, so case matters; an empty part is found in every text.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each byte becomes one UTF-16 unit of the same value, so an ASCII name comes out unchanged. At
// most kStyleNameSize - 1 units are written, so at least the last unit stays zero and ends the
// name.
void WidenInto(char16_t (&buffer)[kStyleNameSize], std::string_view text)
{
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    const std::size_t n = std::min<std::size_t>(text.size(), kStyleNameSize - 1);
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
}

// The document's character style of that name, created when the document has none, given the
// font and size through `features` (fresh features when null). Host errors are not examined: a
// failed step leaves that part undone. Null without a document.
CharStyleRef SetUpLabelCharStyle(TextResourcesRef resources, const char16_t* styleName,
                                 FontKey font, double size, CharFeaturesRef features)
{
    if (resources == nullptr || sDocumentTextResources == nullptr) return nullptr;
    const UnicodeString name{std::u16string(styleName)};
    CharStyleRef style = nullptr;
    // Looking the style up before creating it keeps one style per name across repeated checks.
    sDocumentTextResources->GetCharStyle(resources, name, &style);
    if (style == nullptr) sDocumentTextResources->CreateCharStyle(resources, name, &style);
    // Without the feature suites, the style is returned as found or created, and its font is left
    // as it was.
    if (style == nullptr || sCharFeatures == nullptr || sCharStyle == nullptr) return style;
    const bool fresh = features == nullptr;
    // Features created here belong to this call and are released once the style has them; features
    // passed in stay with the caller.
    if (fresh) sCharFeatures->Create(&features);
    TextFontRef textFont = nullptr;
    if (sFont != nullptr) sFont->FontFromFontKey(font, &textFont);
    // When the font key does not resolve to a font, only the size is set, and the style keeps
    // whatever font it had before.
    if (textFont != nullptr) sCharFeatures->SetFont(features, textFont);
    sCharFeatures->SetFontSize(features, size);
    sCharStyle->ReplaceOrAddFeatures(style, features);
    if (fresh && features != nullptr) sCharFeatures->Release(features);
    return style;
}

}  // namespace

FontCharRanges HyhwpEqRemap() { return FontCharRanges{"HyhwpEQ", {97}, {123}, {57573}}; }

// Fills the UTF-16 style name with name followed by suffix, and keeps the bare name, without the
// suffix, in the settings field. Example: "LabelSans" with "X" gives the units of "LabelSansX"
// followed by zeros.
void Sorvane::SetFontNameBuffers(std::string& field, char16_t (&buffer)[kStyleNameSize],
                                 std::string_view name, std::string_view suffix)
{
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    // Two zero units end the name; a longer name is cut to keep them.
    constexpr std::size_t kRoom = kStyleNameSize - 2;
    std::size_t n = 0;
    // When the two do not fit, the suffix is cut first, so a long font name can lose its suffix
    // entirely.
    for (std::string_view part : {name, suffix}) {
        for (char c : part) {
            if (n == kRoom) break;
            buffer[n++] = static_cast<unsigned char>(c);
        }
    }
    field = std::string(name);
}

// Sets the two formula font names and their style-name buffers, then records the key of each
// installed font whose PostScript name contains one of them. Keys stay as they were when no
// installed font matches; when several fonts match, the last one in the list wins.
void Sorvane::FindFormulaFonts()
{
    formulaRegularFont = std::string(kFormulaRegularFont);
    formulaItalicFont = std::string(kFormulaItalicFont);
    WidenInto(formulaRegularStyleName, formulaRegularFont);
    WidenInto(formulaItalicStyleName, formulaItalicFont);
    for (const InstalledFont& font : InstalledFonts()) {
        // A font matching the regular name is not tested against the italic one.
        if (Contains(font.postScriptName, formulaRegularFont)) {
            formulaFontKeys[0] = font.key;
            fontNames[font.key] = font.postScriptName;
        } else if (Contains(font.postScriptName, formulaItalicFont)) {
            formulaFontKeys[1] = font.key;
            fontNames[font.key] = font.postScriptName;
        }
    }
}

// Returns the number of installed fonts whether or not an Annotator exists; without one, no keys
// are recorded.
int32_t Sorvane::FindAxisLabelFonts()
{
    const std::vector<InstalledFont> fonts = InstalledFonts();
    if (annotator == nullptr) return static_cast<int32_t>(fonts.size());
    const std::string* wanted[kLabelCount] = {&styleSettings.xFont, &styleSettings.yFont,
                                              &styleSettings.oFont};
    for (const InstalledFont& font : fonts) {
        for (int i = 0; i < kLabelCount; ++i) {
            // Every label is tested against every font, so one font can serve several labels, and
            // for each label the last matching font wins.
            if (!Contains(font.postScriptName, *wanted[i])) continue;
            annotator->axisLabelFontKeys[i] = font.key;
            fontNames[font.key] = font.postScriptName;
        }
    }
    return static_cast<int32_t>(fonts.size());
}

// Checks the three requested label fonts against the installed fonts. For each one found, it
// records the key, stores the name in the settings and sets up the label's character style at
// fontSize. Returns 1 when every label is standard or found; otherwise it lists the setting keys
// of the rejected labels, alerts the user and returns 0. The names passed in can be rewritten to
// the installed spelling.
int32_t Sorvane::ValidateAxisLabelFonts(std::string& xName, std::string& yName, std::string& oName,
                                        uint8_t xStandard, uint8_t yStandard, uint8_t oStandard,
                                        double fontSize, std::vector<std::string>* rejected,
                                        uint8_t force)
{
    std::string* names[kLabelCount] = {&xName, &yName, &oName};
    const uint8_t standard[kLabelCount] = {xStandard, yStandard, oStandard};
    std::string* settingNames[kLabelCount] = {&styleSettings.xFont, &styleSettings.yFont,
                                              &styleSettings.oFont};
    uint8_t* settingFlags[kLabelCount] = {&styleSettings.xFontIsStandard,
                                          &styleSettings.yFontIsStandard,
                                          &styleSettings.oFontIsStandard};
    // Pointers to the member arrays let one loop index the three labels' buffers in x, y, origin
    // order.
    char16_t(*styleNames[kLabelCount])[kStyleNameSize] = {&xLabelStyleName, &yLabelStyleName,
                                                          &oLabelStyleName};
    CharStyleRef* charStyles[kLabelCount] = {&xLabelCharStyle, &yLabelCharStyle, &oLabelCharStyle};

    // Quick acceptance: nothing the check would change.
    bool unchanged = force == 0 && IsApproxEqual(fontSize, styleSettings.fontSize);
    // With force zero and the same size, a label counts as unchanged when it is standard or its
    // name equals the stored one; a single changed label sends all three through the full check.
    for (int i = 0; i < kLabelCount && unchanged; ++i) {
        unchanged = standard[i] == 1 || *names[i] == *settingNames[i];
    }
    if (unchanged) {
        for (int i = 0; i < kLabelCount; ++i) {
            const FontKey key = annotator != nullptr ? annotator->axisLabelFontKeys[i] : nullptr;
            // The name is recorded for the stored key only when it matches the setting.
            if (*names[i] == *settingNames[i] && key != nullptr) fontNames[key] = *names[i];
            *settingFlags[i] = standard[i];
        }
        // No character style is touched on this path, so styles set up by an earlier check stay in
        // force.
        return 1;
    }

    // Exact PostScript names first, then a case-insensitive part of one, which takes the
    // installed name with its own capitals.
    const std::vector<InstalledFont> fonts = InstalledFonts();
    const InstalledFont* found[kLabelCount] = {};
    for (const InstalledFont& font : fonts) {
        for (int i = 0; i < kLabelCount; ++i) {
            // A standard label is never searched for, and its found entry stays null.
            if (standard[i] == 0 && *names[i] == font.postScriptName) found[i] = &font;
        }
    }
    // This pass fills only the labels the exact pass left empty, so an exact match anywhere in the
    // list beats a partial one found earlier.
    for (const InstalledFont& font : fonts) {
        for (int i = 0; i < kLabelCount; ++i) {
            if (found[i] != nullptr || standard[i] != 0) continue;
            // The requested name takes the installed spelling; for example "mysans" becomes
            // "MySans-Bold", and later fonts are skipped for that label.
            if (!FindNoCase(font.postScriptName.c_str(), names[i]->c_str())) continue;
            found[i] = &font;
            *names[i] = font.postScriptName;
        }
    }

    // Without a document, the resources stay null and SetUpLabelCharStyle returns null, so the
    // label's style pointer is cleared while its key and name are still recorded.
    TextResourcesRef resources = nullptr;
    if (sDocument != nullptr) sDocument->GetDocumentTextResources(&resources);

    bool accepted[kLabelCount] = {};
    for (int i = 0; i < kLabelCount; ++i) {
        // A standard label is accepted without a font; a flag other than 0 or 1 is neither
        // searched for nor accepted, so that label is rejected.
        accepted[i] = found[i] != nullptr || standard[i] == 1;
        if (found[i] == nullptr || standard[i] != 0) continue;
        const InstalledFont& font = *found[i];
        if (annotator != nullptr) annotator->axisLabelFontKeys[i] = font.key;
        fontNames[font.key] = font.postScriptName;
        // The settings keep the installed name without the suffix, while the style name carries
        // the suffix, so each label has its own style even when two labels share a font.
        SetFontNameBuffers(*settingNames[i], *styleNames[i], font.postScriptName,
                           kLabelStyleSuffixes[i]);
        // The x label keeps its features object; the others get fresh ones.
        *charStyles[i] = SetUpLabelCharStyle(resources, *styleNames[i], font.key, fontSize,
                                             i == 0 ? xLabelCharFeatures : nullptr);
    }

    // Flags are written only for accepted labels, so a rejected label keeps its stored flag as
    // well as its stored name.
    bool all = true;
    for (int i = 0; i < kLabelCount; ++i) {
        if (accepted[i]) {
            *settingFlags[i] = standard[i];
        } else {
            all = false;
            if (rejected != nullptr) rejected->emplace_back(kLabelFontKeys[i]);
        }
    }
    if (all) return 1;
    // A single alert is shown however many labels were rejected.
    if (sUser != nullptr) sUser->MessageAlert(UnicodeString{platform::Utf8ToUtf16(kFontNameAlert)});
    return 0;
}
