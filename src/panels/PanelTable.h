#pragma once
// The eight HTML panels: each panel's controller field, extension id, event types, notifier name,
// listener and handler; and the listeners that hand the panels' events to the handlers.

#include <array>
#include <functional>

#include "framework/FlashUIController.h"
#include "plugin/Sorvane.h"

struct PanelTableRow {
    SorvanePanelController* Sorvane::*field;
    const char* extensionId;
    const char* sendEventType;    // messages to the panel
    const char* listenEventType;  // the panel's events
    const char* notifierName;
    framework::CsxsEventListener listener;
    void (Sorvane::*handler)(const char* eventData);
    // The listener names the host's undo and redo commands "Undo Transform" and "Redo Transform"
    // before the handler runs: the panel's events may change the document.
    bool setsUndoText;
};

// The panels in the order their controllers are created.
extern const std::array<PanelTableRow, kPanelControllerCount> kPanelTable;

// The listeners the controllers register, one per panel. Each hands the event's data to its
// panel's handler through DeliverPanelEvent; the context pointer is not used.
void ReceiveToolPanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveCommandPanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveSettingPanelEvent(const framework::CsxsEvent* event, void* context);
void Receive3DSettingPanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveDrawingSettingPanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveDrawPiecewisePanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveImportAssetsPanelEvent(const framework::CsxsEvent* event, void* context);
void ReceiveParameterControlPanelEvent(const framework::CsxsEvent* event, void* context);

// What every listener does with an event: nothing while no plug-in object exists (gSorvane is
// null, as after shut-down). Otherwise it opens a host application context for the plug-in,
// sets the undo and redo texts when setsUndoText is set, calls handler with the event's data as
// the bridge delivered it (null data: empty), and closes the context. An exception out of the
// handler closes the context too and ends there: the event is dropped, and nothing unwinds into
// the bridge.
void DeliverPanelEvent(const framework::CsxsEvent* event, bool setsUndoText,
                       const std::function<void(Sorvane&, const char*)>& handler);
