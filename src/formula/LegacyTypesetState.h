#pragma once
// The state the formula dialog, the legacy typesetting worker and the placing step share: the
// running program and worker, the dialog, where the run stands and the preview picture. A block
// of the plug-in object.

#include <cstdint>

#include "platform/Types.h"

// Where the legacy typesetting run stands.
using TypesetStatus = int32_t;
inline constexpr TypesetStatus kTypesetIdle = 0;
inline constexpr TypesetStatus kTypesetLatexRunning = 1;
inline constexpr TypesetStatus kTypesetDvipngRunning = 2;
inline constexpr TypesetStatus kTypesetPreviewReady = 3;  // pdflatex starting or running
inline constexpr TypesetStatus kTypesetPdfReady = 4;
inline constexpr TypesetStatus kTypesetFailed = -1;

inline constexpr int kPreviewFormulaSize = 1024;

// Opaque handles of the worker thread and the drawing objects of the preview; null when none.
using ThreadHandle = void*;
using ImagingFactoryHandle = void*;
using RenderTargetHandle = void*;
using BitmapHandle = void*;

struct PreviewArea {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct LegacyTypesetState {
    platform::ProcessHandle typesetProcess = nullptr;
    ThreadHandle typesetThread = nullptr;
    platform::WindowHandle typesetDialog = nullptr;
    TypesetStatus typesetStatus = kTypesetIdle;
    bool finalRun = false;
    char previewFormula[kPreviewFormulaSize] = {};  // system code page, zero-terminated
    ImagingFactoryHandle imagingFactory = nullptr;
    RenderTargetHandle previewTarget = nullptr;
    BitmapHandle previewBitmap = nullptr;
    PreviewArea previewArea;
};
