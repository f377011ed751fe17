/*
 * Finds and creates the document's named character styles through the host's text-resource suites.
 * FindCharStyle looks a name up and treats a style the host reports as null the same as no style.
 * CreateFontCharStyle makes the named style and then fills one feature set with font, size and
 * faux flags before merging it into the style. Both turn the C string into a host UnicodeString
 * first and give up early on a null or empty name or a missing suite call.
 */
#include "figures/CharStyles.h"

#include <string>

#include "hostaccess/HostSuites.h"

namespace {

// Copies the null-terminated name into the host's string type for each suite call.
UnicodeString StyleName(const char16_t* name) { return UnicodeString{std::u16string(name)}; }

}  // namespace

CharStyleRef FindCharStyle(TextResourcesRef resources, const char16_t* name)
{
    if (name == nullptr || name[0] == u'\0' || sDocumentTextResources == nullptr ||
        sDocumentTextResources->GetCharStyle == nullptr) {
        return nullptr;
    }
    CharStyleRef style = nullptr;
    // The call's error code is ignored; a null style after it is the only failure signal read.
    sDocumentTextResources->GetCharStyle(resources, StyleName(name), &style);
    if (style == nullptr) return nullptr;
    bool isNull = false;
    // The host can hand back a style object that stands for no style; IsNull catches that, and
    // without the IsNull call the style counts as real.
    if (sCharStyle != nullptr && sCharStyle->IsNull != nullptr) sCharStyle->IsNull(style, &isNull);
    return isNull ? nullptr : style;
}

CharStyleRef CreateFontCharStyle(TextResourcesRef resources, const char16_t* name, FontKey fontKey,
                                 double size, bool fauxBold, bool fauxItalic)
{
    if (name == nullptr || name[0] == u'\0' || sDocumentTextResources == nullptr ||
        sDocumentTextResources->CreateCharStyle == nullptr) {
        return nullptr;
    }
    CharStyleRef style = nullptr;
    sDocumentTextResources->CreateCharStyle(resources, StyleName(name), &style);
    // A created style is still returned when no feature set can be made, so callers may get a
    // style without the font settings.
    if (style == nullptr || sCharFeatures == nullptr || sCharFeatures->Create == nullptr) {
        return style;
    }
    CharFeaturesRef features = nullptr;
    sCharFeatures->Create(&features);
    if (features == nullptr) return style;
    TextFontRef font = nullptr;
    // A null font key, or one the host cannot resolve to a font, leaves the font feature unset
    // while size and faux flags still apply.
    if (fontKey != nullptr && sFont != nullptr && sFont->FontFromFontKey != nullptr) {
        sFont->FontFromFontKey(fontKey, &font);
    }
    if (font != nullptr && sCharFeatures->SetFont != nullptr)
        sCharFeatures->SetFont(features, font);
    // The size is always written when the call exists, even for zero.
    if (sCharFeatures->SetFontSize != nullptr) sCharFeatures->SetFontSize(features, size);
    if (fauxBold && sCharFeatures->SetFauxBold != nullptr)
        sCharFeatures->SetFauxBold(features, true);
    if (fauxItalic && sCharFeatures->SetFauxItalic != nullptr) {
        sCharFeatures->SetFauxItalic(features, true);
    }
    if (sCharStyle != nullptr && sCharStyle->ReplaceOrAddFeatures != nullptr) {
        sCharStyle->ReplaceOrAddFeatures(style, features);
    }
    // The feature set is released whether or not ReplaceOrAddFeatures was available.
    if (sCharFeatures->Release != nullptr) sCharFeatures->Release(features);
    return style;
}
