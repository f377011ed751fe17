#pragma once
// One controller per HTML panel: the panel's extension id, the event types of both directions,
// the registered listener and the message being sent, and the theme message not yet delivered.

#include <map>
#include <string>

// A listener of incoming panel events: the event's data text.
using PanelEventListener = void (*)(const char* eventData);

class SorvanePanelController {
public:
    explicit SorvanePanelController(std::string extensionId);
    virtual ~SorvanePanelController();
    SorvanePanelController(const SorvanePanelController&) = delete;
    SorvanePanelController& operator=(const SorvanePanelController&) = delete;

    // Sends the JSON message to the panel as payload under sendEventType. A pending theme message
    // is merged in first: the message's last "}" becomes ",", then come "changeTheme":"1", and
    // the theme's text after its first ","; the theme is then no longer pending. A message
    // without "}", or a pending text without "themeChanged" or ",", goes out unchanged and the
    // theme stays pending.
    void SendPanelMessage(const std::string& message);
    // Shows (true) or hides the panel's extension; nothing without the extension suite.
    void SetVisible(bool visible);
    // Whether the panel's extension is shown; false without the extension suite.
    bool IsVisible() const;

    std::string extensionId;
    std::string sendEventType;
    std::string listenEventType;
    std::string notifierName;
    PanelEventListener listenCallback = nullptr;
    std::map<std::string, PanelEventListener> callbackByEvent;
    std::string payload;
    std::string dispatchType;
    std::string pendingThemeMessage;
};
