// The formula import's operations that the shell calls.

#include "platform/Files.h"
#include "plugin/Sorvane.h"

void Sorvane::DeleteFormulaTempFiles()
{
    for (const char* file : {typesetPdfFile, typesetDviFile, typesetPngFile}) {
        if (file[0] != '\0') platform::DeleteFile(file);
    }
}
