#pragma once
// The state the formula dialog, the legacy typesetting worker and the placing step share: the
// running program and worker, the dialog, where the run stands and the preview picture. A block
// of the plug-in object.
//
// Two threads meet here: the host's main thread (the dialog and the placing step) and the one
// worker thread. typesetStatus and finalRun are atomic; typesetProcess and runGeneration are
// guarded by processLock, and the worker writes typesetStatus only while holding processLock
// with its own generation still current, so that a stopped worker changes nothing. Everything
// else is used on the main thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Imaging.h"
#include "platform/Threads.h"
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

// The dialog's drawing target; opaque here, null when none.
using RenderTargetHandle = void*;

// Four floats left, top, right, bottom in the dialog's client coordinates.
struct PreviewArea {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The preview picture as the dialog draws it: its size in device-independent pixels and its
// pixels as 32-bit premultiplied BGRA words, row by row.
struct PreviewBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

struct LegacyTypesetState {
    platform::ProcessHandle typesetProcess = nullptr;  // guarded by processLock
    platform::ThreadHandle typesetThread = nullptr;
    platform::WindowHandle typesetDialog = nullptr;
    std::atomic<TypesetStatus> typesetStatus{kTypesetIdle};
    std::atomic<bool> finalRun{false};
    char previewFormula[kPreviewFormulaSize] = {};  // system code page, zero-terminated
    std::unique_ptr<platform::ImagingFactory> imagingFactory;
    RenderTargetHandle previewTarget = nullptr;
    std::unique_ptr<PreviewBitmap> previewBitmap;
    PreviewArea previewArea;
    PreviewArea previewBitmapRect;

    // Raised by every stop; a worker runs with the generation current at its start and ends at
    // its next check once it is no longer current. Guarded by processLock.
    uint64_t runGeneration = 0;
    std::mutex processLock;

    // The start-up values: no program, worker, dialog or picture, status 0, finalRun false. Only
    // while no worker runs.
    void Clear();
};
