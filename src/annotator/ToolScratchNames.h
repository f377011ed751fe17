#pragma once
// The names under which the polynomial and fill tools use the Annotator's shared tool scratch.
// Each tool uses these fields only while it is the active tool, so the two tools' names alias
// the same storage: the previews and the click rules read and write them through these
// accessors only.

#include "annotator/Annotator.h"

// ---- Polynomial-through-points tool

// The preview has a base point; the click copies it into PolyStarted.
inline uint8_t& PolyStartedNext(Annotator& a) { return a.toolScratch.pickFlags[0]; }
// The base point has been fixed by a click.
inline uint8_t& PolyStarted(Annotator& a) { return a.toolScratch.pickFlags[2]; }
// How many conditions the next click fixes: 1 or 2; 0 when the preview's system is singular
// (the click then fixes nothing).
inline int32_t& PolyConditionsPerClick(Annotator& a) { return a.toolScratch.pickStateA; }

// ---- Fill-path tool

// A draw placed a point; the click copies it into FillStarted.
inline uint8_t& FillStartPending(Annotator& a) { return a.toolScratch.pickFlags[0]; }
// A draw shows a piece; the click copies it into FillPieceDone.
inline uint8_t& FillPiecePending(Annotator& a) { return a.toolScratch.pickFlags[1]; }
// The start point has been fixed by a click.
inline uint8_t& FillStarted(Annotator& a) { return a.toolScratch.pickFlags[2]; }
// A click has fixed at least one piece of the outline.
inline uint8_t& FillPieceDone(Annotator& a) { return a.toolScratch.pickFlags[3]; }
// 1 when the last draw closes the outline, else -1.
inline int32_t& FillClosing(Annotator& a) { return a.toolScratch.pickStateA; }
// What lay under the cursor at the last draw (a FillPickKind), -1 after a reset.
inline int32_t& FillPickKindOf(Annotator& a) { return a.toolScratch.pickStateB; }

// The slots of the fill tool's picks.
inline constexpr int kFillStartX = 0;            // the start point: 0, 1
inline constexpr int kFillCurrentX = 2;          // this draw's point: 2, 3
inline constexpr int kFillLastX = 4;             // the last fixed point: 4, 5
inline constexpr int kFillCurrentParam = 6;      // its parameter on the traced curve, -1 none
inline constexpr int kFillLastParam = 8;         // the last fixed point's parameter, -1 none
inline constexpr int kFillStartParam = 10;       // the start's parameter on its curve, -1 none
inline constexpr int kFillCurveUnderCursor = 0;  // pickedArts slot: the curve under the cursor
inline constexpr int kFillTracedCurve = 6;       // pickedArts slot: the traced curve
inline constexpr int kFillStartCurve = 7;        // pickedArts slot: the curve the start lies on
