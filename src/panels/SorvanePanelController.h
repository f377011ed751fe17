#pragma once
// One controller per HTML panel: the panel's extension id, the event types of both directions,
// the registered listener and the message being sent, and the theme message not yet delivered.
// The framework's base reaches the host's panel bridge library; a call whose library function
// is missing does nothing.

#include <map>
#include <string>

#include "framework/FlashUIController.h"
#include "sdk/HostTypes.h"

class SorvanePanelController : public framework::FlashUIController {
public:
    // Loads the bridge library (base) and keeps both texts (null: empty).
    SorvanePanelController(const char* extensionId, const char* sendEventType);
    // Removes every listener it registered, so that no event reaches the controller or the
    // plug-in's code once it is gone; the base then frees the library.
    ~SorvanePanelController() override;

    // Listens to the panel's events: listenEventType and listenCallback become eventType and
    // listener, which is also kept under eventType in callbackByEvent (a different listener kept
    // there before is removed from the bridge), and the notifier name is kept. Returns what
    // AddEventListener returns.
    framework::PlugPlugErrorCode RegisterEvent(const char* eventType,
                                               framework::CsxsEventListener listener,
                                               const char* notifierName);
    // Adds or removes listenCallback for listenEventType with this controller as its context.
    framework::PlugPlugErrorCode AddEventListener() override;
    framework::PlugPlugErrorCode RemoveEventListener() override;
    // Dispatches payload under dispatchType to the application "ILST" (application scope, no
    // extension id). The bridge's answer is not examined: always 0.
    framework::PlugPlugErrorCode DispatchEvent() override;
    // Reads the number between "<operation>" and "</operation>" of the event data with the host's
    // string-format suite and drops it.
    void ParseOperation(const char* eventData) override;

    // Sends the JSON message to the panel as payload under sendEventType. A pending theme message
    // is merged in first: the message's last "}" becomes ",", then come "changeTheme":"1", and
    // the theme's text after its first ","; the theme is then no longer pending. A message
    // without "}", or a pending text without "themeChanged" or ",", goes out unchanged and the
    // theme stays pending. Returns what DispatchEvent returns.
    framework::PlugPlugErrorCode SendPanelMessage(std::string message);
    // Shows (true) or hides the panel's extension: the extension suite's code, kCantHappenErr
    // without the suite.
    HostErr SetVisible(bool visible);
    // Whether the panel's extension is shown; false without the extension suite or when its
    // call fails.
    bool IsVisible() const;

    std::string extensionId;
    std::string sendEventType;
    std::string listenEventType;
    std::string notifierName;
    framework::CsxsEventListener listenCallback = nullptr;
    std::map<std::string, framework::CsxsEventListener> callbackByEvent;
    std::string payload;
    std::string dispatchType;
    std::string pendingThemeMessage;
};
