// The formula import's operations that the shell calls.

#include "formula/GlyphTable.h"
#include "platform/Files.h"
#include "shell/Sorvane.h"

void InitGlyphTable() {}

void Sorvane::MakeRemappedPointText(const std::string&, double, double, ArtHandle*, std::string,
                                    const char16_t*) {}

void Sorvane::DeleteFormulaTempFiles() {
  for (const char* file : {typesetPdfFile, typesetDviFile, typesetPngFile}) {
    if (file[0] != '\0') platform::DeleteFile(file);
  }
}
