// CMOXBrindelBrowserConfiguration: what the issue-tracker browser of one
// connection remembers between openings. The connection's cache manager
// owns it and resets it at logout; the browser comes with the issue-tracker
// windows.
#pragma once

class CMOXBrindelBrowserConfiguration {
public:
    CMOXBrindelBrowserConfiguration() = default;
    CMOXBrindelBrowserConfiguration(const CMOXBrindelBrowserConfiguration&) = delete;
    CMOXBrindelBrowserConfiguration& operator=(const CMOXBrindelBrowserConfiguration&) = delete;

    // Forgets the remembered browser state (none is kept before the browser
    // has been opened).
    void Reset() {}
};
